#include "platform/MessageService.h"
#include <QApplication>
#include <QMessageBox>
#include <QPushButton>
#include <QThread>

namespace {

MessageHandler& installedHandler()
{
    static MessageHandler handler;
    return handler;
}

QMessageBox::Icon iconOf(int style)
{
    switch (style & 0xF0) {
    case MessageStyle::IconError: return QMessageBox::Critical;
    case MessageStyle::IconQuestion: return QMessageBox::Question;
    case MessageStyle::IconWarning: return QMessageBox::Warning;
    case MessageStyle::IconInformation: return QMessageBox::Information;
    default: return QMessageBox::NoIcon;
    }
}

QMessageBox::StandardButtons buttonsOf(int style)
{
    switch (style & 0x0F) {
    case MessageStyle::OkCancel: return QMessageBox::Ok | QMessageBox::Cancel;
    case MessageStyle::YesNoCancel: return QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel;
    case MessageStyle::YesNo: return QMessageBox::Yes | QMessageBox::No;
    default: return QMessageBox::Ok;
    }
}

int resultOf(QMessageBox::StandardButton button, int style)
{
    switch (button) {
    case QMessageBox::Ok: return MessageResult::Ok;
    case QMessageBox::Cancel: return MessageResult::Cancel;
    case QMessageBox::Yes: return MessageResult::Yes;
    case QMessageBox::No: return MessageResult::No;
    default:
        // Closed without a button: the box's cancelling answer.
        switch (style & 0x0F) {
        case MessageStyle::OkCancel:
        case MessageStyle::YesNoCancel: return MessageResult::Cancel;
        case MessageStyle::YesNo: return MessageResult::No;
        default: return MessageResult::Ok;
        }
    }
}

int showRealBox(const QString& text, const QString& caption, int style)
{
    if (!qobject_cast<QApplication*>(QCoreApplication::instance()))
        return resultOf(QMessageBox::NoButton, style);
    QMessageBox box(iconOf(style), caption, text, buttonsOf(style), QApplication::activeWindow());
    box.exec();
    return resultOf(box.standardButton(box.clickedButton()), style);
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
        int result = resultOf(QMessageBox::NoButton, style);
        QMetaObject::invokeMethod(
            app, [&] { result = showRealBox(text, caption, style); }, Qt::BlockingQueuedConnection);
        return result;
    }
    return showRealBox(text, caption, style);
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
