/*
 * Loads pictures from the GFX folder beside the program and chooses file names for task states and
 * picker nodes.
 */
#include "terminal/TermPictures.h"
#include "platform/FileResolver.h"
#include "platform/ProgramFolder.h"

QPixmap TermPicture(const QString& fileName)
{
    return QPixmap(resolvePath(programFolder() + QStringLiteral("/GFX/") + fileName));
}

QString TaskStatePicture(int status)
{
    static const char* kFiles[] = {"TaskHalted.png", "TaskSuspended.png", "TaskRunning.png"};
    // A status outside 0 to 2 shows as halted.
    return QString::fromLatin1(kFiles[status < 0 || status > 2 ? 0 : status]);
}

QString termpictures::PickerPicture(int index)
{
    static const char* kFiles[] = {"PickCards.png", "PickLeaf.png", "PickVariables.png", "PickTasks.png",
                                   "PickCard.png", "PickGroup.png", "PickLeaf.png"};
    // An index outside 0 to 6, such as -1, falls back to entry 6, the leaf.
    return QString::fromLatin1(kFiles[index < 0 || index > 6 ? 6 : index]);
}
