/*
 * Builds and runs a three-tab settings dialog for an encoder card, one class serving both series.
 * The constructor makes the axis, encoder and manual pages, then binds the edits and two check
 * boxes to their live parameters. LoadFromCard copies the card's record into the widgets and
 * StoreToCard copies them back, both on the member that Record() picks from newSeries_. StatusTick
 * refreshes the position and the signal boxes from the card's status, and LiveLook switches the
 * reset button and the colours.
 */
#include "cards/EncoderDialog.h"

#include "cards/Commands.h"
#include "model/project/CardList.h"
#include "platform/NumberFormat.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>

namespace cards {

namespace {

enum : int {
    kPages = 126, kEncoderGroupText = 47,
    kResolutionText = 48, kPerRotationText = 49, kInvertText = 50, kModuloGroupText = 51, kModuloText = 52,
    kModuloValueText = 53, kRazText = 110, kSignalsText = 129, kSensorText = 130,
    kRevolutionText = 157,
};
// Live parameters.
enum : uint8_t { kEncInvParam = 8, kEncoderParam = 9, kModuloParam = 22, kModValParam = 23, kUnitRevParam = 29, kZeroParam = 33 };

constexpr TFormat kGeneral7{TFormat::General, 7, 0};

// The record's fields, of the first series' member or of the new series' one.
template <TKXA TCard::*R>
struct Rec {
    // Static functions, so that a row can hold them as plain accessors; the member pointer is
    // fixed at compile time and each series gets its own set.
    static double zero(const TCard& c) { return (c.*R).ProgramZero; }
    static void setZero(TCard& c, double v) { (c.*R).ProgramZero = v; }
    static double modulo(const TCard& c) { return (c.*R).ModuloValue; }
    static void setModulo(TCard& c, double v) { (c.*R).ModuloValue = v; }
    static double resolution(const TCard& c) { return (c.*R).EncoderResolution; }
    // The cast keeps 16 bits, so the value must already be within the row's 0 to 65535: 70000
    // would be stored as 4464.
    static void setResolution(TCard& c, double v) { (c.*R).EncoderResolution = uint16_t(v); }
    static double perRev(const TCard& c) { return (c.*R).UnitPerRevolution; }
    // A unit per revolution of 0 is stored as 10, so this setter never leaves a zero in the
    // record.
    static void setPerRev(TCard& c, double v) { (c.*R).UnitPerRevolution = v == 0 ? 10 : v; }
};

// The four checked fields, in the order of their page's check.
template <TKXA TCard::*R>
QList<TPageRow> rows()
{
    using F = Rec<R>;
    // The names tie a row to its edit: they are the ones BuildEncoderPage gives to MakeEdit and
    // PrintLines reads back, so a renamed edit has to change in all of these places. The number
    // after the name is the notebook page, 0 for the axis and 1 for the encoder.
    return {
        {"ProgramZeroEdit", 0, -kAnyNumber, kAnyNumber, false, false, "Invalid program zero", TWrite::Real, kZeroParam,
         {F::zero, F::setZero}, kGeneral7, 0},
        {"ModuloValueEdit", 1, 0, kAnyNumber, true, false, "Invalid modulo value", TWrite::Real, kModValParam,
         {F::modulo, F::setModulo}, kGeneral7, 1000},
        {"EncoderResolutionEdit", 1, 0, 65535, true, true, "Invalid encoder resolution", TWrite::Word, kEncoderParam,
         {F::resolution, F::setResolution}, TFormat{}, 1},
        {"StepPerRotationEdit", 1, 0, 65535, true, false, "Invalid step per rotation", TWrite::Real, kUnitRevParam,
         {F::perRev, F::setPerRev}, kGeneral7, 10},
    };
}

} // namespace

TEncoderDialog::TEncoderDialog(bool newSeries) : TAxisPages(EncoderFrameSpec()), newSeries_(newSeries)
{
    resize(500, 319);
    auto* layout = new QGridLayout(this);
    layout->addWidget(MakeNotebook(kPages));
    const char* names[] = {"Axe", "Codeur", "Manuel"};
    for (const char* name : names)
        notebook_->addTab(new QWidget, QString::fromUtf8(name));
    BuildAxisPage(notebook_->widget(0));
    BuildEncoderPage(notebook_->widget(1));
    BuildManualPage(notebook_->widget(2));
    // The series is chosen here once for the rows, while Record() chooses it again on each call.
    // Both must name the same member, or the edits and the check boxes would work on different
    // records.
    BindRows(newSeries ? rows<&TCard::KXP>() : rows<&TCard::KXA>());
    CheckSettingsPages(2);
    // invert_ and modulo_ are null until BuildEncoderPage has run, so these bindings have to
    // follow the page building.
    BindBitBox(invert_, 1, kEncInvParam);
    BindBitBox(modulo_, 1, kModuloParam);
}

void TEncoderDialog::BuildEncoderPage(QWidget* page)
{
    auto* v = new QVBoxLayout(page);
    auto* encoder = named(new QGroupBox(QStringLiteral(" Codeur ")), "EncoderGroupBox", kEncoderGroupText);
    auto* g = new QGridLayout(encoder);
    g->addWidget(named(new QLabel(QStringLiteral("Résolution :")), "EncoderResolutionLabel", kResolutionText), 0, 0);
    g->addWidget(MakeEdit("EncoderResolutionEdit"), 0, 1);
    g->addWidget(named(new QLabel(QStringLiteral("points")), "EncoderResolutionUnitLabel"), 0, 2);
    g->addWidget(named(new QLabel(QStringLiteral("Unité par tour :")), "StepPerRotationLabel", kPerRotationText), 1, 0);
    g->addWidget(MakeEdit("StepPerRotationEdit"), 1, 1);
    auto* perRev = named(new QLabel, "StepPerRotationUnitLabel");
    g->addWidget(perRev, 1, 2);
    AddUnitLabel(perRev, kRevolutionText);
    invert_ = named(new QCheckBox(QStringLiteral("Inversion de sens du codeur")), "EncoderInvertCheckBox", kInvertText);
    g->addWidget(invert_, 2, 0, 1, 3);
    auto* modulo = named(new QGroupBox(QStringLiteral(" Modulo ")), "ModuloGroupBox", kModuloGroupText);
    auto* m = new QGridLayout(modulo);
    modulo_ = named(new QCheckBox(QStringLiteral("Axe modulo")), "ModuloCheckBox", kModuloText);
    m->addWidget(modulo_, 0, 0, 1, 2);
    m->addWidget(named(new QLabel(QStringLiteral("Valeur :")), "ModuloValueLabel", kModuloValueText), 1, 0);
    m->addWidget(MakeEdit("ModuloValueEdit"), 1, 1);
    v->addWidget(encoder);
    v->addWidget(modulo);
    v->addStretch();
    v->addWidget(PrintHelp(QStringLiteral("Encoder")));
}

void TEncoderDialog::BuildManualPage(QWidget* page)
{
    auto* v = new QVBoxLayout(page);
    QGroupBox* position = MakePositionGroup();
    // The cast is unchecked: it relies on MakePositionGroup giving its group a horizontal box
    // layout.
    auto* p = static_cast<QHBoxLayout*>(position->layout());
    raz_ = named(new QPushButton(QStringLiteral("Raz")), "RazButton", kRazText);
    // Starts disabled; LiveLook enables it when the dialog goes live.
    raz_->setEnabled(false);
    p->addWidget(raz_);
    connect(raz_, &QPushButton::clicked, this, [this] {
        // Without a host the click does nothing.
        if (THostContext* host = Host())
            Motion(*host, TMotion::ResetPosition);
    });
    auto* capture = named(new QGroupBox(QStringLiteral(" Signaux ")), "ManualCaptureGroupBox", kSignalsText);
    auto* c = new QGridLayout(capture);
    c->addWidget(named(new QLabel(QStringLiteral(" Z           ")), "ABZ"), 0, 0);
    // The order of appending matters: StatusTick shows flag bit 3 + i in signals_[i], so Z has to
    // come first and the sensors after it in number order.
    signals_.append(named(new QCheckBox, "ZCheckBox"));
    c->addWidget(signals_.back(), 0, 1);
    const int sensors = newSeries_ ? 2 : 1;
    for (int i = 1; i <= sensors; ++i) {
        const QString stem = newSeries_ ? QStringLiteral("Sensor%1").arg(i) : QStringLiteral("Sensor");
        auto* label = new QLabel(QStringLiteral("Capteur"));
        label->setObjectName(stem + QStringLiteral("Label"));
        // The single sensor's label takes its text by number. The new series' two labels need a
        // number after the text, so LoadFromCard composes them instead.
        if (!newSeries_)
            setTag(label, kSensorText);
        c->addWidget(label, i, 0);
        auto* box = new QCheckBox;
        box->setObjectName(stem + QStringLiteral("CheckBox"));
        c->addWidget(box, i, 1);
        signals_.append(box);
    }
    for (QCheckBox* box : signals_)
        ShowOnly(box);
    v->addWidget(position);
    v->addWidget(capture);
    v->addStretch();
    v->addWidget(PrintHelp(QStringLiteral("Manual")));
}

// Returns a reference into the card itself, so whatever a caller writes through it changes the
// card's record at once, even from this const method.
TKXA& TEncoderDialog::Record() const { return newSeries_ ? Card().KXP : Card().KXA; }

void TEncoderDialog::LoadFromCard()
{
    TKXA& r = Record();
    // The correction is made in the record before LoadFields runs, so merely loading a card turns
    // a resolution of 0 into 1, without any StoreToCard.
    if (r.EncoderResolution == 0)
        r.EncoderResolution = 1;   // the card counts at least one point a revolution
    unit_->setCurrentIndex(int(r.AxisUnit));
    LoadFields();
    SetCheckedQuietly(invert_, r.EncoderInvert);
    SetCheckedQuietly(modulo_, r.AxisModulo);
    // The result of findChild is used directly, so these names must stay the ones BuildManualPage
    // sets. With the fallback text the labels read "Capteur 1" and "Capteur 2".
    if (newSeries_)
        for (int i = 1; i <= 2; ++i)
            findChild<QLabel*>(QStringLiteral("Sensor%1Label").arg(i))
                ->setText(ReadTextOr(kSensorText, QStringLiteral("Capteur")) + QStringLiteral(" %1").arg(i));
}

void TEncoderDialog::StoreToCard()
{
    const TStoreScope scope(*this);
    TKXA& r = Record();
    StoreFields();
    // A combo box with nothing selected has index -1; outside 0 to 7 the record keeps the unit it
    // had.
    if (unit_->currentIndex() >= 0 && unit_->currentIndex() <= 7)
        r.AxisUnit = TUnit(unit_->currentIndex());
    r.EncoderInvert = invert_->isChecked();
    r.AxisModulo = modulo_->isChecked();
}

void TEncoderDialog::LiveLook(bool live)
{
    raz_->setEnabled(live);
    ColourFields(live ? kLimeColour : kSilverColour);
    ColourAll({position_}, live);
}

void TEncoderDialog::StatusTick(const TCardStatus& status)
{
    const TKXAStatus s = status.KXAStatus();
    ShowPosition(s.Position);
    // Flags of 0x28 has bits 3 and 5 set: Z is shown on, the first sensor (bit 4) off and the new
    // series' second sensor on. The first series has two boxes and stops at bit 4.
    for (int i = 0; i < signals_.size(); ++i)
        SetCheckedQuietly(signals_[i], (s.Flags >> (3 + i)) & 1);
}

QList<TPrintLine> TEncoderDialog::PrintLines()
{
    // The unit comes from the combo box, not the record, so the page carries the unit now
    // selected. These lines follow the axis page's own and step down by 0.015, from 0.305 to
    // 0.365.
    const QString unit = unit_->currentText();
    return AxisPrintLines() + QList<TPrintLine>{
        {0.2, 0.305, OnOff(modulo_)},
        {0.2, 0.32, TextOf("ModuloValueLabel") + u' ' + TextOf("ModuloValueEdit") + u' ' + unit},
        {0.2, 0.335, TextOf("EncoderResolutionLabel") + u' ' + TextOf("EncoderResolutionEdit")},
        {0.2, 0.35, TextOf("StepPerRotationLabel") + u' ' + TextOf("StepPerRotationEdit") + u' ' + unit},
        {0.2, 0.365, OnOff(invert_)},
    };
}

} // namespace cards
