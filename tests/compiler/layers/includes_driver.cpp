// Built only by the layer tests: a stage below the driver that includes one of
// the driver's headers must fail to build.
#include "compiler/driver/TaskBlocks.h"
