#!/usr/bin/env python3
"""Reference for the cam graph's arithmetic, written with numpy apart from
the program: reads {"masters", "slaves", "width"} (counts) as JSON on stdin
and prints the slopes, each segment's cubic coefficients (found by solving
the segment's four end conditions as a linear system) and the extremes of
position, speed and acceleration over the samples one pixel column apart."""
import json
import sys

import numpy as np


def main():
    data = json.load(sys.stdin)
    x = np.array(data["masters"], dtype=float)
    y = np.array(data["slaves"], dtype=float)
    width = max(int(data["width"]), 1)
    n = len(x)
    slopes = np.zeros(n)
    slopes[1:n - 1] = (y[2:] - y[:n - 2]) / (x[2:] - x[:n - 2])
    step = (x[-1] - x[0]) / width
    segments = []
    pos = [y[1], y[1]]
    speed = [slopes[1], slopes[1]]
    acc = [0.0, 0.0]
    for k in range(1, n - 2):
        h = x[k + 1] - x[k]
        # p(u) = y + c u + b u^2 + a u^3: p(h), p'(0), p'(h) fixed.
        m = np.array([[h ** 3, h ** 2, h], [0.0, 0.0, 1.0], [3 * h ** 2, 2 * h, 1.0]])
        rhs = np.array([y[k + 1] - y[k], slopes[k], slopes[k + 1]])
        a, b, c = np.linalg.solve(m, rhs)
        segments.append([a, b, c])
        t = x[k]
        samples = []
        while t <= x[k + 1]:
            samples.append(t)
            if not t + step > t:
                break
            t += step
        u = np.array(samples) - x[k]
        p = np.polyval([a, b, c, y[k]], u)
        v = np.polyval([3 * a, 2 * b, c], u)
        w = np.polyval([6 * a, 2 * b], u)
        pos = [min(pos[0], p.min()), max(pos[1], p.max())]
        speed = [min(speed[0], v.min()), max(speed[1], v.max())]
        acc = [min(acc[0], w.min()), max(acc[1], w.max())]
    json.dump({"slopes": slopes.tolist(), "segments": np.array(segments).tolist(),
               "position": [float(v) for v in pos], "speed": [float(v) for v in speed],
               "acceleration": [float(v) for v in acc]}, sys.stdout)


main()
