// The printout, printed to PDF and read back with pdftotext -bbox (the texts
// and their places) and pdftoppm (the curves inside the frame); the printer's
// landscape orientation comes back after the portrait page; a printer that
// fails leaves Start and "Auto" enabled.
#include "model/services/Printing.h"
#include "tests/scope/ScopeTestSupport.h"
#include "tests/support/PdfText.h"

#include <QCheckBox>
#include <QImage>
#include <QPrinter>
#include <QProcess>
#include <QScrollBar>
#include <QStandardPaths>
#include <QToolButton>
#include <QFile>
#include <QPushButton>
#include <QApplication>
#include <QKeyEvent>

namespace {

using Word = PdfWord;

// The printout's one page with its words found by their text.
struct PrintedPage {
    double width = 0, height = 0;
    QList<Word> words;
    bool has(const QString& text) const { return find(text) != nullptr; }
    const Word* find(const QString& text) const
    {
        for (const Word& w : words)
            if (w.text == text)
                return &w;
        return nullptr;
    }
};

PrintedPage ReadPdf(const QString& pdf)
{
    const PdfPage read = ReadPdfPages(pdf).value(0);
    return {read.width, read.height, read.words};
}

// The page as a grey picture at 100 dots per inch.
QImage Render(const QString& pdf, const QString& stem)
{
    QProcess p;
    p.start(QStringLiteral("pdftoppm"), {QStringLiteral("-r"), QStringLiteral("100"), QStringLiteral("-gray"),
                                         QStringLiteral("-png"), QStringLiteral("-singlefile"), pdf, stem});
    p.waitForFinished(20000);
    return QImage(stem + QStringLiteral(".png"));
}

int DarkPixels(const QImage& image, const QRect& area)
{
    int dark = 0;
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x)
            dark += qGray(image.pixel(x, y)) < 250;   // any ink: the pens are a few printer pixels wide
    return dark;
}

// The printed frame found on a rendered page: its outer line's first and last
// dark pixels across a row through its upper part; it is 0.8 of the printable
// width wide and 0.64 high, so its height follows from its width.
QRect PrintedFrame(const QImage& page)
{
    const int y = int(0.2 * page.height());
    int left = -1, right = -1;
    for (int x = 0; x < page.width(); ++x)
        if (qGray(page.pixel(x, y)) < 128) {
            left = left < 0 ? x : left;
            right = x;
        }
    if (left < 0)
        return {};
    int top = y;
    while (top > 0 && qGray(page.pixel(left, top - 1)) < 128)
        --top;
    return QRect(QPoint(left, top), QPoint(right, top + int(std::lround((right - left) * 0.8))));
}

class ScopePrint : public ScopeTest {
protected:
    void SetUp() override
    {
        ScopeTest::SetUp();
        if (QStandardPaths::findExecutable("pdftotext").isEmpty() || QStandardPaths::findExecutable("pdftoppm").isEmpty())
            GTEST_SKIP() << "poppler-utils missing";
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setPageSize(QPageSize(QPageSize::A4));
        printer.setPageOrientation(QPageLayout::Portrait);
    }
    QString PrintTo(TScopeDialog* w, const QString& name)
    {
        const QString pdf = path(name);
        printer.setOutputFileName(pdf);
        w->PaintOnPrinter();
        return pdf;
    }
    QPrinter& printer = ProgramPrinter();
};

void HoldSquareWave(TScopeDialog* w)
{
    w->ShownVariables = 1;
    w->ShownPoints = 100;
    w->Decode.channel[0] = 1;
    w->Decode.mask[0] = 0x1;
    w->Decode.shift[0] = 0;
    for (int i = 0; i < 100; ++i)
        w->Samples.values[size_t(i)].setLI((i / 5) % 2);
}

} // namespace

