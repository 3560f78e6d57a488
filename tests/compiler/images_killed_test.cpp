// A compile killed between two renames of its commit: a library loaded into
// qcompile (file_faults.c) kills it just before its Nth rename, for every N
// the compile reaches. Each output must then be whole, of the set the folder held or of
// the new one; a folder that holds files of both must hold the commit's
// record, and finishing it (as the next compile and the project's opening do)
// must leave the whole new set.
#include "compiler/driver/ProjectImage.h"
#include "model/project/ProjectPaths.h"
#include "platform/CommitRecord.h"
#include "platform/FileResolver.h"
#include "tests/compiler/images_support.h"
#include <QDir>
#include <QRegularExpression>
#include <map>
#include <set>

namespace {

using OutputFiles = std::map<QString, QByteArray>;

// Version B has other constants and one more variable: every image, listing,
// include file and map differs from A's, and so do the image's entries.
QByteArray taskText(int task, char version)
{
    const int k = version == 'A' ? 3 : 5;
    QByteArray text = "PROG P" + QByteArray::number(task) + version + "\r\n";
    for (int i = 0; i < 12; ++i)
        text += "  A% = (B% + " + QByteArray::number(k + i % 7) + ") * (C% - " + QByteArray::number(task) + ")\r\n";
    text += "  R! = " + QByteArray::number(k) + ".5\r\n";
    if (version == 'B')
        text += "  D% = 1\r\n";
    return text + "END PROG\r\n";
}

}   // namespace

class KilledCommit : public FrontProjectTest {
protected:
    static constexpr int kTasks = 3;

    void writeProject()
    {
        std::vector<TaskFixture> fixtures;
        for (int t = 0; t < kTasks; ++t)
            fixtures.push_back({"T" + QString::number(t), taskText(t, 'A')});
        FrontProjectTest::writeProject(fixtures);
    }

    void writeVersion(char version)
    {
        for (int t = 0; t < kTasks; ++t)
            writeFile(folder() + "/T" + QString::number(t) + ".TSK", taskText(t, version));
    }

    // Every output by name (hidden files and task texts aside), the image
    // without its CRC, date and time, or marked when its CRC is wrong.
    OutputFiles outputs() const
    {
        OutputFiles files;
        for (const QString& name : QDir(folder()).entryList(QDir::Files)) {
            if (name.endsWith(".TSK"))
                continue;
            QByteArray data = readFile(folder() + "/" + name);
            if (name == "LINE.BIN") {
                const bool whole = data.size() == kControllerImageSize &&
                                   Crc16Xmodem(data.mid(2)) == (uint8_t(data[0]) | uint8_t(data[1]) << 8);
                data = whole ? data.mid(2, 452) : "<bad image> " + data;
            }
            files[name] = data;
        }
        files["LINE.PRJ"] = readFile(prj());
        return files;
    }
};

