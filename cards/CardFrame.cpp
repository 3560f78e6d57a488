#include "cards/CardFrame.h"
#include "model/project/ProjectNames.h"

#include "cards/Commands.h"
#include "model/dialogs/TypedNumber.h"
#include "model/project/CardList.h"
#include "model/services/CommonServices.h"
#include "model/services/Language.h"
#include "model/services/Printing.h"
#include "platform/Beep.h"
#include "platform/HelpContexts.h"
#include "model/services/HelpService.h"
#include "model/project/ProjectFileEdit.h"
#include "platform/IniFile.h"
#include "platform/MessageService.h"
#include "platform/NumberFormat.h"

#include <QAbstractButton>
#include <QAbstractSpinBox>
#include <QApplication>
#include <QCloseEvent>
#include <QComboBox>
#include <QDate>
#include <QFileInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPainter>
#include <QPrinter>
#include <QPushButton>
#include <QScopedValueRollback>
#include <QSignalBlocker>
#include <QTabBar>
#include <QTabWidget>
#include <QTimer>
#include <cmath>

namespace cards {

namespace {

constexpr int kHelpContext = helpctx::CardDialog;
constexpr int kHelpFileText = 2000;
// The hand-back's and the close's reports (KRDCFG.STR).
constexpr uint16_t kTextLeftAsTheyAre = 251, kTextUnderEdit = 252, kTextRefused = 253;
// Typed values a live store could not send to the card (put back).
constexpr uint16_t kTextNotSent = 3900;
// A typed number refused: the sentence (%1 the text, %2 the field, %3 what it
// takes), the kind of number, and the range put after it (%1 the kind).
constexpr uint16_t kTextNotTaken = 4560, kTextANumber = 4561, kTextAWholeNumber = 4562, kTextFromTo = 4563,
                   kTextAbove = 4564, kTextAtLeast = 4565, kTextAtMost = 4566, kTextAboveAndAtMost = 4567;
// Two ordered fields out of order (%1 the lower and %2 its value, %3 the
// higher and %4 its value).
constexpr uint16_t kTextOutOfOrder = 4580;
// A value the record holds that its field refuses (%1 the field, %2 the
// value, %3 what it takes).
constexpr uint16_t kTextHeld = 4600;
// A number a field takes, typed and not yet taken (%1 the field, %2 the text).
constexpr uint16_t kTextTypedUnderEdit = 4601;
constexpr uint16_t kTextPastTheReal = 4602;   // %1 the text, %2 the field, %3 what it takes

// A number as a refusal shows it: all its digits, no trailing zeros.
QString ShownNumber(double v) { return QString::number(v, 'g', 15); }

// What a field takes, in the user's words: the kind of number and its range.
QString Takes(bool whole, double low, double high, bool lowOpen)
{
    const auto number = ShownNumber;
    const bool below = low > -kAnyNumber, above = high < kAnyNumber;
    QString takes = ReadString(whole ? kTextAWholeNumber : kTextANumber);
    if (below && above)
        takes = ReadString(lowOpen ? kTextAboveAndAtMost : kTextFromTo).arg(takes, number(low), number(high));
    else if (below)
        takes = ReadString(lowOpen ? kTextAbove : kTextAtLeast).arg(takes, number(low));
    else if (above)
        takes = ReadString(kTextAtMost).arg(takes, number(high));
    return takes;
}

// The text a control shows, by which a kept reason is known to be still its own.
QString ShownText(const QWidget* field)
{
    if (const auto* edit = qobject_cast<const QLineEdit*>(field))
        return edit->text();
    if (const auto* combo = qobject_cast<const QComboBox*>(field))
        return combo->currentText();
    return QString();
}

// Round half to even, as the page positions are computed.
int roundEven(double v) { return int(std::nearbyint(v)); }

} // namespace

void ShowOnly(QWidget* box)
{
    box->setAttribute(Qt::WA_TransparentForMouseEvents);
    box->setFocusPolicy(Qt::NoFocus);
}

TCardFrame::TCardFrame(const TFrameSpec& spec) : QDialog(nullptr), spec_(spec)
{
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint |
                   Qt::WindowCloseButtonHint);
    setModal(false);
    setWindowTitle(QString::fromUtf8(spec_.designCaption));
    if (spec_.translateForm)
        setTag(this, spec_.formTag);
    if (spec_.status) {
        statusTimer_ = new QTimer(this);
        statusTimer_->setObjectName(QStringLiteral("StatusTimer"));
        statusTimer_->setInterval(spec_.statusInterval);
        connect(statusTimer_, &QTimer::timeout, this, &TCardFrame::Tick);
        if (spec_.statusEnabledInDesign)
            statusTimer_->start();
    }
    keepKeys_ = connect(qApp, &QApplication::focusChanged, this, [this](QWidget*, QWidget* now) { KeepKeyboard(now); });
}

// The controls go after the frame's own members: their last focus change
// reaches no hook.
TCardFrame::~TCardFrame() { disconnect(keepKeys_); }

void TCardFrame::Bind(uint8_t slot, uint8_t classOrdinal, THostRef host, TCardList** cards, const QString& projectFile)
{
    slot_ = slot;
    classOrdinal_ = classOrdinal;
    host_ = host;
    cards_ = cards;
    placementKept_ = spec_.placement && !projectFile.isEmpty();
}

THostContext* TCardFrame::Host() const { return host_ && *host_ ? *host_ : nullptr; }

TCard& TCardFrame::Card() const { return (*cards_)->List[slot_]; }

void TCardFrame::MarkModified() const { (*cards_)->Modified = true; }

TCardFrame::TStoreScope::TStoreScope(const TCardFrame& frame) : frame_(frame), before_(cardBytes(frame.Card())) {}

TCardFrame::TStoreScope::~TStoreScope()
{
    if (cardBytes(frame_.Card()) != before_)
        frame_.MarkModified();
}

void TCardFrame::ShowText(QLineEdit* edit, const QString& text)
{
    shown_.insert(edit, text);   // first, so that the change is not taken for the user's
    edit->setText(text);
    shown_.insert(edit, edit->text());
}

// A text set by code clears the edit's modified flag; the user's typing sets
// it, even when what is typed reads as the text shown.
bool TCardFrame::Edited(const QLineEdit* edit) const
{
    return edit->isModified() || edit->text() != shown_.value(edit);
}

void TCardFrame::StoreText(const QLineEdit* edit, QString& field, int capacity) const
{
    if (Edited(edit))
        field = edit->text().left(capacity);
}

bool TCardFrame::Live() const { return statusTimer_ && statusTimer_->isActive(); }

void TCardFrame::SwitchToManual()
{
    if (statusTimer_)
        statusTimer_->start();
}

void TCardFrame::SwitchToNormal()
{
    if (statusTimer_)
        statusTimer_->stop();
}

