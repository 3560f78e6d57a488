#pragma once
// What a compile writes besides the object code: the task image and task map
// of each task, the placement of the tasks into the eight flash pages, and the
// project's outputs (project map, task entry files, controller image and page
// files). The driver calls these hooks at their places in the compile; the
// builders of TaskImage, FlashPlacement, ProjectImage and ProjectMap make the
// bytes, and the output set writes them.
#include "compiler/driver/DriverStage.h"
#include <cstdint>

struct TCompileState;

// Writes <task>.BIN and returns the offset of the code in the image: the image
// prefix, the data block and the literal pool.
uint16_t WriteTaskBinary(TCompileState& s);
// Writes <task>.MAP.
void WriteTaskMap(TCompileState& s);
// Places the compiled tasks into the flash pages; false when they do not fit.
bool PlaceTasks(TCompileState& s);
// The placement into the task entries, then the project map's event and PROG
// sections, <project>.INF and .UTI, the controller image and the page files.
void WriteProjectOutputs(TCompileState& s);
