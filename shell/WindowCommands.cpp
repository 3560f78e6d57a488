/*
 * Connects three main menu actions to their handlers and registers how the accessories window is
 * opened. The handlers read the open project through the main window's host context at the moment
 * of the click, so nothing of a project is kept here between commands. The search window stays
 * open beside the main window, while the information form runs modally.
 */
#include "shell/WindowCommands.h"
#include "model/project/CompiledState.h"
#include "model/services/ModalDialog.h"
#include "shell/AccessoriesWindow.h"
#include "shell/InfoWindow.h"
#include "shell/MainForm.h"
#include "shell/ProjectForm.h"
#include "shell/ProjectPrinting.h"
#include "shell/SearchWindow.h"
#include "shell/ShellNames.h"
#include <QAction>
#include <QTabBar>

TWindowCommands::TWindowCommands(TMainForm& main) : QObject(&main), main_(main)
{
    setObjectName(QStringLiteral("WindowCommands"));
    const struct {
        const char* item;
        void (TWindowCommands::*handler)();
    } items[] = {{Names::MainMenuItemSeachAll, &TWindowCommands::MainMenuItemSeachAllClick},
                 {Names::MainMenuItemInformations, &TWindowCommands::MainMenuItemInformationsClick},
                 {Names::MainMenuItemPrint, &TWindowCommands::MainMenuItemPrintClick}};
    // Each name must match an action of the main window, as connect needs a sender.
    for (const auto& i : items)
        connect(main_.Command(QLatin1String(i.item)), &QAction::triggered, this, i.handler);
    SetAccessoriesOpener([](TMainForm& m) { TOptionForm::Open(m); });
}

void TWindowCommands::MainMenuItemSeachAllClick()
{
    // Every choice opens another window; they all close with the project.
    auto* search = new TMainSearchForm(*main_.HostContext().TaskList, &main_);
    search->show();
    search->raise();
    search->activateWindow();
}

void TWindowCommands::MainMenuItemInformationsClick()
{
    const THostContext& host = main_.HostContext();
    // Lives on the stack, which works because the modal run returns only when the dialog is done.
    TInfoForm info(host.ProjectFile, *host.VarList, *host.TaskList, &main_, ProgramUpToDate(host));
    runModalDialog(info);
}

TPrintSource TWindowCommands::PrintSource() const
{
    const THostContext& host = main_.HostContext();
    TPrintSource s;
    s.ProjectFile = host.ProjectFile;
    s.Port = host.CommPC;
    s.Cards = host.CardList;
    s.Consts = host.ConstList;
    s.Vars = host.VarList;
    s.Tasks = host.TaskList;
    // Without a project form the task rows, page and tab captions keep their defaults; the
    // captions are read from the tab bar in its displayed order.
    if (auto* form = qobject_cast<TProjectForm*>(main_.ProjectWindow())) {
        s.TaskRows = form->ListBoxTask();
        s.PageIndex = form->Page();
        if (auto* tabs = form->findChild<QTabBar*>(QStringLiteral("ProjectTabSet")))
            for (int i = 0; i < tabs->count(); ++i)
                s.TabCaptions << tabs->tabText(i);
    }
    return s;
}

void TWindowCommands::MainMenuItemPrintClick()
{
    if (main_.ProjectWindow())
        PrintProject(PrintSource(), &main_);
}
