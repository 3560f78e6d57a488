/*
 * Builds and runs the dialogs of the digital input and output cards from one table row per model.
 * The row decides the number of blocs, the filter and the fault box; Record then maps the model's
 * own fields to pointers, so that loading, storing, masking and printing share the same loops over
 * blocs and eight channels. Clicks on inversion and output boxes go to the controller through
 * Request and are undone when it fails, while StatusTick shows the states coming back. The input
 * dialog adds the rules of the filter, the output dialog the forcing of one output.
 */
#include "cards/DigitalDialogs.h"

#include "cards/Commands.h"
#include "model/project/CardList.h"
#include "model/services/Language.h"
#include "platform/Beep.h"
#include "platform/NumberFormat.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

namespace cards {

namespace {

// Text numbers of the controls.
enum : int {
    kBlocNameText = 27, kCardPageText = 76, kBlocPageText = 77, kFilterText = 78, kAffectText = 79,
    kPrintText = 106, kStateText = 107, kInputNumberText = 131, kNameText = 132, kInvertText = 133,
    kSoftText = 134, kHardText = 135, kOutputNumberText = 136, kHelpText = 3,
};

constexpr int kParamInvertMask = 1;   // inversion mask of an I/O card
constexpr int kParamFilter = 2;       // input filter, ms

// The Filter field of a record variant.
template <auto Variant>
constexpr TRecordValue filterOf()
{
    // The template argument is a pointer to the model's member of TCard, so one definition serves
    // the three input cards. The cast to a byte relies on the field's own limits, 0 to 255 and
    // whole numbers.
    return {[](const TCard& c) { return double((c.*Variant).Filter); },
            [](TCard& c, double v) { (c.*Variant).Filter = uint8_t(v); }};
}

// The values are matched to the members by position, so a new member must be added at the same
// place in every row. Output rows leave the filter accessors empty, and they must not be called
// for those models.
const TDigitalFamily kFamilies[] = {
    // model, blocs, form text, design caption, translated, caption, inputs,
    // after commit, after Escape, close shows card page, bloc 2 on change, name capacity, fault,
    // filter field, print: headings, filter, first lines
    {TModel::KXCCard, 1, 68, "8 entrées Tout ou rien", true, TCaption::TextAndName, true,
     TFocus::FirstName, TFocus::Unchanged, false, false, 255, false, filterOf<&TCard::KXC>(), {0, 0, 0}, 0.42, {0.22, 0, 0}},
    {TModel::KXDCard, 2, 69, "16 entrées Tout ou rien", false, TCaption::NameAlone, true,
     TFocus::Notebook, TFocus::Notebook, true, false, 255, false, filterOf<&TCard::KXD>(), {0.2, 0.42, 0}, 0.64,
     {0.22, 0.44, 0}},
    {TModel::KXECard, 3, 137, "24 entrées Tout ou rien", true, TCaption::TextAndName, true,
     TFocus::Notebook, TFocus::Notebook, false, true, TKXE::kInputNameCapacity, false, filterOf<&TCard::KXE>(),
     {0.2, 0.42, 0.64}, 0.86,
     {0.22, 0.44, 0.66}},
    {TModel::KXFCard, 1, 70, "8 sorties Tout ou rien", false, TCaption::NameAlone, false,
     TFocus::Form, TFocus::Form, false, false, 255, true, {}, {0, 0, 0}, 0, {0.22, 0, 0}},
    {TModel::KXGCard, 2, 71, "16 sorties Tout ou rien", true, TCaption::TextAndName, false,
     TFocus::Form, TFocus::Form, false, false, 255, false, {}, {0.2, 0.42, 0}, 0, {0.22, 0.44, 0}},
};

TFrameSpec frameSpec(const TDigitalFamily& f)
{
    TFrameSpec spec;
    spec.formTag = f.formTag;
    spec.designCaption = f.designCaption;
    spec.translateForm = f.translateForm;
    spec.caption = f.caption;
    return spec;
}

QLabel* label(QWidget* parent, const QString& name, int tag, const QString& design)
{
    auto* l = new QLabel(design, parent);
    l->setObjectName(name);
    // Tag 0 stands for a label without a text number, such as a unit, a channel number or a state.
    if (tag)
        setTag(l, tag);
    return l;
}

QPushButton* button(QWidget* parent, const QString& name, int tag, const QString& design)
{
    auto* b = new QPushButton(design, parent);
    b->setObjectName(name);
    setTag(b, tag);
    return b;
}

} // namespace

const TDigitalFamily* digitalFamily(TModel model)
{
    // A null result tells MakeDialog that the model is not a digital card. The pointer leads into
    // the static table and stays valid for the whole run.
    for (const TDigitalFamily& f : kFamilies)
        if (f.model == model)
            return &f;
    return nullptr;
}

// Build comes first, because TranslateBlocs writes to the tabs and group boxes it creates.
TDigitalDialog::TDigitalDialog(const TDigitalFamily& family) : TCardFrame(frameSpec(family)), family_(family)
{
    Build();
    TranslateBlocs();
}

QString TDigitalDialog::Prefix(int bloc) const
{
    // The prefix keeps object names apart when there are several blocs: the first input's name
    // field is Input1Edit on a one-bloc card and Bloc2Input1Edit in the second bloc of a larger
    // one.
    return family_.blocs == 1 ? QString() : QStringLiteral("Bloc%1").arg(bloc + 1);
}

void TDigitalDialog::Build()
{
    auto* layout = new QVBoxLayout(this);
    QWidget* single = nullptr;
    if (family_.blocs > 1) {
        notebook_ = new QTabWidget(this);
        notebook_->setObjectName(QStringLiteral("TabbedNotebook"));
        layout->addWidget(notebook_);
        cardPage_ = new QWidget;
        // The card page has to be the first tab: bloc k sits at tab k + 1, and TranslateBlocs and
        // Prepare count on that.
        notebook_->addTab(cardPage_, QString());
        BuildCardPage(cardPage_);
        for (int k = 0; k < family_.blocs; ++k) {
            auto* page = new QWidget;
            notebook_->addTab(page, QString());
            BuildBloc(k, page);
        }
        GuardPages(notebook_, true);
    } else {
        single = new QWidget(this);
        layout->addWidget(single);
        // A card with one bloc has no notebook, so its only page also serves as the card page.
        cardPage_ = single;
        BuildBloc(0, single);
    }
    // Lets the form itself take the keyboard focus, so that focus can rest on no field at all.
    setFocusPolicy(Qt::StrongFocus);
}

void TDigitalDialog::BuildCardPage(QWidget* page)
{
    auto* grid = new QGridLayout(page);
    int row = 0;
    for (int k = 0; k < family_.blocs; ++k) {
        auto* group = new QGroupBox(page);
        group->setObjectName(QStringLiteral("CardBloc%1GroupBox").arg(k + 1));
        blocGroups_[size_t(k)] = group;
        auto* h = new QHBoxLayout(group);
        h->addWidget(label(group, QStringLiteral("CardBloc%1NameLabel").arg(k + 1), kBlocNameText, QStringLiteral("Nom")));
        auto* edit = new QLineEdit(group);
        // StoreCardPage finds the field again by this name, so the two must change together.
        edit->setObjectName(QStringLiteral("Bloc%1NameEdit").arg(k + 1));
        edit->setMaxLength(255);
        h->addWidget(edit);
        blocNames_[size_t(k)] = edit;
        grid->addWidget(group, row++, 0, 1, 3);
        if (k == 1 && family_.bloc2NameRefusesOnChange) {
            // This signal comes from the user's typing and not from setText, so loading the name
            // cannot cause a refusal.
            connect(edit, &QLineEdit::textEdited, this, [this] {
                if (Busy())
                    RefuseWhileBusy();
            });
        } else {
            BindFreeText(edit, TFocus::Form);
        }
    }
    // Input cards with several blocs have their filter here; the one-bloc input card gets it in
    // BuildBloc. Either way it is created once.
    if (family_.inputs) {
        grid->addLayout(BuildFilter(page), row++, 0, 1, 3);
    }
    auto* print = button(page, QStringLiteral("CardPrintButton"), kPrintText, QStringLiteral("Imprimer"));
    auto* help = button(page, QStringLiteral("CardHelpButton"), kHelpText, QStringLiteral("Aide"));
    grid->addWidget(print, row, 0);
    grid->addWidget(help, row, 1);
    BindPrintHelp(print, help);
}

// The filter's label, field and unit.
QLayout* TDigitalDialog::BuildFilter(QWidget* page)
{
    // The label is kept because PrintLines prints its text, and because its absence marks a card
    // without a filter.
    filterLabel_ = label(page, QStringLiteral("FilterLabel"), kFilterText, QStringLiteral("Filtre"));
    filterEdit_ = new QLineEdit(page);
    filterEdit_->setObjectName(QStringLiteral("FilterEdit"));
    auto* h = new QHBoxLayout;
    h->addWidget(filterLabel_);
    h->addWidget(filterEdit_);
    h->addWidget(label(page, QStringLiteral("FilterUnitLabel"), 0, QStringLiteral("ms")));
    return h;
}

// Lays out one bloc as two groups side by side, names and inversions on the left and states on the
// right, and keeps the widgets of each channel under the same bloc and channel indexes that Record
// uses.
QWidget* TDigitalDialog::BuildBloc(int k, QWidget* page)
{
    const QString p = Prefix(k);
    const QString what = family_.inputs ? QStringLiteral("Input") : QStringLiteral("Output");
    auto* outer = new QGridLayout(page);
    auto* affect = new QGroupBox(page);
    affect->setObjectName(p + QStringLiteral("AffectGroupBox"));
    setTag(affect, kAffectText);
    auto* state = new QGroupBox(page);
    state->setObjectName(p + QStringLiteral("StateGroupBox"));
    setTag(state, kStateText);
    outer->addWidget(affect, 0, 0);
    outer->addWidget(state, 0, 1);
    auto* a = new QGridLayout(affect);
    auto* s = new QGridLayout(state);
    a->addWidget(label(affect, p + what + QStringLiteral("Label"), family_.inputs ? kInputNumberText : kOutputNumberText,
                       family_.inputs ? QStringLiteral("Entrée") : QStringLiteral("Sortie")), 0, 0);
    a->addWidget(label(affect, p + QStringLiteral("NameLabel"), kNameText, QStringLiteral("Nom")), 0, 1);
    invertLabels_[size_t(k)] = label(affect, p + QStringLiteral("InvertLabel"), kInvertText, QStringLiteral("Inversion"));
    a->addWidget(invertLabels_[size_t(k)], 0, 2);
    s->addWidget(label(state, p + QStringLiteral("SoftLabel"), kSoftText, QStringLiteral("Logique")), 0, 0);
    s->addWidget(label(state, p + QStringLiteral("HardLabel"), kHardText, QStringLiteral("Physique")), 0, 1);
    for (int n = 0; n < 8; ++n) {
        const QString stem = p + what + QString::number(n + 1);
        // The numbers shown run on across the blocs, though object names restart at 1: the first
        // channel of the second bloc shows 8 + 0 + 1 = 9.
        a->addWidget(label(affect, stem + QStringLiteral("Panel"), 0, QString::number(8 * k + n + 1)), n + 1, 0);
        auto* name = new QLineEdit(affect);
        name->setObjectName(stem + QStringLiteral("Edit"));
        name->setMaxLength(255);
        BindFreeText(name, family_.inputs ? TFocus::Unchanged : TFocus::Form);
        a->addWidget(name, n + 1, 1);
        auto* invert = new QCheckBox(affect);
        invert->setObjectName(stem + QStringLiteral("CheckBox"));
        // The clicked signal is sent for the user's action and not for setChecked, so filling the
        // box from the record sends nothing to the controller.
        connect(invert, &QCheckBox::clicked, this, [this, invert] { InvertClicked(invert); });
        a->addWidget(invert, n + 1, 2);
        AddOptionBox(invert);
        auto* logic = label(state, stem + QStringLiteral("LogicState"), 0, QStringLiteral("False"));
        s->addWidget(logic, n + 1, 0);
        auto* hard = new QCheckBox(state);
        hard->setObjectName(stem + QStringLiteral("HardState"));
        // ChannelClicked reads this property back: the third channel of the second bloc is 8 + 2 =
        // bit 10.
        hard->setProperty("bit", 8 * k + n);   // the output's bit: its tag in the design
        s->addWidget(hard, n + 1, 1);
        // An input's physical state can just be displayed, whereas clicking an output's box forces
        // that output.
        if (family_.inputs) {
            ShowOnly(hard);
        } else {
            connect(hard, &QCheckBox::clicked, this, [this, k, n] { ChannelClicked(k, n); });
            AddOptionBox(hard);
        }
        // The state rows line up with the name rows beside them.
        s->setRowMinimumHeight(n + 1, name->sizeHint().height());
        // Both grids need the same minimum, since they are laid out independently of each other.
        a->setRowMinimumHeight(n + 1, name->sizeHint().height());
        names_[size_t(k)][size_t(n)] = name;
        inverts_[size_t(k)][size_t(n)] = invert;
        logic_[size_t(k)][size_t(n)] = logic;
        hard_[size_t(k)][size_t(n)] = hard;
    }
    // Row 0 holds the two groups. Filter and fault each take a row when present, and the buttons
    // land on the first one left.
    int row = 1;
    if (family_.blocs == 1 && family_.inputs) {
        outer->addLayout(BuildFilter(page), row++, 0, 1, 2);
    }
    if (family_.fault) {
        auto* h = new QHBoxLayout;
        h->addWidget(label(page, QStringLiteral("FaultLabel"), 0, QStringLiteral("Défaut")));
        faultBox_ = new QCheckBox(page);
        faultBox_->setObjectName(QStringLiteral("FaultBitCheckBox"));
        ShowOnly(faultBox_);
        h->addWidget(faultBox_);
        outer->addLayout(h, row++, 0, 1, 2);
    }
    auto* print = button(page, family_.blocs == 1 ? QStringLiteral("PrintButton") : p + QStringLiteral("PrintButton"),
                         kPrintText, QStringLiteral("Imprimer"));
    auto* help = button(page, family_.blocs == 1 ? QStringLiteral("HelpButton") : p + QStringLiteral("HelpButton"),
                        kHelpText, QStringLiteral("Aide"));
    outer->addWidget(print, row, 0);
    outer->addWidget(help, row, 1);
    BindPrintHelp(print, help);
    return page;
}

// Texts made of a text and the bloc number: the notebook's tabs and the card
// page's group boxes.
void TDigitalDialog::TranslateBlocs()
{
    // Without a notebook there are neither tabs nor bloc groups to name.
    if (!notebook_)
        return;
    notebook_->setTabText(0, ReadString(kCardPageText));
    const QString bloc = ReadString(kBlocPageText);
    for (int k = 0; k < family_.blocs; ++k) {
        notebook_->setTabText(k + 1, bloc + QStringLiteral(" %1").arg(k + 1));
        // PrintLines reuses this title as the heading of the bloc.
        blocGroups_[size_t(k)]->setTitle(QStringLiteral(" %1 %2 ").arg(bloc).arg(k + 1));
    }
}

// Brings the dialog back to its starting state: bloc texts read afresh, card page in front and no
// edit pending.
void TDigitalDialog::Prepare()
{
    TranslateBlocs();
    if (notebook_)
        notebook_->setCurrentIndex(0);
    setBusy(false);
}

// Gathers pointers into the card's record, not copies, so writing through them changes the record
// itself. One-bloc models leave the bloc names unset, so callers look for the matching widget
// before following one.
TDigitalRecord TDigitalDialog::Record() const
{
    TCard& c = Card();
    TDigitalRecord r;
    switch (family_.model) {
    case TModel::KXCCard:
        r.names = {&c.KXC.InputName};
        r.inverts = {&c.KXC.InputInvert};
        break;
    case TModel::KXDCard:
        r.blocName = {&c.KXD.Bloc1Name, &c.KXD.Bloc2Name};
        r.names = {&c.KXD.Bloc1InputName, &c.KXD.Bloc2InputName};
        r.inverts = {&c.KXD.Bloc1InputInvert, &c.KXD.Bloc2InputInvert};
        break;
    case TModel::KXECard:
        r.blocName = {&c.KXE.Bloc1Name, &c.KXE.Bloc2Name, &c.KXE.Bloc3Name};
        r.names = {&c.KXE.Bloc1InputName, &c.KXE.Bloc2InputName, &c.KXE.Bloc3InputName};
        r.inverts = {&c.KXE.Bloc1InputInvert, &c.KXE.Bloc2InputInvert, &c.KXE.Bloc3InputInvert};
        break;
    case TModel::KXFCard:
        r.names = {&c.KXF.OutputName};
        r.inverts = {&c.KXF.OutputInvert};
        break;
    case TModel::KXGCard:
        r.blocName = {&c.KXG.Bloc1Name, &c.KXG.Bloc2Name};
        r.names = {&c.KXG.Bloc1OutputName, &c.KXG.Bloc2OutputName};
        r.inverts = {&c.KXG.Bloc1OutputInvert, &c.KXG.Bloc2OutputInvert};
        break;
    // The cases cover the five rows of the family table. A new row needs a case here too, or the
    // loops would have no fields to follow.
    default: break;
    }
    return r;
}

void TDigitalDialog::LoadFromCard()
{
    const TDigitalRecord r = Record();
    for (int k = 0; k < family_.blocs; ++k) {
        // One-bloc cards have no bloc name field, and their record no bloc name.
        if (blocNames_[size_t(k)])
            ShowText(blocNames_[size_t(k)], *r.blocName[size_t(k)]);
        for (int n = 0; n < 8; ++n) {
            ShowText(names_[size_t(k)][size_t(n)], (*r.names[size_t(k)])[size_t(n)]);
            SetCheckedQuietly(inverts_[size_t(k)][size_t(n)], (*r.inverts[size_t(k)])[size_t(n)]);
        }
    }
    // The filter is not among the fields set above; as a bound field it is left to LoadFields.
    LoadFields();
}

void TDigitalDialog::StoreToCard()
{
    const TStoreScope scope(*this);
    const TDigitalRecord r = Record();
    for (int k = 0; k < family_.blocs; ++k) {
        if (blocNames_[size_t(k)])
            StoreText(blocNames_[size_t(k)], *r.blocName[size_t(k)]);
        for (int n = 0; n < 8; ++n) {
            // The edit field accepts 255 characters on every card, so the family's own name
            // capacity is passed along for records that hold fewer.
            StoreText(names_[size_t(k)][size_t(n)], (*r.names[size_t(k)])[size_t(n)], family_.nameCapacity);
            (*r.inverts[size_t(k)])[size_t(n)] = inverts_[size_t(k)][size_t(n)]->isChecked();
        }
    }
    StoreFields();
}

// Reads the record and not the check boxes, so a click has to be stored before the mask is taken.
// The third channel of the second bloc sets bit 10, which is 1024. The largest card ends at bit
// 23, so the result is never negative.
int32_t TDigitalDialog::InvertMask() const
{
    const TDigitalRecord r = Record();
    uint32_t mask = 0;
    for (int k = 0; k < family_.blocs; ++k)
        for (int n = 0; n < 8; ++n)
            if ((*r.inverts[size_t(k)])[size_t(n)])
                mask |= 1u << (8 * k + n);
    return int32_t(mask);
}

void TDigitalDialog::SwitchToManual()
{
    if (filterEdit_)
        Colour(filterEdit_, kLimeColour);
    // Loading again replaces what the fields show with what the record holds before live mode
    // starts.
    LoadFromCard();
    TCardFrame::SwitchToManual();
}

void TDigitalDialog::SwitchToNormal()
{
    TCardFrame::SwitchToNormal();
    if (filterEdit_)
        Colour(filterEdit_, kSilverColour);
}

QWidget* TDigitalDialog::FirstNameField() const { return names_[0][0]; }

// Runs one request with the option boxes disabled and the dialog busy, so that no other click can
// start a second one meanwhile. A missing host counts as a failure. Freed is reported apart from
// Failed because callers undo their change on failure, and after Freed there is no widget left to
// undo it on.
TDigitalDialog::TOutcome TDigitalDialog::Request(const std::function<bool(THostContext&)>& send)
{
    EnableOptionBoxes(false);
    setBusy(true);
    THostContext* host = Host();
    const QPointer<TCardFrame> self(this);
    const bool ok = host && send(*host);
    // The guard is tested first: Released is a member and may be called just while the dialog
    // still exists.
    if (!self || Released())
        return TOutcome::Freed;   // freed while the request ran: the caller touches nothing more
    setBusy(false);
    EnableOptionBoxes(true);
    return ok ? TOutcome::Done : TOutcome::Failed;
}

void TDigitalDialog::InvertClicked(QCheckBox* box)
{
    if (!InvertAllowed())
        return;
    // The store has to precede InvertMask, which reads the record. Offline, the change is complete
    // at this point.
    StoreToCard();
    if (!Live())
        return;
    // The message carries the inversions of the whole card, not just the box that was clicked.
    const int32_t mask = InvertMask();
    const uint8_t slot = Slot();
    if (Request([&](THostContext& h) { return WriteLongParam(h, slot, kParamInvertMask, mask); }) == TOutcome::Failed) {
        // The box was disabled during the request, so flipping it restores the state before the
        // click. The second store then takes the refused inversion out of the record again.
        SetCheckedQuietly(box, !box->isChecked());
        StoreToCard();
        beep();
    }
}

void TDigitalDialog::StatusTick(const TCardStatus& status)
{
    for (int k = 0; k < family_.blocs; ++k) {
        for (int n = 0; n < 8; ++n) {
            // Byte k carries the logic states of bloc k, channel n at bit n. A byte of 5 shows the
            // first and third channels as True.
            const bool soft = (status.bytes[size_t(k)] >> n) & 1;
            logic_[size_t(k)][size_t(n)]->setText(soft ? QStringLiteral("True") : QStringLiteral("False"));
            // The physical state is the logic state, reversed when the channel is inverted: True
            // with inversion leaves the box unchecked. The box is set quietly, so that showing a
            // status does not count as a click.
            SetCheckedQuietly(hard_[size_t(k)][size_t(n)], soft != inverts_[size_t(k)][size_t(n)]->isChecked());
        }
    }
    // The box exists just for the family with the fault flag, so the status is read in the KXF
    // form for no other card.
    if (faultBox_)
        SetCheckedQuietly(faultBox_, status.KXFStatus().Fault);
}

// Prints from the record, so text that is typed but not yet stored does not appear. The group
// boxes, labels and titles supply the wording.
QList<TPrintLine> TDigitalDialog::PrintLines()
{
    QList<TPrintLine> lines;
    const TDigitalRecord r = Record();
    for (int k = 0; k < family_.blocs; ++k) {
        if (blocGroups_[size_t(k)])
            lines.append({0.1, family_.headingY[size_t(k)],
                          blocGroups_[size_t(k)]->title() + QStringLiteral(" :") + *r.blocName[size_t(k)], true});
    }
    // Testing the label also protects the call to the filter accessor, which is empty for output
    // cards.
    if (filterLabel_)
        lines.append({0.1, family_.filterY, filterLabel_->text() + u' ' + QString::number(family_.filter.get(Card())), true});
    for (int k = 0; k < family_.blocs; ++k) {
        const QString invert = invertLabels_[size_t(k)]->text();
        for (int n = 1; n <= 8; ++n) {
            // The first line sits one step below the base. The second bloc of a KXD card runs from
            // 0.44 + 0.02 = 0.46 to 0.60, which leaves room for its filter line at 0.64.
            const double y = family_.lineY[size_t(k)] + 0.02 * n;
            // Printed channel numbers restart at 1 in each bloc, unlike the running numbers in the
            // dialog.
            lines.append({0.1, y, Letter() + QString::number(n) + QStringLiteral(" :")});
            lines.append({0.2, y, (*r.names[size_t(k)])[size_t(n - 1)]});
            lines.append({0.4, y, invert + ((*r.inverts[size_t(k)])[size_t(n - 1)] ? QStringLiteral(" : On") : QStringLiteral(" : Off"))});
        }
    }
    return lines;
}

// ---------------------------------------------------------------------------

TInputDialog::TInputDialog(const TDigitalFamily& family) : TDigitalDialog(family)
{
    // The filter is a byte: a plain integer 0 to 255, so that what is stored
    // and sent is what was typed (2e2 is no filter of 2 ms).
    TEditField filter{"FilterEdit", 0, 255, true, TWrite::Byte, kParamFilter,
                      family.blocs == 1 ? TStore::Record : TStore::CardPage, TRefusal::BeepAndFocus,
                      family.afterCommit, family.afterEscape, false, family.filter};
    filter.wholeOnly = true;
    // The field already exists, as the base constructor has built the page; its rules are added
    // here because output cards have no filter.
    BindField(filterEdit_, filter);
    Colour(filterEdit_, kSilverColour);
}

// Stores the bloc names and the bound fields but leaves the channels alone, unlike StoreToCard. It
// suits cards with several blocs only: a one-bloc record has no bloc name to write to, and the
// constructor gives that card's filter TStore::Record instead.
void TInputDialog::StoreCardPage()
{
    const TStoreScope scope(*this);
    const TDigitalRecord r = Record();
    for (int k = 0; k < Family().blocs; ++k)
        StoreText(findChild<QLineEdit*>(QStringLiteral("Bloc%1NameEdit").arg(k + 1)), *r.blocName[size_t(k)]);
    StoreFields();
}

// Storing an inversion stores the whole dialog, bound fields included, so it has to wait until the
// filter's text is acceptable.
bool TInputDialog::InvertAllowed() const { return FieldAccepted(filterEdit_); }

bool TInputDialog::ValidateClose()
{
    if (InvertAllowed())
        return true;
    beep();
    // The page is changed before the focus is set, so that the field is on view when it receives
    // it.
    if (Family().closeShowsCardPage && Notebook())
        Notebook()->setCurrentWidget(CardPage());
    filterEdit_->setFocus();
    return false;
}

// ---------------------------------------------------------------------------

TOutputDialog::TOutputDialog(const TDigitalFamily& family) : TDigitalDialog(family) {}

void TOutputDialog::ChannelClicked(int bloc, int channel)
{
    QCheckBox* box = hard_[size_t(bloc)][size_t(channel)];
    // The running bit number goes to the controller, while bloc and channel serve to find the
    // inversion in the record.
    const int bit = box->property("bit").toInt();
    const bool inverted = (*Record().inverts[size_t(bloc)])[size_t(channel)];
    // Qt has already toggled the box, so it shows the physical state the user wants. Taking the
    // inversion out gives the logic value to send: checked on an inverted channel sends 0. This is
    // the reverse of what StatusTick does.
    const uint8_t value = uint8_t(box->isChecked() != inverted);
    // The card is addressed by its rank among the cards of its class, not by its slot.
    const uint8_t ordinal = ClassOrdinal();
    if (Request([&](THostContext& h) { return SetOutputBit(h, ordinal, uint8_t(bit), value); }) == TOutcome::Failed) {
        // A failed request puts the box back. The record needs no correction, since forcing an
        // output stores nothing in it.
        SetCheckedQuietly(box, !box->isChecked());
        beep();
    }
}

} // namespace cards
