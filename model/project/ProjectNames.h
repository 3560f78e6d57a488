#pragma once
// The names a project gives outside its task texts, as its tasks read them:
// the cards of the rack with their blocks and channels, the constants, the
// global variables and the tasks. The compiler looks a word up in the card
// symbols, then the constants, then the variables, and reads a task's name
// only where no other symbol has it: a name that two of them share (the case
// of a to z not counting, NameRule.h) always reads as the first, so the other
// can never be used. Such names are refused where they are typed (the
// variable, constant and task dialogs) and where the project is loaded (the program
// and qcompile), never merged.
//
// Two names of the rack that differ only in case are refused; the very same
// text is refused twice on one card or as a card's own name, or typed as
// another card's; two blocks or channels of two cards that the files or the
// defaults give the very same name load (a new card's default names repeat
// those of another card of its model), and the compile names the name
// ambiguous where a task uses it. A block's or
// channel's name must be a word of the tasks (NameRule.h); a card's own name
// keeps the file names' character set at the load, as a task's name does, and
// the card dialog asks the rule of names of a card that the tasks name.
#include "model/project/Card.h"
#include "model/project/NameRule.h"
#include <QList>
#include <QString>

class TCardList;
class TConstList;
class TTaskList;
class TVarList;

// What a name of the rack is to the tasks.
enum class TCardSymbol : uint8_t {
    Axis,                            // an axis or encoder card (its model says which)
    CanOpen,                         // the CANopen card
    Inputs8, Inputs16, Inputs32,     // an input card or block of 8, 16 or 24 inputs
    Outputs8, Outputs16,             // an output card or block of 8 or 16 outputs
    Input, Output,                   // a digital channel
    AnalogInput, AnalogOutput,       // an analogue channel
    TimeBase,                        // TIMEBASE1 and TIMEBASE2, which follow slot 0
};

struct TProjectName {
    enum Source : uint8_t { Card, Constant, Variable, Task };
    Source source = Card;
    QString name;
    QString what;   // where it comes from, in the program's language, naming it
    int slot = -1;  // Card: the slot of the card that gives it (-1 for a time base)
    // Card: what the name is, the card's number among the cards of its kind
    // (axes and encoders; input cards; output cards; analogue input cards;
    // analogue output cards; 0 for the CANopen card, 11 and 12 for the time
    // bases), and the block's index on its card or the channel's number.
    TCardSymbol symbol = TCardSymbol::Axis;
    uint16_t number = 0;
    uint16_t index = 0;
    bool cardName = false;   // Card: the card's own name, not a block's or a channel's
};

// A card of this model gives its own name to the tasks (every card but the
// analogue ones; no empty slot or serial port).
bool CardNameIsSymbol(TModel model);

// Every name of the cards of slots 0 to 9 that the compiler makes a symbol
// (the card, its blocks and its channels, by model), in the order the
// compiler lists them, an empty name included (the compiler's symbols are
// built from this list).
QList<TProjectName> CardSymbols(const TCard* rack);

// The same without the empty names, which no task can name.
QList<TProjectName> CardSymbolNames(const TCardList* cards);

// What of these lists (any may be null: not asked) has this name as the
// compiler reads it (the case of a to z not counting), said as the load's box
// says it; empty when none. A dialog asks the lists other than its own.
QString NamedInProject(const TCardList* cards, TConstList* consts, TVarList* vars, TTaskList* tasks,
                       const QString& name);

// A file name has at most 255 bytes. The longest name the project folder
// gives a file of a task is ".<task>.OBJ.previous" (an output's former
// content, kept beside it while a compile's new one is committed, as any
// output: ".<task>.<3 letters>.previous"): a task's name, whose characters
// are one byte each, has at most 255 - 14 of them, or the task would load
// and then fail at its first compile or save.
constexpr int kMaxFileNameLength = 255;
constexpr int kMaxTaskNameLength = kMaxFileNameLength - 14;
// A task's name as the dialog takes it: 1 to 8 characters. A longer one a
// project already holds still loads (up to kMaxTaskNameLength).
constexpr int kTypedTaskNameLength = 8;

