/*
 * Keeps a project's log file open for appending and carries one failure flag from Line and Follow
 * to Close, which reports and clears it.
 */
#include "dialer/DialTranscript.h"

#include "model/project/ProjectPaths.h"

QString TDialTranscript::PathOf(const QString& projectFile)
{
    if (projectFile.isEmpty())
        return QString();
    return ProjectFolderFile(projectFile, ProjectName(projectFile), QStringLiteral(".LOG"));
}

bool TDialTranscript::Open(const QString& projectFile)
{
    Close();
    path_ = PathOf(projectFile);
    failed_ = false;
    if (path_.isEmpty())
        return false;
    file_.setFileName(path_);
    return file_.open(QIODevice::WriteOnly | QIODevice::Append);
}

void TDialTranscript::Follow(const QString& projectFile)
{
    const QString path = PathOf(projectFile);
    if (path == path_)
        return;
    // Closed first because a QFile must not be given another name while open; earlier lines stay
    // in the old file.
    if (file_.isOpen())
        file_.close();
    path_ = path;
    if (path_.isEmpty())
        return;
    file_.setFileName(path_);
    if (!file_.open(QIODevice::WriteOnly | QIODevice::Append))
        failed_ = true;
}

void TDialTranscript::Line(const QByteArray& bytes)
{
    if (!file_.isOpen())
        return;
    const QByteArray line = bytes + "\r\n";
    // A partial write counts as failed too; the flag then stays set until Close or Open.
    if (file_.write(line) != line.size() || !file_.flush())
        failed_ = true;
}

bool TDialTranscript::Close()
{
    if (file_.isOpen())
        file_.close();
    const bool ok = !failed_;
    failed_ = false;
    return ok;
}
