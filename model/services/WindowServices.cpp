// The window side of the services below the windows (platform/WindowSide.h):
// the message box, the beep, the busy cursor, the wait window and the rows of
// list boxes and menus, with Qt Widgets. The table is filled in when the core
// library is loaded, so every program and library with windows has it before
// its first line runs.
#include "model/services/WindowServices.h"
#include "model/services/ControlTag.h"
#include "model/services/WaitForm.h"
#include "platform/MessageService.h"
#include "platform/WindowSide.h"
#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QListWidget>
#include <QMenu>
#include <QMessageBox>
#include <QPointer>
#include <QTextDocument>
#include <QThread>

namespace {

// ---------------------------------------------------------------- message boxes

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
    default: return defaultMessageAnswer(style);   // closed without a button
    }
}

// A label wraps its text at blanks only: one long unbroken word, a path most
// often, would widen the box past the screen and be cut at its edge. A
// zero-width space (a break opportunity that shows as nothing) after each path
// separator, and in any run of more letters than a line surely holds, lets
// such a word wrap like a sentence. A rich text is left as it is (its tags
// must stay whole).
constexpr QChar kBreakMark(0x200B);

QString breakableText(const QString& text)
{
    if (Qt::mightBeRichText(text))
        return text;
    constexpr int kLongestRun = 24;
    const QChar breakMark = kBreakMark;
    QString out;
    out.reserve(text.size() + text.size() / 8);
    int run = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        out += c;
        if (c.isSpace()) {
            run = 0;
            continue;
        }
        ++run;
        const bool wordGoesOn = i + 1 < text.size() && !text[i + 1].isSpace();
        if (wordGoesOn && !c.isHighSurrogate() && (c == QLatin1Char('/') || run >= kLongestRun)) {
            out += breakMark;
            run = 0;
        }
    }
    return out;
}

bool isWidgetApplication() { return qobject_cast<QApplication*>(QCoreApplication::instance()) != nullptr; }

int showBox(const QString& text, const QString& caption, int style)
{
    if (!isWidgetApplication())
        return defaultMessageAnswer(style);
    QMessageBox box(iconOf(style), caption, breakableText(text), buttonsOf(style), QApplication::activeWindow());
    // The marks are for the eye only: while the box is up, a copy of its text
    // (selected with the mouse, then Ctrl+C or the label's menu) is put on the
    // clipboard again without them, so what is pasted is the text shown.
    QClipboard* clipboard = QGuiApplication::clipboard();
    bool cleaning = false;
    QObject::connect(clipboard, &QClipboard::changed, &box, [clipboard, &cleaning](QClipboard::Mode mode) {
        if (cleaning)
            return;
        const QString copied = clipboard->text(mode);
        if (!copied.contains(kBreakMark))
            return;
        cleaning = true;
        clipboard->setText(QString(copied).remove(kBreakMark), mode);
        cleaning = false;
    });
    if (style & MessageStyle::DefaultSecond)
        box.setDefaultButton((style & 0x0F) == MessageStyle::OkCancel ? QMessageBox::Cancel : QMessageBox::No);
    box.exec();
    return resultOf(box.standardButton(box.clickedButton()), style);
}

void beep()
{
    QCoreApplication* app = QCoreApplication::instance();
    if (!isWidgetApplication())
        return;
    if (QThread::currentThread() == app->thread())
        QApplication::beep();
    else
        QMetaObject::invokeMethod(app, [] { QApplication::beep(); }, Qt::QueuedConnection);
}

// ---------------------------------------------------------------- the wait window

QPointer<TWaitForm>& waitForm()
{
    static QPointer<TWaitForm> form;
    return form;
}
bool waitOpen = false;

void openWaitForm(const QString& caption)
{
    if (waitOpen)
        return;
    waitForm() = new TWaitForm();
    waitForm()->setWindowTitle(caption);
    waitForm()->show();
    waitForm()->repaint();
    waitOpen = true;
}

void setWaitProgress(int position)
{
    if (!waitOpen || !waitForm())
        return;
    waitForm()->setPosition(position);
    // The bar is painted; what the user types or clicks waits for the work
    // to end, so that no command runs in the middle of a sort or a store.
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

void closeWaitForm()
{
    if (!waitOpen)
        return;
    delete waitForm().data();
    waitForm() = nullptr;
    waitOpen = false;
}

// ---------------------------------------------------------------- list boxes

QString rowText(const QListWidget* box, int row)
{
    return row >= 0 && row < box->count() ? box->item(row)->text() : QString();
}

void setRowText(QListWidget* box, int row, const QString& text)
{
    if (row < box->count())
        box->item(row)->setText(text);
    else
        box->addItem(text);
}

void setCurrentRow(QListWidget* box, int row)
{
    box->setCurrentRow(row);
    box->update();
}

const bool kFilledIn = [] {
    WindowSide& side = windowSide();
    side.messageBox = showBox;
    side.beep = beep;
    side.pushBusyCursor = [] { QGuiApplication::setOverrideCursor(Qt::WaitCursor); };
    side.popBusyCursor = [] { QGuiApplication::restoreOverrideCursor(); };
    side.openWaitForm = openWaitForm;
    side.setWaitProgress = setWaitProgress;
    side.closeWaitForm = closeWaitForm;
    side.waitFormIsOpen = [] { return waitOpen; };
    side.closeLater = [](QWidget* window) { QMetaObject::invokeMethod(window, "close", Qt::QueuedConnection); };
    side.rowCount = [](const QListWidget* box) { return box->count(); };
    side.rowText = rowText;
    side.setRowText = setRowText;
    side.addRows = [](QListWidget* box, const QStringList& rows) { box->addItems(rows); };
    side.deleteRow = [](QListWidget* box, int row) { delete box->takeItem(row); };
    side.clearRows = [](QListWidget* box) { box->clear(); };
    side.currentRow = [](const QListWidget* box) { return box->currentRow(); };
    side.setCurrentRow = setCurrentRow;
    side.clearMenu = [](QMenu* menu) { menu->clear(); };
    side.addMenuItem = [](QMenu* menu, const QString& text, int tag) { setTag(menu->addAction(text), tag); };
    return true;
}();

} // namespace

bool WindowServicesLoaded() { return kFilledIn; }

QString WrappableText(const QString& text) { return breakableText(text); }
