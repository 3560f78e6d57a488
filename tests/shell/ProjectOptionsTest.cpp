// The multitasking dialog and the colour window.
#include "platform/IniFile.h"
#include "shell/ColourWindow.h"
#include "shell/MainForm.h"
#include "shell/MultitaskDialog.h"
#include "shell/ProjectCommands.h"
#include "tests/shell/ProjectTestSupport.h"
#include <QAction>
#include <QLineEdit>
#include <QListWidget>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QTest>

// Drives the multitasking dialog and the colour window through the main form and checks that what
// they show and what the shared host context stores agree. Times are held at 33 units per
// microsecond, and the dialog converts them on the way in and out. Colour picks go from the
// selected style and a clicked grid cell into the host's highlight record, which reaches the
// settings file when the form closes. The helpers that open the window and click a cell serve the
// colour tests, which select a style before each pick.
TEST_F(ProjectTest, MultitaskingTimesAreShownInMicrosecondsWithinTheirRanges)
{
    // The shown value is the stored one divided by 33, rounded down and held within 500 to 30000,
    // with the normal slice then raised to at least the ageing time. In the last row 16566 / 33
    // gives 502 and 16532 / 33 gives 500, so normal becomes 502 and is stored as 502 * 33 = 16566.
    const struct { int32_t ageing, normal; int shownAgeing, shownNormal; int32_t storedAgeing, storedNormal; } cases[] = {
        {10, 660000, 500, 20000, 16500, 660000},
        {66000, 660000, 2000, 20000, 66000, 660000},
        {2000000, 10, 30000, 30000, 990000, 990000},
        {99000, 33000, 3000, 3000, 99000, 99000},
        {16566, 16532, 502, 502, 16566, 16566}};
    NewProject();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.ageing);
        TCompilerOptions& options = form->HostContext().CompilerOptions;
        options.TempsMaxTache = c.ageing;
        options.TempsMaxModeNormal = c.normal;
        // No valid time is -1, so a handler that never ran fails the checks below.
        int shownAgeing = -1, shownNormal = -1;
        dialogs->then([&](QDialog& d) {
            shownAgeing = d.findChild<QSpinBox*>("TvkMultiSpinEditViellissement")->value();
            shownNormal = d.findChild<QSpinBox*>("TvkMultiSpinEditPrioriteNormale")->value();
            // Closing without an OK press still stores the corrected times.
            d.close();
        });
        Command("MainMenuItemMultitache")->trigger();
        EXPECT_EQ(shownAgeing, c.shownAgeing);
        EXPECT_EQ(shownNormal, c.shownNormal);
        EXPECT_EQ(options.TempsMaxTache, c.storedAgeing);
        EXPECT_EQ(options.TempsMaxModeNormal, c.storedNormal);
    }
}

TEST_F(ProjectTest, RaisingTheAgeingTimeRaisesTheNormalSlice)
{
    TTvkMultiForm dialog(nullptr);
    dialog.SetTimes(2000 * 33, 2500 * 33);
    dialog.show();
    TArrowSpinBox* ageing = dialog.Ageing();
    TArrowSpinBox* normal = dialog.Normal();
    // Each key press moves 100: seven take ageing from 2000 to 2700, and normal is pushed up from
    // 2500 once ageing passes it.
    for (int i = 0; i < 7; ++i)
        QTest::keyClick(ageing, Qt::Key_Up);
    EXPECT_EQ(ageing->value(), 2700);
    EXPECT_EQ(normal->value(), 2700);
    // The coupling works upwards only: lowering ageing leaves normal at 2700.
    for (int i = 0; i < 5; ++i)
        QTest::keyClick(ageing, Qt::Key_Down);
    EXPECT_EQ(ageing->value(), 2200);
    EXPECT_EQ(normal->value(), 2700);
    QTest::keyClick(normal, Qt::Key_Down);
    EXPECT_EQ(normal->value(), 2600);
    // No typing: digits and deletions change nothing.
    ageing->setFocus();
    QTest::keyClicks(ageing, "9");
    QTest::keyClick(ageing, Qt::Key_Backspace);
    QTest::keyClicks(normal, "12");
    EXPECT_EQ(ageing->value(), 2200);
    EXPECT_EQ(normal->value(), 2600);
    int32_t a = 0, n = 0;
    dialog.GetTimes(a, n);
    EXPECT_EQ(a, 2200 * 33);
    EXPECT_EQ(n, 2600 * 33);
}

namespace {

// Finds the window by its object name among the form's children, so the form owns the result; null
// if the command opened none.
TColorForm* OpenColourWindow(TMainForm& form)
{
    form.Command("MainMenuItemHighlight")->trigger();
    return form.findChild<TColorForm*>("ColorForm");
}

// The left button sets the foreground and the right the background of the style on the list's
// current row.
void Pick(TColorForm* window, int position, Qt::MouseButton button)
{
    TColorGrid* grid = window->Grid();
    QTest::mouseClick(grid, button, {}, grid->CellRect(position).center());
}

} // namespace

