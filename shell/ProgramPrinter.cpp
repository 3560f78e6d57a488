#include "shell/ProgramPrinter.h"
#include <QPrinter>

QPrinter& ProgramPrinter()
{
    // Built at the first call, then shared, so its set-up lasts.
    static QPrinter printer(QPrinter::HighResolution);
    return printer;
}
