#pragma once
// The arithmetic of the screen, the cursors and the printout, apart from any
// painting: the scale of a channel, the step between two points, the scroll
// range, the row of a value and the polyline of one curve. Quantities the
// system holds as 6-byte reals are rounded to that precision; coordinates are
// truncated towards zero.
#include <QPoint>
#include <QString>
#include <QVector>
#include <functional>

// A value rounded to the precision of a 6-byte real (0 when it is too small).
double asReal48(double value);

// Pixels per unit of a channel: H / (amplitude x 8), divided by 1000 with "x 1000".
double channelScale(int height, int amplitudeIndex, bool times1000);

// Pixels (or printer pixels) between two points: period x width / (time base x 10).
double pointStep(int periodMs, int timeBaseMs, double width);

// The scroll bar's maximum: the curve's length beyond the screen, 0 to 32767.
int scrollMaximum(double step, int points, int width);

// The row of a value: origin - scale x value, truncated, held to rows 0..H - 1.
int valueRow(double origin, double scale, double value, int height);

// One curve of N points on a screen of width W: the pen starts at
// (trunc origin0, row of point 2), then point k = 2..N lies at
// trunc(origin0 + step x (k - 1)); point 2 is always drawn, later points only
// while their x is below W. rowOf(k) gives the row of point k.
QVector<QPoint> curvePolyline(double origin0, double step, int points, int width,
                              const std::function<int(int)>& rowOf);

// The cursor readouts: times at the mouse and to the reference line, values
// at the mouse and to the horizontal reference line.
double cursorTime(int mouseX, double origin0, int timeBase, int width);
double cursorDeltaTime(int mouseX, double origin0, int referenceLeft, int timeBase, int width);
double cursorValue(double originY, int mouseY, double scale);
double cursorDeltaValue(int referenceTop, int mouseY, double scale);
// A time readout: milliseconds with " ms" up to a time base of 100, else
// seconds with "  s"; numbers in fixed notation with 2 decimals (at most 5
// significant digits, otherwise scientific).
QString timeText(double milliseconds, int timeBase);
QString numberText(double value);
