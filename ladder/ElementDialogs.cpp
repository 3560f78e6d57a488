/*
 * Builds and runs the ladder editor's small modal dialogs. Each constructor fills its fields from
 * the values it is given, then calls addButtons, which places the refusal line and the three
 * buttons under the content and stores the check that OK runs. A check that fails goes through
 * refuseOn and leaves the dialog open; one that passes lets OK accept it. The getters read the
 * widgets afresh at each call and do not repeat the checks, so their results are meant to be taken
 * after OK. Child widgets belong to their Qt parents, and the pointers kept in the classes do not
 * own them.
 */
#include "ladder/ElementDialogs.h"
#include "ladder/EditRules.h"
#include "ladder/GeneCodePseudoBasic.h"
#include "ladder/LadderTexts.h"
#include "ladder/LadderPrinting.h"
#include "model/services/Language.h"
#include "model/services/Printing.h"
#include "platform/Beep.h"
#include "model/services/HelpService.h"

#include <QBoxLayout>
#include <QComboBox>
#include <QEvent>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

namespace {
QPushButton* button(QWidget* parent, const QString& name, const QString& text, int tag)
{
    auto* b = new QPushButton(text, parent);
    b->setObjectName(name);
    // A tag of zero or less leaves the button untagged. The callers here pass the number of the
    // button's text as its tag, so both come from one constant.
    if (tag > 0)
        setTag(b, tag);
    return b;
}

QLineEdit* edit(QWidget* parent, const QString& name, const QString& text)
{
    auto* e = new QLineEdit(text, parent);
    e->setObjectName(name);
    return e;
}

QRadioButton* radio(QWidget* parent, const QString& name, const QString& text)
{
    // Qt makes radio buttons with the same parent exclude one another, so the parent passed here
    // decides the group a button belongs to, whatever layout it is put in.
    auto* r = new QRadioButton(text, parent);
    r->setObjectName(name);
    return r;
}

// A prompt above a one-line field, the content of the dialogs that ask for
// one text; returns the field.
QLineEdit* promptedField(QWidget* dialog, QBoxLayout* layout, const QString& prompt, const QString& labelName,
                         const QString& fieldName, const QString& text)
{
    auto* label = new QLabel(prompt, dialog);
    label->setObjectName(labelName);
    QLineEdit* field = edit(dialog, fieldName, text);
    layout->addWidget(label);
    layout->addWidget(field);
    return field;
}
} // namespace

// ---------------------------------------------------------------- common

TLadderDialog::TLadderDialog(const QString& name, QWidget* parent) : QDialog(parent)
{
    setObjectName(name);
    setWindowFlags(Qt::Tool | Qt::WindowStaysOnTopHint);
    // Modal is set on the widget itself, so the dialog blocks the other windows even when it is
    // opened with show() instead of exec().
    setModal(true);
}

// Call this after the content has been added, since the refusal line and the button row are
// appended to the end of the layout. It also creates reason_, which refuseOn uses without a test,
// so no refusal may happen before it.
void TLadderDialog::addButtons(QBoxLayout* layout, const QString& okName, const QString& cancelName,
                               const QString& helpName, std::function<bool()> ok)
{
    auto* row = new QHBoxLayout;
    QPushButton* okButton = button(this, okName, ReadString(ladtext::OkButton), ladtext::OkButton);
    QPushButton* cancel = button(this, cancelName, ReadString(ladtext::CancelButton), ladtext::CancelButton);
    QPushButton* aide = button(this, helpName, ReadString(ladtext::HelpButton), ladtext::HelpButton);
    // Enter pressed in a text field triggers OK, and so runs the same check as a click.
    okButton->setDefault(true);
    row->addWidget(okButton);
    row->addWidget(cancel);
    row->addWidget(aide);
    reason_ = new QLabel(this);
    reason_->setObjectName(QStringLiteral("PLCRefusalReason"));
    reason_->setWordWrap(true);
    // Hidden, the label takes no room in the layout until refuseOn has a reason to show.
    reason_->hide();
    layout->addWidget(reason_);
    layout->addLayout(row);
    // The lambda holds its own copy of ok, and with it whatever ok captured by value, so the check
    // outlives the constructor that passed it. An empty ok means there is nothing to check and the
    // dialog accepts at once.
    connect(okButton, &QPushButton::clicked, this, [this, ok] {
        if (!ok || ok())
            accept();
    });
    // Cancel skips the check, so the fields may then hold text that OK would refuse.
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(aide, &QPushButton::clicked, this, &TLadderDialog::help);
}

