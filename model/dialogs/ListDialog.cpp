/*
 * Builds the controls the task, variable and constant dialogs share and runs the feedback for a
 * refused OK. The derived constructors lay out the form through addName, addButtons and addType.
 * Showing the dialog then copies the name field into OldName, so an existing item's name must be
 * in the field before that. A click on OK goes to the derived OkButtonClick, whose failed checks
 * end in Refuse. With a reason, Refuse opens the status line and ties it to one control until that
 * control is edited.
 */
#include "model/dialogs/ListDialog.h"
#include "model/dialogs/TypedNumber.h"
#include "model/services/Language.h"
#include "model/services/WindowServices.h"
#include "platform/Beep.h"
#include "platform/Cp1252.h"
#include "platform/IniFile.h"
#include "model/host/HostContext.h"
#include "model/project/ListSupport.h"
#include "model/project/NameRule.h"
#include "model/project/ProjectNames.h"
#include "model/services/HelpService.h"
#include "model/services/SystemReason.h"
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace {
// Why a comment is refused: %1 its length, %2 the most a value holds; %1 the
// character; a line break.
constexpr int kTextCommentTooLong = 3981;
constexpr int kTextCommentCharacter = 3982;
constexpr int kTextCommentLineBreak = 3983;
} // namespace

QString CommentFault(const QString& comment)
{
    // Tested first, so that a line break gets its own message and not the one about characters.
    if (comment.contains(u'\n') || comment.contains(u'\r'))
        return ReadString(kTextCommentLineBreak);
    if (const QString character = characterOutside1252(comment); !character.isEmpty())
        return ReadString(kTextCommentCharacter).arg(character);
    // Past the check above each character is a single Windows-1252 byte, so size() is also the
    // length in bytes. A text of exactly kMaxValue characters passes, and so does an empty one.
    if (comment.size() > IniFile::kMaxValue)
        return ReadString(kTextCommentTooLong).arg(comment.size()).arg(IniFile::kMaxValue);
    return QString();
}

TListDialog::TListDialog(QWidget* parent, const char* name, int tag, const QString& title, QSize size,
                         int helpContext)
    : QDialog(parent), designed_(size), helpContext_(helpContext)
{
    setObjectName(QLatin1String(name));
    setTag(this, tag);
    setWindowTitle(title);
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowStaysOnTopHint);
    setFixedSize(size);
}

void TListDialog::placeControl(QWidget* w, const char* name, int tag, const QRect& place)
{
    w->setObjectName(QLatin1String(name));
    // Tag 0 stands for no tag, as addName passes for the name field.
    if (tag)
        setTag(w, tag);
    w->setGeometry(place);
}

QLabel* TListDialog::panel(const char* name, const QString& caption, int tag, const QRect& place)
{
    auto* label = control<QLabel>(name, tag, place);
    label->setText(caption);
    label->setFrameShape(QFrame::Panel);
    label->setFrameShadow(QFrame::Raised);
    return label;
}

QPushButton* TListDialog::button(const char* name, const QString& caption, int tag, const QRect& place)
{
    auto* b = control<QPushButton>(name, tag, place);
    b->setText(caption);
    return b;
}

QComboBox* TListDialog::dropDown(const char* name, int tag, const QStringList& items, const QRect& place)
{
    auto* combo = control<QComboBox>(name, tag, place);
    combo->addItems(items);
    // Filling an empty combo box selects its first item. Going back to -1 makes a missing choice
    // visible to checks such as SizeValid.
    combo->setCurrentIndex(-1);
    return combo;
}

void TListDialog::addName(int editWidth, int maxLength)
{
    NamePanel = panel("NamePanel", QStringLiteral("Nom :"), 96, {8, 8, 89, 21});
    NameEdit = control<QLineEdit>("NameEdit", 0, {104, 8, editWidth, 21});
    // kNoCut is 0, and a maximum length of 0 would let nothing be typed, so the field then keeps
    // Qt's own default limit.
    if (maxLength != kNoCut)
        NameEdit->setMaxLength(maxLength);
}

// The task dialog passes x 8, width 89 and step 98: the buttons start at 8, 106 and 204, and the
// last ends at 293, 8 short of the dialog's width of 301.
void TListDialog::addButtons(const QRect& first, int step)
{
    OkButton = button("OkButton", QStringLiteral("OK"), 122, first);
    OkButton->setDefault(true);
    CancelButton = button("CancelButton", QStringLiteral("Annuler"), 78, first.translated(step, 0));
    HelpButton = button("HelpButton", QStringLiteral("Aide"), 79, first.translated(2 * step, 0));
    // OkButtonClick is virtual, so the click reaches the derived dialog's checks.
    connect(OkButton, &QPushButton::clicked, this, &TListDialog::OkButtonClick);
    connect(CancelButton, &QPushButton::clicked, this, &QDialog::reject);
    connect(HelpButton, &QPushButton::clicked, this, &TListDialog::HelpButtonClick);
}

// The constant result lets a caller chain checks as (!valid && Refuse(control)) || ...: the first
// failure makes the whole expression true and the later checks are not run.
bool TListDialog::Refuse(QWidget* focus)
{
    beep();
    focus->setFocus();
    return true;
}

