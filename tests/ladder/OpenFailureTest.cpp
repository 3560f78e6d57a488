// A ladder task whose diagram cannot be read: the box names the true cause,
// and the stored diagram is never replaced by one that was not read. The
// causes are made as the system makes them, for a test that runs as the
// super-user:
// - a folder that cannot be written: the folder's mode 0555, and the file
//   accesses of the load and the close made under the file-system identity of
//   "nobody" (setfsuid), which drops the super-user's right to override
//   modes, exactly as for an ordinary user;
// - a working file that cannot be created: a folder in its place;
// - a disk that fills during the expansion: the process's file size limit
//   (RLIMIT_FSIZE) below the diagram's size, so that the expansion's write
//   fails half-way with the system's error, as on a full disk;
// - a truly damaged stream: a byte of the stored file changed, in a folder
//   that can be written (the stream is kept aside) and in one that cannot
//   (nothing can be kept).
// Every cause is tried with the close's question answered each way.
// An untouched diagram's open and close leave the project file and the stored
// file byte for byte; a new task's diagram gets its [Ladder] entry at the
// first save.
#include "ladder/LadderFile.h"
#include "ladder/LadderForm.h"
#include "ladder/LadderLibrary.h"
#include "ladder/LadderTexts.h"
#include "model/services/Language.h"
#include "model/services/SystemReason.h"
#include "platform/IniFile.h"
#include "tests/ladder/LadderTestSupport.h"
#include "tests/ladder/LadderWindowTest.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <cerrno>
#include <csignal>
#include <cstring>
#include <sys/fsuid.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/types.h>
#include <unistd.h>

namespace {

constexpr uid_t kNobody = 65534;

// The file accesses of this thread as "nobody" while it lives.
class Unprivileged {
public:
    Unprivileged()
    {
        setfsgid(kNobody);
        setfsuid(kNobody);
    }
    ~Unprivileged()
    {
        setfsuid(0);
        setfsgid(0);
    }
};

// No file of the process grows past `bytes` while it lives; a write beyond
// fails with EFBIG instead of raising SIGXFSZ.
class FileSizeLimit {
public:
    explicit FileSizeLimit(rlim_t bytes)
    {
        getrlimit(RLIMIT_FSIZE, &old_);
        signal_ = std::signal(SIGXFSZ, SIG_IGN);
        rlimit limit{bytes, old_.rlim_max};
        setrlimit(RLIMIT_FSIZE, &limit);
    }
    ~FileSizeLimit()
    {
        setrlimit(RLIMIT_FSIZE, &old_);
        std::signal(SIGXFSZ, signal_);
    }

private:
    rlimit old_{};
    void (*signal_)(int) = nullptr;
};

enum class Cause { ReadOnlyFolder, WorkingFileBlocked, DiskFills, DamagedStream, DamagedNotKept, DamagedEarlierKept };

class LadderOpenFailureTest : public LadderWindowTest {
protected:
    void SetUp() override
    {
        LadderWindowTest::SetUp();
        openLadder();
        // "nobody" reaches the test's files through the test's own folder.
        const QString root = QFileInfo(work()).absolutePath();
        QFile::setPermissions(root, QFile::permissions(root) | QFileDevice::ReadGroup | QFileDevice::ExeGroup |
                                        QFileDevice::ReadOther | QFileDevice::ExeOther);
    }
    void TearDown() override
    {
        folderWritable(true);
        LadderWindowTest::TearDown();
    }

    QString task(const QString& name = QStringLiteral("LADDER")) const { return path("LINE.REP") + "\\" + name; }
    QString file(const QString& name) const { return path("LINE.REP/" + name); }

    // The project folder as a user's folder that cannot be written: the user
    // ("nobody" here) owns it and its files, and the folder's mode is 0555.
    void folderWritable(bool writable)
    {
        const QString folder = path("LINE.REP");
        if (!writable) {
            for (const QString& name : QDir(folder).entryList(QDir::Files))
                EXPECT_EQ(::chown(QFile::encodeName(folder + "/" + name).constData(), kNobody, kNobody), 0);
            EXPECT_EQ(::chown(QFile::encodeName(path("LINE.PRJ")).constData(), kNobody, kNobody), 0);
            EXPECT_EQ(::chown(QFile::encodeName(folder).constData(), kNobody, kNobody), 0);
        }
        ::chmod(QFile::encodeName(folder).constData(), writable ? 0755 : 0555);
    }