// Works for any widget, but characters can be selected only in a line edit; a combo box just gets
// the focus. An empty reason hides the line left by an earlier refusal. With the default start and
// length of 0 nothing is selected.
void TLadderDialog::refuseOn(QWidget* field, const QString& reason, int start, int length)
{
    beep();
    reason_->setText(reason);
    reason_->setVisible(!reason.isEmpty());
    adjustSize();   // room for the reason's lines
    field->setFocus();
    if (auto* edit = qobject_cast<QLineEdit*>(field))
        edit->setSelection(start, length);
}

// Takes the reason and the selection from one verdict, so the marked characters match the message
// shown.
void TLadderDialog::refuseOn(QLineEdit* field, const Verdict& v) { refuseOn(field, v.reason, v.selStart, v.selLength); }

void TLadderDialog::help()
{
    showHelp(QStringLiteral("Help/") + ReadString(ladtext::HelpFile) + QStringLiteral(".hlp"), ladtext::HelpContext);
}

// ---------------------------------------------------------------- TPLCInfo

TPLCInfo::TPLCInfo(Kind kind, const TBlocTypeRecord& block, const QStringList& presetVariables,
                   BlockNameOwner nameTaken, QWidget* parent)
    : TLadderDialog(QStringLiteral("PLCInfo"), parent), kind_(kind), nameTaken_(std::move(nameTaken))
{
    // Both kinds share this one constructor. The flag chooses which members of the block are read
    // and which of the two lower groups is shown.
    const bool timer = kind == Kind::Timer;
    setWindowTitle(ReadString(timer ? ladtext::TimerTool : ladtext::CounterTool));
    auto* layout = new QVBoxLayout(this);
    auto* nameRow = new QHBoxLayout;
    auto* nameLabel = new QLabel(ReadString(ladtext::BlockName), this);
    nameLabel->setObjectName(QStringLiteral("PLCInfoSTextName"));
    // The name as it was on opening is kept apart from the field, because input() gives the check
    // both this one and the one typed.
    initialName_ = block.name();
    PLCInfoEditName = edit(this, QStringLiteral("PLCInfoEditName"), initialName_);
    nameRow->addWidget(nameLabel);
    nameRow->addWidget(PLCInfoEditName);
    layout->addLayout(nameRow);

    PLCInfoRgroupValueType = new QGroupBox(ReadString(84), this);
    PLCInfoRgroupValueType->setObjectName(QStringLiteral("PLCInfoRgroupValueType"));
    setTag(PLCInfoRgroupValueType, 84);
    // The two radio buttons have the group box as parent, which keeps their choice independent of
    // the unit and direction buttons in the same dialog.
    auto* kindBox = new QHBoxLayout(PLCInfoRgroupValueType);
    fixed = radio(PLCInfoRgroupValueType, QStringLiteral("PLCInfoRgroupValueTypeFixe"), ReadString(85));
    variableKind = radio(PLCInfoRgroupValueType, QStringLiteral("PLCInfoRgroupValueTypeVariable"), ReadString(86));
    kindBox->addWidget(fixed);
    kindBox->addWidget(variableKind);
    layout->addWidget(PLCInfoRgroupValueType);

    auto* valueRow = new QHBoxLayout;
    auto* valueLabel = new QLabel(ReadString(ladtext::BlockValue), this);
    valueLabel->setObjectName(QStringLiteral("PLCInfoSTextValue"));
    // The number is filled in even when the block's preset is a variable. The field is then merely
    // hidden, and shows this number if the user switches to a fixed preset.
    PLCInfoEditValue = edit(this, QStringLiteral("PLCInfoEditValue"),
                            QString::number(timer ? block.TimerValue : block.CountValue));
    PLCInfoCboxVar = new QComboBox(this);
    PLCInfoCboxVar->setObjectName(QStringLiteral("PLCInfoCboxVar"));
    PLCInfoCboxVar->addItems(presetVariables);
    const QString& var = timer ? block.TimerVar : block.CounterVar;
    // A variable missing from the list gives -1, which max turns into 0, the first entry. If a
    // name occurs twice, its last occurrence is chosen.
    PLCInfoCboxVar->setCurrentIndex(std::max(0, int(presetVariables.lastIndexOf(var))));
    valueRow->addWidget(valueLabel);
    valueRow->addWidget(PLCInfoEditValue);
    valueRow->addWidget(PLCInfoCboxVar);
    layout->addLayout(valueRow);

    PLCInfoRGroupUnit = new QGroupBox(ReadString(87), this);
    PLCInfoRGroupUnit->setObjectName(QStringLiteral("PLCInfoRGroupUnit"));
    setTag(PLCInfoRGroupUnit, 87);
    auto* unitBox = new QHBoxLayout(PLCInfoRGroupUnit);
    // The order ms, s, mn is shared by these buttons, the index chosen from TimerUnit below and
    // the number that input() reports, so a change must be made in all three. For i = 2 the text
    // is number 90 and the object name ends in 2.
    for (int i = 0; i < 3; ++i) {
        units[i] = radio(PLCInfoRGroupUnit, QStringLiteral("PLCInfoRGroupUnit%1").arg(i), ReadString(88 + i));
        unitBox->addWidget(units[i]);
    }
    // Only "ms" and "s" are matched; any other text, an empty one included, selects the third
    // button. One button is therefore checked whatever the block holds.
    const int unit = block.TimerUnit == QLatin1String("ms") ? 0 : block.TimerUnit == QLatin1String("s") ? 1 : 2;
    units[unit]->setChecked(true);
    layout->addWidget(PLCInfoRGroupUnit);

    PLCInfoRgroupType = new QGroupBox(ReadString(ladtext::CountDirection), this);
    PLCInfoRgroupType->setObjectName(QStringLiteral("PLCInfoRgroupType"));
    auto* typeBox = new QHBoxLayout(PLCInfoRgroupType);
    // No member is kept for this button because direction() reads just the other one: if down is
    // not checked, the block counts up.
    auto* up = radio(PLCInfoRgroupType, QStringLiteral("PLCInfoRgroupTypeCompteur"),
                     ReadString(ladtext::CountDirection + 1));
    down = radio(PLCInfoRgroupType, QStringLiteral("PLCInfoRgroupTypeDecompteur"),
                 ReadString(ladtext::CountDirection + 2));
    (block.TypeCount == TCount::Compteur ? up : down)->setChecked(true);
    typeBox->addWidget(up);
    typeBox->addWidget(down);
    layout->addWidget(PLCInfoRgroupType);
    // Both groups are built and given a checked button for either kind, and one is then hidden.
    // This lets unit() and direction() run for a timer and a counter alike without meeting null
    // pointers.
    PLCInfoRgroupType->setVisible(!timer);
    PLCInfoRGroupUnit->setVisible(timer);

    (var.isEmpty() ? fixed : variableKind)->setChecked(true);
    // Called by hand because the connection is made afterwards, and because opening with a
    // variable never toggles the fixed button. It must follow the creation of the combo box and
    // the unit buttons, which it changes.
    PLCInfoRgroupValueTypeClick();
    // Listening to one button is enough: the two exclude one another, so choosing either changes
    // the state of fixed.
    connect(fixed, &QRadioButton::toggled, this, [this] { PLCInfoRgroupValueTypeClick(); });
    addButtons(layout, QStringLiteral("PLCInfoBitbtnOK"), QStringLiteral("PLCInfoBitbtnAnnuler"),
               QStringLiteral("PLCInfoBitbtnAide"), [this] { return PLCInfoBitbtnOKClick(); });
    PLCInfoEditName->setFocus();
    // With the whole name selected, typing replaces it.
    PLCInfoEditName->selectAll();
}

