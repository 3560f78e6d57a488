#include "cards/SsiEncoderDialog.h"

#include "cards/Commands.h"
#include "model/project/CardList.h"
#include "platform/Beep.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QTabWidget>
#include <QToolButton>
#include <array>
#include <algorithm>

namespace cards {

namespace {

enum : int {
    kPages = 126, kResolutionText = 48, kPerRotationText = 49, kSignalsText = 129, kSensorText = 130,
    kInterfaceText = 146, kScaleText = 147, kPointsText = 148, kBitsText = 149, kFreqText = 150, kForText = 151,
};
enum : uint8_t { kDividerParam = 8, kEncoderParam = 9, kBitsParam = 22, kPointsParam = 23, kUnitRevParam = 29, kZeroParam = 33 };

constexpr std::array<int, 7> kDividers = {5, 7, 10, 12, 16, 25, 50};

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

int StepClockDivider(int divider, bool down)
{
    const auto it = std::find(kDividers.begin(), kDividers.end(), divider);
    if (it == kDividers.end())
        return 16;
    const auto i = it - kDividers.begin();
    return down ? kDividers[size_t(std::min<long>(i + 1, 6))] : kDividers[size_t(std::max<long>(i - 1, 0))];
}

int LoadedClockDivider(int stored)
{
    return std::find(kDividers.begin(), kDividers.end(), stored) == kDividers.end() ? 16 : stored;
}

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
    g->addWidget(named(new QLabel(QStringLiteral("Nombre de points :")), "NbPointLabel", kPointsText), 0, 0);
    g->addWidget(MakeEdit("NbPointEdit"), 0, 1);
    g->addWidget(named(new QLabel(QStringLiteral("Nombre de bits :")), "NbBitLabel", kBitsText), 1, 0);
    g->addWidget(MakeEdit("NbBitEdit"), 1, 1);
    g->addWidget(named(new QLabel(QStringLiteral("Fréquence :")), "FreqLabel", kFreqText), 2, 0);
    freq_ = MakeDisplay("FreqEdit");
    freq_->setReadOnly(true);
    g->addWidget(freq_, 2, 1);
    spin_ = named(new QWidget, "FreqSpinButton");
    auto* s = new QVBoxLayout(spin_);
    s->setContentsMargins(0, 0, 0, 0);
    s->setSpacing(0);
    for (const bool down : {false, true}) {
        auto* b = named(new QToolButton, down ? "FreqSpinButtonDown" : "FreqSpinButtonUp");
        b->setArrowType(down ? Qt::DownArrow : Qt::UpArrow);
        b->setFixedHeight(11);
        connect(b, &QToolButton::clicked, this, [this, down] { StepDivider(down); });
        s->addWidget(b);
    }
    g->addWidget(spin_, 2, 2);
    g->addWidget(named(new QLabel(QStringLiteral("KHz")), "FreqUnitLabel"), 2, 3);
    auto* scale = named(new QGroupBox(QStringLiteral(" Echelle ")), "EncoderGroupBox", kScaleText);
    auto* e = new QGridLayout(scale);
    e->addWidget(MakeEdit("EncoderResolutionEdit"), 0, 0);
    e->addWidget(named(new QLabel(QStringLiteral("points")), "EncoderResolutionUnitLabel"), 0, 1);
    e->addWidget(named(new QLabel(QStringLiteral("pour")), "StepPerRotationLabel", kForText), 0, 2);
    e->addWidget(MakeEdit("StepPerRotationEdit"), 0, 3);
    auto* unit = named(new QLabel, "StepPerRotationUnitLabel");
    e->addWidget(unit, 0, 4);
    AddUnitLabel(unit);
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
    sensor_->setAttribute(Qt::WA_TransparentForMouseEvents);   // a display
    c->addWidget(sensor_);
    v->addWidget(capture);
    v->addStretch();
    v->addWidget(PrintHelp(QStringLiteral("Manual"), "PrintBitBtn"));
}

void TSsiEncoderDialog::ShowFrequency() { freq_->setText(QString::number(ClockKHz(divider_))); }

void TSsiEncoderDialog::LoadFromCard()
{
    TKXK& r = Card().KXK;
    if (r.EncoderResolution == 0)
        r.EncoderResolution = 1;   // the card counts at least one point a revolution
    unit_->setCurrentIndex(int(r.AxisUnit));
    LoadFields();
    divider_ = LoadedClockDivider(r.EncoderDivisor);
    ShowFrequency();
}

void TSsiEncoderDialog::StoreToCard()
{
    TKXK& r = Card().KXK;
    StoreFields();
    if (unit_->currentIndex() >= 0 && unit_->currentIndex() <= 7)
        r.AxisUnit = TUnit(unit_->currentIndex());
    r.EncoderDivisor = uint8_t(divider_);
    MarkModified();
}

void TSsiEncoderDialog::StepDivider(bool down)
{
    if (Busy()) {
        RefuseWhileBusy(TFocus::Notebook);
        return;
    }
    const int before = divider_;
    divider_ = StepClockDivider(divider_, down);
    ShowFrequency();
    // The page is checked first: a refusal focuses the invalid field, which
    // then is the field under edit.
    try {
        CheckPage(1);
    } catch (const EValid&) {
        divider_ = before;
        ShowFrequency();
        return;
    }
    spin_->setEnabled(false);
    setBusy(true);
    if (Live()) {
        THostContext* host = Host();
        const QPointer<TSsiEncoderDialog> self(this);
        const bool written = host && WriteByteParam(*host, Slot(), kDividerParam, uint8_t(divider_));
        if (!self || Released())
            return;   // freed while the request ran
        if (!written) {
            beep();
            divider_ = before;
            ShowFrequency();
        }
    }
    StoreToCard();
    spin_->setEnabled(true);
    setBusy(false);
}

void TSsiEncoderDialog::LiveLook(bool live)
{
    ColourFields(live ? kLimeColour : kSilverColour);
    ColourAll({position_, freq_}, live);
}

void TSsiEncoderDialog::StatusTick(const TCardStatus& status)
{
    const TKXKStatus s = status.KXKStatus();
    ShowPosition(s.Position);
    SetCheckedQuietly(sensor_, (s.Flags >> 4) & 1);
}

QList<TPrintLine> TSsiEncoderDialog::PrintLines()
{
    const QString unit = unit_->currentText();
    return AxisPrintLines() + QList<TPrintLine>{
        {0.2, 0.305, TextOf("NbPointLabel") + u' ' + TextOf("NbPointEdit")},
        {0.2, 0.32, TextOf("NbBitLabel") + u' ' + TextOf("NbBitEdit")},
        {0.2, 0.335, TextOf("FreqLabel") + u' ' + freq_->text() + QStringLiteral(" KHz")},
        {0.2, 0.35, ReadTextOr(kResolutionText, QStringLiteral("Résolution :")) + u' ' + TextOf("EncoderResolutionEdit")},
        {0.2, 0.365, ReadTextOr(kPerRotationText, QStringLiteral("Unité par tour :")) + u' ' + TextOf("StepPerRotationEdit") + u' ' + unit},
    };
}

} // namespace cards
