// The layouts of the task, variable and constant records: our offsets against
// Free Pascal's packed records (oracle/records.pas), and our serialisers
// against our offsets.
#include "model/codec/ByteIO.h"
#include "model/project/ConstList.h"
#include "model/project/TaskList.h"
#include "model/project/VarList.h"
#include "tests/support/TestSupport.h"
#include <map>

namespace {

// "<record> <field>" -> offset, "<record> size" -> size, from the oracle.
std::map<std::string, int> pascalLayout(std::string& why)
{
    std::map<std::string, int> layout;
    const QByteArray output = runPascalOracle(QStringLiteral("model/oracle/records.pas"), {}, &why);
    for (const QString& line : QString::fromLatin1(output).split('\n', Qt::SkipEmptyParts)) {
        const QStringList parts = line.split(' ');
        if (parts.size() == 3)
            layout[(parts[0] + " " + parts[1]).toStdString()] = parts[2].toInt();
    }
    return layout;
}

TEST(ListRecords, OffsetsAndSizesMatchPackedPascalRecords)
{
    std::string why;
    const std::map<std::string, int> pascal = pascalLayout(why);
    if (pascal.empty())
        GTEST_SKIP() << why;
    const std::map<std::string, int> ours = {
        {"TTask size", TTask::kRecordSize},     {"TTask Name", TTask::kOffName},
        {"TTask Priority", TTask::kOffPriority}, {"TTask Kind", TTask::kOffKind},
        {"TTask Activation", TTask::kOffActivation}, {"TTask Info", TTask::kOffInfo},
        {"TTask Text", TTask::kOffText},         {"TTask Size", TTask::kOffSize},
        {"TTask Modified", TTask::kOffModified},
        {"TVar size", TVar::kRecordSize},       {"TVar Name", TVar::kOffName},
        {"TVar Number", TVar::kOffNumber},      {"TVar Len", TVar::kOffLen},
        {"TVar Saved", TVar::kOffSaved},        {"TVar Adress", TVar::kOffAdress},
        {"TVar NewNumber", TVar::kOffNewNumber}, {"TVar Reserved", TVar::kOffReserved},
        {"TVar Size", TVar::kOffSize},          {"TVar Data", TVar::kOffData},
        {"TConst size", TConst::kRecordSize},   {"TConst Name", TConst::kOffName},
        {"TConst Number", TConst::kOffNumber},  {"TConst Len", TConst::kOffLen},
        {"TConst Reserved", TConst::kOffReserved}, {"TConst Size", TConst::kOffSize},
        {"TConst Data", TConst::kOffData},
        {"TCam size", TCam::kSize},
    };
    for (const auto& [key, offset] : ours) {
        ASSERT_TRUE(pascal.count(key)) << key;
        EXPECT_EQ(offset, pascal.at(key)) << key;
    }
}

// Each field written with a value of its own lands at its offset.
TEST(ListRecords, SerialisersPutEachFieldAtItsOffset)
{
    TTask task;
    task.Name = "MAIN";
    task.Priority = TPriority::Haute;
    task.Kind = TKind::Ladder;
    task.Activation = TActivation::Event;
    task.Info = "i";
    task.Text = QByteArray(0x1234, 'x');
    task.Modified = true;
    QByteArray t;
    ByteWriter tw(t);
    task.writeRecord(tw);
    ASSERT_EQ(t.size(), TTask::kRecordSize);
    EXPECT_EQ(t.mid(TTask::kOffName, 5), QByteArray("\4MAIN"));
    EXPECT_EQ(t.at(TTask::kOffPriority), 1);
    EXPECT_EQ(t.at(TTask::kOffKind), 1);
    EXPECT_EQ(t.at(TTask::kOffActivation), 2);
    EXPECT_EQ(t.mid(TTask::kOffInfo, 2), QByteArray("\1i"));
    EXPECT_EQ(t.mid(TTask::kOffText, 4), QByteArray(4, '\0'));
    EXPECT_EQ(t.mid(TTask::kOffSize, 2), QByteArray("\x34\x12"));
    EXPECT_EQ(t.at(TTask::kOffModified), 1);

    TVar v;
    v.Name = "V";
    v.Number = 0;
    v.Len = 12;
    v.Saved = true;
    v.Adress = 0x0102;
    v.NewNumber = 0x0304;
    v.Reserved.fill(0xAA);
    v.Size = 6;
    v.Data = QByteArray(13 * 0x0304, '\x55');
    QByteArray b;
    ByteWriter vw(b);
    v.writeEntry(vw);
    ASSERT_EQ(b.size(), TVar::kRecordSize + 12 * 0x0304) << "the spare bytes are not stored";
    EXPECT_EQ(b.mid(TVar::kOffName, 2), QByteArray("\1V"));
    EXPECT_EQ(b.at(TVar::kOffNumber), 0);
    EXPECT_EQ(b.at(TVar::kOffLen), 12);
    EXPECT_EQ(b.at(TVar::kOffSaved), 1);
    EXPECT_EQ(b.mid(TVar::kOffAdress, 2), QByteArray("\2\1"));
    EXPECT_EQ(b.mid(TVar::kOffNewNumber, 2), QByteArray("\4\3"));
    EXPECT_EQ(b.mid(TVar::kOffReserved, 96), QByteArray(96, '\xAA'));
    EXPECT_EQ(b.at(TVar::kOffSize), 6);
    EXPECT_EQ(b.mid(TVar::kOffData, 4), QByteArray(4, '\0'));

    TConst c;
    c.Name = "C";
    c.Len = 3;
    c.Reserved.fill(0xBB);
    c.Size = 5;
    c.Data = QByteArray("abc", 4);
    QByteArray k;
    ByteWriter cw(k);
    c.writeEntry(cw);
    ASSERT_EQ(k.size(), TConst::kRecordSize + 3);
    EXPECT_EQ(k.at(TConst::kOffNumber), 1);
    EXPECT_EQ(k.at(TConst::kOffLen), 3);
    EXPECT_EQ(k.mid(TConst::kOffReserved, 100), QByteArray(100, '\xBB'));
    EXPECT_EQ(k.at(TConst::kOffSize), 5);
    EXPECT_EQ(k.mid(TConst::kOffData, 4 + 3), QByteArray("\0\0\0\0abc", 7));
}

} // namespace
