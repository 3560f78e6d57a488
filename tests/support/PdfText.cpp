/*
 * Starts command-line tools and picks their text output apart with regular expressions. RunTool
 * hands back only text, so a missing tool shows up further on as a pattern that finds nothing:
 * PdfPageCount then gives -1 and ReadPdfPages an empty list.
 */
#include "tests/support/PdfText.h"

#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>

QString RunTool(const QString& program, const QStringList& arguments)
{
    const QString found = QStandardPaths::findExecutable(program);
    if (found.isEmpty())
        return {};
    QProcess p;
    p.start(found, arguments);
    p.waitForFinished(30000);
    return QString::fromUtf8(p.readAllStandardOutput());
}

int PdfPageCount(const QString& pdf)
{
    static const QRegularExpression pages(QStringLiteral("Pages:\\s+(\\d+)"));
    const QRegularExpressionMatch m = pages.match(RunTool(QStringLiteral("pdfinfo"), {pdf}));
    return m.hasMatch() ? m.captured(1).toInt() : -1;
}

QList<PdfPage> ReadPdfPages(const QString& pdf)
{
    static const QRegularExpression pageTag(QStringLiteral("<page width=\"([\\d.]+)\" height=\"([\\d.]+)\""));
    static const QRegularExpression wordTag(
        QStringLiteral("<word xMin=\"([\\d.]+)\" yMin=\"([\\d.]+)\" xMax=\"([\\d.]+)\" yMax=\"([\\d.]+)\">([^<]*)</word>"));
    // The final "-" makes pdftotext write to standard output, where RunTool collects it.
    const QString html = RunTool(QStringLiteral("pdftotext"), {QStringLiteral("-bbox"), pdf, QStringLiteral("-")});
    QList<PdfPage> pages;
    // Each part holds one page's opening tag and its words. What follows the last closing tag has
    // no page tag and is skipped, so two pages give three parts and two entries.
    for (const QString& part : html.split(QStringLiteral("</page>"))) {
        const QRegularExpressionMatch m = pageTag.match(part);
        if (!m.hasMatch())
            continue;
        PdfPage page{m.captured(1).toDouble(), m.captured(2).toDouble(), {}};
        for (auto it = wordTag.globalMatch(part); it.hasNext();) {
            const QRegularExpressionMatch w = it.next();
            QString text = w.captured(5);
            text.replace(QStringLiteral("&lt;"), QStringLiteral("<"));
            text.replace(QStringLiteral("&gt;"), QStringLiteral(">"));
            text.replace(QStringLiteral("&quot;"), QStringLiteral("\""));
            // Decoded last: done first, "&amp;lt;" would become "&lt;" and then "<", instead of
            // the "&lt;" that was printed.
            text.replace(QStringLiteral("&amp;"), QStringLiteral("&"));
            text = text.normalized(QString::NormalizationForm_KC);
            page.words.append({w.captured(1).toDouble(), w.captured(2).toDouble(), w.captured(3).toDouble(),
                               w.captured(4).toDouble(), text});
        }
        pages.append(page);
    }
    return pages;
}
