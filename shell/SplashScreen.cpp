/*
 * Builds the splash window and keeps its contents current until it closes. The constructor places
 * every child at fixed pixel positions over the picture, and each showing refreshes the version
 * and the caption. The owner then feeds in status and progress, and StartDelay arms the timer
 * whose timeout calls close. Each way of closing goes through closeEvent, whose Closed signal lets
 * a waiting event loop go on.
 */
#include "shell/SplashScreen.h"
#include "model/services/Language.h"
#include "shell/Pictures.h"
#include "shell/Version.h"
#include <QCloseEvent>
#include <QGuiApplication>
#include <QLabel>
#include <QProgressBar>
#include <QScreen>
#include <QTimer>

namespace {
constexpr int kWidth = 500;
constexpr int kHeight = 299;
constexpr int kSplashFontPoints = 20;
constexpr int kSplashFontMinimum = 10;

QLabel* NewLabel(QWidget* parent, const char* name, const QRect& place, int pointSize, bool bold = false)
{
    auto* label = new QLabel(parent);
    label->setObjectName(QLatin1String(name));
    label->setGeometry(place);
    QFont font = label->font();
    font.setPointSize(pointSize);
    font.setBold(bold);
    label->setFont(font);
    label->setStyleSheet(QStringLiteral("color: white; background: transparent;"));
    return label;
}
} // namespace

TSplashScreen::TSplashScreen(QWidget* parent)
    : QWidget(parent, Qt::SplashScreen | Qt::FramelessWindowHint)
{
    setObjectName(QStringLiteral("SplashScreen"));
    setFixedSize(kWidth, kHeight);
    setAutoFillBackground(true);
    setPalette(QPalette(Qt::white));

    picture_ = new QLabel(this);
    picture_->setObjectName(QStringLiteral("SplashImage"));
    picture_->setGeometry(0, 0, kWidth, kHeight);
    picture_->setScaledContents(true);
    picture_->setPixmap(ProgramPicture(QStringLiteral("Splash.png")));

    caption_ = NewLabel(this, "SplashLabel", QRect(24, 150, 452, 40), kSplashFontPoints, true);
    setTag(caption_, 332);
    version_ = NewLabel(this, "SplashLabelVersion", QRect(24, 192, 300, 20), 10);
    status_ = NewLabel(this, "StatusLabel", QRect(12, 274, 290, 16), 8);

    progress_ = new QProgressBar(this);
    progress_->setObjectName(QStringLiteral("SplashMacProgressBar"));
    // Leaves 12 pixels free at the right: the bar runs from x = 308 to 488, just clear of the
    // status label, which ends at 302.
    progress_->setGeometry(kWidth - 12 - 180, 276, 180, 12);
    progress_->setRange(0, 100);
    progress_->setValue(0);
    progress_->setTextVisible(false);

    delay_ = new QTimer(this);
    delay_->setObjectName(QStringLiteral("SplashDelay"));
    delay_->setSingleShot(true);
    delay_->setInterval(2000);
    connect(delay_, &QTimer::timeout, this, &QWidget::close);

    if (const QScreen* screen = QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());
}

void TSplashScreen::SetStatus(const QString& text) { status_->setText(text); }

void TSplashScreen::SetProgress(int percent) { progress_->setValue(percent); }

void TSplashScreen::HideProgress() { progress_->hide(); }

void TSplashScreen::StartDelay(int milliseconds)
{
    // A negative delay counts as 0, which fires as soon as an event loop runs.
    delay_->setInterval(std::max(0, milliseconds));
    delay_->start();
}

void TSplashScreen::showEvent(QShowEvent* event)
{
    version_->setText(VersionText());
    SetLanguage(caption_);
    // Must follow SetLanguage, since the fit is measured on the caption's current text.
    FitCaption();
    QWidget::showEvent(event);
}

// The title in its largest size, at most 20 points, that fits its width.
void TSplashScreen::FitCaption()
{
    // Starts from the largest size at each showing, so a shorter caption can grow again. At 10
    // points the loop ends even if the text is still too wide.
    QFont font = caption_->font();
    font.setPointSize(kSplashFontPoints);
    while (font.pointSize() > kSplashFontMinimum &&
           QFontMetrics(font).horizontalAdvance(caption_->text()) > caption_->contentsRect().width())
        font.setPointSize(font.pointSize() - 1);
    caption_->setFont(font);
}

void TSplashScreen::closeEvent(QCloseEvent* event)
{
    // Closed early, the window must not be closed again by a timer still running.
    delay_->stop();
    QWidget::closeEvent(event);
    emit Closed();
}
