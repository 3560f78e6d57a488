// The program run as a process from a copy of its tree: binding with the
// splash's progress, the failure path, and the splash and about windows.
#include "model/services/Language.h"
#include "platform/IniFile.h"
#include "platform/MessageService.h"
#include "shell/AboutBox.h"
#include "shell/LibraryBinder.h"
#include "shell/MainForm.h"
#include "shell/SplashScreen.h"
#include "shell/StartUp.h"
#include "tests/shell/ShellTestSupport.h"
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QProcess>
#include <QProgressBar>
#include <QSignalSpy>
#include <QTest>
#include <random>
#include <set>

namespace {

// Keeps the log's order, so comparing the result with a list checks the sequence as well as the
// content.
QStringList Starting(const QStringList& log, const QString& prefix)
{
    QStringList out;
    for (const QString& line : log)
        if (line.startsWith(prefix))
            out << line;
    return out;
}

// Gives the first match, or -1 when there is none. An order check with EXPECT_GT therefore also
// fails when the later step is missing from the log.
int IndexOf(const QStringList& log, const QString& prefix)
{
    for (int i = 0; i < log.size(); ++i)
        if (log[i].startsWith(prefix))
            return i;
    return -1;
}

// The defined functions a shared object exports, read by nm.
std::set<std::string> Exports(const QString& path)
{
    QProcess nm;
    nm.start("nm", {"-D", "--defined-only", path});
    EXPECT_TRUE(nm.waitForFinished(30000));
    std::set<std::string> names;
    for (const QByteArray& line : nm.readAllStandardOutput().split('\n')) {
        const QList<QByteArray> parts = line.simplified().split(' ');
        // nm prints address, type and name for a defined symbol. Only type T, global code, counts,
        // so exported data and weak symbols are left out.
        if (parts.size() == 3 && parts[1] == "T")
            names.insert(parts[2].toStdString());
    }
    return names;
}

// The order in which the program binds its libraries. The tests below take both the expected log
// lines and the number of steps before a failure from a file's position here.
const QStringList kFiles = {"KRDCFG.so", "KRDDAT.so", "KRDTAS.so", "KRDLAD.so", "KRDTER.so",
                            "KRDSCO.so", "KRDCOP.so", "KRDCOM.so", "KRDDIA.so"};

} // namespace

TEST_F(ShellTest, AllLibrariesBoundTheMainWindowShowsAndClosesInOrder)
{
    CopyProgramTree();
    const ProgramRun run = RunProgram();
    ASSERT_TRUE(run.finished);
    EXPECT_EQ(run.exitCode, 0) << run.log.join('\n').toStdString();

    // Nine steps in eighths of 100, rounded down: step 3 gives 300 / 8 = 37 and step 7 gives 700 /
    // 8 = 87.
    EXPECT_EQ(Starting(run.log, "progress "),
              QStringList({"progress 0", "progress 12", "progress 25", "progress 37", "progress 50", "progress 62",
                           "progress 75", "progress 87", "progress 100"}));
    // Text 333 introduces each library as it is tried, text 335 ends a successful binding, and
    // text 334 replaces the latter in the failure test.
    QStringList statuses;
    for (const QString& file : kFiles)
        statuses << "status " + Text(333) + " " + file + " ...";
    statuses << "status " + Text(335);
    EXPECT_EQ(Starting(run.log, "status "), statuses);

    // Shown after the last status, then closed: windows, libraries in load order.
    const int ready = IndexOf(run.log, "status " + Text(335));
    const int shown = IndexOf(run.log, "shown");
    ASSERT_GT(shown, ready);
    QStringList freed;
    // The log names a library without its extension; the first six characters of KRDCFG.so are
    // KRDCFG.
    for (const QString& file : kFiles)
        freed << "freed " + file.left(6);
    EXPECT_EQ(Starting(run.log, "freed "), freed);
    EXPECT_GT(IndexOf(run.log, "freed KRDCFG"), shown);
    EXPECT_GT(IndexOf(run.log, "closed"), IndexOf(run.log, "freed KRDDIA"));
    EXPECT_EQ(run.log.last(), "exit 0");
}

