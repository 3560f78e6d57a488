#pragma once
// The project map <project>.MAP: its first section lists where the unsaved
// global variables lie in the data segment.
#include "compiler/driver/DriverStage.h"
#include <QString>

class TVarList;

// Creates <folder>/<project>.MAP with the "Variable Mapping" section. The
// addresses are those the compiler gives the variables. ESyntaxic "Can't open
// <project>.MAP" when the file cannot be written.
void WriteVariableMapping(const QString& projectFolder, TVarList* vars);

// <folder>/<project>.MAP, <project> being the folder's name without extension.
QString ProjectMapPath(const QString& projectFolder);