bool TListDialog::Refuse(QWidget* focus, const QString& why)
{
    ShowStatus(why);
    // Must follow ShowStatus, which resets statusField_ to null. Set before it, the link would be
    // lost and editing the control would no longer clear the reason.
    statusField_ = focus;
    clearStatusOnEdit(focus);
    return Refuse(focus);
}

// The user's own edits only: typing in a line, choosing in a list.
void TListDialog::clearStatusOnEdit(QWidget* field)
{
    // A control can be refused many times while the dialog is open; without this test each refusal
    // would add another connection.
    if (watched_.contains(field))
        return;
    watched_ << field;
    auto clear = [this, field] {
        // The connection outlasts the message, so an edit counts only while the reason shown is
        // about this very control.
        if (statusField_ == field)
            ShowStatus(QString());
    };
    if (auto* line = qobject_cast<QLineEdit*>(field))
        connect(line, &QLineEdit::textEdited, this, clear);
    else if (auto* list = qobject_cast<QComboBox*>(field))
        connect(list, &QComboBox::currentIndexChanged, this, clear);
}

// The line lies below the designed controls, across the dialog, wrapped to
// its width; the dialog grows to hold it.
void TListDialog::ShowStatus(const QString& text)
{
    statusField_ = nullptr;
    if (!StatusLine) {
        // With no label yet there is nothing to hide, and the dialog still has its designed size.
        if (text.isEmpty())
            return;
        StatusLine = new QLabel(this);
        StatusLine->setObjectName(QStringLiteral("StatusLine"));
        StatusLine->setWordWrap(true);
        StatusLine->setFrameShape(QFrame::Panel);
        StatusLine->setFrameShadow(QFrame::Sunken);
        // The reason can quote what the user typed; as plain text, a name with markup in it is
        // shown literally.
        StatusLine->setTextFormat(Qt::PlainText);
    }
    // A long name wraps as a sentence does: the reason is read whole.
    StatusLine->setText(WrappableText(text));
    StatusLine->setVisible(!text.isEmpty());
    const int width = designed_.width() - 16;
    const int height = text.isEmpty() ? 0 : StatusLine->heightForWidth(width);
    StatusLine->setGeometry(8, designed_.height(), width, height);
    // Computed from designed_, not from the current size, so repeated refusals don't add up. For
    // the 301 by 230 task dialog a reason 30 high gives 230 + 30 + 8 = 268, and an empty text
    // gives 230 again.
    setFixedSize(designed_.width(), designed_.height() + (text.isEmpty() ? 0 : height + 8));
}

void TListDialog::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    SetLanguage(this);
    for (QObject* c : translated_)
        SetLanguage(c);
    // For a new item the field is empty and so is OldName, which TTaskDialog reads as a task that
    // has no former name.
    OldName = NameEdit->text();
    NameEdit->setFocus();
}

void TListDialog::HelpButtonClick() { showHelp(ReadString(2000) + QStringLiteral(".hlp"), helpContext_); }

// ---------------------------------------------------------------- variables and constants

QString TValueDialog::NameFault(const QString& name)
{
    const THostContext* host = Host();
    // The constant and variable lists are the dialog's own pointers, set from outside; the card
    // and task lists come from the host and are passed as null when there is none.
    return TypedNameFault(TProjectName::Variable, name, OldName, host ? host->CardList : nullptr, PConstList, PVarList,
                          host ? host->TaskList : nullptr);
}

bool TValueDialog::SizeValid() const { return SizeComboBox->currentIndex() >= 0; }

QString TValueDialog::SizeFault() const
{
    constexpr uint16_t kTextNoType = 4313;
    return SizeValid() ? QString() : ProgramText(kTextNoType, "No type is chosen: choose one in the list Type.");
}

std::optional<int32_t> TValueDialog::WholeNumber(const QString& text)
{
    return ParseWholeNumber(TypedNumberText(text));
}

void TValueDialog::ShowItem(const QString& name, int type)
{
    NameEdit->setText(name);
    // The type number is used directly as the row, so type 4 selects "Réel(s)". Disabling the box
    // bars only the user, not calls from code.
    SizeComboBox->setCurrentIndex(type);
    SizeComboBox->setEnabled(false);
}

void TValueDialog::addType(int count, int choiceWidth)
{
    // The order is fixed by the type numbers ShowItem takes as rows: a new type can only go at the
    // end. A count of 6 stops at the strings and leaves out the cam tables.
    const QStringList types = {QStringLiteral("Bit(s)"),         QStringLiteral("Octet(s)"),
                               QStringLiteral("Entier(s)"),      QStringLiteral("Entier(s) long"),
                               QStringLiteral("Réel(s)"),        QStringLiteral("Chaine(s) de caractères"),
                               QStringLiteral("Tableau(s) de came")};
    SizePanel = panel("SizePanel", QStringLiteral("Type :"), 110, {8, 38, 89, 21});
    SizeComboBox = dropDown("SizeComboBox", 152, types.mid(0, count), {104, 38, choiceWidth, 21});
    SizeComboBox->setMaxVisibleItems(9);
}
