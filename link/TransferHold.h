#pragma once
// What a transfer does to the user's input while it runs: from the opening of
// the line to its closing (line::Open, line::Close) every key, click, wheel
// turn, shortcut and window close the user makes is dropped, never held to
// run after the transfer. The one window that takes input meanwhile is a box
// the transfer itself raises on top of everything (a question, a failure, the
// memory clear's window); the communication window, which carries the
// property kTransferWindowProperty, takes none. So the communication window
// cannot be hidden, no other window can raise a box that would stop the
// transfer's frames, and no command typed during a transfer runs after it.
//
// Guarantees:
// - the hold lives on the user-interface thread; begun from another thread
//   (or without a QApplication) it does nothing;
// - it is begun once and ended once, however many times each is asked;
// - what the window system still holds when it ends is taken and dropped
//   before the hold goes, so a key typed in its last moment does not run;
// - the user is told why: a key pressed, a click or a close dropped shows
//   in the communication window that a transfer cannot be interrupted and
//   that the program takes commands again at its end, with the beep;
// - the one request kept is the close of a window the transfer window blocks
//   (the main window's close box, BlockedClose.h): it is carried out once the
//   transfer has ended, and the communication window says so.
#include <QString>

class QObject;

// The dynamic property that marks the communication window: it takes no
// input while a transfer holds.
inline constexpr char kTransferWindowProperty[] = "transferWindow";

void BeginTransferHold();
void EndTransferHold();
// A transfer holds the user's input: the link serves every window event while
// it waits (TransferHeld drops the user's), instead of keeping input for later.
bool TransferHeld();

// Where the hold's words go: the communication window shows them while it
// exists (owner); with no such window only the beep sounds. A plain function,
// so that nothing of the library that made the window is kept after it.
using TTransferNoticeShow = void (*)(QObject* owner, const QString& text);
void SetTransferNoticeView(QObject* owner, TTransferNoticeShow show);