    // Stores a diagram of five networks with its size recorded, as a close
    // of the editor does.
    QByteArray storeFiveNetworks()
    {
        Diagram d(5);
        for (int n = 1; n <= 5; ++n)
            d.comment(n, QStringLiteral("Network %1").arg(n));
        TLadderZip zip(path("LINE.PRJ"));
        EXPECT_TRUE(WriteToFile(zip, task(), d.table(), d.locals));
        return readFile(file("LADDER.La_"));
    }

    TPLCMAIN* show()
    {
        LadderShow(task());
        QCoreApplication::processEvents();
        return LadderWindow();
    }
};

TEST_F(LadderOpenFailureTest, TheSystemMakesTheFailuresThisTestNeeds)
{
    folderWritable(false);
    {
        Unprivileged nobody;
        QFile f(file("PROBE"));
        EXPECT_FALSE(f.open(QIODevice::WriteOnly)) << "a folder of mode 0555 refuses nobody";
        EXPECT_TRUE(QFile(path("LINE.PRJ")).open(QIODevice::ReadOnly)) << "and lets it read";
    }
    folderWritable(true);
    QFile f(file("PROBE"));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Unbuffered));
    FileSizeLimit limit(1000);
    EXPECT_EQ(f.write(QByteArray(4000, 'x')), 1000) << "the limit cuts a write short";
    EXPECT_EQ(f.write(QByteArray(10, 'x')), -1);
}

