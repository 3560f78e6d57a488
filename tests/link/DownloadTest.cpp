// The program download of a project compiled by qcompile into the simulator's
// flash, its checks before anything is erased (version, rack, file sizes),
// the block addressing, and the run, stop and flash commands.
#include "link/Download.h"
#include "model/project/ProjectPaths.h"
#include "platform/CommitRecord.h"
#include "platform/IniFile.h"
#include "tests/link/LinkTestSupport.h"

#include <QApplication>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QTimer>
#include <QtTest/QTest>
#include <algorithm>

namespace {

// The image's header version: a string[5] at 476.
QByteArray withVersion(QByteArray image, const QByteArray& version)
{
    image.resize(482, '\0');
    image[476] = char(version.size());
    for (int i = 0; i < 5; ++i)
        image[477 + i] = i < version.size() ? version[i] : ' ';
    return image;
}

QByteArray pattern(int size, int seed)
{
    QByteArray b(size, '\0');
    for (int i = 0; i < size; ++i)
        b[i] = char((i * 37 + seed * 11 + i / 256) & 0xFF);
    return b;
}

} // namespace

class DownloadTest : public LinkTest {
protected:
    void SetUp() override
    {
        LinkTest::SetUp();
        prj = compiledProject(work());
    }
    QString file(const QString& extension) const { return ProjectFolderFile(prj, ProjectName(prj), extension); }
    QByteArray flash(uint32_t at, int size)
    {
        return sim->withModel([&](TControllerModel& m) {
            return QByteArray(reinterpret_cast<const char*>(m.userFlash.data() + at), size);
        });
    }
    void setVersion(const QString& v)
    {
        sim->withModel([&](TControllerModel& m) { m.version = v; });
    }
    bool flashErased()
    {
        return sim->withModel([](TControllerModel& m) {
            return std::all_of(m.userFlash.begin(), m.userFlash.end(), [](uint8_t b) { return b == 0xFF; });
        });
    }
    QString prj;
};

TEST_F(DownloadTest, ACompiledProjectLandsInFlashByteForByte)
{
    const QByteArray image = readFile(file(".BIN"));
    const QByteArray page0 = readFile(file(".B00"));
    ASSERT_EQ(image.size(), 482);
    ASSERT_FALSE(page0.isEmpty());
    // Two more pages beside the compiler's: 300 bytes in page 2 and an odd 45 in page 5.
    const QByteArray page2 = pattern(300, 2), page5 = pattern(45, 5);
    writeFile(file(".B02"), page2);
    writeFile(file(".B05"), page5);
    sim->withModel([](TControllerModel& m) { std::fill(m.userFlash.begin(), m.userFlash.end(), uint8_t(0x55)); });

    EXPECT_TRUE(DownloadUserProgram(1, prj, cards));
    EXPECT_EQ(onlyBox(), QString());
    EXPECT_EQ(flash(0, page0.size()), page0);
    EXPECT_EQ(flash(0x20000, 300), page2);
    EXPECT_EQ(flash(0x50000, 46), page5 + QByteArray(1, '\xFF'));
    EXPECT_EQ(flash(0xFA000, 482), image);
    EXPECT_EQ(flash(0x10000, 16), QByteArray(16, '\xFF'));   // erased before writing

    // Block addressing: segment, length and sum of every block.
    struct Block {
        uint16_t seg;
        uint16_t n;
    };
    QList<Block> blocks;
    for (const tInfoDuPC& q : requests())
        if (q.typeMessage == tMessagePC::msgUserRomProg) {
            blocks.append({q.segRom, q.nbByteCodeRom});
            EXPECT_EQ(q.longueur, 265);
            EXPECT_EQ(q.offsetRom, 0);
        }
    const QList<std::pair<uint16_t, uint16_t>> expected = {
        {0x0000, uint16_t(page0.size())}, {0x2000, 256}, {0x2010, 44}, {0x5000, 46}, {0xFA00, 256}, {0xFA10, 226}};
    ASSERT_EQ(blocks.size(), expected.size());
    for (int i = 0; i < blocks.size(); ++i) {
        EXPECT_EQ(blocks[i].seg, expected[i].first) << i;
        EXPECT_EQ(blocks[i].n, expected[i].second) << i;
    }
    EXPECT_EQ(requestsOf(tMessagePC::msgRestartSysteme), 1);
    EXPECT_TRUE(sim->withModel([](TControllerModel& m) { return m.running; }));
}

