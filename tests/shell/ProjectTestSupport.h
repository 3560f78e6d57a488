#pragma once
// What the project tests share: a main window with its project commands, the
// message-box, beep and dialog doubles, the file dialogs answered by the test,
// and hand-written project files.
#include "model/services/ModalDialog.h"
#include "platform/Beep.h"
#include "platform/MessageService.h"
#include "tests/shell/ShellTestSupport.h"
#include <QDialog>
#include <QByteArray>
#include <QStringList>
#include <map>
#include <memory>
#include <optional>

class QAction;
class TMainForm;
class TProjectCommands;
class TProjectForm;

class ProjectTest : public ShellTest {
protected:
    void SetUp() override;
    void TearDown() override;

    TProjectCommands& Commands() const;
    TProjectForm* Form() const;            // the project window, or null
    QAction* Command(const char* name) const;
    bool Enabled(const char* name) const;
    void ExpectStates(std::initializer_list<const char*> names, bool enabled) const;

    // A new project of that model through the model dialog.
    void NewProject(bool vesk640 = false);
    // Opens a project file through the open dialog.
    void OpenProject(const QString& file);
    // The path the next open or save dialog answers (empty: Cancel).
    void AnswerOpen(const QString& path) { openAnswer_ = path; }
    void AnswerSave(const QString& path) { saveAnswer_ = path; }
    int OpenDialogs() const { return openShown_; }
    int SaveDialogs() const { return saveShown_; }

    // A project file <work>/<relative> with this INI text (CRLF added).
    QString WriteProject(const QString& relative, const QStringList& lines);
    // The card file of an empty rack in the project's folder.
    void WriteCardFile(const QString& projectFile);

    // The boxes shown so far, for failure messages.
    std::string Shown() const;

    std::unique_ptr<TMainForm> form;
    std::unique_ptr<RecordingMessages> messages;
    std::unique_ptr<CountingBeeps> beeps;
    std::unique_ptr<ScriptedDialogs> dialogs;

private:
    QString openAnswer_;
    QString saveAnswer_;
    int openShown_ = 0;
    int saveShown_ = 0;
};

// Every file below a folder with its bytes, by name relative to the folder.
std::map<QString, QByteArray> FilesBelow(const QString& folder);

// What build/tools/qcompile said of a project: its exit code (-1 when it did
// not end normally) and what it wrote to standard error.
struct ToolRun {
    int exitCode = -1;
    QString err;
};
ToolRun QCompile(const QString& projectFile);

// Presses a dialog's button by name.
void Press(QDialog& dialog, const char* name);
