// Looking at a card changes nothing: every card model's record, holding reals
// with more significant digits than its fields show, keeps every byte through
// an opening and a closing of its dialog, and the card list stays unchanged;
// one field edited changes that field alone. The expected bytes are those the
// record writer gives for the record as loaded with only that field set.
#include "tests/cards/CardsTestSupport.h"

#include "cards/CardFrame.h"

#include <QComboBox>
#include <QTest>
#include <functional>
#include <type_traits>

using namespace cards;

namespace {

constexpr double kPi11 = 3.14159265358;   // 11 significant digits
constexpr double kLarge11 = 123456789.25;
constexpr double kSmall9 = 0.123456789;

// Every real of an axis or encoder variant that the variant has, with values
// that show with fewer digits than they hold and pass the dialogs' checks.
template <class V>
void fillReals(V& v)
{
    auto set = [](auto& field, double value) {
        if constexpr (std::is_floating_point_v<std::remove_cvref_t<decltype(field)>>)
            field = value;
    };
    set(v.ProgramZero, kLarge11);
    set(v.UnitPerRevolution, kPi11);
    set(v.ModuloValue, kLarge11);
    v.EncoderResolution = 4000;
    if constexpr (requires { v.DefaultVelocity; }) {
        set(v.DefaultAcceleration, kLarge11);
        set(v.DefaultDeceleration, kPi11);
        set(v.DefaultVelocity, kSmall9);
        set(v.HomeVelocity, kPi11);
        set(v.HomeShift, kSmall9);
        set(v.SinusValue, kPi11);
        v.ThrustsActivation = true;
        set(v.MinimalThrust, -kLarge11);
        set(v.MaximalThrust, kLarge11);
    }
    if constexpr (requires { v.MaximalFollowingError; }) {
        set(v.MaximalFollowingError, kPi11);
        set(v.MinimalPositionError, kSmall9);
    }
    // The new series' real gains, filter and analogue command.
    if constexpr (requires { v.TorqueForward; }) {
        set(v.Proportionnal, kPi11);
        set(v.Derived, kSmall9);
        set(v.Integral, kPi11);
        set(v.OutputVelocity, kSmall9);
        set(v.VelocityFeedForward, kPi11);
        set(v.CentralFrequency, kPi11);
        set(v.BandWidth, kSmall9);
        set(v.Gain, kSmall9);
        set(v.VoltageCommandOffset, -kSmall9);
        set(v.VoltageCommandMax, kPi11);
        set(v.TorqueForward, kPi11);
    }
}

struct ModelCase {
    TModel model;
    int slot;
    // One field edited: a line edit and its text (Return commits a checked
    // field; a name reaches the record on close) or a list's index ...
    const char* control;
    const char* text;
    int listIndex;
    // ... and that field set the same way in the record as loaded.
    std::function<void(TCard&)> expect;
};

const ModelCase kModels[] = {
    {TModel::KXACard, 0, "ProgramZeroEdit", "42", -1, [](TCard& c) { c.KXA.ProgramZero = 42; }},
    {TModel::KXBCard, 0, "DefaultSpeedEdit", "250", -1, [](TCard& c) { c.KXB.DefaultVelocity = 250; }},
    {TModel::KXCCard, 0, "FilterEdit", "12", -1, [](TCard& c) { c.KXC.Filter = 12; }},
    {TModel::KXDCard, 0, "Bloc2Input3Edit", "DOOR", -1, [](TCard& c) { c.KXD.Bloc2InputName[2] = "DOOR"; }},
    {TModel::KXECard, 0, "FilterEdit", "30", -1, [](TCard& c) { c.KXE.Filter = 30; }},
    {TModel::KXFCard, 0, "Output2Edit", "PUMP", -1, [](TCard& c) { c.KXF.OutputName[1] = "PUMP"; }},
    {TModel::KXGCard, 0, "Bloc2Output1Edit", "VALVE", -1, [](TCard& c) { c.KXG.Bloc2OutputName[0] = "VALVE"; }},
    {TModel::KXHCard, 0, "Input1Edit", "TEMP", -1, [](TCard& c) { c.KXH.InputName[0] = "TEMP"; }},
    {TModel::KXJCard, 0, "Output1Edit", "SPEED", -1, [](TCard& c) { c.KXJ.OutputName[0] = "SPEED"; }},
    {TModel::Comm1Card, kSerial1Slot, "SpeedComboBox", nullptr, 2, [](TCard& c) { c.Comm1.Speed = 2; }},
    {TModel::Comm2Card, kSerial2Slot, "StopComboBox", nullptr, 1, [](TCard& c) { c.Comm2.Stop = 1; }},
    {TModel::KXKCard, 0, "NbPointEdit", "8192", -1, [](TCard& c) { c.KXK.ModuloValue = 8192; }},
    {TModel::KXLCard, 0, "MaxFollowErrorEdit", "0.5", -1, [](TCard& c) { c.KXL.MaximalFollowingError = 0.5; }},
    {TModel::KXMCard, 0, "NewServoEditProgramZero", "42", -1, [](TCard& c) { c.KXM.ProgramZero = 42; }},
    {TModel::KXNCard, 0, nullptr, nullptr, -1, nullptr},   // its settings live in the project file
    {TModel::KXPCard, 0, "StepPerRotationEdit", "360", -1, [](TCard& c) { c.KXP.UnitPerRevolution = 360; }},
    {TModel::KXQCard, 0, "NewServoEditDefaultSpeed", "250", -1, [](TCard& c) { c.KXQ.DefaultVelocity = 250; }},
};

class RecordBytesTest : public CardsTest {
protected:
    // The slot's card with its defaults, every real filled in, as read back
    // from its bytes (the reals are then exactly what the card file holds).
    void Load(const ModelCase& m)
    {
        Place(m.slot, m.model);
        TCard& c = list.List[size_t(m.slot)];
        fillReals(c.KXA);
        fillReals(c.KXP);
        fillReals(c.KXB);
        fillReals(c.KXK);
        fillReals(c.KXL);
        fillReals(c.KXM);
        fillReals(c.KXQ);
        const QByteArray bytes = cardBytes(c);
        readCard(bytes.constData(), c);
        list.Modified = false;
    }
    QByteArray Bytes(int slot) const { return cardBytes(list.List[size_t(slot)]); }
    void Close(int slot)
    {
        library.Dialog(uint8_t(slot))->close();
        Settle();
        ASSERT_EQ(library.Dialog(uint8_t(slot)), nullptr) << "the dialog closed";
    }
};

} // namespace

