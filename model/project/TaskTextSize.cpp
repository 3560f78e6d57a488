/*
 * Tests a byte count against the task limit, which itself still fits, and words the refusal.
 */
#include "model/project/TaskTextSize.h"
#include "model/project/TaskList.h"

bool TaskTextFits(qsizetype bytes) { return bytes <= TTask::kMaxText; }

std::optional<QString> TaskTextSizeProblem(qsizetype bytes, const QString& format)
{
    if (TaskTextFits(bytes))
        return std::nullopt;
    return format.arg(bytes).arg(TTask::kMaxText);
}