void TCardFrame::Release()
{
    if (released_)
        return;
    released_ = true;
    if (isVisible())
        hide();
    if (statusTimer_)
        statusTimer_->stop();
    SetNeeded(false);
    deleteLater();
}

void TCardFrame::SetNeeded(bool needed)
{
    THostContext* host = Host();
    if (!spec_.status || !host || slot_ >= kCardSlots)
        return;
    host->withTvkData([&](TTvkData& d) { d.CardStatusTab[slot_].NeededBySetup = needed; });
}

// ---------------------------------------------------------------------------
// Opening and closing.

void TCardFrame::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    if (event->spontaneous())
        return;
    const bool first = !shownOnce_;
    shownOnce_ = true;
    FormShow();
    // Placed once its texts are in and its layout has taken the size they
    // need, so that the whole dialog is put on the screen.
    if (layout())
        layout()->activate();
    if (first)
        RestorePlace();
    place_.Shown(*this);
}

void TCardFrame::FormShow()
{
    for (QPushButton* b : findChildren<QPushButton*>()) {
        b->setAutoDefault(false);
        b->setDefault(false);
    }
    SetLanguageTree(this);
    Translate();
    ReadKeys();
    placeWritten_ = false;
    shownKeys_ = ProjectKeys();
    shownValues_.clear();
    const QString file = KeysFile();
    for (const TProjectKey& k : shownKeys_)
        shownValues_.remember(file, KeysSection(), k.key, k.text);
    LoadFromCard();
    SetNeeded(true);
    const QString name = Card().Name;
    if (spec_.caption == TCaption::TextAndName)
        setWindowTitle(windowTitle() + QStringLiteral(" - ") + name);
    else if (spec_.caption == TCaption::NameAlone)
        setWindowTitle(name);
    Prepare();
}

void TCardFrame::hideEvent(QHideEvent* event)
{
    QDialog::hideEvent(event);
    if (event->spontaneous())
        return;
    SavePlace();
}

void TCardFrame::closeEvent(QCloseEvent* event)
{
    event->ignore();   // the dialog stays until the library frees it
    if (released_ || !CloseQuery())
        return;
    SetNeeded(false);
    WriteProjectKeys();
    const uint8_t slot = slot_;
    if (THostContext* host = Host())
        host->notify(kNotifyCardClosed, slot);   // the answer frees this dialog: nothing of it is touched after
}

bool TCardFrame::CloseQuery()
{
    // A field the last refused close selected, left as it was shown, is no
    // edit of the user's: the second close leaves it. Nor is one that holds,
    // untouched, a value of the record's it refuses: the close names it.
    const auto* edited = qobject_cast<const QLineEdit*>(editedControl_.data());
    if (busy_ &&
        !(edited && !Edited(edited) && (warned_.contains(FieldCaption(edited)) || !FieldAccepted(edited)))) {
        if (spec_.busyCloseBeeps)
            RefuseWhileBusy();
        return false;
    }
    const std::optional<TCloseRefusal> refusal = CloseChecks();
    if (!refusal) {
        warned_.clear();
        if (!NamesAccepted() || !SendBeforeClose())
            return false;
        StoreOnClose();
        return true;
    }
    // A value the user typed stays to be corrected or dropped (Escape); a
    // typed number refused is said why.
    if (!refusal->recordOwn) {
        warned_.clear();
        if (!refusal->reasons.isEmpty())
            ShowMessageBox(RefusedText(*refusal), windowTitle(), MessageStyle::IconWarning);
        return false;
    }
    // Values the record itself holds (a damaged or zeroed card) cannot keep
    // the dialog open for ever: they are named once, and the next close
    // leaves them as they are, storing none of them.
    if (refusal->names == warned_) {
        LeaveEdit();
        warned_.clear();
        if (!SendBeforeClose())
            return false;
        StoreOnClose();
        return true;
    }
    warned_ = refusal->names;
    QStringList lines{ReadString(kTextLeftAsTheyAre).arg(refusal->names.join(QStringLiteral(", ")))};
    lines << refusal->reasons;
    ShowMessageBox(lines.join(u'\n'), windowTitle(), MessageStyle::IconInformation);
    return false;
}

std::optional<TCardFrame::TCloseRefusal> TCardFrame::CloseChecks()
{
    failed_ = nullptr;
    pageRefusal_ = {};
    if (ValidateClose())
        return std::nullopt;
    TCloseRefusal r;
    QWidget* field = failed_ ? failed_.data() : focusWidget();
    const auto* failedEdit = qobject_cast<const QLineEdit*>(field);
    r.recordOwn = failedEdit && IsBound(failedEdit) && !Edited(failedEdit);
    if (field) {
        r.names << FieldCaption(field);
        if (field == pageRefusal_.field && !pageRefusal_.why.isEmpty())
            r.reasons << pageRefusal_.why;
    }
    for (const auto& [edit, f] : fields_) {
        if (FieldOk(edit, f))
            continue;
        if (Edited(edit))
            r.recordOwn = false;
        if (!r.names.contains(FieldCaption(edit)))
            r.names << FieldCaption(edit);
        if (const QString why = Refusal(edit, f); !why.isEmpty())
            r.reasons << why;
    }
    return r;
}

// A single refused number is said by its reason alone; several are named
// together, each reason after them.
QString TCardFrame::RefusedText(const TCloseRefusal& refusal) const
{
    if (refusal.names.size() == 1 && refusal.reasons.size() == 1)
        return refusal.reasons.first();
    QStringList lines{ReadString(kTextRefused).arg(refusal.names.join(QStringLiteral(", ")))};
    lines << refusal.reasons;
    return lines.join(u'\n');
}

bool TCardFrame::NamesAccepted()
{
    THostContext* host = Host();
    if (!host || !cards_ || !*cards_)
        return true;
    // The names are stored as the close would store them, asked, and the
    // record put back as it was.
    TCard& card = Card();
    const TCard before = card;
    const bool modified = (*cards_)->Modified;
    StoreOnClose();
    QString name;
    const QString fault =
        CardNamesFault(*cards_, slot_, host->ConstList, host->VarList, host->TaskList, &name, &before);
    card = before;
    (*cards_)->Modified = modified;
    if (fault.isEmpty())
        return true;
    // The field that holds the name: one the user changed first.
    QLineEdit* field = nullptr;
    for (const auto& [edit, focus] : freeTexts_)
        if (edit->text() == name && (!field || (Edited(edit) && !Edited(field))))
            field = edit;
    if (field)
        if (QTabWidget* notebook = Notebook())
            for (int page = 0; page < notebook->count(); ++page)
                if (notebook->widget(page)->isAncestorOf(field))
                    notebook->setCurrentIndex(page);
    ShowRefusal(field, fault);
    return false;
}

