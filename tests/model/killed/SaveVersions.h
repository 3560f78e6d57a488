#pragma once
// A project whose every file changes with each numbered version, saved as the
// main window saves it. The save-loop helper saves versions one after the
// other until it is killed; the test computes what each version's files hold
// by saving that version itself, in a folder of its own.
#include "model/project/CardList.h"
#include "model/project/ConstList.h"
#include "model/project/TaskList.h"
#include "model/project/VarList.h"
#include <QByteArray>
#include <QMap>
#include <QString>

struct TSavedProject {
    TTaskList Tasks;
    TVarList Vars;
    TConstList Consts;
    TCardList Cards;
};

// The files of a project before its first version: the project file with
// every key the versions change, the task texts, the variables, constants and
// cards. `projectFile` is <folder>/LINE.PRJ.
void WriteSeedProject(const QString& projectFile);

// Loads every list; false when one could not be loaded.
bool OpenProject(TSavedProject& project, const QString& projectFile);

// Gives every list the content of that version (the same whatever the version
// before) and marks each changed.
void ApplyVersion(TSavedProject& project, int version);

// Saves the changed lists; false when one failed.
bool SaveProject(TSavedProject& project, const QString& projectFile);

// The project's files (relative path -> bytes): the project file and those of
// its folder, without the temporary names that start with a full stop.
QMap<QString, QByteArray> ProjectFiles(const QString& projectFile);

// A backup's name -> the name of the file it keeps an earlier version of.
QString BackedUpFile(const QString& backup);
