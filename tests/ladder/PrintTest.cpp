// The printout, printed to PDF and read back with pdfinfo (the page count) and
// pdftotext -layout (title, footers, banners, legends); the print range's
// checks; the printer's orientation given back.
#include "ladder/LadderPrinting.h"
#include "model/services/Printing.h"
#include "tests/ladder/LadderTestSupport.h"
#include "platform/IniFile.h"
#include "tests/support/PdfText.h"
#include "tests/support/TestSupport.h"

#include <QFile>
#include <QPrinter>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

QStringList pdfPagesText(const QString& pdf)
{
    return RunTool("pdftotext", {"-layout", pdf, "-"}).split(QLatin1Char('\f'));
}

// Fills every element row of network n with a link in column 1 so that all
// six rows print.
void fullNetwork(Diagram& d, int n)
{
    for (int r = 1; r <= 5; ++r)
        d.links(6 * (n - 1) + r, 1, 1);
}

struct PrintRun {
    QTemporaryDir dir;
    ~PrintRun() { if (qEnvironmentVariableIsSet("KEEP_PDF")) QFile::copy(pdf, qEnvironmentVariable("KEEP_PDF")); }
    QString pdf = dir.filePath("ladder.pdf");
    QPrinter& printer = ProgramPrinter();
    PrintRun()
    {
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(pdf);
        printer.setPageSize(QPageSize(QPageSize::A4));
        printer.setPageOrientation(QPageLayout::Portrait);
    }
    int print(Diagram& d, const QList<int>& selection, const QString& title = QStringLiteral("Ladder task"),
              const QString& taskPath = QStringLiteral("C:\\PROJ.REP\\Seal"))
    {
        LadderPrintJob job{d.table(), d.locals, taskPath, {QStringLiteral("Ladder"), title, QStringLiteral("Network")}};
        return ImpressionSelection(job, selection);
    }
};

TEST(LadderPrint, FourSixRowNetworksTakeTwoPagesWithTitleAndFooters)
{
    Diagram d(4);
    for (int n = 1; n <= 4; ++n)
        fullNetwork(d, n);
    d.comment(3, QStringLiteral("Third"));
    PrintRun p;
    p.printer.setPageOrientation(QPageLayout::Landscape);
    EXPECT_EQ(p.print(d, printAll(4)), 2);
    EXPECT_EQ(p.printer.pageLayout().orientation(), QPageLayout::Landscape);   // given back
    EXPECT_EQ(PdfPageCount(p.pdf), 2);
    const QStringList pages = pdfPagesText(p.pdf);
    ASSERT_GE(pages.size(), 2);
    EXPECT_TRUE(pages[0].contains("Ladder task: C:/PROJ.REP/Seal")) << "a stored backslash shows as /";
    EXPECT_TRUE(pages[0].contains("Page 1/2"));
    EXPECT_TRUE(pages[1].contains("Page 2/2"));
    EXPECT_TRUE(pages[0].contains("Network 3: Third"));
    EXPECT_TRUE(pages[1].contains("Network 4"));
    EXPECT_FALSE(pages[0].contains("Network 4"));
}

TEST(LadderPrint, EmptyRowsTakeNoSpaceAndWideFreeTextsGoToTheLegend)
{
    Diagram d(5);
    d.condition(2, 2, QStringLiteral("Position > 1000 And Speed < 20"));
    d.condition(3, 2, QStringLiteral("x"));
    d.action(2, QStringLiteral("Print \"a long action statement\""));
    PrintRun p;
    EXPECT_EQ(p.print(d, printAll(5)), 1);   // five networks of 2 or 3 rows
    const QString text = pdfPagesText(p.pdf).join("\n");
    // The legend's two spaces come back from pdftotext as a gap of one or more.
    EXPECT_TRUE(text.contains(QRegularExpression("Condition1: +Position > 1000 And Speed < 20")));
    EXPECT_TRUE(text.contains(QRegularExpression("Action1: +Print \"a long action statement\"")));
    EXPECT_FALSE(text.contains("Condition2"));   // a narrow text stays in its cell
}

// The grid's left and right edges on the PDF page, in points.
struct GridEdges {
    double left, right;
};
GridEdges gridEdges(QPrinter& printer)
{
    const QRectF paint = printer.pageLayout().paintRect(QPageLayout::Point);
    return {paint.left() + paint.width() * 2 / 21, paint.left() + paint.width() * 19.5 / 21};
}

