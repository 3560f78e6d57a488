/*
 * A small fixed-size tool window with a progress bar from 0 to 100, centred on the primary screen
 * when it is made. setPosition drives the bar, and close requests are refused, so the code that
 * made the window must hide or destroy it.
 */
#include "model/services/WaitForm.h"
#include <QCloseEvent>
#include <QFrame>
#include <QGuiApplication>
#include <QProgressBar>
#include <QScreen>
#include <algorithm>

namespace {
constexpr int kClientWidth = 260;
constexpr int kClientHeight = 80;
constexpr int kBarWidth = 200;
constexpr int kBarHeight = 20;
} // namespace

TWaitForm::TWaitForm(QWidget* parent)
    : QWidget(parent, Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint)
{
    setObjectName(QStringLiteral("WaitForm"));
    setFixedSize(kClientWidth, kClientHeight);

    bevel_ = new QFrame(this);
    bevel_->setObjectName(QStringLiteral("WaitBevel"));
    bevel_->setFrameShape(QFrame::Box);
    bevel_->setFrameShadow(QFrame::Sunken);
    bevel_->setGeometry(8, 8, kClientWidth - 16, kClientHeight - 16);

    bar_ = new QProgressBar(this);
    bar_->setObjectName(QStringLiteral("WaitProgressBar3D"));
    bar_->setRange(0, 100);
    bar_->setValue(0);
    bar_->setTextVisible(false);
    bar_->setFixedSize(kBarWidth, kBarHeight);
    // Centres the bar: (260 - 200) / 2 and (80 - 20) / 2 both give 30.
    bar_->move((kClientWidth - kBarWidth) / 2, (kClientHeight - kBarHeight) / 2);
    bar_->setStyleSheet(QStringLiteral("QProgressBar::chunk { background-color: rgb(138,197,255); }"));

    if (const QScreen* screen = QGuiApplication::primaryScreen()) {
        const QRect area = screen->availableGeometry();
        move(area.center() - rect().center());
    }
}

void TWaitForm::setPosition(int position)
{
    // QProgressBar ignores a value outside its range, so 120 is brought to 100 first; otherwise
    // the bar would stay where it was.
    bar_->setValue(std::clamp(position, bar_->minimum(), bar_->maximum()));
}

void TWaitForm::closeEvent(QCloseEvent* event)
{
    // This refuses close() called from code as well.
    event->ignore();
}
