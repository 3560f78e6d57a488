// Card defaults: the fields each model receives, and nothing else written.
#include "model/project/CardDefaults.h"
#include "tests/model/project/CardTestSupport.h"
#include "tests/support/TestSupport.h"

#include <QMap>
#include <bit>

namespace {

// The expected text of a real: its 64 bits as 16 upper-case hex digits, so that values are
// compared bit by bit and not through decimal rounding. R(5) is 4014000000000000. The test against
// 0 also catches minus zero, which would otherwise show its sign bit.
QString R(double v)
{
    const uint64_t bits = v == 0 ? 0 : std::bit_cast<uint64_t>(v);
    return QStringLiteral("%1").arg(bits, 16, 16, QLatin1Char('0')).toUpper();
}
QString N(int v) { return QString::number(v); }
// The Latin-1 bytes of a text in hex: T("IL") is 494C.
QString T(const QString& text) { return QString::fromLatin1(text.toLatin1().toHex().toUpper()); }

using Fields = QMap<QString, QString>;

Fields fieldsOf(const TCard& card)
{
    Fields out;
    for (const QString& line : describeVariant(card)) {
        // Split at the first equals sign, so a value may hold another one.
        const qsizetype eq = line.indexOf(QLatin1Char('='));
        out.insert(line.left(eq), line.mid(eq + 1));
    }
    return out;
}

// Field indices start at 1, the numbers in the names at `first`: prefix "B" with first 9 expects
// B9 in element 1 and B16 in element 8.
void names(Fields& f, const QString& field, int count, const QString& prefix, int first)
{
    for (int i = 1; i <= count; ++i)
        f.insert(QStringLiteral("%1[%2]").arg(field).arg(i), T(prefix + QString::number(first + i - 1)));
}

void flags(Fields& f, const QString& field)
{
    for (int i = 1; i <= 8; ++i)
        f.insert(QStringLiteral("%1[%2]").arg(field).arg(i), N(0));
}

Fields encoder()
{
    return {{"AxisUnit", N(0)}, {"ProgramZero", R(0)}, {"EncoderResolution", N(4000)},
            {"UnitPerRevolution", R(5)}, {"ModuloValue", R(1000)}};
}

Fields axis(int resolution)
{
    Fields f = encoder();
    // Inserting a whole map replaces the keys that are already there, so `resolution` takes the
    // place of the 4000 from encoder().
    f.insert(Fields{{"EncoderResolution", N(resolution)}, {"DefaultAcceleration", R(1000)},
              {"DefaultDeceleration", R(1000)}, {"DefaultVelocity", R(100)}, {"Sinus", N(0)},
              {"HomeType", N(0)}, {"HomeVelocity", R(10)}, {"HomeShift", R(0)}, {"ThrustsActivation", N(0)},
              {"MinimalThrust", R(0)}, {"MaximalThrust", R(0)}, {"SinusValue", R(0)}});
    return f;
}

Fields servo(bool realGains)
{
    Fields f = axis(4000);
    // With realGains the gains are compared as reals and Proportionnal starts at 100; without it
    // they are integers and Proportionnal starts at 700. The lambda keeps one list of fields for
    // both forms.
    auto gain = [&](int v) { return realGains ? R(v) : N(v); };
    f.insert(Fields{{"Proportionnal", gain(realGains ? 100 : 700)}, {"Derived", gain(0)}, {"Integral", gain(0)},
              {"OutputVelocity", gain(0)}, {"VelocityFeedForward", gain(0)}, {"VoltageCommandInvert", N(0)},
              {"MaximalFollowingError", R(10)}, {"MinimalPositionError", R(0.1)}});
    if (!realGains)
        f.insert("IntegralLimit", N(0));
    return f;
}

// `slot` is what InitCard is called with. `expected` holds the fields it must write, under the
// names describeVariant prints; a field missing here is expected to keep its value, so a new
// default has to be added to the table.
struct Case {
    TModel model;
    int slot;
    Fields expected;
};

std::vector<Case> defaultsTable()
{
    std::vector<Case> cases;
    Fields kxa = encoder();
    kxa.insert(Fields{{"EncoderInvert", N(0)}, {"AxisModulo", N(0)}});
    cases.push_back({TModel::KXACard, 0, kxa});
    cases.push_back({TModel::KXPCard, 6, kxa});
    Fields kxk = encoder();
    kxk.insert(Fields{{"EncoderDivisor", N(16)}, {"EncoderBits", N(13)}});
    cases.push_back({TModel::KXKCard, 1, kxk});
    Fields kxb = servo(false);
    kxb.insert(Fields{{"EncoderInvert", N(0)}, {"AxisModulo", N(0)}});
    cases.push_back({TModel::KXBCard, 2, kxb});
    Fields kxl = servo(false);
    kxl.insert(Fields{{"EncoderDivisor", N(16)}, {"EncoderBits", N(13)}});
    cases.push_back({TModel::KXLCard, 3, kxl});
    Fields kxm = servo(true);
    kxm.insert(Fields{{"EncoderInvert", N(0)}, {"AxisModulo", N(0)}, {"FilterActivated", N(0)},
                {"CentralFrequency", R(0)}, {"BandWidth", R(0)}, {"Gain", R(0)}, {"VoltageCommandOffset", R(0)},
                {"VoltageCommandMax", R(10)}, {"TorqueForward", R(0)}});
    cases.push_back({TModel::KXMCard, 4, kxm});
    // An axis with a resolution of 1000 in place of 4000 and none of the fields servo() adds.
    Fields kxq = axis(1000);
    kxq.insert(Fields{{"MotorInvert", N(0)}, {"AxisModulo", N(0)}, {"PulseInvert", N(0)}, {"EnableInvert", N(0)},
                {"ILimitInvert", N(0)}, {"THigh", N(8)}, {"TSetupHold", N(8)}});
    cases.push_back({TModel::KXQCard, 5, kxq});

    Fields kxc{{"Filter", N(10)}};
    names(kxc, "InputName", 8, "C", 1);
    flags(kxc, "InputInvert");
    cases.push_back({TModel::KXCCard, 2, kxc});
    Fields kxd{{"Filter", N(10)}, {"Bloc1Name", T("IL")}, {"Bloc2Name", T("IH")}};
    names(kxd, "Bloc1InputName", 8, "I", 1);
    names(kxd, "Bloc2InputName", 8, "I", 9);
    flags(kxd, "Bloc1InputInvert");
    flags(kxd, "Bloc2InputInvert");
    cases.push_back({TModel::KXDCard, 4, kxd});   // slot E: no slot letter
    Fields kxe{{"Filter", N(10)}, {"Bloc1Name", T("BL")}, {"Bloc2Name", T("BM")}, {"Bloc3Name", T("BH")}};
    names(kxe, "Bloc1InputName", 8, "B", 1);
    names(kxe, "Bloc2InputName", 8, "B", 9);
    names(kxe, "Bloc3InputName", 8, "B", 17);
    flags(kxe, "Bloc1InputInvert");
    flags(kxe, "Bloc2InputInvert");
    flags(kxe, "Bloc3InputInvert");
    cases.push_back({TModel::KXECard, 1, kxe});
    Fields kxf{{"BackLight", N(20)}};
    names(kxf, "OutputName", 8, "O", 1);
    flags(kxf, "OutputInvert");
    cases.push_back({TModel::KXFCard, 7, kxf});
    Fields kxg{{"Bloc1Name", T("DL")}, {"Bloc2Name", T("DH")}};
    names(kxg, "Bloc1OutputName", 8, "D", 1);
    names(kxg, "Bloc2OutputName", 8, "D", 9);
    flags(kxg, "Bloc1OutputInvert");
    flags(kxg, "Bloc2OutputInvert");
    cases.push_back({TModel::KXGCard, 3, kxg});
    Fields kxh;
    names(kxh, "InputName", 4, "A", 1);
    cases.push_back({TModel::KXHCard, 0, kxh});
    Fields kxj;
    names(kxj, "OutputName", 2, "J", 1);
    cases.push_back({TModel::KXJCard, 9, kxj});
    return cases;
}

// A record of the model whose every byte is noise, so that a field InitCard
// leaves alone is seen to keep its value.
TCard noisyCard(TModel model, uint32_t seed)
{
    // The model goes into slot 0 and the other slots hold 0. readCard is given the start of the
    // file, which is where the record of slot 0 lies.
    std::array<int, kCardSlotCount> models{};
    models[0] = int(model);
    const QByteArray file = randomCardFile(seed, models);
    TCard card;
    readCard(file.constData(), card);
    return card;
}

TEST(CardDefaults, EachModelGetsItsDefaultsAndNothingElseChanges)
{
    for (const Case& c : defaultsTable()) {
        SCOPED_TRACE("model " + std::to_string(int(c.model)));
        // The seed is fixed for each model, so a failure comes back with the same noise on the
        // next run.
        TCard card = noisyCard(c.model, 7 + uint32_t(c.model));
        const TCard before = card;
        InitCard(card, c.slot);
        const Fields was = fieldsOf(before);
        const Fields now = fieldsOf(card);
        for (auto it = c.expected.begin(); it != c.expected.end(); ++it) {
            // Looking up a missing key in a const QMap gives an empty string; asserting its
            // presence first makes a misspelt field name fail as such, not as a wrong value.
            ASSERT_TRUE(now.contains(it.key())) << it.key().toStdString();
            EXPECT_EQ(now[it.key()], it.value()) << it.key().toStdString();
        }
        // The other direction: a field the table does not name must still hold its noise. Without
        // this loop a default written to the wrong field could go unseen.
        for (auto it = now.begin(); it != now.end(); ++it) {
            if (!c.expected.contains(it.key())) {
                EXPECT_EQ(it.value(), was[it.key()]) << it.key().toStdString() << " was written";
            }
        }
        // The name, the information and the reserved bytes are compared directly, since they
        // belong to the record and not to one model's settings.
        EXPECT_EQ(card.Name, before.Name);
        EXPECT_EQ(card.Info, before.Info);
        EXPECT_EQ(card.Reserved, before.Reserved);
        EXPECT_EQ(card.Model, c.model);
    }
}

TEST(CardDefaults, ModelsWithoutDefaultsAreLeftAsTheyAre)
{
    for (TModel m : {TModel::None, TModel::Comm1Card, TModel::Comm2Card, TModel::KXNCard}) {
        TCard card = noisyCard(m, 3);
        // The whole record is compared as bytes here: with no default to expect, any changed byte
        // is an error, whether or not a field covers it.
        const QByteArray before = cardBytes(card);
        InitCard(card, 2);
        EXPECT_EQ(firstDifference(before, cardBytes(card)), "") << int(m);
    }
}

TEST(CardDefaults, ServoInSlotCStoresTheNearestRealToOneTenth)
{
    TCard card = noisyCard(TModel::KXBCard, 11);
    InitCard(card, 2);
    const QByteArray bytes = cardBytes(card);
    // The file keeps a real in six bytes, the exponent first and then the mantissa from its low
    // byte up. One tenth is 1.6 times 2 to the power -4, and 129 - 4 is 0x7D. The mantissa repeats
    // without end: cut off, its low byte would be CC; rounded to the nearest, it is CD.
    EXPECT_EQ(bytes.mid(932, 6), QByteArray("\x7D\xCD\xCC\xCC\xCC\x4C", 6));
    // Low byte first: 0x02BC is 700.
    EXPECT_EQ(bytes.mid(909, 2), QByteArray("\xBC\x02", 2));   // Proportionnal 700
}

} // namespace
