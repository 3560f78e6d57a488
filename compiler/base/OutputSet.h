#pragma once
// TOutputSet: the files of one compile, replaced all together or not at all.
//
// Each output is first written whole beside its target under a staging name
// (the file kept open for the commit's sync; a staged file is only ever
// renamed over its target by the commit that follows its complete write, so
// one cut short by a crash is simply written afresh by the next compile); the
// targets are touched only by Commit, once every output is staged. Commit
// keeps a second name for every target it replaces or removes, puts the
// staged files' data on the disk all together (one sync of the file system
// that holds them, however many they are) and renames the staged
// files over the targets; on a failure it puts every target back as it was.
// The folder is not synced: the renames reach the disk with the file
// system's next journal commit, each after the data it names. Where more than
// one target changes, the commit's record (platform/CommitRecord.h) is synced
// with the staged files and placed before the first rename: a kill or a crash
// between two renames leaves the record, and whoever finds it finishes the
// renames. The outputs of the previous compile are thus never left half
// replaced, and after a crash every target holds its old or its new content,
// whole. On a file system in memory (tmpfs) nothing is synced. A set
// destroyed without a commit removes what it staged. An output whose target
// already holds the same bytes is not staged at all: the target is left as it
// is, date included, and costs the commit nothing; what a set killed before
// its commit point left beside it goes with the next commit. A replaced target keeps
// its permissions (a project file shared with a group stays so).
//
// Every failure raises ESyntaxic CannotCreate (CompileErrors.h): the file name
// of the output concerned, the system's reason, its folder and what to do,
// as every other file the compiler cannot create is refused.
#include <QByteArray>
#include <QString>
#include <vector>

class TOutputSet {
public:
    TOutputSet() = default;
    ~TOutputSet();
    TOutputSet(const TOutputSet&) = delete;
    TOutputSet& operator=(const TOutputSet&) = delete;

    // Stages the whole content of a target (nothing when the target holds it already).
    void Stage(const QString& target, const QByteArray& content);
    // The target goes away with the commit (an output the compile no longer makes).
    void StageRemoval(const QString& target);
    // A working file removed after a successful commit; its failure is ignored.
    void RemoveAfterCommit(const QString& path);

    // Replaces every target; all or nothing. `record`: where the commit's
    // record is kept while the renames run (empty: none is kept, for a set
    // no other program reads).
    void Commit(const QString& record = QString());
    // Removes what was staged; the targets stay as they are.
    void Discard();

    int Count() const { return int(outputs_.size()); }

private:
    struct Output {
        QString Target;
        QString Staged;   // empty for a removal
        QString Previous;   // the second name of the target's old content, when kept
        int Fd = -1;        // the staged file, open for the sync, when it was written here
    };
    void closeStaged(Output& o);
    void forget(const QString& target);
    void restore(size_t replaced);
    void dropPrevious();
    void removeLeftovers(const QString& record);
    // ESyntaxic CannotCreate: the target, the system's reason (errorNumber).
    [[noreturn]] static void fail(const QString& target, int errorNumber);

    std::vector<Output> outputs_;
    std::vector<QString> workingFiles_;
    std::vector<QString> held_;   // targets that held their content already
    QByteArray scratch_;   // a target's present content, read to compare
};
