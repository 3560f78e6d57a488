/*
 * Fills a card's model-specific record with start-up settings and channel names. InitCard picks
 * the routine for the card's model, and that routine writes straight into the record it is given.
 * The axis and encoder routines build on layered templates, from shared position fields through
 * motion limits to servo regulation, and each outer layer may overwrite what an inner one set. The
 * input and output routines number their channels, from the slot letter or from a fixed prefix.
 * Nothing is returned or kept between calls.
 */
#include "model/project/CardDefaults.h"

namespace {

// "A1", "B12": the slot letter and a channel number.
QString slotName(QChar letter, int channel)
{
    return letter + QString::number(channel);
}

// The container's own size decides how many names are written, so the caller gives only the first
// number: letter B and first 9 on eight names give B9 to B16.
template <class Names>
void nameChannels(Names& names, QChar letter, int first)
{
    for (int i = 0; i < int(names.size()); ++i)
        names[i] = slotName(letter, first + i);
}

template <class Names>
void namePrefixed(Names& names, const QString& prefix, int first)
{
    for (int i = 0; i < int(names.size()); ++i)
        names[i] = prefix + QString::number(first + i);
}

void clearFlags(TInvertFlags8& flags)
{
    flags.fill(false);
}

// The position fields every axis and encoder card shares.
template <class R>
void encoderDefaults(R& r, uint16_t resolution)
{
    // These assignments are resolved per card type at compile time, so a record passed here must
    // have all five fields under these names.
    r.AxisUnit = TUnit::Mms;
    r.ProgramZero = 0;
    r.EncoderResolution = resolution;
    r.UnitPerRevolution = 5;
    r.ModuloValue = 1000;
}

// Profile, homing and software limits of the servo and stepper cards.
template <class R>
void axisDefaults(R& r, uint16_t resolution)
{
    encoderDefaults(r, resolution);
    r.DefaultAcceleration = 1000;
    r.DefaultDeceleration = 1000;
    r.DefaultVelocity = 100;
    r.Sinus = false;
    r.HomeType = THomeType::Immediate;
    r.HomeVelocity = 10;
    r.HomeShift = 0;
    r.ThrustsActivation = false;
    r.MinimalThrust = 0;
    r.MaximalThrust = 0;
    r.SinusValue = 0;
}

// The regulation of the servo cards; the gains are integers or reals by card.
template <class R>
void servoDefaults(R& r)
{
    axisDefaults(r, 4000);
    // Zero is only the base value: integerServoDefaults and initKXM set their own proportional
    // gain after this call, and calling them in the other order would lose it.
    r.Proportionnal = 0;
    r.Derived = 0;
    r.Integral = 0;
    r.OutputVelocity = 0;
    r.VelocityFeedForward = 0;
    r.VoltageCommandInvert = false;
    r.MaximalFollowingError = 10;
    r.MinimalPositionError = 0.1;
}

template <class R>
void integerServoDefaults(R& r)     // TKXB, TKXL
{
    servoDefaults(r);
    // Must follow servoDefaults, which has just set this gain to 0.
    r.Proportionnal = 700;
    r.IntegralLimit = 0;
}

void initKXA(TKXA& r)               // also TKXP
{
    encoderDefaults(r, 4000);
    r.EncoderInvert = false;
    r.AxisModulo = false;
}

void initKXK(TKXK& r)
{
    encoderDefaults(r, 4000);
    r.EncoderDivisor = 16;
    r.EncoderBits = 13;
}

void initKXB(TKXB& r)
{
    integerServoDefaults(r);
    r.EncoderInvert = false;
    r.AxisModulo = false;
}

void initKXL(TKXL& r)
{
    integerServoDefaults(r);
    r.EncoderDivisor = 16;
    r.EncoderBits = 13;
}

void initKXM(TKXM& r)
{
    servoDefaults(r);
    r.Proportionnal = 100;
    r.EncoderInvert = false;
    r.AxisModulo = false;
    r.FilterActivated = false;
    r.CentralFrequency = 0;
    r.BandWidth = 0;
    r.Gain = 0;
    r.VoltageCommandOffset = 0;
    r.VoltageCommandMax = 10;
    r.TorqueForward = 0;
}

void initKXQ(TKXQ& r)
{
    // Starts from axisDefaults rather than servoDefaults, so no regulation gains are written, and
    // the resolution is 1000 instead of the servo cards' 4000.
    axisDefaults(r, 1000);
    r.MotorInvert = false;
    r.AxisModulo = false;
    r.PulseInvert = false;
    r.EnableInvert = false;
    r.ILimitInvert = false;
    r.THigh = 8;
    r.TSetupHold = 8;
}

void initKXC(TKXC& r, QChar letter)
{
    nameChannels(r.InputName, letter, 1);
    r.Filter = 10;
    clearFlags(r.InputInvert);
}

// The 16-input card names its channels I1 to I16 whatever its slot.
void initKXD(TKXD& r)
{
    r.Bloc1Name = QStringLiteral("IL");
    r.Bloc2Name = QStringLiteral("IH");
    namePrefixed(r.Bloc1InputName, QStringLiteral("I"), 1);
    namePrefixed(r.Bloc2InputName, QStringLiteral("I"), 9);
    r.Filter = 10;
    clearFlags(r.Bloc1InputInvert);
    clearFlags(r.Bloc2InputInvert);
}

void initKXE(TKXE& r, QChar letter)
{
    r.Bloc1Name = letter + QStringLiteral("L");
    r.Bloc2Name = letter + QStringLiteral("M");
    r.Bloc3Name = letter + QStringLiteral("H");
    // The first numbers 1, 9 and 17 assume eight names per block; with another block size the
    // numbering would overlap or leave gaps. Slot C gets C1 to C24.
    nameChannels(r.Bloc1InputName, letter, 1);
    nameChannels(r.Bloc2InputName, letter, 9);
    nameChannels(r.Bloc3InputName, letter, 17);
    r.Filter = 10;
    clearFlags(r.Bloc1InputInvert);
    clearFlags(r.Bloc2InputInvert);
    clearFlags(r.Bloc3InputInvert);
}

// The 8-output card names its channels O1 to O8 whatever its slot.
void initKXF(TKXF& r)
{
    namePrefixed(r.OutputName, QStringLiteral("O"), 1);
    clearFlags(r.OutputInvert);
    r.BackLight = 20;
}

void initKXG(TKXG& r, QChar letter)
{
    r.Bloc1Name = letter + QStringLiteral("L");
    r.Bloc2Name = letter + QStringLiteral("H");
    nameChannels(r.Bloc1OutputName, letter, 1);
    nameChannels(r.Bloc2OutputName, letter, 9);
    clearFlags(r.Bloc1OutputInvert);
    clearFlags(r.Bloc2OutputInvert);
}

} // namespace