TEST_F(RecordBytesTest, OpeningAndClosingADialogLeavesEveryByteAndTheListUnchanged)
{
    for (const ModelCase& m : kModels) {
        SCOPED_TRACE(int(m.model));
        Load(m);
        const QByteArray before = Bytes(m.slot);
        ASSERT_TRUE(Open(m.slot));
        Close(m.slot);
        EXPECT_EQ(Bytes(m.slot).toHex(), before.toHex());
        EXPECT_FALSE(list.Modified) << "looking is no change";
    }
}

TEST_F(RecordBytesTest, OneFieldEditedChangesThatFieldAlone)
{
    for (const ModelCase& m : kModels) {
        if (!m.control)
            continue;
        SCOPED_TRACE(int(m.model));
        Load(m);
        TCard expected = list.List[size_t(m.slot)];
        m.expect(expected);
        TCardFrame* d = Open(m.slot);
        ASSERT_TRUE(d);
        if (m.text) {
            auto* edit = Control<QLineEdit>(m.slot, QString::fromLatin1(m.control));
            ASSERT_TRUE(edit);
            Type(edit, QString::fromLatin1(m.text));
            Key(edit, Qt::Key_Return);
            EXPECT_FALSE(d->Busy());
        } else {
            Control<QComboBox>(m.slot, QString::fromLatin1(m.control))->setCurrentIndex(m.listIndex);
        }
        Close(m.slot);
        EXPECT_EQ(Bytes(m.slot).toHex(), cardBytes(expected).toHex());
        EXPECT_TRUE(list.Modified);
    }
}

// Soft limits whose minimum and maximum show alike at seven digits (the
// maximum still above the minimum) are valid: every axis dialog opens with no
// field under edit, closes, and leaves every byte as it was.
TEST_F(RecordBytesTest, SoftLimitsThatShowAlikeStillOpenAndCloseEveryAxisDialogUnchanged)
{
    const struct {
        double mini, maxi;
    } limits[] = {{100.00001, 100.00002}, {12345678, 12345679}};
    const TModel axes[] = {TModel::KXBCard, TModel::KXLCard, TModel::KXMCard, TModel::KXQCard};
    for (const TModel model : axes) {
        for (const auto& l : limits) {
            SCOPED_TRACE(QStringLiteral("model %1, %2 .. %3").arg(int(model)).arg(l.mini, 0, 'g', 9).arg(l.maxi, 0, 'g', 9).toStdString());
            Place(0, model);
            TCard& c = list.List[0];
            const auto set = [&](auto& v) {
                v.ThrustsActivation = true;
                v.MinimalThrust = l.mini;
                v.MaximalThrust = l.maxi;
            };
            set(c.KXB), set(c.KXL), set(c.KXM), set(c.KXQ);
            readCard(cardBytes(c).constData(), c);   // the reals as the card file holds them
            list.Modified = false;
            const QByteArray before = Bytes(0);
            TCardFrame* d = Open(0);
            ASSERT_TRUE(d);
            EXPECT_FALSE(d->Busy()) << "no field is refused on opening";
            d->close();
            Settle();
            EXPECT_EQ(library.Dialog(0), nullptr) << "the dialog closed";
            EXPECT_EQ(Bytes(0).toHex(), before.toHex());
            EXPECT_FALSE(list.Modified);
            library.Delete(0);
            Settle();
        }
    }
}