// Shows the one value field that fits the preset kind. A variable preset disables the units and
// moves them to ms, the unit that unit() reports in that case. Going back to a fixed preset
// enables them again but leaves ms checked, so an earlier choice of s or mn is lost.
void TPLCInfo::PLCInfoRgroupValueTypeClick()
{
    const bool isFixed = fixed->isChecked();
    PLCInfoCboxVar->setVisible(!isFixed);
    PLCInfoEditValue->setVisible(isFixed);
    PLCInfoRGroupUnit->setEnabled(isFixed);
    if (!isFixed)
        units[0]->setChecked(true);
}

// Gathers the raw state of the dialog for the checks without judging it. The number and the
// variable are both copied whichever kind is chosen, and kind tells which one counts.
BlockInput TPLCInfo::input() const
{
    BlockInput in;
    in.name = PLCInfoEditName->text();
    in.initialName = initialName_;
    in.kind = fixed->isChecked() ? PresetKind::Fixed : PresetKind::Variable;
    in.value = PLCInfoEditValue->text();
    in.variable = PLCInfoCboxVar->currentText();
    in.unit = units[1]->isChecked() ? 1 : units[2]->isChecked() ? 2 : 0;
    // The longest name allowed depends on the block type, since the generated lines differ for
    // timers and counters.
    in.nameRoom = TGeneCode::BlockNameRoom(kind_ == Kind::Timer ? TBlocType::TIMER : TBlocType::COUNTER);
    return in;
}

