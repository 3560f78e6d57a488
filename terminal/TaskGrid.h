#pragma once
// The task grid TermDrawGridTask: one row per task number (row r shows task
// number r - 1; the header is the grid's own row), with the task's name, a
// picture of its state and, when the project is compiled with trace or debug
// code, its current line and its load. The refresh copies the poll thread's
// task states into the task table and redraws only when a shown value
// changed. Its pop-up menu runs, continues, suspends or halts the task of the
// selected row.
#include "model/host/HostContext.h"
#include "terminal/TaskTable.h"
#include "terminal/TermRequests.h"
#include <QIcon>
#include <QTableWidget>
#include <array>

class QMenu;
class QAction;

class TTermTaskGrid : public QTableWidget {
    Q_OBJECT
public:
    static constexpr int kTaskRows = 27;
    // The names column shows at least a name of this many characters whole.
    static constexpr int kShownNameLength = 8;

    TTermTaskGrid(TTermTaskTable& table, TTermRequester& requester, bool withTrace, QWidget* parent = nullptr);

    // Copies the states, lines and loads of the status mailbox into the task
    // table; redraws the cells when something changed. True when some task
    // runs or is suspended.
    bool Refresh(const std::array<TTaskStatus, kProgramStatusEntries>& states);
    // Fills the cells from the task table.
    void ShowTable();
    // The pop-up commands on the selected row (grid row r from 1 = the row
    // below the header); false when nothing was sent or the exchange failed.
    bool TermMenuItemRunClick();
    bool TermMenuItemContinueClick();
    bool TermMenuItemSuspendClick();
    bool TermMenuItemHaltClick();
    // The selected grid row counted as the system counts it (1 = first task row).
    int SelectedRow() const;
    void SelectRow(int row);
    QMenu* PopupMenu() const { return menu_; }
    // The least width of the names column: its heading and a name of
    // kShownNameLength wide characters, whole. The grid shows every column
    // whole from NeededWidth on; narrower, it scrolls.
    int NameColumnNeed() const;
    int NeededWidth() const;

protected:
    void resizeEvent(QResizeEvent* event) override;
    int Repaints() const { return repaints_; }

private:
    int OtherColumnsWidth() const;
    void FitNameColumn();
    bool TaskCommand(tMessagePC code, const TTermMessageKey& key);

    TTermTaskTable& table_;
    TTermRequester& requester_;
    bool withTrace_;
    QMenu* menu_ = nullptr;
    std::array<QAction*, 4> items_{};
    std::array<QIcon, 3> states_;
    int repaints_ = 0;
};