TEST_F(ScopePrint, TheTextsStandWhereThePageGivesThem)
{
    WriteProject("[Project]\nName=DEMO\n");
    TScopeDialog* w = ShowWindow();
    w->LevelLabelClick(2, 7);
    w->Channel[2].x1000->setChecked(true);
    const PrintedPage page = ReadPdf(PrintTo(w, "texts.pdf"));
    ASSERT_GT(page.width, 0);
    EXPECT_LT(page.width, page.height);   // portrait
    EXPECT_TRUE(page.has(ReadString(ScopeText::Caption)));
    EXPECT_TRUE(page.has(QStringLiteral("DEMO.PRJ")));
    const double columns[] = {0.10, 0.23, 0.36, 0.49, 0.65, 0.81};
    int chs = 0;
    for (const Word& word : page.words)
        if (word.text == QStringLiteral("Ch"))
            ++chs;
    EXPECT_EQ(chs, 6);
    for (int c = 1; c <= 6; ++c) {
        const Word* number = nullptr;
        for (const Word& word : page.words)
            if (word.text == QString::number(c) && std::abs(word.y0 / page.height - 0.61) < 0.02)
                number = &word;
        ASSERT_NE(number, nullptr) << c;
        EXPECT_GT(number->x0 / page.width, columns[c - 1]) << c;
        EXPECT_LT(number->x0 / page.width, columns[c - 1] + 0.05) << c;
    }
    int amplitudes500 = 0;
    for (const Word& word : page.words)
        amplitudes500 += word.text == QStringLiteral("500.00");
    EXPECT_EQ(amplitudes500, 5);
    EXPECT_TRUE(page.has(QStringLiteral("10000.00")));   // 10 per division with x 1000
    const Word* ms = page.find(QStringLiteral("ms"));
    ASSERT_NE(ms, nullptr);
    EXPECT_NEAR(ms->y0 / page.height, 0.69, 0.02);
    EXPECT_TRUE(page.has(ReadString(ScopeText::TimeBaseUnit)) || page.has(QStringLiteral("TEMPS")));
}

// The square wave goes far beyond the amplitude: it is held on the frame's
// top edge, and nothing is printed above the frame.
TEST_F(ScopePrint, CurvesLieInsideTheFrameAndALandscapePrinterComesBackLandscape)
{
    printer.setPageOrientation(QPageLayout::Landscape);
    TScopeDialog* w = ShowWindow();
    const QImage empty = Render(PrintTo(w, "empty.pdf"), path("empty"));
    EXPECT_EQ(printer.pageLayout().orientation(), QPageLayout::Landscape);
    w->TimeBaseLabelClick(10);
    w->LevelLabelClick(1, 1);   // 0.1 per division: the value 1 lies far above the frame
    HoldSquareWave(w);
    const QImage curves = Render(PrintTo(w, "curves.pdf"), path("curves"));
    EXPECT_EQ(printer.pageLayout().orientation(), QPageLayout::Landscape);
    ASSERT_FALSE(empty.isNull());
    ASSERT_EQ(curves.size(), empty.size());
    EXPECT_LT(curves.width(), curves.height());
    // The frame: 0.1 to 0.9 of the width, 0.36 H -/+ 0.32 W (of the printable
    // area, a few pixels off the page's edges at this resolution).
    const int W = curves.width(), H = curves.height();
    const QRect inside(int(0.12 * W), int(0.36 * H - 0.30 * W), int(0.76 * W), int(0.60 * W));
    const QRect above(0, int(0.36 * H - 0.32 * W) - 40, W, 30);
    EXPECT_GT(DarkPixels(curves, inside), DarkPixels(empty, inside) + 50);
    EXPECT_EQ(DarkPixels(curves, above), DarkPixels(empty, above));
}

TEST_F(ScopePrint, APrinterThatFailsLeavesTheWindowUsable)
{
    TScopeDialog* w = ShowWindow();
    printer.setOutputFileName(path("no/such/folder/out.pdf"));
    w->PaintOnPrinter();
    EXPECT_EQ(messages->shown().size(), 1u);
    EXPECT_TRUE(w->StartSpeedButton->isEnabled());
    EXPECT_TRUE(w->AutoBitCheckBox->isEnabled());
}

