#pragma once
// The main window's commands that open windows of the shell over the open
// project: the search in all tasks, the project information, the printout
// and the accessories (from the Configuration menu and the project window's
// accessories spot).
#include <QObject>

class TMainForm;
struct TPrintSource;

class TWindowCommands : public QObject {
    Q_OBJECT
public:
    explicit TWindowCommands(TMainForm& main);

    void MainMenuItemSeachAllClick();
    void MainMenuItemInformationsClick();
    void MainMenuItemPrintClick();

    // What the printout reads of the open project.
    TPrintSource PrintSource() const;

private:
    TMainForm& main_;
};
