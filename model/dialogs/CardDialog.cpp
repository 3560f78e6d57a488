#include "model/dialogs/CardDialog.h"
#include "model/dialogs/ListDialog.h"
#include "model/host/HostContext.h"
#include "model/project/NameRule.h"
#include "model/project/ProjectNames.h"
#include "platform/HelpContexts.h"

#include "model/services/CommonServices.h"
#include "model/services/Language.h"
#include "platform/Beep.h"
#include "model/services/HelpService.h"
#include "model/services/WindowServices.h"
#include "platform/MessageService.h"

#include <QComboBox>
#include <QGridLayout>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QScreen>
#include <QVBoxLayout>

namespace {

constexpr int kHelpContext = helpctx::CardDialog;
constexpr int kNameLength = 255;
constexpr int kFirstModelText = 241;

const char* const kModelEntries[TCardDialog::kModelEntryCount] = {
    "NONE", "KXA Codeur", "KXB Servo", "KXC 8 Entrées", "KXD 16 Entrées", "KXE 24 Entrées",
    "KXF 8 Sorties", "KXG 16 Sorties", "KXH 4 Entrées Ana", "KXJ 2 Sorties Ana", "KXK Codeur SSI",
    "KXL Servo SSI", "KXM Servo", "KXN CANopen", "KXP Codeur", "KXQ Stepper",
};

// The dialog's decoration: a rack card seen from the front.
QPixmap cardPicture()
{
    QPixmap picture(40, 56);
    picture.fill(Qt::transparent);
    QPainter p(&picture);
    p.setPen(QColor(40, 40, 40));
    p.setBrush(QColor(0, 110, 60));
    p.drawRoundedRect(4, 2, 32, 52, 3, 3);
    p.setBrush(QColor(210, 170, 40));
    for (int i = 0; i < 6; ++i)
        p.drawRect(8, 8 + i * 7, 6, 4);
    p.setBrush(QColor(20, 20, 20));
    p.drawRect(20, 10, 12, 18);
    return picture;
}

template <class W>
W* control(QWidget* parent, const char* name, int tag)
{
    auto* w = new W(parent);
    w->setObjectName(QLatin1String(name));
    setTag(w, tag);
    return w;
}

} // namespace

TCardDialog::TCardDialog(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("CardDialog"));
    setTag(this, 95);
    setWindowTitle(QStringLiteral("Cartes"));
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowStaysOnTopHint
                   | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    buildControls();
    layout()->setSizeConstraint(QLayout::SetFixedSize);
    nameEdit_->setFocus();
}

void TCardDialog::buildControls()
{
    namePanel_ = control<QLabel>(this, "NamePanel", 96);
    namePanel_->setText(QStringLiteral("Nom :"));
    nameEdit_ = control<QLineEdit>(this, "NameEdit", 0);
    nameEdit_->setMaxLength(kNameLength);
    modelPanel_ = control<QLabel>(this, "ModelPanel", 97);
    modelPanel_->setText(QStringLiteral("Modèle :"));
    modelComboBox_ = control<QComboBox>(this, "ModelComboBox", kFirstModelText);
    for (const char* entry : kModelEntries)
        modelComboBox_->addItem(QString::fromUtf8(entry));
    modelComboBox_->setMaxVisibleItems(9);
    okButton_ = control<QPushButton>(this, "OkButton", 122);
    okButton_->setText(QStringLiteral("OK"));
    okButton_->setDefault(true);
    cancelButton_ = control<QPushButton>(this, "CancelButton", 78);
    cancelButton_->setText(QStringLiteral("Annuler"));
    helpButton_ = control<QPushButton>(this, "HelpButton", 79);
    helpButton_->setText(QStringLiteral("Aide"));
    image_ = control<QLabel>(this, "Image", 0);
    image_->setPixmap(cardPicture());
    infoPanel_ = control<QLabel>(this, "InfoPanel", 98);
    infoPanel_->setText(QStringLiteral("Info :"));
    infoEdit_ = control<QLineEdit>(this, "InfoEdit", 0);
    infoEdit_->setMinimumWidth(260);

    // The model row lies hidden under the information row.
    modelPanel_->hide();
    modelComboBox_->hide();

    auto* fields = new QGridLayout;
    fields->addWidget(namePanel_, 0, 0);
    fields->addWidget(nameEdit_, 0, 1);
    fields->addWidget(infoPanel_, 1, 0);
    fields->addWidget(infoEdit_, 1, 1);
    fields->addWidget(modelPanel_, 1, 0);
    fields->addWidget(modelComboBox_, 1, 1);

    auto* top = new QHBoxLayout;
    top->addWidget(image_, 0, Qt::AlignTop);
    top->addLayout(fields);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(okButton_);
    buttons->addWidget(cancelButton_);
    buttons->addWidget(helpButton_);

    statusLine_ = control<QLabel>(this, "StatusLine", 0);
    statusLine_->setWordWrap(true);
    statusLine_->setFrameShape(QFrame::Panel);
    statusLine_->setFrameShadow(QFrame::Sunken);
    statusLine_->setTextFormat(Qt::PlainText);
    statusLine_->hide();

    auto* all = new QVBoxLayout(this);
    all->addLayout(top);
    all->addLayout(buttons);
    all->addWidget(statusLine_);
    // The name edited no longer is the name the reason is about.
    connect(nameEdit_, &QLineEdit::textEdited, this, [this] { showStatus(QString()); });

    connect(okButton_, &QPushButton::clicked, this, &TCardDialog::OkButtonClick);
    connect(cancelButton_, &QPushButton::clicked, this, &QDialog::reject);
    connect(helpButton_, &QPushButton::clicked, this, &TCardDialog::HelpButtonClick);
}

