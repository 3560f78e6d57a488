// The window without a controller: the library's Show and Hide, closing,
// "Auto", the refusals of the configuration build as the user sees them, the
// drawing of held samples (pixels of the grabbed screen), scrolling, zoom and
// the cursors.
#include "scope/ScopeGeometry.h"
#include "scope/ScopeLibrary.h"
#include "shell/LibraryBinder.h"
#include "tests/scope/ScopeTestSupport.h"

#include <QApplication>
#include <QDir>

#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QFile>
#include <QLineEdit>
#include <QRadioButton>
#include <QScrollBar>
#include <QSpinBox>
#include <QStackedWidget>
#include <QTabBar>
#include <QTimer>
#include <QToolButton>

namespace {

// Holds `points` samples of one variable on channel `channel`, the whole
// 16-input card, as a square wave low for 5 samples then high (FFFFh).
void HoldSquareWave(TScopeDialog* w, int channel, int points, uint32_t mask = 0xFFFF, uint8_t shift = 0)
{
    w->ShownVariables = 1;
    w->ShownPoints = uint16_t(points);
    w->Decode.channel[0] = uint8_t(channel);
    w->Decode.mask[0] = mask;
    w->Decode.shift[0] = shift;
    for (int i = 0; i < points; ++i)
        w->Samples.values[size_t(i)].setLI((i / 5) % 2 ? 0xFFFF : 0);
}

QImage Grab(TScopeDialog* w)
{
    return w->ScreenImage->grab().toImage().convertToFormat(QImage::Format_RGB32);
}

} // namespace

TEST_F(ScopeTest, ShowTwiceGivesOneWindowAndHideKeepsScopeOpened)
{
    TScopeDialog* first = ShowWindow();
    ASSERT_NE(first, nullptr);
    EXPECT_TRUE(host.ScopeOpened);
    ScopeShow();
    EXPECT_EQ(ScopeWindow(), first);
    ScopeHide();
    EXPECT_EQ(ScopeWindow(), nullptr);
    EXPECT_TRUE(host.ScopeOpened);
    TScopeDialog* second = ShowWindow();
    ASSERT_NE(second, nullptr);
    EXPECT_TRUE(ScopeIsOpened());
}

TEST_F(ScopeTest, TheWindowIsBuiltWithItsControlsAndTexts)
{
    TScopeDialog* w = ShowWindow();
    for (const char* name : {"ScreenPanel", "ScreenInteriorPanel", "ScreenImage", "TabSet", "Notebook",
                             "StartSpeedButton", "AutoBitCheckBox", "PointsSpinEdit", "PeriodeSpinEdit", "BitBtn1",
                             "Ch1CardComboBox", "Ch6ValueComboBox", "CH3X1000", "Ch4TorRadioButton",
                             "Ch2Level12Label", "TimeBase12Label", "TriggerCardComboBox", "TriggerLevelEdit",
                             "TriggerGreaterRadioButton", "CH6Label", "dXLabel", "ManualTimer"})
        EXPECT_NE(w->findChild<QObject*>(QString::fromLatin1(name)), nullptr) << name;
    EXPECT_EQ(w->size(), QSize(631, 450));
    EXPECT_EQ(w->ScreenImage->size(), QSize(400, 320));
    EXPECT_EQ(w->windowTitle(), ReadString(ScopeText::Caption));
    EXPECT_EQ(w->StartSpeedButton->text(), QStringLiteral("Start"));
    EXPECT_EQ(w->StartSpeedButton->toolTip(), ReadString(ScopeText::Start));
    EXPECT_EQ(w->Notebook->count(), 7);
    EXPECT_EQ(w->TabSet->count(), 7);
    EXPECT_FALSE(w->ManualTimer->isActive());   // outside debug mode
    w->TabSetChange(6);
    EXPECT_EQ(w->Notebook->currentIndex(), 6);
}

