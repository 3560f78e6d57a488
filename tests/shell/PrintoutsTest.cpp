// Every printout of the program through the one printer, with the real card,
// task editor, oscilloscope and data libraries bound as the program binds
// them: printed to the PDF file of QUILDER_PRINT_PDF and read back with
// pdfinfo and pdftotext; the whole project as one job; and with no printer
// and no file chosen, one message per printout and nothing from Qt on the
// terminal.
#include "model/host/Libraries.h"
#include "model/project/CardList.h"
#include "model/project/TaskList.h"
#include "model/project/VarList.h"
#include "model/services/Printing.h"
#include "shell/MainForm.h"
#include "tests/shell/CommandsTestSupport.h"
#include "tests/support/PdfText.h"
#include <QApplication>
#include <QComboBox>
#include <QDate>
#include <QFile>
#include <QLineEdit>
#include <QPrinter>
#include <QPushButton>
#include <QRadioButton>
#include <functional>

namespace {

QStringList& logged()
{
    static QStringList lines;
    return lines;
}
// What Qt writes to the terminal, but the offscreen platform's notes on what
// it cannot do with windows.
void keepLog(QtMsgType type, const QMessageLogContext&, const QString& message)
{
    if (type != QtDebugMsg && !message.startsWith(QLatin1String("This plugin does not support")))
        logged() << message;
}

QByteArray Lines(int count)
{
    QByteArray text;
    for (int i = 1; i <= count; ++i)
        text += "LINE" + QByteArray::number(i) + "\r\n";
    return text;
}

QWidget* TopLevel(const char* name)
{
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->objectName() == QLatin1String(name))
            return w;
    return nullptr;
}

void Click(const char* window, const char* button)
{
    QWidget* w = TopLevel(window);
    ASSERT_TRUE(w) << window;
    auto* b = w->findChild<QPushButton*>(button);
    ASSERT_TRUE(b) << button;
    b->click();
}

class PrintoutsTest : public CommandsTest {
protected:
    void SetUp() override
    {
        CommandsTest::SetUp();
        for (auto load : {&Tvkdyna::LoadSetupLibrary, &Tvkdyna::LoadTaskLibrary,
                          &Tvkdyna::LoadDataLibrary, &Tvkdyna::LoadScopeLibrary})
            ASSERT_TRUE((form->Binder().*load)());
        const TLibraries& l = Libraries();
        THostContext& host = Ctx();
        l.Setup.Open(HostAddress(), &host.CardList);
        l.Data.Open(HostAddress(), &host.CardList);
        l.Task.Open(HostAddress(), &host.CardList, &host.ConstList, &host.VarList, &host.TaskList, &host.HighLight);
        l.Scope.Open(HostAddress(), &host.CardList);
        pdf = path("out.pdf");
        qputenv(kPrintPdfVariable, pdf.toLocal8Bit());
    }
    void TearDown() override
    {
        qunsetenv(kPrintPdfVariable);
        if (Libraries().Scope.Hide)
            Libraries().Scope.Hide();
        CommandsTest::TearDown();
    }
    // Prints through the project's print dialog with that radio button.
    void PrintTheProject(const char* radio)
    {
        dialogs->then([radio](QDialog& d) {
            d.findChild<QRadioButton*>(radio)->click();
            Press(d, "BitBtn");
        });
        Command("MainMenuItemPrint")->trigger();
    }
    void PlaceCard(int slot, TModel model, const QString& name)
    {
        TCard& card = Ctx().CardList->List[size_t(slot)];
        card.Name = name;
        changeModel(card, model);
        Ctx().CardList->InitCard(slot);
    }
    QString PdfText() const
    {
        return RunTool(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), pdf, QStringLiteral("-")});
    }
    // The texts are found in this order in the PDF's text.
    void ExpectInOrder(const QStringList& texts) const
    {
        const QString text = PdfText();
        qsizetype at = 0;
        for (const QString& expected : texts) {
            const qsizetype found = text.indexOf(expected, at);
            EXPECT_GE(found, 0) << expected.toStdString() << " in\n" << text.toStdString();
            at = found >= 0 ? found : at;
        }
    }

    // A printout of the project opened by OpenForPrintouts.
    struct Printout {
        const char* what;
        std::function<void(PrintoutsTest&)> print;
        int pages;
        QStringList texts;   // on the printout, in this order
    };
    void OpenForPrintouts() { OpenProjectWithTasks({{"MAIN", Lines(120)}}); }
    static QList<Printout> Printouts();

    QString pdf;
};

QList<PrintoutsTest::Printout> PrintoutsTest::Printouts()
{
    QList<Printout> rows{
        {"the project's lists",
         [](PrintoutsTest& t) { t.PrintTheProject("PageButton"); },
         1,
         {"Slot A", "Inputs", "SERIAL 1", "COM1", "P.PRJ"}},
        {"a task text of 120 lines",
         [](PrintoutsTest& t) { t.Ctx().TaskList->Print(0); },
         2,
         {"MAIN", "LINE1", "LINE60", "P.PRJ - Page 1/2", "LINE61", "LINE120", "P.PRJ - Page 2/2"}},
        {"a data grid of 60 rows",
         [](PrintoutsTest&) {
             TVar v;
             v.Name = QStringLiteral("GRID");
             v.Size = VarByte;
             v.Len = 1;
             v.SetCount(60);
             v.Data = v.NewBlock(60);
             ASSERT_TRUE(Libraries().Data.SetData(7, &v));
             Libraries().Data.Show(7);
             Click("VarFormMain", "PrintBitBtn");
             Libraries().Data.DeleteData(7);
         },
         2,
         {"56", "P.PRJ", "57", "60"}},
        {"a scope page",
         [](PrintoutsTest&) {
             Libraries().Scope.Show();
             Click("ScopeDialog", "BitBtn1");
         },
         1,
         {"Ch 1", "Ch 2", "Ch 3", "Ch 4", "Ch 5", "Ch 6", "ms", "P.PRJ"}},
    };
    // Each card model's set-up (the CANopen card and the serial ports print nothing).
    for (TModel model : {TModel::KXACard, TModel::KXBCard, TModel::KXCCard, TModel::KXDCard, TModel::KXECard,
                         TModel::KXFCard, TModel::KXGCard, TModel::KXHCard, TModel::KXJCard, TModel::KXKCard,
                         TModel::KXLCard, TModel::KXMCard, TModel::KXPCard, TModel::KXQCard}) {
        const QString name = QStringLiteral("CARD%1").arg(int(model));
        rows.append({"a card's set-up",
                     [model, name](PrintoutsTest& t) {
                         t.PlaceCard(3, model, name);
                         Libraries().Setup.Print(3);
                     },
                     1,
                     {QStringLiteral("- ") + name, QStringLiteral("P.PRJ")}});
    }
    return rows;
}

