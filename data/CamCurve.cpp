/*
 * Turns a cam table into cubic segments, finds the extremes of each quantity and maps samples to
 * pixels. BuildCamCurve scales the points, derives the slopes and only then fits and samples the
 * segments, because a fit also reads the slope of the following point. CurvePolyline later walks
 * the same segments and scales them by the ranges found there.
 */
#include "data/CamCurve.h"

#include <algorithm>
#include <cmath>

namespace {

int roundEven(double v) { return int(std::nearbyint(v)); }

void widen(TCurveRange& r, double v)
{
    if (v > r.Max)
        r.Max = v;
    if (v < r.Min)
        r.Min = v;
}

// The cubic from point k to point k + 1 whose end slopes are those of the points.
void fitSegment(TGraphPoint& p, const TGraphPoint& next)
{
    p.NextX = next.X;
    p.NextY = next.Y;
    p.NextSlope = next.Slope;
    const double h = p.NextX - p.X;
    const double d = p.NextY - p.Y;
    // With u = t - X, the cubic reaches d at u = h with slope NextSlope. For h = 2, d = 4 and both
    // slopes 0, A is -1 and B is 3, so u = 2 gives 3 * 4 - 8 = 4.
    p.A = (p.Slope + p.NextSlope) / (h * h) - 2 * d / (h * h * h);
    p.B = 3 * d / (h * h) - (2 * p.Slope + p.NextSlope) / h;
    p.C = p.Slope;
}

} // namespace

const TCurveRange& TCamCurve::Range(TCurve c) const
{
    return c == TCurve::Position ? Position : c == TCurve::Speed ? Speed : Acceleration;
}

double TCamCurve::ValueAt(TCurve c, int k, double t) const
{
    const TGraphPoint& p = Points[size_t(k)];
    return c == TCurve::Position ? p.Position(t) : c == TCurve::Speed ? p.Speed(t) : p.Acceleration(t);
}

double SampleStep(const TCamCurve& curve, int width) { return (curve.LastX() - curve.FirstX()) / std::max(width, 1); }

TCamCurve BuildCamCurve(const std::vector<double>& masters, const std::vector<double>& slaves, const TCamScales& s,
                        int boxWidth)
{
    TCamCurve curve;
    const size_t n = std::min(masters.size(), slaves.size());
    curve.Points.resize(n);
    for (size_t i = 0; i < n; ++i) {
        curve.Points[i].X = masters[i] * s.MasterResolution / s.MasterScale;
        curve.Points[i].Y = slaves[i] * s.SlaveResolution / s.SlaveScale;
    }
    if (n < 4)
        return curve;
    // The first and last points serve only as neighbours here, so n = 4 leaves one segment, from
    // index 1 to 2.
    for (size_t i = 1; i + 1 < n; ++i) {
        const TGraphPoint& before = curve.Points[i - 1];
        const TGraphPoint& after = curve.Points[i + 1];
        curve.Points[i].Slope = (after.Y - before.Y) / (after.X - before.X);
    }
    // Seeded from a real point, so that zero does not stretch these two ranges; the acceleration
    // range always includes 0.
    curve.Position = {curve.Points[1].Y, curve.Points[1].Y};
    curve.Speed = {curve.Points[1].Slope, curve.Points[1].Slope};
    curve.Acceleration = {0, 0};
    const double step = SampleStep(curve, boxWidth);
    for (size_t k = 1; k + 2 < n; ++k) {
        TGraphPoint& p = curve.Points[k];
        fitSegment(p, curve.Points[k + 1]);
        ForEachSample(p, step, [&](double t) {
            widen(curve.Position, p.Position(t));
            widen(curve.Speed, p.Speed(t));
            widen(curve.Acceleration, p.Acceleration(t));
        });
    }
    return curve;
}

int ColumnOf(const TCamCurve& curve, double master, int w)
{
    return roundEven((master - curve.FirstX()) * (w - 40) / (curve.LastX() - curve.FirstX()) + 20);
}

int RowOf(const TCurveRange& range, double value, int h)
{
    // Min lands at 0.9 h and Max at 0.1 h: rows 180 and 20 for h = 200. Equal extremes would
    // divide by zero, so CurvePolyline tests them first.
    return roundEven(0.9 * h - (value - range.Min) * 0.8 * h / (range.Max - range.Min));
}

std::vector<TPixel> CurvePolyline(const TCamCurve& curve, TCurve c, int w, int h)
{
    std::vector<TPixel> line;
    const TCurveRange& range = curve.Range(c);
    if (curve.PointCount() < 4 || !(range.Max > range.Min))
        return line;
    const double start = curve.ValueAt(c, 1, curve.Points[1].X);
    line.push_back({ColumnOf(curve, curve.Points[1].X, w), RowOf(range, start, h)});
    // With the width given to BuildCamCurve, these are the samples that set the range.
    const double step = SampleStep(curve, w);
    for (int k = 1; k + 2 < curve.PointCount(); ++k)
        ForEachSample(curve.Points[size_t(k)], step, [&](double t) {
            line.push_back({ColumnOf(curve, t, w), RowOf(range, curve.ValueAt(c, k, t), h)});
        });
    return line;
}
