#pragma once
// The terminal's task table: one entry per task number 0 to 32, numbered as
// the controller numbers the project's tasks (the event task 0, the others
// from 1 in the task list's order), with the state, current line and load
// last shown for each.
#include "model/protocol/Status.h"
#include <QString>
#include <array>
#include <cstdint>

class TTaskList;

struct TTermTask {
    QString Name;                 // empty: no task has this number
    TStatus Status = TStatus::Halted;
    uint16_t Trace = 0;
    uint16_t Charge = 0;          // tenths
};

inline constexpr int kTermTasks = 33;

struct TTermTaskTable {
    std::array<TTermTask, kTermTasks> Tasks{};
    uint8_t FirstTaskNumber = 0;
    uint8_t LastTaskNumber = 0;

    // Numbers the project's tasks; each filled entry starts Halted at line 1
    // with no load. Tasks beyond number 32 are not kept.
    void Build(TTaskList* list);
    // The task count as the poll thread numbers the load entries.
    int TaskCount() const { return LastTaskNumber - FirstTaskNumber + 1; }
    // The number of the task of that name (exact), searching 0 to 32; -1 when none.
    int Find(const QString& name) const;
};
