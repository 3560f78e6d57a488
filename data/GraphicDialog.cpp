/*
 * Shows a cam as three stacked curves, position, speed and acceleration over the master, and reads
 * values back under the mouse. SetTable turns the editor's cell texts into one curve kept by the
 * window; the boxes pass their paint and mouse events to the window, which works from that curve
 * and the scales copied with it. Painting and reading back are inverse mappings that share the
 * same margins, 20 pixels at the sides and a tenth of the height above and below, so they must
 * change together. Showing the window moves the editor to the screen's corner, and hiding it moves
 * the editor back.
 */
#include "data/GraphicDialog.h"
#include "data/DataTexts.h"
#include "data/DataValues.h"
#include "data/VarFormMain.h"
#include "model/services/Language.h"
#include "model/services/ScreenPlace.h"
#include "platform/NumberFormat.h"

#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QScreen>
#include <cmath>

namespace {

const QString kNoValue = QStringLiteral("-----------------------");

// Halves go to the even neighbour in the default rounding mode: 2.5 gives 2, 3.5 gives 4.
int roundEven(double v) { return int(std::nearbyint(v)); }

QLineEdit* readout(QWidget* parent, const char* name, int top)
{
    auto* edit = new QLineEdit(kNoValue, parent);
    edit->setObjectName(QLatin1String(name));
    edit->setReadOnly(true);
    edit->setEnabled(false);
    edit->setGeometry(0, top, 90, 21);
    return edit;
}

QLabel* title(QWidget* parent, const char* name, const QString& text, int tag, const QColor& colour, int top)
{
    auto* label = new QLabel(text, parent);
    label->setObjectName(QLatin1String(name));
    setTag(label, tag);
    QPalette p = label->palette();
    p.setColor(QPalette::WindowText, colour);
    label->setPalette(p);
    label->setGeometry(0, top, 90, 16);
    return label;
}

QColor curveColour(TCurve c)
{
    return c == TCurve::Position ? QColor(Qt::blue) : c == TCurve::Speed ? QColor(0, 128, 0) : QColor(128, 0, 0);
}

} // namespace

QString FormatGraphNumber(double value, int precision, int decimals)
{
    // Zero and non-finite values have no usable logarithm, and the conversion of the exponent to
    // int needs a finite one.
    if (value == 0 || !std::isfinite(value))
        return formatFixed(value, decimals);
    const int e = int(std::floor(std::log10(std::fabs(value))));
    if (e >= precision)
        return formatGeneral(value, GeneralFormat{precision, 3, true, 1, 0});   // always with an exponent
    // Rounds to `precision` significant digits before the decimals are cut. For 1234.567 with
    // precision 5, e is 3 and unit 0.1, so the value becomes 1234.6 and shows as 1234.60 with 2
    // decimals. With e at 5, as for 123456, the exponent form above is taken.
    const double unit = std::pow(10.0, e - precision + 1);
    return formatFixed(std::nearbyint(value / unit) * unit, decimals);
}

QRect GraphPlace(const QRect& screen, int editorWidth)
{
    // On a wide screen the graph fills what the editor leaves: 1280 pixels and an editor of 400
    // give a graph 880 wide, starting at 400. At 800 or less the two overlap, the graph set 80
    // pixels in.
    if (screen.width() > 800)
        return QRect(editorWidth, 0, screen.width() - editorWidth, screen.height());
    return QRect(80, 80, screen.width() - 80, screen.height() - 80);
}

// ---------------------------------------------------------------- boxes

TPaintBox::TPaintBox(TGraphicDialog& dialog, TCurve curve, QWidget* parent)
    : QWidget(parent), dialog_(dialog), curve_(curve)
{
    // Without tracking Qt reports moves only while a button is held, and the read-outs would not
    // follow the pointer.
    setMouseTracking(true);
}

void TPaintBox::paintEvent(QPaintEvent*) { dialog_.PaintBox(*this); }

void TPaintBox::mouseMoveEvent(QMouseEvent* event)
{
    const QPoint at = event->position().toPoint();
    dialog_.BoxMouseMove(*this, at.x(), at.y());
}

// ---------------------------------------------------------------- the window

