#pragma once
// Runs the list dialogs modally. Tests install a script that plays the user:
// it fills the fields and presses the buttons of the dialog, shown but not run
// in a nested event loop. A dialog the script leaves open counts as cancelled.
#include <functional>
#include <vector>

class QDialog;

using DialogScript = std::function<void(QDialog& dialog)>;

// Shows the dialog modally (or hands it to the installed script); returns the
// dialog's result (QDialog::Accepted or QDialog::Rejected).
int runModalDialog(QDialog& dialog);

// Test double: plays one queued script per dialog, in order; a dialog with no
// script left is cancelled.
class ScriptedDialogs {
public:
    ScriptedDialogs();    // installs itself
    ~ScriptedDialogs();   // restores the real modal loop
    void then(DialogScript script);
    int played() const { return played_; }
private:
    friend int runModalDialog(QDialog& dialog);
    void play(QDialog& dialog);
    std::vector<DialogScript> scripts_;
    int played_ = 0;
};