// The stored diagram is never replaced by one that was not read: either the
// editor does not open and the stored file stays as it is (read whole by a
// later open once the cause is gone), or the unreadable stream is kept aside
// before anything is saved over it.
TEST_F(LadderOpenFailureTest, ADiagramThatWasNotReadIsNeverWrittenOverAndTheBoxNamesTheCause)
{
    struct Case {
        const char* name;
        Cause cause;
        bool opens;            // the editor opens on a new diagram (the stream kept aside)
        const char* reason;    // what the box names (English texts)
    };
    const Case cases[] = {
        {"a folder that cannot be written", Cause::ReadOnlyFolder, false,
         "the working file LADDER.Lad cannot be created: Permission denied"},
        {"a working file that cannot be created", Cause::WorkingFileBlocked, false,
         "the working file LADDER.Lad cannot be created: Is a directory"},
        {"a disk that fills during the expansion", Cause::DiskFills, false,
         "the working file LADDER.Lad cannot be written: File too large"},
        {"a damaged stream", Cause::DamagedStream, true, "the stored file is not a whole zlib stream"},
        {"a damaged stream that cannot be kept aside", Cause::DamagedNotKept, false,
         "The backup LADDER.~La could not be made: Is a directory"},
        {"a damaged stream where one kept earlier lies", Cause::DamagedEarlierKept, false,
         "LADDER.~La holds a diagram kept earlier"},
    };
    const QByteArray earlier = "a diagram an earlier load could not read";
    writeFile(home() + "/QLN.INI", "[Setup]\r\nLanguage=1\r\n");
    for (const Case& c : cases) {
        for (const int answer : {MessageResult::Yes, MessageResult::No}) {
            SCOPED_TRACE(std::string(c.name) + (answer == MessageResult::Yes ? ", close: Yes" : ", close: No"));
            for (const char* name : {"LADDER.La_", "LADDER.~La", "LADDER.tsk", "LADDER.Lad"})
                QDir(file(name)).exists() ? void(QDir(file(name)).removeRecursively()) : void(QFile::remove(file(name)));
            QByteArray stored = storeFiveNetworks();
            const bool damaged = c.cause == Cause::DamagedStream || c.cause == Cause::DamagedNotKept ||
                                 c.cause == Cause::DamagedEarlierKept;
            if (damaged) {
                stored[stored.size() / 2] = char(stored[stored.size() / 2] ^ 0x55);
                writeFile(file("LADDER.La_"), stored);
            }
            const QByteArray project = readFile(path("LINE.PRJ"));
            messages.reset();   // its answers not taken go with it
            messages = std::make_unique<RecordingMessages>();
            messages->answer(MessageResult::Ok);   // the load's box
            messages->answer(answer);              // the close's question
            TPLCMAIN* w = nullptr;
            {
                std::unique_ptr<Unprivileged> nobody;
                std::unique_ptr<FileSizeLimit> limit;
                if (c.cause == Cause::ReadOnlyFolder) {
                    folderWritable(false);
                    nobody = std::make_unique<Unprivileged>();
                } else if (c.cause == Cause::DamagedNotKept) {
                    QDir().mkpath(file("LADDER.~La"));   // its backup name is taken by a folder
                } else if (c.cause == Cause::DamagedEarlierKept) {
                    writeFile(file("LADDER.~La"), earlier);
                } else if (c.cause == Cause::WorkingFileBlocked) {
                    QDir().mkpath(file("LADDER.Lad"));
                } else if (c.cause == Cause::DiskFills) {
                    limit = std::make_unique<FileSizeLimit>(100000);
                }
                w = show();
                ASSERT_EQ(messages->shown().size(), 1u);
                const QString text = messages->shown()[0].text;
                EXPECT_TRUE(text.contains(QLatin1String(c.reason))) << text.toStdString();
                EXPECT_FALSE(QRegularExpression(QStringLiteral("\\.La_ : \\d")).match(text).hasMatch())
                    << "no internal code: " << text.toStdString();
                EXPECT_EQ(text.contains(ReadString(ladtext::NotOpened)), !c.opens) << text.toStdString();
                EXPECT_EQ(text.contains(ReadString(ladtext::ZipReason + 3)) || text.contains(ReadString(ladtext::ZipReason + 6)),
                          damaged)
                    << "a damaged stream is blamed only when it is the cause";
                EXPECT_EQ(text.contains("LADDER.~La"),
                          c.opens || c.cause == Cause::DamagedEarlierKept || c.cause == Cause::DamagedNotKept)
                    << "the name it is kept under, or the one it could not be kept under";
                EXPECT_EQ(text.contains(ReadString(ladtext::KeptAs)), c.opens);
                EXPECT_EQ(w != nullptr, c.opens);
                EXPECT_EQ(LadderState().LadderOpened, c.opens);
                if (w) {
                    EXPECT_EQ(w->Table.NbReseau(), 1) << "a new diagram";
                    w->FormCloseQuery();   // the new diagram's network has no coil: the question
                    if (LadderWindow())
                        LadderHide();
                }
            }
            folderWritable(true);
            if (c.cause == Cause::DamagedEarlierKept) {
                EXPECT_EQ(readFile(file("LADDER.~La")), earlier) << "what was kept earlier stays";
            }
            QDir(file("LADDER.Lad")).removeRecursively();
            QDir(file("LADDER.~La")).removeRecursively();
            if (c.opens) {
                EXPECT_EQ(readFile(file("LADDER.~La")), stored) << "the damaged stream is kept aside";
            } else {
                EXPECT_EQ(readFile(file("LADDER.La_")), stored) << "the stored file is as it was";
                EXPECT_EQ(readFile(path("LINE.PRJ")), project);
                EXPECT_FALSE(QFileInfo::exists(file("LADDER.tsk")));
            }
            if (damaged)
                continue;
            // The cause gone, the diagram opens whole.
            messages->clear();
            TPLCMAIN* again = show();
            ASSERT_TRUE(again);
            EXPECT_TRUE(messages->shown().empty());
            EXPECT_EQ(again->Table.NbReseau(), 5);
            EXPECT_EQ(again->Table.row(24)->Colonne[1].Texte, "Network 5");
            LadderHide();
        }
    }
}

// A refused open leaves nothing behind that stops the next one: each open is
// tried again and refused again with its box, and once the cause is gone the
// diagram opens.
TEST_F(LadderOpenFailureTest, AnOpenRefusedTwiceGivesItsBoxEachTimeAndOpensOnceTheCauseIsGone)
{
    storeFiveNetworks();
    const QByteArray stored = readFile(file("LADDER.La_"));
    {
        FileSizeLimit limit(100000);
        for (int attempt = 1; attempt <= 2; ++attempt) {
            SCOPED_TRACE(attempt);
            messages->clear();
            EXPECT_EQ(show(), nullptr);
            ASSERT_EQ(messages->shown().size(), 1u);
            EXPECT_TRUE(messages->shown()[0].text.contains("File too large")) << messages->shown()[0].text.toStdString();
            EXPECT_FALSE(LadderState().LadderOpened);
        }
    }
    EXPECT_EQ(readFile(file("LADDER.La_")), stored);
    messages->clear();
    TPLCMAIN* w = show();
    ASSERT_TRUE(w);
    EXPECT_TRUE(messages->shown().empty());
    EXPECT_EQ(w->Table.NbReseau(), 5);
}

