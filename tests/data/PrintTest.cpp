// The grid's printout into a PDF, read back with pdfinfo and pdftotext: 56
// data rows a page under the title row, the caption, date and project name.
#include "tests/data/DataTestSupport.h"
#include "data/DataTexts.h"
#include "model/codec/Real48.h"
#include "model/services/Language.h"
#include "model/services/Printing.h"
#include "tests/support/PdfText.h"

#include <QDate>
#include <QLocale>
#include <QPrinter>
#include <QRegularExpression>
#include <cmath>

namespace {

struct TWord {
    double x, y;
    QString text;
};

// The printable area of a PDF page as the library's printer has it, in points:
// positions on the printout are fractions of it.
QRectF PrintableArea()
{
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setPageOrientation(QPageLayout::Portrait);
    return printer.pageLayout().paintRect(QPageLayout::Point);
}

struct TPrintedPage {
    double width = 0, height = 0;
    QList<TWord> words;
    QRectF area = PrintableArea();
    // The first word with that text whose left edge is near the fraction x.
    const TWord* At(const QString& text, double x) const
    {
        for (const TWord& w : words)
            if (w.text == text && std::fabs(w.x - (area.left() + x * area.width())) < 4)
                return &w;
        return nullptr;
    }
    // The baseline of a word (pdftotext's box ends at the font's descent,
    // about 2.2 points below it for 10-point Times) as a fraction of the area.
    double BaselineOf(const TWord& w) const { return (w.y - 2.2 - area.top()) / area.height(); }
};

// The pages read back, each word at its left edge and the bottom of its box.
QList<TPrintedPage> ReadBack(const QString& pdf)
{
    QList<TPrintedPage> pages;
    for (const PdfPage& read : ReadPdfPages(pdf)) {
        TPrintedPage page{read.width, read.height, {}};
        for (const PdfWord& w : read.words)
            page.words.append({w.x0, w.y1, w.text});
        pages.append(page);
    }
    return pages;
}

class PrintTest : public DataTest {};

TEST_F(PrintTest, HundredTwentyRowsPrintOnThreePages)
{
    writeFile(ProjectFile(), "[Project]\r\n");
    host.ProjectFile = ProjectFile();
    QList<uint8_t> values;
    for (int i = 0; i < 120; ++i)
        values.append(uint8_t(200 - i));
    TVar v = Bytes(values);
    TVarFormMain* form = Open(0, v);
    const QString pdf = path(QStringLiteral("grid.pdf"));
    qputenv(kPrintPdfVariable, pdf.toLocal8Bit());
    form->PrintBitBtnClick();
    qunsetenv(kPrintPdfVariable);

    const QString info = RunTool(QStringLiteral("pdfinfo"), {pdf});
    EXPECT_TRUE(info.contains(QRegularExpression(QStringLiteral("Pages:\\s+3\\b")))) << info.toStdString();
    EXPECT_TRUE(info.contains(QStringLiteral("Quillane"))) << "the document's title";
    const QList<TPrintedPage> pages = ReadBack(pdf);
    ASSERT_EQ(pages.size(), 3);
    const int firstRows[] = {1, 57, 113}, lastRows[] = {56, 112, 120};
    const QString date = QLocale().toString(QDate::currentDate(), QLocale::ShortFormat);
    for (int p = 0; p < 3; ++p) {
        const TPrintedPage& page = pages[p];
        const TWord* title = page.At(ReadString(DataText::ValueTitle), 0.3);
        ASSERT_TRUE(title) << "page " << p + 1;
        EXPECT_NEAR(page.BaselineOf(*title), 0.05, 0.003) << "the title row at 5%";
        const TWord* first = page.At(QString::number(firstRows[p]), 0.1);
        ASSERT_TRUE(first) << "page " << p + 1;
        EXPECT_NEAR(page.BaselineOf(*first), 0.08, 0.003) << "the data start at 8%";
        const TWord* value = page.At(QString::number(200 - firstRows[p] + 1), 0.3);
        ASSERT_TRUE(value);
        EXPECT_NEAR(value->y, first->y, 0.5);
        const TWord* last = page.At(QString::number(lastRows[p]), 0.1);
        ASSERT_TRUE(last) << "page " << p + 1;
        EXPECT_NEAR(page.BaselineOf(*last), 0.08 + 0.015 * (lastRows[p] - firstRows[p]), 0.003);
        EXPECT_FALSE(page.At(QString::number(lastRows[p] + 1), 0.1)) << "page " << p + 1;
        EXPECT_TRUE(page.At(QStringLiteral("DEMO.PRJ"), 0.05)) << "page " << p + 1;
        EXPECT_TRUE(page.At(date.section(QLatin1Char(' '), 0, 0), 0.9)) << "page " << p + 1 << ": the date";
    }
    EXPECT_TRUE(pages[1].At(ReadString(DataText::Caption), 0.8)) << "the caption at the top right of later pages";
}

// Reals print as their cells show them, 8 digits, whatever digits the
// stored value holds beyond.
TEST_F(PrintTest, RealsPrintAsTheirCellsShowThem)
{
    QByteArray block;
    for (double value : {1.23456789, real48MinNormal()}) {
        const Real48 r = encodeReal48(value);
        block.append(reinterpret_cast<const char*>(r.data()), 6);
    }
    TVar v = MakeVar(VarReal, 2, block);
    TVarFormMain* form = Open(0, v);
    const QString pdf = path(QStringLiteral("reals.pdf"));
    qputenv(kPrintPdfVariable, pdf.toLocal8Bit());
    form->PrintBitBtnClick();
    qunsetenv(kPrintPdfVariable);
    const QList<TPrintedPage> pages = ReadBack(pdf);
    ASSERT_EQ(pages.size(), 1);
    for (const char* shown : {"1.2345679", "2.9387359E-0039"})
        EXPECT_TRUE(pages[0].At(QLatin1String(shown), 0.3)) << shown;
    EXPECT_EQ(Column(form, 1), QStringList({"1.2345679", "2.9387359E-0039"}));
}

} // namespace
