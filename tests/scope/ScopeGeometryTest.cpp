// The screen's arithmetic against the worked examples: scales, the step
// between points, the scroll range and its clamp, rows and their clamping,
// the polyline of a curve, the cursor readouts and the sample store's layout.
#include "scope/ScopeGeometry.h"
#include "scope/ScopeSamples.h"

#include <gtest/gtest.h>

TEST(ScopeGeometry, ScalesOfTheAmplitudeChoices)
{
    EXPECT_DOUBLE_EQ(channelScale(320, 3, false), 80.0);           // 0.5 per division
    EXPECT_NEAR(channelScale(320, 12, false), 0.08, 1e-12);        // 500 per division
    EXPECT_DOUBLE_EQ(channelScale(320, 7, false), 4.0);            // 10 per division
    EXPECT_NEAR(channelScale(320, 7, true), 0.004, 1e-12);         // with x 1000
}

TEST(ScopeGeometry, StepAndScrollRange)
{
    const double dx = pointStep(100, 1000, 400);
    EXPECT_DOUBLE_EQ(dx, 4.0);
    EXPECT_EQ(scrollMaximum(dx, 100, 400), 0);
    EXPECT_DOUBLE_EQ(pointStep(10, 1, 400), 400.0);
    EXPECT_EQ(scrollMaximum(400.0, 4000, 400), 32767);             // not 1599600
    EXPECT_EQ(scrollMaximum(4.0, 200, 400), 400);
}

TEST(ScopeGeometry, RowsOfValuesAreTruncatedAndHeldOnTheScreen)
{
    EXPECT_EQ(valueRow(160, 80, 1, 320), 80);
    EXPECT_EQ(valueRow(160, channelScale(320, 12, false), 1, 320), 159);   // 159.92
    EXPECT_EQ(valueRow(160, 80, 0, 320), 160);
    EXPECT_EQ(valueRow(160, 80, 1000, 320), 0);
    EXPECT_EQ(valueRow(160, 80, -1000, 320), 319);
}

TEST(ScopeGeometry, APolylineStartsAtPointTwoAndStopsAtTheRightEdge)
{
    const QVector<QPoint> line = curvePolyline(0, 4.0, 100, 400, [](int k) { return k; });
    ASSERT_EQ(line.size(), 100);                          // the start and points 2..100: 99 segments
    EXPECT_EQ(line[0], QPoint(0, 2));
    EXPECT_EQ(line[1], QPoint(4, 2));
    EXPECT_EQ(line.back(), QPoint(396, 100));
    const QVector<QPoint> wide = curvePolyline(-10, 400.0, 50, 400, [](int) { return 0; });
    ASSERT_EQ(wide.size(), 2);                            // point 2 is drawn though beyond the edge
    EXPECT_EQ(wide[1], QPoint(390, 0));
}

TEST(ScopeGeometry, CursorReadoutsOfTheWorkedExamples)
{
    EXPECT_EQ(timeText(cursorTime(204, 0, 10, 400), 10), QStringLiteral("50.00 ms"));
    EXPECT_EQ(timeText(cursorTime(104, 0, 1000, 400), 1000), QStringLiteral("2.50  s"));
    EXPECT_EQ(numberText(cursorValue(160, 84, 4.0)), QStringLiteral("20.00"));
    EXPECT_EQ(timeText(cursorDeltaTime(102, 0, 102, 10, 400), 10), QStringLiteral("0.00 ms"));
    EXPECT_EQ(timeText(cursorTime(4, -100, 10, 400), 10), QStringLiteral("25.00 ms"));   // scrolled by 100
    EXPECT_EQ(numberText(12345.678), QStringLiteral("12346.00"));
}

TEST(ScopeSamples, BlocksPerVariableAndRequestCounts)
{
    const int caps[] = {4000, 2000, 1333, 1000, 800, 666};
    for (int n = 1; n <= 6; ++n)
        EXPECT_EQ(sampleBlockSize(n), caps[n - 1]);
    EXPECT_EQ(readoutRequests(100, 1), 20);
    EXPECT_EQ(readoutRequests(100, 3), 6);
    EXPECT_EQ(readoutRequests(4000, 1), 800);
    EXPECT_EQ(readoutRequests(4000, 6), 133);
    EXPECT_EQ(readoutRequests(4000, 0), 0);
}

TEST(ScopeSamples, AReplyLandsInEachVariablesBlock)
{
    TScopeSamples s;
    tInfoVersPC reply;
    for (int r = 0; r < 5; ++r)
        for (int j = 0; j < 6; ++j)
            reply.resultatScope[size_t(r)][size_t(j)].setAW(1, uint16_t(100 * j + r));
    storeReply(s, 3, 2, reply);
    EXPECT_EQ(s.values[5].AW(1), 0);          // variable 1, sample 6
    EXPECT_EQ(s.values[9].AW(1), 4);          // variable 1, sample 10
    EXPECT_EQ(s.values[1333 + 5].AW(1), 100); // variable 2, sample 6
    EXPECT_EQ(s.values[2666 + 9].AW(1), 204); // variable 3, sample 10
    EXPECT_EQ(s.values[10].AW(1), 0);         // untouched
    tTypeBase v;
    v.setLI(0x01ABCDEF);
    EXPECT_EQ(logicValue(v, 0xFF00, 8), 0xCD);
    EXPECT_EQ(logicValue(v, 0x10000, 16), 1);
}
