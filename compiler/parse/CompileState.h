#pragma once
// The state of one compile, shared by every stage of the compiler for the
// duration of one call of Open: the project's lists and options, the switches,
// the lexer of the task being compiled, the symbol lists, the byte stack, the
// local heap, the object code and listings, and the trace prefix.
//
// The current token, the current task name, the error text and the abort
// request are the library's own globals (CompilerGlobals): Open reads them after
// the compile state is gone.
#include "compiler/parse/ParseStage.h"
#include "compiler/base/Heap.h"
#include "compiler/base/OutputSet.h"
#include "compiler/base/Pile.h"
#include "compiler/base/WordList.h"
#include "compiler/front/Lexer.h"
#include "compiler/front/Token.h"
#include "compiler/gen/CodeGen.h"
#include "compiler/gen/Listing.h"
#include "compiler/gen/ObjectFile.h"
#include "model/host/HostContext.h"
#include "model/project/TaskList.h"
#include <QHash>
#include <QStringList>
#include <QString>
#include <array>
#include <memory>
#include <optional>
#include <vector>

class TCompileMonitor;

struct TCompilerGlobals {
    bool AbortRequest = false;   // set by the compile window's abort button
    QString ErrorText;
    QString TaskName;   // the task being compiled
    TToken Token;   // the current token; its Position is the error position
};
// The library's one set. The parser reaches the current token through it at
// almost every step, so the accessor is in line rather than a call.
extern TCompilerGlobals gCompilerGlobals;
inline TCompilerGlobals& CompilerGlobals() { return gCompilerGlobals; }

// Start data of one task, by record number (0 the event task).
struct TTaskEntry {
    uint16_t StackOffset = 0;
    uint16_t StackSegment = 0;
    uint16_t CodeOffset = 0;
    uint16_t CodeSegment = 0;   // set by the placement
    uint8_t AutoStart = 0;
    uint8_t PageFlash = 0;   // set by the placement
    uint8_t Rapide = 0;
    uint16_t DataSeg = 0;
};
constexpr int kTaskEntryCount = 33;

// One compiled task, for the placement into flash pages.
struct TCompiledTask {
    uint8_t RecordNumber = 0;
    uint32_t ImageSize = 0;   // bytes, a multiple of 16
    QString Name;
};

struct TCompileState {
    explicit TCompileState(TCompileMonitor* monitor);

    TCompileMonitor* Monitor;   // never null (a silent one without a window)

    // The project, its lists and options.
    QString ProjectFolder;   // <project>.REP
    TCardList* CardList = nullptr;
    TConstList* ConstList = nullptr;
    TVarList* VarList = nullptr;
    TTaskList* TaskList = nullptr;
    TCompilerOptions Options;

    // DEBUG.INI switches.
    bool Lst = false, Asm = false, DebuggerEnabled = false;

    // The analyser of the project file, which built the project's symbols
    // once for the compile; every task's analyser looks words up in them.
    std::unique_ptr<TLexicalAnalyzer> ProjectLexer;
    // The task being compiled.
    std::unique_ptr<TLexicalAnalyzer> Lexer;
    TActivation Activation = TActivation::Automatic;
    uint8_t TaskNumber = 1;   // 1-based position in the task list
    bool EventSeen = false;   // the event task was compiled earlier in this compile
    bool ProgDefined = false;   // the task's PROG block has been compiled
    bool InBlock = false;   // a PROG or SUB block is open: its end not yet read

    // Data segment layout.
    uint16_t LowestGlobal = 0;   // lowest address of the global variables
    uint16_t VariableLimit = 0;   // local variables lie below it, downward

    uint16_t ProgEntry = 0;   // code offset of the PROG's entry label
    uint16_t ErrorHandler = 0;   // code offset of the SUB named ERROR
    bool InSubBlock = false;
    // The keywords of the blocks open around the current line, outermost
    // first (PROG or SUB, then IF and WHILE blocks), so that the word after
    // an END is said against the blocks it could end.
    QStringList OpenBlocks;
    uint16_t PoolOffset = 12;   // offset in the task image of the next literal
    uint16_t LabelCounter = 0;   // numbers of the compiler's own labels (_LABxxxx)
    uint16_t EventCounter = 0;   // the number the next event named by SIGNAL or DIFFUSE receives

    // The ten symbol lists of a compile.
    TWordList LocalVariables, Literals;
    TWordList Progs, PendingProgs, Subs, PendingSubs;
    TWordList Labels, PendingLabels, Events, PendingEvents;
    // The pending references keep, besides the place of the word to correct
    // (Address) and, to a PROG or an event, the referring task's number
    // (Number), where the name stands in that task's text (Len): a name that
    // is never defined is reported there.
    // Every label and SUB name of the task being compiled (the SUB named
    // ERROR too), whatever its block: the labels list keeps those of one
    // block, the SUB list leaves ERROR out. A SUB's entry and a label share
    // the listings' one name space, so neither may take the other's name.
    // Each keeps the line of the name's first definition, which a refusal
    // of the second names.
    QHash<QString, uint16_t> TaskLabelNames, TaskSubNames;
    // The first jump of the task to a name no label of its block has and that
    // the task has given nothing before: a SUB or a label of a later block may
    // still take the name, so it is said once the task's text is read.
    std::optional<TWordEntry> UnreachedLabel;

    TPile Pile;
    THeap Heap{&VariableLimit};

    // The files this compile replaces all together when it succeeds: its
    // listings, include files, maps, images and the project file's [Blocks].
    TOutputSet Outputs;

    // Object code, listings and the code generator over them.
    TObjectFile Obj;
    TListing Listing;
    TCodeGenerator Gen;

    // Placement data.
    std::array<TTaskEntry, kTaskEntryCount> TaskEntries{};
    std::vector<TCompiledTask> CompiledTasks;

    QString TracePrefix = ";";
    // The keywords of the expression functions whose arguments are being
    // read, innermost last: a refusal inside an argument names its function.
    QStringList FunctionCalls;

    // Outputs kept until a whole compile commits them together: the project
    // map's "Variable Mapping" section (built when the compile starts) and the
    // task maps (path, content), in compile order.
    QByteArray VariableMapping;
    std::vector<std::pair<QString, QByteArray>> TaskMaps;

    // The current token (the library's one).
    TToken& Token() { return CompilerGlobals().Token; }
    // Points the error about to be raised at a place of the task's text before
    // the current token: where a name that is never defined was used.
    void ErrorAt(uint16_t position) { Token().Position = position; }
    // Reads the next token of the task's text into the current token.
    void NextToken();
    // A trace line to the program listing (when the Lst switch is on).
    void WriteTrace(const QString& line);
    // The trace prefix grows by two blanks on entering a construct and shrinks
    // on leaving it.
    void Indent() { TracePrefix += QStringLiteral("  "); }
    void Outdent() { TracePrefix.chop(2); }
    // <project folder>\<task>, the path of a task's files without extension.
    QString TaskPath(const QString& task) const;
};
