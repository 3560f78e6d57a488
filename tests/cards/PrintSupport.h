#pragma once
// The printed card pages read back with pdftotext -bbox (tests/support/PdfText.h): each
// word with its box, found by its text near a fraction of the page's height; a slot's page
// printed through the library's Print entry.
#include "tests/cards/CardsTestSupport.h"
#include "tests/support/PdfText.h"

#include <QDate>
#include <cmath>

namespace print_support {

using Word = PdfWord;
using Page = PdfPage;

// A card's printout is one page: the first page read back.
inline Page ReadBack(const QString& pdf) { return ReadPdfPages(pdf).value(0); }

// The first word with that text whose top is near the fraction y of the page.
inline const Word* Find(const Page& page, const QString& text, double y)
{
    for (const Word& w : page.words)
        if (w.text == text && std::fabs(w.y0 - y * page.height) < 3.0)
            return &w;
    return nullptr;
}

// The words near the fraction y of the page (for failure messages).
inline QString Around(const Page& page, double y)
{
    QString out;
    for (const Word& w : page.words)
        if (std::fabs(w.y0 - y * page.height) < 8.0)
            out += QStringLiteral("%1@%2,%3 ").arg(w.text).arg(w.x0).arg(w.y0);
    return out;
}

class PrintTest : public CardsTest {
protected:
    Page PrintSlot(int slot)
    {
        const QString pdf = path(QStringLiteral("slot%1.pdf").arg(slot));
        qputenv(kPrintPdfVariable, pdf.toLocal8Bit());
        library.Print(uint8_t(slot));
        qunsetenv(kPrintPdfVariable);
        Settle();
        return ReadBack(pdf);
    }
    // Expects the word at (x, y), fractions of the page, within a few points.
    static void ExpectAt(const Page& page, const QString& text, double x, double y)
    {
        const Word* w = Find(page, text, y);
        ASSERT_TRUE(w) << text.toStdString() << " at y " << y;
        EXPECT_NEAR(w->x0, x * page.width, 4.0) << text.toStdString();
    }
    static void ExpectFrame(const Page& page, const QString& title, const QString& project)
    {
        ASSERT_GT(page.width, 0);
        const QStringList words = title.split(u' ', Qt::SkipEmptyParts);
        const Word* first = Find(page, words.first(), 0.1);
        const Word* last = Find(page, words.last(), 0.1);
        ASSERT_TRUE(first && last) << title.toStdString();
        EXPECT_NEAR((first->x0 + last->x1) / 2, page.width / 2, 3.0) << "the title is centred";
        ExpectAt(page, QDate::currentDate().toString(QStringLiteral("dd/MM/yyyy")), 0.9, 0.95);
        if (!project.isEmpty())
            ExpectAt(page, project, 0.05, 0.95);
    }
};

} // namespace print_support
using namespace print_support;
