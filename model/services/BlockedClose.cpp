#include "model/services/BlockedClose.h"

#include "platform/Beep.h"

#include <QAbstractEventDispatcher>
#include <QAbstractNativeEventFilter>
#include <QApplication>
#include <QThread>
#include <QWidget>
#include <cstdlib>
#include <xcb/xcb.h>

namespace {

// A window the active modal window blocks: every top-level window but the
// modal one and the windows it opened itself.
bool isBlocked(const QWidget* window)
{
    const QWidget* modal = QApplication::activeModalWidget();
    return modal && window != modal && !modal->isAncestorOf(window);
}

// The close carried out once nothing blocks the window and the program is
// back in its main loop: looked at each time the main loop is about to wait
// for events, so never in the middle of a command, a nested loop or an
// exchange of the link (which serve their events without waiting). Lives
// as a child of the window, so it goes with it.
class TPendingClose : public QObject {
public:
    explicit TPendingClose(QWidget* window) : QObject(window), window_(window)
    {
        setObjectName(QLatin1String(kName));
        connect(QAbstractEventDispatcher::instance(), &QAbstractEventDispatcher::aboutToBlock, this,
                &TPendingClose::Look);
    }

    static constexpr char kName[] = "pendingClose";

private:
    void Look()
    {
        if (QApplication::activeModalWidget() || QThread::currentThread()->loopLevel() > 1)
            return;
        disconnect(QAbstractEventDispatcher::instance(), nullptr, this, nullptr);
        QMetaObject::invokeMethod(window_, &QWidget::close, Qt::QueuedConnection);
        deleteLater();
    }

    QWidget* window_;
};

void closeWhenFree(QWidget* window)
{
    if (!window->findChild<QObject*>(QLatin1String(TPendingClose::kName), Qt::FindDirectChildrenOnly))
        new TPendingClose(window);
}

// The X11 window system asks a window to close with a WM_PROTOCOLS client
// message whose first value is WM_DELETE_WINDOW. One for a blocked window
// is offered to the modal window once the present event has been handled.
class TX11CloseRequests : public QAbstractNativeEventFilter {
public:
    explicit TX11CloseRequests(xcb_connection_t* connection)
        : protocols_(atom(connection, "WM_PROTOCOLS")), deleteWindow_(atom(connection, "WM_DELETE_WINDOW"))
    {
    }

    bool Usable() const { return protocols_ != XCB_ATOM_NONE && deleteWindow_ != XCB_ATOM_NONE; }

    bool nativeEventFilter(const QByteArray& type, void* message, qintptr*) override
    {
        if (type != "xcb_generic_event_t")
            return false;
        const auto* event = static_cast<const xcb_generic_event_t*>(message);
        if ((event->response_type & 0x7f) != XCB_CLIENT_MESSAGE)
            return false;
        const auto* request = reinterpret_cast<const xcb_client_message_event_t*>(event);
        if (request->format != 32 || request->type != protocols_ || request->data.data32[0] != deleteWindow_)
            return false;
        QWidget* window = windowOf(request->window);
        if (!window || !isBlocked(window))
            return false;
        QMetaObject::invokeMethod(
            window, [window] { OfferBlockedClose(window); }, Qt::QueuedConnection);
        return true;
    }

private:
    static xcb_atom_t atom(xcb_connection_t* connection, const char* name)
    {
        const xcb_intern_atom_cookie_t cookie = xcb_intern_atom(connection, 1, uint16_t(qstrlen(name)), name);
        xcb_intern_atom_reply_t* reply = xcb_intern_atom_reply(connection, cookie, nullptr);
        const xcb_atom_t found = reply ? reply->atom : xcb_atom_t(XCB_ATOM_NONE);
        free(reply);
        return found;
    }

    static QWidget* windowOf(xcb_window_t id)
    {
        for (QWidget* w : QApplication::topLevelWidgets())
            if (w->internalWinId() == WId(id))
                return w;
        return nullptr;
    }

    xcb_atom_t protocols_;
    xcb_atom_t deleteWindow_;
};

} // namespace

TBlockedCloseEvent::TBlockedCloseEvent(QWidget* blocked) : QEvent(Kind()), blocked_(blocked)
{
    ignore();
}

QEvent::Type TBlockedCloseEvent::Kind()
{
    static const auto kind = QEvent::Type(QEvent::registerEventType());
    return kind;
}

void WatchBlockedCloses()
{
    static bool watching = false;
    if (watching || !qobject_cast<QApplication*>(QCoreApplication::instance()))
        return;
    auto* x11 = qApp->nativeInterface<QNativeInterface::QX11Application>();
    if (!x11 || !x11->connection())
        return;
    static TX11CloseRequests requests(x11->connection());
    if (!requests.Usable())
        return;
    qApp->installNativeEventFilter(&requests);
    watching = true;
}

bool OfferBlockedClose(QWidget* blocked)
{
    if (!blocked)
        return false;
    QWidget* modal = QApplication::activeModalWidget();
    if (!modal || !isBlocked(blocked)) {
        blocked->close();
        return true;
    }
    TBlockedCloseEvent offer(blocked);
    QCoreApplication::sendEvent(modal, &offer);
    if (offer.isAccepted()) {
        closeWhenFree(blocked);
        return true;
    }
    if (modal = QApplication::activeModalWidget(); modal) {
        modal->raise();
        modal->activateWindow();
    }
    beep();
    return false;
}
