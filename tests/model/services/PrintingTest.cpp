// The program's printer: a job that cannot start says why in one message,
// gives the orientation back and lets nothing of Qt's through to the
// terminal; the PDF file the environment names takes every job; a gathering
// job puts its parts one after the other in one PDF, starts nothing without
// parts and says once that it cannot start. Read back with pdfinfo and
// pdftotext.
#include "model/services/Printing.h"
#include "platform/MessageService.h"
#include "tests/support/PdfText.h"
#include "tests/support/TestSupport.h"
#include <QFile>
#include <QPainter>
#include <QPrinter>

namespace {

// Everything Qt logs while the test runs (what would reach the terminal).
QStringList& logged()
{
    // One list for the whole program, made on the first call. The message handler is a plain
    // function that cannot reach the fixture, so both sides go through this function.
    static QStringList lines;
    return lines;
}
// The severity is dropped: a debug line counts as much as a warning when a test expects an empty
// log.
void keepLog(QtMsgType, const QMessageLogContext&, const QString& message) { logged() << message; }

// ProgramPrinter() hands out one printer that keeps its settings between calls, so a test sets it
// up first and the PrintJob made afterwards finds those settings. SetUp puts it back to a known
// state, with no file and in portrait.
class PrintingTest : public QuilderTest {
protected:
    void SetUp() override
    {
        QuilderTest::SetUp();
        // A value inherited from the shell would give the jobs a file, and the case without
        // printer or file would then start.
        qunsetenv(kPrintPdfVariable);
        logged().clear();
        // The handler that was there is kept for TearDown, so that later tests log as before.
        previous_ = qInstallMessageHandler(keepLog);
        QPrinter& printer = ProgramPrinter();
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(QString());
        printer.setPageOrientation(QPageLayout::Portrait);
    }
    void TearDown() override
    {
        qInstallMessageHandler(previous_);
        qunsetenv(kPrintPdfVariable);
        QuilderTest::TearDown();
    }
    // One part of a printout: its text on a page.
    static void Part(const QString& text)
    {
        // A job of its own, ended when Part returns. While a gathering job of the caller is alive,
        // the page joins that job's PDF.
        const PrintJob job(QStringLiteral("Part"), QStringLiteral("Caption"));
        // A part whose job did not start draws nothing, so Part can also be called where printing
        // is bound to fail.
        if (job.started())
            job.painter().drawText(300, 300, text);
    }
    // The dash sends the text to standard output instead of a file. Call it once the job is
    // destroyed, when the PDF is complete.
    static QString Text(const QString& pdf) { return RunTool(QStringLiteral("pdftotext"), {pdf, QStringLiteral("-")}); }