// Model must already be set, as it selects which member of the card is written; AddCard calls
// changeModel first for that reason. The slot is not checked here but in TCardList::InitCard.
void InitCard(TCard& card, int slot)
{
    // Slot 3 gives D. Slots 10 and 11 would give K and L, but the serial port models use no
    // letter.
    const QChar letter = QChar(u'A' + slot);
    switch (card.Model) {
    case TModel::KXACard: initKXA(card.KXA); break;
    case TModel::KXPCard: initKXA(card.KXP); break;
    case TModel::KXKCard: initKXK(card.KXK); break;
    case TModel::KXBCard: initKXB(card.KXB); break;
    case TModel::KXLCard: initKXL(card.KXL); break;
    case TModel::KXMCard: initKXM(card.KXM); break;
    case TModel::KXQCard: initKXQ(card.KXQ); break;
    case TModel::KXCCard: initKXC(card.KXC, letter); break;
    case TModel::KXDCard: initKXD(card.KXD); break;
    case TModel::KXECard: initKXE(card.KXE, letter); break;
    case TModel::KXFCard: initKXF(card.KXF); break;
    case TModel::KXGCard: initKXG(card.KXG, letter); break;
    case TModel::KXHCard: nameChannels(card.KXH.InputName, letter, 1); break;
    case TModel::KXJCard: nameChannels(card.KXJ.OutputName, letter, 1); break;
    // The serial ports get their settings from TCardList::SerialDefaults instead. Naming these
    // models rather than using a default label lets a compiler warn when a new model is not
    // handled.
    case TModel::None:
    case TModel::Comm1Card:
    case TModel::Comm2Card:
    case TModel::KXNCard:
        break;
    }
}
