// The card records: layouts at their offsets, every byte kept through a load
// and a save, damaged records refused, variants overlaying each other.
#include "model/project/CardList.h"
#include "model/codec/Real48.h"
#include "platform/MessageService.h"
#include "tests/model/project/CardTestSupport.h"
#include "tests/support/TestSupport.h"

#include <QDir>
#include <bit>

namespace {

// Gives a real as the 16 upper-case hex digits of its double, the form compared with
// describeVariant's text: 5 becomes 4014000000000000. Comparing bits avoids any decimal rounding.
// Zero is set to plain 0 bits, so a negative zero would read the same.
QString R(const RealBytes& r)
{
    const double v = decodeReal48(r.data());
    const uint64_t bits = v == 0 ? 0 : std::bit_cast<uint64_t>(v);
    return QStringLiteral("%1").arg(bits, 16, 16, QLatin1Char('0')).toUpper();
}
QString N(int v) { return QString::number(v); }
// Gives a text as the hex of its Latin-1 bytes, so "I5" becomes 4935 and an empty text stays
// empty.
QString T(const char* text) { return QString::fromLatin1(QByteArray(text).toHex().toUpper()); }

// One field expected after loading. Array elements are named from 1, so "Bloc1InputName[2]" is
// element [1] in C++.
struct Expect {
    int slot;
    const char* field;   // as the record's description names it
    QString value;
};

// Looks a field up by name in the card's description. Including the '=' in the prefix keeps
// "Filter" from matching "FilterActivated". The fallback text differs from an empty value, so a
// misspelled field can't pass where T("") is expected.
QString fieldOf(const TCard& card, const char* field)
{
    const QString prefix = QLatin1String(field) + QLatin1Char('=');
    for (const QString& line : describeVariant(card))
        if (line.startsWith(prefix))
            return line.mid(prefix.size());
    return QStringLiteral("<no field>");
}

// Models 1 to 9 in slots A to I, the SSI encoder in J, the serial ports.
CardFileBuilder firstRack()
{
    CardFileBuilder f;
    // Slots 0 to 9 become CARDA to CARDJ. Bytes 512 to 611, the reserved block between the
    // information text and the model byte at 612, get a pattern so that losing them shows.
    for (int s = 0; s < 10; ++s)
        f.text(s, 0, QByteArray("CARD").append(char('A' + s)).constData()).text(s, 256, "info").pattern(s, 512, 611);
    f.pattern(0, 6, 255);   // the bytes after a name's characters
    // Offsets count from the start of the card and the variant begins at 613. Each pattern up to
    // 5237 starts just past the model's own record: model 1 takes 23 bytes, so its filler starts
    // at 613 + 23 = 636.
    f.model(0, 1).u8(0, 613, 2).real(0, 614, kRealMinus2_5).u16(0, 620, 4000).real(0, 622, kReal5)
        .u8(0, 628, 1).u8(0, 629, 1).real(0, 630, kReal1000).pattern(0, 636, 5237);
    f.model(1, 2).u8(1, 613, 1).u8(1, 639, 3).text(1, 652, "I5").u8(1, 908, 1).u16(1, 909, 700)
        .u16(1, 923, 0x1234).u8(1, 925, 1).real(1, 932, kReal0_1).u16(1, 938, 4000).real(1, 940, kReal5)
        .u8(1, 946, 1).u8(1, 947, 1).real(1, 948, kReal1000).u8(1, 954, 1).real(1, 967, kReal10)
        .pattern(1, 973, 5237);
    // The filter byte is followed by eight names of 256 bytes from 614 and eight invert flags from
    // 2662. C8 therefore lies at 614 + 7 * 256 = 2406.
    f.model(2, 3).u8(2, 613, 10).text(2, 614, "C1").text(2, 2406, "C8").u8(2, 2662, 1).u8(2, 2669, 1)
        .pattern(2, 2670, 5237);
    // Model 4 has the largest variant, 4625 bytes from 613 to 5237, so its last invert flag is the
    // last byte set and there is no room for a filler.
    f.model(3, 4).text(3, 613, "IL").text(3, 869, "IH").u8(3, 1125, 7).text(3, 1382, "I2").u8(3, 3181, 1)
        .text(3, 3182, "I9").u8(3, 5237, 1);
    // Input names take 101 bytes here, not 256: a length byte and 100 characters. The first is at
    // 1382, so E2 is at 1483. A block of eight names and eight flags takes 816 bytes, which puts
    // the second block at 2198 and the third at 3014.
    f.model(4, 5).text(4, 1125, "EH").u8(4, 1381, 3).text(4, 1483, "E2").u8(4, 2190, 1).text(4, 2905, "E16")
        .text(4, 3014, "E17").u8(4, 3829, 1).pattern(4, 3830, 5237);
    f.model(5, 6).text(5, 613, "O1").text(5, 2405, "O8").u8(5, 2663, 1).u16(5, 2669, 300).pattern(5, 2671, 5237);
    // This variant is one byte shorter than model 4's, so its filler is the single byte 5237.
    f.model(6, 7).text(6, 613, "GL").text(6, 869, "GH").text(6, 1125, "G1").u8(6, 3180, 1).text(6, 4973, "G16")
        .u8(6, 5229, 1).pattern(6, 5237, 5237);
    f.model(7, 8).text(7, 613, "H1").text(7, 1381, "H4").pattern(7, 1637, 5237);
    f.model(8, 9).text(8, 869, "I2").pattern(8, 1125, 5237);
    f.model(9, 12).u8(9, 613, 4).u16(9, 620, 8192).real(9, 622, kReal5).real(9, 628, kReal1000).u8(9, 634, 16)
        .u8(9, 635, 13).pattern(9, 636, 5237);
    // The serial variants differ at the front: model 10 has two unused bytes before Speed, model
    // 11 has one. The same setting therefore lies one byte earlier in slot 11.
    f.text(10, 0, "SERIAL1").model(10, 10).u8(10, 613, 0xAA).u8(10, 614, 0xBB).u8(10, 615, 8).u8(10, 616, 3)
        .u8(10, 617, 2).u8(10, 618, 1).pattern(10, 619, 5237);
    f.text(11, 0, "SERIAL2").model(11, 11).u8(11, 613, 0xCC).u8(11, 614, 5).u8(11, 615, 4).u8(11, 616, 1)
        .u8(11, 617, 1).pattern(11, 618, 5237);
    return f;
}

// What the bytes of firstRack must read as. Values differ between neighbouring fields where
// possible, and 0x1234 has two different bytes, so a swapped byte order shows. Zeros such as
// InputInvert[2] check that a set flag doesn't spill into the next one.
const std::vector<Expect> kFirstRack = {
    {0, "AxisUnit", N(2)}, {0, "ProgramZero", R(kRealMinus2_5)}, {0, "EncoderResolution", N(4000)},
    {0, "UnitPerRevolution", R(kReal5)}, {0, "EncoderInvert", N(1)}, {0, "AxisModulo", N(1)},
    {0, "ModuloValue", R(kReal1000)},
    {1, "AxisUnit", N(1)}, {1, "HomeType", N(3)}, {1, "HomeInput", T("I5")}, {1, "HomeCardInput", N(1)},
    {1, "Proportionnal", N(700)}, {1, "Global", N(0)}, {1, "DeadZone", N(0x1234)},
    {1, "VoltageCommandInvert", N(1)}, {1, "MinimalPositionError", R(kReal0_1)},
    {1, "EncoderResolution", N(4000)}, {1, "UnitPerRevolution", R(kReal5)}, {1, "EncoderInvert", N(1)},
    {1, "AxisModulo", N(1)}, {1, "ModuloValue", R(kReal1000)}, {1, "ThrustsActivation", N(1)},
    {1, "SinusValue", R(kReal10)},
    {2, "Filter", N(10)}, {2, "InputName[1]", T("C1")}, {2, "InputName[8]", T("C8")},
    {2, "InputInvert[1]", N(1)}, {2, "InputInvert[2]", N(0)}, {2, "InputInvert[8]", N(1)},
    {3, "Bloc1Name", T("IL")}, {3, "Bloc2Name", T("IH")}, {3, "Filter", N(7)}, {3, "Bloc1InputName[2]", T("I2")},
    {3, "Bloc1InputInvert[8]", N(1)}, {3, "Bloc2InputName[1]", T("I9")}, {3, "Bloc2InputInvert[8]", N(1)},
    {4, "Bloc3Name", T("EH")}, {4, "Filter", N(3)}, {4, "Bloc1InputName[2]", T("E2")},
    {4, "Bloc1InputInvert[1]", N(1)}, {4, "Bloc2InputName[8]", T("E16")}, {4, "Bloc3InputName[1]", T("E17")},
    {4, "Bloc3InputInvert[8]", N(1)},
    {5, "OutputName[1]", T("O1")}, {5, "OutputName[8]", T("O8")}, {5, "OutputInvert[3]", N(1)},
    {5, "BackLight", N(300)},
    {6, "Bloc1Name", T("GL")}, {6, "Bloc2Name", T("GH")}, {6, "Bloc1OutputName[1]", T("G1")},
    {6, "Bloc1OutputInvert[8]", N(1)}, {6, "Bloc2OutputName[8]", T("G16")}, {6, "Bloc2OutputInvert[1]", N(1)},
    {7, "InputName[1]", T("H1")}, {7, "InputName[4]", T("H4")},
    {8, "OutputName[1]", T("")}, {8, "OutputName[2]", T("I2")},
    {9, "AxisUnit", N(4)}, {9, "EncoderResolution", N(8192)}, {9, "UnitPerRevolution", R(kReal5)},
    {9, "ModuloValue", R(kReal1000)}, {9, "EncoderDivisor", N(16)}, {9, "EncoderBits", N(13)},
    {10, "UNUSED1", N(0xAA)}, {10, "UNUSED2", N(0xBB)}, {10, "Speed", N(8)}, {10, "Data", N(3)},
    {10, "Parity", N(2)}, {10, "Stop", N(1)},
    {11, "UNUSED", N(0xCC)}, {11, "Speed", N(5)}, {11, "Data", N(4)}, {11, "Parity", N(1)}, {11, "Stop", N(1)},
};

// The new-series cards, the CANopen card and an empty slot holding old bytes.
CardFileBuilder secondRack()
{
    CardFileBuilder f;
    f.text(0, 0, "SSI").model(0, 13).u16(0, 909, 700).u16(0, 938, 4000).real(0, 940, kReal5)
        .real(0, 946, kReal1000).u8(0, 952, 1).real(0, 953, kRealMinus2_5).real(0, 965, kReal10).u8(0, 971, 16)
        .u8(0, 972, 13).pattern(0, 973, 5237);
    f.text(1, 0, "SERVO").model(1, 14).real(1, 909, kReal100).real(1, 933, kReal1).u8(1, 939, 1)
        .real(1, 946, kReal0_1).u16(1, 952, 4000).real(1, 954, kReal5).u8(1, 960, 1).u8(1, 961, 1)
        .real(1, 962, kReal1000).u8(1, 987, 1).real(1, 988, kReal100).real(1, 1012, kReal10)
        .real(1, 1018, kRealMinus2_5).pattern(1, 1024, 5237);
    // Model 15 has no variant bytes, so the filler starts right at 613.
    f.text(2, 0, "CAN").model(2, 15).pattern(2, 613, 5237);
    f.text(3, 0, "ENC").model(3, 16).u16(3, 620, 1000).real(3, 630, kReal10).pattern(3, 636, 5237);
    f.text(4, 0, "STEP").model(4, 17).u16(4, 909, 1000).real(4, 911, kReal5).u8(4, 917, 1).u8(4, 918, 1)
        .real(4, 919, kReal1000).u8(4, 925, 1).u16(4, 926, 8).u16(4, 928, 9).u8(4, 930, 1)
        .real(4, 931, kRealMinus2_5).real(4, 937, kReal1000).real(4, 943, kReal10).u8(4, 949, 1).u8(4, 950, 1)
        .pattern(4, 951, 5237);
    // The pattern from 256 to 5237 also covers the model byte at 612, so the model must be set to
    // 0 again afterwards.
    f.model(5, 0).pattern(5, 256, 5237).model(5, 0);
    f.text(10, 0, "SERIAL1").model(10, 10).u8(10, 615, 6).u8(10, 616, 4);
    f.text(11, 0, "SERIAL2").model(11, 11).u8(11, 614, 6).u8(11, 615, 4);
    return f;
}

// What the bytes of secondRack must read as. Slots 2 and 5 have no entries, since models 15 and 0
// have no variant fields; their bytes are covered by the comparison after saving.
const std::vector<Expect> kSecondRack = {
    {0, "Proportionnal", N(700)}, {0, "EncoderResolution", N(4000)}, {0, "UnitPerRevolution", R(kReal5)},
    {0, "ModuloValue", R(kReal1000)}, {0, "ThrustsActivation", N(1)}, {0, "MinimalThrust", R(kRealMinus2_5)},
    {0, "SinusValue", R(kReal10)}, {0, "EncoderDivisor", N(16)}, {0, "EncoderBits", N(13)},
    {1, "Proportionnal", R(kReal100)}, {1, "VelocityFeedForward", R(kReal1)}, {1, "VoltageCommandInvert", N(1)},
    {1, "MinimalPositionError", R(kReal0_1)}, {1, "EncoderResolution", N(4000)},
    {1, "UnitPerRevolution", R(kReal5)}, {1, "EncoderInvert", N(1)}, {1, "AxisModulo", N(1)},
    {1, "ModuloValue", R(kReal1000)}, {1, "FilterActivated", N(1)}, {1, "CentralFrequency", R(kReal100)},
    {1, "VoltageCommandMax", R(kReal10)}, {1, "TorqueForward", R(kRealMinus2_5)},
    {3, "EncoderResolution", N(1000)}, {3, "ModuloValue", R(kReal10)},
    {4, "EncoderResolution", N(1000)}, {4, "UnitPerRevolution", R(kReal5)}, {4, "MotorInvert", N(1)},
    {4, "AxisModulo", N(1)}, {4, "ModuloValue", R(kReal1000)}, {4, "PulseInvert", N(1)}, {4, "THigh", N(8)},
    {4, "TSetupHold", N(9)}, {4, "ThrustsActivation", N(1)}, {4, "MinimalThrust", R(kRealMinus2_5)},
    {4, "MaximalThrust", R(kReal1000)}, {4, "SinusValue", R(kReal10)}, {4, "EnableInvert", N(1)},
    {4, "ILimitInvert", N(1)},
};

class CardRecordTest : public QuilderTest {
protected:
    QString project(const QString& name)
    {
        QDir().mkpath(path(name + ".REP"));
        return path(name + ".PRJ");
    }
    // Collects the messages shown, so that a test can check that loading raised none.
    RecordingMessages messages;
};

// Checks the byte constants themselves, because the fixtures and the expected values both rest on
// them.
TEST_F(CardRecordTest, HandWrittenRealsAreTheValuesTheyStandFor)
{
    const std::vector<std::pair<RealBytes, double>> table = {
        {kReal0, 0}, {kReal1, 1}, {kRealMinus2_5, -2.5}, {kReal5, 5}, {kReal10, 10}, {kReal100, 100},
        {kReal1000, 1000}, {kReal0_1, 0.1}};
    // 0.1 has no exact binary form, and its error in a 48-bit real is about 1e-13 at most, well
    // inside the tolerance. The other values are exact.
    for (const auto& [bytes, value] : table)
        EXPECT_NEAR(decodeReal48(bytes.data()), value, 1e-12) << value;
    // 0.1 is the value encoded here because it needs rounding, so the last bits are tested too.
    EXPECT_EQ(encodeReal48(0.1), kReal0_1);
}

TEST_F(CardRecordTest, FixturesWithEveryModelLoadAndSaveBackByteIdentical)
{
    struct Case {
        const char* name;
        QByteArray file;
        std::vector<Expect> expected;
        std::vector<int> models;
    };
    // Models are listed by slot. The first rack has model 12 in slot 9, and the serial ports 10
    // and 11 come last in both.
    const std::vector<Case> cases = {
        {"FIRST", firstRack().bytes(), kFirstRack, {1, 2, 3, 4, 5, 6, 7, 8, 9, 12, 10, 11}},
        {"SECOND", secondRack().bytes(), kSecondRack, {13, 14, 15, 16, 17, 0, 0, 0, 0, 0, 10, 11}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QString source = project(c.name);
        writeFile(TCardList::CardFile(source), c.file);
        TCardList list;
        ASSERT_TRUE(list.ReadFromFile(source));
        EXPECT_TRUE(messages.shown().empty());
        for (int s = 0; s < kCardSlotCount; ++s)
            EXPECT_EQ(int(list.List[s].Model), c.models[s]) << "slot " << s;
        for (const Expect& e : c.expected)
            EXPECT_EQ(fieldOf(list.List[e.slot], e.field), e.value) << "slot " << e.slot << " " << e.field;

        // Saves under another project name, so the source file can't be mistaken for the output.
        // An empty firstDifference means that the files are identical.
        const QString copy = project(QString(c.name) + "COPY");
        ASSERT_TRUE(list.WriteToFile(copy));
        EXPECT_EQ(firstDifference(c.file, readFile(TCardList::CardFile(copy))), "");
    }
}

TEST_F(CardRecordTest, NamesAndInformationTextsAreRead)
{
    const QString prj = project("NAMES");
    writeFile(TCardList::CardFile(prj), firstRack().bytes());
    TCardList list;
    ASSERT_TRUE(list.ReadFromFile(prj));
    EXPECT_EQ(list.List[0].Name, "CARDA");
    EXPECT_EQ(list.List[9].Name, "CARDJ");
    EXPECT_EQ(list.List[3].Info, "info");
    EXPECT_EQ(list.List[10].Name, "SERIAL1");
    // The filler byte depends on slot and offset. Slot 3 at offset 512 gives 111 + 5632 + 5 =
    // 5748, which is 116 in its low eight bits; a read from a neighbouring slot or byte would give
    // another value.
    EXPECT_EQ(list.List[3].Reserved[0], uint8_t((3 * 37 + 512 * 11 + 5) & 0xFF));
}

TEST_F(CardRecordTest, RandomRecordsLoadAndSaveBackByteIdentical)
{
    const std::vector<std::array<int, kCardSlotCount>> racks = {
        {1, 2, 3, 4, 5, 6, 7, 8, 9, 12, 10, 11},
        {13, 14, 15, 16, 17, 0, 5, 5, 4, 7, 10, 11},
    };
    // Each seed is used with both racks, and seed and first model go into the project name, so no
    // two runs share a file. The save goes over the loaded file, and the comparison is with the
    // bytes still in memory.
    for (uint32_t seed = 1; seed <= 4; ++seed) {
        for (const auto& models : racks) {
            const QByteArray file = randomCardFile(seed, models);
            const QString prj = project(QStringLiteral("R%1M%2").arg(seed).arg(models[0]));
            writeFile(TCardList::CardFile(prj), file);
            TCardList list;
            ASSERT_TRUE(list.ReadFromFile(prj));
            ASSERT_TRUE(list.WriteToFile(prj));
            EXPECT_EQ(firstDifference(file, readFile(TCardList::CardFile(prj))), "") << "seed " << seed;
        }
    }
}

TEST_F(CardRecordTest, VariantSizesAreThoseOfTheRecords)
{
    // Indexed by model number. The sizes follow from the layouts: model 3 is 1 + 8 * 256 + 8 =
    // 2057, and model 5 is 3 * 256 + 1 + 3 * 816 = 3217. Models 0 and 15 have no variant.
    const int sizes[kLastModel + 1] = {0, 23, 360, 2057, 4625, 3217, 2058, 4624, 1024, 512,
                                       6, 5, 23, 360, 411, 0, 23, 338};
    for (int m = 0; m <= kLastModel; ++m)
        EXPECT_EQ(variantSize(TModel(m)), sizes[m]) << "model " << m;
}

TEST_F(CardRecordTest, SerialSpeedsLieOneByteApart)
{
    // Nothing is loaded: a new list already has the serial models in these slots, so their
    // variants can be set directly.
    TCardList list;   // slot 10 and 11 hold the serial ports
    list.List[kSerial1Slot].Comm1.Speed = 7;
    list.List[kSerial2Slot].Comm2.Speed = 3;
    const QByteArray port1 = cardBytes(list.List[kSerial1Slot]);
    const QByteArray port2 = cardBytes(list.List[kSerial2Slot]);
    EXPECT_EQ(port1[615], 7);
    // The second unused byte of port 1 sits where port 2 keeps its speed, and must stay 0.
    EXPECT_EQ(port1[614], 0);
    EXPECT_EQ(port2[614], 3);
    EXPECT_EQ(port2[615], 4);   // Data, 8 bits
}

TEST_F(CardRecordTest, EmptyNamesWithDifferentTailsAreEqual)
{
    CardFileBuilder f;
    // Both length bytes stay 0 while the bytes behind them are filled, differently per slot. The
    // explicit 0x41 puts an 'A' where the first character would be, so a reader that ignored the
    // length would see text.
    f.pattern(0, 1, 255).pattern(1, 1, 255).u8(1, 1, 0x41);
    TCard a, b;
    readCard(f.bytes().constData(), a);
    readCard(f.bytes().constData() + kCardSize, b);
    EXPECT_EQ(a.Name, b.Name);
    EXPECT_TRUE(a.Name.isEmpty());
}

// Sets fields in memory and looks for them at fixed offsets in the bytes. It then switches the
// model to show that the same offsets take on another layout.
TEST_F(CardRecordTest, ChangedFieldsAreWrittenAtTheirOffsets)
{
    TCard card;
    changeModel(card, TModel::KXECard);
    card.Name = "IN24";
    card.KXE.Bloc1InputName[1] = "B2";
    card.KXE.Bloc3InputInvert[7] = true;
    card.KXE.Filter = 9;
    const QByteArray bytes = cardBytes(card);
    EXPECT_EQ(bytes.mid(0, 5), QByteArray("\x04IN24"));
    EXPECT_EQ(uint8_t(bytes[kModelByte]), 5);
    // The second 101-byte name starts at 1382 + 101 = 1483. The literal is split because B and 2
    // are hex digits and would otherwise be read as part of the \x escape.
    EXPECT_EQ(bytes.mid(1483, 3), QByteArray("\x02" "B2"));
    EXPECT_EQ(bytes[3829], 1);
    EXPECT_EQ(bytes[1381], 9);

    // Model 4 has 256-byte input names starting at 1126, so its second name begins at 1382, where
    // model 5 had its first. Writing D2 there must replace what the old layout held.
    changeModel(card, TModel::KXDCard);
    card.KXD.Bloc1InputName[1] = "D2";
    EXPECT_EQ(cardBytes(card).mid(1382, 3), QByteArray("\x02" "D2"));
}

TEST_F(CardRecordTest, ALongTextIsCutToItsField)
{
    TCard card;
    changeModel(card, TModel::KXECard);
    card.KXE.Bloc1InputName[0] = QString(150, QLatin1Char('x'));
    card.Name = QString(300, QLatin1Char('n'));
    const QByteArray bytes = cardBytes(card);
    // 150 characters are cut to the 100 that an input name holds, and 300 to the 255 of the card
    // name. The length byte must give the shortened count.
    EXPECT_EQ(uint8_t(bytes[1382]), 100);
    EXPECT_EQ(uint8_t(bytes[0]), 255);
    EXPECT_EQ(bytes[1382 + 101], 0);   // the next name is untouched
}

TEST_F(CardRecordTest, DamagedRecordsAreNamed)
{
    struct Case {
        int slot;
        int model;
        int offset;   // a length byte to set, or 0
        int value;
        const char* problem;   // part of the description, or "" when the record is sound
    };
    // Whether a length byte is valid depends on the model. In the failing length case, 1382 + 816
    // + 101 = 2299 is the second name of model 5's second block, and 101 is one over its limit. At
    // 1382 itself, 255 is fine for model 4, whose names hold 255 characters. Serial models are
    // refused outside slots 10 and 11, but either may stand in slot 10, and slot 11 may be empty.
    const std::vector<Case> cases = {
        {0, 18, 0, 0, "unknown card model 18"},
        {3, 255, 0, 0, "unknown card model 255"},
        {3, 10, 0, 0, "serial port model"},
        {9, 11, 0, 0, "serial port model"},
        {10, 11, 0, 0, ""},
        {11, 0, 0, 0, ""},
        {2, 5, 1382 + 816 + 101, 101, "Bloc2InputName[2] holds 101 characters, at most 100"},
        {2, 5, 1382, 100, ""},
        {2, 5, 613, 255, ""},
        {2, 4, 1382, 255, ""},
        {2, 6, 1382, 200, ""},   // a character of an 8-output card's name
    };
    for (const Case& c : cases) {
        CardFileBuilder f;
        f.model(c.slot, c.model);
        if (c.offset)
            f.u8(c.slot, c.offset, c.value);
        // The check takes one record, so the pointer moves to the slot under test. The slot number
        // goes along because the serial models depend on it.
        const QString problem = checkCardBytes(f.bytes().constData() + c.slot * kCardSize, c.slot);
        if (QByteArray(c.problem).isEmpty())
            EXPECT_EQ(problem, "") << "slot " << c.slot << " model " << c.model;
        else
            EXPECT_TRUE(problem.contains(QLatin1String(c.problem))) << problem.toStdString();
    }
}

// Variants share the same bytes, and a change of model doesn't clear them, not even by way of the
// empty model. Fields of the new layout then show whatever the old one left there.
TEST_F(CardRecordTest, ANewModelReadsTheBytesTheOldOneLeft)
{
    TCard card;
    changeModel(card, TModel::KXDCard);
    card.KXD.Bloc1Name = "IL";
    card.KXD.Bloc2Name = "IH";
    card.KXD.Bloc1InputName[0] = "I1";
    const QByteArray before = cardBytes(card);
    changeModel(card, TModel::None);
    changeModel(card, TModel::KXBCard);
    card.KXB.Proportionnal = 700;
    const QByteArray after = cardBytes(card);
    // HomeInput covers 652 to 907, which for the inputs card was the end of Bloc1Name and, from
    // 869, the start of Bloc2Name with "IH" in it.
    EXPECT_EQ(after.mid(652, 256), before.mid(652, 256));   // HomeInput holds what the inputs card left
    // The servo's variant ends at 972, so the old input name at 1126 must survive the write.
    EXPECT_EQ(after.mid(1126, 3), QByteArray("\x02I1"));     // beyond the servo's variant
    // The low byte comes first: 700 is 2 * 256 + 188, so 909 holds 188.
    EXPECT_EQ(uint8_t(after[909]), 700 & 0xFF);
}

// Slot 4 keeps model 0 while its whole variant area is filled. No field describes those bytes, so
// only the raw copy can carry them through.
TEST_F(CardRecordTest, AnEmptySlotKeepsItsVariantBytes)
{
    CardFileBuilder f;
    f.pattern(4, 613, 5237).text(10, 0, "SERIAL1").model(10, 10).text(11, 0, "SERIAL2").model(11, 11);
    const QString prj = project("EMPTY");
    writeFile(TCardList::CardFile(prj), f.bytes());
    TCardList list;
    ASSERT_TRUE(list.ReadFromFile(prj));
    const QString copy = project("EMPTYCOPY");
    ASSERT_TRUE(list.WriteToFile(copy));
    // A second load and save, from the copy onto itself, shows that the bytes also survive
    // repeated saving.
    TCardList again;
    ASSERT_TRUE(again.ReadFromFile(copy));
    ASSERT_TRUE(again.WriteToFile(copy));
    EXPECT_EQ(firstDifference(f.bytes(), readFile(TCardList::CardFile(copy))), "");
}

} // namespace