TEST_F(ScopeTest, ClosingDuringAReadoutOrADrawingIsRefused)
{
    TScopeDialog* w = ShowWindow();
    w->ReadingOut = true;
    EXPECT_FALSE(w->close());
    EXPECT_EQ(beeps->count(), 1);
    EXPECT_NE(ScopeWindow(), nullptr);
    w->ReadingOut = false;
    w->StartSpeedButton->setEnabled(false);
    EXPECT_FALSE(w->close());
    w->StartSpeedButton->setEnabled(true);
    EXPECT_TRUE(w->close());
    EXPECT_FALSE(host.ScopeOpened);
    EXPECT_FALSE(ScopeIsOpened());
}

TEST_F(ScopeTest, AutoLocksTheSettingsAndStartsOnlyInDebugMode)
{
    TScopeDialog* w = ShowWindow();
    w->AutoBitCheckBox->click();
    EXPECT_EQ(beeps->count(), 1);   // outside debug mode the start beeps
    EXPECT_FALSE(w->PointsSpinEdit->isEnabled());
    EXPECT_FALSE(w->Channel[3].cards->isEnabled());
    EXPECT_FALSE(w->TriggerLevelEdit->isEnabled());
    w->AutoBitCheckBox->click();
    EXPECT_TRUE(w->PointsSpinEdit->isEnabled());
    EXPECT_TRUE(w->TriggerEqualRadioButton->isEnabled());
}

TEST_F(ScopeTest, ARefusedSettingShowsItsPageAndFocusesItsControl)
{
    host.DebugMode = true;
    TScopeDialog* w = ShowWindow();
    w->activateWindow();
    ChooseChannel(w, 3, 4, 19);   // input 16 of the 24-input card
    w->StartSpeedButtonClick();
    EXPECT_EQ(w->Notebook->currentIndex(), 2);
    EXPECT_EQ(beeps->count(), 1);
    EXPECT_EQ(w->focusWidget(), w->Channel[3].values);
    EXPECT_FALSE(host.RessourcePrise);
    EXPECT_TRUE(w->StartSpeedButton->isEnabled());

    w->Channel[3].values->setCurrentIndex(18);   // input 15 is recorded
    ChooseTrigger(w, 4, 5, "TriggerEqualRadioButton", "1");   // the 24-input card as trigger
    w->StartSpeedButtonClick();
    EXPECT_EQ(w->Notebook->currentIndex(), kScopeTriggerPage);
    EXPECT_EQ(beeps->count(), 2);
    EXPECT_EQ(w->focusWidget(), w->TriggerValueComboBox);

    ChooseTrigger(w, 2, 5, "TriggerEqualRadioButton", "abc");
    w->StartSpeedButtonClick();
    EXPECT_EQ(beeps->count(), 3);
    EXPECT_EQ(w->focusWidget(), w->TriggerLevelEdit);
}

TEST_F(ScopeTest, ChannelsTwoAndFiveEnableTheirLabelsAsVariablesOneAndTwo)
{
    TScopeDialog* w = ShowWindow();
    ChooseChannel(w, 2, 2, 3);
    ChooseChannel(w, 5, 1, 0);
    w->BuildConfig();
    EXPECT_EQ(w->Config.nbVariable, 2);
    EXPECT_EQ(w->Config.numVariable[0], 10242);
    EXPECT_EQ(w->Config.numVariable[1], 10251);
    for (int c = 1; c <= 6; ++c)
        EXPECT_EQ(w->ChannelLabel[size_t(c)]->isEnabled(), c == 2 || c == 5) << c;
    EXPECT_EQ(w->ChannelLabel[2]->property("variable").toInt(), 1);
    EXPECT_EQ(w->ChannelLabel[5]->property("variable").toInt(), 2);
    EXPECT_EQ(w->ShownVariables, 2);
}

