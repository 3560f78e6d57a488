// A file rewritten in place (as cp over it does) while a transfer sends it:
// what goes out is the file as it was read before the transfer's first frame,
// whole and alone, and what the transfer announces (the operating system's
// block count, the program's blocks) is what it sends. The rewrite comes
// right after the first block has been acknowledged: the transfer's progress
// call says so.
#include "link/Download.h"
#include "link/OsUpdate.h"
#include "model/codec/ByteIO.h"
#include "model/project/ProjectPaths.h"
#include "model/protocol/Frame.h"
#include "platform/ProgramFolder.h"
#include "tests/link/LinkTestSupport.h"

#include <QFile>
#include <QDir>
#include <QFileInfo>
#include <functional>

namespace {

QByteArray pattern(int size, int seed)
{
    QByteArray b(size, '\0');
    for (int i = 0; i < size; ++i)
        b[i] = char((i * 31 + seed * 17 + i / 256) & 0xFF);
    return b;
}

// Rewrites the file in place, as cp over an existing file does: the same
// file, truncated and written again.
void rewriteInPlace(const QString& path, const QByteArray& bytes)
{
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate)) << path.toStdString();
    ASSERT_EQ(f.write(bytes), bytes.size());
}

// The transfer's progress calls pass through here: the first one runs the
// rewrite, once.
struct FirstProgress {
    static inline FnByteArg passOn = nullptr;
    static inline std::function<void()> rewrite;
    static inline int calls = 0;
    static void progress(uint8_t percent)
    {
        if (++calls == 1 && rewrite)
            rewrite();
        if (passOn)
            passOn(percent);
    }
};

} // namespace

class ChangedFileTest : public LinkTest {
protected:
    void SetUp() override
    {
        LinkTest::SetUp();
        FirstProgress::passOn = host.SetProgressBar;
        FirstProgress::calls = 0;
        FirstProgress::rewrite = nullptr;
        host.SetProgressBar = &FirstProgress::progress;
    }
    void TearDown() override
    {
        FirstProgress::rewrite = nullptr;
        LinkTest::TearDown();
    }
    // Data frames of the operating-system update as the simulator read them:
    // the start frame's block count, and the number of data frames.
    std::pair<int, int> osCounts() const
    {
        int announced = -1, sent = 0;
        for (const TSimFrame& f : sim->frames()) {
            int consumed = 0;
            QByteArray record;
            if (!f.fromProgram || f.note != QLatin1String("os") ||
                parseFrame(f.bytes, kOsFrame, &consumed, &record) != TFrameStatus::Ok)
                continue;
            ByteReader r(record);
            r.u16();
            const uint8_t kind = r.u8();
            const uint16_t num = r.u16();
            if (kind == 0)
                announced = num;
            else if (kind == 1)
                ++sent;
        }
        return {announced, sent};
    }
    QByteArray flash(uint32_t at, int size)
    {
        return sim->withModel([&](TControllerModel& m) {
            return QByteArray(reinterpret_cast<const char*>(m.userFlash.data() + at), size);
        });
    }
};

TEST_F(ChangedFileTest, TheOperatingSystemGoesOutAsReadAndAsAnnounced)
{
    host.CompilerOptions.Vesk = TVesk::Vesk80;
    const QString path = programFolder() + QStringLiteral("/OS/OSTRE80.BIN");
    const QByteArray before = pattern(5 * 256 - 100, 1), after = pattern(8 * 256, 2);
    writeFile(path, before);
    FirstProgress::rewrite = [&] { rewriteInPlace(path, after); };
    EXPECT_EQ(UpdateOperatingSystem(1), kOsUpdated);
    ASSERT_EQ(FirstProgress::calls, 5) << "one progress call for each block";
    EXPECT_EQ(readFile(path), after) << "the file was rewritten during the transfer";
    EXPECT_EQ(osCounts(), std::make_pair(5, 5));
    const QByteArray got = sim->withModel([](TControllerModel& m) { return m.osImage; });
    EXPECT_EQ(got.size(), before.size()) << "nothing after the last block";
    EXPECT_TRUE(got == before) << "the image as it was read, none of the new one";
}

