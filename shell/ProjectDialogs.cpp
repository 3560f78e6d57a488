/*
 * Builds two dialogs in code: one offers two terminal models beside a picture that follows the
 * choice, the other asks for a destination folder. Window captions, and in the copy dialog the
 * label and buttons too, are tagged with text numbers, which the show events turn into texts of
 * the current language. The model chosen is handed back in a public member written just before the
 * dialog accepts. The folder goes out through GetCopyPath, which runs the dialog and reads its
 * field once OK has let it through.
 */
#include "shell/ProjectDialogs.h"
#include "model/services/Language.h"
#include "model/services/ModalDialog.h"
#include "platform/Beep.h"
#include "platform/FileResolver.h"
#include "shell/Pictures.h"
#include <QDir>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QToolButton>
#include <QVBoxLayout>

namespace {
constexpr int kTextModelCaption = 346;
constexpr int kTextCopyCaption = 298;
constexpr int kTextCopyLabel = 297;
constexpr int kTextOk = 122;
constexpr int kTextCancel = 78;
} // namespace

TTvkSelectForm::TTvkSelectForm(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("TvkSelectForm"));
    setWindowFlags(Qt::Tool | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    setTag(this, kTextModelCaption);
    auto* pictures = new QWidget(this);
    image80_ = new QLabel(pictures);
    image80_->setObjectName(QStringLiteral("TvkSelectImage80"));
    image80_->setPixmap(ProgramPicture(QStringLiteral("TvkSelect80.png")));
    image64_ = new QLabel(pictures);
    image64_->setObjectName(QStringLiteral("TvkSelectImage64"));
    image64_->setPixmap(ProgramPicture(QStringLiteral("TvkSelect640.png")));
    // The holder has a fixed size and both pictures fill it, so switching between them does not
    // move the choices beside them.
    pictures->setFixedSize(160, 140);
    image80_->setGeometry(0, 0, 160, 140);
    image64_->setGeometry(0, 0, 160, 140);
    vesk80_ = new QRadioButton(QStringLiteral("Vesk 80"), this);
    vesk80_->setObjectName(QStringLiteral("TvkSelectRadioButtonVesk80"));
    vesk640_ = new QRadioButton(QStringLiteral("Vesk 640"), this);
    vesk640_->setObjectName(QStringLiteral("TvkSelectRadioButtonVesk640"));
    // Agrees with the initial value of Vesk and with the picture shown at the end of the
    // constructor, so OK pressed at once gives Vesk 80.
    vesk80_->setChecked(true);
    ok_ = new QToolButton(this);
    ok_->setObjectName(QStringLiteral("TvkSelectToolButtonOk"));
    ok_->setText(QStringLiteral("OK"));
    ok_->setIcon(ProgramPicture(QStringLiteral("ToolSave.png")));
    cancel_ = new QToolButton(this);
    cancel_->setObjectName(QStringLiteral("TvkSelectToolButtonCancel"));
    cancel_->setText(QStringLiteral("Cancel"));
    cancel_->setIcon(ProgramPicture(QStringLiteral("ToolStop.png")));
    // A tool button with an icon shows the icon alone by default; this style brings its text back.
    for (QToolButton* b : {ok_, cancel_})
        b->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);

    auto* choices = new QVBoxLayout;
    choices->addWidget(vesk80_);
    choices->addWidget(vesk640_);
    choices->addStretch();
    choices->addWidget(ok_);
    choices->addWidget(cancel_);
    auto* layout = new QHBoxLayout(this);
    layout->addWidget(pictures);
    layout->addLayout(choices);
    ShowPictureOf(false);

    // The clicked signal comes from the user's click, not from setChecked: code that checks a
    // button itself must also call ShowPictureOf.
    connect(vesk80_, &QRadioButton::clicked, this, [this] { ShowPictureOf(false); });
    connect(vesk640_, &QRadioButton::clicked, this, [this] { ShowPictureOf(true); });
    connect(ok_, &QToolButton::clicked, this, [this] {
        // Written before accept, so the value is ready when the dialog returns. Cancel leaves the
        // initial value, so the caller must look at the dialog's result first.
        Vesk = vesk640_->isChecked() ? TVesk::Vesk640 : TVesk::Vesk80;
        accept();
    });
    connect(cancel_, &QToolButton::clicked, this, &QDialog::reject);
}

void TTvkSelectForm::ShowPictureOf(bool vesk640)
{
    image64_->setVisible(vesk640);
    image80_->setVisible(!vesk640);
}

void TTvkSelectForm::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    SetLanguage(this);
}

void TTvkSelectForm::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        // A click rather than accept, so that the handler of OK stores the model. Other keys go to
        // QDialog, where Escape still cancels.
        ok_->click();
        return;
    }
    QDialog::keyPressEvent(event);
}

TCopyDialog::TCopyDialog(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("CopyDialog"));
    setWindowFlags(windowFlags() | Qt::WindowStaysOnTopHint);
    setTag(this, kTextCopyCaption);
    auto* label = new QLabel(this);
    label->setObjectName(QStringLiteral("PathLabel"));
    setTag(label, kTextCopyLabel);
    pathEdit_ = new QLineEdit(this);
    pathEdit_->setObjectName(QStringLiteral("PathEdit"));
    pathEdit_->setMinimumWidth(300);
    auto* ok = new QPushButton(this);
    ok->setObjectName(QStringLiteral("OKBtn"));
    setTag(ok, kTextOk);
    // Return in the path field presses this button and so passes through the check in OKBtnClick.
    ok->setDefault(true);
    auto* cancel = new QPushButton(this);
    cancel->setObjectName(QStringLiteral("CancelBtn"));
    setTag(cancel, kTextCancel);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(ok);
    buttons->addWidget(cancel);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(label);
    layout->addWidget(pathEdit_);
    layout->addLayout(buttons);
    connect(ok, &QPushButton::clicked, this, &TCopyDialog::OKBtnClick);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
}

void TCopyDialog::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    SetLanguageTree(this);
}

// A folder that exists, or one that can be made in a folder that exists, is a
// place to copy to; nothing is made here: the copy makes the folder once its
// checks have passed. A file of that name, a folder without a parent or an
// empty text are refused.
void TCopyDialog::OKBtnClick()
{
    const QString path = normalizeSeparators(pathEdit_->text().trimmed());
    if (!path.isEmpty()) {
        const QFileInfo folder(resolvePath(path));
        // One new level is allowed: with D:/Jobs present, D:/Jobs/New passes, but D:/Jobs/A/B is
        // refused while A is missing. The link test catches a link whose target is gone, for which
        // exists() is false although the name is taken.
        if (folder.isDir() || (!folder.exists() && !folder.isSymLink() && QFileInfo(folder.absolutePath()).isDir())) {
            accept();
            return;
        }
    }
    beep();
    pathEdit_->setFocus();
}

QString GetCopyPath(QWidget* parent)
{
    TCopyDialog dialog(parent);
    if (runModalDialog(dialog) != QDialog::Accepted)
        return QString();
    // Cleaned in the same way as in OKBtnClick, so the path returned is the one that was checked.
    const QString path = normalizeSeparators(dialog.PathEdit()->text().trimmed());
    // An existing folder comes back as the resolver finds it; one still to be made comes back as
    // typed.
    return QFileInfo(resolvePath(path)).isDir() ? resolvePath(path) : path;
}