// Versions in the controller's reply and in the image, checked before the
// flash is erased; a version that is not digit.digit is refused.
TEST_F(DownloadTest, VersionsAreCheckedBeforeAnythingIsErased)
{
    struct Case {
        const char* controller;
        QByteArray image;   // empty: the compiler's image ("2.1")
        bool sent;
    };
    const Case cases[] = {
        {"1.1", withVersion(pattern(482, 1), "1.2"), false},
        {"1.2", withVersion(pattern(482, 1), "1.2"), true},
        {"1.1", pattern(600, 1), false},   // no header: 1.2 needed
        {"1.2", pattern(600, 1), true},
        {"2.0", QByteArray(), false},
        {"2.1", QByteArray(), true},
        {"9.9", QByteArray(), true},
        {"x.9", QByteArray(), false},      // not a digit in the reply
        {"9:9", withVersion(pattern(482, 1), "1:2"), true},   // the second digit is character 3
        {"9.9", withVersion(pattern(482, 1), "A.2"), false},  // not a digit in the image
        {"9.9", withVersion(pattern(482, 1), "1. "), false},
        {"", QByteArray(), false},
    };
    const QByteArray compiled = readFile(file(".BIN"));
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.controller) + " / " + c.image.mid(476, 6).toStdString());
        writeFile(file(".BIN"), c.image.isEmpty() ? compiled : c.image);
        setVersion(QString::fromLatin1(c.controller));
        sim->withModel([](TControllerModel& m) { std::fill(m.userFlash.begin(), m.userFlash.end(), uint8_t(0x55)); });
        sim->clearFrames();
        boxes.clear();
        EXPECT_EQ(DownloadUserProgram(1, prj, cards), c.sent);
        if (c.sent) {
            EXPECT_EQ(onlyBox(), QString());
        } else {
            EXPECT_EQ(onlyBox(), text(292) + QStringLiteral(" | ") + text(293));
            EXPECT_EQ(requestsOf(tMessagePC::msgGotoUserFlash), 0);
            EXPECT_EQ(flash(0, 4), QByteArray(4, '\x55'));
        }
    }
}

