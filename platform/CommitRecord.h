#pragma once
// A set of files replaced together (the outputs of a compile) goes into place
// one rename after the other: a kill or a crash between two renames would
// leave files of the new set beside files of the old one. So the set's writer
// first puts a commit record on the disk with the new contents, naming every
// target the set replaces or removes; the record is placed (renamed to its
// name: the commit point) before the first rename and removed after the last.
// Whoever then finds a record finishes the commit it names (FinishCommit):
// every target whose new content still waits beside it is renamed over it,
// every removal done. A set interrupted after its commit point is thus
// completed, and one interrupted before it was never begun: the folder holds
// the whole old set or, once finished, the whole new one.
//
// Each target's new content waits beside it under its staged name. The record
// names the targets relative to its own folder: a file of that folder, or of
// the folder above it (a project file beside its project folder); removals are
// files of the record's folder only. A record that names anything else, or is
// not one, is left as it is and nothing is done for it.
#include <QByteArray>
#include <QString>
#include <vector>

// <folder>/.<name>.staged: where a target's new content waits.
QString StagedFileName(const QString& target);
// <folder>/.<name>.previous: a second name of a target's old content, which
// the writer keeps to undo a commit that fails part way.
QString PreviousFileName(const QString& target);

struct TCommitTarget {
    QString Path;
    bool Removed = false;   // the target goes away; else its staged content replaces it
};

// The record of one commit, held by the set's writer from before its sync to
// after its last rename. While it is held no other program finishes it.
class TCommitRecord {
public:
    TCommitRecord() = default;
    ~TCommitRecord();
    TCommitRecord(const TCommitRecord&) = delete;
    TCommitRecord& operator=(const TCommitRecord&) = delete;

    // Writes the record whole beside `record` (not yet in place; its data
    // goes to the disk with the set's). False when it cannot be written or a
    // target cannot be named from the record's folder.
    bool Write(const QString& record, const std::vector<TCommitTarget>& targets);
    // The written record's descriptor, for the set's sync (-1: none).
    int Descriptor() const { return fd_; }
    // The commit point: the written record renamed into place. False when it
    // cannot be (the record is then removed).
    bool Place();
    // Removes the record (its renames done, or undone), placed or not.
    void Remove();

private:
    QString record_, written_;
    int fd_ = -1;
    bool placed_ = false;
};

// Finishes the commit whose record is at `record`, when one is there and no
// running program holds it. True when no commit is left unfinished there (none
// was, or it is finished now); false when a rename or removal failed (the
// record stays for the next try) or the record is not one (it is left alone).
bool FinishCommit(const QString& record);

// Removes the record a writer killed before its commit point left written
// but never placed (that commit was never begun), unless a running writer
// holds it.
void RemoveUnplacedRecord(const QString& record);
