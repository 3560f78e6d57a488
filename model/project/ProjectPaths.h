#pragma once
// Where a project keeps its files: the project file <name>.PRJ beside its
// folder <name>.REP, which holds the task texts and the variable, constant and
// card files. Paths come back resolved: an existing file is found whatever the
// case of its name, a new one gets the case given here.
#include <QString>

// The project file's path with its extension replaced by ".REP".
QString ProjectFolder(const QString& projectFile);

// A project path as it was typed or stored, as the program uses it from then
// on: absolute, its separators read, and the project as it is on disk (its
// letters as the resolver finds them). A project file that is not there yet
// takes the letters of its folder <name>.REP when that folder is there (its
// lists are found in it whatever their letters), else the letters typed.
// Open, the recent projects, Save As, Copy, the lock and qcompile resolve a
// path here before anything is done with it, so one project never goes by
// two names: one lock, one set of list files, one title.
QString ResolveProjectFile(const QString& typed);

// The project file's name without folder and extension.
QString ProjectName(const QString& projectFile);

// <project folder>/<name><extension>, e.g. ProjectFolderFile(prj, "MAIN", ".TSK").
QString ProjectFolderFile(const QString& projectFile, const QString& name, const QString& extension);

// The record of a compile's commit in flight, in the project folder (see
// platform/CommitRecord.h): a program that opens the project's outputs
// finishes it first (FinishCommit).
QString ProjectCommitRecord(const QString& projectFile);
