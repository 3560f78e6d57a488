/*
 * Checks the shared services on real files: time-outs and retries kept in QLN.INI, the characters
 * a name may have, copies and backups of project files, and message boxes. In the fixture's tests
 * a recording handler stands in for the boxes, so a failed copy can be judged by the text, caption
 * and style it would have shown. The backup tests follow the order of a save: BackupProjectFile
 * first, then writeFileAtomic on the original. The last two tests do without the recorder and open
 * the real box, which a timer queued beforehand inspects and closes from within the box's own
 * event loop.
 */
#include "model/services/CommonServices.h"
#include "model/services/Language.h"
#include "platform/IniFile.h"
#include "platform/MessageService.h"
#include "platform/AtomicFile.h"
#include "tests/platform/OtherFileSystem.h"
#include "tests/platform/SocketFile.h"
#include "tests/support/TestSupport.h"
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QAbstractButton>
#include <QLabel>
#include <QMessageBox>
#include <QScreen>
#include <QApplication>
#include <QClipboard>
#include <QTest>
#include <QTimer>
#include <csignal>
#include <sys/resource.h>

// Base of the tests that must not open a real box. It also supplies the file contents and the
// folder listing they compare.
class CommonServicesTest : public QuilderTest {
protected:
    void SetUp() override
    {
        QuilderTest::SetUp();
        // Needed by the tests that compare captions with ReadString(299) and ReadString(300).
        SetLanguageRessource("Quilder.STR");
    }
    QString qln() const { return home() + "/QLN.INI"; }
    // Lists hidden entries as well, so a temporary file left behind by a copy makes the comparison
    // fail even if its name starts with a dot.
    QStringList workEntries() const
    {
        return QDir(work()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot, QDir::Name);
    }
    // Bytes in which a lost, repeated or exchanged block shows. i * 7 alone would repeat every 256
    // bytes; adding i / 256 shifts each run by one, so byte 0 is 0 and byte 256 is 1.
    static QByteArray pattern(int size)
    {
        QByteArray bytes(size, 0);
        for (int i = 0; i < size; ++i)
            bytes[i] = static_cast<char>((i * 7 + i / 256) & 0xFF);
        return bytes;
    }
    // Records the boxes shown during a test and supplies the answers set with answer().
    RecordingMessages boxes;
};

TEST_F(CommonServicesTest, ShowMessageBoxGoesThroughTheService)
{
    boxes.answer(MessageResult::Cancel);
    EXPECT_EQ(ShowMessageBox("text", "caption", 1), MessageResult::Cancel);
    ASSERT_EQ(boxes.shown().size(), 1u);
    EXPECT_EQ(boxes.shown()[0].style, 1);
}

