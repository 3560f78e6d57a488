#pragma once
// The program's frame window: it carries the host context that every library
// shares, presents every command in menus and tool buttons, keeps their enabled
// states in step with the program's state, owns the language menu and the
// settings kept in QLN.INI, and on closing releases everything in order.
#include "model/host/HostContext.h"
#include "shell/DebugLink.h"
#include "shell/LibraryBinder.h"
#include "shell/ShellNames.h"
#include <QHash>
#include <QMainWindow>
#include <QPointer>
#include <functional>
#include <initializer_list>
#include <memory>

class QLabel;
class QMdiArea;
class QMdiSubWindow;
class QMenu;
class QToolBar;
class QTimer;

// The window's caption and the application's title.
inline constexpr const char* kProgramTitle = "Ostrelle Programming Language";

class TMainForm : public QMainWindow {
    Q_OBJECT
public:
    // Creation: the host context, the four lists, menus and tool bars, the
    // settings of QLN.INI, every command in its start state.
    explicit TMainForm(QWidget* parent = nullptr);
    ~TMainForm() override;

    THostContext& HostContext() { return host_; }
    Tvkdyna& Binder() { return binder_; }

    // A command (menu item, submenu or tool button) by its control name.
    QAction* Command(const QString& name) const { return commands_.value(name); }
    QMenu* Menu(const QString& name) const { return menus_.value(name); }
    QToolBar* MenuToolBar() const { return menuBar_; }
    QToolBar* ButtonToolBar() const { return buttonBar_; }
    QLabel* StatusPanel(int index) const;
    QMdiArea* ClientArea() const { return clientArea_; }
    // Puts a window of the program into the client area. Its system menu
    // keeps no shortcut: the menus' own (Ctrl+W the oscilloscope) work from
    // inside it too, and no key does two things.
    void AddSubWindow(QMdiSubWindow* window);

    bool Assistant() const;

    // The notification of a library window (code, argument), answered at once.
    void WProc(int32_t code, int32_t argument);
    // The one registry of the windows that hold project data. Every command
    // that saves, compiles, sends, goes live, closes the project (Close, Quit,
    // Open of another project) goes through these.
    //
    // What every open window shows, taken back into the project's lists: the
    // accessories window's backlight choice, then every card dialog, data
    // window and task editor (model/project/TakeBack.h); false when a window
    // refused (it has said why) and the command must not go on.
    bool TakeBackOpenWindows();
    // At a save, after the lists: what an open window keeps in files of its
    // own (the ladder editor's diagram) written into the open project; false
    // when it could not be (the window said why).
    bool StoreOpenWindows();
    // After the question: the ladder editor closes writing nothing (its text
    // was taken back before the question); the accessories window, the search
    // window, the terminal and the oscilloscope close through their own close, so that none is left to
    // show or write the project into the next one; false when one refused.
    // The card dialogs, data windows and task editors are freed by the
    // project's lists (their contents taken back or refused already).
    bool CloseProjectWindows();

    // Translates the seven menus and the two tool bars in the current language.
    void TranslateMenus();

    // The enabled-state routines of the commands.
    void ShowAddButton() { SetCommands({Names::MainMenuItemAdd, Names::MainToolButtonAdd}, true); }
    void HideAddButton() { SetCommands({Names::MainMenuItemAdd, Names::MainToolButtonAdd}, false); }
    void ShowModifyButton() { SetCommands({Names::MainMenuItemModify, Names::MainToolButtonModify}, true); }
    void HideModifyButton() { SetCommands({Names::MainMenuItemModify, Names::MainToolButtonModify}, false); }
    void ShowDeleteButton() { SetCommands({Names::MainMenuItemDelete, Names::MainToolButtonDelete}, true); }
    void HideDeleteButton() { SetCommands({Names::MainMenuItemDelete, Names::MainToolButtonDelete}, false); }
    void ShowViewButton() { SetCommands({Names::MainMenuItemView, Names::MainToolButtonView}, true); }
    void HideViewButton() { SetCommands({Names::MainMenuItemView, Names::MainToolButtonView}, false); }
    void ShowCompileButton();
    void HideCompileButton();
    void ShowLinkButton() { SetCommands({Names::MainMenuItemModeDebug, Names::MainToolButtonLink}, true); }
    void HideLinkButton() { SetCommands({Names::MainMenuItemModeDebug, Names::MainToolButtonLink}, false); }
    void ShowSaveButton() { SetSaveCommands(true); }
    void HideSaveButton() { SetSaveCommands(false); }
    void ShowPrintButton() { SetCommands({Names::MainMenuItemPrint, Names::MainToolButtonPrint}, true); }
    void HidePrintButton() { SetCommands({Names::MainMenuItemPrint, Names::MainToolButtonPrint}, false); }
    void SetNoButtons();
    void SetNormalButtons();
    void SetDebugButtons();