bool TCardFrame::IsBound(const QLineEdit* edit) const
{
    for (const auto& f : fields_)
        if (f.first == edit)
            return true;
    return false;
}

// The caption a field goes by: the name the dialog gave it, else the label in
// front of it (in its grid row or its row of boxes), after the title of its
// group, without the colon.
QString TCardFrame::FieldCaption(const QWidget* field) const
{
    if (!field->accessibleName().isEmpty())
        return field->accessibleName();
    QString label;
    for (const QPointer<QLabel>& word : namingWords_.value(field))
        if (word && !word->text().trimmed().isEmpty())
            label += (label.isEmpty() ? QString() : QStringLiteral(" ")) + word->text().trimmed();
    QWidget* parent = field->parentWidget();
    QLayout* layout = parent ? parent->layout() : nullptr;
    const auto labelText = [](QLayoutItem* item) {
        auto* l = item ? qobject_cast<QLabel*>(item->widget()) : nullptr;
        return l ? l->text() : QString();
    };
    const auto findIn = [&](QLayout* lay, auto&& self) -> bool {
        if (!lay)
            return false;
        const int at = lay->indexOf(const_cast<QWidget*>(field));
        if (at >= 0) {
            if (auto* grid = qobject_cast<QGridLayout*>(lay)) {
                int row, column, rows, columns;
                grid->getItemPosition(at, &row, &column, &rows, &columns);
                for (int c = 0; c < column && label.isEmpty(); ++c)
                    label = labelText(grid->itemAtPosition(row, c));
            } else {
                for (int i = at - 1; i >= 0 && label.isEmpty(); --i)
                    label = labelText(lay->itemAt(i));
            }
            return true;
        }
        for (int i = 0; i < lay->count(); ++i)
            if (QLayout* inner = lay->itemAt(i)->layout(); inner && self(inner, self))
                return true;
        return false;
    };
    if (label.isEmpty())
        findIn(layout, findIn);
    label = label.trimmed();
    if (label.endsWith(QLatin1Char(':')))
        label = label.chopped(1).trimmed();
    if (label.isEmpty())
        label = field->objectName();
    if (auto* group = qobject_cast<QGroupBox*>(parent); group && !group->title().trimmed().isEmpty())
        label = group->title().trimmed() + QStringLiteral(" - ") + label;
    return label;
}

void TCardFrame::NameByWords(const QWidget* field, QList<QLabel*> words)
{
    QList<QPointer<QLabel>>& kept = namingWords_[field];
    for (QLabel* word : words)
        if (word)
            kept.append(word);
}

// Ends the edit of the field under edit without committing it: its text
// stays as typed, unstored, and the status refresh and boxes come back.
void TCardFrame::LeaveEdit()
{
    if (!busy_)
        return;
    if (timerWasRunning_ && statusTimer_ && !statusTimer_->isActive())
        statusTimer_->start();
    timerWasRunning_ = false;
    EnableOptionBoxes(true);
    busy_ = false;
    editedControl_ = nullptr;
}

bool TCardFrame::HandBack()
{
    if (released_ || !shownOnce_)
        return true;
    // A field under edit with a changed text: the user has not said yet
    // whether it is to be taken (Return) or dropped (Escape). A number its
    // Enter refuses is said why, as its Enter said it: Enter is no answer.
    const auto* edited = qobject_cast<const QLineEdit*>(editedControl_.data());
    if (busy_ && !(edited && !Edited(edited))) {
        QString why = UnderEditWhy();
        if (why.isEmpty())
            why = ReadString(kTextUnderEdit);
        ShowRefusal(editedControl_, why);
        return false;
    }
    // Values the record itself holds (a damaged or zeroed card, untouched)
    // are left as they are, as the dialog's own close leaves them: only what
    // the user typed is checked and taken.
    if (const std::optional<TCloseRefusal> refusal = CloseChecks(); refusal && !refusal->recordOwn) {
        ShowRefusal(nullptr, RefusedText(*refusal));
        return false;
    }
    if (!NamesAccepted() || !SendBeforeClose())
        return false;
    StoreOnClose();
    if (const QList<TProjectKey> keys = ProjectKeys(); keys != shownKeys_) {
        MarkModified();
        shownKeys_ = keys;
    }
    // What is now in the record is what the fields show: a later store
    // compares with it.
    for (auto it = shown_.begin(); it != shown_.end(); ++it) {
        it.value() = it.key()->text();
        const_cast<QLineEdit*>(it.key())->setModified(false);
    }
    return true;
}

QString TCardFrame::KeysSection() const { return QStringLiteral("SLOT ") + QChar(u'A' + slot_); }

// The project file the keys go to: the open project's, when it exists.
QString TCardFrame::KeysFile() const
{
    const THostContext* host = Host();
    if (!host || host->ProjectFile.isEmpty() || !QFileInfo::exists(host->ProjectFile))
        return {};
    return host->ProjectFile;
}

QStringList TCardFrame::ProjectKeyTexts() const
{
    QStringList texts;
    if (released_ || !shownOnce_)
        return texts;
    const QString file = KeysFile();
    for (const TProjectKey& k : ProjectKeys())
        if (shownValues_.changedBy(file, KeysSection(), k.key, k.text))
            texts << KeysSection() << k.key << k.text;
    return texts;
}

// The dialog's own close writes its keys and its place into the project
// file at once, only those the user changed from what their controls showed
// (a key the file holds in a form its control cannot show, left as shown,
// stays as the file holds it), in one replacement of the file as its keys
// are saved: a failure is told, once.
void TCardFrame::WriteProjectKeys()
{
    const QString file = KeysFile();
    if (file.isEmpty() || !shownOnce_)
        return;
    TProjectFileEdit edit(file);
    for (const TProjectKey& k : ProjectKeys())
        edit.changeByUser(shownValues_, KeysSection(), k.key, k.text);
    if (PlaceFile() == file) {
        PutPlace(edit);
        placeWritten_ = true;
    }
    edit.commitOrTell();
}

// A hand-back refused: the dialog comes up with the field (the one the
// checks selected, or the one under edit) in view and selected, and a box
// says why.
void TCardFrame::ShowRefusal(QWidget* field, const QString& why)
{
    if (isMinimized())
        showNormal();
    raise();
    activateWindow();
    if (field) {
        beep();
        field->setFocus(Qt::OtherFocusReason);
        if (auto* edit = qobject_cast<QLineEdit*>(field))
            edit->selectAll();
    }
    ShowMessageBox(why, windowTitle(), MessageStyle::IconError);
}

bool TCardFrame::event(QEvent* e)
{
    const bool handled = QDialog::event(e);
    if (e->type() == QEvent::WindowActivate)
        CheckOnActivation();
    return handled;
}