// One variable of 100 points, period 100 ms, time base 1 s: dx = 4 pixels.
// At 0.5 per division a single input is drawn at row 80 when high and on the
// zero line 160 when low; the whole card at 0.1 per division is held on row 0.
TEST_F(ScopeTest, CurvesLieInTheirChannelColourWhereTheFormulasPutThem)
{
    TScopeDialog* w = ShowWindow();
    w->TimeBaseLabelClick(10);
    ASSERT_EQ(w->TimeBase, 1000);
    w->LevelLabelClick(1, 3);
    HoldSquareWave(w, 1, 100, 0x1, 0);
    w->PaintOnScreen();
    QImage image = Grab(w);
    const QRgb white = qRgb(255, 255, 255);
    for (int k = 2; k <= 100; ++k) {
        const int i = k - 1;   // sample index of point k
        const bool high = (i / 5) % 2;
        const bool flat = (((i - 1) / 5) % 2 == high) && (k == 100 || ((i + 1) / 5) % 2 == high);
        if (!flat || k == 2)
            continue;
        const int x = 4 * (k - 1), y = high ? 80 : 160;
        EXPECT_EQ(image.pixel(x, y), white) << "point " << k;
        EXPECT_EQ(image.pixel(x - 2, y), white) << "between points " << k - 1 << " and " << k;
    }
    EXPECT_NE(image.pixel(398, 160), white);   // nothing beyond the last point at 396
    EXPECT_EQ(w->ScreenScrollBar->maximum(), 0);

    // Channel 2 (fuchsia), the whole card at 0.1 per division: 65535 far beyond the screen.
    HoldSquareWave(w, 2, 100);
    w->LevelLabelClick(2, 1);
    image = Grab(w);
    EXPECT_EQ(image.pixel(28, 0), qRgb(255, 0, 255));     // point 8, high, held on row 0
    EXPECT_EQ(image.pixel(48, 160), qRgb(255, 0, 255));   // point 13, low
    EXPECT_NE(image.pixel(28, 80), white);                // the previous curve is gone
}

TEST_F(ScopeTest, TheScrollRangeStopsAt32767AndScrollingMovesTheCurves)
{
    TScopeDialog* w = ShowWindow();
    w->PeriodeSpinEdit->setValue(10);
    HoldSquareWave(w, 1, 4000);
    w->PaintOnScreen();
    EXPECT_EQ(w->ScreenScrollBar->maximum(), 32767);
    w->PeriodeSpinEdit->setValue(100);
    w->TimeBaseLabelClick(10);   // dx 4: 4000 points take 16000 pixels
    EXPECT_EQ(w->ScreenScrollBar->maximum(), 4 * 4000 - 400);
    w->LevelLabelClick(1, 1);
    w->ScreenScrollBar->setValue(20);   // points 6 and 7 (high) move to x 0 and 4
    EXPECT_DOUBLE_EQ(w->Origin[0], -20);
    const QImage image = Grab(w);
    EXPECT_EQ(image.pixel(2, 0), qRgb(255, 255, 255));
}

