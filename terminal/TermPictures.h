#pragma once
// The terminal's pictures, files of GFX/ beside the program (drawn for
// Quilder by terminal/pictures). A missing file gives an empty picture; the
// windows work without it.
#include <QPixmap>
#include <QString>

QPixmap TermPicture(const QString& fileName);
// The state pictures of the task grid, by TStatus (0 halted, 1 suspended, 2 running).
QString TaskStatePicture(int status);

namespace termpictures {
inline const QString VSplitOn = QStringLiteral("VSPLITON.BMP");
inline const QString VSplitOff = QStringLiteral("VSPLITOF.BMP");
inline const QString HSplitOn = QStringLiteral("HSPLITON.BMP");
inline const QString HSplitOff = QStringLiteral("HSPLITOF.BMP");
inline const QString Insert = QStringLiteral("TermInsert.png");
inline const QString TaskPanel = QStringLiteral("TermTaskPanel.png");
inline const QString WatchPanel = QStringLiteral("TermWatchPanel.png");
inline const QString AddWatch = QStringLiteral("TermAddWatch.png");
inline const QString DeleteWatch = QStringLiteral("TermDeleteWatch.png");
// The name picker's node pictures, by index 0 to 6 (1 unused).
QString PickerPicture(int index);
} // namespace termpictures