TEST_F(ProjectTest, ColourPicksChangeTheStylesAndReachTheSettingsAtExit)
{
    TColorForm* window = OpenColourWindow(*form);
    ASSERT_TRUE(window);
    EXPECT_TRUE(form->HostContext().ColorOpened);
    EXPECT_EQ(window->ListBox()->currentRow(), 0);
    // A second colour command opens no second window.
    form->Command("MainMenuItemHighlight")->trigger();
    EXPECT_EQ(form->findChildren<TColorForm*>().size(), 1);

    // Rows are 0 normal, 1 keyword, 2 string and 3 comment.
    const struct { int row; int position; Qt::MouseButton button; } picks[] = {
        {1, 12, Qt::LeftButton}, {1, 11, Qt::RightButton}, {3, 2, Qt::LeftButton}, {0, 9, Qt::RightButton}};
    for (const auto& p : picks) {
        window->ListBox()->setCurrentRow(p.row);
        Pick(window, p.position, p.button);
    }
    const THighLight& h = form->HostContext().HighLight;
    EXPECT_EQ(h.KeyWordAspect.ForeGroundColor, 0xFF0000u);   // blue: red in the low byte
    EXPECT_EQ(h.KeyWordAspect.ForeGroundIndex, 12);
    EXPECT_EQ(h.KeyWordAspect.BackGroundColor, 0x00FFFFu);   // yellow
    EXPECT_EQ(h.KeyWordAspect.BackGroundIndex, 11);
    EXPECT_EQ(h.CommentAspect.ForeGroundColor, 0x008000u);
    EXPECT_EQ(h.NormalAspect.BackGroundColor, 0x0000FFu);
    EXPECT_EQ(h.NormalAspect.BackGroundIndex, 9);
    // The sample shows the style picked last, normal, whose background 0x0000FF is pure red with
    // red in the low byte.
    EXPECT_EQ(window->Sample()->palette().color(QPalette::Base), QColor(255, 0, 0));

    // Closing the form writes the settings, so the file is read only afterwards.
    form->close();
    const IniFile ini(Ini());
    EXPECT_EQ(ini.readInteger("Keyword", "ForeGround", -1), 0xFF0000);
    EXPECT_EQ(ini.readInteger("Keyword", "ForeGroundIndex", -1), 12);
    EXPECT_EQ(ini.readInteger("Keyword", "BackGround", -1), 0x00FFFF);
    EXPECT_EQ(ini.readInteger("Comment", "ForeGround", -1), 0x008000);
    EXPECT_EQ(ini.readInteger("Normal", "BackGroundIndex", -1), 9);
    form.reset();
}

// Looking at a style changes nothing: the white background stored with
// position 0 stays white, a colour outside the grid stays as it is.
TEST_F(ProjectTest, SelectingAStyleOnlyShowsIt)
{
    THighLight& h = form->HostContext().HighLight;
    h.StringAspect.ForeGroundColor = 0x123456;
    h.StringAspect.ForeGroundIndex = 4;
    // A copy, since h refers to the live record the window works on.
    const THighLight before = h;
    TColorForm* window = OpenColourWindow(*form);
    // Ends on row 2, the string style, which the grid and sample checks below rely on.
    for (int row : {1, 2, 3, 0, 2})
        window->ListBox()->setCurrentRow(row);
    const TAspect* styles[] = {&h.NormalAspect, &h.KeyWordAspect, &h.StringAspect, &h.CommentAspect};
    const TAspect* was[] = {&before.NormalAspect, &before.KeyWordAspect, &before.StringAspect, &before.CommentAspect};
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(styles[i]->ForeGroundColor, was[i]->ForeGroundColor) << i;
        EXPECT_EQ(styles[i]->BackGroundColor, was[i]->BackGroundColor) << i;
        EXPECT_EQ(styles[i]->ForeGroundIndex, was[i]->ForeGroundIndex) << i;
    }
    EXPECT_EQ(window->Grid()->ForegroundIndex(), 4);
    EXPECT_EQ(window->Sample()->palette().color(QPalette::Text), QColor(0x56, 0x34, 0x12));
    EXPECT_EQ(window->Sample()->palette().color(QPalette::Base), QColor(255, 255, 255));
}

TEST_F(ProjectTest, ClosingTheColourWindowAllowsANewOne)
{
    TColorForm* window = OpenColourWindow(*form);
    window->close();
    // No event loop runs here, so a deletion deferred by the close has to be delivered by hand;
    // otherwise the lookup by name could still find the old window.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(form->HostContext().ColorOpened);
    EXPECT_TRUE(OpenColourWindow(*form));
}
