/*
 * Watches window state changes across the application and restores a modal window that gets
 * minimised, by a call queued behind the current event.
 */
#include "model/services/ModalComeBack.h"

#include <QApplication>
#include <QEvent>
#include <QPointer>
#include <QWidget>

namespace {

class TModalComeBack : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() != QEvent::WindowStateChange || !watched->isWidgetType())
            return false;
        auto* window = static_cast<QWidget*>(watched);
        if (!window->isWindow() || !window->isModal() || !window->isMinimized())
            return false;
        // Undone once the state change has been handled, as the window
        // system expects its own change to be taken first.
        QMetaObject::invokeMethod(
            this,
            [window = QPointer<QWidget>(window)] {
                // By the time the queued call runs the window may be deleted, closed or restored
                // already, so every condition is tested again.
                if (window && window->isMinimized() && window->isVisible() && window->isModal()) {
                    window->setWindowState(window->windowState() & ~Qt::WindowMinimized);
                    window->raise();
                    window->activateWindow();
                }
            },
            Qt::QueuedConnection);
        return false;
    }
};

} // namespace

void WatchMinimisedModals()
{
    // The application owns the filter and deletes it; the QPointer then turns null, so a later
    // application can get its own.
    static QPointer<TModalComeBack> filter;
    if (filter || !qApp)
        return;
    filter = new TModalComeBack(qApp);
    qApp->installEventFilter(filter);
}