// The verdict names at most one field, so a dialog with several wrong entries reports them one at
// a time, on successive presses of OK.
bool TPLCInfo::PLCInfoBitbtnOKClick()
{
    const Verdict v = kind_ == Kind::Timer ? checkTimerInput(input(), nameTaken_) : checkCounterInput(input(), nameTaken_);
    switch (v.field) {
    case PresetField::None: return true;
    case PresetField::Name: refuseOn(PLCInfoEditName, v); break;
    case PresetField::Value: refuseOn(PLCInfoEditValue, v); break;
    // The combo box takes the call with a bare reason, as it has no characters to select.
    case PresetField::Variable: refuseOn(PLCInfoCboxVar, v.reason); break;
    }
    return false;
}

QString TPLCInfo::name() const { return PLCInfoEditName->text(); }
// The empty string is the mark of a fixed preset, the same convention by which the constructor
// picks the radio button from the block's variable.
QString TPLCInfo::variable() const { return fixed->isChecked() ? QString() : PLCInfoCboxVar->currentText(); }
TCount TPLCInfo::direction() const { return down->isChecked() ? TCount::Decompteur : TCount::Compteur; }

// With a variable preset the hidden number field is ignored and a constant is returned, 999 for a
// timer and 99999 for a counter. With a fixed one the text is converted again without looking at
// whether the reading succeeded, so this relies on OK having passed it.
int32_t TPLCInfo::value() const
{
    if (!fixed->isChecked())
        return kind_ == Kind::Timer ? 999 : 99999;
    return kind_ == Kind::Timer ? timerPreset(PLCInfoEditValue->text())
                                : int32_t(readInteger32(PLCInfoEditValue->text()).value);
}

// A variable preset gives ms directly. A fixed one turns the index of the checked button into its
// text, so the middle button, index 1, gives "s".
QString TPLCInfo::unit() const { return fixed->isChecked() ? timerUnitText(input().unit) : QStringLiteral("ms"); }

// ---------------------------------------------------------------- comment, free text

