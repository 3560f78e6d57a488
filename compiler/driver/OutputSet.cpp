#include "compiler/driver/OutputSet.h"
#include "compiler/base/CompileErrors.h"
#include "platform/AtomicFile.h"
#include "platform/FileResolver.h"
#include <QFile>
#include <QFileInfo>
#include <algorithm>
#include <filesystem>

namespace {

namespace fs = std::filesystem;

fs::path native(const QString& path) { return fs::path(QFile::encodeName(path).toStdString()); }

// <folder>/.<name><suffix>: beside the target, on its file system, hidden.
QString besideTarget(const QString& target, const char* suffix)
{
    QFileInfo info(target);
    return info.absolutePath() + "/." + info.fileName() + QLatin1String(suffix);
}

bool exists(const QString& path)
{
    std::error_code ec;
    return fs::exists(fs::symlink_status(native(path), ec));
}

bool isFolder(const QString& path)
{
    std::error_code ec;
    return fs::is_directory(native(path), ec);
}

bool renameOver(const QString& from, const QString& to)
{
    std::error_code ec;
    fs::rename(native(from), native(to), ec);
    if (ec)
        return false;
    noteFileRemoved(from);
    noteFileCreated(to);
    return true;
}

bool removeFile(const QString& path)
{
    std::error_code ec;
    fs::remove(native(path), ec);
    noteFileRemoved(path);
    return !ec;
}

// A second name for the target's present content: a link where one can be
// made, else a copy. Its folder entry is synced with the others in Commit.
bool keepPrevious(const QString& target, const QString& previous)
{
    if (linkFileAtomic(target, previous, nullptr, FileSync::DataOnly))
        return true;
    QByteArray content;
    return readWholeFile(target, content) && writeFileAtomic(previous, content, nullptr, FileSync::DataOnly);
}

}   // namespace

TOutputSet::~TOutputSet() { Discard(); }

void TOutputSet::fail(const QString& target) { throw ESyntaxic("Can't open " + QFileInfo(target).fileName()); }

void TOutputSet::Stage(const QString& target, const QByteArray& content)
{
    if (isFolder(target))
        fail(target);
    // Whole under its staging name now; its data and folder entry go to the
    // disk with the whole set's in Commit.
    QString staged = besideTarget(target, ".staged");
    if (!writeFileAtomic(staged, content, nullptr, FileSync::Unsynced))
        fail(target);
    for (Output& o : outputs_) {
        if (o.Target == target) {
            o.Staged = staged;
            return;
        }
    }
    outputs_.push_back({target, staged, QString()});
}

QString TOutputSet::StageCopy(const QString& target)
{
    QByteArray content;
    if (exists(target) && !readWholeFile(target, content))
        fail(target);
    Stage(target, content);
    return besideTarget(target, ".staged");
}

void TOutputSet::StageRemoval(const QString& target)
{
    for (Output& o : outputs_) {
        if (o.Target == target) {
            if (!o.Staged.isEmpty())
                removeFile(o.Staged);
            o.Staged.clear();
            return;
        }
    }
    outputs_.push_back({target, QString(), QString()});
}

void TOutputSet::RemoveAfterCommit(const QString& path) { workingFiles_.push_back(path); }

void TOutputSet::Commit()
{
    std::vector<QString> staged;
    for (const Output& o : outputs_)
        if (!o.Staged.isEmpty())
            staged.push_back(o.Staged);
    QString failed;
    if (!syncFilesData(staged, &failed)) {
        QString target;
        for (const Output& o : outputs_)
            if (o.Staged == failed)
                target = o.Target;
        Discard();
        fail(target);
    }
    for (Output& o : outputs_) {
        if (!exists(o.Target))
            continue;
        o.Previous = besideTarget(o.Target, ".previous");
        if (isFolder(o.Target) || !keepPrevious(o.Target, o.Previous)) {
            o.Previous.clear();
            QString target = o.Target;
            dropPrevious();
            Discard();
            fail(target);
        }
    }
    // Every staged file and every second name is on the disk before the first
    // target is replaced: one folder sync for the whole set rather than one
    // per file.
    if (!syncFolders()) {
        QString target = outputs_.empty() ? QString() : outputs_.front().Target;
        dropPrevious();
        Discard();
        fail(target);
    }
    for (size_t i = 0; i < outputs_.size(); ++i) {
        const Output& o = outputs_[i];
        bool done = o.Staged.isEmpty() ? (!exists(o.Target) || removeFile(o.Target)) : renameOver(o.Staged, o.Target);
        if (!done) {
            QString target = o.Target;
            restore(i);
            dropPrevious();
            Discard();
            fail(target);
        }
    }
    // The new set's names on the disk before the old contents' second names go.
    syncFolders();
    dropPrevious();
    outputs_.clear();
    for (const QString& path : workingFiles_)
        if (fileExists(path))   // most are not there: asked of the folder's kept list
            removeFile(path);
    workingFiles_.clear();
}

bool TOutputSet::syncFolders() const
{
    std::vector<QString> folders;
    for (const Output& o : outputs_) {
        QString folder = QFileInfo(o.Target).absolutePath();
        if (std::find(folders.begin(), folders.end(), folder) == folders.end())
            folders.push_back(std::move(folder));
    }
    bool ok = true;
    for (const QString& folder : folders)
        ok = syncFolderOf(folder + "/.") && ok;
    return ok;
}

// Puts back the targets of the first `replaced` outputs.
void TOutputSet::restore(size_t replaced)
{
    for (size_t i = 0; i < replaced; ++i) {
        Output& o = outputs_[i];
        // An old content that cannot be put back stays under its second name.
        if (o.Previous.isEmpty())
            removeFile(o.Target);
        else
            renameOver(o.Previous, o.Target);
        o.Previous.clear();
    }
}

void TOutputSet::dropPrevious()
{
    for (Output& o : outputs_) {
        if (!o.Previous.isEmpty())
            removeFile(o.Previous);
        o.Previous.clear();
    }
}

void TOutputSet::Discard()
{
    for (const Output& o : outputs_)
        if (!o.Staged.isEmpty())
            removeFile(o.Staged);
    outputs_.clear();
    workingFiles_.clear();
}