// What the name rule refuses of an item's name: all of it for a variable or a
// constant; for a task, whose name is also its files' (in the file character
// set its dialog asks), a word of the language, or a name longer than its
// files' names leave room for (kMaxTaskNameLength).
TNameFault NameFaultOf(TProjectName::Source source, const QString& name);

// The rule of a name typed for an item: every name typed is a word of the
// tasks (CheckName), a task's too, since a statement names a task by it; a
// task's name also leaves room for its files' names (kMaxTaskNameLength).
// The load keeps NameFaultOf, so that a project holding an older task name
// still opens.
TNameFault TypedNameFaultOf(TProjectName::Source source, const QString& name);

// The sentence of a name typed that the tasks would read as `what` (another
// item, said as NamedInProject says it): what is wrong and what to type.
QString TakenNameText(const QString& name, const QString& what);

// Why an item of the variable, constant or task list may not take `name`
// where it is typed, in one sentence (empty when it may): the
// rule of a name typed (TypedNameFaultOf), then what of the lists (any may be null: not asked) the compiler
// reads as this name. `oldName` is the item's name before (empty for a new
// item): an item's own name, in whatever letters, never meets itself, since
// no other name of the lists is one with it.
QString TypedNameFault(TProjectName::Source source, const QString& name, const QString& oldName,
                       const TCardList* cards, TConstList* consts, TVarList* vars, TTaskList* tasks);

// Why the card of `model` may not take `name` where it is typed (the card
// dialog), in one sentence as TypedNameFault says it (empty when it may):
// a card whose name the tasks read takes a word of the tasks (CheckName),
// another one a name of the file names' characters; no other card of `rack`
// (the names of slots 0 to 9) has it in any letters, and no constant,
// variable, task or name of the rack of `cards` is read as it. `oldName` is
// the card's name before: the card may keep it, or take it in other letters.
QString TypedCardNameFault(TModel model, const QString& name, const QString& oldName,
                           const std::array<QString, kRackSlotCount>& rack, const TCardList* cards, TConstList* consts,
                           TVarList* vars, TTaskList* tasks);

// The loaded lists' names checked together: every variable's, constant's and
// task's name follows the name rule (NameFaultOf), and no two names of different lists (or two
// names of the rack that differ only in case) are one to the compiler. False
// after one box naming the first name refused (and the one it meets).
bool CheckProjectNames(const QString& projectFile, const TCardList* cards, TConstList* consts, TVarList* vars,
                       TTaskList* tasks);

// What the check of the loaded lists refuses, without a box: empty when sound.
QString ProjectNamesFault(const TCardList* cards, TConstList* consts, TVarList* vars, TTaskList* tasks);

// The same check, as the card of one slot's dialog asks it before it stores
// its names: what the load would refuse of a name of that card (empty when
// nothing), with that name in `name`. Given the slot's record as it was
// (`before`), a name the card did not carry there is typed, and is refused
// also when it is the very same text as another card's block or channel:
// where it is typed the user can still tell the two apart.
QString CardNamesFault(const TCardList* cards, int slot, TConstList* consts, TVarList* vars, TTaskList* tasks,
                       QString* name, const TCard* before = nullptr);

// A project's program image and map are named after the project, a task's
// after the task, in one folder whose names are found without regard to
// case: a task named like its project (the case not counting, as the
// compiler compares them) would have its files taken by the project's, and
// the compile refuses it. The name of the task of `tasks` that the project
// file `projectFile` would clash with (empty when none).
QString TaskNamedLikeProject(const QString& projectFile, const QStringList& tasks);

// Why a project may not be written as `projectFile` with these tasks, in one
// sentence naming the task (empty when it may): Save As and Copy refuse it
// where the name is typed, before anything is written.
QString ProjectNameFault(const QString& projectFile, const QStringList& tasks);
