#pragma once
// The generated task text compiled by the real compiler (CompileTaskText)
// before the editor hands it back, and what its result tells the editor.
#include "compiler/driver/TaskTextCheck.h"

#include <QByteArray>
#include <QString>
#include <vector>

// Whether the compiler stopped because the task's code passes its 64 KB
// segment: no edit of the text's words mends that, only fewer networks.
bool CodeTooBig(const TTextCompile& result);

// The network whose text holds the byte offset: networkStarts[k] is where
// network k + 1 begins. Before the first network, the first; past the last,
// the last (the code after the networks is the same for every diagram).
int NetworkAtOffset(const std::vector<int>& networkStarts, int offset);