// Each activation lands on the first invalid field of its pages, without a
// word: the check runs unasked. A number the user is typing keeps its edit
// whatever the other fields hold; moved away, it would be left behind
// untaken, for a later store to take without the user's Enter.
void TCardFrame::CheckOnActivation()
{
    if (activationOrder_.isEmpty() || released_)
        return;
    if (TypedUnderEdit())
        return;
    CheckPages(activationOrder_);
}

// A field under edit keeps the keys as long as the dialog is active: a click
// on an empty spot of the page or on a tab gives the focus to the dialog
// itself (it takes the focus for its own keys), Shift+Tab to the tab bar,
// and the activation that follows such a click to whatever had it. The
// field still under edit would then drop what is typed next, Enter too,
// without a word. Where the user aimed at another control, its own refusal
// (a field's Enter, a tab's click, a button) says so as before. The frame's
// own move of the focus while a write runs (the field disabled) is no
// user's.
void TCardFrame::KeepKeyboard(QWidget* now)
{
    auto* edited = qobject_cast<QLineEdit*>(editedControl_.data());
    if (!busy_ || !edited || ownFocusMove_ || !now || now == edited || now->window() != this || !edited->isEnabled() ||
        !edited->isVisible())
        return;
    edited->setFocus(Qt::OtherFocusReason);
}

void TCardFrame::keyPressEvent(QKeyEvent* event)
{
    // Return and Escape belong to the fields: the window neither closes nor
    // presses a button on them.
    switch (event->key()) {
    case Qt::Key_Escape:
    case Qt::Key_Return:
    case Qt::Key_Enter: event->accept(); return;
    default: QDialog::keyPressEvent(event);
    }
}

void TCardFrame::RestorePlace()
{
    const QString file = placementKept_ ? KeysFile() : QString();
    if (file.isEmpty())
        return;
    const IniFile ini(file);
    place_.Restore(*this, ReadPlace(ini.readString(PlaceSection(), PlaceKey())));
}

// "x,y", each a whole number as the settings reader reads one; a place
// that is not both (a comment after it, a number missing) is no place at
// all, never half of one.
std::optional<QPoint> TCardFrame::ReadPlace(const QString& text)
{
    const QStringList parts = text.split(u',');
    if (parts.size() != 2)
        return std::nullopt;
    bool xWhole = false, yWhole = false;
    const int x = parts[0].trimmed().toInt(&xWhole, 10), y = parts[1].trimmed().toInt(&yWhole, 10);
    if (!xWhole || !yWhole)
        return std::nullopt;
    return QPoint(x, y);
}

QString TCardFrame::PlaceFile() const
{
    // The open project's file, also when it was saved under a new name since
    // the dialog opened.
    return placementKept_ ? KeysFile() : QString();
}

QString TCardFrame::PlaceSection() const { return QStringLiteral("Card%1").arg(slot_); }
QString TCardFrame::PlaceKey() { return QStringLiteral("NormPos"); }

// The place is written only when the user moved the dialog from where it
// was shown: one put on screen at its showing keeps its stored place.
void TCardFrame::PutPlace(TProjectFileEdit& edit) const
{
    if (const std::optional<QPoint> place = place_.PlaceToKeep(*this))
        edit.change(PlaceSection(), PlaceKey(), QStringLiteral("%1,%2").arg(place->x()).arg(place->y()));
}

void TCardFrame::SavePlace()
{
    const QString file = PlaceFile();
    if (file.isEmpty() || placeWritten_)
        return;
    TProjectFileEdit edit(file);
    PutPlace(edit);
    edit.commitOrTell();
}

// ---------------------------------------------------------------------------
// The status tick.

void TCardFrame::Tick()
{
    THostContext* host = Host();
    if (!host || slot_ >= kCardSlots)
        return;
    const TCardStatus status = host->withTvkData([&](TTvkData& d) { return d.CardStatusTab[slot_].CardStatus; });
    StatusTick(status);
    emit StatusShown();
}

// ---------------------------------------------------------------------------
// The edit protocol.

QString FormatValue(double value, const TFormat& format)
{
    switch (format.kind) {
    case TFormat::Integer: return QString::number(qlonglong(value));
    case TFormat::General: return formatGeneral(value, generalFormat(format.precision, format.digits));
    case TFormat::Fixed: return formatFixed(value, format.digits);
    case TFormat::Shaped: return formatGeneral(value, format.shape);
    }
    return QString();
}

void TCardFrame::LoadFields(int page)
{
    for (const auto& [edit, field] : fields_)
        if (field.value.get && (page < 0 || field.page == page))
            ShowText(edit, FormatValue(field.value.get(Card()), field.format));
}

void TCardFrame::StoreFields() { StoreFields(-1); }

void TCardFrame::StoreFields(int page)
{
    for (const auto& [edit, field] : fields_) {
        if (!field.value.set || (page >= 0 && field.page != page) || !Edited(edit))
            continue;
        const QString text = TypedNumberText(edit->text());
        const double v = field.integer ? double(leadingInteger(text)) : parseReal(text).value_or(field.fallback);
        field.value.set(Card(), v);
    }
}

double TCardFrame::TextValue(const TEditField& field, const QString& text)
{
    const QString typed = TypedNumberText(text);
    return field.integer ? double(leadingInteger(typed)) : parseReal(typed).value_or(0);
}

// After a commit the field shows what the record holds (12.5 typed into an
// integer field shows 12), the text the next edit starts from; a field
// without a record field keeps its text.
void TCardFrame::ShowStored(QLineEdit* edit, const TEditField& field)
{
    ShowText(edit, field.value.get ? FormatValue(field.value.get(Card()), field.format) : edit->text());
}

void TCardFrame::BindField(QLineEdit* edit, const TEditField& field)
{
    fields_.append({edit, field});
    edit->installEventFilter(this);
    // Typing into a field that kept the focus after a commit or an Escape
    // starts its edit as entering it does.
    connect(edit, &QLineEdit::textEdited, this, [this, edit, field] {
        if (!busy_)
            Enter(edit, field);
    });
}

void TCardFrame::BindFreeText(QLineEdit* edit, TFocus refusalFocus)
{
    freeTexts_.append({edit, refusalFocus});
    edit->installEventFilter(this);
}

