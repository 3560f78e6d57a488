// The printout: one portrait page on the program's printer with the title, the
// date and the project's name, the legend of the six channels, the time base
// and the trigger, a framed grid of 10 x 8 divisions and the curves in black
// and grey. The printer's orientation is given back afterwards, and Start and
// "Auto" are enabled again on every way out; a printer that cannot start is
// told in one message and leaves the window as it was.
#include "model/services/Language.h"
#include "model/services/Printing.h"
#include "scope/ScopeDialog.h"
#include "scope/ScopeGeometry.h"
#include "scope/ScopeRestore.h"

#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QDate>
#include <QFileInfo>
#include <QLineEdit>
#include <QLocale>
#include <QPainter>
#include <QPrinter>
#include <QRadioButton>
#include <QSpinBox>
#include <QToolButton>

#include <cmath>

namespace {

constexpr double kChannelColumns[] = {0.10, 0.23, 0.36, 0.49, 0.65, 0.81};

// The page's geometry in printer pixels.
struct TPage {
    double pw, ph;
    double top() const { return 0.36 * ph - 0.32 * pw; }
    double bottom() const { return 0.36 * ph + 0.32 * pw; }
    QPoint at(double x, double y) const { return QPoint(int(std::lround(x * pw)), int(std::lround(y * ph))); }
};

QString amplitudeText(double value)
{
    return QString::fromLatin1("%1").arg(value, 7, 'f', 2);
}

QString fileNameOnly(const QString& path)
{
    QString p = path;
    p.replace(QLatin1Char('\\'), QLatin1Char('/'));
    return QFileInfo(p).fileName();
}

} // namespace

void TScopeDialog::PaintOnPrinter()
{
    const TBusy busy(this);
    StartSpeedButton->setEnabled(false);
    AutoBitCheckBox->setEnabled(false);
    TRestore enable([this] {
        StartSpeedButton->setEnabled(true);
        AutoBitCheckBox->setEnabled(true);
    });
    const PrintJob job(QStringLiteral("Quillane"), windowTitle());
    if (!job.started())
        return;
    QPrinter* printer = &job.printer();
    QPainter& p = job.painter();
    const QRect area = printer->pageLayout().paintRectPixels(printer->resolution());
    const TPage page{double(area.width()), double(area.height())};
    const int height = ScreenImage->height();
    const double q = asReal48(0.64 * page.pw / height);

    // Texts.
    QFont title(QStringLiteral("Times New Roman"));
    title.setPointSize(12);
    title.setBold(true);
    title.setUnderline(true);
    p.setFont(title);
    p.setPen(Qt::black);
    const QString caption = windowTitle();
    const int captionWidth = p.fontMetrics().horizontalAdvance(caption);
    p.drawText(QPoint(int(std::lround((page.pw - captionWidth) * 0.5)), int(std::lround(0.1 * page.ph))), caption);
    QFont body(QStringLiteral("Times New Roman"));
    body.setPointSize(10);
    p.setFont(body);
    auto text = [&](double x, double y, const QString& s) { p.drawText(page.at(x, y), s); };
    text(0.9, 0.95, QLocale().toString(QDate::currentDate(), QLocale::ShortFormat));
    text(0.05, 0.95, fileNameOnly(projectFile()));
    for (int c = 1; c <= kScopeChannels; ++c) {
        const double x = kChannelColumns[c - 1];
        const TChannelControls& k = Channel[size_t(c)];
        text(x, 0.62, QStringLiteral("Ch %1").arg(c));
        text(x, 0.64, k.cards->currentText());
        text(x, 0.66, k.values->currentText());
        if (Scale[size_t(c)] != 0)
            text(x, 0.68, amplitudeText(height / (Scale[size_t(c)] * kDivisionsY)));
    }
    text(0.1, 0.70, TimeBaseNamePanel->text() + QStringLiteral(" : ") + QString::number(TimeBase) + QStringLiteral(" ms"));
    text(0.1, 0.72, TriggerTitlePanel->text() + QStringLiteral(" :"));
    text(0.2, 0.74, TriggerCardComboBox->currentText());
    text(0.2, 0.76, TriggerValueComboBox->currentText());
    const QRadioButton* condition = TriggerLowerRadioButton->isChecked()     ? TriggerLowerRadioButton
                                    : TriggerEqualRadioButton->isChecked()   ? TriggerEqualRadioButton
                                    : TriggerGreaterRadioButton->isChecked() ? TriggerGreaterRadioButton
                                                                             : TriggerNoneRadioButton;
    text(0.2, 0.80, TriggerConditionLabel->text() + QStringLiteral(" : ") + condition->text());
    text(0.1, 0.82, TriggerLevelLabel->text() + QStringLiteral(" : ") + TriggerLevelEdit->text());

    // Frame and grid.
    auto corner = [&](double x, double y) { return QPoint(int(std::lround(x)), int(std::lround(y))); };
    p.setPen(QPen(Qt::black, 3));
    const QPoint frame[] = {corner(0.1 * page.pw, page.top()), corner(0.9 * page.pw, page.top()),
                            corner(0.9 * page.pw, page.bottom()), corner(0.1 * page.pw, page.bottom()),
                            corner(0.1 * page.pw, page.top())};
    p.drawPolyline(frame, 5);
    p.setPen(QPen(Qt::black, 1));
    for (int i = 1; i <= 7; ++i) {
        const double y = 0.36 * page.ph - page.pw * (0.32 - 0.08 * i);
        p.drawLine(corner(0.1 * page.pw, y), corner(0.9 * page.pw, y));
    }
    for (int i = 1; i <= 9; ++i) {
        const double x = page.pw * (0.1 + 0.08 * i);
        p.drawLine(corner(x, page.top()), corner(x, page.bottom()));
    }

    // Curves: the stretch of time the screen shows, laid out as on the
    // screen with the frame in place of the picture (the screen's scroll
    // origin scaled as its width is to the frame's), and clipped to the
    // frame, so that nothing of a scrolled curve runs into the margin.
    const int frameLeft = int(std::trunc(0.1 * page.pw));
    const int frameWidth = int(std::trunc(0.8 * page.pw));
    p.setClipRect(QRect(frame[0], frame[2]));
    const double origin = Origin[0] * 0.8 * page.pw / ScreenImage->width();
    const int n = ShownVariables;
    int segments = 0;
    for (int v = 1; v <= n; ++v) {
        const int c = Decode.channel[size_t(v - 1)];
        if (c < 1 || c > kScopeChannels)
            continue;
        p.setPen(QPen(v <= 3 ? QColor(Qt::black) : QColor(128, 128, 128), v % 2 ? 2 : 4));
        const double step = asReal48(PeriodeSpinEdit->value() * 0.8 * page.pw / (TimeBase * 10.0));
        const QVector<QPoint> line = curvePolyline(origin, step, ShownPoints / n, frameWidth, [&](int k) {
            const double y = std::trunc(0.36 * page.ph - q * (Scale[size_t(c)] * ReadSample(v, k)));
            return int(std::clamp(y, std::trunc(page.top()), std::trunc(page.bottom())));
        });
        for (int i = 1; i < line.size(); ++i) {
            if (line[i].x() < 0)
                continue;   // left of the frame: the screen does not show it either
            p.drawLine(line[i - 1] + QPoint(frameLeft, 0), line[i] + QPoint(frameLeft, 0));
            if (++segments % 100 == 0)
                QCoreApplication::processEvents();
        }
    }
    p.setClipping(false);
}