// A new readout whose scroll range is shorter clamps the bar to its new
// maximum; the curves follow the bar: Origin[0] is minus its position and
// the curve lies on the screen (its white pixels counted on the grab). The
// earlier readout: 4000 points, 400 pixels a point (range 32767); the new
// one: 40 pixels a point, so N points give the range 40 N - 400.
TEST_F(ScopeTest, CurvesStayInViewWhenANewReadoutShortensTheScrollRange)
{
    struct Case {
        int oldPosition;
        int newPoints;
        int newMaximum;
    };
    const Case cases[] = {
        {0, 10, 0}, {20000, 10, 0}, {32767, 100, 3600}, {20000, 400, 15600}, {300, 400, 15600}, {15600, 400, 15600},
    };
    const QRgb white = qRgb(255, 255, 255);
    const auto whitePixels = [&](TScopeDialog* w) {
        const QImage image = Grab(w);
        int count = 0;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                count += image.pixel(x, y) == white;
        return count;
    };
    TScopeDialog* w = ShowWindow();
    w->LevelLabelClick(1, 3);   // 0.5 per division: the low bit on rows 160 and 80
    w->PaintOnScreen();
    const int background = whitePixels(w);
    for (const Case& c : cases) {
        w->PeriodeSpinEdit->setValue(10);
        HoldSquareWave(w, 1, 4000, 0x1, 0);
        w->PaintOnScreen();
        ASSERT_EQ(w->ScreenScrollBar->maximum(), 32767);
        w->ScreenScrollBar->setValue(c.oldPosition);
        ASSERT_DOUBLE_EQ(w->Origin[0], -c.oldPosition);
        // The new readout, then its drawing.
        w->PeriodeSpinEdit->setValue(1);
        HoldSquareWave(w, 1, c.newPoints, 0x1, 0);
        w->PaintOnScreen();
        const std::string label = std::to_string(c.oldPosition) + " -> " + std::to_string(c.newPoints) + " points";
        EXPECT_EQ(w->ScreenScrollBar->maximum(), c.newMaximum) << label;
        EXPECT_EQ(w->ScreenScrollBar->value(), std::min(c.oldPosition, c.newMaximum)) << label;
        EXPECT_DOUBLE_EQ(w->Origin[0], -w->ScreenScrollBar->value()) << label;
        EXPECT_GE(whitePixels(w) - background, 300) << label;
    }
}

TEST_F(ScopeTest, ZoomUsesTheWiderScreenAndKeepsTheZeroLines)
{
    TScopeDialog* w = ShowWindow();
    w->LevelLabelClick(1, 3);   // 80 pixels per unit, chosen before the zoom
    w->ScreenImageDblClick();
    EXPECT_EQ(w->ScreenPanel->size(), QSize(620, 450));
    EXPECT_EQ(w->ScreenImage->size(), QSize(592, 392));
    EXPECT_EQ(w->ChannelLabel[6]->x(), 555);
    EXPECT_EQ(w->ScreenScrollBar->width(), 598);
    EXPECT_DOUBLE_EQ(w->Origin[1], 160);
    w->TimeBaseLabelClick(10);
    HoldSquareWave(w, 1, 100, 0x1, 0);
    w->PaintOnScreen();
    const QImage image = Grab(w);
    const double dx = pointStep(100, 1000, 592);   // 5.92
    const int x = int(dx * 7);                     // point 8, high
    EXPECT_EQ(image.pixel(x, 80), qRgb(255, 255, 255));
    w->ScreenImageDblClick();
    EXPECT_EQ(w->ScreenPanel->size(), QSize(428, 378));
    EXPECT_EQ(w->ScreenImage->size(), QSize(400, 320));
}

TEST_F(ScopeTest, CursorReadoutsOfTheWorkedExamples)
{
    TScopeDialog* w = ShowWindow();
    w->TimeBaseLabelClick(4);   // 10 ms
    w->ScreenImageMouseMove(204, 100);
    EXPECT_EQ(w->XPosLabel->text(), QStringLiteral("50.00 ms"));
    EXPECT_TRUE(w->YPosLabel->text().isEmpty());   // no variable chosen
    w->TimeBaseLabelClick(10);  // 1 s
    w->ScreenImageMouseMove(104, 100);
    EXPECT_EQ(w->XPosLabel->text(), QStringLiteral("2.50  s"));
    ChooseChannel(w, 1, 0, 0);
    w->BuildConfig();
    w->LevelLabelClick(1, 7);   // 10 per division: 4 pixels per unit
    w->ChannelLabelClick(1);
    EXPECT_EQ(w->SelectedVariable, 1);
    w->ScreenImageMouseMove(50, 84);
    EXPECT_EQ(w->YPosLabel->text(), QStringLiteral("20.00"));
    w->dXLabelClick();
    w->ScreenImageMouseMove(120, 84);
    EXPECT_EQ(w->VerticalReferenceShape->x(), 120);
    EXPECT_EQ(w->dXPosLabel->text(), QStringLiteral("0.00  s"));
    w->ScreenImageClick();
    EXPECT_FALSE(w->MeasureX);
}

