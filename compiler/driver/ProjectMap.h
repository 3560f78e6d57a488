#pragma once
// The project map <project>.MAP: its first section lists where the unsaved
// global variables lie in the data segment.
#include "compiler/driver/DriverStage.h"
#include <QByteArray>
#include <QString>

class TVarList;

// The "Variable Mapping" section that opens <project>.MAP, as Windows-1252
// bytes. The addresses are those the compiler gives the variables. The text is
// built when a compile starts and written with the other project outputs at
// the end of a whole compile, so a single-task check or a failed compile
// leaves the map of the last whole compile in place.
QByteArray VariableMappingText(TVarList* vars);

// <folder>/<project>.MAP, <project> being the folder's name without extension.
QString ProjectMapPath(const QString& projectFolder);