TEST_F(CommonServicesTest, NameCharacterSet)
{
    // The set by character code, and every code of the 8-bit range against it.
    const QString set = "!#$%&'()-0123456789@ABCDEFGHIJKLMNOPQRSTUVWXYZ^_`abcdefghijklmnopqrstuvwxyz{}~";
    // Guards the literal above against a slip in typing, before it is used as the reference.
    ASSERT_EQ(set.size(), 78);
    int in = 0;
    for (int c = 0; c < 256; ++c) {
        const QString one(1, QChar(c));
        EXPECT_EQ(IsInCharSet(one), set.contains(one)) << "code " << c;
        in += IsInCharSet(one);
    }
    // Counts the accepted codes apart from the comparison: exactly the 78 of the set.
    EXPECT_EQ(in, 78);
    struct Case {
        const char* name;
        bool expected;
    } cases[] = {
        {"TASK_1", true}, {"A{B}~", true}, {"", false}, {"MY TASK", false}, {"TASK.1", false},
        {"A+B", false}, {"A,B", false}, {"A;B", false}, {"A=B", false}, {"A[1]", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(IsInCharSet(c.name), c.expected) << c.name;
    // The second letter is U+00E2, inside the 8-bit range but not in the set. One such letter
    // makes the whole name fail.
    EXPECT_FALSE(IsInCharSet(QString::fromUtf8("Tâche")));
}

TEST_F(CommonServicesTest, TimeOutAndRetryAreWrittenBack)
{
    // The key is not in the file yet, so the given default is returned and also written, under the
    // message name followed by TimeOut or Retry.
    EXPECT_EQ(GetTimeOut("msgGetVar", 30), 30);
    EXPECT_EQ(GetRetry("msgGetVar", 3), 3);
    EXPECT_EQ(readFile(qln()), QByteArray("[Communication]\r\nmsgGetVarTimeOut=30\r\nmsgGetVarRetry=3\r\n"));

    IniFile(qln()).writeString("Communication", "msgGotoUserFlashTimeOut", "250");
    const QByteArray before = readFile(qln());
    // A stored value wins over the default 10, and the file is left byte for byte as it was.
    EXPECT_EQ(GetTimeOut("msgGotoUserFlash", 10), 250);
    EXPECT_EQ(readFile(qln()), before);

    // Text that is not a number counts as no value: the default 2 is returned and replaces the
    // text in the file.
    IniFile(qln()).writeString("Communication", "msgSetVarRetry", "many");
    EXPECT_EQ(GetRetry("msgSetVar", 2), 2);
    EXPECT_EQ(IniFile(qln()).readString("Communication", "msgSetVarRetry"), QString("2"));
}

TEST_F(CommonServicesTest, TimeOutWithAnUnwritableConfiguration)
{
    QDir().mkpath(qln());   // QLN.INI is a folder: nothing can be read or written
    EXPECT_EQ(GetTimeOut("msgGetVar", 30), 30);
    // A configuration that cannot be written must not interrupt the user: the default is used
    // without a box.
    EXPECT_TRUE(boxes.shown().empty());
}

TEST_F(CommonServicesTest, CopyOfAMissingSourceDoesNothing)
{
    // A missing source counts as success, since there is nothing to copy. No destination file may
    // appear either.
    EXPECT_TRUE(CopyProjectFile(path("NONE.TSK"), path("NONE.~TS")));
    // These two paths exist but name folders, and are treated like a missing file.
    EXPECT_TRUE(CopyProjectFile(work() + "/.", path("DOT")));
    EXPECT_TRUE(CopyProjectFile(work() + "/..", path("DOTDOT")));
    EXPECT_TRUE(workEntries().isEmpty());
    EXPECT_TRUE(boxes.shown().empty());
}

TEST_F(CommonServicesTest, CopyKeepsBytesAndDate)
{
    const QDateTime old = QDateTime::fromString("1999-12-31T23:59:58Z", Qt::ISODate);
    // Sizes on both sides of 8192, its double, an empty file, and one that ends in a partial
    // block: 100000 is 12 times 8192 plus 1696.
    for (int size : {0, 1, 8191, 8192, 8193, 16384, 100000}) {
        const QByteArray bytes = pattern(size);
        writeFile(path("T.TSK"), bytes);
        QFile source(path("T.TSK"));
        ASSERT_TRUE(source.open(QIODevice::ReadWrite));
        // The date is set after the contents, because writing would renew it, and while the file
        // is open, because setFileTime needs an open file.
        ASSERT_TRUE(source.setFileTime(old, QFileDevice::FileModificationTime));
        source.close();
        // Longer than the copies of 0 and 1 byte, so a destination that is overwritten but not
        // shortened would keep a tail of this text.
        writeFile(path("T.~TS"), "an older backup, longer than some of the copies");

        ASSERT_TRUE(CopyProjectFile(path("T.TSK"), path("T.~TS"))) << size;
        EXPECT_EQ(firstDifference(bytes, readFile(path("T.~TS"))), "") << size;
        EXPECT_EQ(QFileInfo(path("T.~TS")).lastModified().toUTC(), old) << size;
    }
    EXPECT_EQ(workEntries(), (QStringList{"T.TSK", "T.~TS"}));
    EXPECT_TRUE(boxes.shown().empty());
}

TEST_F(CommonServicesTest, CopyFindsTheSourceWhateverItsCase)
{
    writeFile(path("Tache.TSK"), "text");
    ASSERT_TRUE(CopyProjectFile(path("TACHE.tsk"), path("Tache.~TS")));
    EXPECT_EQ(readFile(path("Tache.~TS")), QByteArray("text"));
}

TEST_F(CommonServicesTest, CopyLetsWindowsWorkBetweenBlocks)
{
    writeFile(path("T.TSK"), pattern(20000));
    bool ran = false;
    // A zero timer fires only when events are processed. The test runs no event loop itself, so
    // the flag can be set only from inside the copy.
    QTimer::singleShot(0, [&] { ran = true; });
    ASSERT_TRUE(CopyProjectFile(path("T.TSK"), path("T.~TS")));
    EXPECT_TRUE(ran);
}

TEST_F(CommonServicesTest, UnreadableSourceShowsText299)
{
    // A socket file exists but cannot be opened for reading, even by root, whereas a file without
    // read permission would still open for root.
    const QString source = makeSocketFile(path("T.TSK"));
    EXPECT_FALSE(CopyProjectFile(source, path("T.~TS")));
    ASSERT_EQ(boxes.shown().size(), 1u);
    // The file and the reason.
    EXPECT_TRUE(boxes.shown()[0].text.startsWith(source + ": ")) << boxes.shown()[0].text.toStdString();
    // Longer than the path and the colon with its space, so some reason must follow. Its wording
    // depends on the system and is not compared.
    EXPECT_GT(boxes.shown()[0].text.size(), source.size() + 2);
    EXPECT_EQ(boxes.shown()[0].caption, ReadString(299));
    // Without this, a missing text 299 would compare equal to an empty caption.
    EXPECT_FALSE(boxes.shown()[0].caption.isEmpty());
    EXPECT_EQ(boxes.shown()[0].style, 0);
    EXPECT_FALSE(QFileInfo::exists(path("T.~TS")));
}

TEST_F(CommonServicesTest, DestinationThatCannotBeCreatedShowsText299)
{
    writeFile(path("T.TSK"), "text");
    QDir().mkpath(path("Folder.~TS"));
    // Two ways to fail: the parent folder does not exist, or a folder already has the name.
    const QString destinations[] = {path("No/Such/T.~TS"), path("Folder.~TS")};
    for (const QString& destination : destinations) {
        // Each round must find exactly one box, so the one from the round before is dropped.
        boxes.clear();
        EXPECT_FALSE(CopyProjectFile(path("T.TSK"), destination));
        ASSERT_EQ(boxes.shown().size(), 1u);
        EXPECT_TRUE(boxes.shown()[0].text.startsWith(destination + ": ")) << boxes.shown()[0].text.toStdString();
        EXPECT_GT(boxes.shown()[0].text.size(), destination.size() + 2);
        EXPECT_EQ(boxes.shown()[0].caption, ReadString(299));
    }
    // The folder in the way must not have been replaced by a file.
    EXPECT_TRUE(QFileInfo(path("Folder.~TS")).isDir());
}

// A write that fails half-way shows text 300 and leaves the old backup whole,
// with no half copy beside it.
TEST_F(CommonServicesTest, FailedWriteShowsText300AndLeavesNoHalfCopy)
{
    writeFile(path("T.TSK"), pattern(40000));
    writeFile(path("T.~TS"), "previous backup");
    rlimit saved{};
    getrlimit(RLIMIT_FSIZE, &saved);
    // Going over the file size limit raises SIGXFSZ, which ends the process by default. When it is
    // ignored, the write fails with an error instead, and that is the case wanted here.
    const auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
    rlimit small = saved;
    // Just the soft limit is lowered: a process without privileges may raise it again up to the
    // hard limit. At 16384 bytes, the 40000-byte copy fails part of the way through.
    small.rlim_cur = 16384;
    setrlimit(RLIMIT_FSIZE, &small);
    const bool ok = CopyProjectFile(path("T.TSK"), path("T.~TS"));
    // Restored before any check, so that nothing written after the copy meets the small limit.
    setrlimit(RLIMIT_FSIZE, &saved);
    std::signal(SIGXFSZ, oldHandler);

    EXPECT_FALSE(ok);
    ASSERT_EQ(boxes.shown().size(), 1u);
    EXPECT_TRUE(boxes.shown()[0].text.startsWith(path("T.~TS") + ": ")) << boxes.shown()[0].text.toStdString();
    EXPECT_GT(boxes.shown()[0].text.size(), path("T.~TS").size() + 2);
    EXPECT_EQ(boxes.shown()[0].caption, ReadString(300));
    // Otherwise the caption check could not tell a failed write from a failed open.
    EXPECT_NE(ReadString(300), ReadString(299));
    EXPECT_EQ(readFile(path("T.~TS")), QByteArray("previous backup"));
    EXPECT_EQ(workEntries(), (QStringList{"T.TSK", "T.~TS"}));
}

TEST_F(CommonServicesTest, BackupReportsFailureSoTheOriginalIsKept)
{
    // A file that does not exist yet needs no backup, so a first save can go on.
    EXPECT_TRUE(BackupProjectFile(path("NONE.VAR"), path("NONE.~VA")));
    writeFile(path("P.VAR"), "variables");
    EXPECT_TRUE(BackupProjectFile(path("P.VAR"), path("P.~VA")));
    EXPECT_EQ(readFile(path("P.~VA")), QByteArray("variables"));
    // The false result is what lets a caller stop before it overwrites the original.
    EXPECT_FALSE(BackupProjectFile(path("P.VAR"), path("Missing/P.~VA")));
    EXPECT_EQ(readFile(path("P.VAR")), QByteArray("variables"));
}

// The backup is made before the rewrite and keeps the old bytes after it, under
// the backup's existing name whatever its case.
TEST_F(CommonServicesTest, BackupKeepsTheOldBytesAfterTheRewrite)
{
    const QByteArray old = pattern(100000);
    writeFile(path("P.VAR"), old);
    writeFile(path("p.~va"), "a backup of an earlier save");
    ASSERT_TRUE(BackupProjectFile(path("P.VAR"), path("P.~VA")));
    ASSERT_TRUE(writeFileAtomic(path("P.VAR"), "the new variables"));
    // If the backup shares its data with the original through a link, a rewrite in place would
    // change both. The old bytes here show that the rewrite left the backup's data alone.
    EXPECT_EQ(firstDifference(old, readFile(path("p.~va"))), "");
    EXPECT_EQ(readFile(path("P.VAR")), QByteArray("the new variables"));
    // Still two files: the backup went to the existing lower-case name and did not create a second
    // one beside it.
    EXPECT_EQ(workEntries(), (QStringList{"P.VAR", "p.~va"}));

    // The next save: the backup is the first save's content.
    ASSERT_TRUE(BackupProjectFile(path("P.VAR"), path("P.~VA")));
    ASSERT_TRUE(writeFileAtomic(path("P.VAR"), "the newest variables"));
    EXPECT_EQ(readFile(path("p.~va")), QByteArray("the new variables"));
    EXPECT_TRUE(boxes.shown().empty());
}

// Where the backup cannot be a link (here: another file system), it is a full
// copy with the file's date.
TEST_F(CommonServicesTest, BackupIsACopyWhereNoLinkCanBeMade)
{
    // Holds the folder for the whole test, and is empty where the system offers no second file
    // system.
    const auto other = folderOnAnotherFileSystem(work());
    if (!other)
        GTEST_SKIP() << "no second file system at /dev/shm";
    const QByteArray old = pattern(50000);
    writeFile(path("P.VAR"), old);
    // A date far from now, so a copy made without carrying the date over would show.
    const QDateTime date = QDateTime::fromString("2002-03-04T05:06:07Z", Qt::ISODate);
    QFile source(path("P.VAR"));
    ASSERT_TRUE(source.open(QIODevice::ReadWrite));
    ASSERT_TRUE(source.setFileTime(date, QFileDevice::FileModificationTime));
    source.close();
    const QString backup = other->path() + "/P.~VA";
    writeFile(backup, "previous backup");

    ASSERT_TRUE(BackupProjectFile(path("P.VAR"), backup));
    ASSERT_TRUE(writeFileAtomic(path("P.VAR"), "new"));
    EXPECT_EQ(firstDifference(old, readFile(backup)), "");
    EXPECT_EQ(QFileInfo(backup).lastModified().toUTC(), date);
    // One entry, so neither a temporary file nor a second backup is left in the other folder.
    EXPECT_EQ(QDir(other->path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
              QStringList{"P.~VA"});
    EXPECT_TRUE(boxes.shown().empty());
}

// A box shows its whole text within the screen however long an unbroken path
// in it is: the real box (no recording handler) is looked at while it is up.
// Its label may break the path after its separators, or anywhere in a run too
// long for a line, and reads as the text asked for once those break marks (no
// width, nothing shown) are taken out.
TEST(MessageBoxTest, ABoxShowsALongPathWholeWithinTheScreen)
{
    // One name of 241 letters stays below the usual limit of 255 bytes for a name, yet offers no
    // separator to break at.
    const QString longFolder = "/tmp/" + QString(241, u'a') + "/D.PRJ";
    const QString manyFolders = QString("/abcdefghi").repeated(24) + "/DEMO.PRJ";
    const struct {
        const char* name;
        QString text;
    } rows[] = {
        {"a path with one folder of 241 letters", "The path of this project is longer than 255 characters:\n" + longFolder},
        {"a path of many short folders", "The project file cannot be written " + manyFolders + ": Operation not permitted"},
        {"a run of 300 digits", "Checksum " + QString(300, u'7')},
        {"a short sentence", "Save the project?"},
    };
    ASSERT_TRUE(QApplication::primaryScreen());
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        // Checks the rows themselves: exactly the short sentence may have 250 characters or fewer,
        // so the others do test long text.
        ASSERT_EQ(row.text.size() > 250, std::string(row.name) != "a short sentence");
        // Kept outside the timer's function because the box is gone by the time showMessage
        // returns and the checks run.
        QString shown;
        QSize hint, smallest;
        int boxWidth = -1, screenWidth = -1;
        // Queued before the call because showMessage does not return until the box is closed. The
        // timer then fires in the box's own loop.
        QTimer::singleShot(0, [&] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            if (!box)
                return;
            // The object name Qt gives the text label inside a QMessageBox.
            if (auto* label = box->findChild<QLabel*>("qt_msgbox_label")) {
                shown = label->text();
                hint = label->sizeHint();
                smallest = label->minimumSizeHint();
            }
            boxWidth = box->width();
            screenWidth = box->screen()->availableGeometry().width();
            // Last, since it ends the box: everything about it must have been read by now.
            box->button(QMessageBox::Ok)->click();
        });
        EXPECT_EQ(showMessage(row.text, "Caption", MessageStyle::Ok), MessageResult::Ok);
        // The width keeps its -1 when the timer found no active message box, and the comparisons
        // below would then pass without meaning anything.
        ASSERT_GT(screenWidth, 0) << "no box came up";
        // U+200B is the zero-width space used as the break mark. It is removed from a copy, so the
        // label's text stays as read.
        EXPECT_EQ(QString(shown).remove(QChar(0x200B)), row.text);
        EXPECT_LE(hint.width(), screenWidth);
        EXPECT_LE(smallest.width(), screenWidth);
        EXPECT_LE(boxWidth, screenWidth);
    }
}

// What is copied out of a box is the text it shows, byte for byte: a pasted
// path is the true path, with none of the marks that let a long word wrap.
TEST(MessageBoxTest, TextCopiedOutOfABoxIsTheTextShown)
{
    const QString path = "/tmp/" + QString("0123456789").repeated(23) + "/DEMO.PRJ";
    const QString text = "The project " + path + " already exists.";
    const struct {
        const char* name;
        qsizetype from, length;   // the selection in the text shown (without marks)
    } rows[] = {
        {"the whole text", 0, text.size()},
        {"the path alone", text.indexOf(path), path.size()},
    };
    QClipboard* clipboard = QGuiApplication::clipboard();
    ASSERT_TRUE(clipboard);
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        // Replaces what the previous row copied, so a copy that does nothing cannot pass on old
        // contents.
        clipboard->setText("before");
        bool up = false;
        QTimer::singleShot(0, [&] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            if (!box)
                return;
            up = true;
            if (auto* label = box->findChild<QLabel*>("qt_msgbox_label")) {
                // The selection, in the label's own text (marks counted).
                const QString shown = label->text();
                // Turns a position in the text without marks into one in the label's text, by
                // stepping until enough real characters have passed. For "ab", a mark, then "cd",
                // a start of 2 gives index 2, which is the mark itself.
                qsizetype start = 0, seen = 0;
                while (seen < row.from)
                    seen += shown[start++] != QChar(0x200B);
                // Continues in the same way for the length. In that example two more characters
                // bring the end to 5, so the selection is 3 long and includes a mark that the copy
                // must leave out.
                qsizetype end = start;
                for (seen = 0; seen < row.length; ++end)
                    seen += shown[end] != QChar(0x200B);
                label->setSelection(int(start), int(end - start));
                // Sends the copy shortcut to the label itself, so the text takes the same way to
                // the clipboard as for a user.
                QTest::keyClick(label, Qt::Key_C, Qt::ControlModifier);
            }
            box->button(QMessageBox::Ok)->click();
        });
        showMessage(text, "Caption", MessageStyle::Ok);
        ASSERT_TRUE(up) << "no box came up";
        EXPECT_EQ(clipboard->text().toStdString(), text.mid(row.from, row.length).toStdString());
    }
    // Once the box is gone, a copy elsewhere is left as it is.
    const QString marked = QString("a") + QChar(0x200B) + "b";
    // The mark must survive here: taking marks out applies to copies from a box, not to whatever
    // else reaches the clipboard.
    clipboard->setText(marked);
    EXPECT_EQ(clipboard->text(), marked);
}
