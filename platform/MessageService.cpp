#include "platform/MessageService.h"
#include "platform/WindowSide.h"
#include <QCoreApplication>
#include <QThread>

namespace {

MessageHandler& installedHandler()
{
    static MessageHandler handler;
    return handler;
}

// The box of the window side; without one (no windows in this program) the
// box is answered as if closed without a button.
int showRealBox(const QString& text, const QString& caption, int style)
{
    if (!windowSide().messageBox)
        return defaultMessageAnswer(style);
    return windowSide().messageBox(text, caption, style);
}

} // namespace

int showMessage(const QString& text, const QString& caption, int style)
{
    if (installedHandler())
        return installedHandler()(text, caption, style);
    QCoreApplication* app = QCoreApplication::instance();
    if (app && QThread::currentThread() != app->thread()) {
        // Windows live on the user interface thread: the box is shown there
        // and this thread waits for the answer.
        qWarning("Message box asked from a worker thread: shown on the user interface thread");
        int result = defaultMessageAnswer(style);
        QMetaObject::invokeMethod(
            app, [&] { result = showRealBox(text, caption, style); }, Qt::BlockingQueuedConnection);
        return result;
    }
    return showRealBox(text, caption, style);
}

int defaultMessageAnswer(int style)
{
    switch (style & 0x0F) {
    case MessageStyle::OkCancel:
    case MessageStyle::YesNoCancel: return MessageResult::Cancel;
    case MessageStyle::YesNo: return MessageResult::No;
    default: return MessageResult::Ok;
    }
}

void setMessageHandler(MessageHandler handler)
{
    installedHandler() = std::move(handler);
}

RecordingMessages::RecordingMessages()
{
    setMessageHandler([this](const QString& text, const QString& caption, int style) {
        shown_.push_back({text, caption, style});
        if (!answers_.empty()) {
            const int result = answers_.front();
            answers_.erase(answers_.begin());
            return result;
        }
        const int buttons = style & 0x0F;
        return (buttons == MessageStyle::YesNo || buttons == MessageStyle::YesNoCancel) ? int(MessageResult::Yes)
                                                                                       : int(MessageResult::Ok);
    });
}

RecordingMessages::~RecordingMessages()
{
    setMessageHandler(MessageHandler());
}