// The program: a page file rewritten after its first block went out, and the
// image rewritten meanwhile (read before the first request).
TEST_F(ChangedFileTest, TheProgramGoesOutAsRead)
{
    const QString prj = compiledProject(work());
    auto file = [&](const char* extension) {
        return ProjectFolderFile(prj, ProjectName(prj), QLatin1String(extension));
    };
    const QByteArray image = readFile(file(".BIN"));
    ASSERT_EQ(image.size(), 482);
    QByteArray otherImage = image;
    for (int i = 0; i < 476; ++i)
        otherImage[i] = char(~uint8_t(otherImage[i]));   // the same version, other code
    const QByteArray page = pattern(16 * 256 - 10, 3), otherPage = pattern(24 * 256, 4);
    writeFile(file(".B00"), page);
    sim->withModel([](TControllerModel& m) { std::fill(m.userFlash.begin(), m.userFlash.end(), uint8_t(0x55)); });
    FirstProgress::rewrite = [&] {
        rewriteInPlace(file(".B00"), otherPage);
        rewriteInPlace(file(".BIN"), otherImage);
    };
    EXPECT_TRUE(DownloadUserProgram(1, prj, cards));
    EXPECT_EQ(onlyBox(), QString());
    EXPECT_GE(FirstProgress::calls, 16);
    EXPECT_EQ(readFile(file(".B00")), otherPage) << "the page was rewritten during the transfer";
    EXPECT_TRUE(flash(0, page.size()) == page) << "the page as it was read";
    EXPECT_TRUE(flash(page.size(), 24 * 256 - page.size()) == QByteArray(24 * 256 - page.size(), '\xFF'))
        << "nothing of the new page beyond the old one's end";
    EXPECT_TRUE(flash(0xFA000, 482) == image) << "the image as it was read";
    int pageBlocks = 0;
    for (const tInfoDuPC& q : requests())
        if (q.typeMessage == tMessagePC::msgUserRomProg && q.segRom < 0x1000)
            ++pageBlocks;
    EXPECT_EQ(pageBlocks, 16);
}

// A page file replaced (a new file renamed over it, as a compile does) after
// the download's first frame: every page was read before that frame, so what
// goes out is what was read, and the count of blocks is that of the pages
// read.
TEST_F(ChangedFileTest, APageReplacedAfterTheFirstFrameGoesOutAsItWasRead)
{
    const QString prj = compiledProject(work());
    auto file = [&](const char* extension) {
        return ProjectFolderFile(prj, ProjectName(prj), QLatin1String(extension));
    };
    const QByteArray first = pattern(4 * 256, 5), second = pattern(6 * 256 - 2, 6), replaced = pattern(10 * 256, 7);
    writeFile(file(".B00"), first);
    writeFile(file(".B02"), second);
    FirstProgress::rewrite = [&] {
        writeFile(file(".B02.new"), replaced);
        ASSERT_TRUE(QFile::remove(file(".B02")));
        ASSERT_TRUE(QFile::rename(file(".B02.new"), file(".B02")));
    };
    EXPECT_TRUE(DownloadUserProgram(1, prj, cards));
    EXPECT_EQ(onlyBox(), QString());
    EXPECT_EQ(readFile(file(".B02")), replaced) << "the page was replaced during the transfer";
    EXPECT_TRUE(flash(0x20000, second.size()) == second) << "page 2 as it was read";
    EXPECT_TRUE(flash(0x20000 + second.size(), 10 * 256 - second.size()) ==
                QByteArray(10 * 256 - second.size(), '\xFF'))
        << "nothing of the new page";
    int pageBlocks = 0;
    for (const tInfoDuPC& q : requests())
        if (q.typeMessage == tMessagePC::msgUserRomProg && q.segRom >= 0x2000 && q.segRom < 0x3000)
            ++pageBlocks;
    EXPECT_EQ(pageBlocks, 6);
}