// Files: a missing image stops before the line is used; a page over 64 KiB or
// an image over 24 KiB is refused as too large before anything is erased; a missing page
// matters only when [Blocks] says it must exist, and stops the download before
// anything is erased (every page is read before the first frame).
TEST_F(DownloadTest, FilesAreCheckedAndAMissingOneNamed)
{
    const QByteArray image = readFile(file(".BIN"));
    auto fileBox = [](const QString& name) {
        return text(368) + u' ' + name + QStringLiteral("\n\r") + text(369) + QStringLiteral(" | ") + text(370);
    };
    // A file that does not fit its place says so, with its size and the most
    // the place holds.
    auto tooLargeBox = [](const QString& name, qint64 size, qint64 limit) {
        return text(3656).arg(name).arg(size).arg(limit) + QStringLiteral(" | ") + text(370);
    };
    struct Case {
        const char* name;
        std::function<void()> prepare;
        QString box;
        bool erased;
    };
    const Case cases[] = {
        {"missing image", [&] { QFile::remove(file(".BIN")); }, fileBox("P.BIN"), false},
        {"empty image", [&] { writeFile(file(".BIN"), {}); }, fileBox("P.BIN"), false},
        {"page of 64 KiB + 1", [&] { writeFile(file(".B01"), pattern(65537, 1)); }, tooLargeBox("P.B01", 65537, 65536), false},
        {"image of 24 KiB + 2", [&] { writeFile(file(".BIN"), pattern(24 * 1024 + 2, 1)); },
         tooLargeBox("P.BIN", 24 * 1024 + 2, 24 * 1024), false},
        {"page 3 missing and required",
         [&] { IniFile(prj).writeBool(QStringLiteral("Blocks"), QStringLiteral("Block3"), true); }, fileBox("P.B03"),
         false},
        {"page 3 missing, key absent", [&] { IniFile(prj).deleteKey(QStringLiteral("Blocks"), QStringLiteral("Block3")); },
         QString(), true},
        {"page of exactly 64 KiB", [&] { writeFile(file(".B07"), pattern(65536, 7)); }, QString(), true},
        {"image of exactly 24 KiB and page of 64 KiB",
         [&] {
             writeFile(file(".BIN"), pattern(24 * 1024, 3));
             writeFile(file(".B07"), pattern(65536, 7));
         },
         QString(), true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        writeFile(file(".BIN"), image);
        QFile::remove(file(".B01"));
        QFile::remove(file(".B07"));
        IniFile(prj).writeBool(QStringLiteral("Blocks"), QStringLiteral("Block3"), false);
        c.prepare();
        sim->clearFrames();
        boxes.clear();
        EXPECT_EQ(DownloadUserProgram(1, prj, cards), c.box.isEmpty());
        EXPECT_EQ(onlyBox(), c.box);
        EXPECT_EQ(requestsOf(tMessagePC::msgGotoUserFlash), c.erased ? 1 : 0);
    }
    // The last case's flash: page 7 whole at 70000h, the image at FA000h.
    EXPECT_TRUE(flash(0x70000, 65536) == pattern(65536, 7));
    EXPECT_TRUE(flash(0xFA000, 24 * 1024) == pattern(24 * 1024, 3));
}

// A compile cut short between two renames of its outputs left its commit
// record: the commit is finished before the image is read. A record that
// cannot be finished (here: not one) may leave the outputs mixed: nothing is
// erased or sent, and the box names it.
TEST_F(DownloadTest, ACompileCutShortIsFinishedFirstAndOneThatCannotBeSendsNothing)
{
    QByteArray newer = readFile(file(".BIN"));
    newer[100] = char(newer[100] ^ 0x55);
    writeFile(StagedFileName(file(".BIN")), newer);
    const QString record = ProjectCommitRecord(prj);
    writeFile(record, "Quilder commit record 1\nR P.BIN\nend\n");
    EXPECT_TRUE(DownloadUserProgram(1, prj, cards));
    EXPECT_EQ(onlyBox(), QString());
    EXPECT_TRUE(flash(0xFA000, 482) == newer);
    EXPECT_FALSE(QFile::exists(record));

    writeFile(record, "damaged");
    sim->clearFrames();
    boxes.clear();
    EXPECT_FALSE(DownloadUserProgram(1, prj, cards));
    EXPECT_EQ(onlyBox(), text(368) + QStringLiteral(" .P.commit\n\r") + text(369) + QStringLiteral(" | ") + text(370));
    EXPECT_EQ(requestsOf(tMessagePC::msgGotoUserFlash), 0);
    EXPECT_TRUE(QFile::exists(record));
}

TEST_F(DownloadTest, ARackOtherThanTheFixedOneStopsBeforeErasing)
{
    placeCard(cards, 4, TModel::KXCCard, QStringLiteral("More"));
    EXPECT_FALSE(DownloadUserProgram(1, prj, cards));
    EXPECT_EQ(onlyBox(), text(286) + QStringLiteral("E | ") + text(287));
    EXPECT_EQ(requestsOf(tMessagePC::msgGotoUserFlash), 0);
}

TEST_F(DownloadTest, RunStopCopyAndCheckTheFlash)
{
    ASSERT_TRUE(DownloadUserProgram(1, prj, cards));
    StopTvk(1);
    EXPECT_EQ(onlyBox(), text(279) + QStringLiteral(" | ") + text(280));
    EXPECT_FALSE(sim->withModel([](TControllerModel& m) { return m.running; }));

    boxes.clear();
    RunTvk(1);
    EXPECT_EQ(onlyBox(), text(277) + QStringLiteral(" | ") + text(278));
    EXPECT_TRUE(sim->withModel([](TControllerModel& m) { return m.running; }));

    boxes.clear();
    CheckFlash(1);
    EXPECT_EQ(onlyBox(), text(285) + QStringLiteral(" | ") + text(282));   // nothing copied yet

    boxes.clear();
    CopyFlash(1);
    ASSERT_EQ(boxes.shown().size(), 2u);
    EXPECT_EQ(boxes.shown()[0].text, text(281));
    EXPECT_EQ(boxes.shown()[0].caption, text(282));
    EXPECT_EQ(boxes.shown()[1].text, text(277));
    EXPECT_EQ(requestsOf(tMessagePC::msgRestartSysteme), 3);   // download, run, copy

    boxes.clear();
    CheckFlash(1);
    EXPECT_EQ(onlyBox(), text(284) + QStringLiteral(" | ") + text(282));
}

// While the blocks go out the communication window is live: it shows each
// file's step and the bar moving, and it is modal, so a click on another
// window does nothing.
TEST_F(DownloadTest, TheWindowIsLiveAndModalWhileTheBlocksGoOut)
{
    writeFile(file(".B02"), pattern(4000, 2));   // 16 blocks
    TSimFaults slow;
    slow.delayMs = 20;   // each reply takes a while: the window's events are served meanwhile
    sim->setFaults(slow);
    QPushButton other(QStringLiteral("Other"));
    other.show();
    int clicks = 0;
    QObject::connect(&other, &QPushButton::clicked, [&] { ++clicks; });
    struct Seen {
        QString step;
        int bar;
        bool modal;
    };
    QList<Seen> seen;
    QTimer watch;
    QObject::connect(&watch, &QTimer::timeout, [&] {
        QWidget* modal = QApplication::activeModalWidget();
        if (!modal || modal->objectName() != QLatin1String("CommForm"))
            return;
        seen.append({modal->findChild<QLabel*>(QStringLiteral("StatusLabel"))->text(),
                     modal->findChild<QProgressBar*>(QStringLiteral("ProgressBar"))->value(), modal->isVisible()});
        if (seen.size() == 3)   // as the window system hands a click on
            QTest::mouseClick(other.windowHandle(), Qt::LeftButton, {}, other.rect().center());
    });
    watch.start(15);
    EXPECT_TRUE(DownloadUserProgram(1, prj, cards));
    watch.stop();
    EXPECT_EQ(clicks, 0);
    QList<int> barsOfPage2;
    for (const Seen& s : seen) {
        EXPECT_TRUE(s.modal);
        if (s.step == QLatin1String("Bloc 2") && s.bar > 0 && s.bar < 100 && !barsOfPage2.contains(s.bar))
            barsOfPage2.append(s.bar);
    }
    EXPECT_GE(barsOfPage2.size(), 2) << "the bar was seen moving while page 2 went out";
    EXPECT_TRUE(std::is_sorted(barsOfPage2.begin(), barsOfPage2.end()));
}

// Replies that come 1050 ms after each request, past the time-out of 1 s: the
// download completes (a late reply answers its own block, never the next
// one), or fails by time-out, never by a wrong sum.
TEST_F(DownloadTest, RepliesLaterThanTheTimeOutAreNeverTakenForTheNextBlock)
{
    setTimeOuts(10);   // the usual 1 s, and the erase its usual 20 s
    IniFile(home() + QStringLiteral("/QLN.INI"))
        .writeInteger(QStringLiteral("Communication"), QStringLiteral("msgGotoUserFlashTimeOut"), 200);
    TSimFaults late;
    late.delayMs = 1050;
    sim->setFaults(late);
    const bool done = DownloadUserProgram(1, prj, cards);
    EXPECT_NE(onlyBox(), text(290) + QStringLiteral(" | ") + text(291));
    EXPECT_TRUE(done) << onlyBox().toStdString();
    if (done) {
        EXPECT_EQ(flash(0xFA000, 482), readFile(file(".BIN")));
    }
}