// A diagram file that is no regular file (a link to a device, a folder, a
// pipe) is not read: the box says so for the file it is, the editor does not
// open, and nothing is written in its place.
TEST_F(LadderOpenFailureTest, ADiagramFileThatIsNoRegularFileIsNamedSoAndNothingIsWritten)
{
    enum class Kind { DeviceLink, Folder, Pipe };
    struct Case {
        const char* name;
        const char* file;   // the file in the way
        Kind kind;
        int reason;         // the system's reason shown
    };
    const Case cases[] = {
        {"a working file that leads to /dev/zero", "LADDER.Lad", Kind::DeviceLink, kNotRegularFile},
        {"a working file that is a folder", "LADDER.Lad", Kind::Folder, EISDIR},
        {"a working file that is a pipe", "LADDER.Lad", Kind::Pipe, kNotRegularFile},
        {"a stored file that leads to /dev/zero", "LADDER.La_", Kind::DeviceLink, kNotRegularFile},
        {"a stored file that is a folder", "LADDER.La_", Kind::Folder, EISDIR},
        {"a stored file that is a pipe", "LADDER.La_", Kind::Pipe, kNotRegularFile},
    };
    writeFile(home() + "/QLN.INI", "[Setup]\r\nLanguage=1\r\n");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QString inTheWay = file(c.file);
        const QByteArray target = QFile::encodeName(inTheWay);
        if (c.kind == Kind::DeviceLink)
            ASSERT_EQ(::symlink("/dev/zero", target.constData()), 0);
        else if (c.kind == Kind::Folder)
            ASSERT_TRUE(QDir().mkpath(inTheWay));
        else
            ASSERT_EQ(::mkfifo(target.constData(), 0644), 0);
        const QStringList before = QDir(path("LINE.REP")).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::System);
        const QByteArray project = readFile(path("LINE.PRJ"));
        messages->clear();
        EXPECT_EQ(show(), nullptr);
        EXPECT_FALSE(LadderState().LadderOpened);
        ASSERT_EQ(messages->shown().size(), 1u);
        const QString text = messages->shown()[0].text;
        EXPECT_TRUE(text.contains(QFileInfo(inTheWay).fileName() + QStringLiteral(" cannot be read: ") + SystemReason(c.reason)))
            << text.toStdString();
        EXPECT_TRUE(text.contains(ReadString(ladtext::NotOpened))) << text.toStdString();
        EXPECT_FALSE(text.contains(ReadString(ladtext::Damaged))) << text.toStdString();
        EXPECT_EQ(QDir(path("LINE.REP")).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::System), before);
        EXPECT_EQ(readFile(path("LINE.PRJ")), project);
        const QFileInfo info(inTheWay);
        EXPECT_EQ(info.isSymLink(), c.kind == Kind::DeviceLink) << "left as it was";
        EXPECT_EQ(info.isDir(), c.kind == Kind::Folder);
        if (c.kind == Kind::Folder)
            QDir(inTheWay).removeRecursively();
        else
            QFile::remove(inTheWay);
    }
}

// The save's failure box gives the program's reason in its language, the
// system's reason after it (SystemReason: the program's words for it where
// it has them, in the program's language file).
TEST_F(LadderOpenFailureTest, ASaveThatCannotWriteGivesItsReasonInTheProgramsLanguage)
{
    storeFiveNetworks();
    TPLCMAIN* w = show();
    ASSERT_TRUE(w);
    w->Table.row(0)->Colonne[1].Texte = "Changed";
    folderWritable(false);
    {
        Unprivileged nobody;
        EXPECT_FALSE(w->Store());
    }
    folderWritable(true);
    ASSERT_EQ(messages->shown().size(), 1u);
    const QString text = messages->shown()[0].text;
    EXPECT_TRUE(text.contains(QString::fromUtf8("le fichier de travail LADDER.Lad ne peut pas être créé : ") +
                              SystemReason(EACCES)))
        << text.toStdString();
    EXPECT_FALSE(text.contains("Cannot create")) << text.toStdString();
}