// A file of 4 TB (sparse: it takes no room on the disk) where a transfer
// reads one: its size refuses it before a byte is read, with the box, and
// nothing is sent; the program lives on.
TEST_F(ChangedFileTest, FilesOfFourTerabytesAreRefusedBySizeAndNothingIsSent)
{
    constexpr qint64 kFourTerabytes = qint64(4) << 40;
    auto sparse = [](const QString& path) {
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::ReadWrite | QIODevice::Truncate)) << path.toStdString();
        ASSERT_TRUE(f.resize(kFourTerabytes));
    };
    // The operating system's image.
    host.CompilerOptions.Vesk = TVesk::Vesk80;
    QDir().mkpath(programFolder() + QStringLiteral("/OS"));
    sparse(programFolder() + QStringLiteral("/OS/OSTRE80.BIN"));
    EXPECT_EQ(UpdateOperatingSystem(1), kOsImageTooLarge);
    EXPECT_TRUE(sim->frames().isEmpty());
    ShowUpdateResult(kOsImageTooLarge);
    EXPECT_EQ(onlyBox(), text(3656).arg(QDir::toNativeSeparators(programFolder() + QStringLiteral("/OS/OSTRE80.BIN")),
                                        QString::number(kFourTerabytes), QString::number(kOsMaxImageSize))
                             + QStringLiteral(" | ") + text(274));
    // The program's image, then a page file.
    const QString prj = compiledProject(work());
    auto file = [&](const char* extension) {
        return ProjectFolderFile(prj, ProjectName(prj), QLatin1String(extension));
    };
    const QByteArray image = readFile(file(".BIN"));
    struct Case {
        const char* extension;
        qint64 limit;
    };
    for (const Case& c : {Case{".BIN", 24 * 1024}, Case{".B03", 64 * 1024}}) {
        SCOPED_TRACE(c.extension);
        writeFile(file(".BIN"), image);
        sparse(file(c.extension));
        sim->clearFrames();
        boxes.clear();
        EXPECT_FALSE(DownloadUserProgram(1, prj, cards));
        EXPECT_EQ(onlyBox(), text(3656).arg(QFileInfo(file(c.extension)).fileName()).arg(kFourTerabytes).arg(c.limit) +
                                 QStringLiteral(" | ") + text(370));
        EXPECT_TRUE(requests().isEmpty()) << "nothing asked of the controller, nothing erased or sent";
        QFile::remove(file(c.extension));
    }
}

// A folder, or a link to a device that never ends, where a transfer reads a
// file: the box names the file and what it truly is, in the program's
// language, and nothing is sent; a truly missing operating-system image is
// named by its path as missing. The program lives on.
TEST_F(ChangedFileTest, FilesThatAreNoRegularFileAreNamedWithTheirCauseAndNothingIsSent)
{
    struct Kind {
        const char* name;
        std::function<void(const QString&)> make;
        QString reason;
    };
    const Kind kinds[] = {
        {"a folder", [](const QString& path) { ASSERT_TRUE(QDir().mkpath(path)); }, text(3426)},
        {"a link to /dev/zero",
         [](const QString& path) { ASSERT_TRUE(QFile::link(QStringLiteral("/dev/zero"), path)); }, text(4320)},
    };
    host.CompilerOptions.Vesk = TVesk::Vesk80;
    QDir().mkpath(programFolder() + QStringLiteral("/OS"));
    const QString osImage = programFolder() + QStringLiteral("/OS/OSTRE80.BIN");
    const QString shownImage = QDir::toNativeSeparators(osImage);
    const QString prj = compiledProject(work());
    const QString page = ProjectFolderFile(prj, ProjectName(prj), QStringLiteral(".B00"));
    auto remove = [](const QString& path) {
        if (QFileInfo(path).isSymLink() || QFileInfo(path).isFile())
            QFile::remove(path);
        else
            QDir(path).removeRecursively();
    };
    for (const Kind& k : kinds) {
        SCOPED_TRACE(k.name);
        // The operating system's image.
        k.make(osImage);
        sim->clearFrames();
        boxes.clear();
        EXPECT_EQ(UpdateOperatingSystem(1), kOsNoImage);
        EXPECT_TRUE(sim->frames().isEmpty());
        ShowUpdateResult(kOsNoImage);
        EXPECT_EQ(onlyBox(), text(4462).arg(shownImage, k.reason) + QStringLiteral(" | ") + text(274));
        remove(osImage);
        // A page file of the program, in the place of the compiled one.
        remove(page);
        k.make(page);
        sim->clearFrames();
        boxes.clear();
        EXPECT_FALSE(DownloadUserProgram(1, prj, cards));
        EXPECT_EQ(onlyBox(), text(4460).arg(QFileInfo(page).fileName(), k.reason) + QStringLiteral(" | ") + text(370));
        EXPECT_TRUE(requests().isEmpty()) << "nothing asked of the controller, nothing erased or sent";
        remove(page);
    }
    // An image that is not there at all.
    boxes.clear();
    EXPECT_EQ(UpdateOperatingSystem(1), kOsNoImage);
    ShowUpdateResult(kOsNoImage);
    EXPECT_EQ(onlyBox(), text(4461).arg(shownImage) + QStringLiteral(" | ") + text(274));
}