    RecordingMessages messages;
    QtMessageHandler previous_ = nullptr;
};

TEST_F(PrintingTest, AJobThatCannotStartSaysWhyOnceAndGivesTheOrientationBack)
{
    const struct {
        const char* what;
        QString file;
        QString reason;   // a part of the message
    } cases[] = {
        {"no printer and no file", QString(), QStringLiteral("No printer and no PDF file")},
        {"a missing folder", path("no/such/folder/out.pdf"), path("no/such/folder/out.pdf")},
        {"a folder in place of the file", work(), work()},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // The cases share one fixture: without clearing, the second case would count two messages.
        messages.clear();
        logged().clear();
        QPrinter& printer = ProgramPrinter();
        printer.setOutputFileName(c.file);
        // Landscape differs from the portrait a job prints in, so an orientation not given back
        // shows up below.
        printer.setPageOrientation(QPageLayout::Landscape);
        {
            // The inner block ends the job before the checks, so they also cover what its
            // destructor does.
            const PrintJob job(QStringLiteral("Quillane"), QStringLiteral("Scope"));
            EXPECT_FALSE(job.started());
        }
        // Stops here if the count is wrong, since the next lines read the first element.
        ASSERT_EQ(messages.shown().size(), 1u);
        EXPECT_EQ(messages.shown()[0].caption, QStringLiteral("Scope"));
        EXPECT_TRUE(messages.shown()[0].text.startsWith(QStringLiteral("Printing failed\n")))
            << messages.shown()[0].text.toStdString();
        EXPECT_TRUE(messages.shown()[0].text.contains(c.reason)) << messages.shown()[0].text.toStdString();
        EXPECT_EQ(printer.pageLayout().orientation(), QPageLayout::Landscape);
        EXPECT_EQ(logged(), QStringList());
    }
}

TEST_F(PrintingTest, TheEnvironmentsFileTakesEveryJobInPortraitAndTheOrientationComesBack)
{
    const QString pdf = path(QStringLiteral("env.pdf"));
    // The printer itself still has no file name from SetUp, so the PDF can only come from the
    // variable.
    qputenv(kPrintPdfVariable, pdf.toLocal8Bit());
    {
        const PrintJob job(QStringLiteral("Quillane"), QStringLiteral("Caption"));
        ASSERT_TRUE(job.started());
        EXPECT_EQ(job.printer().pageLayout().orientation(), QPageLayout::Portrait);
        job.painter().drawText(300, 300, QStringLiteral("ALONE"));
    }
    EXPECT_TRUE(messages.shown().empty());
    EXPECT_EQ(PdfPageCount(pdf), 1);
    EXPECT_TRUE(Text(pdf).contains(QStringLiteral("ALONE")));
    // The job's first argument ends up in the document information that pdfinfo prints; the second
    // is the caption of a failure message.
    EXPECT_TRUE(RunTool(QStringLiteral("pdfinfo"), {pdf}).contains(QStringLiteral("Quillane")));
    EXPECT_EQ(logged(), QStringList());
}

TEST_F(PrintingTest, AGatheringJobPrintsItsPartsInOrderInOnePdf)
{
    const QString pdf = path(QStringLiteral("all.pdf"));
    ProgramPrinter().setOutputFileName(pdf);
    ProgramPrinter().setPageOrientation(QPageLayout::Landscape);
    {
        const PrintJob job(QStringLiteral("Quillane"), QStringLiteral("Impression"), JobStart::AtFirstPart);
        // With AtFirstPart the constructor must leave the printer alone; starting it there would
        // already create the file.
        EXPECT_FALSE(QFile::exists(pdf)) << "nothing starts before the first part";
        Part(QStringLiteral("FIRST"));
        Part(QStringLiteral("SECOND"));
        Part(QStringLiteral("THIRD"));
    }
    EXPECT_EQ(ProgramPrinter().pageLayout().orientation(), QPageLayout::Landscape);
    // Three parts give three pages. pdftotext ends a page with a form feed, so the split below has
    // at least the three pieces that are indexed.
    ASSERT_EQ(PdfPageCount(pdf), 3);
    const QStringList pages = Text(pdf).split(QLatin1Char('\f'));
    EXPECT_TRUE(pages[0].contains(QStringLiteral("FIRST")));
    EXPECT_TRUE(pages[1].contains(QStringLiteral("SECOND")));
    EXPECT_TRUE(pages[2].contains(QStringLiteral("THIRD")));
    // The title is that of the gathering job, not the "Part" its parts were given.
    EXPECT_TRUE(RunTool(QStringLiteral("pdfinfo"), {pdf}).contains(QStringLiteral("Quillane")));
}

TEST_F(PrintingTest, AGatheringJobWithoutPartsPrintsNothingAndOneThatCannotStartSaysItOnce)
{
    const QString pdf = path(QStringLiteral("none.pdf"));
    ProgramPrinter().setOutputFileName(pdf);
    { const PrintJob job(QStringLiteral("Quillane"), QStringLiteral("Impression"), JobStart::AtFirstPart); }
    EXPECT_FALSE(QFile::exists(pdf));

    // From here on there is no target, so the first part's attempt to start must fail.
    ProgramPrinter().setOutputFileName(QString());
    {
        const PrintJob job(QStringLiteral("Quillane"), QStringLiteral("Impression"), JobStart::AtFirstPart);
        Part(QStringLiteral("FIRST"));
        // The second part meets the same failure and must not add a message.
        Part(QStringLiteral("SECOND"));
    }
    // The messages were not cleared halfway, so this one also shows that the job without parts
    // said nothing.
    EXPECT_EQ(messages.shown().size(), 1u);
    EXPECT_EQ(logged(), QStringList());
}

} // namespace