TGraphicDialog::TGraphicDialog(TVarFormMain& editor) : QWidget(nullptr, Qt::Dialog), editor_(&editor)
{
    setObjectName(QStringLiteral("GraphicDialog"));
    setWindowTitle(QStringLiteral("Came"));
    // The window tracks the mouse too, so that leaving a curve for the margin reaches
    // mouseMoveEvent and blanks the read-outs.
    setMouseTracking(true);
    resize(627, 462);
    ScrollBox = new QWidget(this);
    ScrollBox->setObjectName(QStringLiteral("ScrollBox"));
    ScrollBox->setAutoFillBackground(true);
    QPalette white = ScrollBox->palette();
    white.setColor(QPalette::Window, Qt::white);
    ScrollBox->setPalette(white);
    ScrollBox->setMouseTracking(true);
    OKBtn = new QPushButton(QStringLiteral("Ok"), this);
    OKBtn->setObjectName(QStringLiteral("OKBtn"));
    setTag(OKBtn, DataText::Ok);
    connect(OKBtn, &QPushButton::clicked, this, [this] { OKBtnClick(); });
    PositionPaintBox = new TPaintBox(*this, TCurve::Position, ScrollBox);
    PositionPaintBox->setObjectName(QStringLiteral("PositionPaintBox"));
    AccPaintBox = new TPaintBox(*this, TCurve::Acceleration, ScrollBox);
    AccPaintBox->setObjectName(QStringLiteral("AccPaintBox"));
    SpeedPaintBox = new TPaintBox(*this, TCurve::Speed, ScrollBox);
    SpeedPaintBox->setObjectName(QStringLiteral("SpeedPaintBox"));
    MasterLabel = title(this, "MasterLabel", QString::fromUtf8("Maître :"), DataText::GraphMaster, Qt::black, 10);
    MasterEdit = readout(this, "MasterEdit", 26);
    Label2 = title(this, "Label2", QStringLiteral("Position :"), DataText::GraphPosition, Qt::blue, 60);
    PositionEdit = readout(this, "PositionEdit", 76);
    // The speed and acceleration fields get their heights from Layout, which lines them up with
    // their boxes.
    Label3 = title(this, "Label3", QStringLiteral("Vitesse :"), DataText::GraphSpeed, QColor(0, 128, 0), 0);
    SpeedEdit = readout(this, "SpeedEdit", 0);
    Label4 = title(this, "Label4", QString::fromUtf8("Accélération:"), DataText::GraphAcceleration, QColor(128, 0, 0), 0);
    AccEdit = readout(this, "AccEdit", 0);
    Layout();
}

void TGraphicDialog::SetTable(const TCamScales& scales, double masterSpeed)
{
    MasterResolution = scales.MasterResolution;
    MasterScale = scales.MasterScale;
    SlaveResolution = scales.SlaveResolution;
    SlaveScale = scales.SlaveScale;
    MasterSpeed = masterSpeed;
    std::vector<double> masters, slaves;
    if (editor_) {
        const TValueColumns& cells = editor_->Grid()->Model()->Values();
        // An unreadable cell counts as 0 rather than being skipped, so that masters and slaves
        // stay paired by row. The editor's grid must have both cam columns.
        for (const QString& t : cells[0])
            masters.push_back(ReadGridReal(t).value_or(0));
        for (const QString& t : cells[1])
            slaves.push_back(ReadGridReal(t).value_or(0));
    }
    // The curve is built for the box's width in pixels, which the constructor's Layout has set
    // before any table can arrive.
    curve_ = BuildCamCurve(masters, slaves, scales, PositionPaintBox->width());
    ScrollBox->update();
    PositionPaintBox->update();
    SpeedPaintBox->update();
    AccPaintBox->update();
}

void TGraphicDialog::SetCursor(double master)
{
    // An unchanged position costs no repaint, however often it is reported.
    if (master == MasterCursor)
        return;
    MasterCursor = master;
    PositionPaintBox->update();
    SpeedPaintBox->update();
    AccPaintBox->update();
}

double TGraphicDialog::Factor(TCurve c) const
{
    // Each step from position to speed to acceleration multiplies by MasterSpeed * masterCounts
    // once more. With a master of 4000 over 2, a slave of 1 over 1000 and a speed of 3, the
    // factors are 0.001, 3 * 2000 * 0.001 = 6 and 9 * 4000000 * 0.001 = 36000. MasterScale and
    // SlaveResolution must not be 0.
    const double masterCounts = MasterResolution / MasterScale;
    const double slaveUnits = SlaveScale / SlaveResolution;
    switch (c) {
    case TCurve::Position:
        return slaveUnits;
    case TCurve::Speed:
        return MasterSpeed * masterCounts * slaveUnits;
    case TCurve::Acceleration:
        return MasterSpeed * MasterSpeed * masterCounts * masterCounts * slaveUnits;
    }
    return 1;
}

