// KRDCOP: the compiler library. Its one export, Open, compiles the project (or
// checks one task) and returns the error text, the task and the position.
#include "compiler/driver/CompilerEntry.h"
#include "model/host/Libraries.h"

extern "C" __attribute__((visibility("default"))) void Open(const QString* projectFile, TCardList** cardList,
                                                            TConstList** constList, TVarList** varList,
                                                            TTaskList** taskList, uint16_t* errPos, QString* taskName,
                                                            QString* errText, const TCompilerOptions* options)
{
    // The list references are read once, here; the lists are used in place.
    TCompileResult r = RunCompiler(*projectFile, *cardList, *constList, *varList, *taskList, *taskName, *options);
    *errText = r.ErrorText;
    *taskName = r.TaskName;
    *errPos = r.ErrorPosition;
}

// The export has exactly the type the program binds.
static_assert(std::is_same_v<decltype(&Open), decltype(TCompilerLibrary::Open)>);