bool TCardFrame::eventFilter(QObject* watched, QEvent* event)
{
    for (const auto& [notebook, beeps] : notebooks_) {
        if (watched != notebook->tabBar() && watched != notebook)
            continue;
        const auto t = event->type();
        // The notebook itself turns its pages on Ctrl+Tab and Ctrl+Shift+Tab
        // from a field of its page: those are a tab's click.
        if (watched == notebook) {
            const auto* key = t == QEvent::KeyPress ? static_cast<QKeyEvent*>(event) : nullptr;
            if (!key || !(key->modifiers() & Qt::ControlModifier) ||
                (key->key() != Qt::Key_Tab && key->key() != Qt::Key_Backtab))
                return false;
        }
        if (busy_ && (t == QEvent::MouseButtonPress || t == QEvent::KeyPress || t == QEvent::Wheel)) {
            // A click on a tab or a key that turns the page is answered with
            // the reason the field under edit keeps the page, when there is
            // one; the wheel only beeps.
            if (beeps && t != QEvent::Wheel)
                RefuseWhileBusy();
            else if (beeps)
                beep();
            else if (t != QEvent::Wheel)
                NameUnderEdit();
            return true;
        }
        return false;
    }
    for (const auto& [edit, field] : fields_) {
        if (watched != edit)
            continue;
        if (event->type() == QEvent::FocusIn)
            Enter(edit, field);
        if (event->type() == QEvent::KeyPress) {
            const int key = static_cast<QKeyEvent*>(event)->key();
            if (key == Qt::Key_Return || key == Qt::Key_Enter) {
                Return(edit, field);
                return true;
            }
            if (key == Qt::Key_Escape) {
                Escape(edit, field);
                return true;
            }
        }
        return false;
    }
    // A guarded control the user reaches for while a field under edit holds
    // a number typed or refused is held back: a click or a key on it (a
    // combo would else open its list and change its item under the number)
    // is answered as a tab's click is; the wheel only beeps. A field merely
    // entered holds nothing back.
    const bool holding = guarded_.contains(watched) && busy_ && watched != editedControl_;
    if (holding && !UnderEditWhy().isEmpty()) {
        const auto t = event->type();
        if (t == QEvent::MouseButtonPress || t == QEvent::MouseButtonDblClick || t == QEvent::KeyPress) {
            RefuseWhileBusy(TFocus::Notebook);
            return true;
        }
        if (t == QEvent::Wheel) {
            beep();
            return true;
        }
        // The click or the wheel gives the focus before it is delivered:
        // the field takes it back quietly, the click's own answer says why.
        if (t == QEvent::FocusIn && static_cast<QFocusEvent*>(event)->reason() == Qt::MouseFocusReason) {
            if (editedControl_ && editedControl_->isEnabled())
                editedControl_->setFocus(Qt::OtherFocusReason);
            return false;
        }
    }
    // The focus also moves where a check sends it: a control taking it
    // while a field is under edit gives it back, and names only a refusal.
    if (holding && event->type() == QEvent::FocusIn) {
        RefuseWhileBusy(TFocus::Notebook, TSay::Refusal);
        return false;
    }
    for (const auto& [edit, focus] : freeTexts_) {
        if (watched == edit && event->type() == QEvent::FocusIn && busy_ && edit != editedControl_)
            RefuseWhileBusy(focus, TSay::Refusal);
    }
    return QDialog::eventFilter(watched, event);
}

void TCardFrame::Enter(QLineEdit* edit, const TEditField& field)
{
    if (busy_) {
        if (edit != editedControl_)
            RefuseWhileBusy(TFocus::Form, TSay::Refusal);
        return;
    }
    busy_ = true;
    if (field.pausesStatus) {
        timerWasRunning_ = Live();
        if (statusTimer_)
            statusTimer_->stop();
    }
    Colour(edit, kWindowColour);
    pageRefusal_ = {};   // a new edit: what a check refused before is no longer the field's
    savedText_ = shown_.value(edit);   // the text before the edit, even when typing started it
    editedControl_ = edit;
    EnableOptionBoxes(false);
}

void TCardFrame::Return(QLineEdit* edit, const TEditField& field)
{
    if (!busy_)
        Enter(edit, field);
    if (field.page >= 0) {
        failed_ = nullptr;
        try {
            CheckPage(field.page);
        } catch (const EValid&) {
            NameRefusal(failed_);
            return;   // the field stays under edit
        }
    } else if (!FieldOk(edit, field)) {
        if (field.refusal == TRefusal::BeepAndFocus) {
            beep();
            edit->setFocus();
        }
        NameRefusal(edit);
        return;
    }
    // A text the user has not typed into commits the record's own value, not
    // the digits it shows.
    const double value = field.value.get && !Edited(edit) ? field.value.get(Card()) : TextValue(field, edit->text());
    // What a refused write gives back: the field's record value, and the
    // list's flag when the record is then as it was.
    const double recordBefore = field.value.get ? field.value.get(Card()) : 0;
    const QByteArray bytesBefore = cardBytes(Card());
    const bool modifiedBefore = (*cards_)->Modified;
    const bool live = field.pausesStatus ? timerWasRunning_ : Live();
    const bool writes = live && field.write != TWrite::None;
    // Live, the other values the user typed that this store takes go to the
    // card with this one.
    const QList<TTypedWrite> order = live && field.store != TStore::Nothing
                                         ? TypedWrites(field.store == TStore::Page ? field.page : -1, edit, value)
                                         : QList<TTypedWrite>{{edit, &field, value}};
    bool written = true;
    const auto commit = [&](bool send) {
        if (!field.storeAfterWrite)
            Store(field.store, field.page);
        if (!writes)
            return;
        {
            const QScopedValueRollback own(ownFocusMove_, true);
            setFocus();   // the field is disabled while the request runs
        }
        edit->setEnabled(false);
        written = send && WriteField(field, value);
    };
    QStringList unsent;
    if (!SendWrites(order, edit, commit, unsent))
        return;   // freed while a request ran: nothing of it is touched
    if (writes) {
        if (!written) {
            edit->setText(savedText_);
            if (field.value.set)
                field.value.set(Card(), recordBefore);
        }
        if (!written || field.storeAfterWrite)
            Store(field.store, field.page);
        if (!written && cardBytes(Card()) == bytesBefore)
            (*cards_)->Modified = modifiedBefore;
        if (!written)
            beep();
        edit->setEnabled(true);
        Colour(edit, kLimeColour);
    } else {
        if (field.storeAfterWrite)
            Store(field.store, field.page);
        Colour(edit, live ? kLimeColour : kSilverColour);
    }
    ShowStored(edit, field);
    ShowSent(order, edit);
    if (field.pausesStatus && timerWasRunning_ && statusTimer_)
        statusTimer_->start();
    EnableOptionBoxes(true);
    busy_ = false;
    editedControl_ = nullptr;
    FocusTo(field.afterCommit);
    NameUnsent(unsent);
}

