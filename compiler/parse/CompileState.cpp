/*
 * Ties the parts of a compilation together: the generator draws temporaries from the state's heap,
 * listing and object code share one output set, and tokens land in a global.
 */
#include "compiler/parse/CompileState.h"
#include "compiler/base/CompileErrors.h"
#include "compiler/base/CompileMonitor.h"

TCompilerGlobals gCompilerGlobals;

// The lambda captures this, and Listing and Obj keep pointers to Outputs, so a copied or moved
// state would still refer to the old object.
TCompileState::TCompileState(TCompileMonitor* monitor)
    : Monitor(monitor), Gen(Obj, Listing, [this](uint8_t kind) { return Heap.Alloc(kind); })
{
    Listing.Outputs = &Outputs;
    Obj.Outputs = &Outputs;
}

void TCompileState::NextToken()
{
    if (!Lexer)
        throw EEndOfFile("Unexpected end of file");
    // Overwrites the one global token, so values needed later must be copied first.
    Lexer->NextToken(CompilerGlobals().Token);
}

void TCompileState::WriteTrace(const QString& line)
{
    if (Lst)
        Listing.WriteTrace(line);
}

QString TCompileState::TaskPath(const QString& task) const
{
    // One allocation: the path is asked for at every reference to a task.
    QString path;
    path.reserve(ProjectFolder.size() + 1 + task.size());
    path += ProjectFolder;
    path += QLatin1Char('\\');
    path += task;
    return path;
}