void TCardDialog::setCardList(const TCardArray& list)
{
    for (int s = 0; s < kRackSlotCount; ++s)
        names_[s] = list[s].Name;
}

void TCardDialog::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    if (QScreen* screen = QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());
    FormShow();
}

// Translates the window and its controls (the OK button keeps its caption) and
// remembers the name the caller filled in.
void TCardDialog::FormShow()
{
    for (QObject* o : std::initializer_list<QObject*>{this, cancelButton_, helpButton_, namePanel_, modelPanel_,
                                                       infoPanel_, modelComboBox_})
        SetLanguage(o);
    oldName_ = nameEdit_->text().left(kNameLength);
}

// Card names are compared as the compiler reads them: "CARDA" and "carda"
// would name one card.
bool TCardDialog::NameExist(const QString& name) const
{
    for (const QString& used : names_)
        if (SameNameIgnoringCase(used, name))
            return true;
    return false;
}

// The rule of a card's name typed, asked of the rack shown and of the
// project's other lists (TypedCardNameFault): the card may keep its name, or
// take it in other letters; the project could be loaded again.
QString TCardDialog::NameFault(const QString& name) const
{
    const THostContext* host = Host();
    return TypedCardNameFault(ModelOfEntry(modelComboBox_->currentIndex()), name, oldName_, names_,
                              host ? host->CardList : nullptr, host ? host->ConstList : nullptr,
                              host ? host->VarList : nullptr, host ? host->TaskList : nullptr);
}

// A model is chosen when the selector is on an entry other than the first
// ("NONE"), whatever the language file calls the entries.
bool TCardDialog::ModelValid() const
{
    return modelComboBox_->currentIndex() > 0 && !modelComboBox_->currentText().isEmpty();
}

void TCardDialog::OkButtonClick()
{
    showStatus(QString());
    if (const QString fault = NameFault(nameEdit_->text()); !fault.isEmpty()) {
        showStatus(fault);
        beep();
        nameEdit_->setFocus();
        return;
    }
    if (!ModelValid()) {
        beep();
        if (modelComboBox_->isVisible())
            modelComboBox_->setFocus();
        return;
    }
    // The information is stored as typed, or refused as the task dialog
    // refuses a task's.
    if (const QString fault = CommentFault(infoEdit_->text()); !fault.isEmpty()) {
        ShowMessageBox(fault, windowTitle(), MessageStyle::IconError);
        beep();
        infoEdit_->setFocus();
        return;
    }
    accept();
}

// The reason of a refused name stands below the buttons until the name is
// edited or OK judges it again; the dialog grows to hold it.
void TCardDialog::showStatus(const QString& text)
{
    statusLine_->setText(WrappableText(text));
    statusLine_->setVisible(!text.isEmpty());
}

void TCardDialog::HelpButtonClick()
{
    showHelp(ReadString(2000) + QStringLiteral(".hlp"), kHelpContext);
}

TModel TCardDialog::ModelOfEntry(int entry)
{
    if (entry < 0 || entry >= kModelEntryCount)
        return TModel::None;
    return TModel(entry <= 9 ? entry : entry + 2);
}

int TCardDialog::EntryOfModel(TModel model)
{
    const int m = int(model);
    if (m <= 9)
        return m;
    if (m >= 12 && m <= kLastModel)
        return m - 2;
    return -1;
}