// The typed values a live store of `page` takes, with the committed field
// among them at its place: the fields in their bound order, but the higher
// of an ordered pair goes before the lower when the lower rises to or above
// the higher the card holds, so that the card never holds a lower value at
// or above its higher one.
QList<TCardFrame::TTypedWrite> TCardFrame::TypedWrites(int page, QLineEdit* committed, double committedValue) const
{
    QList<TTypedWrite> writes;
    for (const auto& [e, f] : fields_) {
        if (page >= 0 && f.page != page)
            continue;
        if (e == committed)
            writes.append({e, &f, committedValue});
        else if (f.write != TWrite::None && f.value.set && Edited(e))
            writes.append({e, &f, TextValue(f, e->text())});
    }
    const auto at = [&](const QLineEdit* e) {
        for (int i = 0; i < writes.size(); ++i)
            if (writes[i].edit == e)
                return i;
        return -1;
    };
    for (const TOrderedPair& p : pairs_) {
        const int low = at(p.low), high = at(p.high);
        if (low < 0 || high < low || !writes[high].field->value.get)
            continue;
        if (writes[low].value >= writes[high].field->value.get(Card()))
            writes.move(high, low);
    }
    return writes;
}

bool TCardFrame::SendWrites(const QList<TTypedWrite>& writes, QLineEdit* committed,
                            const std::function<void(bool)>& commit, QStringList& failed)
{
    const QPointer<TCardFrame> self(this);
    bool sending = true;
    for (const TTypedWrite& w : writes) {
        if (w.edit == committed) {
            if (commit)
                commit(sending);
            if (!self || released_)
                return false;
            continue;
        }
        if (sending) {
            sending = WriteField(*w.field, w.value);
            if (!self || released_)
                return false;
            if (sending)
                continue;
        }
        // Not sent: the field shows the record's value again, which the store leaves.
        ShowText(w.edit, FormatValue(w.field->value.get(Card()), w.field->format));
        failed << FieldCaption(w.edit);
    }
    return true;
}

// The fields sent beside the committed one show what the record now holds.
void TCardFrame::ShowSent(const QList<TTypedWrite>& writes, const QLineEdit* committed)
{
    for (const TTypedWrite& w : writes) {
        if (w.edit == committed)
            continue;
        ShowStored(w.edit, *w.field);
        Colour(w.edit, kLimeColour);
    }
}

void TCardFrame::NameUnsent(const QStringList& failed)
{
    if (failed.isEmpty())
        return;
    beep();
    ShowMessageBox(ReadString(kTextNotSent).arg(failed.join(QStringLiteral(", "))), windowTitle(),
                   MessageStyle::IconError);
}

bool TCardFrame::StoreTyped(int page, const std::function<void()>& store)
{
    const QList<TTypedWrite> order = Live() ? TypedWrites(page, nullptr, 0) : QList<TTypedWrite>{};
    QStringList unsent;
    if (!SendWrites(order, nullptr, {}, unsent))
        return false;
    store();
    ShowSent(order, nullptr);
    NameUnsent(unsent);
    return true;
}

bool TCardFrame::SendBeforeClose()
{
    if (!Live())
        return true;
    const QList<TTypedWrite> order = TypedWrites(-1, nullptr, 0);
    if (order.isEmpty())
        return true;
    // The dialog's own controls refuse while the requests run.
    const bool wasBusy = busy_;
    busy_ = true;
    QStringList unsent;
    if (!SendWrites(order, nullptr, {}, unsent))
        return false;
    busy_ = wasBusy;
    NameUnsent(unsent);
    return unsent.isEmpty();
}

void TCardFrame::Escape(QLineEdit* edit, const TEditField& field)
{
    if (!busy_ || edit != editedControl_)
        return;
    if (field.pausesStatus && timerWasRunning_ && statusTimer_)
        statusTimer_->start();
    edit->setText(savedText_);
    Colour(edit, Live() ? kLimeColour : kSilverColour);
    EnableOptionBoxes(true);
    busy_ = false;
    editedControl_ = nullptr;
    FocusTo(field.afterEscape);
}

void TCardFrame::Store(TStore store, int page)
{
    if (store == TStore::Record)
        StoreToCard();
    else if (store == TStore::CardPage)
        StoreCardPage();
    else if (store == TStore::Page)
        StorePage(page);
}

// A whole-only field takes integers only, so that what the card is sent and
// what the record keeps agree; the others any real in their range. Blanks
// around a typed number are no part of it, as wherever a number is typed.
std::optional<double> TCardFrame::TypedValue(const TEditField& field, const QString& text)
{
    const QString typed = TypedNumberText(text);
    if (!field.wholeOnly)
        return parseReal(typed);
    if (const std::optional<long long> i = parseInteger(typed); i && parseReal(typed))
        return double(*i);
    return std::nullopt;
}

bool TCardFrame::FieldValid(const TEditField& field, const QString& text)
{
    const std::optional<double> v = TypedValue(field, text);
    return v && InRange(field, *v);
}

QString TCardFrame::Refusal(const QLineEdit* edit) const
{
    for (const auto& [e, field] : fields_)
        if (e == edit)
            return Refusal(edit, field);
    return QString();
}

// A number the user typed is named as typed; a value the record holds (a
// damaged or zeroed card) by the value itself, all its digits, since the
// field may show it rounded.
QString TCardFrame::Refusal(const QLineEdit* edit, const TEditField& field) const
{
    if (FieldOk(edit, field))
        return QString();
    if (field.value.get && !Edited(edit))
        return ReadString(kTextHeld).arg(FieldCaption(edit), ShownNumber(field.value.get(Card())),
                                         Takes(field.wholeOnly, field.low, field.high, field.lowOpen));
    return NotTakenText(edit->text(), FieldCaption(edit), field.wholeOnly, field.low, field.high, field.lowOpen);
}

QString NotTakenText(const QString& typed, const QString& field, bool whole, double low, double high, bool lowOpen)
{
    // A number the real type cannot hold is said so: its field's own
    // bounds may not show why (2e38 is above 0).
    if (!whole && realOutOfRange(TypedNumberText(typed)))
        return ReadString(kTextPastTheReal).arg(typed, field, Takes(whole, low, high, lowOpen));
    return ReadString(kTextNotTaken).arg(typed, field, Takes(whole, low, high, lowOpen));
}

QString TCardFrame::Why(QWidget* field) const
{
    if (!field)
        return QString();
    if (const auto* edit = qobject_cast<const QLineEdit*>(field))
        if (const QString why = Refusal(edit); !why.isEmpty())
            return why;
    if (field == pageRefusal_.field && ShownText(field) == pageRefusal_.text)
        return pageRefusal_.why;
    return QString();
}

bool TCardFrame::NameRefusal(QWidget* field, bool refocus)
{
    const QString why = Why(field);
    if (why.isEmpty())
        return false;
    // The box takes the focus; the field gets it back as the user left it.
    ShowMessageBox(why, windowTitle(), MessageStyle::IconWarning);
    if (refocus && field->isEnabled())
        field->setFocus(Qt::OtherFocusReason);
    return true;
}

bool TCardFrame::InRange(const TEditField& field, double v)
{
    if (!(v <= field.high))
        return false;
    return field.lowOpen ? v > field.low : v >= field.low;
}

