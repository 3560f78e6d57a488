// Project printing to PDF, read back with pdftotext -layout and pdfinfo: 31
// rows a page with the title on the first page only and the footer on every
// page, the variables' kinds and values, the configuration page with its
// serial ports and the PC's port, and the whole project printed through the
// dialog (occupied slots by the card library, Basic tasks by the editor).
#include "model/codec/ByteIO.h"
#include "model/project/CardList.h"
#include "model/project/TaskList.h"
#include "model/project/VarList.h"
#include "shell/MainForm.h"
#include "shell/ProjectForm.h"
#include "shell/ProjectPrinting.h"
#include "shell/WindowCommands.h"
#include "tests/shell/CommandsTestSupport.h"
#include <QAction>
#include <QDate>
#include <QPrinter>
#include <QProcess>
#include <QCheckBox>
#include <QDir>
#include <QRadioButton>
#include <QRegularExpression>
#include <QStatusBar>
#include <QTabBar>
#include <functional>

namespace {

// Runs a command line tool and returns what it wrote on standard output. The checks here are
// EXPECTs, so a tool that fails or takes longer than 30 seconds marks the test failed but still
// returns whatever was read; the callers must cope with an empty string.
QString Run(const QString& program, const QStringList& arguments)
{
    QProcess p;
    p.start(program, arguments);
    EXPECT_TRUE(p.waitForFinished(30000)) << program.toStdString();
    EXPECT_EQ(p.exitCode(), 0) << program.toStdString() << ": " << p.readAllStandardError().toStdString();
    return QString::fromUtf8(p.readAllStandardOutput());
}

// The page count is taken from the "Pages:" line of pdfinfo. Without such a line the answer is -1,
// which no expected count equals.
int Pages(const QString& pdf)
{
    const auto m = QRegularExpression("Pages:\\s+(\\d+)").match(Run("pdfinfo", {pdf}));
    return m.hasMatch() ? m.captured(1).toInt() : -1;
}

// Giving the same number to -f and -l limits the text to one page, counted from 1; the final "-"
// sends it to standard output, where Run picks it up.
QString PageText(const QString& pdf, int page)
{
    return Run("pdftotext", {"-layout", "-f", QString::number(page), "-l", QString::number(page), pdf, "-"});
}

// Builds a variable whose block is sized for all its elements; data then overwrites the first
// bytes and leaves the rest as NewBlock made them. Data must not be longer than the block, or
// replace would lengthen it.
TVar Variable(const QString& name, uint8_t type, int count, bool saved = false, uint16_t address = 0,
              QByteArray data = {})
{
    TVar v;
    v.Name = name;
    v.Size = type;
    v.Len = uint8_t(ElementLength(type));
    v.SetCount(count);
    v.Saved = saved;
    v.Adress = address;
    v.Data = v.NewBlock(count);
    v.Data.replace(0, data.size(), data);
    return v;
}

// Points the program's printing at one PDF file per test through the environment, then offers two
// ways to print: PrintPageOf calls PrintPage directly for one list, PrintThroughTheDialog goes
// through the menu and its dialog. Both leave their result in pdf, which Pages and PageText read
// back.
class PrintingTest : public CommandsTest {
protected:
    void SetUp() override
    {
        CommandsTest::SetUp();
        pdf = path("out.pdf");
        qputenv(kPrintPdfVariable, pdf.toLocal8Bit());
    }
    void TearDown() override
    {
        // The environment belongs to the whole process, so a variable left set would send a later
        // test's printing to this test's file.
        qunsetenv(kPrintPdfVariable);
        CommandsTest::TearDown();
    }
    // The variable file is the entries one after the other with nothing before them. It has to be
    // on disk before the project is opened, since opening is what reads it.
    void OpenWithVariables(const QList<TVar>& vars)
    {
        QByteArray file;
        ByteWriter w(file);
        for (const TVar& v : vars)
            v.writeEntry(w);
        QDir().mkpath(path("P.REP"));
        writeFile(path("P.REP/P.VAR"), file);
        OpenProjectWithTasks({{"MAIN", "PROG\r\nEND PROG\r\n"}});
    }
    TPrintSource Source() { return form->findChild<TWindowCommands*>()->PrintSource(); }
    // The index picks the list: 0 the configuration, 2 the variables, 3 the tasks. It is set on a
    // local copy of the source, so the page shown in the project window does not matter.
    void PrintPageOf(int page)
    {
        TPrintSource s = Source();
        s.PageIndex = page;
        PrintPage(s);
    }
    // Prints through the menu's dialog with that radio button.
    void PrintThroughTheDialog(const char* radio)
    {
        // The answer is queued before the command is triggered, because the dialog opens inside
        // trigger().
        dialogs->then([radio](QDialog& d) {
            d.findChild<QRadioButton*>(radio)->click();
            Press(d, "BitBtn");
        });
        Command("MainMenuItemPrint")->trigger();
    }
    QString pdf;
};

TEST_F(PrintingTest, FortyVariablesPrintThirtyOneRowsThenNine)
{
    QList<TVar> vars;
    // Names are padded to two digits so that none is part of another: an unpadded V4 would also be
    // found in V40, on the wrong page.
    for (int i = 1; i <= 40; ++i)
        vars << Variable(QStringLiteral("V%1").arg(i, 2, 10, QChar('0')), VarByte, 1);
    OpenWithVariables(vars);
    // The dialog's PageButton prints the page the project window shows, so the variables are
    // brought up first.
    Form()->ShowPage(2);
    PrintThroughTheDialog("PageButton");
    ASSERT_EQ(Pages(pdf), 2);
    const QString one = PageText(pdf, 1), two = PageText(pdf, 2);
    const QString tab = Form()->findChild<QTabBar*>("ProjectTabSet")->tabText(2);
    EXPECT_TRUE(one.contains(tab)) << one.toStdString();
    EXPECT_FALSE(two.contains(tab)) << two.toStdString();
    for (int i = 1; i <= 40; ++i) {
        const QString name = QStringLiteral("V%1").arg(i, 2, 10, QChar('0'));
        EXPECT_EQ(one.contains(name), i <= 31) << name.toStdString();
        EXPECT_EQ(two.contains(name), i > 31) << name.toStdString();
    }
    const QString today = QDate::currentDate().toString("dd/MM/yyyy");
    for (const QString& page : {one, two}) {
        EXPECT_TRUE(page.contains("P.PRJ"));
        EXPECT_TRUE(page.contains(today));
        // Each row names its type once, so counting "Byte" counts the rows: 31 + 9 = 40.
        EXPECT_EQ(page.count("Byte"), page == one ? 31 : 9);
    }
}

TEST_F(PrintingTest, VariablesPrintTheirKindValueAndSavedAddress)
{
    // Values are stored low byte first: E8 03 is 0x03E8, or 1000, and FE FF FF FF is -2 as a
    // signed long. The 300-byte array shows that a count above 255 prints whole.
    OpenWithVariables({Variable("TABLE", VarByte, 10), Variable("COUNT", VarInteger, 1, true, 12, "\xE8\x03"),
                       Variable("LONGV", VarLong, 1, true, 14, "\xFE\xFF\xFF\xFF"), Variable("PLAIN", VarReal, 1),
                       Variable("BIG", VarByte, 300)});
    PrintPageOf(2);
    const QString text = PageText(pdf, 1);
    EXPECT_TRUE(text.contains(Text(301) + "10 Bytes")) << text.toStdString();
    EXPECT_TRUE(text.contains(Text(301) + "300 Bytes")) << text.toStdString();
    EXPECT_TRUE(text.contains("Integer = 1000"));
    EXPECT_TRUE(text.contains(Text(302) + "12"));
    EXPECT_TRUE(text.contains("Long = -2"));
    EXPECT_TRUE(text.contains(Text(302) + "14"));
    // A single variable that is not saved prints its type and nothing after it on the line,
    // neither value nor address.
    EXPECT_TRUE(QRegularExpression("PLAIN\\s+Real\\s*\\n").match(text).hasMatch()) << text.toStdString();
}

TEST_F(PrintingTest, ValuesPrintAsTheirTypesSay)
{
    EXPECT_EQ(PrintedValue(VarBit, 1, "\x01"), "1");
    EXPECT_EQ(PrintedValue(VarByte, 1, "\xFF"), "255");
    // An Integer is unsigned, so FF FF is 65535, while a Long is signed.
    EXPECT_EQ(PrintedValue(VarInteger, 2, "\xFF\xFF"), "65535");
    // The length is given because a literal holding zero bytes would otherwise end at the first
    // one.
    EXPECT_EQ(PrintedValue(VarLong, 4, QByteArray("\x00\x00\x00\x80", 4)), "-2147483648");
    // A string ends at its first zero byte; in the next case, which has none within reach, it ends
    // at the element length, 3 of 6 characters.
    EXPECT_EQ(PrintedValue(VarString, 5, QByteArray("ab\0cd", 5)), "ab");
    EXPECT_EQ(PrintedValue(VarString, 3, "abcdef"), "abc");
    // 6-byte reals: 1.5 and 1/3 to 7 significant digits.
    EXPECT_EQ(PrintedValue(VarReal, 6, QByteArray("\x81\x00\x00\x00\x00\x40", 6)), "1.5");
    // The first byte is the exponent, offset by 129, and the last holds the sign and the top of
    // the fraction. 0x81 gives 2^0 and 0x40 adds a half: 1.5. Here 0x7F gives 2^-2, times about
    // 1.333333.
    EXPECT_EQ(PrintedValue(VarReal, 6, QByteArray("\x7F\xAB\xAA\xAA\xAA\x2A", 6)), "0.3333333");
}

TEST_F(PrintingTest, TheConfigurationPageShowsTheSlotsTheSerialPortsAndThePCsPort)
{
    OpenProjectWithTasks({});
    PrintPageOf(0);
    ASSERT_EQ(Pages(pdf), 1);
    const QString text = PageText(pdf, 1);
    for (const char* expected :
         {"Slot A", "Slot J", "KXD", "Inputs", "KXF", "Outputs", "KXN", "SERIAL 1", "SERIAL 2", "PC", "COM1"})
        EXPECT_TRUE(text.contains(expected)) << expected << "\n" << text.toStdString();
    EXPECT_TRUE(text.contains(Text(309) + " : ")) << text.toStdString();
}

TEST_F(PrintingTest, AnEmptyListPrintsAnEmptyJob)
{
    OpenProjectWithTasks({});
    PrintPageOf(1);
    EXPECT_EQ(Pages(pdf), 1);
    // The page is blank: an empty list prints neither title nor footer.
    EXPECT_TRUE(PageText(pdf, 1).trimmed().isEmpty());
}

TEST_F(PrintingTest, TheWholeProjectPrintsOccupiedSlotsAndBasicTasksOnly)
{
    OpenProjectWithTasks({{"MAIN", "PROG\r\nEND PROG\r\n"}, {"LADDER", ""}, {"LAST", "PROG\r\nEND PROG\r\n"}});
    // The kind is changed in memory after opening; the list is still printed with this task, but
    // the editor is not asked for its text.
    Ctx().TaskList->At(1)->Kind = TKind::Ladder;
    // Forgets the calls made while the project was opened, so that the list below holds the
    // printing alone.
    LibraryCalls().clear();
    PrintThroughTheDialog("ProjectButton");
    // The order matters too: cards by slot, then tasks by index, with 1, the ladder task, left
    // out.
    EXPECT_EQ(LibraryCalls().filter("Print"),
              (QStringList{"Print card 0", "Print card 1", "Print card 2", "Print(0)", "Print(2)"}));
    // The lists: the configuration without the serial rows, then the tasks
    // on a page of their own.
    ASSERT_EQ(Pages(pdf), 2);
    EXPECT_FALSE(PageText(pdf, 1).contains("SERIAL 1"));
    EXPECT_TRUE(PageText(pdf, 1).contains("Slot A"));
    EXPECT_TRUE(PageText(pdf, 2).contains("LADDER"));
    EXPECT_TRUE(PageText(pdf, 2).contains(Text(323)));
}

TEST_F(PrintingTest, ACustomChoicePrintsOnlyTheTickedParts)
{
    OpenProjectWithTasks({{"MAIN", "PROG\r\nEND PROG\r\n"}});
    LibraryCalls().clear();
    dialogs->then([](QDialog& d) {
        d.findChild<QRadioButton*>("CustomButton")->click();
        // With the lists and the set-ups unticked, only the task texts remain.
        d.findChild<QCheckBox*>("ListCheckBox")->setChecked(false);
        d.findChild<QCheckBox*>("SetupCheckBox")->setChecked(false);
        Press(d, "BitBtn");
    });
    Command("MainToolButtonPrint")->trigger();
    EXPECT_EQ(LibraryCalls().filter("Print"), QStringList{"Print(0)"});
    // The PDF file would come from the lists, so leaving them out creates none.
    EXPECT_FALSE(QFile::exists(pdf));
}

TEST_F(PrintingTest, TheCheckBoxesAreUsableOnlyForACustomChoice)
{
    OpenProjectWithTasks({});
    // The dialog is built but never run; clicking its buttons is enough to switch the boxes.
    TPrintDialog dialog(Source());
    auto* lists = dialog.findChild<QCheckBox*>("ListCheckBox");
    EXPECT_FALSE(lists->isEnabled());
    EXPECT_TRUE(lists->isChecked());
    dialog.findChild<QRadioButton*>("CustomButton")->click();
    EXPECT_TRUE(lists->isEnabled());
    dialog.findChild<QRadioButton*>("ProjectButton")->click();
    EXPECT_FALSE(lists->isEnabled());
}

}   // namespace

// Every printout that goes to a file says so: the status bar names the file
// and its pages (pdfinfo counts them), so that the next printout replacing
// the file is no surprise.
TEST_F(PrintingTest, EveryPrintoutToAFileNamesTheFileAndItsPagesInTheStatusBar)
{
    OpenProjectWithTasks({{"MAIN", "PROG\r\nEND PROG\r\n"}, {"LAST", "PROG\r\nEND PROG\r\n"}});
    const struct { const char* what; std::function<void()> print; } cases[] = {
        {"the whole project", [this] { PrintThroughTheDialog("ProjectButton"); }},
        {"the list of tasks", [this] { PrintPageOf(3); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Cleared before each printout, so that the message of the one before cannot pass for this
        // one's.
        form->statusBar()->clearMessage();
        c.print();
        const int pages = Pages(pdf);
        // Pages gives -1 when the count cannot be read, and the message could not be checked
        // against that.
        ASSERT_GT(pages, 0);
        const QString said = form->statusBar()->currentMessage();
        EXPECT_TRUE(said.contains(pdf)) << said.toStdString();
        EXPECT_TRUE(said.contains(Text(3416).arg(pdf).arg(pages))) << said.toStdString();
    }
}
