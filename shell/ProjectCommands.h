#pragma once
// The main window's project commands: New (with the terminal model choice),
// Open (from the open dialog or the recent projects), the load they share,
// Close, Save, Save As (the project folder's files carried over under the new
// name) and Copy (the saved project duplicated into another folder); and the
// options that edit the project's multitasking times and the editor colours.
// At most one project is open: New and Open with a project open only close it.
// The commands live beside the main window and act on its host context.
#include <QList>
#include <QObject>
#include <QPair>
#include <QPointer>
#include <QStringList>
#include <functional>
#include <memory>

#include "shell/ColourWindow.h"
class TMainForm;
class TProjectForm;
class TProjectLock;
class TRecentFiles;

// The open and save dialogs of project files (the chosen path, empty on
// Cancel). Tests put their own in place.
struct TProjectFileDialogs {
    std::function<QString(QWidget* parent)> Open;
    std::function<QString(QWidget* parent)> Save;
};
TProjectFileDialogs& ProjectFileDialogs();

// True when both paths lead to one existing file (whatever the case of the
// names), or name the same path as the resolver finds it.
bool SameProjectFile(const QString& a, const QString& b);

// A file name matches a pattern of the project folder's files: letters in any
// case, '*' any run of characters, '?' exactly one.
bool MatchesPattern(const QString& name, const QString& pattern);

class TProjectCommands : public QObject {
    Q_OBJECT
public:
    explicit TProjectCommands(TMainForm& main);
    ~TProjectCommands() override;

    void New();
    void Open();
    void OpenRecent(const QString& path);
    void Close();
    // True when the project file and every modified list were written.
    bool Save();
    // True when the project was written under the name chosen.
    bool SaveAs();
    void Copy();
    void Multitache();
    void Highlight();

    TProjectForm* Form() const;
    TRecentFiles& Recent() const { return *recent_; }
    TColorForm* ColourWindow() const { return colour_; }

private:
    void Wire(const char* item, void (TProjectCommands::*handler)());
    void WireToolButtons();
    void WireProjectWindowItems();
    bool CloseIfOpen();
    TProjectForm* CreateForm();
    void EmptyLists();
    void PresetCards();
    bool MayOpen(const QString& path);
    bool LoadProject();   // false when a list refused its file
    bool ReadLists(TProjectForm& form);
    void AbandonLoad(TProjectForm& form);
    void ReadKeys();
    bool WriteKeys(bool withMustCompile);
    void CheckModel();
    void CheckPort();
    void ProjectReady();
    bool WriteLists(bool all);
    bool TakeBack();
    QList<QPair<QString, QString>> FolderFilesToCarry(const QString& oldFile, const QString& newFile);
    bool MayWriteProjectAt(const QString& file, TProjectLock& lock, int caption);
    bool RefusedAsTaskName(const QString& projectFile, const QStringList& tasks, int caption);
    bool RefusedAsBelowTarget(const QString& source, const QString& target, int caption);
    void SetProjectFile(const QString& file);

    TMainForm& main_;
    TRecentFiles* recent_;
    QPointer<TColorForm> colour_;
    std::unique_ptr<TProjectLock> lock_;   // held while a project with a file is open
};
