#pragma once
// One task's text compiled by the real compiler as the check of that task
// alone, before a window hands the text on: in a folder of its own (never
// the project's, so nothing the project holds is written), with the
// project's rack, constants and variables. The ladder editor's close and
// the task editor's EDIT and FORMAT$ dialogs ask it.
#include "compiler/driver/DriverStage.h"
#include "model/host/HostContext.h"

#include <QByteArray>
#include <QString>

struct TTextCompile {
    QString Error;       // the compiler's error text; empty when the text compiles
    int Position = 0;    // byte offset in the text of the word where it stopped
};

// Any list may be null (an empty one is used); options are the project's
// (the debug code they ask for is part of the task's size). When no scratch
// folder can be made the result is empty: the project's compile will tell.
TTextCompile CompileTaskText(const QByteArray& text, const QString& taskName, TCardList* cards, TConstList* consts,
                             TVarList* vars, const TCompilerOptions& options);
