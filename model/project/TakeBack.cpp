/*
 * Asks the card slots, then the variables, then the tasks to hand back what their windows show,
 * and stops at the first refusal. What was taken back before the refusal is not undone here.
 */
#include "model/project/TakeBack.h"

#include "model/host/HostContext.h"
#include "model/host/Libraries.h"
#include "model/project/Card.h"
#include "model/project/TaskList.h"
#include "model/project/VarList.h"

QStringList OpenWindowsProjectKeys()
{
    QStringList keys;
    if (const auto projectKeys = Libraries().Setup.ProjectKeys)
        for (int slot = 0; slot < kCardSlotCount; ++slot) {
            // A new list for each slot keeps the callback from touching the entries already
            // gathered.
            QStringList slotKeys;
            projectKeys(uint8_t(slot), &slotKeys);
            keys += slotKeys;
        }
    return keys;
}

bool TakeBackOpenWindows(const THostContext& host, QListWidget* varRows)
{
    // A callback that is not set counts as nothing to take back, as a null list does below.
    if (const auto handBack = Libraries().Setup.HandBack)
        for (int slot = 0; slot < kCardSlotCount; ++slot)
            if (!handBack(uint8_t(slot)))
                return false;
    if (TVarList* vars = host.VarList)
        for (int i = 0; i < vars->Count(); ++i)
            if (!vars->ReadFromEditor(i, varRows))
                return false;
    if (TTaskList* tasks = host.TaskList)
        for (int i = 0; i < tasks->Count(); ++i)
            if (!tasks->ReadFromEditor(i))
                return false;
    return true;
}
