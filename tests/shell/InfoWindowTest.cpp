// The project information window: the identity read from a crafted image,
// the memory figures read from crafted map files, the flash size of the page
// files, the saved variables of the list, and a project compiled by qcompile
// whose figures are computed here by hand from its maps.
#include "model/codec/PString.h"
#include "model/project/TaskList.h"
#include "model/project/VarList.h"
#include "shell/InfoWindow.h"
#include "shell/MainForm.h"
#include "tests/shell/CommandsTestSupport.h"
#include <QLabel>
#include <QListWidget>
#include <QProcess>
#include <QRegularExpression>
#include <QStackedWidget>
#include <QToolButton>

namespace {

// Fixture that crafts the files under P.REP and opens the window on the current project. Expected
// labels are built from the numbered texts, so the checks don't depend on their wording.
class InfoTest : public CommandsTest {
protected:
    QString Label(TInfoForm& w, const char* name) { return w.findChild<QLabel*>(name)->text(); }
    QString Colon(int text) { return Text(text) + " : "; }
    QString Bytes() { return " " + Text(390); }
    void WriteImage(const QString& name, const QString& date, const QString& time, const QString& version, int size)
    {
        // The four identity fields start at offset 445. Counting a length byte for each, they take
        // 9 + 11 + 11 + 6 = 37 bytes, so the header ends at 482. A larger size pads the image with
        // zeros.
        QByteArray image(445, '\0');
        image += encodePString(name, 8) + encodePString(date, 10) + encodePString(time, 10) + encodePString(version, 5);
        image.resize(size, '\0');
        writeFile(path("P.REP/P.BIN"), image);
    }
    void WriteMap(const QString& file, const QStringList& lines)
    {
        // An empty string in the list becomes a blank line, which is what ends a section of a map.
        writeFile(path("P.REP/" + file), (lines.join("\r\n") + "\r\n").toLatin1());
    }
    std::unique_ptr<TInfoForm> Show()
    {
        // Tests that craft files write them before calling this, so the window finds them whenever
        // it reads them.
        auto w = std::make_unique<TInfoForm>(Ctx().ProjectFile, *Ctx().VarList, *Ctx().TaskList, form.get());
        w->show();
        return w;
    }
};

TEST_F(InfoTest, WithoutAnImageTheIdentityIsTheFileNameAndQuestionMarks)
{
    OpenProjectWithTasks({});
    auto w = Show();
    EXPECT_EQ(w->Notebook()->currentIndex(), 0);
    EXPECT_EQ(Label(*w, "InfoLabelName"), Colon(380) + "P.PRJ");
    EXPECT_EQ(Label(*w, "InfoLabelDate"), Text(381) + " ? " + Text(382) + " ?");
    EXPECT_EQ(Label(*w, "InfoLabelVersion"), Colon(383) + "?");
    EXPECT_EQ(w->windowTitle(), Text(391));
}

TEST_F(InfoTest, TheMenuItemShowsTheWindowOverTheOpenProject)
{
    OpenProjectWithTasks({{"MAIN", ""}});
    QString name, tasks;
    // The handler is registered before the trigger so that it is in place when the command opens
    // its dialog. It copies the texts out, and the checks run once the command has returned.
    dialogs->then([&](QDialog& d) {
        d.show();
        name = d.findChild<QLabel*>("InfoLabelName")->text();
        tasks = d.findChild<QLabel*>("InfoLabelNombre")->text();
    });
    Command("MainMenuItemInformations")->trigger();
    EXPECT_EQ(name, Colon(380) + "P.PRJ");
    EXPECT_EQ(tasks, Colon(388) + "1");
}

TEST_F(InfoTest, ThePanelsButtonsShowTheirPages)
{
    OpenProjectWithTasks({});
    auto w = Show();
    const char* buttons[] = {"InfoSpeedButtonProjet", "InfoSpeedButtonVariables", "InfoSpeedButtonTaches",
                             "InfoSpeedButtonQuilder"};
    // The window opens on page 0, so the order begins elsewhere and comes back to 0 last: each
    // click has to change the page to pass.
    for (int page : {2, 1, 3, 0}) {
        w->findChild<QToolButton*>(buttons[page])->click();
        EXPECT_EQ(w->Notebook()->currentIndex(), page);
    }
}

TEST_F(InfoTest, TheImageGivesNameDateTimeAndVersionWhenItIsTheHeaderAlone)
{
    OpenProjectWithTasks({});
    // At 482 bytes the version is shown. At 600 only the version turns into a question mark, while
    // name, date and time are still read.
    const struct {
        int size;
        const char* version;
    } cases[] = {{482, "2.11 "}, {600, "?"}};
    for (const auto& c : cases) {
        WriteImage("DEMO", "01/02/2026", " 10:11:12 ", "2.11 ", c.size);
        auto w = Show();
        EXPECT_EQ(Label(*w, "InfoLabelName"), Colon(380) + "DEMO");
        // The time field's ten characters, its own spaces included, appear whole and are followed
        // by one more space, hence the two at the end.
        EXPECT_EQ(Label(*w, "InfoLabelDate"), Text(381) + " 01/02/2026 " + Text(382) + " 10:11:12  ");
        EXPECT_EQ(Label(*w, "InfoLabelVersion"), Colon(383) + c.version);
    }
}

// A date or time field that holds no date or time is shown as unknown, as
// for a project never compiled, never as its bytes nor as nothing.
TEST_F(InfoTest, AnImageWithoutADateOrTimeShowsThemAsUnknown)
{
    OpenProjectWithTasks({});
    // The cases are both fields unreadable, then an empty time, then an empty date: each half of
    // the label falls back on its own. The first literal is split after \x7f because d and B are
    // hex digits and would otherwise be taken into the escape.
    const struct {
        const char* date;
        const char* time;
        const char* shown;
    } cases[] = {{"\xf7;\x7f" "dB\\", "\xd1X\xd0\xe2", " ? %1 ?"},
                 {"01/02/2026", "", " 01/02/2026 %1 ?"},
                 {"", " 10:11:12 ", " ? %1 10:11:12  "}};
    for (const auto& c : cases) {
        WriteImage("DEMO", QString::fromLatin1(c.date), QString::fromLatin1(c.time), "2.11 ", 482);
        auto w = Show();
        EXPECT_EQ(Label(*w, "InfoLabelDate"), Text(381) + QString::fromLatin1(c.shown).arg(Text(382))) << c.date;
    }
}

TEST_F(InfoTest, TheFlashSizeSumsThePageFilesInThousands)
{
    OpenProjectWithTasks({});
    writeFile(path("P.REP/P.B00"), QByteArray(1000, 'x'));
    writeFile(path("P.REP/P.B03"), QByteArray(5, 'x'));
    auto w = Show();
    // The pages add up to 1000 + 5 = 1005 bytes, and the missing ones between them do no harm.
    // 1005 * 100 / 524288 is below 1, so the percentage shows 0.
    EXPECT_EQ(Label(*w, "InfoLabelTaille"), Colon(389) + "1 005 / 524 288" + Bytes());
    EXPECT_EQ(Label(*w, "InfoLabelTaillePourcent"), "0 %");
    // Grouping starts above 1000, not at it: 1000 stays in one piece and 1001 becomes "1 001".
    const struct {
        qint64 bytes;
        const char* shown;
    } cases[] = {{999, "999"}, {1000, "1000"}, {1001, "1 001"}, {524288, "524 288"}, {12345, "12 345"}, {0, "0"}};
    for (const auto& c : cases)
        EXPECT_EQ(FlashSizeText(c.bytes), c.shown) << c.bytes;
}

TEST_F(InfoTest, MapOffsetsAreTheFourDigitsAfterTheFirstColon)
{
    // A character that is no hex digit counts as 0 in its place, so Z1G2 reads as 0102h. Missing
    // digits are zeros on the right, so 12 reads as 1200h. In A:B:C the second colon is itself a
    // bad digit and the fourth is missing, which gives B0C0h.
    const struct {
        const char* line;
        int offset;
    } cases[] = {{"X\t2000:FE0A", 0xFE0A},
                 {"x\t2000:fe0a", 0xFE0A},
                 {"Y\t2000:Z1G2", 0x0102},
                 {"Z\t2000:12", 0x1200},
                 {"A:B:C", 0xB0C0}};
    for (const auto& c : cases)
        EXPECT_EQ(MapLineOffset(c.line), c.offset) << c.line;
}

TEST_F(InfoTest, TheMemoryFiguresComeFromTheMaps)
{
    OpenProjectWithTasks({{"MAIN", ""}, {"SECOND", ""}});
    // The lowest address of the section counts, not the first or the last by rule: FE00h wins over
    // FEF0h.
    WriteMap("P.MAP", {"", "Variable Mapping", "", "A\t2000:FEF0", "B\t2000:FE00", "", "Event Mapping"});
    WriteMap("MAIN.MAP",
             {"Debug Variable for MAIN", "", "Trace\t2000:FF80", "", "Variable Mapping for MAIN", "", "I\t2000:FDE0",
              "", "Heap end for MAIN", "", "\t2000:FD00"});
    WriteMap("SECOND.MAP",
             {"Variable Mapping for SECOND", "", "J\t2000:FDD0", "K\t2000:FDC0", "", "Heap end for SECOND", "",
              "\t2000:FC00"});
    // G = FE00h = 65024; L0 = G - 22 = 65002; L = FDC0h = 64960; T = FC00h.
    const int globals = 65277 - 65024, locals = 65002 - 64960, temporaries = 0xFC00;
    // Each of the two tasks takes 11 bytes off the capacity, leaving 65255. The figures are 253
    // for globals, 42 for locals and 64512 for temporaries, 64807 in all.
    const int capacity = 65277 - 22, used = globals + locals + temporaries;
    auto w = Show();
    EXPECT_EQ(Label(*w, "InfoLabelNombre"), Colon(388) + "2");
    EXPECT_EQ(Label(*w, "InfoLabelNonSauve"), Colon(384) + QString::number(globals) + Bytes());
    EXPECT_EQ(Label(*w, "InfoLabelLocales"), Colon(387) + QString::number(locals) + Bytes());
    EXPECT_EQ(Label(*w, "InfoLabelTempo"), Colon(386) + QString::number(temporaries) + Bytes());
    EXPECT_EQ(Label(*w, "InfoLabelTotal"), Colon(401) + QStringLiteral("%1 / %2").arg(used).arg(capacity) + Bytes());
    EXPECT_EQ(Label(*w, "InfoLabelNonSauvePourcent"), QStringLiteral("%1 %").arg(used * 100 / capacity));
    // Setting the variable also saves a picture of page 1. Its value is put straight before the
    // file name, so a folder needs its trailing slash.
    if (qEnvironmentVariableIsSet("QUILDER_GRAB")) {
        w->ShowPage(1);
        w->grab().save(qEnvironmentVariable("QUILDER_GRAB") + "info.png");
    }
}

TEST_F(InfoTest, AMapWithoutItsHeadingsChangesNothing)
{
    OpenProjectWithTasks({{"MAIN", ""}});
    // The address lines would give nonzero figures if they were read, but without a heading above
    // them they must be ignored. The capacity still loses the 11 bytes of the one task.
    WriteMap("P.MAP", {"nothing here", "B\t2000:FE00"});
    WriteMap("MAIN.MAP", {"nothing", "I\t2000:0001"});
    const TInfoFigures f = ComputeInfoFigures(Ctx().ProjectFile, *Ctx().VarList, *Ctx().TaskList);
    EXPECT_EQ(f.Globals, 0);
    EXPECT_EQ(f.Locals, 0);
    EXPECT_EQ(f.Temporaries, 0);
    EXPECT_EQ(f.Capacity, 65277 - 11);
}

TEST_F(InfoTest, WithoutTasksTheLocalsLabelIsLeftAndNoTemporariesCount)
{
    OpenProjectWithTasks({});
    auto w = Show();
    // With no task the locals label is never filled, while the temporaries show 0 and the capacity
    // stays at the full 65277.
    EXPECT_EQ(Label(*w, "InfoLabelLocales"), "");
    EXPECT_EQ(Label(*w, "InfoLabelTempo"), Colon(386) + "0" + Bytes());
    EXPECT_EQ(Label(*w, "InfoLabelTotal"), Colon(401) + "0 / 65277" + Bytes());
}

// A project compiled by qcompile: the figures against a computation of our
// own from its map files (every address is "2000:" and four digits).
TEST_F(InfoTest, AProjectCompiledByQcompileGivesTheFiguresOfItsMaps)
{
    const QString prj = OpenProjectWithTasks(
        {{"MAIN", "PROG\r\nA% = 1\r\nB# = 2\r\nEND PROG\r\n"}, {"SECOND", "PROG\r\nEND PROG\r\n"}});
    // qcompile is a separate process working on the files on disk. The project is closed before it
    // runs and opened again after, so the lists used below belong to the reopened project.
    Command("MainMenuItemClose")->trigger();
    QProcess qcompile;
    qcompile.start(QStringLiteral(QUILDER_TOOLS "/qcompile"), {prj});
    ASSERT_TRUE(qcompile.waitForFinished(60000));
    ASSERT_EQ(qcompile.exitCode(), 0) << qcompile.readAllStandardOutput().toStdString();
    OpenProject(prj);
    // Finds the heading, skips it and the blank line under it, then takes the lowest address up to
    // the next blank line. A missing heading gives at = -1 and returns start unchanged. The
    // pattern is wrapped in .* because indexOf wants the whole line to match.
    const auto lowestIn = [this](const QString& file, const char* heading, int start) {
        const QStringList lines = QString::fromLatin1(readFile(path("P.REP/" + file))).split("\r\n");
        const int at = int(lines.indexOf(QRegularExpression(QStringLiteral(".*%1.*").arg(heading))));
        int lowest = start;
        for (int i = at + 2; at >= 0 && i < lines.size() && !lines[i].isEmpty(); ++i) {
            const auto m = QRegularExpression("2000:([0-9A-F]{4})").match(lines[i]);
            if (m.hasMatch())
                lowest = std::min(lowest, m.captured(1).toInt(nullptr, 16));
            // The heap section counts for its first line alone.
            if (QString(heading) == "Heap end")
                break;
        }
        return lowest;
    };
    const int g = lowestIn("P.MAP", "Variable Mapping", 65277);
    const int l0 = g - 22;
    // Starting from l0 means a task without variables adds nothing: if neither map lists an
    // address, l equals l0 and the locals are 0.
    const int l =
        std::min(lowestIn("MAIN.MAP", "Variable Mapping", l0), lowestIn("SECOND.MAP", "Variable Mapping", l0));
    // Only the last task's heap end is used. Its default of 65536 lies above any four-digit
    // address, so a map without that heading leaves the temporaries at 0.
    const int heap = lowestIn("SECOND.MAP", "Heap end", 65536);
    const int t = heap < l ? heap : 0;
    const TInfoFigures f = ComputeInfoFigures(prj, *Ctx().VarList, *Ctx().TaskList);
    EXPECT_EQ(f.Globals, 65277 - g);
    EXPECT_EQ(f.Locals, l0 - l);
    EXPECT_EQ(f.Temporaries, t);
    EXPECT_EQ(f.Used, (65277 - g) + (l0 - l) + t);
    EXPECT_EQ(f.Capacity, 65277 - 22);
    // QFileInfo gives size 0 for a file that doesn't exist, so pages the compiler didn't write add
    // nothing.
    qint64 flash = 0;
    for (int page = 0; page < 8; ++page)
        flash += QFileInfo(path(QStringLiteral("P.REP/P.B0%1").arg(page))).size();
    EXPECT_EQ(f.Flash, flash);
    EXPECT_GT(flash, 0);
}

}   // namespace

