#include "comm/CommForm.h"

#include "comm/CommLink.h"
#include "link/TransferHold.h"

#include <QApplication>
#include <QCloseEvent>
#include <QLabel>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <QScreen>
#include <QThread>
#include <QVBoxLayout>
#include <algorithm>

TCommForm::TCommForm(QWidget* parent)
    : QWidget(parent, Qt::Dialog | Qt::WindowTitleHint | Qt::CustomizeWindowHint),
      status_(new QLabel(this)), progress_(new QProgressBar(this)), notice_(new QLabel(this)), button_(new QPushButton(QStringLiteral("OK"), this))
{
    setObjectName(QStringLiteral("CommForm"));
    setWindowTitle(QStringLiteral("Communication"));
    // While a transfer shows it, the other windows take no input.
    setWindowModality(Qt::ApplicationModal);
    status_->setObjectName(QStringLiteral("StatusLabel"));
    status_->setMinimumWidth(260);
    progress_->setObjectName(QStringLiteral("ProgressBar"));
    progress_->setRange(0, 100);
    progress_->setValue(0);
    notice_->setObjectName(QStringLiteral("NoticeLabel"));
    notice_->setWordWrap(true);
    notice_->hide();
    button_->setObjectName(QStringLiteral("OkButton"));
    // The window is shown by transfers only, and each holds it until it ends:
    // the button is off until a transfer turns it on, and the window takes no
    // input while the transfer holds the user's (TransferHold.h).
    button_->setEnabled(false);
    setProperty(kTransferWindowProperty, true);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(status_);
    layout->addWidget(progress_);
    layout->addWidget(notice_);
    layout->addWidget(button_, 0, Qt::AlignHCenter);
    connect(button_, &QPushButton::clicked, this, &QWidget::hide);
    SetTransferNoticeView(this, [](QObject* form, const QString& text) { static_cast<TCommForm*>(form)->setNotice(text); });
}

// A change is painted by the window's events, which the link serves while
// the transfer waits for each reply. A transfer sets the same text and
// percentage block after block: only a change asks for a paint.
void TCommForm::setStatus(const QString& text)
{
    if (text == status_->text())
        return;
    status_->setText(text);
}

void TCommForm::setProgress(int percent)
{
    const int value = std::clamp(percent, 0, 100);
    if (value == progress_->value())
        return;
    progress_->setValue(value);
}

void TCommForm::setNotice(const QString& text)
{
    if (text == notice_->text())
        return;
    notice_->setText(text);
    notice_->setVisible(!text.isEmpty());
    adjustSize();
}

void TCommForm::setButtonEnabled(bool enabled)
{
    button_->setEnabled(enabled);
}

// Each time it is shown the window stands in the middle of the window the
// user was working in (of the screen when there is none), where the desktop
// does not place it itself.
void TCommForm::showEvent(QShowEvent* event)
{
    const QWidget* over = QApplication::activeWindow();
    const QRect area = over && over != this ? over->frameGeometry()
                       : screen()                 ? screen()->availableGeometry()
                                                  : QRect();
    if (area.isValid()) {
        adjustSize();
        move(area.center() - rect().center());
    }
    QWidget::showEvent(event);
}

// A transfer cut by its window would leave the controller with half a
// program or half a system: the window goes when the transfer ends.
void TCommForm::closeEvent(QCloseEvent* event)
{
    if (commLink().isOpen()) {
        event->ignore();
        return;
    }
    QWidget::closeEvent(event);
}

// Minimised by the window system during a transfer, the window would leave
// the user with a program that takes no input and shows nothing of why: it
// comes back as soon as the state change has been handled.
void TCommForm::changeEvent(QEvent* event)
{
    QWidget::changeEvent(event);
    if (event->type() != QEvent::WindowStateChange || !isMinimized() || !commLink().isOpen())
        return;
    QMetaObject::invokeMethod(
        this,
        [this] {
            if (isMinimized() && isVisible()) {
                setWindowState(windowState() & ~Qt::WindowMinimized);
                raise();
            }
        },
        Qt::QueuedConnection);
}

namespace {

QPointer<TCommForm>& formSlot()
{
    static QPointer<TCommForm> form;
    return form;
}

} // namespace

TCommForm* commForm()
{
    if (!qobject_cast<QApplication*>(QCoreApplication::instance())
        || QThread::currentThread() != QCoreApplication::instance()->thread())
        return nullptr;
    QPointer<TCommForm>& form = formSlot();
    if (!form)
        form = new TCommForm;
    return form;
}

void freeCommForm()
{
    if (QCoreApplication::instance() && QThread::currentThread() != QCoreApplication::instance()->thread())
        return;
    delete formSlot().data();
    formSlot() = nullptr;
}
