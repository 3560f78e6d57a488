#pragma once
// Compile and send: the compile command gathers the texts of the open task
// editors, offers to save, hands the whole project (or, from the project
// window's "Verify syntax", the selected task) to the compiler library and
// shows the first error in the task editor; the send command makes sure the
// project is saved and compiled and then downloads the compiled program to
// the controller inside the transfer frame.
//
// Whether the image is the project's program follows one rule
// (model/project/CompiledState.h): only a successful compile of the whole
// project as saved makes it so. A successful check of one task rebuilds
// neither the image nor the page files; a compile with lists, settings or
// texts left unsaved (the save question answered No) builds a program the
// project's files do not hold.
#include <QObject>
#include <QStringList>

class TMainForm;
class TProjectForm;

// What the compile command compiles.
enum class TCompileScope { WholeProject, SelectedTask };

class TCompileCommands : public QObject {
    Q_OBJECT
public:
    explicit TCompileCommands(TMainForm& main);

    // MainMenuItemCompileClick (its tool button and Send: the whole project;
    // the project window's Verify syntax: the selected task, if any).
    void Compile(TCompileScope scope);
    // MainMenuItemSendTasksClick.
    void Send();
    // Before the program is sent or compared with the controller's: a project
    // whose image on disk is not its saved program is compiled first (the
    // compile asks about changes not saved); with the assistant, the user is
    // told to compile instead.
    void CompileUnlessUpToDate();
    // What the open windows show, taken back into the project; when the
    // project then holds changes not saved, the save question (Yes saves).
    // False when a window refused (it said why), on Cancel or a failed save.
    // Compile and Copy ask it.
    bool TakeBackAndAskToSave();

private:
    void ProjectWindowChanged(QWidget* window);
    bool ReadEditors();
    bool AnyListModified() const;
    // The save question (Yes saves); false on Cancel or a failed save.
    bool AskToSave();
    bool SaveProject();
    QString SelectedTask() const;
    QStringList TaskNames() const;
    void ShowCompileResult(bool wholeProject, const QString& taskName, uint16_t errPos, const QString& errText);

    TMainForm& main_;
};
