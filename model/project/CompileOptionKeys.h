#pragma once
// The compile options of a project file, read and checked in one place for
// every reader of them (the program's open, qcompile): [Vesk] Modele,
// [Compile] Debug and Parenthese, [Multitasking] MaxTime and NormalPriority,
// each with its default when absent or empty. The compiler takes the numbers
// as they stand (the terminal model, the code option and the image's byte 6,
// the two multitasking times of the image header), so a number outside its
// range (a model or code option the system has not, a time that is not
// positive, a number too long for its field, a word) refuses the project: one
// box names the project file, the section, the key, the value as written and
// the range, as a task's Activation or Priority out of range does. Parenthese
// is a truth value as the profile reads it (a number other than 0 is true).
#include "model/host/HostContext.h"
#include <QString>

// The options of the project file in `options` (left as they were when the
// project is refused); false, after the box, when a value is out of range.
bool ReadCompilerOptions(const QString& projectFile, TCompilerOptions& options);
