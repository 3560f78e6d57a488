#include "link/TransferHold.h"

#include "link/LinkSupport.h"
#include "model/services/BlockedClose.h"
#include "platform/Beep.h"

#include <QApplication>
#include <QEvent>
#include <QKeyEvent>
#include <QPointer>
#include <QThread>
#include <QWidget>
#include <QWindow>

namespace {

bool onWindowThread()
{
    const QCoreApplication* app = QCoreApplication::instance();
    return qobject_cast<const QApplication*>(app) && QThread::currentThread() == app->thread();
}

bool isUserInput(const QEvent* event)
{
    switch (event->type()) {
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
    case QEvent::ShortcutOverride:
    case QEvent::Shortcut:
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::NonClientAreaMouseButtonPress:
    case QEvent::NonClientAreaMouseButtonRelease:
    case QEvent::NonClientAreaMouseButtonDblClick:
    case QEvent::Wheel:
    case QEvent::ContextMenu:
    case QEvent::TouchBegin:
    case QEvent::TouchUpdate:
    case QEvent::TouchEnd:
    case QEvent::TabletPress:
    case QEvent::TabletRelease:
    case QEvent::InputMethod:
    case QEvent::Drop:
        return true;
    case QEvent::Close:
        return event->spontaneous();   // the window system's close, not the program's
    default:
        return false;
    }
}

// Input that asks for something (a key, a click, a close), as opposed to a
// release or a turn of the wheel: the user is told why nothing happens.
bool isRequest(const QEvent* event)
{
    switch (event->type()) {
    case QEvent::KeyPress:
        return !static_cast<const QKeyEvent*>(event)->isAutoRepeat();
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick:
    case QEvent::NonClientAreaMouseButtonPress:
    case QEvent::Close:
        return true;
    default:
        return false;
    }
}

constexpr uint16_t kTextNoInterrupt = 3658;      // a transfer cannot be interrupted ...
constexpr uint16_t kTextClosesAtItsEnd = 3659;   // ... the window closes at its end

struct TNoticeView {
    QPointer<QObject> owner;
    TTransferNoticeShow show = nullptr;
};

TNoticeView& noticeView()
{
    static TNoticeView view;
    return view;
}

void tell(uint16_t text)
{
    const TNoticeView& view = noticeView();
    if (view.owner && view.show)
        view.show(view.owner, LinkText(text));
}

// The box the transfer raised, when one is on top: the modal window that
// is not the communication window.
QWidget* transferBox()
{
    QWidget* modal = QApplication::activeModalWidget();
    return modal && !modal->property(kTransferWindowProperty).toBool() ? modal : nullptr;
}

bool belongsTo(QObject* receiver, QWidget* box)
{
    if (auto* w = qobject_cast<QWidget*>(receiver))
        return w->window() == box;
    if (auto* window = qobject_cast<QWindow*>(receiver))
        return window == box->windowHandle();
    return false;
}

class TInputDrop : public QObject {
public:
    bool eventFilter(QObject* receiver, QEvent* event) override
    {
        // The close of a window the transfer blocks waits for the transfer's
        // end, as the main window's own close does while a transfer runs.
        if (event->type() == TBlockedCloseEvent::Kind()) {
            event->accept();
            tell(kTextClosesAtItsEnd);
            return true;
        }
        if (!isUserInput(event))
            return false;
        QWidget* box = transferBox();
        if (box && belongsTo(receiver, box))
            return false;
        // A close comes accepted: dropped, it must read as refused, or the
        // window system's close would still close the window.
        if (event->type() == QEvent::Close)
            event->ignore();
        if (isRequest(event)) {
            tell(kTextNoInterrupt);
            beep();
        }
        return true;
    }
};

QPointer<TInputDrop>& dropper()
{
    static QPointer<TInputDrop> filter;
    return filter;
}

} // namespace

void BeginTransferHold()
{
    if (!onWindowThread() || dropper())
        return;
    dropper() = new TInputDrop;
    qApp->installEventFilter(dropper());
}

void EndTransferHold()
{
    if (!onWindowThread() || !dropper())
        return;
    // Input the window system still holds was made during the transfer.
    QCoreApplication::processEvents(QEventLoop::AllEvents);
    delete dropper().data();
    dropper() = nullptr;
}

void SetTransferNoticeView(QObject* owner, TTransferNoticeShow show)
{
    noticeView() = {owner, show};
}

bool TransferHeld()
{
    return onWindowThread() && dropper();
}
