#pragma once
// A close the user asks of a window that a modal window blocks: the close box
// of the main window clicked while the compile window or the communication
// window is up. Qt drops such a close before any event reaches a window, so
// the user would get no answer at all and the program would never close.
// Here the close is offered to the modal window as a TBlockedCloseEvent:
// - accepted, the modal window ends for it at once (the compile stops) or
//   says when it will (a transfer, which is never cut, tells the user the
//   window closes at its end); the close is carried out on the blocked window,
//   through its ordinary close, once nothing blocks it and the program is
//   back in its main loop, so that the command the modal window belonged to
//   has returned first;
// - left ignored (an ordinary dialog), the modal window comes forward and the
//   beep sounds: the close is not kept, the user answers the dialog first.
//
// WatchBlockedCloses hooks the X11 window system's close requests; on a
// platform without them (offscreen) nothing is hooked, and OfferBlockedClose
// is what the hook does.
#include <QEvent>
#include <QPointer>

class QWidget;

class TBlockedCloseEvent : public QEvent {
public:
    // Comes ignored: a modal window that ends for the close accepts it.
    explicit TBlockedCloseEvent(QWidget* blocked);
    static QEvent::Type Kind();
    QWidget* Blocked() const { return blocked_; }

private:
    QPointer<QWidget> blocked_;
};

// Installs the hook on the window system's close requests, once; does
// nothing on a platform that has none.
void WatchBlockedCloses();

// Offers a close of the top-level window `blocked` to the active modal
// window; true when it was accepted (the close follows as above). With no
// modal window up the window is closed at once.
bool OfferBlockedClose(QWidget* blocked);
