/*
 * Builds the pages of the SSI encoder's dialog and moves values between their widgets and the
 * card's KXK record. The numeric edits are declared once, in kRows, which gives each its page,
 * bounds, live parameter and record accessors; the base class's LoadFields and StoreFields carry
 * them both ways. The axis unit and the clock divider have no row, so LoadFromCard and StoreToCard
 * handle them by hand. The status tick takes the other path, from the card's status to the manual
 * page, and stores nothing in the record.
 */
#include "cards/SsiEncoderDialog.h"

#include "cards/Commands.h"
#include "model/project/CardList.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QTabWidget>

namespace cards {

namespace {

// Text numbers for captions, handed over with a French text. kResolutionText and kPerRotationText
// serve the printed page only.
enum : int {
    kPages = 126, kResolutionText = 48, kPerRotationText = 49, kSignalsText = 129, kSensorText = 130,
    kInterfaceText = 146, kScaleText = 147, kPointsText = 148, kBitsText = 149, kForText = 151,
};
// Live parameter numbers, one for each row of kRows. The write kind beside each in the table
// matches the record field's width: the resolution, at most 65535, goes as a word into a uint16_t,
// and the bit count, at most 25, as a byte.
enum : uint8_t { kEncoderParam = 9, kBitsParam = 22, kPointsParam = 23, kUnitRevParam = 29, kZeroParam = 33 };

// The checked fields, in the order of their page's check.
const QList<TPageRow> kRows = {
    {"ProgramZeroEdit", 0, -kAnyNumber, kAnyNumber, false, false, "Invalid program zero", TWrite::Real, kZeroParam,
     {[](const TCard& c) { return c.KXK.ProgramZero; }, [](TCard& c, double v) { c.KXK.ProgramZero = v; }},
     {TFormat::General, 7, 2}, 0},
    {"NbPointEdit", 1, 0, kAnyNumber, true, false, "Invalid number of points", TWrite::Real, kPointsParam,
     {[](const TCard& c) { return c.KXK.ModuloValue; }, [](TCard& c, double v) { c.KXK.ModuloValue = v; }},
     {TFormat::General, 10, 0}, 0},
    {"EncoderResolutionEdit", 1, 1, 65535, false, true, "Invalid encoder resolution", TWrite::Word, kEncoderParam,
     {[](const TCard& c) { return double(c.KXK.EncoderResolution); },
      [](TCard& c, double v) { c.KXK.EncoderResolution = uint16_t(v); }},
     {}, 1},
    {"StepPerRotationEdit", 1, 0, kAnyNumber, true, false, "Invalid step per rotation", TWrite::Real, kUnitRevParam,
     {[](const TCard& c) { return c.KXK.UnitPerRevolution; }, [](TCard& c, double v) { c.KXK.UnitPerRevolution = v; }},
     {TFormat::General, 7, 2}, 0},
    {"NbBitEdit", 1, 1, 25, false, true, "Invalid number of bits", TWrite::Byte, kBitsParam,
     {[](const TCard& c) { return double(c.KXK.EncoderBits); }, [](TCard& c, double v) { c.KXK.EncoderBits = uint8_t(v); }},
     {}, 0},
};

} // namespace

// The pages are built before BindRows because the rows refer to edits by object name, and those
// edits are made by the page builders. Rows use page numbers 0 and 1, so the tab order must stay
// in step with the table; the manual page, 2, has no checked field.
TSsiEncoderDialog::TSsiEncoderDialog() : TAxisPages(EncoderFrameSpec())
{
    resize(504, 333);
    auto* layout = new QGridLayout(this);
    layout->addWidget(MakeNotebook(kPages));
    for (const char* name : {"Axe", "Codeur", "Manuel"})
        notebook_->addTab(new QWidget, QString::fromUtf8(name));
    BuildAxisPage(notebook_->widget(0), "PrintBitBtn");
    BuildEncoderPage(notebook_->widget(1));
    BuildManualPage(notebook_->widget(2));
    BindRows(kRows);
    CheckSettingsPages(2);
}

void TSsiEncoderDialog::BuildEncoderPage(QWidget* page)
{
    auto* v = new QVBoxLayout(page);
    auto* ssi = named(new QGroupBox(QStringLiteral(" Interface SSI")), "ModuloGroupBox", kInterfaceText);
    auto* g = new QGridLayout(ssi);
    // The number of points is stored in the record's ModuloValue, as a real although the row has
    // no decimals.
    g->addWidget(named(new QLabel(QStringLiteral("Nombre de points :")), "NbPointLabel", kPointsText), 0, 0);
    g->addWidget(MakeEdit("NbPointEdit"), 0, 1);
    g->addWidget(named(new QLabel(QStringLiteral("Nombre de bits :")), "NbBitLabel", kBitsText), 1, 0);
    g->addWidget(MakeEdit("NbBitEdit"), 1, 1);
    // The divider reports a change through this callback, which stores the whole dialog, not just
    // the divisor.
    divider_ = new TClockDivider(*this, 1, [this] { StoreToCard(); });
    divider_->Place(g, 2);
    auto* scale = named(new QGroupBox(QStringLiteral(" Echelle ")), "EncoderGroupBox", kScaleText);
    auto* e = new QGridLayout(scale);
    QLineEdit* resolution = MakeEdit("EncoderResolutionEdit");
    auto* points = named(new QLabel(QStringLiteral("points")), "EncoderResolutionUnitLabel");
    auto* per = named(new QLabel(QStringLiteral("pour")), "StepPerRotationLabel", kForText);
    QLineEdit* perRotation = MakeEdit("StepPerRotationEdit");
    auto* unit = named(new QLabel, "StepPerRotationUnitLabel");
    e->addWidget(resolution, 0, 0);
    e->addWidget(points, 0, 1);
    e->addWidget(per, 0, 2);
    e->addWidget(perRotation, 0, 3);
    e->addWidget(unit, 0, 4);
    AddUnitLabel(unit);
    // The row reads "[4096] points pour [10] mm": its words name its fields.
    NameByWords(resolution, {points});
    NameByWords(perRotation, {per, unit});
    v->addWidget(ssi);
    v->addWidget(scale);
    v->addStretch();
    v->addWidget(PrintHelp(QStringLiteral("Encoder"), "PrintBitBtn"));
}

void TSsiEncoderDialog::BuildManualPage(QWidget* page)
{
    auto* v = new QVBoxLayout(page);
    v->addWidget(MakePositionGroup());
    auto* capture = named(new QGroupBox(QStringLiteral(" Signaux ")), "ManualCaptureGroupBox", kSignalsText);
    auto* c = new QHBoxLayout(capture);
    c->addWidget(named(new QLabel(QStringLiteral("Capteur")), "SensorLabel", kSensorText));
    sensor_ = named(new QCheckBox, "SensorCheckBox");
    ShowOnly(sensor_);
    c->addWidget(sensor_);
    v->addWidget(capture);
    v->addStretch();
    v->addWidget(PrintHelp(QStringLiteral("Manual"), "PrintBitBtn"));
}

void TSsiEncoderDialog::LoadFromCard()
{
    TKXK& r = Card().KXK;
    // The zero is replaced in the record itself, before LoadFields runs, so the edit starts within
    // its row's lower bound of 1. Loading can therefore change the card's data.
    if (r.EncoderResolution == 0)
        r.EncoderResolution = 1;   // the card counts at least one point a revolution
    unit_->setCurrentIndex(int(r.AxisUnit));
    LoadFields();
    divider_->Load(r.EncoderDivisor);
}

void TSsiEncoderDialog::StoreToCard()
{
    const TStoreScope scope(*this);
    TKXK& r = Card().KXK;
    StoreFields();
    // A combo box without a selection gives index -1; the record then keeps the unit it had.
    if (unit_->currentIndex() >= 0 && unit_->currentIndex() <= 7)
        r.AxisUnit = TUnit(unit_->currentIndex());
    // The divisor is held in one byte, so the divider's stored value must not exceed 255.
    r.EncoderDivisor = uint8_t(divider_->Stored());
}

void TSsiEncoderDialog::LiveLook(bool live)
{
    ColourFields(live ? kLimeColour : kSilverColour);
    // The position and the divider's edit are not in kRows, so they are coloured separately.
    ColourAll({position_, divider_->Edit()}, live);
}

void TSsiEncoderDialog::StatusTick(const TCardStatus& status)
{
    const TKXKStatus s = status.KXKStatus();
    ShowPosition(s.Position);
    // The sensor is bit 4 of the flags: 0x10 ticks the box, 0x0F leaves it clear.
    SetCheckedQuietly(sensor_, (s.Flags >> 4) & 1);
}

// The lines follow the base's axis lines, 0.015 apart from 0.305 down. Values come from the
// widgets, not the record, so the page prints what the dialog shows.
QList<TPrintLine> TSsiEncoderDialog::PrintLines()
{
    const QString unit = unit_->currentText();
    return AxisPrintLines() + QList<TPrintLine>{
        {0.2, 0.305, TextOf("NbPointLabel") + u' ' + TextOf("NbPointEdit")},
        {0.2, 0.32, TextOf("NbBitLabel") + u' ' + TextOf("NbBitEdit")},
        {0.2, 0.335, TextOf("FreqLabel") + u' ' + divider_->Edit()->text() + QStringLiteral(" KHz")},
        {0.2, 0.35, ReadTextOr(kResolutionText, QStringLiteral("Résolution :")) + u' ' + TextOf("EncoderResolutionEdit")},
        {0.2, 0.365, ReadTextOr(kPerRotationText, QStringLiteral("Unité par tour :")) + u' ' + TextOf("StepPerRotationEdit") + u' ' + unit},
    };
}

} // namespace cards