// Damages a fresh copy of the tree in one way per case and expects the start-up to end at the
// library concerned. The cases cover the first library in the order as well as later ones, and
// files that are absent, incomplete or no library at all.
TEST_F(ShellTest, ALibraryThatCannotBeBoundStopsStartUp)
{
    const struct { const char* what; QString file; std::function<void()> spoil; } cases[] = {
        {"no LIB folder", "KRDCFG.so", [this] { QDir(program() + "/LIB").removeRecursively(); }},
        {"terminal missing", "KRDTER.so", [this] { QFile::remove(LibraryPath("KRDTER.so")); }},
        {"CarOut missing", "KRDCOM.so",
         [this] {
             // QFile::copy refuses to overwrite, so the intact library has to go before the broken
             // one takes its place.
             QFile::remove(LibraryPath("KRDCOM.so"));
             QFile::copy(FixturePath("broken/KRDCOM.so"), LibraryPath("KRDCOM.so"));
         }},
        {"not a library", "KRDSCO.so", [this] { writeFile(LibraryPath("KRDSCO.so"), "MZ"); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Copying again repairs what the previous case spoiled: CopyFile replaces changed files
        // and makes the LIB folder anew.
        CopyProgramTree();
        c.spoil();
        const ProgramRun run = RunProgram();
        ASSERT_TRUE(run.finished);
        EXPECT_NE(run.exitCode, 0);
        const QStringList statuses = Starting(run.log, "status ");
        // Stops here on an empty list, as last() must not be called on one.
        ASSERT_FALSE(statuses.isEmpty());
        EXPECT_EQ(statuses.last(), "status " + Text(334) + " " + c.file);
        // Later libraries are not tried, and the main window is never shown.
        const int failed = kFiles.indexOf(c.file);
        // One progress line is logged for each library tried, the failing one included: KRDTER.so
        // has index 4, so five lines are expected, from 0 to 50.
        EXPECT_EQ(Starting(run.log, "progress ").size(), failed + 1);
        EXPECT_EQ(IndexOf(run.log, "shown"), -1);
        // Libraries bound before the failing one leave no freed line either; that step belongs to
        // the closing of the main window.
        EXPECT_EQ(IndexOf(run.log, "freed "), -1);
        EXPECT_EQ(run.log.last(), "exit 1");
    }
}

// A language file that cannot serve stops the start-up as a missing library
// does, after one box that names the file and the cause in English (no text
// of the file can be read) and a line of the start-up log; a sound one passes
// without a word.
TEST_F(ShellTest, ALanguageFileThatCannotServeIsNamedWithItsCause)
{
    // The fixed seed makes the same 5000 bytes in each run, so the expected cause, a missing
    // section [333], does not vary.
    QByteArray noise(5000, '\0');
    std::mt19937 random(4);
    for (char& byte : noise)
        byte = char(random() & 0xFF);
    const QString file = program() + "/Str/TRIAL.STR";
    const struct {
        const char* what;
        std::function<void()> spoil;
        const char* cause;
    } cases[] = {
        {"a link to /dev/zero", [&] { ASSERT_TRUE(QFile::link("/dev/zero", file)); }, "not a regular file"},
        {"an empty folder", [&] { ASSERT_TRUE(QDir().mkpath(file)); }, "Is a directory"},
        {"5000 random bytes", [&] { writeFile(file, noise); }, "no text of the program (no section [333])"},
        {"no file", [] {}, "No such file or directory"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // The cases share one path. remove takes away a link or a file, the link itself and not
        // its target, and rmdir an empty folder; the call that does not apply simply fails.
        QFile::remove(file);
        QDir().rmdir(file);
        c.spoil();
        RecordingMessages messages;
        QStringList log;
        const QString failure = CheckLanguageFile("TRIAL.STR", [&log](const QString& line) { log << line; });
        EXPECT_TRUE(failure.contains(file + " cannot be used: ")) << failure.toStdString();
        EXPECT_TRUE(failure.contains(c.cause)) << failure.toStdString();
        // Exactly one box is allowed, and the assertion also guards the access to element 0 below.
        ASSERT_EQ(messages.shown().size(), 1u);
        EXPECT_TRUE(messages.shown()[0].text.startsWith(failure)) << messages.shown()[0].text.toStdString();
        EXPECT_EQ(messages.shown()[0].caption, kProgramTitle);
        // The log line is the returned text behind the word language, so the box, the log and the
        // return value are held to the same wording.
        EXPECT_EQ(log, QStringList({"language " + failure}));
    }
    // A new recorder and a new log, so that silence for the sound file is not judged on what the
    // loop left behind.
    RecordingMessages messages;
    QStringList log;
    EXPECT_EQ(CheckLanguageFile("Quilder.STR", [&log](const QString& line) { log << line; }), "");
    EXPECT_TRUE(messages.shown().empty());
    EXPECT_TRUE(log.isEmpty());
}

// Compares the symbols nm finds in each built library with the binder's own list of entry points.
// An extra export fails as well as a missing one, except in the compiler library, which may export
// more than the list. std::includes needs sorted ranges, which std::set provides.
TEST(LibraryExports, EachLibraryExportsExactlyItsEntryPoints)
{
    for (int i = 0; i < kLibraryCount; ++i) {
        const QString path = binaryPath("bin/LIB/") + LibraryFileName(i);
        if (i == kCompilerLibrary && !QFile::exists(path))
            continue;   // built with the compiler
        SCOPED_TRACE(path.toStdString());
        std::set<std::string> expected;
        for (const char* name : LibraryEntryPoints(i))
            expected.insert(name);
        const std::set<std::string> exported = Exports(path);
        if (i == kCompilerLibrary)
            EXPECT_TRUE(std::includes(exported.begin(), exported.end(), expected.begin(), expected.end()));
        else
            EXPECT_EQ(exported, expected);
    }
    // The fixture used for the failure lacks exactly CarOut.
    std::set<std::string> comm;
    for (const char* name : LibraryEntryPoints(kCommLibrary))
        comm.insert(name);
    // With this one name as the only difference, the start-up test's failure on the fixture can be
    // put down to CarOut alone.
    comm.erase("CarOut");
    EXPECT_EQ(Exports(FixturePath("broken/KRDCOM.so")), comm);
}

TEST_F(ShellTest, SplashShowsCaptionVersionAndProgressThenClosesOnItsDelay)
{
    TSplashScreen splash;
    splash.show();
    EXPECT_EQ(splash.findChild<QLabel*>("SplashLabel")->text(), Text(332));
    EXPECT_EQ(splash.findChild<QLabel*>("SplashLabelVersion")->text(), "Version 2.11");
    EXPECT_EQ(splash.size(), QSize(500, 299));
    QProgressBar* bar = splash.findChild<QProgressBar*>("SplashMacProgressBar");
    ASSERT_TRUE(bar);
    EXPECT_EQ(bar->size(), QSize(180, 12));
    splash.SetProgress(62);
    EXPECT_EQ(bar->value(), 62);
    splash.SetStatus("x");
    EXPECT_EQ(splash.findChild<QLabel*>("StatusLabel")->text(), "x");

    // The spy must exist before the delay starts, and wait counts only signals that arrive while
    // it runs. Even a delay of 0 therefore has to close the splash from the event loop, not inside
    // StartDelay.
    QSignalSpy closed(&splash, &TSplashScreen::Closed);
    splash.StartDelay(0);
    EXPECT_TRUE(closed.wait(10000));
    EXPECT_FALSE(splash.isVisible());
}

TEST(SplashDelay, TwoSecondsUnlessTheEnvironmentSaysOtherwise)
{
    // The variable belongs to the whole test process, so its value is put back at the end. A null
    // array means it was unset, which differs from set but empty.
    const QByteArray saved = qgetenv("QUILDER_SPLASH_MS");
    // Zero is a valid delay; an unset variable, text that is no number and a negative number all
    // give 2000 ms.
    const struct { const char* value; int ms; } cases[] = {{nullptr, 2000}, {"0", 0}, {"150", 150}, {"x", 2000}, {"-5", 2000}};
    for (const auto& c : cases) {
        if (c.value)
            qputenv("QUILDER_SPLASH_MS", c.value);
        else
            qunsetenv("QUILDER_SPLASH_MS");
        EXPECT_EQ(SplashDelay(), c.ms) << (c.value ? c.value : "unset");
    }
    if (saved.isNull())
        qunsetenv("QUILDER_SPLASH_MS");
    else
        qputenv("QUILDER_SPLASH_MS", saved);
}

TEST_F(ShellTest, AboutBoxShowsTheVersionAndClosesOnAClickOnThePicture)
{
    TAboutBox about;
    about.show();
    EXPECT_EQ(about.VersionLabel()->text(), "Version 2.11");
    EXPECT_EQ(about.windowTitle(), Text(65));
    EXPECT_EQ(about.size(), QSize(500, 294));
    EXPECT_TRUE(about.windowFlags() & Qt::WindowStaysOnTopHint);
    // The click goes to the picture widget itself, at a point in that widget's coordinates, and
    // must end the dialog as accepted, not merely hide it.
    QTest::mouseClick(about.Picture(), Qt::LeftButton, {}, QPoint(100, 100));
    EXPECT_EQ(about.result(), QDialog::Accepted);
    EXPECT_FALSE(about.isVisible());
}

// Every text of the about window is read whole in either language: its label
// holds the text's size (a wrapped label, its height at its width), inside
// the window.
TEST_F(ShellTest, AboutBoxShowsItsTextsWholeInEveryLanguage)
{
    for (const uint8_t language : {0, 1}) {
        SCOPED_TRACE(int(language));
        // The language is written before the box is built, so that the new window takes its texts
        // from it.
        WriteLanguage(language);
        TAboutBox about;
        about.show();
        // Label geometry is read only once the window is exposed, when its layout has been
        // applied.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&about));
        int texts = 0;
        for (const QLabel* label : about.findChildren<QLabel*>()) {
            if (label == about.Picture())
                continue;
            SCOPED_TRACE(label->objectName().toStdString() + ": " + label->text().toStdString());
            ++texts;
            EXPECT_FALSE(label->text().isEmpty());
            const QRect place = label->geometry();
            // A wrapped label's height depends on the width it is given, so it is measured at its
            // real width; a single line has to fit its size hint in both directions.
            if (label->wordWrap()) {
                EXPECT_LE(label->heightForWidth(place.width()), place.height());
            } else {
                EXPECT_LE(label->sizeHint().width(), place.width());
                EXPECT_LE(label->sizeHint().height(), place.height());
            }
            EXPECT_TRUE(QRect(QPoint(0, 0), about.size()).contains(place));
        }
        // Keeps the loop from passing without having checked a label, and makes a label added to
        // the box show up here.
        EXPECT_EQ(texts, 2);
    }
    // Text() and the other tests expect language 0.
    WriteLanguage(0);
}

TEST_F(ShellTest, SettingsWrittenBackWhenTheProgramCloses)
{
    CopyProgramTree();
    // Only three keys are given, so the reads below can tell values that were kept from values the
    // program added when it closed.
    writeFile(Ini(), "[Setup]\r\nAssistant=1\r\n[Keyword]\r\nForeGround=255\r\nForeGroundIndex=9\r\n");
    const ProgramRun run = RunProgram();
    ASSERT_TRUE(run.finished);
    ASSERT_EQ(run.exitCode, 0);
    IniFile ini(Ini());
    EXPECT_TRUE(ini.readBool("Setup", "Assistant", false));
    EXPECT_EQ(ini.readInteger("Keyword", "ForeGround", -1), 255);
    EXPECT_EQ(ini.readInteger("Keyword", "ForeGroundIndex", -1), 9);
    // This key was not in the file. The fallback of -1 would show it missing, so 16777215, which
    // is 0xFFFFFF, must have been written by the program; the same holds for the 0 below.
    EXPECT_EQ(ini.readInteger("Keyword", "BackGround", -1), 16777215);
    EXPECT_EQ(ini.readInteger("Comment", "BackGroundIndex", -1), 0);
}
