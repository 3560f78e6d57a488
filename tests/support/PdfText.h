#pragma once
// Printouts read back from PDF with the poppler tools, the independent check
// of what a printer was given: a tool's output, the page count (pdfinfo),
// and each page's words with their boxes (pdftotext -bbox), in points from
// the page's top left corner.
#include <QList>
#include <QString>
#include <QStringList>

// The standard output of a command-line tool (empty when it is not there).
QString RunTool(const QString& program, const QStringList& arguments);

// The number of pages pdfinfo reports; -1 when it cannot tell.
int PdfPageCount(const QString& pdf);

struct PdfWord {
    double x0, y0, x1, y1;   // the word's box
    QString text;            // entities decoded, ligatures ("ﬀ") as letters
};

struct PdfPage {
    double width = 0, height = 0;
    QList<PdfWord> words;
};

// Every page of the PDF with its words, in order; empty when it cannot be read.
QList<PdfPage> ReadPdfPages(const QString& pdf);
