// Printing a task to PDF, read back with pdftotext and pdfinfo: the page
// total in every footer is the number of pages printed, and the caption,
// date, footer and body lie where the printout puts them.
#include "editor/TaskPrinter.h"
#include "model/services/Printing.h"
#include "tests/editor/EditorTestSupport.h"
#include "tests/support/PdfText.h"
#include <QDate>
#include <QLocale>
#include <QPrinter>
#include <QRegularExpression>
#include <QTextBlock>

namespace {

// The text of page n (from 1).
QString PageText(const QString& pdf, int page)
{
    // Giving the same number to -f and -l limits the output to one page, and the final "-" sends
    // the text to standard output instead of a file. With -layout, words on one printed row stay
    // on one text row.
    return RunTool(QStringLiteral("pdftotext"),
               {QStringLiteral("-f"), QString::number(page), QStringLiteral("-l"), QString::number(page),
                QStringLiteral("-layout"), pdf, QStringLiteral("-")});
}

// Numbered lines joined by CR LF, counted from 1: Lines(2) gives "LINE1", a break, then "LINE2". A
// count of 0 gives an empty text.
QByteArray Lines(int count, const QByteArray& prefix = "LINE")
{
    QByteArray text;
    for (int i = 1; i <= count; ++i)
        text += prefix + QByteArray::number(i) + "\r\n";
    // The last line gets no break, since a trailing one would add an empty line to the count the
    // page tests rely on.
    text.chop(2);
    return text;
}

class PrintTest : public EditorTest {
protected:
    // Sets up the shared program printer for a PDF file and prints the whole task through the
    // editor table, or only the selection through the form. Returns the path of the PDF.
    QString PrintToPdf(TTaskFormMain* form, bool selection = false)
    {
        // The counter gives each print of a test its own file, so a second one does not overwrite
        // the first.
        const QString pdf = path(QStringLiteral("out%1.pdf").arg(++jobs_));
        QPrinter& printer = ProgramPrinter();
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(pdf);
        printer.setPageSize(QPageSize(QPageSize::A4));
        // With the full page the origin is the corner of the paper, not of the printable area, so
        // places can be compared as fractions of the page.
        printer.setFullPage(true);
        if (selection)
            form->PrintOn(true);
        else
            EditorTable().Print(uint8_t(form->TaskNumber));
        return pdf;
    }
    // Every page's footer reads "Page n/total" with total the pages printed.
    void ExpectFootersCount(const QString& pdf, int pages)
    {
        // A wrong count ends only this helper, before it asks for pages that may not exist; the
        // calling test goes on.
        ASSERT_EQ(PdfPageCount(pdf), pages);
        for (int n = 1; n <= pages; ++n)
            EXPECT_TRUE(PageText(pdf, n).contains(QStringLiteral("DEMO.PRJ - Page %1/%2").arg(n).arg(pages)))
                << "page " << n << ":\n" << PageText(pdf, n).toStdString();
    }
    int jobs_ = 0;
};

TEST_F(PrintTest, OneHundredTwentyLinesPrintTwoPagesEachSayingOfTwo)
{
    // The footer shows the project's file name without its folder, so this must be set before
    // printing.
    host.ProjectFile = QStringLiteral("/projects/DEMO.PRJ");
    TTaskFormMain* form = Open(0, Lines(120), QStringLiteral("MAIN"));
    const QString pdf = PrintToPdf(form);
    ExpectFootersCount(pdf, 2);
    EXPECT_TRUE(RunTool(QStringLiteral("pdfinfo"), {pdf}).contains(QRegularExpression(QStringLiteral("Title:\\s+Quillane"))));
    // The first page ends after 60 unwrapped lines, so LINE61 must open the second.
    EXPECT_TRUE(PageText(pdf, 1).contains(QStringLiteral("LINE60")));
    EXPECT_FALSE(PageText(pdf, 1).contains(QStringLiteral("LINE61")));
    EXPECT_TRUE(PageText(pdf, 2).contains(QStringLiteral("LINE120")));
}

// Wrapped rows take room the line count does not see: 60 long lines fill
// more than one page, and the footers count the pages printed.
TEST_F(PrintTest, LongWrappedLinesCountThePagesPrinted)
{
    host.ProjectFile = QStringLiteral("/projects/DEMO.PRJ");
    // Each line is 200 wide letters, a blank and its number. Unwrapped, 60 such lines would just
    // fill one page.
    TTaskFormMain* form = Open(0, Lines(60, QByteArray(200, 'W') + " "), QStringLiteral("MAIN"));
    const QString pdf = PrintToPdf(form);
    EXPECT_GT(PdfPageCount(pdf), 1);
    ExpectFootersCount(pdf, PdfPageCount(pdf));
}

// A printed selection of one line inside a 200-line text is one page of one.
TEST_F(PrintTest, APrintedSelectionCountsItsOwnPages)
{
    host.ProjectFile = QStringLiteral("/projects/DEMO.PRJ");
    TTaskFormMain* form = Open(0, Lines(200), QStringLiteral("MAIN"));
    // Blocks count from 0, so block 9 is LINE10. Only its "INE" gets selected, yet the whole line
    // is expected in print.
    QTextCursor c(form->Memo()->document()->findBlockByNumber(9));
    c.setPosition(c.position() + 1);
    c.setPosition(c.position() + 3, QTextCursor::KeepAnchor);
    form->Memo()->setTextCursor(c);
    const QString pdf = PrintToPdf(form, true);
    ExpectFootersCount(pdf, 1);
    const QString text = PageText(pdf, 1);
    EXPECT_TRUE(text.contains(QStringLiteral("LINE10")));
    EXPECT_FALSE(text.contains(QStringLiteral("LINE11")));
    EXPECT_FALSE(text.contains(QStringLiteral("LINE9\n")));
}

TEST_F(PrintTest, LayoutStartsANewPageOnlyWhenLinesAreLeft)
{
    // Every character is one unit wide, so the limit of 100.0 means 100 characters and no font
    // affects the result.
    const auto width = [](const QString& s) { return double(s.size()); };
    // The first page holds rows 1 to 60, later ones rows 0 to 60, so two pages hold 121 rows and
    // 122 need a third. A line of 150 takes two rows (101 + 49) and one of 250 takes three (101 +
    // 101 + 48): 40 of these make 120 rows, 41 make 123. No lines at all still give one page.
    const struct {
        int lines, lineLength;
        int pages;
    } cases[] = {{1, 1, 1}, {60, 1, 1}, {61, 1, 2}, {120, 1, 2}, {121, 1, 2}, {122, 1, 3}, {31, 150, 2}, {30, 150, 1}, {40, 250, 2}, {41, 250, 3}, {0, 0, 1}};
    for (const auto& c : cases) {
        QStringList lines;
        for (int i = 0; i < c.lines; ++i)
            lines << QString(c.lineLength, QLatin1Char('x'));
        const QList<TPrintPage> pages = LayoutTaskPages(lines, width, 100.0);
        EXPECT_EQ(pages.size(), c.pages) << c.lines << " lines of " << c.lineLength;
        // The only page of an empty text has no rows, and first() must not be called on an empty
        // list.
        EXPECT_EQ(pages.first().isEmpty() ? 1 : pages.first().first().row, 1);
        for (const TPrintPage& page : pages)
            for (const TPrintRow& row : page)
                EXPECT_LE(row.row, 60) << "no row over the footer";
        if (pages.size() > 1) {
            EXPECT_EQ(pages[1].first().row, 0);
        }
    }
}

// Each piece of a wrapped line is the shortest prefix wider than the limit.
TEST_F(PrintTest, ALongLineIsCutIntoPiecesJustWiderThanTheLimit)
{
    const auto width = [](const QString& s) { return double(s.size()); };
    const QList<TPrintPage> pages = LayoutTaskPages({QString(250, QLatin1Char('a')) + QString(50, QLatin1Char('b'))},
                                                    width, 100.0);
    ASSERT_EQ(pages.size(), 1);
    ASSERT_EQ(pages[0].size(), 3) << "the line is cut to 255 characters first";
    EXPECT_EQ(pages[0][0].text.size(), 101);
    EXPECT_EQ(pages[0][1].text.size(), 101);
    // Of the 300 characters 255 are kept, and 255 - 101 - 101 = 53. Uncut, the last piece would
    // have 98.
    EXPECT_EQ(pages[0][2].text.size(), 53);
    EXPECT_EQ(pages[0][2].row, 3);
}

// Places read back with pdftotext -bbox, in fractions of the page.
TEST_F(PrintTest, CaptionDateFooterAndBodyLieAtTheirPlaces)
{
    host.ProjectFile = QStringLiteral("/projects/DEMO.PRJ");
    TTaskFormMain* form = Open(0, "FIRSTLINE\r\nSECONDLINE", QStringLiteral("CAPTION"));
    const QString pdf = PrintToPdf(form);
    const QString html = RunTool(QStringLiteral("pdftotext"), {QStringLiteral("-bbox"), pdf, QStringLiteral("-")});
    const QRegularExpression pageSize(QStringLiteral("<page width=\"([\\d.]+)\" height=\"([\\d.]+)\""));
    const QRegularExpressionMatch size = pageSize.match(html);
    ASSERT_TRUE(size.hasMatch()) << html.toStdString();
    const double w = size.captured(1).toDouble(), h = size.captured(2).toDouble();
    // Gives the top left corner of the first match as fractions of the page, or (-1, -1) when the
    // word is missing, which no real place can equal.
    const auto place = [&](const QString& word) -> QPointF {
        const QRegularExpression re(QStringLiteral("<word xMin=\"([\\d.]+)\" yMin=\"([\\d.]+)\" xMax=\"[\\d.]+\" "
                                                   "yMax=\"[\\d.]+\">%1</word>").arg(QRegularExpression::escape(word)));
        const QRegularExpressionMatch m = re.match(html);
        return m.hasMatch() ? QPointF(m.captured(1).toDouble() / w, m.captured(2).toDouble() / h) : QPointF(-1, -1);
    };
    const QString date = QLocale().toString(QDate::currentDate(), QLocale::ShortFormat);
    // An x of -1 leaves the horizontal place unchecked: the caption's left edge depends on its
    // width, so its centre is tested further down.
    const struct {
        QString word;
        double x, y;
    } places[] = {
        {QStringLiteral("CAPTION"), -1, 0.02},
        {date.section(QLatin1Char(' '), 0, 0), 0.9, 0.98},
        {QStringLiteral("DEMO.PRJ"), 0.05, 0.98},
        {QStringLiteral("FIRSTLINE"), 0.1, 0.065},
        {QStringLiteral("SECONDLINE"), 0.1, 0.08},
    };
    for (const auto& p : places) {
        const QPointF at = place(p.word);
        ASSERT_GE(at.x(), 0) << p.word.toStdString() << " not found in\n" << html.toStdString();
        if (p.x >= 0) {
            EXPECT_NEAR(at.x(), p.x, 0.01) << p.word.toStdString();
        }
        // The body lines lie 0.015 apart, so a tolerance of 0.006 still tells one from the next.
        EXPECT_NEAR(at.y(), p.y, 0.006) << p.word.toStdString();
    }
    // The caption is centred.
    const QRegularExpression caption(QStringLiteral("<word xMin=\"([\\d.]+)\" yMin=\"[\\d.]+\" xMax=\"([\\d.]+)\""
                                                    "[^>]*>CAPTION</word>"));
    const QRegularExpressionMatch m = caption.match(html);
    ASSERT_TRUE(m.hasMatch());
    EXPECT_NEAR((m.captured(1).toDouble() + m.captured(2).toDouble()) / 2 / w, 0.5, 0.01);
}

} // namespace