TPLCFicheCommentaire::TPLCFicheCommentaire(const QString& networkText, const QString& comment, QWidget* parent)
    : TLadderDialog(QStringLiteral("PLCFicheCommentaire"), parent)
{
    setTag(this, ladtext::CommentCaption);
    setWindowTitle(ReadString(ladtext::CommentCaption));
    auto* layout = new QVBoxLayout(this);
    PLCFicheCommentaireEditCommentaire =
        promptedField(this, layout, networkText, QStringLiteral("PLCFicheCommentaireSTextReseau"),
                      QStringLiteral("PLCFicheCommentaireEditCommentaire"), comment);
    // Qt cuts the text already in the field to this limit, so a stored comment of 300 characters
    // opens with its first 255.
    PLCFicheCommentaireEditCommentaire->setMaxLength(255);
    addButtons(layout, QStringLiteral("PLCFicheCommentaireBitbtnOK"), QStringLiteral("PLCFicheCommentaireBitbtnAnnuler"),
               QStringLiteral("PLCFicheCommentaireBitbtnAide"), [this] {
                   const Verdict v = checkTextRoom(PLCFicheCommentaireEditCommentaire->text(), 255);
                   if (!v.ok())
                       refuseOn(PLCFicheCommentaireEditCommentaire, v);
                   return v.ok();
               });
    PLCFicheCommentaireEditCommentaire->setFocus();
}

// The field already stops at 255 characters, so left() keeps the same bound here should the
// field's limit ever change.
QString TPLCFicheCommentaire::comment() const { return PLCFicheCommentaireEditCommentaire->text().left(255); }

TPLCFicheEditLibre::TPLCFicheEditLibre(const QString& prompt, const QString& text, int room, QWidget* parent)
    : TLadderDialog(QStringLiteral("PLCFicheEditLibre"), parent)
{
    setTag(this, ladtext::FreeTextCaption);
    setWindowTitle(ReadString(ladtext::FreeTextCaption));
    auto* layout = new QVBoxLayout(this);
    PLCFicheEditLibreEdit = promptedField(this, layout, prompt, QStringLiteral("PLCFicheEditLibreSText"),
                                          QStringLiteral("PLCFicheEditLibreEdit"), text);
    // This limit is separate from room. With a room of 200, for example, the field still accepts
    // 230 characters, and it is the check on OK that compares them with the room.
    PLCFicheEditLibreEdit->setMaxLength(255);
    // The lambda captures room by value, as the constructor's parameter is gone by the time OK is
    // pressed.
    addButtons(layout, QStringLiteral("PLCFicheEditLibreBitbtnOK"), QStringLiteral("PLCFicheEditLibreBitbtnAnnuler"),
               QStringLiteral("PLCFicheEditLibreBitbtnAide"), [this, room] {
                   const Verdict v = checkTextRoom(PLCFicheEditLibreEdit->text(), room);
                   if (!v.ok())
                       refuseOn(PLCFicheEditLibreEdit, v);
                   return v.ok();
               });
    PLCFicheEditLibreEdit->setFocus();
}

QString TPLCFicheEditLibre::text() const { return PLCFicheEditLibreEdit->text().left(255); }

// ---------------------------------------------------------------- go to, local name

TPLCFicheChercherReseau::TPLCFicheChercherReseau(int32_t current, int32_t networkCount, QWidget* parent)
    : TLadderDialog(QStringLiteral("PLCFicheChercherReseau"), parent)
{
    setTag(this, ladtext::GotoCaption);
    setWindowTitle(ReadString(ladtext::GotoCaption));
    auto* layout = new QVBoxLayout(this);
    PLCFicheEditNumRes = promptedField(this, layout, ReadString(ladtext::GotoPrompt),
                                       QStringLiteral("PLCFicheSTextRechRes"), QStringLiteral("PLCFicheEditNumRes"),
                                       QString::number(current));
    addButtons(layout, QStringLiteral("PLCFicheRechResBitbtnOK"), QStringLiteral("PLCFicheRechResBitbtnAnnuler"),
               QStringLiteral("PLCFicheRechResBitbtnAide"), [this, networkCount] {
                   const QString text = PLCFicheEditNumRes->text();
                   const NumberRead r = readInteger32(text);
                   // Text that does not read as a number is refused first, with just the offending
                   // characters selected; r.value has no use until this test has passed.
                   if (!r.ok) {
                       refuseOn(PLCFicheEditNumRes, numberRefusal(text, r), r.badPos, r.badLength);
                       return false;
                   }
                   // Networks are numbered from 1. In a diagram of 12 networks, "13" reads well
                   // but is refused here with both its characters selected, ready to be overtyped.
                   // With a count of 0 every number is refused.
                   if (r.value < 1 || r.value > networkCount) {
                       refuseOn(PLCFicheEditNumRes, diagramNetworks(networkCount), 0, int(text.size()));
                       return false;
                   }
                   return true;
               });
    PLCFicheEditNumRes->setFocus();
}