namespace {

// The version note of every deliverable, read back by readelf as well.
TEST_F(InfoTest, TheLastPageListsTheVersionNoteOfEachDeliverable)
{
    OpenProjectWithTasks({});
    // A library without a note gets no line.
    writeFile(program() + "/LIB/KRDDIA.so", "not an ELF file");
    auto w = Show();
    w->ShowPage(3);
    auto* list = w->findChild<QListWidget*>("InfoTabListBox");
    QStringList lines;
    for (int i = 0; i < list->count(); ++i)
        lines << list->item(i)->text();
    // value(0) gives an empty string for an empty list, so a page without lines fails the check
    // instead of stopping the program.
    EXPECT_EQ(lines.value(0), "QUILDER\t2.1.1.0");
    EXPECT_TRUE(lines.contains("KRDCOM.SO\t2.1.1.0")) << lines.join(", ").toStdString();
    EXPECT_TRUE(lines.contains("KRDCOP.SO\t2.1.1.0")) << lines.join(", ").toStdString();
    EXPECT_TRUE(lines.filter("KRDDIA").isEmpty());
    // Shown again, the page is filled anew.
    w->ShowPage(0);
    w->ShowPage(3);
    // An equal count shows that the second visit replaced the lines and didn't append to them.
    EXPECT_EQ(list->count(), lines.size());

    QProcess readelf;
    readelf.start("readelf", {"-n", program() + "/Quilder"});
    ASSERT_TRUE(readelf.waitForFinished(30000));
    const QString notes = QString::fromLatin1(readelf.readAllStandardOutput());
    EXPECT_TRUE(notes.contains(QRegularExpression("Quilder\\s+0x00000010\\s+NT_VERSION.*\\n\\s*description data: 02 00 "
                                                  "00 00 01 00 00 00 01 00 00 00 00 00 00 00")))
        << notes.toStdString();
    // A file that isn't ELF and a file that doesn't exist both give an empty result, not an error.
    EXPECT_FALSE(ReadFileVersion(program() + "/LIB/KRDDIA.so"));
    EXPECT_FALSE(ReadFileVersion(program() + "/no-such-file"));
}

}   // namespace
