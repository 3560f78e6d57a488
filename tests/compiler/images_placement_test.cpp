// The placement of task images into the eight flash pages: the sort's order of
// equal sizes, the search from the page that took the previous task with its
// wrap-around, "does not fit", the segments and pages given to the entries and
// the sizes looked up by record number. The expected tables are worked out by
// hand from the sort's and the search's steps.
#include "compiler/base/CompileErrors.h"
#include "compiler/parse/CompileState.h"
#include "compiler/driver/FlashPlacement.h"
#include "compiler/driver/TaskImage.h"
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

struct Task {
    int record;
    int size;   // the record's Size
};

// A table as the driver fills it: task record r at index r, named T<r>.
TTaskTable tableOf(const std::vector<Task>& list)
{
    TTaskTable tasks;
    TPageTables pages;
    ClearPlacement(tasks, pages);
    for (const Task& t : list)
        tasks[size_t(t.record)] = {uint8_t(t.record), uint16_t(t.size), "T" + QString::number(t.record)};
    return tasks;
}

// The named records of a page, in placement order.
std::vector<std::string> namesIn(const TPageTable& page)
{
    std::vector<std::string> names;
    for (int r = 0; r < page.Count; ++r)
        if (!page.Records[size_t(r)].Name.isEmpty())
            names.push_back(page.Records[size_t(r)].Name.toStdString());
    return names;
}

struct PlacementCase {
    const char* what;
    std::vector<Task> tasks;
    bool fits;
    std::vector<std::vector<std::string>> pages;   // pages 0.. (those not given are empty)
    std::vector<int> counts;   // Count of pages 0..
};

const PlacementCase kCases[] = {
    {"two images of 65519 bytes: one per page", {{1, 65520}, {2, 65520}}, true, {{"T1"}, {"T2"}}, {1, 32}},
    {"40000 and 30000 in pages 0 and 1; 20000 searched from page 1",
     {{1, 40000}, {2, 30000}, {3, 20000}},
     true,
     {{"T1"}, {"T2", "T3"}},
     {1, 32}},
    {"the search wraps from page 7 to page 0",
     {{1, 40000},
      {2, 39984},
      {3, 39968},
      {4, 39952},
      {5, 39936},
      {6, 39920},
      {7, 39904},
      {8, 39888},
      {9, 20000},
      {10, 19984},
      {11, 16}},
     true,
     {{"T1", "T10", "T11"}, {"T2"}, {"T3"}, {"T4"}, {"T5"}, {"T6"}, {"T7"}, {"T8", "T9"}},
     {25, 1, 1, 1, 1, 1, 1, 2}},
    {"largest first fails where another order would fit",
     {{1, 26192},  {2, 26192},  {3, 26192},  {4, 26192},  {5, 26192},  {6, 26192},  {7, 26192},  {8, 26192},
      {9, 19664},  {10, 19664}, {11, 19664}, {12, 19664}, {13, 19664}, {14, 19664}, {15, 19664}, {16, 19664},
      {17, 19664}, {18, 19664}, {19, 19664}, {20, 19664}, {21, 19664}, {22, 19664}, {23, 19664}, {24, 19664}},
     false,
     {},
     {}},
    {"no tasks: 33 empty records in page 0", {}, true, {{}}, {33}},
    {"one task and the 32 empty records in page 0", {{1, 48}}, true, {{"T1"}}, {33}},
    {"equal sizes keep the sort's order", {{1, 32}, {2, 32}, {3, 32}}, true, {{"T3", "T1", "T2"}}, {33}},
    {"five equal sizes", {{1, 16}, {2, 16}, {3, 16}, {4, 16}, {5, 16}}, true, {{"T3", "T4", "T1", "T5", "T2"}}, {33}},
    {"the event task among equals", {{0, 48}, {1, 32}, {2, 32}}, true, {{"T0", "T2", "T1"}}, {33}},
};

}   // namespace

TEST(FlashPlacement, PlacesTheTablesOfTheEdgeCases)
{
    for (const PlacementCase& c : kCases) {
        TTaskTable tasks = tableOf(c.tasks);
        TPageTables pages;
        ASSERT_EQ(PlaceTasks(tasks, pages), c.fits) << c.what;
        if (!c.fits)
            continue;
        for (size_t i = 0; i < size_t(kFlashPageCount); ++i) {
            std::vector<std::string> expected = i < c.pages.size() ? c.pages[i] : std::vector<std::string>{};
            EXPECT_EQ(namesIn(pages[i]), expected) << c.what << ", page " << i;
            EXPECT_EQ(pages[i].Count, i < c.counts.size() ? c.counts[i] : 0) << c.what << ", page " << i;
        }
    }
}

