#pragma once
// The program's own pictures in GFX/ beside the program.
#include <QPixmap>
#include <QString>

// The picture GFX/<name> (found whatever the case of its name); a null pixmap
// when it is missing or unreadable.
QPixmap ProgramPicture(const QString& name);
