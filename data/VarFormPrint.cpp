// The grid's printout: the caption centred at the top, the project file's
// name and the date at the bottom, the title row on every page and 56 data
// rows a page, each column at its fixed fraction of the page width, on the
// program's printer. The printer's orientation is given back afterwards; a
// printer that cannot start is told in one message.
#include "data/DataTable.h"
#include "data/DataTexts.h"
#include "data/VarFormMain.h"
#include "model/services/Language.h"
#include "model/services/Printing.h"

#include <QApplication>
#include <QDate>
#include <QFileInfo>
#include <QLocale>
#include <QPainter>
#include <QPrinter>
#include <cmath>

namespace {

constexpr int kRowsPerPage = 56;

QString fileNameOnly(QString path)
{
    path.replace(QLatin1Char('\\'), QLatin1Char('/'));
    return QFileInfo(path).fileName();
}

// The page in printer pixels; positions are fractions of it.
struct TPage {
    double pw, ph;
    QPoint at(double x, double y) const { return QPoint(int(std::lround(x * pw)), int(std::lround(y * ph))); }
};

} // namespace

void TVarFormMain::PrintBitBtnClick()
{
    QApplication::setOverrideCursor(Qt::WaitCursor);
    const PrintJob job(QStringLiteral("Quillane"), windowTitle());
    if (job.started()) {
        QPrinter& printer = job.printer();
        QPainter& p = job.painter();
        const QRect area = printer.pageLayout().paintRectPixels(printer.resolution());
        const TPage page{double(area.width()), double(area.height())};
        const QString caption = windowTitle();
        const THostContext* host = table_.Host();
        const QString project = host ? fileNameOnly(host->ProjectFile) : QString();
        const QString date = QLocale().toString(QDate::currentDate(), QLocale::ShortFormat);
        QFont heading(QStringLiteral("Times New Roman"));
        heading.setPointSize(12);
        heading.setBold(true);
        heading.setUnderline(true);
        QFont body(QStringLiteral("Times New Roman"));
        body.setPointSize(10);
        auto text = [&](double x, double y, const QString& s) { p.drawText(page.at(x, y), s); };
        p.setPen(Qt::black);
        p.setFont(heading);
        const int captionWidth = p.fontMetrics().horizontalAdvance(caption);
        p.drawText(QPoint(int(std::lround((page.pw - captionWidth) / 2)), int(std::lround(0.02 * page.ph))), caption);
        p.setFont(body);
        text(0.9, 0.95, date);
        text(0.05, 0.95, project);
        const int columns = VarStringGrid->Model()->columnCount();
        int pageNumber = 0;
        for (int r = 0; r <= Count; ++r) {
            const double y = 0.05 + 0.015 * (r - kRowsPerPage * pageNumber) + (r > 0 ? 0.015 : 0);
            for (int c = 0; c < columns; ++c)
                text(0.1 + 0.2 * c, y, Cell(c, r));
            if (r == kRowsPerPage * (pageNumber + 1)) {
                printer.newPage();
                ++pageNumber;
                for (int c = 0; c < columns; ++c)
                    text(0.1 + 0.2 * c, 0.05, Cell(c, 0));
                text(0.9, 0.95, date);
                text(0.8, 0.05, caption);
                text(0.05, 0.95, project);
            }
        }
    }
    QApplication::restoreOverrideCursor();
}
