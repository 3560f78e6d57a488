// An independent check of the card records: a Free Pascal program declares the
// packed records of the rack as laid out for the card file and reads a card
// file we wrote; the fields it prints must be the fields we hold in memory.
#include "model/project/CardList.h"
#include "platform/MessageService.h"
#include "tests/model/project/CardTestSupport.h"
#include "tests/support/TestSupport.h"

#include <QDir>
#include <QProcess>
#include <QStandardPaths>

namespace {

// Compiles the Pascal oracle afresh for each test into that test's own directory. The tests then
// compare the lines it prints, in order, with lines built from our constants or from cards in
// memory.
class CardOracleTest : public QuilderTest {
protected:
    void SetUp() override
    {
        QuilderTest::SetUp();
        const QString fpc = QStandardPaths::findExecutable("fpc");
        // Skipping here also keeps the test body from running, so no test starts with an empty
        // oracle_.
        if (fpc.isEmpty())
            GTEST_SKIP() << "fpc is not installed";
        const QString out = path("oracle");
        QDir().mkpath(out);
        QProcess build;
        build.start(fpc, {"-O1", "-FE" + out, "-FU" + out, "-o" + out + "/cards",
                          sourcePath("tests/model/oracle/cards.pas")});
        ASSERT_TRUE(build.waitForFinished(120000));
        ASSERT_EQ(build.exitCode(), 0) << build.readAllStandardOutput().toStdString();
        oracle_ = out + "/cards";
    }

    // Returns standard output as lines without the empty ones, so the final newline adds no entry.
    // The checks are EXPECT because ASSERT can't be used in a function that returns a value.
    QStringList run(const QStringList& args)
    {
        QProcess p;
        p.start(oracle_, args);
        EXPECT_TRUE(p.waitForFinished(60000));
        EXPECT_EQ(p.exitCode(), 0) << p.readAllStandardError().toStdString();
        return QString::fromLatin1(p.readAllStandardOutput()).split('\n', Qt::SkipEmptyParts);
    }

    QString project(const QString& name)
    {
        QDir().mkpath(path(name + ".REP"));
        return path(name + ".PRJ");
    }

    QString oracle_;
    RecordingMessages messages;
};

// Builds the text the oracle must print for a rack: a header line per slot, then that card's
// variant fields. Order counts, as the lines are compared by position.
QStringList ourFields(const TCardList& list)
{
    QStringList lines;
    for (int s = 0; s < kCardSlotCount; ++s) {
        lines << QStringLiteral("slot %1 Model=%2").arg(s).arg(int(list.List[s].Model));
        lines << describeVariant(list.List[s]);
    }
    return lines;
}

TEST_F(CardOracleTest, SizesAndOffsetsAreThoseOfThePackedRecords)
{
    QStringList expected = {
        QStringLiteral("SizeOf(TCard)=%1").arg(kCardSize),
        "OffsetOf(Model)=612",
        QStringLiteral("OffsetOf(KXA)=%1").arg(kCardVariantOffset),
        QStringLiteral("SizeOf(TCardArray)=%1").arg(kCardFileSize),
    };
    // Starts at 1 because model 0, the empty slot, has no variant record.
    for (int m = 1; m <= kLastModel; ++m)
        expected << QStringLiteral("SizeOf(%1)=%2").arg(m).arg(variantSize(TModel(m)));
    EXPECT_EQ(run({}), expected);
}

// The fields of one random card file are written over the bytes of another, so
// that every field the oracle reads was put there by our writer.
TEST_F(CardOracleTest, EveryFieldWeWriteIsWhereThePackedRecordsReadIt)
{
    const std::vector<std::array<int, kCardSlotCount>> racks = {
        {1, 2, 3, 4, 5, 6, 7, 8, 9, 12, 10, 11},
        {13, 14, 15, 16, 17, 0, 5, 2, 14, 17, 10, 11},
    };
    uint32_t seed = 100;
    for (const auto& models : racks) {
        SCOPED_TRACE("rack starting with model " + std::to_string(models[0]));
        const QString base = project(QStringLiteral("BASE%1").arg(seed));
        const QString values = project(QStringLiteral("VALUES%1").arg(seed));
        writeFile(TCardList::CardFile(base), randomCardFile(seed, models));
        writeFile(TCardList::CardFile(values), randomCardFile(seed + 1, models));
        seed += 2;
        TCardList list, wanted;
        ASSERT_TRUE(list.ReadFromFile(base));
        ASSERT_TRUE(wanted.ReadFromFile(values));
        // Takes the wanted card's fields but puts the base card's raw bytes back under them. A
        // field the writer left out would then still show the base value in the output file. The
        // bytes must be copied first, since the assignment replaces them.
        for (int s = 0; s < kCardSlotCount; ++s) {
            const auto bytes = list.List[s].Bytes;
            list.List[s] = wanted.List[s];
            list.List[s].Bytes = bytes;
        }
        const QString out = project(QStringLiteral("OUT%1").arg(seed));
        ASSERT_TRUE(list.WriteToFile(out));
        // Shows that saving really changed the base bytes.
        ASSERT_NE(readFile(TCardList::CardFile(out)), readFile(TCardList::CardFile(base)));

        QStringList printed = run({TCardList::CardFile(out)});
        // Drops what the oracle prints ahead of the first slot header, for which ourFields has no
        // counterpart.
        printed = printed.mid(printed.indexOf("slot 0 Model=" + QString::number(models[0])));
        const QStringList expected = ourFields(wanted);
        // The sizes must agree before the loop indexes both lists.
        ASSERT_EQ(printed.size(), expected.size());
        for (int i = 0; i < expected.size(); ++i)
            ASSERT_EQ(printed[i].toStdString(), expected[i].toStdString()) << "line " << i;
    }
}

} // namespace
