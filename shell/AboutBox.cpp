#include "shell/AboutBox.h"
#include "model/services/Language.h"
#include "shell/Pictures.h"
#include "shell/Version.h"
#include <QEvent>
#include <QLabel>

namespace {
constexpr int kWidth = 500;
constexpr int kHeight = 294;
// The caption's font is never made smaller than this to fit its place.
constexpr int kLeastCaptionPoints = 12;

// The caption is read whole in every language: its font steps down until the
// text fits the caption's width; a text still too long wraps, and the label
// grows to hold its lines, pushing the version down.
void FitCaption(QLabel* caption, QLabel* version)
{
    QFont font = caption->font();
    while (caption->sizeHint().width() > caption->width() && font.pointSize() > kLeastCaptionPoints) {
        font.setPointSize(font.pointSize() - 1);
        caption->setFont(font);
    }
    if (caption->sizeHint().width() <= caption->width())
        return;
    caption->setWordWrap(true);
    caption->resize(caption->width(), qMax(caption->height(), caption->heightForWidth(caption->width())));
    version->move(version->x(), qMax(version->y(), caption->geometry().bottom() + 2));
}
} // namespace

TAboutBox::TAboutBox(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint)
{
    setObjectName(QStringLiteral("AboutBox"));
    setFixedSize(kWidth, kHeight);
    setModal(true);

    picture_ = new QLabel(this);
    picture_->setObjectName(QStringLiteral("AboutImage"));
    picture_->setGeometry(0, 0, kWidth, kHeight);
    picture_->setScaledContents(true);
    picture_->setPixmap(ProgramPicture(QStringLiteral("About.png")));
    picture_->installEventFilter(this);

    caption_ = new QLabel(this);
    caption_->setObjectName(QStringLiteral("AboutLabel"));
    caption_->setGeometry(24, 150, 452, 40);
    QFont font = caption_->font();
    font.setPointSize(20);
    font.setBold(true);
    caption_->setFont(font);
    caption_->setStyleSheet(QStringLiteral("color: white; background: transparent;"));
    caption_->setAttribute(Qt::WA_TransparentForMouseEvents);
    setTag(caption_, 65);

    version_ = new QLabel(VersionText(), this);
    version_->setObjectName(QStringLiteral("AboutLabelVersion"));
    version_->setGeometry(24, 192, 300, 20);
    version_->setStyleSheet(QStringLiteral("color: white; background: transparent;"));
    version_->setAttribute(Qt::WA_TransparentForMouseEvents);

    setTag(this, 65);
    SetLanguageTree(this);
    FitCaption(caption_, version_);
}

bool TAboutBox::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == picture_ && event->type() == QEvent::MouseButtonPress) {
        accept();
        return true;
    }
    return QDialog::eventFilter(watched, event);
}
