#pragma once
// The terminal window TTermMainForm: the task panel (grid of the project's
// tasks and the controller strip) on the left, the console above the watch
// panel on the right, each panel with a splitter whose handle opens and
// closes it. It owns the task table, the request routine, the dispatcher and
// the watch list; its 200 ms timer shows what the poll thread brought.
//
// Guarantees: every controller exchange of the window passes through its one
// request routine (one user request at a time); closing or hiding it stops a
// running command or paste, and waits only for an exchange in flight, after
// which it closes (or is freed); closing it stops the poll thread fetching
// for the terminal (TerminalOpened and the watch count cleared); Hide frees it
// without those steps, so that it can be shown again as it was. The window
// reads and writes the file of the project it was shown for alone. A window whose
// project has closed, or whose debug mode has ended, closes itself at its next
// refresh instead of showing stale task states.
#include "model/project/ProjectFileEdit.h"
#include "model/services/ScreenPlace.h"
#include "terminal/TaskTable.h"
#include "terminal/TermCommands.h"
#include "terminal/TermContext.h"
#include "terminal/TermRequests.h"
#include <QWidget>
#include <memory>

class QCheckBox;
class QLabel;
class QListWidget;
class QSplitter;
class QTimer;
class QToolButton;
class TTermConsole;
class TTermTaskGrid;
class TTermWatchList;
class TTermPropertyForm;

class TTermMainForm : public QWidget {
    Q_OBJECT
public:
    explicit TTermMainForm(const TTermContext& context);
    ~TTermMainForm() override;

    // Places the window as the open project's file keeps it ([Terminal]) and
    // shows it: the panels open, the watch list loaded, the
    // console cleared with its prompt, TerminalOpened set.
    void ShowWithPlacement();
    // Frees the window without its close steps (the library's Hide).
    void HideAndFree();

    // The request routine and the saved values' state (for the other parts).
    uint8_t SendMessageToTvk(const tInfoDuPC& request, tInfoVersPC& reply, uint16_t timeOut, uint8_t retry);
    bool GetSavedVarState(uint8_t& ok);

    // Panel handles and tool buttons.
    void ToggleTaskPanel();
    void ToggleWatchPanel();
    bool TaskPanelShown() const { return taskPanelShown_; }
    bool WatchPanelShown() const { return watchPanelShown_; }
    // The watch panel's buttons and the insert button (each shows the name
    // picker modally).
    void AddWatch();
    void DeleteWatch();
    void InsertPickedName();
    // The 200 ms refresh; it closes the window once the project it was shown
    // for has closed or debug mode has ended.
    void TermTimerTimer();

    TTermCommands& Commands() { return *commands_; }
    TTermWatchList& WatchList() { return *watch_; }
    TTermTaskGrid* Grid() const { return grid_; }
    TTermConsole* Console() const { return console_; }
    TTermPropertyForm* Picker() const { return picker_; }
    const TTermTaskTable& TaskTable() const { return table_; }

signals:
    // The window has closed (by the user or EXIT) and frees itself.
    void Closed();

protected:
    void closeEvent(QCloseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void BuildPanels();
    QWidget* BuildTaskPanel();
    QWidget* BuildMemoPanel();
    QWidget* BuildWatchPanel();
    void FormShow();
    void PlaceHandles();
    void SavePlacement() const;
    TKeptPlace place_;   // the place kept in the project file
    void ApplyPlacement();
    // Shows the picker modally; true when a name was picked.
    bool Pick();
    // The project the window was shown for has closed, or debug mode ended.
    bool OutlivedItsProject() const;
    // An exchange of the window has ended: a close or a Hide that came
    // while it was in flight is carried out now.
    void ExchangeEnded();
    bool closeAfterExchange_ = false;
    bool freeAfterExchange_ = false;

    TTermContext context_;
    TTermTaskTable table_;
    TTermRequester requester_;
    std::unique_ptr<TTermCommands> commands_;
    std::unique_ptr<TTermWatchList> watch_;
    bool withTrace_ = true;
    bool taskPanelShown_ = false;
    int taskPanelWidth_ = 0;
    bool watchPanelShown_ = false;
    int watchPanelHeight_ = 0;
    bool pickerShowing_ = false;
    bool shownInDebugMode_ = false;   // the host's DebugMode when the window was shown
    bool shownWithProject_ = false;   // and its ProjectOpened

    QSplitter* splitterTask_ = nullptr;
    QSplitter* splitterWatch_ = nullptr;
    QLabel* taskHandle_ = nullptr;
    QLabel* watchHandle_ = nullptr;
    QToolButton* taskButton_ = nullptr;
    QToolButton* watchButton_ = nullptr;
    QCheckBox* bitCheckBox_ = nullptr;
    TTermTaskGrid* grid_ = nullptr;
    TTermConsole* console_ = nullptr;
    QListWidget* watchBox_ = nullptr;
    QTimer* timer_ = nullptr;
    TTermPropertyForm* picker_ = nullptr;
};
