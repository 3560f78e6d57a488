#pragma once
// The communication menu's commands: card set-up and saved variables both
// ways, flash copy and test, run and stop, erasing the program or the
// operating system, updating the operating system, each run by its transfer
// inside the transfer frame with the questions and result boxes around it;
// remote maintenance through the dialer library; the terminal and
// oscilloscope windows of the Debug menu.
#include <QObject>
#include <functional>

class TMainForm;

class TCommCommands : public QObject {
    Q_OBJECT
public:
    explicit TCommCommands(TMainForm& main);

    void MainMenuItemSendSetupClick();
    void MainMenuItemReceiveSetupClick();
    void MainMenuItemSendVariablesClick();
    void MainMenuItemReceiveVariablesClick();
    void MainMenuItemCopyFlashClick();
    void MainMenuItemCheckFlashClick();
    void MainMenuItemRunTvkClick();
    void MainMenuItemStopTvkClick();
    void MainMenuItemClearTasksClick();
    void MainMenuItemOSUpdateClick();
    void MainMenuItemOSClearClick();
    void MainMenuItemRemoteClick();
    void MainMenuItemTerminalClick();
    void MainMenuItemScopeClick();

private:
    void Wire(const char* item, void (TCommCommands::*handler)());
    // Erases the user program (user) or the operating system, after its
    // question and the power-cycle note.
    void Erase(bool user, int question, int success);
    void ShowWindow(void (*show)());

    TMainForm& main_;
};
