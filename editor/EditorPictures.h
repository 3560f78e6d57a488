#pragma once
// The editor's pictures, GFX/<NAME>.BMP beside the program (the splitter's
// VSPLITON and VSPLITOF, the tool buttons' pictures). A missing picture is an
// empty icon.
#include <QIcon>
#include <QString>

QIcon EditorPicture(const QString& name);