void TGraphicDialog::PaintBox(TPaintBox& box)
{
    const TCurve c = box.Curve();
    const TCurveRange& range = curve_.Range(c);
    // The drawing uses the second and the last but one point as separate marks and divides by the
    // range, so a short table or a flat curve leaves the box blank. Written with a negation, the
    // test also stops a range that is not a number.
    if (curve_.PointCount() < 4 || !(range.Max > range.Min))
        return;
    const int w = box.width(), h = box.height();
    const int n = curve_.PointCount();
    const double x1 = curve_.FirstX(), xn = curve_.LastX();
    QPainter p(&box);
    QFont font(QStringLiteral("MS Sans Serif"));
    font.setPointSize(8);
    p.setFont(font);
    p.setPen(Qt::black);
    // The pixels of master 0 and value 0, where the axes cross. With w = 440 and X from -100 to
    // 300, x0 is 20 + 100 * 400 / 400 = 120; with h = 300 and values from -1 to 3, y0 is -60 + 270
    // = 210. Either may fall outside the box when the range does not include 0.
    const int x0 = roundEven(20 - x1 * (w - 40) / (xn - x1));
    const int y0 = roundEven(range.Min * 0.8 * h / (range.Max - range.Min) + 0.9 * h);
    const int xa = ColumnOf(curve_, curve_.Points[1].X, w);
    const int xb = ColumnOf(curve_, curve_.Points[size_t(n - 2)].X, w);
    const int top = roundEven(0.1 * h), bottom = roundEven(0.9 * h);
    const double factor = Factor(c);
    const QFontMetrics metrics(font);
    // drawText places the baseline; adding the ascent makes y the top of the text.
    auto label = [&](int left, int y, const QString& text) { p.drawText(left, y + metrics.ascent(), text); };
    label(xa - 10, roundEven(0.05 * h), FormatGraphNumber(range.Max * factor, 5, 2));
    label(xa - 10, bottom, FormatGraphNumber(range.Min * factor, 5, 2));
    const double toMaster = MasterScale / MasterResolution;
    label(xa - 10, y0 - 15, FormatGraphNumber(curve_.Points[1].X * toMaster, 5, 2));
    const QString last = FormatGraphNumber(curve_.Points[size_t(n - 2)].X * toMaster, 5, 2);
    label(w - 10 - metrics.horizontalAdvance(last), y0 - 15, last);

    p.drawLine(0, y0, w, y0);
    p.drawLine(x0, top, x0, bottom);
    p.setPen(QPen(Qt::black, 1, Qt::DashDotLine));
    p.drawLine(xa, top, xa, bottom);
    p.drawLine(xb, top, xb, bottom);
    p.setPen(QPen(Qt::black, 1, Qt::DotLine));
    // The inner points only, as the dash-dot lines already mark the second and the last but one.
    // With 4 points the loop does not run.
    for (int i = 2; i <= n - 3; ++i) {
        const int x = ColumnOf(curve_, curve_.Points[size_t(i)].X, w);
        p.drawLine(x, top, x, bottom);
    }
    p.setPen(QPen(Qt::red, 1));
    // The cursor arrives in the units shown to the user, so dividing by toMaster takes it back to
    // the curve's X: with MasterScale / MasterResolution at 0.0005, a cursor of 3 is X = 6000.
    const int cursor = ColumnOf(curve_, MasterCursor / toMaster, w);
    p.drawLine(cursor, top, cursor, bottom);

    p.setPen(QPen(curveColour(c), 1));
    const std::vector<TPixel> line = CurvePolyline(curve_, c, w, h);
    QPolygon polygon;
    polygon.reserve(qsizetype(line.size()));
    for (const TPixel& px : line)
        polygon << QPoint(px.x, px.y);
    p.drawPolyline(polygon);
}

QLineEdit* TGraphicDialog::EditOf(TCurve c) const
{
    return c == TCurve::Position ? PositionEdit : c == TCurve::Speed ? SpeedEdit : AccEdit;
}

