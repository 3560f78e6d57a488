/*
 * Loads pictures by name; QPixmap needs the GUI application to exist.
 */
#include "shell/Pictures.h"
#include "platform/FileResolver.h"
#include "platform/ProgramFolder.h"

QPixmap ProgramPicture(const QString& name)
{
    return QPixmap(resolvePath(programFolder() + QStringLiteral("/GFX/") + name));
}
