#pragma once
// The files of a project as they stand at one moment: the project file and
// the files of its folder. A project the user closes without saving is put
// back as it stood when the user said so: whatever wrote into it while its
// windows closed (their places, their options, their keys) is undone, and a
// file made since is removed. A file removed since stays removed (the
// discarded tasks' files go with the discard). The dialer's transcript is
// the call's log, not the project's data: it is left as it is.
#include <QMap>
#include <QString>
#include <QByteArray>

class TProjectSnapshot {
public:
    // Reads the project's files; an empty project file name takes nothing.
    explicit TProjectSnapshot(const QString& projectFile);

    // Writes back every file whose bytes changed since, and removes the files
    // of the folder made since. False when a file could not be put back (it
    // is left as it is).
    bool Restore() const;

private:
    QString projectFile_;
    QString folder_;
    QMap<QString, QByteArray> files_;   // path -> bytes
};