TEST_F(PrintoutsTest, EveryPrintoutGoesToThePdfFileOfTheEnvironment)
{
    OpenForPrintouts();
    const QList<Printout> rows = Printouts();
    for (int i = 0; i < rows.size(); ++i) {
        const Printout& row = rows[i];
        SCOPED_TRACE(QStringLiteral("%1 (row %2)").arg(QLatin1String(row.what)).arg(i).toStdString());
        QFile::remove(pdf);
        row.print(*this);
        EXPECT_EQ(PdfPageCount(pdf), row.pages);
        ExpectInOrder(row.texts);
        EXPECT_TRUE(messages->shown().empty()) << Boxes().join('\n').toStdString();
    }
}

TEST_F(PrintoutsTest, TheWholeProjectIsOneJobOfTheListsTheSetUpsAndTheTaskTexts)
{
    OpenProjectWithTasks({{"FIRST", "PROG\r\nA = 1\r\nEND PROG\r\n"}, {"SECOND", "PROG\r\nB = 2\r\nEND PROG\r\n"}});
    PlaceCard(2, TModel::KXHCard, QStringLiteral("Analog"));   // in place of the CANopen card, which prints nothing
    PrintTheProject("ProjectButton");
    ASSERT_TRUE(messages->shown().empty()) << Boxes().join('\n').toStdString();
    // The lists (the configuration, then the tasks on a page of their own),
    // the three set-ups, then both task texts: one page each.
    EXPECT_EQ(PdfPageCount(pdf), 2 + 3 + 2);
    ExpectInOrder({"Slot A", "Slot J", "FIRST", "SECOND", "- Inputs", "- Outputs", "- Analog", "FIRST", "A = 1",
                   "SECOND", "B = 2"});
}

// The printer set-up offers a PDF file (Qt's own print to file); chosen
// there, it takes the project's printout.
TEST_F(PrintoutsTest, ThePrinterSetUpOffersAPdfFileThatTakesTheProjectsPrintout)
{
    OpenForPrintouts();
    qunsetenv(kPrintPdfVariable);
    const QString chosen = path("chosen.pdf");
    dialogs->then([&chosen](QDialog& d) {
        auto* printers = d.findChild<QComboBox*>(QStringLiteral("printers"));
        ASSERT_TRUE(printers);
        const int pdfEntry = printers->count() - 1;   // the file comes after the system's printers
        EXPECT_TRUE(printers->itemText(pdfEntry).contains(QStringLiteral("PDF")))
            << printers->itemText(pdfEntry).toStdString();
        printers->setCurrentIndex(pdfEntry);
        auto* file = d.findChild<QLineEdit*>(QStringLiteral("filename"));
        ASSERT_TRUE(file);
        file->setText(chosen);
        d.accept();
    });
    Command("MainMenuItemConfigurationImpression")->trigger();
    EXPECT_EQ(ProgramPrinter().outputFormat(), QPrinter::PdfFormat);
    EXPECT_EQ(ProgramPrinter().outputFileName(), chosen);
    PrintTheProject("ProjectButton");
    EXPECT_TRUE(messages->shown().empty()) << Boxes().join('\n').toStdString();
    pdf = chosen;
    EXPECT_GE(PdfPageCount(pdf), 4);
    ExpectInOrder({"Slot A", "MAIN", "LINE1", "LINE120"});
}

TEST_F(PrintoutsTest, WithNoPrinterAndNoFileEveryPrintoutSaysSoOnceAndQtSaysNothing)
{
    OpenForPrintouts();
    qunsetenv(kPrintPdfVariable);
    ProgramPrinter().setOutputFormat(QPrinter::PdfFormat);
    ProgramPrinter().setOutputFileName(QString());
    logged().clear();
    const QtMessageHandler previous = qInstallMessageHandler(keepLog);
    const QList<Printout> rows = Printouts();
    for (int i = 0; i < rows.size(); ++i) {
        SCOPED_TRACE(QStringLiteral("%1 (row %2)").arg(QLatin1String(rows[i].what)).arg(i).toStdString());
        messages->clear();
        rows[i].print(*this);
        ASSERT_EQ(messages->shown().size(), 1u);
        const QString text = messages->shown()[0].text;
        EXPECT_TRUE(text.contains(Text(471)) || text.contains(QStringLiteral("No printer and no PDF file")))
            << text.toStdString();
    }
    qInstallMessageHandler(previous);
    EXPECT_EQ(logged().join(QLatin1Char('\n')), QString());
    EXPECT_FALSE(QFile::exists(pdf));
}

} // namespace
