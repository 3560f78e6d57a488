#pragma once
// What the code below the windows asks of them. The platform layer and the
// project model are built without Qt Widgets and Gui (libquilder-base), so
// that a program without windows, such as qcompile, loads Qt Core only. A
// message box, the beep, the busy cursor, the wait window and the rows of
// list boxes and menus are the windows' work: the window side of the core
// library (libquilder-core, model/services/WindowServices.cpp) fills this
// table in when it is loaded, before any code of the program runs.
//
// Left empty, as in a program without windows, a box is answered with its
// default button (MessageService.h) and the beep, the busy cursor and the
// wait window do nothing. A list box or menu handed to the model without the
// window side loaded is a fault of the program and ends it with a message.
#include <QString>
#include <QStringList>

class QListWidget;
class QMenu;
class QWidget;

struct WindowSide {
    // A modal box; returns the button code (MessageService.h).
    int (*messageBox)(const QString& text, const QString& caption, int style) = nullptr;
    void (*beep)() = nullptr;
    // The hourglass over every window, nested: each push is undone by a pop.
    void (*pushBusyCursor)() = nullptr;
    void (*popBusyCursor)() = nullptr;
    // The wait window (CommonServices.h).
    void (*openWaitForm)(const QString& caption) = nullptr;
    void (*setWaitProgress)(int position) = nullptr;
    void (*closeWaitForm)() = nullptr;
    bool (*waitFormIsOpen)() = nullptr;
    // Closes a window once the present work is done, through its ordinary path.
    void (*closeLater)(QWidget* window) = nullptr;

    // The rows of a list box (never null when called).
    int (*rowCount)(const QListWidget* box) = nullptr;
    QString (*rowText)(const QListWidget* box, int row) = nullptr;
    void (*setRowText)(QListWidget* box, int row, const QString& text) = nullptr;   // row == count adds one
    void (*addRows)(QListWidget* box, const QStringList& rows) = nullptr;
    void (*deleteRow)(QListWidget* box, int row) = nullptr;
    void (*clearRows)(QListWidget* box) = nullptr;
    int (*currentRow)(const QListWidget* box) = nullptr;
    void (*setCurrentRow)(QListWidget* box, int row) = nullptr;   // and drawn again
    // The entries of a menu (never null when called).
    void (*clearMenu)(QMenu* menu) = nullptr;
    void (*addMenuItem)(QMenu* menu, const QString& text, int tag) = nullptr;
};

// The one table of the process.
WindowSide& windowSide();

// The window side's table for a list box or menu the model was handed; ends
// the program when the window side is not loaded.
const WindowSide& windowSideFor(const void* control);

// The busy cursor, through the window side when there is one.
void pushBusyCursor();
void popBusyCursor();
