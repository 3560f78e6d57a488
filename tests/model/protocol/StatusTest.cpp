// The status and value records: every overlaid form at its offsets, read
// back the same, and the short texts the controller leaves blank.
#include "model/codec/ByteIO.h"
#include "model/protocol/Status.h"
#include "tests/support/TestSupport.h"

namespace {

// Copies the first n bytes of the card status. n must not exceed the size of its byte array, as
// nothing checks it here.
QByteArray bytesOf(const TCardStatus& s, int n)
{
    return QByteArray(reinterpret_cast<const char*>(s.bytes.data()), n);
}

} // namespace

TEST(StatusRecords, ValueFormsShareTheirBytes)
{
    tTypeBase v;
    // Stored low byte first: the word 0x8000 as 00 80, then -3 as FD FF FF FF. The reads that
    // follow take these six bytes in other forms without writing.
    v.setVF({0x8000, -3});
    EXPECT_EQ(firstDifference(QByteArray::fromHex("0080fdffffff"), QByteArray(reinterpret_cast<const char*>(v.bytes.data()), 6)), "");
    EXPECT_EQ(v.W(), 0x8000);
    EXPECT_EQ(v.I(), -32768);
    // AW counts words from 1, so the second word is bytes FD FF, read as 0xFFFD.
    EXPECT_EQ(v.AW(2), 0xFFFD);
    EXPECT_EQ(v.AB(6), 0xFF);
    // The first four bytes, 00 80 FD FF, taken as one long: the word and the low half of -3.
    EXPECT_EQ(v.LI(), int32_t(0xFFFD8000));
    EXPECT_EQ(v.VF(), (tVirguleFixe{0x8000, -3}));
    v.setR(1.0);
    // The first byte is the exponent with a bias of 129, so 0x81 means 2 to the power 0. The
    // leading 1 of the mantissa is not stored, and the sign is the top bit of the last byte.
    EXPECT_EQ(v.R48(), (Real48{0x81, 0, 0, 0, 0, 0}));
    v.setR(-1.0);
    EXPECT_EQ(v.R48(), (Real48{0x81, 0, 0, 0, 0, 0x80}));
    EXPECT_EQ(v.R(), -1.0);
    v.setR48({0, 1, 2, 3, 4, 5});
    EXPECT_EQ(v.R(), 0.0);       // exponent 0: zero whatever follows
    v.setB(7);
    EXPECT_TRUE(v.BO());
    EXPECT_EQ(v.AB(2), 1);       // a setter writes only its form's bytes
}

TEST(StatusRecords, CardFormsAtTheirOffsets)
{
    TCardStatus s;
    s.set(TKXBStatus{1.0, -1.0, 0, 2.0, 0x5A});
    // Four 6-byte reals, then the flags at offset 24, which makes 25 bytes.
    EXPECT_EQ(firstDifference(QByteArray::fromHex("810000000000" "810000000080" "000000000000" "820000000000" "5a"), bytesOf(s, 25)), "");
    EXPECT_EQ(s.KXMStatus(), (TKXBStatus{1.0, -1.0, 0, 2.0, 0x5A}));
    EXPECT_EQ(s.KXAStatus().Flags, 0x81);   // the encoder form: its flags byte is Fe's exponent

    s.set(TKXQStatus{-1.0, 1.0, 3});
    EXPECT_EQ(s.KXQStatus(), (TKXQStatus{-1.0, 1.0, 3}));
    s.set(TKXFStatus{0xA5, true});
    EXPECT_EQ(bytesOf(s, 2), QByteArray::fromHex("a501"));
    // The one-byte form reads the first byte of the two just written.
    EXPECT_EQ(s.KXCStatus(), 0xA5);
    const double inputs[4] = {1.0, -1.0, 0.5, 10.0};
    s.setReals(inputs, 4);
    EXPECT_EQ(s.KXHStatus(), (std::array<double, 4>{1.0, -1.0, 0.5, 10.0}));
    // The two-real form sees the first two of the four reals set above.
    EXPECT_EQ(s.KXJStatus(), (std::array<double, 2>{1.0, -1.0}));
}

TEST(StatusRecords, CanopenStatusFillsTheWholeRecord)
{
    TKXNStatus n;
    n.Error = true;
    n.ErrorCounter = 0x0201;
    n.State = 5;
    n.ServerSDORxCounter = 0x0A0B0C0D;
    n.TxPDOCounter[7] = -1;
    n.RxPDOCounter[0] = 0x11;
    n.RxCanCounter = 0x22;
    n.SDOReceived = true;
    n.SDOIndex = 0x1018;
    n.SDOSubIndex = 0x0004;
    n.TestInProgress = true;
    n.Erreur = -1.0;
    TCardStatus s;
    s.set(n);
    EXPECT_EQ(s.bytes[0], 1);
    // Bytes 1 to 7: the error counter 0x0201 as 01 02, the state 05, then the counter 0x0A0B0C0D
    // low byte first. The fields follow each other with no padding.
    EXPECT_EQ(bytesOf(s, 8).mid(1), QByteArray::fromHex("0102050d0c0b0a"));
    // The last of eight 4-byte transmit counters takes bytes 48 to 51, and the receive counters
    // start right after it at 52.
    EXPECT_EQ(bytesOf(s, 52).mid(48), QByteArray::fromHex("ffffffff"));
    EXPECT_EQ(s.bytes[52], 0x11);
    EXPECT_EQ(s.bytes[88], 0x22);
    // The two literals join into twelve digits, bytes 92 to 97: received flag 01, index 18 10,
    // subindex 04 00, test flag 01.
    EXPECT_EQ(bytesOf(s, 98).mid(92), QByteArray::fromHex("01181004000" "1"));
    EXPECT_EQ(bytesOf(s, 104).mid(98), QByteArray::fromHex("810000000080"));
    EXPECT_EQ(s.KXNStatus(), n);
}

TEST(StatusRecords, ProgramInformationKeepsBlankFields)
{
    // All bytes 0xFF, so the length byte of a text is not a usable length. Such a field must count
    // as blank.
    QByteArray erased(TTvkInfo::kSize, char(0xFF));
    ByteReader r(erased);
    TTvkInfo info;
    readValue(r, info);
    EXPECT_TRUE(info.ProgramName.blank());
    EXPECT_TRUE(info.ProgramTime.blank());
    QByteArray out;
    ByteWriter w(out);
    writeValue(w, info);
    // The raw bytes come back as they were read: a blank field must not turn into an empty text on
    // the way.
    EXPECT_EQ(out, erased);

    info.ProgramName.setText("PRESSE12345");   // cut to 8
    info.ProgramDate.setText("12/12/2026");
    EXPECT_EQ(info.ProgramName.text(), "PRESSE12");
    EXPECT_FALSE(info.ProgramName.blank());
    // raw[0] is the length byte of a Pascal string, here for the ten characters of the date.
    EXPECT_EQ(info.ProgramDate.raw[0], 10);
}

TEST(StatusRecords, TaskLoadOverlaysStateAndLine)
{
    TTaskStatus t{TStatus::Running, 0x1234};
    // The low byte CD replaces the state and the high byte AB the low byte of the line. The line's
    // own high byte, 12, is outside the load and stays, giving 0x12AB.
    t.setCharge(0xABCD);
    EXPECT_EQ(uint8_t(t.Status), 0xCD);
    EXPECT_EQ(t.Trace, 0x12AB);
    EXPECT_EQ(t.Charge(), 0xABCD);
}
