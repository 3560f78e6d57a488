// The cam graph: slopes, cubic coefficients and extremes against a numpy
// reference (tests/data/cam_reference.py), the pixel mapping, the curves'
// polylines, the readouts under the mouse and the window's place.
#include "tests/data/DataTestSupport.h"
#include "data/CamCurve.h"
#include "data/GraphicDialog.h"

#include <QGuiApplication>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QComboBox>
#include <QLineEdit>
#include <QMouseEvent>
#include <QProcess>
#include <QScreen>
#include <QStandardPaths>
#include <cmath>

namespace {

// Sends the table to the script as JSON on its standard input and parses the JSON it prints. A
// timeout after 30 seconds or a nonzero exit code gives an object with the key "error", so callers
// test for the key: its text may be empty.
QJsonObject Reference(const std::vector<double>& masters, const std::vector<double>& slaves, int width)
{
    QJsonObject in;
    in["masters"] = QJsonArray::fromVariantList(QVariantList(masters.begin(), masters.end()));
    in["slaves"] = QJsonArray::fromVariantList(QVariantList(slaves.begin(), slaves.end()));
    in["width"] = width;
    QProcess p;
    // Debian's own interpreter, where python3-numpy installs numpy.
    QString python = QStandardPaths::findExecutable(QStringLiteral("python3"), {QStringLiteral("/usr/bin")});
    if (python.isEmpty())
        python = QStandardPaths::findExecutable(QStringLiteral("python3"));
    p.start(python, {sourcePath(QStringLiteral("tests/data/cam_reference.py"))});
    p.write(QJsonDocument(in).toJson());
    // Marks the end of the input; a script that reads to the end would otherwise wait until the
    // timeout.
    p.closeWriteChannel();
    if (!p.waitForFinished(30000) || p.exitCode() != 0)
        return {{"error", QString::fromUtf8(p.readAllStandardError())}};
    return QJsonDocument::fromJson(p.readAllStandardOutput()).object();
}

void ExpectClose(double expected, double actual, const std::string& what)
{
    // The tolerance is relative above 1 and absolute below: an expected 5000 allows 5e-6, an
    // expected 0 allows 1e-9.
    EXPECT_NEAR(actual, expected, 1e-9 * std::max(1.0, std::fabs(expected))) << what;
}

// Compares slopes, coefficients and extremes for one table, with the same width given to both
// sides. The ASSERT lines leave just this function, so a caller goes on to its next statement
// after a failure.
void ExpectMatchesReference(const std::vector<double>& masters, const std::vector<double>& slaves, int width)
{
    const QJsonObject ref = Reference(masters, slaves, width);
    ASSERT_FALSE(ref.contains("error")) << ref["error"].toString().toStdString();
    const TCamCurve curve = BuildCamCurve(masters, slaves, TCamScales{}, width);
    const QJsonArray slopes = ref["slopes"].toArray();
    // The first and last points are skipped: they lack a neighbour on one side and serve to give
    // the inner points their slopes.
    for (int i = 1; i + 1 < curve.PointCount(); ++i)
        ExpectClose(slopes[i].toDouble(), curve.Points[size_t(i)].Slope, "slope " + std::to_string(i));
    const QJsonArray segments = ref["segments"].toArray();
    ASSERT_EQ(segments.size(), curve.PointCount() - 3);
    // Segment k runs from point k to point k + 1 and keeps its coefficients in point k, while the
    // reference counts segments from 0. Six points give the three segments 1, 2 and 3.
    for (int k = 1; k + 2 < curve.PointCount(); ++k) {
        const QJsonArray abc = segments[k - 1].toArray();
        const TGraphPoint& p = curve.Points[size_t(k)];
        ExpectClose(abc[0].toDouble(), p.A, "A of " + std::to_string(k));
        ExpectClose(abc[1].toDouble(), p.B, "B of " + std::to_string(k));
        ExpectClose(abc[2].toDouble(), p.C, "C of " + std::to_string(k));
    }
    for (const auto& [name, range] : {std::pair{"position", curve.Position}, std::pair{"speed", curve.Speed},
                                      std::pair{"acceleration", curve.Acceleration}}) {
        const QJsonArray r = ref[QLatin1String(name)].toArray();
        ExpectClose(r[0].toDouble(), range.Min, std::string(name) + " min");
        ExpectClose(r[1].toDouble(), range.Max, std::string(name) + " max");
    }
}

TEST(CamCurve, TheWorkedExampleMatchesTheNumpyReference)
{
    const std::vector<double> masters{0, 10, 20, 30, 40, 50}, slaves{0, 0, 10, 20, 20, 20};
    const TCamCurve curve = BuildCamCurve(masters, slaves, TCamScales{}, 400);
    // Each expected slope is that of the chord between the two neighbours: point 1 has (10 - 0) /
    // (20 - 0) = 0.5, point 2 has (20 - 0) / (30 - 10) = 1.
    EXPECT_DOUBLE_EQ(curve.Points[1].Slope, 0.5);
    EXPECT_DOUBLE_EQ(curve.Points[2].Slope, 1);
    EXPECT_DOUBLE_EQ(curve.Points[3].Slope, 0.5);
    EXPECT_DOUBLE_EQ(curve.Points[4].Slope, 0);
    // With d the distance from master 10, the slave is A d³ + B d² + C d. At d = 10 this gives -5
    // + 10 + 5 = 10, and the slope 3A d² + 2B d + C gives -1.5 + 2 + 0.5 = 1, the values of point
    // 2.
    EXPECT_DOUBLE_EQ(curve.Points[1].A, -0.005);
    EXPECT_DOUBLE_EQ(curve.Points[1].B, 0.1);
    EXPECT_DOUBLE_EQ(curve.Points[1].C, 0.5);
    EXPECT_NEAR(curve.Points[1].Position(20), 10, 1e-12);
    EXPECT_NEAR(curve.Points[1].Speed(20), 1, 1e-12);
    ExpectMatchesReference(masters, slaves, 400);
}

TEST(CamCurve, AnIrregularTableMatchesTheNumpyReference)
{
    std::vector<double> masters, slaves;
    double x = -3;
    for (int i = 0; i < 40; ++i) {
        // Every step is at least 0.5, so the masters increase strictly although unevenly: the
        // first is -2.5, the next, after a step of 1.6, is -0.9.
        x += 0.5 + std::fmod(i * 7.3, 3.1);
        masters.push_back(x);
        slaves.push_back(100 * std::sin(i * 0.37) + i);
    }
    ExpectMatchesReference(masters, slaves, 477);
    // The same table again at a very coarse width, where few columns are left for the curve.
    ExpectMatchesReference(masters, slaves, 13);
}

TEST(CamCurve, AStraightLineCamHasNoSpeedOrAccelerationCurve)
{
    const std::vector<double> masters{0, 1, 2, 3, 4, 5}, slaves{0, 2, 4, 6, 8, 10};
    const TCamCurve curve = BuildCamCurve(masters, slaves, TCamScales{}, 300);
    for (int k = 1; k <= 3; ++k) {
        EXPECT_NEAR(curve.Points[size_t(k)].A, 0, 1e-12);
        EXPECT_NEAR(curve.Points[size_t(k)].B, 0, 1e-12);
    }
    // The speed is 2 throughout and the acceleration 0, so neither range has an extent that could
    // be scaled to the height.
    EXPECT_TRUE(CurvePolyline(curve, TCurve::Speed, 300, 100).empty());
    EXPECT_TRUE(CurvePolyline(curve, TCurve::Acceleration, 300, 100).empty());
    const std::vector<TPixel> line = CurvePolyline(curve, TCurve::Position, 300, 100);
    ASSERT_GE(line.size(), 2u);
    // The line starts at master 1, the first inner point, not at master 0. Pixel rows count
    // downwards, so the minimum has the larger y.
    EXPECT_EQ(line.front(), (TPixel{ColumnOf(curve, 1, 300), 90})) << "the minimum at 90% of the height";
    EXPECT_EQ(line.back().y, 10) << "the maximum at 10%";
}

TEST(CamCurve, FourRowsMakeOneSegmentAndTheAccelerationStartsAtItsValue)
{
    const TCamCurve curve = BuildCamCurve({0, 10, 20, 30}, {0, 0, 10, 10}, TCamScales{}, 100);
    EXPECT_EQ(curve.PointCount(), 4);
    // The one segment runs from master 10 to 20 with slope 0.5 at both ends, which gives A = -0.01
    // and B = 0.15. Its acceleration falls from 0.3 to -0.3, so there is a range to draw.
    const std::vector<TPixel> acc = CurvePolyline(curve, TCurve::Acceleration, 100, 100);
    ASSERT_GE(acc.size(), 2u);
    EXPECT_EQ(acc.front(), acc[1]) << "the curve begins at its first sample, with no stray line";
    // The masters span the width less 20 pixels on each side: 0 stands at column 20 and 30 at 100
    // - 20 = 80.
    EXPECT_EQ(ColumnOf(curve, 0, 100), 20);
    EXPECT_EQ(ColumnOf(curve, 30, 100), 80);
}

TEST(CamCurve, ATableOfTwentyThousandRowsKeepsEveryPoint)
{
    std::vector<double> masters, slaves;
    for (int i = 0; i < 20001; ++i) {
        masters.push_back(i);
        slaves.push_back(std::sin(i / 1000.0));
    }
    const TCamCurve curve = BuildCamCurve(masters, slaves, TCamScales{}, 600);
    EXPECT_EQ(curve.PointCount(), 20001);
    // Point 19998 starts the last segment of 20001 points, so a nonzero A shows that the
    // coefficients were computed to the end.
    EXPECT_NE(curve.Points[19998].A, 0);
}

TEST(CamCurve, TheSamplingEndsWhenTheStepCannotMoveTheMaster)
{
    // Doubles of this size lie 16 apart, so adding a step of about 48 / 1000000 leaves the master
    // unchanged. A loop waiting for the master to reach the end would never finish; returning at
    // all is the main check.
    const TCamCurve curve = BuildCamCurve({1e17, 1e17 + 16, 1e17 + 32, 1e17 + 48}, {0, 1, 2, 3}, TCamScales{}, 1000000);
    EXPECT_EQ(curve.PointCount(), 4);
}

class GraphWindowTest : public DataTest {};

TEST_F(GraphWindowTest, TheReadoutsShowTheMasterAndTheBoxQuantityInUserUnits)
{
    TVar cam = Cam({{0, 0}, {10, 0}, {20, 10}, {30, 20}, {40, 20}, {50, 20}});
    TVarFormMain* form = Open(1, cam);
    form->GraphicBtnClick();
    TGraphicDialog* graph = DataTable().GraphicDialog();
    ASSERT_TRUE(graph);
    TPaintBox* box = graph->findChild<TPaintBox*>(QStringLiteral("SpeedPaintBox"));
    const int w = box->width();
    // Columns 20 and w - 20 are the ends of the master's span, hence 0 and 50. The mouse is in the
    // speed box, so the position readout stays dashed.
    graph->BoxMouseMove(*box, 20, 10);
    EXPECT_EQ(graph->MasterEdit->text(), QLatin1String("0.000"));
    graph->BoxMouseMove(*box, w - 20, 10);
    EXPECT_EQ(graph->MasterEdit->text(), QLatin1String("50.000"));
    EXPECT_EQ(graph->PositionEdit->text(), QLatin1String("-----------------------"));
    const TCurveRange& speed = graph->Curve().Speed;
    const int h = box->height();
    graph->BoxMouseMove(*box, 30, int(0.1 * h));
    // Inverts the drawing's scale, with the minimum at 0.9 h and the maximum at 0.1 h. The row is
    // a whole pixel, so the value can pass the maximum slightly: for h = 205, row 20 gives (184.5
    // - 20) / 164, about 1.003 of the range.
    EXPECT_EQ(graph->SpeedEdit->text(), FormatGraphNumber(speed.Min + (speed.Max - speed.Min) * (0.9 * h - int(0.1 * h)) / (0.8 * h), 6, 3));
    // A move over the dialog itself, outside the boxes, must put the dashes back.
    QMouseEvent move(QEvent::MouseMove, QPointF(1, 1), QPointF(1, 1), Qt::NoButton, Qt::NoButton, Qt::NoModifier);
    QCoreApplication::sendEvent(graph, &move);
    EXPECT_EQ(graph->SpeedEdit->text(), QLatin1String("-----------------------"));
    EXPECT_EQ(graph->MasterEdit->text(), QLatin1String("-----------------------"));
}

TEST_F(GraphWindowTest, TheUnitsFollowTheAxes)
{
    PlaceAxis(0, TModel::KXBCard, QStringLiteral("M"), TUnit::Mms, 4000, 5);
    PlaceAxis(1, TModel::KXBCard, QStringLiteral("S"), TUnit::Mms, 1000, 2);
    TVar cam = Cam({{-5, 15}, {10, 0}, {20, 5}, {30, 15}, {45, 20}, {55, 5}});
    TVarFormMain* form = Open(1, cam);
    form->MasterComboBox->setCurrentIndex(0);
    form->SlaveComboBox->setCurrentIndex(1);
    form->MasterSpeedEdit->setText(QStringLiteral("100"));
    form->GraphicBtnClick();
    TGraphicDialog* graph = DataTable().GraphicDialog();
    ASSERT_TRUE(graph);
    // The curve is built in increments: a master unit is 4000 / 5 = 800 of them and a slave unit
    // 1000 / 2 = 500, so master 10 becomes 8000 and slave 15 becomes 7500.
    EXPECT_DOUBLE_EQ(graph->Curve().Points[1].X, 10 * 4000 / 5.0);
    EXPECT_DOUBLE_EQ(graph->Curve().Points[1].Y, 0);
    EXPECT_DOUBLE_EQ(graph->Curve().Points[3].Y, 15 * 1000 / 2.0);
    // Factors lead from increments back to user units. Position takes 1 / 500 = 0.002; speed
    // multiplies this by the master speed in increments, 100 * 800, giving 160; acceleration
    // multiplies by it twice, giving 12800000.
    EXPECT_DOUBLE_EQ(graph->Factor(TCurve::Position), 2 / 1000.0);
    EXPECT_DOUBLE_EQ(graph->Factor(TCurve::Speed), 100 * (4000 / 5.0) * 2 / 1000.0);
    EXPECT_DOUBLE_EQ(graph->Factor(TCurve::Acceleration), 100.0 * 100 * (4000 / 5.0) * (4000 / 5.0) * 2 / 1000.0);
}

TEST_F(GraphWindowTest, OnANarrowScreenTheGraphStandsAtEightyPixels)
{
    const QRect screen = QGuiApplication::primaryScreen()->geometry();
    TVar cam = Cam({{0, 0}, {1, 1}, {2, 4}, {3, 9}});
    TVarFormMain* form = Open(1, cam);
    // A place other than the origin, so that the return at the end differs from the move to (0, 0)
    // on a wide screen.
    form->move(200, 100);
    const QPoint before = form->pos();
    form->GraphicBtnClick();
    TGraphicDialog* graph = DataTable().GraphicDialog();
    ASSERT_TRUE(graph);
    // The branch taken depends on the screen the tests run on; the GraphPlace test covers both
    // with fixed sizes.
    if (screen.width() > 800) {
        EXPECT_EQ(graph->geometry(), QRect(form->frameGeometry().width(), 0, screen.width() - form->frameGeometry().width(), screen.height()));
        EXPECT_EQ(form->pos(), QPoint(0, 0));
    } else {
        EXPECT_EQ(graph->geometry(), QRect(80, 80, screen.width() - 80, screen.height() - 80));
    }
    EXPECT_EQ(graph->ScrollBox->width(), graph->width() - 150);
    EXPECT_EQ(graph->PositionPaintBox->height(), (graph->height() - 50) / 3);
    graph->OKBtnClick();
    EXPECT_EQ(form->pos(), before) << "the editor returns to its place";
}

TEST(GraphPlace, TheGraphFillsAWideScreenRightOfTheEditor)
{
    // A width of exactly 800 still counts as narrow: 800 - 80 = 720 and 600 - 80 = 520. At 1280
    // the graph begins at the editor's width, 300, and takes the remaining 980.
    EXPECT_EQ(GraphPlace(QRect(0, 0, 800, 600), 300), QRect(80, 80, 720, 520));
    EXPECT_EQ(GraphPlace(QRect(0, 0, 1280, 1024), 300), QRect(300, 0, 980, 1024));
}

TEST(GraphNumbers, LabelsAndReadoutsKeepTheirSignificantDigits)
{
    EXPECT_EQ(FormatGraphNumber(12.3456, 5, 2), QLatin1String("12.35"));
    EXPECT_EQ(FormatGraphNumber(1.234567, 5, 2), QLatin1String("1.23"));
    // The value is rounded to 5 significant digits before the 2 decimals are added, so 12345.678
    // shows as 12346.00. Seven digits before the point no longer fit, and the next case turns to
    // an exponent.
    EXPECT_EQ(FormatGraphNumber(12345.678, 5, 2), QLatin1String("12346.00"));
    EXPECT_EQ(FormatGraphNumber(1234567.8, 5, 2), QLatin1String("1.2346E+006"));
    EXPECT_EQ(FormatGraphNumber(0, 6, 3), QLatin1String("0.000"));
    EXPECT_EQ(FormatGraphNumber(-0.0123456789, 6, 3), QLatin1String("-0.012"));
}

} // namespace
