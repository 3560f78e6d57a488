#pragma once
// The placement of the task images into the controller's eight flash pages of
// 64 KiB, each mapped at segment 6000h when it is selected.
//
// The tasks go largest first, each into the first page, counted on from the
// page that took the previous task (page 7 followed by page 0), that still has
// room; a page holds at most 65535 bytes. The order of the tasks, ties
// included, is the one the quicksort below gives, so a project always lands in
// the same pages. The placement then gives each task its code segment (6000h
// plus the paragraphs of the tasks before it in its page) and its page.
#include <QString>
#include <array>
#include <cstdint>

struct TTaskEntry;

// One task of the placement. An empty record (no name) has Size 0.
struct TTaskRecord {
    uint8_t Number = 0;   // the task's record number: 0 the event task
    uint16_t Size = 0;   // its image rounded up to the next paragraph (TaskRecordSize)
    QString Name;
};

constexpr int kTaskRecordCount = 33;
constexpr int kFlashPageCount = 8;
constexpr uint32_t kFlashPageCapacity = 0xFFFF;

// Indexed by record number until sorted.
using TTaskTable = std::array<TTaskRecord, kTaskRecordCount>;

// The records placed in one page, in placement order.
struct TPageTable {
    uint8_t Count = 0;
    std::array<TTaskRecord, kTaskRecordCount> Records;
};
using TPageTables = std::array<TPageTable, kFlashPageCount>;

// Empties the 33 task records and the 8 page tables.
void ClearPlacement(TTaskTable& tasks, TPageTables& pages);

// Sorts all 33 records by Size, smallest first, with the placement's own
// quicksort (its order of equal sizes is part of the result).
void SortTasks(TTaskTable& tasks);

// Sorts the table and fills the page tables; false when a record finds no
// page with room. Empty records take part and follow the smallest task.
bool PlaceTasks(TTaskTable& tasks, TPageTables& pages);

// Gives the entry of every placed task its code segment and flash page.
void ApplyPlacement(std::array<TTaskEntry, kTaskRecordCount>& entries, const TPageTables& pages);

// The Size of the record with this record number, the last such in table order;
// 0 when none.
uint16_t TaskImageSize(const TTaskTable& tasks, uint8_t recordNumber);
