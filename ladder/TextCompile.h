#pragma once
// The generated task text compiled by the real compiler before the editor
// hands it back: the text alone, as the check of one task, in a folder of its
// own (never the project's), with the project's rack, constants and variables.
#include "model/host/HostContext.h"

#include <QByteArray>
#include <QString>
#include <vector>

struct TTextCompile {
    QString Error;       // the compiler's error text; empty when the text compiles
    int Position = 0;    // byte offset in the text of the word where it stopped
};

// Any list may be null (an empty one is used); options are the project's
// (the debug code they ask for is part of the task's size).
TTextCompile CompileGeneratedText(const QByteArray& text, const QString& taskName, TCardList* cards,
                                  TConstList* consts, TVarList* vars, const TCompilerOptions& options);

// Whether the compiler stopped because the task's code passes its 64 KB
// segment: no edit of the text's words mends that, only fewer networks.
bool CodeTooBig(const TTextCompile& result);

// The network whose text holds the byte offset: networkStarts[k] is where
// network k + 1 begins. Before the first network, the first; past the last,
// the last (the code after the networks is the same for every diagram).
int NetworkAtOffset(const std::vector<int>& networkStarts, int offset);
