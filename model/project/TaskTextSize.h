#pragma once
// The one check of a task text's size: a task text holds at most
// TTask::kMaxText bytes, since its size is 16 bits wide. The task list asks
// here when it reads a text from its file, and the ladder editor before it
// writes the text it generated, so that no text the list would refuse is ever
// written over a task's file.
#include <QString>
#include <QtGlobal>
#include <optional>

// True when a text of this many bytes fits in a task.
bool TaskTextFits(qsizetype bytes);

// Nothing when a text of this many bytes fits; otherwise format (a language
// text, %1 the size, %2 the limit) filled in, so each caller words the
// refusal in its own texts.
std::optional<QString> TaskTextSizeProblem(qsizetype bytes, const QString& format);