    // The Options > Project submenu is usable exactly while a project is open.
    void SetProjectOptionsEnabled(bool enabled);

    // The menu the Edition tool button drops down: the Configuration menu for
    // the project window's first page, else the Edition menu of that page.
    void SetEditMenuPage(int page);

    // The project window while a project is open (asked first when the main
    // window closes); null without a project.
    void SetProjectWindow(QWidget* window)
    {
        projectWindow_ = window;
        emit projectWindowChanged(window);
    }
    QWidget* ProjectWindow() const { return projectWindow_; }

    // The trace and debug items as the compiler options say.
    void ShowCompilerOptions();

    // Leaves debug mode (the debug-mode command's exit path).
    void LeaveDebugMode();

    // Told when a transfer has ended (CommInProgress cleared): a close asked
    // for while it ran, which waited for its end, goes ahead now.
    void TransferEnded();

    // The debug-mode link: the poll thread with the request line it shares
    // with the windows (started and stopped by the debug-mode command).
    TDebugLink& DebugLink() { return debugLink_; }

    // Told each start-up and closing step ("shown", "closed", ...).
    void SetObserver(std::function<void(const QString&)> observer) { observer_ = std::move(observer); }

signals:
    // A project window was made (null: none any more).
    void projectWindowChanged(QWidget* window);

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // Creation and the window's parts.
    void BuildMenus();
    void BuildProjectMenu();
    void BuildEditionMenus();
    void BuildCommunicationMenu();
    void BuildDebugMenu();
    void BuildOptionsMenu();
    void BuildHelpMenu();
    void BuildMenuToolBar();
    void BuildButtonToolBar();
    void BuildStatusBar();

    // The link panels of the status bar (1 the link picture, 2 the
    // controller's version, 3 to 5 its program's name, date and time).
    void ShowLink(TLinkNotice notice, const QString& version);
    void SetVersion(const QString& version);
    void ShowConnectGlyph();
    void ShowDisconnectGlyphWith();
    void ShowDisconnectGlyphWithout();
    void ShowLinkGlyph(const char* picture, const char* hint);
    void ClearLinkPanels();
    void BuildLanguageMenu();
    QMenu* NewMenu(const char* name, int tag, const QString& caption = QString());
    QMenu* NewSubMenu(QMenu* parent, const char* name, int tag, const QString& caption = QString());
    QAction* NewItem(QMenu* menu, const char* name, int tag, const char* shortcut = nullptr,
                     const QString& caption = QString());
    QAction* NewButton(const char* name, int tag, const char* picture);
    void Register(const QString& name, QAction* action);
    void Wire(const char* name, void (TMainForm::*handler)());

    // Enabled states.
    void SetCommands(std::initializer_list<const char*> names, bool enabled);
    void SetSaveCommands(bool enabled);
    void SetTransferCommands(bool enabled);

    // Settings (QLN.INI) and the lists.
    void ReadSettings();
    void WriteSettings();
    void CreateLists();
    void FreeLists();

    // First showing, timer and closing.
    void MainFormShow();
    void OpenLibraries();
    void MainTimerTimer();
    bool FormCloseQuery();
    void MainFormClose();
    void FreeLibraryWindows();
    void Tell(const QString& event);

    // Commands of this window.
    void LanguageClick(QAction* item);
    void MainMenuItemIndexClick();
    void MainMenuItemAboutClick();
    void MainMenuItemSortClick();
    void MainMenuItemConfigurationImpressionClick();
    void MainMenuItemQuitClick();
    void ShowCardOfSlot(uint8_t slot);
    void PortClick(uint8_t port);
    void ModelClick(TVesk model);
    void MainMenuItemCodeTraceClick();
    void MainMenuItemCodeDebugClick();
    void MainMenuItemParentheseClick();

    THostContext host_;
    Tvkdyna binder_;
    TDebugLink debugLink_;
    QHash<QString, QAction*> commands_;
    QHash<QString, QMenu*> menus_;
    QToolBar* menuBar_ = nullptr;
    QToolBar* buttonBar_ = nullptr;
    QMdiArea* clientArea_ = nullptr;
    QList<QLabel*> panels_;
    QTimer* timer_ = nullptr;
    QPointer<QWidget> projectWindow_;   // the project window while a project is open
    bool shownOnce_ = false;
    bool closed_ = false;
    bool closeAfterTransfer_ = false;   // a close waits for the transfer's end
    std::function<void(const QString&)> observer_;
};
