#pragma once
// The one way the project takes back what its open windows hold, before it
// saves, closes, compiles or goes live: the fields changed in card dialogs,
// the values of data windows and the texts of task editors, in that order.
// A window that cannot hand back what it shows (a value refused by its
// checks, a field still under edit, an array grown past its count, a text a
// task file cannot hold) has said why and keeps its window and text; the take
// stops there, and the command that asked is not carried out, so that what
// is saved, compiled or sent is what the user sees, or nothing.
#include <QStringList>

struct THostContext;
class QListWidget;

// True when every open window handed back what it shows (or had nothing).
// `varRows`, when given, is the project window's list of variables, whose
// rows follow a variable taken back.
bool TakeBackOpenWindows(const THostContext& host, QListWidget* varRows);

// The project-file keys the open card dialogs show (the CANopen dialog's
// node numbers and bit rate, the axis dialogs' manual page), as section, key
// and text, three entries each: the project's save writes them with its own
// keys, in the same replacement of the file; its close with No drops them.
QStringList OpenWindowsProjectKeys();
