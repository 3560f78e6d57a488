#pragma once
// Debug mode on and off: entering tests the link by reading which program
// the controller holds, shows whether it is the project's compiled program,
// offers to read the card set-up from the controller and starts the poll
// thread; the card dialogs, the accessories window and the task editors go
// live. Leaving stops the poll thread and returns them to offline editing.
// Also the Debug menu's accessories and card items.
#include "model/protocol/Status.h"
#include <QObject>
#include <QString>

class TMainForm;

// The comparison of the project's compiled program (its image file) with the
// controller's: empty when name (in any case), date and time are the same,
// else the text of the box that shows both. A project not `compiled` as it
// stands shows no date or time, as one never compiled: its image is an
// older program's.
QString CompareProgramText(const QString& projectFile, const TTvkInfo& controller, bool compiled = true);

// A text the controller sent (its program's name, date or time) as the
// windows show it: a control character (below 20h, 7Fh, 80h to 9Fh) is shown
// as \xNN, never raw.
QString ShownControllerText(const QString& text);

class TDebugModeCommands : public QObject {
    Q_OBJECT
public:
    explicit TDebugModeCommands(TMainForm& main);

    // MainMenuItemModeDebugClick, MainToolButtonLinkClick.
    void Toggle();
    // Shows the comparison when the programs differ.
    void CompareProgram();
    void MainMenuItemDebugKV71RTClick();
    void DebugSlotClick(int slot);

private:
    // The windows taken back, the project compiled if need be, then the link
    // test; false when debug mode stays off.
    bool MayEnter();
    // The link test and its questions; false when debug mode stays off.
    bool TestLink();
    // The ending's refusal or the hiding of the terminal and oscilloscope;
    // false when refused.
    bool MayLeave();
    void SetButtons(bool enabled);
    void Enter();
    void Leave();

    TMainForm& main_;
};