// Converts the text again instead of keeping the number found by the check. After OK it lies
// between 1 and the network count, which also makes the narrowing to 32 bits harmless.
int32_t TPLCFicheChercherReseau::number() const { return int32_t(readInteger32(PLCFicheEditNumRes->text()).value); }

TPLCEditeurVarLocale::TPLCEditeurVarLocale(const QStringList& names, int index, QWidget* parent)
    : TLadderDialog(QStringLiteral("PLCEditeurVarLocale"), parent)
{
    setTag(this, ladtext::LocalEditorCaption);
    setWindowTitle(ReadString(ladtext::LocalEditorCaption));
    auto* layout = new QVBoxLayout(this);
    // value() gives an empty string for an index outside the list, where operator[] would require
    // a valid one.
    PLCFicheEditVarLocale = edit(this, QStringLiteral("PLCFicheEditVarLocale"), names.value(index));
    PLCFicheEditVarLocale->setMaxLength(255);
    layout->addWidget(PLCFicheEditVarLocale);
    // The check works on the list as it was when the dialog opened: names is captured by value, so
    // later changes to the caller's list are not seen. The index goes along to tell which entry is
    // being edited.
    addButtons(layout, QStringLiteral("PLCFicheEditeurBitbtnOK"), QStringLiteral("PLCFicheEditeurBitbtnAnnuler"),
               QStringLiteral("PLCFicheEditeurBitbtnAide"), [this, names, index] {
                   const Verdict v = checkLocalName(PLCFicheEditVarLocale->text(), names, index,
                                                    TGeneCode::NameRoom(Tsource::VAR_LOC));
                   if (!v.ok())
                       refuseOn(PLCFicheEditVarLocale, v);
                   return v.ok();
               });
    PLCFicheEditVarLocale->setFocus();
}

QString TPLCEditeurVarLocale::name() const { return PLCFicheEditVarLocale->text(); }

// ---------------------------------------------------------------- print range

TPLCFicheImpression::TPLCFicheImpression(int networkCount, QWidget* parent)
    : TLadderDialog(QStringLiteral("PLCFicheImpression"), parent), networkCount_(networkCount)
{
    setTag(this, 74);
    setWindowTitle(ReadString(74));
    resize(360, 216);
    auto* layout = new QVBoxLayout(this);
    auto* heading = new QLabel(ReadString(75), this);
    heading->setObjectName(QStringLiteral("PLCPrintSTextMenu"));
    layout->addWidget(heading);
    // This button and the two below share the dialog as parent, so they form one exclusive group
    // although they sit in different layouts.
    PLCPrintRbtnTout = radio(this, QStringLiteral("PLCPrintRbtnTout"), ReadString(76));
    layout->addWidget(PLCPrintRbtnTout);
    auto* range = new QHBoxLayout;
    PLCPrintRbtnPartie = radio(this, QStringLiteral("PLCPrintRbtnPartie"), ReadString(77));
    PLCPrintEditPartie1 = edit(this, QStringLiteral("PLCPrintEditPartie1"), {});
    auto* to = new QLabel(ReadString(78), this);
    to->setObjectName(QStringLiteral("PLCPrintStextPartie"));
    PLCPrintEditPartie2 = edit(this, QStringLiteral("PLCPrintEditPartie2"), {});
    // The order of this list is the order on screen from left to right: the choice, the first
    // number, the word between, the last number.
    for (QWidget* w : std::initializer_list<QWidget*>{PLCPrintRbtnPartie, PLCPrintEditPartie1, to, PLCPrintEditPartie2})
        range->addWidget(w);
    layout->addLayout(range);
    auto* list = new QHBoxLayout;
    PLCPrintRbtnSelection = radio(this, QStringLiteral("PLCPrintRbtnSelection"), ReadString(79));
    PLCPrintEditSelection = edit(this, QStringLiteral("PLCPrintEditSelection"), {});
    list->addWidget(PLCPrintRbtnSelection);
    list->addWidget(PLCPrintEditSelection);
    layout->addLayout(list);
    auto* memo = new QLabel(ReadString(80), this);
    memo->setObjectName(QStringLiteral("PLCPrintMemoSelection"));
    memo->setWordWrap(true);
    layout->addWidget(memo);
    PLCPrintTbtnConfig = button(this, QStringLiteral("PLCPrintTbtnConfig"), ReadString(81), 81);
    layout->addWidget(PLCPrintTbtnConfig);
    // Opens the printer setup over this dialog and leaves the range fields and the choice as they
    // are.
    connect(PLCPrintTbtnConfig, &QPushButton::clicked, this, [this] { RunPrinterSetup(this); });
    // A line edit has no clicked signal, so the dialog watches the events of the three fields
    // itself and handles them in eventFilter.
    for (QLineEdit* e : {PLCPrintEditPartie1, PLCPrintEditPartie2, PLCPrintEditSelection})
        e->installEventFilter(this);
    // Printing everything is the initial choice, and it needs no field to be filled in.
    PLCPrintRbtnTout->setChecked(true);
    addButtons(layout, QStringLiteral("PLCPrintBitbtnOK"), QStringLiteral("PLCPrintBitbtnAnnuler"),
               QStringLiteral("PLCPrintBitbtnAide"), [this] { return PLCPrintBitbtnOKClick(); });
}

