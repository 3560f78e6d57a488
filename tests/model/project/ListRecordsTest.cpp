// The layouts of the task, variable and constant records: our offsets against
// Free Pascal's packed records (oracle/records.pas), and our serialisers
// against our offsets.
#include "model/codec/ByteIO.h"
#include "model/project/ConstList.h"
#include "model/project/TaskList.h"
#include "model/project/VarList.h"
#include "tests/support/TestSupport.h"
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <algorithm>
#include <map>

namespace {

// "<record> <field>" -> offset, "<record> size" -> size, from the oracle.
std::map<std::string, int> pascalLayout(std::string& why)
{
    // Only lines of exactly three words count: "TVar Len 257" would give the key "TVar Len" with
    // 257. Other output is passed over. If the oracle cannot run, the map stays empty and why
    // holds the reason.
    std::map<std::string, int> layout;
    const QByteArray output = runPascalOracle(QStringLiteral("model/oracle/records.pas"), {}, &why);
    for (const QString& line : QString::fromLatin1(output).split('\n', Qt::SkipEmptyParts)) {
        const QStringList parts = line.split(' ');
        if (parts.size() == 3)
            layout[(parts[0] + " " + parts[1]).toStdString()] = parts[2].toInt();
    }
    return layout;
}

// Compares in both directions: the count catches oracle fields that are not listed here, the loop
// catches missing keys and differing offsets.
TEST(ListRecords, OffsetsAndSizesMatchPackedPascalRecords)
{
    std::string why;
    const std::map<std::string, int> pascal = pascalLayout(why);
    // Without the oracle there is nothing to compare with, so the test is skipped rather than
    // failed.
    if (pascal.empty())
        GTEST_SKIP() << why;
    // Ours: from the field lists, the one place each record lists its fields.
    std::map<std::string, int> ours = {
        {"TTask size", RecordSize<TTask>()}, {"TVar size", RecordSize<TVar>()},
        {"TConst size", RecordSize<TConst>()}, {"TCam size", TCam::kSize},
    };
    for (const char* field : {"Name", "Priority", "Kind", "Activation", "Info", "Text", "Size", "Modified"})
        ours[std::string("TTask ") + field] = FieldOffset<TTask>(field);
    for (const char* field : {"Name", "Number", "Len", "Saved", "Adress", "NewNumber", "Reserved", "Size", "Data"})
        ours[std::string("TVar ") + field] = FieldOffset<TVar>(field);
    for (const char* field : {"Name", "Number", "Len", "Reserved", "Size", "Data"})
        ours[std::string("TConst ") + field] = FieldOffset<TConst>(field);
    // TCam is compared by size alone, so its entries are left out of the oracle's count and its
    // one size out of ours. That leaves 3 sizes and 8 + 9 + 6 fields, 26 on either side.
    const int pascalFields = int(std::count_if(pascal.begin(), pascal.end(), [](const auto& entry) {
        return entry.first.rfind("TCam ", 0) != 0;
    }));
    EXPECT_EQ(int(ours.size()) - 1, pascalFields) << "every field of the oracle is compared";
    for (const auto& [key, offset] : ours) {
        // The key is checked first because at() throws on a missing one, which would hide the name
        // of the field.
        ASSERT_TRUE(pascal.count(key)) << key;
        EXPECT_EQ(offset, pascal.at(key)) << key;
        EXPECT_GE(offset, 0) << key << " is in the field list";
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
    // The text itself is not part of the record. Its length 0x1234 must appear in Size as 34 12,
    // two different bytes that reveal a swapped order, while the four bytes of Text are written as
    // zeros.
    task.Text = QByteArray(0x1234, 'x');
    task.Modified = true;
    QByteArray t;
    ByteWriter tw(t);
    WriteRecord(tw, task);
    ASSERT_EQ(t.size(), TTask::kRecordSize);
    EXPECT_EQ(t.mid(FieldOffset<TTask>("Name"), 5), QByteArray("\4MAIN"));
    EXPECT_EQ(t.at(FieldOffset<TTask>("Priority")), 1);
    EXPECT_EQ(t.at(FieldOffset<TTask>("Kind")), 1);
    EXPECT_EQ(t.at(FieldOffset<TTask>("Activation")), 2);
    EXPECT_EQ(t.mid(FieldOffset<TTask>("Info"), 2), QByteArray("\1i"));
    EXPECT_EQ(t.mid(FieldOffset<TTask>("Text"), 4), QByteArray(4, '\0'));
    EXPECT_EQ(t.mid(FieldOffset<TTask>("Size"), 2), QByteArray("\x34\x12"));
    EXPECT_EQ(t.at(FieldOffset<TTask>("Modified")), 1);

    // With Number 0 the element count comes from NewNumber, here 0x0304 = 772. Data holds 13 bytes
    // per element but Len is 12, so 772 spare bytes must be dropped and 12 * 772 = 9264 follow the
    // record.
    TVar v;
    v.Name = "V";
    v.Number = 0;
    v.Len = 12;
    v.Saved = true;
    // Both bytes differ in Adress and in NewNumber, so swapped bytes or swapped fields would be
    // noticed.
    v.Adress = 0x0102;
    v.NewNumber = 0x0304;
    v.Reserved.fill(0xAA);
    v.Size = 6;
    v.Data = QByteArray(13 * 0x0304, '\x55');
    QByteArray b;
    ByteWriter vw(b);
    v.writeEntry(vw);
    ASSERT_EQ(b.size(), TVar::kRecordSize + 12 * 0x0304) << "the spare bytes are not stored";
    EXPECT_EQ(b.mid(FieldOffset<TVar>("Name"), 2), QByteArray("\1V"));
    EXPECT_EQ(b.at(FieldOffset<TVar>("Number")), 0);
    EXPECT_EQ(b.at(FieldOffset<TVar>("Len")), 12);
    EXPECT_EQ(b.at(FieldOffset<TVar>("Saved")), 1);
    EXPECT_EQ(b.mid(FieldOffset<TVar>("Adress"), 2), QByteArray("\2\1"));
    EXPECT_EQ(b.mid(FieldOffset<TVar>("NewNumber"), 2), QByteArray("\4\3"));
    EXPECT_EQ(b.mid(FieldOffset<TVar>("Reserved"), 96), QByteArray(96, '\xAA'));
    EXPECT_EQ(b.at(FieldOffset<TVar>("Size")), 6);
    // In memory Data holds the elements, but in the record its place is a four-byte field that is
    // written as zeros.
    EXPECT_EQ(b.mid(FieldOffset<TVar>("Data"), 4), QByteArray(4, '\0'));

    // Number is not set, so the 1 expected below is the default of a new constant.
    TConst c;
    c.Name = "C";
    c.Len = 3;
    c.Reserved.fill(0xBB);
    c.Size = 5;
    // The 4 takes in the literal's closing zero, which a string constant keeps in memory. Len is
    // 3, so the file gets only "abc" and the entry ends 3 bytes after the record.
    c.Data = QByteArray("abc", 4);
    QByteArray k;
    ByteWriter cw(k);
    c.writeEntry(cw);
    ASSERT_EQ(k.size(), TConst::kRecordSize + 3);
    EXPECT_EQ(k.at(FieldOffset<TConst>("Number")), 1);
    EXPECT_EQ(k.at(FieldOffset<TConst>("Len")), 3);
    EXPECT_EQ(k.mid(FieldOffset<TConst>("Reserved"), 100), QByteArray(100, '\xBB'));
    EXPECT_EQ(k.at(FieldOffset<TConst>("Size")), 5);
    // Data is the last field of the record, so its four zeros run straight into the value. The
    // explicit length 7 is needed because the literal would otherwise end at its first zero.
    EXPECT_EQ(k.mid(FieldOffset<TConst>("Data"), 4 + 3), QByteArray("\0\0\0\0abc", 7));
}

} // namespace