// With the screen scrolled to its end, the printout shows the stretch of time
// the screen shows, inside the frame: 4000 points of one variable, 4 pixels
// apart on the screen (period 1 ms, 10 ms per division), the bar at its
// maximum (15600: points 3901 to 4000 visible). The value is 0 but for points
// 3901 (the first visible one) and 4000 (the last), which lie far above the
// amplitude and so are held on the frame's top: the only ink in the frame's
// upper half beside the grid stands at its left and right edges, and none
// lies outside the frame.
TEST_F(ScopePrint, AScrolledScreenPrintsTheStretchItShowsInsideTheFrame)
{
    TScopeDialog* w = ShowWindow();
    const QImage empty = Render(PrintTo(w, "empty.pdf"), path("empty"));
    w->TimeBaseLabelClick(4);   // 10 ms per division
    w->PeriodeSpinEdit->setValue(1);
    w->LevelLabelClick(1, 1);   // 0.1 per division
    w->ShownVariables = 1;
    w->ShownPoints = 4000;
    w->Decode.channel[0] = 1;
    w->Decode.mask[0] = 0x1;
    w->Decode.shift[0] = 0;
    for (int i = 0; i < 4000; ++i)
        w->Samples.values[size_t(i)].setLI(i + 1 == 3901 || i + 1 == 4000);
    w->PaintOnScreen();
    ASSERT_EQ(w->ScreenScrollBar->maximum(), 15600);
    w->ScreenScrollBar->setValue(w->ScreenScrollBar->maximum());
    ASSERT_EQ(w->Origin[0], -15600);
    const QImage curves = Render(PrintTo(w, "scrolled.pdf"), path("scrolled"));
    ASSERT_FALSE(empty.isNull());
    ASSERT_EQ(curves.size(), empty.size());
    const QRect frame = PrintedFrame(empty);
    ASSERT_TRUE(frame.isValid());
    const int W = curves.width();
    const int left = frame.left(), right = frame.right(), top = frame.top(), bottom = frame.bottom();
    const auto ink = [&](const QRect& area) { return DarkPixels(curves, area) - DarkPixels(empty, area); };
    // Outside the frame: the margins beside it, above and below it.
    EXPECT_EQ(ink(QRect(0, top - 10, left - 3, bottom - top + 20)), 0);
    EXPECT_EQ(ink(QRect(right + 4, top - 10, W - right - 4, bottom - top + 20)), 0);
    EXPECT_EQ(ink(QRect(left - 10, top - 30, right - left + 20, 27)), 0);
    EXPECT_EQ(ink(QRect(left - 10, bottom + 4, right - left + 20, 16)), 0);
    // The frame's upper half: the two spikes at its edges, nothing between.
    const int upper = top + 4, upperHeight = frame.center().y() - 10 - upper;
    EXPECT_GT(ink(QRect(left + 2, upper, int(0.012 * W), upperHeight)), 20);
    EXPECT_EQ(ink(QRect(left + int(0.03 * W), upper, right - left - int(0.06 * W), upperHeight)), 0);
    EXPECT_GT(ink(QRect(right - int(0.02 * W), upper, int(0.02 * W) - 2, upperHeight)), 20);
}

// Return and Enter in the oscilloscope window start no printout: only the
// print button does.
TEST_F(ScopePrint, ReturnInTheWindowStartsNoPrintoutButTheButtonDoes)
{
    WriteProject("[Project]\nName=DEMO\n");
    TScopeDialog* w = ShowWindow();
    const QString pdf = path("keys.pdf");
    printer.setOutputFileName(pdf);
    for (const Qt::Key key : {Qt::Key_Return, Qt::Key_Enter}) {
        for (QWidget* where : {static_cast<QWidget*>(w), static_cast<QWidget*>(w->BitBtn1)}) {
            QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier), release(QEvent::KeyRelease, key, Qt::NoModifier);
            QApplication::sendEvent(where, &press);
            QApplication::sendEvent(where, &release);
        }
    }
    EXPECT_FALSE(QFile::exists(pdf));
    w->BitBtn1->click();
    EXPECT_TRUE(QFile::exists(pdf));
}