// A field the user has not changed is checked by the record's value: the
// seven digits it shows may make two different values look alike, or a
// valid one look out of range.
bool TCardFrame::FieldOk(const QLineEdit* edit, const TEditField& field) const
{
    if (field.value.get && !Edited(edit))
        return InRange(field, field.value.get(Card()));
    return FieldValid(field, edit->text());
}

bool TCardFrame::FieldAccepted(const QLineEdit* edit) const
{
    for (const auto& [e, field] : fields_)
        if (e == edit)
            return FieldOk(edit, field);
    return true;
}

std::optional<double> TCardFrame::CheckedValue(const QLineEdit* edit) const
{
    for (const auto& [e, field] : fields_)
        if (e == edit && field.value.get && !Edited(edit))
            return field.value.get(Card());
    return parseReal(TypedNumberText(edit->text()));
}

void TCardFrame::CheckPage(int page)
{
    // The field under edit first: a value the user typed that its own check
    // refuses keeps that field under edit and is the one named, even when
    // a field before it holds an invalid value of the record's (the edit
    // would else move there, leaving the typed value behind unstored).
    for (const auto& [edit, field] : fields_)
        if (busy_ && edit == editedControl_.data() && field.page == page && !FieldOk(edit, field))
            FailField(edit, page, field.message);
    for (const auto& [edit, field] : fields_)
        if (field.page == page && !FieldOk(edit, field))
            FailField(edit, page, field.message);
    for (const TOrderedPair& pair : pairs_)
        if (pair.page == page)
            CheckPair(pair);
    CheckPageExtra(page);
}

void TCardFrame::CheckPair(const TOrderedPair& pair)
{
    if (pair.active && !pair.active())
        return;
    const std::optional<double> low = CheckedValue(pair.low);
    const std::optional<double> high = CheckedValue(pair.high);
    if (low && high && !(*low < *high))
        FailField(Blamed(pair), pair.page, pair.message,
                  ReadString(kTextOutOfOrder)
                      .arg(FieldCaption(pair.low), ShownNumber(*low), FieldCaption(pair.high), ShownNumber(*high)));
}

// The field a refused pair falls on: the one the user is typing in, else one
// the user typed into and left, else the higher (a record that holds the
// pair out of order). A typed value is so refused where it was typed, and
// never taken for the record's own by a close.
QLineEdit* TCardFrame::Blamed(const TOrderedPair& pair) const
{
    for (QLineEdit* e : {pair.low, pair.high})
        if (busy_ && e == editedControl_.data() && Edited(e))
            return e;
    for (QLineEdit* e : {pair.high, pair.low})
        if (Edited(e))
            return e;
    return pair.high;
}

bool TCardFrame::CheckPages(const QList<int>& pages)
{
    try {
        for (int page : pages)
            CheckPage(page);
    } catch (const EValid&) {
        return false;
    }
    return true;
}

void TCardFrame::SetCheckOrders(QList<int> activation, QList<int> close)
{
    activationOrder_ = std::move(activation);
    closeOrder_ = std::move(close);
}

void TCardFrame::BindChoice(QAbstractButton* box, const TChoice& choice)
{
    connect(box, &QAbstractButton::clicked, this, [this, box, choice] {
        Commit(box, choice, box->isChecked() ? 1 : 0, [box] { SetCheckedQuietly(box, !box->isChecked()); });
    });
}

void TCardFrame::BindChoice(QComboBox* combo, const TChoice& choice)
{
    connect(combo, &QComboBox::activated, this, [this, combo, choice](int index) {
        Commit(combo, choice, index, [] {});
    });
    GuardFocus(combo);
}

// The commit of a box or a combo: the control disabled and Busy held while
// the page is checked, the value written live, and the page stored; an
// invalid page turns a box back (nothing written or stored), a refused write
// beeps and shows the record's value again, so record and control agree.
void TCardFrame::Commit(QWidget* control, const TChoice& choice, int value, const std::function<void()>& turnBack)
{
    const QPointer<TCardFrame> self(this);
    control->setEnabled(false);
    for (QWidget* w : choice.alsoDisabled)
        w->setEnabled(false);
    busy_ = true;
    editedControl_ = control;
    bool valid = true;
    try {
        CheckPage(choice.page);
    } catch (const EValid&) {
        valid = false;
    }
    if (!valid) {
        if (choice.turnBackWhenInvalid)
            turnBack();
        if (choice.invalid)
            choice.invalid();
    } else {
        if (Live() && choice.write != TWrite::None) {
            TEditField write{nullptr, 0, 0, false, choice.write, choice.param, TStore::Nothing, TRefusal::Silent,
                             TFocus::Unchanged, TFocus::Unchanged, false};
            const bool written = WriteField(write, value);
            if (!self || released_)
                return;
            if (!written) {
                turnBack();
                beep();
                if (choice.revert)
                    choice.revert();
            }
        }
        if (!StoreTyped(choice.page, [this, &choice] { StorePage(choice.page); }))
            return;
    }
    busy_ = false;
    editedControl_ = nullptr;
    control->setEnabled(true);
    for (QWidget* w : choice.alsoDisabled)
        w->setEnabled(true);
    if (choice.after)
        choice.after();
    // The click met the check: it is said why. The focus stays where the
    // refusal left it, no field comes under edit.
    if (!valid)
        NameRefusal(failed_, false);
}

bool TCardFrame::WriteField(const TEditField& field, double value)
{
    THostContext* host = Host();
    if (!host)
        return false;
    switch (field.write) {
    case TWrite::None: return true;
    case TWrite::Bit: return WriteBitParam(*host, slot_, field.param, value != 0);
    case TWrite::Byte: return WriteByteParam(*host, slot_, field.param, uint8_t(value));
    case TWrite::Word: return WriteWordParam(*host, slot_, field.param, uint16_t(value));
    case TWrite::Long: return WriteLongParam(*host, slot_, field.param, int32_t(value));
    case TWrite::Real: return WriteRealParam(*host, slot_, field.param, value);
    case TWrite::AnalogOutput: return WriteAnalogOutput(*host, classOrdinal_, field.param, value);
    }
    return false;
}

void TCardFrame::FailField(QWidget* field, int page, const char* message, const QString& why)
{
    failed_ = field;
    // A page check that fails on another field than the one under edit moves
    // the edit there: the first keeps its text, unstored, and the keys go
    // where the selection is.
    if (const auto* edited = qobject_cast<const QLineEdit*>(editedControl_.data());
        busy_ && edited && edited != field && IsBound(edited) && qobject_cast<QLineEdit*>(field))
        LeaveEdit();
    if (QTabWidget* notebook = Notebook(); notebook && page >= 0)
        notebook->setCurrentIndex(page);
    beep();
    field->setFocus(Qt::OtherFocusReason);   // in the active window the field's Enter runs here
    if (auto* edit = qobject_cast<QLineEdit*>(field))
        edit->selectAll();
    else if (auto* spin = qobject_cast<QAbstractSpinBox*>(field))
        spin->selectAll();
    // Kept after the focus moved: the Enter it ran starts a new edit.
    pageRefusal_ = {field, ShownText(field), why};
    throw EValid(message);
}