// Opened and closed without a change, the diagram writes nothing: the stored
// file (made by another compressor) and the project file (its hand-written
// key included) stay byte for byte.
TEST_F(LadderOpenFailureTest, AnUntouchedDiagramLeavesItsFilesByteForByte)
{
    Diagram d(1);
    d.comment(1, "Kept");
    const QByteArray lad = ladBytes(d.table(), d.locals);
    ASSERT_EQ(lad.size(), 94504);
    const QByteArray packed = qCompress(lad, 9).mid(4);   // zlib at level 9, not the default
    writeFile(file("LADDER.La_"), packed);
    writeFile(path("LINE.PRJ"), "[Config]\r\nNbTask=2\r\n[Task0]\r\nName=LADDER\r\nKind=1\r\n[Task1]\r\nName=A\r\nKind=1\r\n"
                                "[Ladder]\r\nLADDER.Lad=094504 ; size kept by hand\r\n");
    const QByteArray project = readFile(path("LINE.PRJ"));
    for (const char* how : {"the close", "a save's store", "the program's end"}) {
        SCOPED_TRACE(how);
        TPLCMAIN* w = show();
        ASSERT_TRUE(w);
        EXPECT_EQ(w->Table.row(0)->Colonne[1].Texte, "Kept");
        if (QLatin1String(how) == QLatin1String("the close")) {
            messages->answer(MessageResult::Yes);
            w->FormCloseQuery();
        } else if (QLatin1String(how) == QLatin1String("a save's store")) {
            EXPECT_TRUE(LadderStore());
        }
        LadderHide();
        EXPECT_EQ(readFile(file("LADDER.La_")), packed);
        EXPECT_EQ(readFile(path("LINE.PRJ")), project);
        EXPECT_FALSE(QFileInfo::exists(file("LADDER.Lad")));
    }
    // Changed, it is stored, and its key takes the new size.
    TPLCMAIN* w = show();
    w->Table.row(0)->Colonne[1].Texte = "Changed";
    appendNetwork(w->Table, 2, false, false);
    EXPECT_TRUE(w->Store());
    LadderHide();
    EXPECT_NE(readFile(file("LADDER.La_")), packed);
    EXPECT_EQ(IniFile(path("LINE.PRJ")).readString("Ladder", "LADDER.Lad"), "172624");
}

// A task the project file does not name yet (a new task, or a renamed one)
// stores its diagram without a key; the save that names it gives it its key.
TEST_F(LadderOpenFailureTest, ANewTaskSavedOnceHasItsLadderEntry)
{
    LadderShow(path("LINE.REP") + "\\NEWTASK");
    QCoreApplication::processEvents();
    TPLCMAIN* w = LadderWindow();
    ASSERT_TRUE(w);
    appendNetwork(w->Table, 2, false, false);
    messages->answer(MessageResult::Yes);
    w->FormCloseQuery();
    LadderHide();
    ASSERT_TRUE(QFileInfo::exists(file("NEWTASK.La_")));
    EXPECT_EQ(IniFile(path("LINE.PRJ")).readString("Ladder", "NEWTASK.Lad"), QString()) << "not saved yet";
    // The save writes the task list, then asks the library to store.
    writeFile(path("LINE.PRJ"), "[Config]\r\nNbTask=2\r\n[Task0]\r\nName=LADDER\r\nKind=1\r\n[Task1]\r\nName=NEWTASK\r\nKind=1\r\n");
    EXPECT_TRUE(LadderStore());
    EXPECT_EQ(IniFile(path("LINE.PRJ")).readString("Ladder", "NEWTASK.Lad"), "172624");
    EXPECT_EQ(IniFile(path("LINE.PRJ")).readString("Ladder", "LADDER.Lad"), QString()) << "no diagram, no entry";
    // A save again changes nothing.
    const QByteArray project = readFile(path("LINE.PRJ"));
    EXPECT_TRUE(LadderStore());
    EXPECT_EQ(readFile(path("LINE.PRJ")), project);
}

// A diagram left beside a text task of its name is no part of it: a save
// gives it no [Ladder] entry (the text task's .La_ stays as it is).
TEST_F(LadderOpenFailureTest, ADiagramLeftBesideATextTaskGetsNoLadderEntry)
{
    storeFiveNetworks();
    QFile::copy(file("LADDER.La_"), file("MAIN.La_"));
    const QByteArray left = readFile(file("MAIN.La_"));
    writeFile(path("LINE.PRJ"), "[Config]\r\nNbTask=2\r\n[Task0]\r\nName=MAIN\r\nKind=0\r\n[Task1]\r\nName=LADDER\r\nKind=1\r\n");
    EXPECT_TRUE(LadderStore());
    EXPECT_EQ(IniFile(path("LINE.PRJ")).readString("Ladder", "MAIN.Lad"), QString()) << "a text task";
    EXPECT_EQ(IniFile(path("LINE.PRJ")).readString("Ladder", "LADDER.Lad"), "406984") << "a ladder task";
    EXPECT_EQ(readFile(file("MAIN.La_")), left);
}

} // namespace
