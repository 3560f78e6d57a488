#pragma once
// The arithmetic of the cam graph: a cam table in encoder counts, one cubic
// segment between each pair of neighbouring points of the cam proper (points
// 2 to N - 1) whose end slopes come from the points on either side, so that
// position and speed are continuous; the extremes of position, speed and
// acceleration sampled once per pixel column of the master range; and the
// mapping of counts to a box's pixels.
//
// Guarantees: the point table is as long as the cam table, whatever its
// length; the sampling costs about one sample per pixel column plus one per
// point; a box width below 1 pixel counts as 1, so the sampling always ends.
#include <vector>

struct TGraphPoint {
    double X = 0, Y = 0;           // master and slave positions, in counts
    double NextX = 0, NextY = 0;   // those of the next point
    double Slope = 0, NextSlope = 0;
    double A = 0, B = 0, C = 0;    // the segment from this point to the next

    // At master position t of the segment (u = t - X).
    double Position(double t) const
    {
        const double u = t - X;
        return Y + u * (C + u * (B + A * u));
    }
    double Speed(double t) const
    {
        const double u = t - X;
        return C + u * (2 * B + 3 * A * u);
    }
    double Acceleration(double t) const { return 2 * B + 6 * A * (t - X); }
};

// The quantities a box shows.
enum class TCurve { Position, Speed, Acceleration };

struct TCurveRange {
    double Min = 0, Max = 0;
};

struct TCamCurve {
    std::vector<TGraphPoint> Points;   // N points, entry and exit included
    TCurveRange Position, Speed, Acceleration;

    int PointCount() const { return int(Points.size()); }
    double FirstX() const { return Points.front().X; }
    double LastX() const { return Points.back().X; }
    const TCurveRange& Range(TCurve c) const;
    // The value of the quantity at t in segment k (0-based point index).
    double ValueAt(TCurve c, int k, double t) const;
};

// The table in counts: masters and slaves in user units, each scaled by
// resolution / scale. At least 4 points are needed; with fewer the result has
// its points and no segment.
struct TCamScales {
    double MasterResolution = 1, MasterScale = 1, SlaveResolution = 1, SlaveScale = 1;
};
TCamCurve BuildCamCurve(const std::vector<double>& masters, const std::vector<double>& slaves, const TCamScales& scales,
                        int boxWidth);

// The master range's step per pixel column of a box `width` wide.
double SampleStep(const TCamCurve& curve, int width);

// Calls f(t) for t = X, X + step, ... while t is not beyond NextX: the samples
// of one segment. A step too small to move t (or not positive) ends it.
template <class F>
void ForEachSample(const TGraphPoint& p, double step, F&& f)
{
    for (double t = p.X; t <= p.NextX; t += step) {
        f(t);
        if (!(t + step > t))
            break;
    }
}

// Pixel mapping in a box of width w and height h. Rounding: to the nearest,
// halves to the even neighbour.
int ColumnOf(const TCamCurve& curve, double master, int w);
int RowOf(const TCurveRange& range, double value, int h);

// The curve of a quantity in a box of w x h pixels: from the value at point 2,
// then one vertex per sample of each segment of the cam proper. Empty when
// the box's extremes are equal (nothing is drawn).
struct TPixel {
    int x, y;
    friend bool operator==(const TPixel&, const TPixel&) = default;
};
std::vector<TPixel> CurvePolyline(const TCamCurve& curve, TCurve c, int w, int h);