TEST_F(KilledCommit, AKillBetweenTwoRenamesLeavesTheRecordThatFinishesTheNewSet)
{
    writeDebugIni("[Files]\r\nLst=1\r\nAsm=1\r\n");
    writeProject();
    std::map<char, OutputFiles> sets;
    for (char version : {'A', 'B'}) {
        writeVersion(version);
        ASSERT_EQ(qcompile({prj()}).exitCode, 0);
        sets[version] = outputs();
    }
    ASSERT_GT(sets['A'].size(), 10u);
    size_t changing = 0;   // the outputs each compile replaces
    for (const auto& [name, data] : sets['A']) {
        if (name != "LINE.DEF" && name != "LINE.PRJ") {
            ASSERT_NE(data, sets['B'][name]) << name.toStdString() << " cannot tell the versions apart";
            ++changing;
        }
    }

    const QString record = ProjectCommitRecord(prj());
    char current = 'B';   // what the folder holds
    int kills = 0, mixed = 0;
    for (int n = 1; n < 1000; ++n) {
        const char next = current == 'A' ? 'B' : 'A';
        writeVersion(next);
        const ToolRun r = qcompile({prj()}, {QStringLiteral("LD_PRELOAD=" FILE_FAULTS_LIBRARY),
                                             "QUILDER_KILL_AT_RENAME=" + QString::number(n)});
        if (r.exitCode == 0)   // the compile made fewer renames
            break;
        ASSERT_EQ(r.exitCode, -1) << "rename " << n << ": " << r.out.toStdString();
        ++kills;
        const OutputFiles now = outputs();
        std::set<char> shown;   // the versions the files show
        for (const auto& [name, data] : sets['A']) {
            const auto found = now.find(name);
            ASSERT_NE(found, now.end()) << "rename " << n << ": " << name.toStdString() << " is missing";
            const bool a = found->second == data, b = found->second == sets['B'][name];
            ASSERT_TRUE(a || b) << "rename " << n << ": " << name.toStdString() << " is neither version, whole";
            if (a != b)
                shown.insert(a ? 'A' : 'B');
        }
        ASSERT_EQ(now.size(), sets['A'].size()) << "rename " << n;
        const bool recorded = fileExists(record);
        if (shown.size() > 1) {
            ++mixed;
            EXPECT_TRUE(recorded) << "rename " << n << ": a mixed set without its record";
        }
        EXPECT_TRUE(FinishCommit(record)) << "rename " << n;
        EXPECT_FALSE(fileExists(record)) << "rename " << n;
        const OutputFiles after = outputs();
        if (recorded) {
            EXPECT_TRUE(after == sets[next]) << "rename " << n << ": the record did not finish the new set";
        } else {
            EXPECT_TRUE(after == sets[current] || after == sets[next]) << "rename " << n;
        }
        if (after == sets[next])
            current = next;
    }
    // A kill before each output's rename and before the record's.
    EXPECT_EQ(kills, int(changing) + 1);
    EXPECT_GT(mixed, 5);
}

// A compile killed before its commit point leaves the new contents it
// staged, the second names of the old ones and its unplaced record. The next
// compile that succeeds leaves none of them behind, also where it makes the
// outputs the folder already holds (the change undone) and so stages nothing
// over them.
TEST_F(KilledCommit, WhatACompileKilledBeforeItsCommitPointLeftGoesWithTheNextOne)
{
    writeDebugIni("[Files]\r\nLst=1\r\nAsm=1\r\n");
    writeProject();
    ASSERT_EQ(qcompile({prj()}).exitCode, 0);
    const OutputFiles a = outputs();
    auto hidden = [&] {
        return QDir(folder()).entryList(QDir::Hidden | QDir::Files | QDir::NoDotAndDotDot).filter(QRegularExpression("^\\."));
    };
    ASSERT_EQ(hidden(), QStringList());
    writeVersion('B');
    ASSERT_EQ(qcompile({prj()}, {QStringLiteral("LD_PRELOAD=" FILE_FAULTS_LIBRARY), "QUILDER_KILL_AT_RENAME=1"}).exitCode,
              -1);
    ASSERT_FALSE(fileExists(ProjectCommitRecord(prj())));   // killed before its commit point
    ASSERT_GT(hidden().size(), 3);
    EXPECT_TRUE(outputs() == a);
    writeVersion('A');
    ASSERT_EQ(qcompile({prj()}).exitCode, 0);
    EXPECT_TRUE(outputs() == a);
    EXPECT_EQ(hidden(), QStringList());
}

// On a file system that keeps no locks the record is written, placed and
// removed all the same, and a record left there is finished.
TEST_F(KilledCommit, WithoutFileLocksTheRecordStillServes)
{
    writeProject();
    ASSERT_EQ(qcompile({prj()}).exitCode, 0);
    const QStringList noLocks = {QStringLiteral("LD_PRELOAD=" FILE_FAULTS_LIBRARY), "QUILDER_NO_FILE_LOCKS=1"};
    writeVersion('B');
    EXPECT_EQ(qcompile({prj()}, noLocks).exitCode, 0);
    const OutputFiles b = outputs();
    writeVersion('A');
    ASSERT_EQ(qcompile({prj()}, noLocks + QStringList{"QUILDER_KILL_AT_RENAME=3"}).exitCode, -1);
    const QString record = ProjectCommitRecord(prj());
    ASSERT_TRUE(fileExists(record));
    writeVersion('B');
    EXPECT_EQ(qcompile({prj()}, noLocks).exitCode, 0);   // finishes A's commit, then compiles B
    EXPECT_FALSE(fileExists(record));
    EXPECT_TRUE(outputs() == b);
}