// A click in a range field chooses the range and empties the list; a click
// in the list field chooses the list and empties the range.
bool TPLCFicheImpression::eventFilter(QObject* watched, QEvent* event)
{
    // Only mouse presses change the choice. Reaching a field with the Tab key leaves the radio
    // buttons and the other fields untouched.
    if (event->type() == QEvent::MouseButtonPress) {
        if (watched == PLCPrintEditSelection) {
            PLCPrintRbtnSelection->setChecked(true);
            PLCPrintEditPartie1->clear();
            PLCPrintEditPartie2->clear();
        } else if (watched == PLCPrintEditPartie1 || watched == PLCPrintEditPartie2) {
            PLCPrintRbtnPartie->setChecked(true);
            PLCPrintEditSelection->clear();
        }
    }
    // The press is passed on to the base class and not swallowed, so the field still places its
    // cursor.
    return TLadderDialog::eventFilter(watched, event);
}

bool TPLCFicheImpression::PLCPrintBitbtnOKClick()
{
    // When all networks are chosen neither check runs, and v keeps its initial state, which has to
    // count as ok for OK to close the dialog.
    PrintFieldVerdict v;
    if (PLCPrintRbtnPartie->isChecked())
        v = checkPrintRange(PLCPrintEditPartie1->text(), PLCPrintEditPartie2->text(), networkCount_);
    else if (PLCPrintRbtnSelection->isChecked())
        v = checkPrintList(PLCPrintEditSelection->text(), networkCount_);
    if (v.ok())
        return true;
    // The verdict's field number indexes this array, so its order must stay in step with the
    // numbers checkPrintRange and checkPrintList report: 0 and 1 for the ends of the range, 2 for
    // the list.
    QLineEdit* fields[] = {PLCPrintEditPartie1, PLCPrintEditPartie2, PLCPrintEditSelection};
    refuseOn(fields[v.field], v.reason, v.selStart, v.selLength);
    return false;
}

// Reads the same fields as the OK check, under the same radio buttons, and passes the same network
// count. With "3" and "7" in the range fields, printRange receives 3 and 7. Whether the numbers
// read correctly is not tested again.
QList<int> TPLCFicheImpression::selection() const
{
    if (PLCPrintRbtnPartie->isChecked())
        return printRange(int(readInteger32(PLCPrintEditPartie1->text()).value),
                          int(readInteger32(PLCPrintEditPartie2->text()).value), networkCount_);
    if (PLCPrintRbtnSelection->isChecked())
        return printList(PLCPrintEditSelection->text(), networkCount_);
    // Reached when neither the range nor the list is chosen, so texts left in those fields have no
    // effect.
    return printAll(networkCount_);
}