// A condition or action of 230 characters is printed whole: its legend wraps
// onto further lines, none of them past the grid's right edge, and a
// network of such legends goes on to the next page rather than being cut.
TEST(LadderPrint, LongConditionsAndActionsArePrintedWholeOnWrappedLegendLines)
{
    QString condition;
    for (int k = 1; condition.size() < 230; ++k)
        condition += QStringLiteral("Bit%1~=0 And ").arg(k);
    condition = condition.left(230);
    const QString action = QStringLiteral("Speed=") + QString(224, QLatin1Char('9'));   // one word, wider than the box
    Diagram d(2);
    d.condition(1, 2, condition);
    d.action(1, action);
    for (int r = 1; r <= 5; ++r)
        for (int col = 3; col <= 10; ++col)
            d.condition(r, col, condition);
    PrintRun p;
    const int pages = p.print(d, printAll(2));
    EXPECT_EQ(PdfPageCount(p.pdf), pages);
    EXPECT_GE(pages, 2) << "41 legends of two lines or more do not fit on one page";
    const QString text = RunTool("pdftotext", {p.pdf, "-"}).simplified();
    const QString wanted = QStringLiteral("Condition1: ") + condition.simplified();
    EXPECT_TRUE(text.contains(wanted)) << text.left(600).toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("Condition41: ") + condition.simplified()));
    // The one word too wide for a line is broken inside it; put back
    // together, it is whole.
    QString joined = text;
    joined.remove(QLatin1Char(' '));
    EXPECT_TRUE(joined.contains(QStringLiteral("Action1:") + action)) << joined.left(600).toStdString();
    const GridEdges grid = gridEdges(p.printer);
    for (const PdfPage& page : ReadPdfPages(p.pdf))
        for (const PdfWord& w : page.words) {
            if (w.y1 < 0.95 * page.height) {   // above the footer, whose date stands further right
                EXPECT_LE(w.x1, grid.right + 1) << w.text.toStdString();
            }
        }
}

TEST(LadderPrint, ANetworkLongerThanAPageStartsOnPageOneAndGoesOnToTheNext)
{
    Diagram d(2);
    int k = 0;
    for (int r = 1; r <= 5; ++r)
        for (int col = 1; col <= 10; ++col)
            d.condition(r, col, QStringLiteral("Long condition text number %1").arg(++k));
    fullNetwork(d, 2);
    PrintRun p;
    const int pages = p.print(d, printAll(2));
    EXPECT_EQ(pages, 2);
    EXPECT_EQ(PdfPageCount(p.pdf), 2);
    const QStringList texts = pdfPagesText(p.pdf);
    ASSERT_GE(texts.size(), 2);
    EXPECT_TRUE(texts[0].contains("Network 1"));              // no empty first page
    EXPECT_TRUE(texts[0].contains(QRegularExpression("Condition1: +Long")));
    EXPECT_FALSE(texts[0].contains("Condition50:"));
    EXPECT_TRUE(texts[1].contains(QRegularExpression("Condition50: +Long condition text number 50")));   // carried, not lost
    EXPECT_TRUE(texts[1].contains("Network 2"));
}

TEST(LadderPrint, TheSelectionsListRangeAndAllWalkOnlyTheNetworksThatExist)
{
    EXPECT_EQ(printList(QStringLiteral("2-5-9"), 10), (QList<int>{2, 5, 9}));
    EXPECT_EQ(printList(QStringLiteral("2-99"), 10), (QList<int>{2}));
    EXPECT_EQ(printRange(3, 3, 10), (QList<int>{3}));
    EXPECT_EQ(printRange(1, 2147483647, 4), (QList<int>{1, 2, 3, 4}));
    EXPECT_EQ(printRange(-5, 2, 4), (QList<int>{1, 2}));
    EXPECT_TRUE(printAll(0).isEmpty());

    struct {
        const char* text;
        int start, length;
    } lists[] = {{"2-5-9", -1, 0}, {"5-2", 2, 1}, {"2--5", 2, 1}, {"2-a", 2, 1}, {"3-", 1, 1}, {"2-99", -1, 0},
                 {"0-1", -1, 0}, {"0", 0, 1}};
    for (auto k : lists) {
        const PrintFieldVerdict v = checkPrintList(QString::fromLatin1(k.text), 10);
        if (k.start < 0) {
            EXPECT_TRUE(v.ok()) << k.text;
            continue;
        }
        EXPECT_EQ(v.field, 2) << k.text;
        EXPECT_EQ(v.selStart, k.start) << k.text;
        EXPECT_EQ(v.selLength, k.length) << k.text;
    }
    EXPECT_TRUE(checkPrintRange("3", "3", 10).ok());
    EXPECT_TRUE(checkPrintRange("0", "99", 10).ok());   // networks 1 to 10 lie within it
    EXPECT_EQ(checkPrintRange("5", "2", 10).field, 1);
    EXPECT_EQ(checkPrintRange("11", "12", 10).field, 0);
    EXPECT_EQ(checkPrintRange("-3", "0", 10).field, 1);
    const PrintFieldVerdict bad = checkPrintRange("1x", "4", 10);
    EXPECT_EQ(bad.field, 0);
    EXPECT_EQ(bad.selStart, 1);
}

