/*
 * Sorts the task records by size, packs them into flash pages and turns each record's position in
 * its page into a code segment. PlaceTasks leaves the table sorted, so a record number no longer
 * serves as its index. ApplyPlacement reads the page tables PlaceTasks filled and must run after
 * it.
 */
#include "compiler/driver/FlashPlacement.h"
#include "compiler/parse/CompileState.h"
#include <utility>

static_assert(kTaskEntryCount == kTaskRecordCount);

namespace {

// The pivot is the record first at lo; it travels right as smaller records are
// moved before it, and records of equal size go to its right.
int partitionTasks(TTaskTable& t, int lo, int hi)
{
    // Records j to k are still unexamined and j stays p + 1: sizes 5, 3, 8 become 3, 5, 8 with the
    // pivot at index 1.
    int p = lo, j = lo + 1, k = hi;
    while (p < k) {
        if (t[p].Size > t[j].Size) {
            std::swap(t[p], t[j]);
            ++p;
            ++j;
        } else {
            std::swap(t[k], t[j]);
            --k;
        }
    }
    return p;
}

void quickSortTasks(TTaskTable& t, int lo, int hi)
{
    int p = partitionTasks(t, lo, hi);
    if (p > lo)
        quickSortTasks(t, lo, p - 1);
    if (p < hi)
        quickSortTasks(t, p + 1, hi);
}

}   // namespace

void ClearPlacement(TTaskTable& tasks, TPageTables& pages)
{
    tasks.fill(TTaskRecord{});
    pages.fill(TPageTable{});
}

void SortTasks(TTaskTable& tasks) { quickSortTasks(tasks, 0, kTaskRecordCount - 1); }

bool PlaceTasks(TTaskTable& tasks, TPageTables& pages)
{
    std::array<uint32_t, kFlashPageCount> used{};
    for (TPageTable& page : pages)
        page.Count = 0;
    SortTasks(tasks);
    int current = 0;
    for (int r = kTaskRecordCount - 1; r >= 0; --r) {
        const TTaskRecord& record = tasks[size_t(r)];
        int page = current;
        // The sum is 32-bit and cannot wrap: 40000 used plus 30000 exceeds 65535, so the next page
        // is tried until the search is back where it began.
        while (used[size_t(page)] + record.Size > kFlashPageCapacity) {
            page = (page + 1) % kFlashPageCount;
            if (page == current)
                return false;
        }
        TPageTable& table = pages[size_t(page)];
        table.Records[table.Count++] = record;
        used[size_t(page)] += record.Size;
        current = page;
    }
    return true;
}

void ApplyPlacement(std::array<TTaskEntry, kTaskRecordCount>& entries, const TPageTables& pages)
{
    for (int i = 0; i < kFlashPageCount; ++i) {
        uint16_t segment = 0x6000;
        const TPageTable& page = pages[size_t(i)];
        for (int r = 0; r < page.Count; ++r) {
            const TTaskRecord& record = page.Records[size_t(r)];
            if (record.Name.isEmpty())
                continue;
            TTaskEntry& entry = entries.at(record.Number);
            // This adds to the present value, so a second call would shift the entry again. A
            // record of 120h bytes moves the next task from 6000h to 6012h.
            entry.CodeSegment = uint16_t(entry.CodeSegment + segment);
            entry.PageFlash = uint8_t(i);
            segment = uint16_t(segment + record.Size / 16);
        }
    }
}

uint16_t TaskImageSize(const TTaskTable& tasks, uint8_t recordNumber)
{
    uint16_t size = 0;
    // Empty records carry number 0 too; once sorted they come first, so the last match gives the
    // event task's own size.
    for (const TTaskRecord& record : tasks)
        if (record.Number == recordNumber)
            size = record.Size;
    return size;
}