void TGraphicDialog::BoxMouseMove(const TPaintBox& box, int x, int y)
{
    if (curve_.PointCount() < 2)
        return;
    const int w = box.width(), h = box.height();
    const double x1 = curve_.FirstX(), xn = curve_.LastX();
    // Undoes the mapping of PaintBox: x = 20 gives the first X and x = w - 20 the last, and a
    // pointer in the margins reads beyond the ends. With w = 440 and X from -100 to 300, x = 120
    // gives 0.
    MasterEdit->setText(FormatGraphNumber((x1 + (xn - x1) * (x - 20) / (w - 40)) * MasterScale / MasterResolution, 6, 3));
    const TCurveRange& range = curve_.Range(box.Curve());
    if (range.Max > range.Min) {
        // Heights run downwards, 0.9 * h being Min and 0.1 * h Max: for h = 300 and values from -1
        // to 3, y = 210 gives -1 + 4 * 60 / 240 = 0. A flat curve has no such scale, and its field
        // keeps its text.
        const double value = range.Min + (range.Max - range.Min) * (0.9 * h - y) / (0.8 * h);
        EditOf(box.Curve())->setText(FormatGraphNumber(value * Factor(box.Curve()), 6, 3));
    }
    // The pointer's height has a meaning only on the scale of the box it is over, so the other two
    // fields are blanked.
    for (TCurve other : {TCurve::Position, TCurve::Speed, TCurve::Acceleration})
        if (other != box.Curve())
            EditOf(other)->setText(kNoValue);
}

void TGraphicDialog::ClearReadouts()
{
    for (QLineEdit* e : {MasterEdit, PositionEdit, SpeedEdit, AccEdit})
        e->setText(kNoValue);
}

// The boxes handle their own moves, so one that arrives here is not over a curve.
void TGraphicDialog::mouseMoveEvent(QMouseEvent*) { ClearReadouts(); }

void TGraphicDialog::Layout()
{
    const QRect place = GraphPlace(QGuiApplication::primaryScreen()->geometry(),
                                   editor_ ? editor_->frameGeometry().width() : 0);
    setGeometry(place);
    const int width = place.width(), height = place.height();
    // Only the column is set here, each field keeping its height; the speed and acceleration
    // fields are moved again once their boxes have a place.
    for (QWidget* c : std::initializer_list<QWidget*>{OKBtn, MasterLabel, MasterEdit, Label2, PositionEdit, Label3,
                                                      SpeedEdit, Label4, AccEdit})
        c->move(width - 100, c->y());
    OKBtn->setGeometry(width - 100, height - 40, 90, 27);
    // At least 3 pixels high, so that each of the three boxes gets one.
    ScrollBox->setGeometry(0, 0, std::max(width - 150, 1), std::max(height - 50, 3));
    const int boxHeight = ScrollBox->height() / 3;
    const int boxWidth = ScrollBox->width();
    PositionPaintBox->setGeometry(0, 0, boxWidth, boxHeight);
    AccPaintBox->setGeometry(0, ScrollBox->height() - boxHeight, boxWidth, boxHeight);
    // The middle box takes what the division by 3 leaves over: a height of 500 gives 166, 168 and
    // 166.
    SpeedPaintBox->setGeometry(0, boxHeight, boxWidth, ScrollBox->height() - 2 * boxHeight);
    SpeedEdit->move(width - 100, SpeedPaintBox->y() + SpeedPaintBox->height() / 2);
    Label3->move(width - 100, SpeedEdit->y() - Label3->height() - 5);
    AccEdit->move(width - 100, AccPaintBox->y() + AccPaintBox->height() / 2);
    Label4->move(width - 100, AccEdit->y() - Label4->height() - 5);
}

void TGraphicDialog::showEvent(QShowEvent* event)
{
    SetLanguage(OKBtn);
    for (QLabel* l : {MasterLabel, Label2, Label3, Label4})
        SetLanguage(l);
    // The flag keeps a second show event, without a hide between them, from saving the corner as
    // the editor's own place.
    if (editor_ && !movedEditor_) {
        SavedLeft = editor_->x();
        SavedTop = editor_->y();
        editor_->move(0, 0);
        movedEditor_ = true;
    }
    Layout();
    QWidget::showEvent(event);
}

void TGraphicDialog::hideEvent(QHideEvent* event)
{
    QWidget::hideEvent(event);
    // The editor goes back to its place, wholly on the screen.
    if (editor_ && movedEditor_)
        editor_->move(OnNearestScreen(QRect(QPoint(SavedLeft, SavedTop), editor_->frameGeometry().size())).topLeft());
    movedEditor_ = false;
    // Comes last, when the editor is back in place and the next showing can save its position
    // afresh.
    emit hidden();
}
