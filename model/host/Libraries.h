#pragma once
// The entry points of the program's libraries, bound by name at start-up by
// the program (all of a library's names or none). The project lists call the
// task editor, ladder, data and card libraries through these tables; tests put
// fakes in them.
#include "model/host/HostContext.h"
#include <QByteArray>
#include <QString>
#include <QStringList>
#include <cstdint>

struct TVar;

// A library's entry point: a C name, the only kind of symbol a library exports.
#define QUILDER_EXPORT extern "C" __attribute__((visibility("default")))

// Every library receives the address of the program's variable that holds the
// main window's host context, and reads through it at each use.
using THostRef = THostContext**;

// The address of that variable (the one Host() reads and SetHost() writes).
THostRef HostAddress();

// Card configuration library KRDCFG.
struct TSetupLibrary {
    void (*Open)(THostRef mainForm, TCardList** cardList) = nullptr;
    void (*Affect)(uint8_t slot) = nullptr;
    void (*Show)(uint8_t slot) = nullptr;
    void (*Hide)(uint8_t slot) = nullptr;
    void (*Print)(uint8_t slot) = nullptr;
    void (*Delete)(uint8_t slot) = nullptr;
    void (*Normal)() = nullptr;
    void (*Manual)() = nullptr;
    // The edits of the slot's open dialog into its record, through the checks
    // of its close; false when one is refused (the dialog has said why).
    bool (*HandBack)(uint8_t slot) = nullptr;
    // The project-file keys the slot's open dialog shows (section, key, text:
    // three entries each), for the project's save to write with its own.
    void (*ProjectKeys)(uint8_t slot, QStringList* keys) = nullptr;
};

// Array and cam data library KRDDAT.
struct TDataLibrary {
    void (*Open)(THostRef mainForm, TCardList** cardList) = nullptr;
    bool (*SetData)(int32_t id, TVar* v) = nullptr;
    bool (*GetData)(int32_t id, TVar* v) = nullptr;
    // The window's element count; -1 when a cell cannot be handed back
    // (GetData then refuses and says why); 0 for no window.
    int32_t (*GetDataLen)(int32_t id) = nullptr;
    void (*DeleteData)(int32_t id) = nullptr;
    void (*Show)(int32_t id) = nullptr;
    void (*Hide)(int32_t id) = nullptr;
};

// Task editor library KRDTAS. Task texts cross as Windows-1252 bytes, as they
// lie in the task files.
struct TTaskLibrary {
    void (*Open)(THostRef mainForm, TCardList** cardList, TConstList** constList, TVarList** varList,
                 TTaskList** taskList, THighLight* highLight) = nullptr;
    void (*SetText)(uint8_t task, const QString* name, const QByteArray* text) = nullptr;  // text may be null
    bool (*GetText)(uint8_t task, QByteArray* text) = nullptr;
    // The length of the text GetText would give; -1 when a changed text
    // cannot be handed back for what it holds (GetText refuses it and says why).
    int32_t (*GetTextLen)(uint8_t task) = nullptr;
    void (*DeleteText)(uint8_t task) = nullptr;
    void (*Show)(uint8_t task, int32_t line) = nullptr;
    void (*ShowError)(uint8_t task, int32_t position, const QString* message) = nullptr;
    void (*Print)(uint8_t task) = nullptr;
    void (*Hide)(uint8_t task) = nullptr;
    void (*Normal)(uint8_t task) = nullptr;
    void (*Manual)(uint8_t task) = nullptr;
    void (*Refresh)(uint8_t task) = nullptr;
};

// Ladder library KRDLAD.
struct TLadderLibrary {
    void (*Open)(THostRef mainForm, TCardList** cardList, TVarList** varList) = nullptr;
    void (*Show)(const QString* path) = nullptr;   // project folder, '\', task name
    void (*Hide)() = nullptr;
    // The open editor's own close (store, generate, the question on a
    // refusal); true when no editor is left open.
    bool (*Close)() = nullptr;
    // The open editor's text generated from its diagram into *text (left
    // empty when no editor is open, or when the user goes on past a refused
    // generation), the editor kept open and nothing written: the project
    // takes the text as a task editor's; false when the user stops the
    // command at a refused generation.
    bool (*HandBack)(QByteArray* text) = nullptr;
    // The open editor's diagram stored in the open project's folder (its
    // stored file and the project file's [Ladder] entry), as a save writes
    // the task texts; false when it could not be (the editor said why).
    bool (*Store)() = nullptr;
    // The open editor closed and freed, writing nothing: the project's close
    // after its question (Yes has saved the diagram already).
    void (*Drop)() = nullptr;
};

// Terminal library KRDTER.
struct TTerminalLibrary {
    void (*Open)(THostRef mainForm, TCardList** cardList, TVarList** varList, TTaskList** taskList) = nullptr;
    void (*Show)() = nullptr;
    void (*Hide)() = nullptr;
};

// Oscilloscope library KRDSCO.
struct TScopeLibrary {
    void (*Open)(THostRef mainForm, TCardList** cardList) = nullptr;
    void (*Show)() = nullptr;
    void (*Hide)() = nullptr;
};

// Compiler library KRDCOP.
struct TCompilerLibrary {
    void (*Open)(const QString* projectFile, TCardList** cardList, TConstList** constList, TVarList** varList,
                 TTaskList** taskList, uint16_t* errPos, QString* taskName, QString* errText,
                 const TCompilerOptions* options) = nullptr;
};

// Modem dialer library KRDDIA.
struct TDialerLibrary {
    void (*Open)(THostRef mainForm) = nullptr;
};

// The tables, one per library, shared by the program and the project lists.
struct TLibraries {
    TSetupLibrary Setup;
    TDataLibrary Data;
    TTaskLibrary Task;
    TLadderLibrary Ladder;
    TTerminalLibrary Terminal;
    TScopeLibrary Scope;
    TCompilerLibrary Compiler;
    TDialerLibrary Dialer;
};
TLibraries& Libraries();