TEST_F(ScopeTest, HandlersDuringADrawingBeepAndChangeNothing)
{
    TScopeDialog* w = ShowWindow();
    w->Painting = true;
    const double scale = w->Scale[1];
    w->LevelLabelClick(1, 1);
    w->TimeBaseLabelClick(12);
    w->ChannelLabelClick(1);
    w->ScreenImageDblClick();
    EXPECT_EQ(beeps->count(), 4);
    EXPECT_DOUBLE_EQ(w->Scale[1], scale);
    EXPECT_EQ(w->TimeBase, 1);
    EXPECT_EQ(w->ScreenPanel->width(), 428);
    w->Painting = false;
}

// A drawing that fails (the screen picture cannot be read) tells the user and
// leaves the window usable: Painting cleared, Start and Auto enabled.
TEST_F(ScopeTest, AFailedDrawingGivesBackItsFlags)
{
    TScopeDialog* w = ShowWindow();
    ASSERT_TRUE(QFile::remove(program() + "/GFX/Screen.bmp"));
    messages->clear();
    w->PaintOnScreen();
    ASSERT_EQ(messages->shown().size(), 1u);
    EXPECT_FALSE(w->Painting);
    EXPECT_TRUE(w->StartSpeedButton->isEnabled());
    EXPECT_TRUE(w->AutoBitCheckBox->isEnabled());
    EXPECT_TRUE(w->ScreenScrollBar->isEnabled());
    EXPECT_TRUE(w->close());
}

// The library as the program binds it: LIB/KRDSCO.so, its three entry points
// by name; Show makes one window, Hide frees it.
TEST_F(ScopeTest, TheLibraryIsBoundByNameAndShowsItsWindow)
{
    QDir().mkpath(program() + "/LIB");
    ASSERT_TRUE(QFile::copy(binaryPath("bin/LIB/KRDSCO.so"), program() + "/LIB/KRDSCO.so"));
    ASSERT_TRUE(QFile::copy(binaryPath("bin/libquilder-core.so"), program() + "/libquilder-core.so"));
    TLibraries tables;
    Tvkdyna binder(host, tables, nullptr);
    ASSERT_TRUE(binder.LoadScopeLibrary());
    auto windows = [] {
        int n = 0;
        for (QWidget* w : QApplication::topLevelWidgets())
            n += w->objectName() == QStringLiteral("ScopeDialog") && w->isVisible();
        return n;
    };
    tables.Scope.Open(&hostPtr, &rackPtr);
    tables.Scope.Show();
    tables.Scope.Show();
    QCoreApplication::processEvents();
    EXPECT_EQ(windows(), 1);
    EXPECT_TRUE(host.ScopeOpened);
    tables.Scope.Hide();
    EXPECT_EQ(windows(), 0);
    binder.FreeAll();
}

// Two cards of one name: the channel records the card of the slot chosen,
// with that card's model and rank (here block 2 of the 16-output card in
// slot D, not a signal of the 8-input card in slot C).
TEST_F(ScopeTest, TwoCardsOfOneNameRecordTheCardOfTheChosenSlot)
{
    rack.List[3].Name = QStringLiteral("In8");
    TScopeDialog* w = ShowWindow();
    ChooseChannel(w, 1, 3, 2);
    EXPECT_EQ(w->Channel[1].values->count(), 19);
    w->BuildConfig();
    EXPECT_EQ(w->Config.numVariable[0], 10252);
    EXPECT_EQ(w->Decode.mask[0], 0xFF00u);
    EXPECT_EQ(w->Decode.shift[0], 8);
}
