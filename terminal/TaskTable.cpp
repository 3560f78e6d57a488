/*
 * Turns the project's task list into a table indexed by task number, and finds a task's number by
 * its name.
 */
#include "terminal/TaskTable.h"
#include "model/project/TaskList.h"

void TTermTaskTable::Build(TTaskList* list)
{
    Tasks = {};
    FirstTaskNumber = 0;
    LastTaskNumber = 0;
    if (!list || list->IsEmpty())
        return;
    FirstTaskNumber = 1;
    int next = 1;
    list->First();
    do {
        // For a list of A, an event task E, then B, the entries are E at 0, A at 1 and B at 2,
        // with FirstTaskNumber 0 and LastTaskNumber 2.
        const TTask* task = list->GetTask();
        int number = -1;
        if (task->Activation == TActivation::Event) {
            number = 0;
            FirstTaskNumber = 0;
        } else {
            number = next++;
            if (number < kTermTasks)
                LastTaskNumber = uint8_t(number);
        }
        if (number >= 0 && number < kTermTasks)
            Tasks[size_t(number)] = {task->Name, TStatus::Halted, 1, 0};
    } while (list->Next());
}

int TTermTaskTable::Find(const QString& name) const
{
    for (int n = 0; n < kTermTasks; ++n)
        if (!Tasks[size_t(n)].Name.isEmpty() && Tasks[size_t(n)].Name == name)
            return n;
    return -1;
}
