/*
 * Runs a dialog with exec, or shows it and hands it to the ScriptedDialogs object registered in
 * activeScripts.
 */
#include "model/services/ModalDialog.h"
#include <QDialog>

namespace {
ScriptedDialogs* activeScripts = nullptr;
}

int runModalDialog(QDialog& dialog)
{
    if (!activeScripts)
        return dialog.exec();
    // Preset, so that a script that merely hides the dialog still yields Rejected.
    dialog.setResult(QDialog::Rejected);
    dialog.show();
    activeScripts->play(dialog);
    if (dialog.isVisible())
        dialog.reject();
    return dialog.result();
}

ScriptedDialogs::ScriptedDialogs() { activeScripts = this; }

ScriptedDialogs::~ScriptedDialogs()
{
    // A later instance may have taken over; its registration stays.
    if (activeScripts == this)
        activeScripts = nullptr;
}

void ScriptedDialogs::then(DialogScript script) { scripts_.push_back(std::move(script)); }

void ScriptedDialogs::play(QDialog& dialog)
{
    if (played_ < int(scripts_.size()))
        scripts_[played_](dialog);
    ++played_;
}