TEST(FlashPlacement, SortsAllRecordsSmallestFirst)
{
    TTaskTable tasks = tableOf({{4, 96}, {1, 16}, {9, 65520}, {2, 48}});
    SortTasks(tasks);
    for (size_t i = 0; i < 29; ++i)
        EXPECT_EQ(tasks[i].Size, 0) << i;
    EXPECT_EQ(tasks[29].Name, "T1");
    EXPECT_EQ(tasks[30].Name, "T2");
    EXPECT_EQ(tasks[31].Name, "T4");
    EXPECT_EQ(tasks[32].Name, "T9");
}

TEST(FlashPlacement, EmptyRecordsFollowTheSmallestTask)
{
    // 40000 goes to page 0, 30000 to page 1; the empty records follow 30000.
    TTaskTable tasks = tableOf({{1, 40000}, {2, 30000}});
    TPageTables pages;
    ASSERT_TRUE(PlaceTasks(tasks, pages));
    EXPECT_EQ(pages[0].Count, 1);
    EXPECT_EQ(pages[1].Count, 32);
    EXPECT_EQ(pages[1].Records[0].Name, "T2");
    EXPECT_TRUE(pages[1].Records[31].Name.isEmpty());
}

TEST(FlashPlacement, ApplyGivesSegmentsAfterThePagesEarlierTasks)
{
    // Page 0 takes T0 (48) then T2 (32) then T1 (32); page 1 is empty.
    TTaskTable tasks = tableOf({{0, 48}, {1, 32}, {2, 32}});
    TPageTables pages;
    ASSERT_TRUE(PlaceTasks(tasks, pages));
    std::array<TTaskEntry, kTaskEntryCount> entries{};
    entries[1].CodeOffset = 0x15;
    ApplyPlacement(entries, pages);
    EXPECT_EQ(entries[0].CodeSegment, 0x6000);
    EXPECT_EQ(entries[2].CodeSegment, 0x6003);
    EXPECT_EQ(entries[1].CodeSegment, 0x6005);
    EXPECT_EQ(entries[1].CodeOffset, 0x15);
    for (int r = 0; r < 3; ++r)
        EXPECT_EQ(entries[size_t(r)].PageFlash, 0) << r;
    EXPECT_EQ(entries[3].CodeSegment, 0);   // no task: left all zeros

    // Tasks in the second page start again at 6000h there.
    TTaskTable two = tableOf({{1, 40000}, {2, 30000}, {3, 20000}});
    std::array<TTaskEntry, kTaskEntryCount> e2{};
    ASSERT_TRUE(PlaceTasks(two, pages));
    ApplyPlacement(e2, pages);
    EXPECT_EQ(e2[1].CodeSegment, 0x6000);
    EXPECT_EQ(e2[1].PageFlash, 0);
    EXPECT_EQ(e2[2].CodeSegment, 0x6000);
    EXPECT_EQ(e2[2].PageFlash, 1);
    EXPECT_EQ(e2[3].CodeSegment, 0x6000 + 30000 / 16);
    EXPECT_EQ(e2[3].PageFlash, 1);
}

TEST(FlashPlacement, ImageSizeByRecordNumber)
{
    TTaskTable tasks = tableOf({{0, 48}, {2, 32}});
    TPageTables pages;
    ASSERT_TRUE(PlaceTasks(tasks, pages));
    EXPECT_EQ(TaskImageSize(tasks, 0), 48);   // the event task wins over the empty records
    EXPECT_EQ(TaskImageSize(tasks, 2), 32);
    EXPECT_EQ(TaskImageSize(tasks, 1), 0);
    EXPECT_EQ(TaskImageSize(tableOf({}), 0), 0);
}

TEST(FlashPlacement, RecordSizeRoundsUpAndRefusesWhatNoPageHolds)
{
    struct Case {
        uint32_t image;
        int size;   // 0: "Task too big"
    };
    const Case cases[] = {{12, 16},   {16, 32},   {17, 32},   {65504, 65520}, {65519, 65520},
                          {65520, 0}, {65535, 0}, {65536, 0}, {70000, 0}};
    for (const Case& c : cases) {
        if (c.size) {
            EXPECT_EQ(TaskRecordSize(c.image), c.size) << c.image;
            continue;
        }
        try {
            TaskRecordSize(c.image);
            ADD_FAILURE() << c.image << " accepted";
        } catch (const ESyntaxic& e) {
            EXPECT_EQ(e.message(), "Task too big") << c.image;
        }
    }
}
