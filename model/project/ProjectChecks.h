#pragma once
// What every command that opens or writes a project checks before it makes or
// changes anything, so that Open, the recent projects, Save As, Copy and
// qcompile refuse the same things in the same words:
// - a path longer than a project path may be (255 characters: the path is
//   kept as a 255-character text, and a cut path names another project);
// - a file that is no project: a project file has a [Config] section with a
//   numeric NbTask (the task list writes it with every save), so a settings
//   file that happens to have a [Config] section is not taken for one;
// - a project folder <name>.REP that is a file.
// Each refusal is one box that names the file or folder and says why, under
// the caption of the command that asked ("File open error" when none is given).
#include <QString>

constexpr int kMaxProjectPath = 255;

// The path fits in a project path; otherwise a box names the limit.
bool CheckProjectPath(const QString& projectFile, const QString& caption = QString());

// A path read back from a store of 255-character texts (the recent
// projects): one that fills the text and leads to no file was longer and has
// been cut, and is refused as too long (not as missing); otherwise as
// CheckProjectPath.
bool CheckStoredProjectPath(const QString& projectFile);

// The existing file may be opened as a project: its path fits, it is a
// project file and its folder, when there, is a folder.
bool CheckProjectToOpen(const QString& projectFile);

// A project may be written at this path (Save As, Copy): its path fits and its
// folder, when there, is a folder. A refusal is captioned `caption`, the
// command's own.
bool CheckProjectTarget(const QString& projectFile, const QString& caption);

// The project can be saved where it is: the folder of its file and its
// project folder, when there, can be written. Otherwise one box says at once
// which folder cannot be written and why (Save As can save it elsewhere).
bool CheckProjectWritable(const QString& projectFile);