TEST(LadderPrint, ThePrintedNetworksAreThoseSelected)
{
    Diagram d(10);
    for (int n = 1; n <= 10; ++n)
        d.comment(n, QStringLiteral("C%1").arg(n));
    PrintRun p;
    EXPECT_EQ(p.print(d, printList(QStringLiteral("2-5-9"), 10)), 1);
    const QString text = pdfPagesText(p.pdf).join("\n");
    for (int n = 1; n <= 10; ++n)
        EXPECT_EQ(text.contains(QStringLiteral("Network %1: C%1").arg(n)), n == 2 || n == 5 || n == 9) << n;
    PrintRun none;
    EXPECT_EQ(none.print(d, {}), 0);
}

// The title is measured with the printer's metrics: read back from the PDF,
// it is whole, holds the task's name and stands centred on the page within
// 1 mm, in both languages; a title wider than the grid loses its beginning,
// never the task's name, and stays within the grid's width.
TEST(LadderPrint, TheTitleIsWholeAndCentredOnThePaperAndAWideOneLosesItsBeginning)
{
    const IniFile texts(sourcePath("assets/Str/KRDLAD.STR"));
    const QString longPath = QStringLiteral("/home/operator/projects/") + QString(30, QLatin1Char('x')) +
                             QStringLiteral("/a/very/deep/folder/of/the/plant/LINE.REP/PRESS");
    struct Case {
        QString title;
        QString path;
        bool whole;
    };
    const Case cases[] = {{texts.readString("58", "0"), QStringLiteral("C:\\WORK\\LINE.REP\\PRESS"), true},
                          {texts.readString("58", "1"), QStringLiteral("C:\\WORK\\LINE.REP\\PRESS"), true},
                          {texts.readString("58", "1"), longPath + longPath, false}};
    constexpr double kMillimetre = 72 / 25.4;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path.toStdString());
        ASSERT_FALSE(c.title.isEmpty());
        Diagram d(1);
        d.comment(1, QStringLiteral("Pump"));
        PrintRun p;
        ASSERT_EQ(p.print(d, printAll(1), c.title, c.path), 1);
        const QList<PdfPage> pages = ReadPdfPages(p.pdf);
        ASSERT_EQ(pages.size(), 1);
        const PdfPage& page = pages[0];
        QStringList words;
        double left = page.width, right = 0;
        for (const PdfWord& w : page.words) {
            if (w.y0 > 0.05 * page.height)
                continue;   // below the title's band, where the grid starts
            words << w.text;
            left = std::min(left, w.x0);
            right = std::max(right, w.x1);
        }
        const QString shown = words.join(QLatin1Char(' '));
        const QString expected = c.title + QStringLiteral(": ") + QString(c.path).replace(QLatin1Char('\\'), QLatin1Char('/'));
        if (c.whole) {
            EXPECT_EQ(shown, expected);
        } else {
            // The ellipsis reads back as one character or as three points.
            const qsizetype mark = shown.startsWith(QChar(0x2026)) ? 1 : shown.startsWith("...") ? 3 : 0;
            EXPECT_GT(mark, 0) << shown.toStdString();
            EXPECT_TRUE(shown.size() < expected.size() && expected.endsWith(shown.mid(mark))) << shown.toStdString();
        }
        EXPECT_TRUE(shown.endsWith(QStringLiteral("/PRESS"))) << shown.toStdString();
        EXPECT_GE(left, 0);
        EXPECT_LE(right, page.width);
        EXPECT_NEAR((left + right) / 2, page.width / 2, kMillimetre) << shown.toStdString();
        // Within the grid's width, however long the path.
        const GridEdges grid = gridEdges(p.printer);
        EXPECT_GE(left, grid.left - 1) << shown.toStdString();
        EXPECT_LE(right, grid.right + 1) << shown.toStdString();
    }
}

} // namespace
