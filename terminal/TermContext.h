#pragma once
// What the terminal library keeps from Open: the address of the program's
// variable that holds the main window, and the addresses of the main window's
// card, variable and task list fields. Every use reads through them again, so
// the terminal always sees the present main window and lists.
//
// Also the few facts every part of the terminal derives from them: the
// project folder (the project file with the extension ".REP") and the card
// in a rack slot.
#include "model/host/Libraries.h"
#include <QString>
#include <optional>

class TCardList;
class TVarList;
class TTaskList;
struct TCard;

struct TTermContext {
    THostRef MainForm = nullptr;
    TCardList** CardList = nullptr;
    TVarList** VarList = nullptr;
    TTaskList** TaskList = nullptr;

    THostContext& host() const { return **MainForm; }
    TCardList* cards() const { return CardList ? *CardList : nullptr; }
    TVarList* vars() const { return VarList ? *VarList : nullptr; }
    TTaskList* tasks() const { return TaskList ? *TaskList : nullptr; }

    // The card record of rack slot 0..9; null without a card list.
    const TCard* card(int slot) const;
    // The project file and its folder (the same path, extension ".REP").
    QString projectFile() const;
    QString projectFolder() const;
};

// The project folder of a project file: its extension changed to ".REP".
QString ProjectFolderOf(const QString& projectFile);