void TCardFrame::Colour(QWidget* w, unsigned colour)
{
    QPalette p = w->palette();
    p.setColor(QPalette::Base, QColor::fromRgb(colour));
    p.setColor(QPalette::Disabled, QPalette::Text, Qt::black);   // displays stay readable
    w->setPalette(p);
}

void TCardFrame::ColourFields(unsigned colour)
{
    for (const auto& f : fields_)
        Colour(f.first, colour);
}

void TCardFrame::EnableOptionBoxes(bool enabled)
{
    for (QAbstractButton* box : optionBoxes_)
        box->setEnabled(enabled);
}

void TCardFrame::RefuseWhileBusy(TFocus fallback, TSay say)
{
    beep();
    if (editedControl_ && editedControl_->isEnabled())
        editedControl_->setFocus();
    else
        FocusTo(fallback);
    if (say == TSay::Typed)
        NameUnderEdit();
    else
        NameRefusal(editedControl_);
}

// Why the field under edit holds the dialog: the refusal of what it holds,
// else a number typed there that waits for Enter or Escape; empty for a
// field entered and not typed into.
QString TCardFrame::UnderEditWhy() const
{
    if (QString why = Why(editedControl_); !why.isEmpty())
        return why;
    if (const QLineEdit* edited = TypedUnderEdit())
        return ReadString(kTextTypedUnderEdit).arg(FieldCaption(edited), TypedNumberText(edited->text()));
    return QString();
}

// The field under edit when the user has typed into it, else none.
const QLineEdit* TCardFrame::TypedUnderEdit() const
{
    const auto* edited = qobject_cast<const QLineEdit*>(editedControl_.data());
    return busy_ && edited && Edited(edited) ? edited : nullptr;
}

// An action the field under edit holds back is answered with its reason, in
// a box; the field then has the keyboard again, as the user left it.
void TCardFrame::NameUnderEdit()
{
    const QString why = UnderEditWhy();
    if (why.isEmpty())
        return;
    const QPointer<QWidget> field = editedControl_;
    ShowMessageBox(why, windowTitle(), MessageStyle::IconWarning);
    if (field && field->isEnabled())
        field->setFocus(Qt::OtherFocusReason);
}

void TCardFrame::FocusTo(TFocus where)
{
    switch (where) {
    case TFocus::Unchanged: return;
    case TFocus::FirstName:
        if (QWidget* w = FirstNameField()) {
            w->setFocus();
            return;
        }
        break;
    case TFocus::Notebook:
        if (QTabWidget* n = Notebook()) {
            n->setFocus();
            return;
        }
        break;
    case TFocus::Form: break;
    }
    setFocus();
}

void TCardFrame::GuardPages(QTabWidget* notebook, bool beeps)
{
    notebooks_.append({notebook, beeps});
    notebook->tabBar()->installEventFilter(this);
    notebook->installEventFilter(this);
    // Every tab stays in view, whole, in any language and on any page: the
    // tab bar has no scroll arrows and shortens no caption, so the dialog is
    // at least as wide as its tabs.
    notebook->setUsesScrollButtons(false);
    notebook->setElideMode(Qt::ElideNone);
}

void TCardFrame::SetCheckedQuietly(QAbstractButton* box, bool checked)
{
    const QSignalBlocker block(box);
    box->setChecked(checked);
}

void TCardFrame::BindPrintHelp(QPushButton* print, QPushButton* help)
{
    if (print)
        connect(print, &QPushButton::clicked, this, [this] {
            if (busy_)
                RefuseWhileBusy();
            else
                PrintCard();
        });
    if (help)
        connect(help, &QPushButton::clicked, this, [this] {
            if (busy_)
                RefuseWhileBusy();
            else
                showHelp(ReadString(kHelpFileText) + QStringLiteral(".hlp"), kHelpContext);
        });
}

// ---------------------------------------------------------------------------
// Printing: the frame around the dialog's lines.

QString TCardFrame::PrintCaption()
{
    if (isVisible())
        return windowTitle();
    // Never shown: translated and loaded first; the caption always carries the name.
    SetLanguageTree(this);
    Translate();
    LoadFromCard();
    QString form = spec_.formTag ? ReadString(uint16_t(spec_.formTag)) : QString();
    if (form.isEmpty())
        form = QString::fromUtf8(spec_.designCaption);
    setWindowTitle(form + QStringLiteral(" - ") + Card().Name);
    return windowTitle();
}

void TCardFrame::PrintCard()
{
    if (!CanPrint())
        return;
    const QString caption = PrintCaption();
    const QList<TPrintLine> lines = PrintLines();
    QApplication::setOverrideCursor(Qt::WaitCursor);
    const PrintJob job(QStringLiteral("Quillane"), caption);
    if (job.started()) {
        QPrinter& printer = job.printer();
        QPainter& painter = job.painter();
        // Positions are fractions of the whole sheet, from its corner.
        const QPageLayout layout = printer.pageLayout();
        const QRect sheet = layout.fullRectPixels(printer.resolution());
        painter.translate(-layout.paintRectPixels(printer.resolution()).topLeft());
        const double w = sheet.width(), h = sheet.height();
        auto text = [&](double x, double y, const QString& s) {
            painter.drawText(QPointF(x, y + QFontMetricsF(painter.font(), &printer).ascent()), s);
        };
        QFont font(QStringLiteral("TIMES NEW ROMAN"));
        font.setPointSize(12);
        font.setBold(true);
        font.setUnderline(true);
        painter.setFont(font);
        painter.setPen(Qt::black);
        const double titleWidth = QFontMetricsF(font, &printer).horizontalAdvance(caption);
        text(roundEven((w - titleWidth) * 0.5), roundEven(h * 0.1), caption);
        font.setPointSize(10);
        for (const TPrintLine& line : lines) {
            font.setBold(line.boldUnderline);
            font.setUnderline(line.boldUnderline);
            painter.setFont(font);
            text(roundEven(w * line.x), roundEven(h * line.y), line.text);
        }
        font.setBold(false);
        font.setUnderline(false);
        painter.setFont(font);
        text(roundEven(w * 0.9), roundEven(h * 0.95), QDate::currentDate().toString(QStringLiteral("dd/MM/yyyy")));
        const THostContext* host = Host();
        text(roundEven(w * 0.05), roundEven(h * 0.95), host ? QFileInfo(host->ProjectFile).fileName() : QString());
    }
    QApplication::restoreOverrideCursor();
}

} // namespace cards
