// The frame's protocol on one dialog of each family that has a checked field
// (8- and 16-input cards, the analogue output card) and on the output card
// while a request runs: an invalid Return stays under edit, Escape restores,
// a second field entered while Busy beeps and gives the focus back, and
// closing, printing and page changes are refused while Busy.
#include "tests/cards/CardsTestSupport.h"

#include "platform/Beep.h"
#include "cards/CardFrame.h"
#include "model/services/Language.h"

#include <QCheckBox>
#include <QFile>
#include <QPushButton>
#include <QStyle>
#include <QStyleOptionButton>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>
#include <functional>

using namespace cards;

namespace {

// One dialog per row, with the controls that the shared sequence of steps needs, since field and
// button names differ between the families.
struct ProtocolCase {
    TModel model;
    const char* field;
    const char* second;       // another field, entered while Busy
    const char* print;
    // The analogue output refuses an invalid value silently, hence its 0. The later beep counts
    // are offset by this number.
    int invalidBeeps;         // the beeps of an invalid Return
};

const ProtocolCase kProtocolCases[] = {
    {TModel::KXCCard, "FilterEdit", "Input1Edit", "PrintButton", 1},
    {TModel::KXDCard, "FilterEdit", "Bloc1NameEdit", "CardPrintButton", 1},
    {TModel::KXECard, "FilterEdit", "Bloc1NameEdit", "CardPrintButton", 1},
    {TModel::KXJCard, "Value1Edit", "Output1Edit", "PrintButton", 0},
};

class FrameTest : public CardsTest {};

} // namespace

// One beep counter runs through the whole sequence, so each step is checked against a running
// total and the order matters. For the KXC card the invalid Return makes 1, the second field 2,
// closing 3 and printing 4. Escape adds none, and the dialog can close after it.
TEST_F(FrameTest, TheEditProtocolHoldsOnEveryFamily)
{
    for (const ProtocolCase& c : kProtocolCases) {
        SCOPED_TRACE(int(c.model));
        Place(0, c.model);
        TCardFrame* d = Open(0);
        ASSERT_TRUE(d);
        auto* field = Control<QLineEdit>(0, c.field);
        auto* second = Control<QLineEdit>(0, c.second);
        ASSERT_TRUE(field && second);
        // The variable directs printing to a file, so a print that was not refused would show up
        // as an existing PDF.
        const QString pdf = path(QStringLiteral("refused.pdf"));
        qputenv(kPrintPdfVariable, pdf.toLocal8Bit());

        // Read before typing: the dialog must keep this text as SavedText during the edit and
        // Escape must bring it back.
        const QString before = field->text();
        CountingBeeps beeps;
        Type(field, QStringLiteral("abc"));
        EXPECT_TRUE(d->Busy());
        EXPECT_EQ(d->SavedText(), before);
        Key(field, Qt::Key_Return);
        EXPECT_EQ(beeps.count(), c.invalidBeeps) << "invalid Return";
        EXPECT_TRUE(d->Busy()) << "an invalid value stays under edit";
        EXPECT_EQ(ColourOf(field), kWindowColour);

        Focus(second);
        EXPECT_EQ(beeps.count(), c.invalidBeeps + 1) << "a second field";
        EXPECT_EQ(QApplication::focusWidget(), field);

        d->close();
        // Lets pending events run, so that a closing carried out later would be noticed before the
        // dialog is looked up.
        Settle();
        EXPECT_EQ(library.Dialog(0), d) << "closing while Busy is refused";
        EXPECT_EQ(notifications, 0);
        EXPECT_EQ(beeps.count(), c.invalidBeeps + 2);

        Control<QPushButton>(0, c.print)->click();
        EXPECT_EQ(beeps.count(), c.invalidBeeps + 3);
        EXPECT_FALSE(QFile::exists(pdf)) << "printing while Busy is refused";

        // Only dialogs with a notebook take this step. The tab click must leave the page as it was
        // and adds one more beep.
        if (QTabWidget* pages = d->findChild<QTabWidget*>(QStringLiteral("TabbedNotebook"))) {
            const int page = pages->currentIndex();
            QTabBar* bar = pages->tabBar();
            QTest::mouseClick(bar, Qt::LeftButton, {}, bar->tabRect(1).center());
            EXPECT_EQ(pages->currentIndex(), page) << "page change refused while Busy";
            EXPECT_EQ(beeps.count(), c.invalidBeeps + 4);
        }

        // The total depends on whether the page step ran, so Escape is measured against a fresh
        // count.
        const int beepsBefore = beeps.count();
        Key(field, Qt::Key_Escape);
        EXPECT_FALSE(d->Busy());
        EXPECT_EQ(field->text(), before);
        EXPECT_EQ(ColourOf(field), kSilverColour);
        EXPECT_EQ(beeps.count(), beepsBefore);

        d->close();
        Settle();
        EXPECT_EQ(library.Dialog(0), nullptr) << "closed once not Busy";
        // The refused close reported nothing, while the accepted one reports exactly once. The
        // counter is then reset for the next row.
        EXPECT_EQ(notifications, 1);
        notifications = 0;
        // An environment variable belongs to the process and would otherwise still be set for
        // later tests.
        qunsetenv(kPrintPdfVariable);
    }
}

// The leading space in " 7" is accepted and 7 is stored. Offline the field turns silver after the
// commit, and the focus moves to the first name field on the KXC card but to the notebook on the
// KXD and KXE cards.
TEST_F(FrameTest, AValidReturnOfflineStoresColoursSilverAndMovesTheFocus)
{
    struct Case {
        TModel model;
        const char* focus;   // where the focus lands after the commit
    } cases[] = {
        {TModel::KXCCard, "Input1Edit"},
        {TModel::KXDCard, "TabbedNotebook"},
        {TModel::KXECard, "TabbedNotebook"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(int(c.model));
        Place(0, c.model);
        // Cleared before the edit, so that the flag found afterwards comes from the commit.
        list.Modified = false;
        TCardFrame* d = Open(0);
        auto* filter = Control<QLineEdit>(0, QStringLiteral("FilterEdit"));
        Type(filter, QStringLiteral(" 7"));
        Key(filter, Qt::Key_Return);
        EXPECT_FALSE(d->Busy());
        EXPECT_EQ(ColourOf(filter), kSilverColour);
        EXPECT_TRUE(list.Modified);
        const uint8_t stored = c.model == TModel::KXCCard ? list.List[0].KXC.Filter
                               : c.model == TModel::KXDCard ? list.List[0].KXD.Filter : list.List[0].KXE.Filter;
        EXPECT_EQ(stored, 7);
        EXPECT_EQ(FocusName(), QString::fromLatin1(c.focus));
        library.Delete(0);
        Settle();
    }
}

// The filter takes whole-number text from 0 to 255. A plus sign and spaces around the digits are
// allowed, but a point, a comma or an exponent is refused even when the value would fit: "12.0"
// and "1e2" both fail, although 12 and 100 are in range.
TEST_F(FrameTest, FilterBoundsAreChecked)
{
    struct Case {
        const char* text;
        bool valid;
        uint8_t stored;
    } cases[] = {
        {"256", false, 0}, {"-1", false, 0}, {"255", true, 255}, {"0", true, 0}, {"7.9", false, 0},
        {"1e2", false, 0}, {"2e2", false, 0}, {"1.5e2", false, 0}, {"12.0", false, 0}, {"+12", true, 12},
        {" 12", true, 12}, {"12 ", true, 12}, {"3,5", false, 0}, {"", false, 0},
    };
    Place(0, TModel::KXCCard);
    TCardFrame* d = Open(0);
    auto* filter = Control<QLineEdit>(0, QStringLiteral("FilterEdit"));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        // Back to 0 before every case, so that a refused text is seen to leave 0 and the 255 of an
        // earlier case cannot linger.
        list.List[0].KXC.Filter = 0;
        d->LoadFromCard();
        CountingBeeps beeps;
        Type(filter, QString::fromLatin1(c.text));
        Key(filter, Qt::Key_Return);
        EXPECT_EQ(!d->Busy(), c.valid);
        EXPECT_EQ(beeps.count(), c.valid ? 0 : 1);
        // A refused text leaves the field under edit; without Escape the next case would start in
        // a Busy dialog.
        if (d->Busy())
            Key(filter, Qt::Key_Escape);
        EXPECT_EQ(list.List[0].KXC.Filter, c.stored);
    }
}

// After a commit the field shows the stored value in its own format, not the typed characters. Pi
// comes back as 3.141593, seven significant digits, and "0012.50" as 12.5. The real speed field
// takes "1e3" and shows 1000, where the filter refuses an exponent.
TEST_F(FrameTest, AValidCommitShowsWhatTheRecordHolds)
{
    struct Case {
        TModel model;
        const char* field;
        const char* typed;
        const char* shown;
    } cases[] = {
        {TModel::KXCCard, "FilterEdit", "012", "12"},
        {TModel::KXDCard, "FilterEdit", " 7", "7"},
        {TModel::KXACard, "ProgramZeroEdit", "3.14159265358", "3.141593"},
        {TModel::KXBCard, "DefaultSpeedEdit", "1e3", "1000"},
        {TModel::KXMCard, "NewServoEditIntegral", "0012.50", "12.5"},
        {TModel::KXKCard, "NbBitEdit", " 13", "13"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        Place(0, c.model);
        TCardFrame* d = Open(0);
        auto* edit = Control<QLineEdit>(0, QString::fromLatin1(c.field));
        // The field may lie on a page that is not showing, and a hidden field cannot take the
        // keyboard.
        ShowPageOf(edit);
        Type(edit, QString::fromLatin1(c.typed));
        Key(edit, Qt::Key_Return);
        EXPECT_FALSE(d->Busy());
        EXPECT_EQ(edit->text(), QString::fromLatin1(c.shown));
        library.Delete(0);
        Settle();
    }
}

// Closing checks the filter even when no Return was given, so 300 keeps the dialog open with one
// beep. The KXD dialog also turns from page 2 to page 0; the KXE dialog stays on page 2.
TEST_F(FrameTest, AnInvalidFilterKeepsTheDialogOpenAndTheSixteenInputCardTurnsToItsCardPage)
{
    for (TModel model : {TModel::KXCCard, TModel::KXDCard, TModel::KXECard}) {
        SCOPED_TRACE(int(model));
        Place(0, model);
        TCardFrame* d = Open(0);
        auto* filter = Control<QLineEdit>(0, QStringLiteral("FilterEdit"));
        filter->setText(QStringLiteral("300"));   // typed without Return
        auto* pages = d->findChild<QTabWidget*>(QStringLiteral("TabbedNotebook"));
        // Moves to a page other than 0 first, or the turn to the card page could not be seen. The
        // KXC dialog has no such notebook and skips this.
        if (pages)
            pages->setCurrentIndex(2);
        CountingBeeps beeps;
        d->close();
        Settle();
        EXPECT_EQ(library.Dialog(0), d);
        EXPECT_EQ(beeps.count(), 1);
        if (pages) {
            EXPECT_EQ(pages->currentIndex(), model == TModel::KXDCard ? 0 : 2);
        }
        // Deletion through the library removes the dialog although its filter is still invalid,
        // which frees the slot for the next model.
        library.Delete(0);
        Settle();
    }
}

// The click on an output's hardware box starts a request, and the dialog is Busy until the line
// has answered. Everything the user might try in that time happens inside the During hook, and the
// four refusals must not disturb the forcing itself.
TEST_F(FrameTest, WhileAForcingRunsTheOutputDialogRefusesNamesCloseAndPrint)
{
    Place(3, TModel::KXGCard);
    host.DebugMode = true;
    host.SendMessageToThread = &ProbeLine::Send;
    TCardFrame* d = Open(3);
    auto* pages = d->findChild<QTabWidget*>(QStringLiteral("TabbedNotebook"));
    pages->setCurrentIndex(1);
    CountingBeeps beeps;
    bool busy = false, boxesDisabled = false;
    // Runs inside the request, while the click below is still being handled. The results go into
    // locals and are checked once the click has returned.
    ProbeLine::During = [&] {
        busy = d->Busy();
        boxesDisabled = !Control<QCheckBox>(3, QStringLiteral("Bloc1Output1CheckBox"))->isEnabled();
        Focus(Control<QLineEdit>(3, QStringLiteral("Bloc1Output2Edit")));
        d->close();
        Control<QPushButton>(3, QStringLiteral("Bloc1PrintButton"))->click();
        QTabBar* bar = pages->tabBar();
        QTest::mouseClick(bar, Qt::LeftButton, {}, bar->tabRect(0).center());
    };
    Control<QCheckBox>(3, QStringLiteral("Bloc1Output4HardState"))->click();
    // The hook refers to this test's locals and must not outlive them.
    ProbeLine::During = nullptr;
    EXPECT_TRUE(busy);
    EXPECT_TRUE(boxesDisabled);
    EXPECT_EQ(beeps.count(), 4) << "name entry, close, print and page change each beep once";
    EXPECT_EQ(pages->currentIndex(), 1);
    EXPECT_EQ(library.Dialog(3), d);
    EXPECT_FALSE(d->Busy());
    EXPECT_TRUE(Control<QCheckBox>(3, QStringLiteral("Bloc1Output4HardState"))->isChecked()) << "the forcing went through";
}

// The status refresh would overwrite a value being typed, so it stops at the first change and
// starts again when the edit ends, by commit or by Escape. With debug mode off a valid value still
// fails at the gate: one beep, and the field returns to its earlier text, which is empty because
// no status has arrived yet.
TEST_F(FrameTest, TheAnalogueOutputPausesTheStatusWhileAValueIsTypedAndOnlyTestsTheGate)
{
    Place(0, TModel::KXJCard);
    TCardFrame* d = Open(0);
    library.Manual();
    auto* value = Control<QLineEdit>(0, QStringLiteral("Value1Edit"));
    struct Case {
        const char* text;
        // Valid means from 0 to 10, both ends included: "10" and "0" pass, "10.01" and "-0.5" do
        // not. A decimal comma is refused too.
        bool valid;
    } cases[] = {{"10", true}, {"10.01", false}, {"-0.5", false}, {"3,5", false}, {"0", true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        CountingBeeps beeps;
        Type(value, QString::fromLatin1(c.text));
        EXPECT_FALSE(d->Live()) << "the refresh stops while typing";
        Key(value, Qt::Key_Return);
        if (!c.valid) {
            EXPECT_TRUE(d->Busy());
            EXPECT_EQ(beeps.count(), 0) << "refused silently";
            // An invalid value stays under edit, so Escape has to end it before the refresh can be
            // expected to run again.
            Key(value, Qt::Key_Escape);
        } else {
            EXPECT_EQ(beeps.count(), 1) << "debug mode off: the gate is closed";
            EXPECT_EQ(value->text(), QString()) << "the text before the edit";
            EXPECT_EQ(ColourOf(value), kLimeColour);
        }
        EXPECT_TRUE(d->Live()) << "the refresh runs again";
    }
    // With the gate open the same commit is silent and the typed value stays in the field.
    host.DebugMode = true;
    CountingBeeps beeps;
    Type(value, QStringLiteral("2.5"));
    Key(value, Qt::Key_Return);
    EXPECT_EQ(beeps.count(), 0);
    EXPECT_EQ(value->text(), QStringLiteral("2.5"));
    EXPECT_EQ(list.List[0].KXJ.OutputName[0], QStringLiteral("A1")) << "nothing is stored (the default name stays)";
}

// Loading a card sets boxes from code, and if that ran the click handler, merely showing a record
// would mark the list as modified. The click at the end turns input 3 from inverted back to normal
// and sets the flag.
TEST_F(FrameTest, CheckBoxHandlersRunOnlyForClicks)
{
    Place(0, TModel::KXCCard);
    TCardFrame* d = Open(0);
    list.List[0].KXC.InputInvert[2] = true;
    // Cleared after the direct change to the record, so that the reload is the only thing the next
    // check can blame.
    list.Modified = false;
    d->LoadFromCard();
    EXPECT_TRUE(Control<QCheckBox>(0, QStringLiteral("Input3CheckBox"))->isChecked());
    EXPECT_FALSE(list.Modified) << "a state set by code ran no handler";
    Control<QCheckBox>(0, QStringLiteral("Input3CheckBox"))->click();
    EXPECT_TRUE(list.Modified);
    EXPECT_FALSE(list.List[0].KXC.InputInvert[2]);
}

// Opens the 11 notebook dialogs in each of the 2 languages, offline and live, 44 in all, because
// the length of the tab texts changes with the language and the look of the dialog with the mode.
TEST_F(FrameTest, EveryNotebookShowsAllItsTabsInBothLanguagesAndLooks)
{
    const TModel models[] = {TModel::KXDCard, TModel::KXECard, TModel::KXGCard, TModel::KXNCard,
                             TModel::KXACard, TModel::KXPCard, TModel::KXKCard, TModel::KXBCard,
                             TModel::KXLCard, TModel::KXMCard, TModel::KXQCard};
    for (uint8_t language : {0, 1}) {
        WriteLanguage(language);
        for (bool live : {false, true}) {
            if (live)
                library.Manual();
            else
                library.Normal();
            for (TModel model : models) {
                SCOPED_TRACE(testing::Message() << "model " << int(model) << " language " << int(language)
                                                << (live ? " live" : " offline"));
                Place(0, model);
                TCardFrame* d = Open(0);
                ASSERT_TRUE(d);
                // Lets the pending layout work finish, since the tab rectangles are read next.
                QCoreApplication::processEvents();
                auto* notebook = d->findChild<QTabWidget*>();
                ASSERT_TRUE(notebook);
                QTabBar* bar = notebook->tabBar();
                // QRect::right() is the last pixel inside the rectangle, one less than left plus
                // width, so the limit is width() - 1.
                EXPECT_LE(bar->geometry().right(), notebook->width() - 1);
                for (int i = 0; i < bar->count(); ++i) {
                    const QRect tab = bar->tabRect(i);
                    EXPECT_GE(tab.left(), 0) << i;
                    EXPECT_LE(tab.right(), bar->width() - 1) << i;
                    // elidedText returns the text unchanged when it fits the given width, so a
                    // difference means that the tab would cut its caption short.
                    EXPECT_EQ(bar->fontMetrics().elidedText(bar->tabText(i), Qt::ElideRight, tab.width()),
                              bar->tabText(i)) << i;
                }
                library.Delete(0);
                Settle();
            }
        }
    }
    // The loops end on language 1 in live mode, so both are put back.
    WriteLanguage(0);
    library.Normal();
}

// These boxes only display status. They are not disabled, which would grey them, so they have to
// ignore the user in another way: no focus policy, and a mouse click that leaves their state
// alone.
TEST_F(FrameTest, StatusBoxesReadInTheNormalColourAndNoClickReachesThem)
{
    struct Case {
        TModel model;
        QList<const char*> boxes;
    } cases[] = {
        {TModel::KXMCard, {"NewServoBitCheckBoxLoop", "NewServoBitCheckBoxZ", "NewServoBitCheckBoxHome"}},
        {TModel::KXBCard, {"LoopState", "ZCheckBox", "SensorCheckBox", "HomeState"}},
        {TModel::KXLCard, {"LoopState", "SensorCheckBox"}},
        {TModel::KXQCard, {"NewServoBitCheckBoxSensor1", "NewServoBitCheckBoxMove"}},
        {TModel::KXACard, {"ZCheckBox", "SensorCheckBox"}},
        {TModel::KXKCard, {"SensorCheckBox"}},
        {TModel::KXCCard, {"Input1HardState"}},
    };
    library.Manual();   // the live look: the axis dialogs open on their manual page
    for (const Case& c : cases) {
        SCOPED_TRACE(int(c.model));
        Place(0, c.model);
        TCardFrame* d = Open(0);
        ASSERT_TRUE(d);
        for (const char* name : c.boxes) {
            SCOPED_TRACE(name);
            auto* box = Control<QCheckBox>(0, QString::fromLatin1(name));
            ASSERT_TRUE(box);
            // A box on a hidden page could not be hit at all, and the click below would prove
            // nothing.
            ASSERT_TRUE(box->isVisible());
            EXPECT_TRUE(box->isEnabled()) << "drawn as an enabled box";
            EXPECT_EQ(box->focusPolicy(), Qt::NoFocus);
            const bool state = box->isChecked();
            QStyleOptionButton option;
            option.initFrom(box);
            // Asks the style where the tick mark is drawn and aims at its centre, because a click
            // on a blank part of the widget might miss for reasons of its own.
            const QPoint indicator = box->style()->subElementRect(QStyle::SE_CheckBoxIndicator, &option, box).center();
            // Sent to the window, which looks up the widget under the point as it does for a real
            // click. An event handed straight to the box would skip that lookup.
            QTest::mouseClick(d->windowHandle(), Qt::LeftButton, {}, box->mapTo(d, indicator));
            EXPECT_EQ(box->isChecked(), state) << "a click does not reach it";
        }
        library.Delete(0);
        Settle();
    }
    library.Normal();
}

namespace {

// An empty spot of the dialog's page (of its own area without a notebook):
// nothing that takes a click is there.
QPoint EmptySpot(QWidget* page)
{
    // Searches from the bottom right corner towards the top left in steps of four pixels and takes
    // the first point where childAt finds no child widget.
    for (int y = page->height() - 4; y > 0; y -= 4)
        for (int x = page->width() - 4; x > 0; x -= 4)
            if (!page->childAt(x, y))
                return {x, y};
    return {};
}

} // namespace

// A number half typed keeps the keyboard whatever the user does with the
// mouse or the keys that would move it off the field: a click on an empty
// spot of the page, in the active dialog or after another window was
// clicked (the click that comes back to the dialog), on an option box the
// edit disables, on a tab (another one or the one shown), Shift+Tab. The
// digits typed next join the ones before and Enter takes the number.
TEST_F(FrameTest, AFieldUnderEditKeepsTheKeyboardWhereverTheDialogIsClicked)
{
    // The records differ by family, so each row brings a function that reads its own field and
    // returns it as an int, to be compared with 57.
    struct Model {
        TModel model;
        const char* field;
        int (*stored)(const TCard&);
    } models[] = {
        {TModel::KXBCard, "MaxFollowErrorEdit", [](const TCard& c) { return int(c.KXB.MaximalFollowingError); }},
        {TModel::KXDCard, "FilterEdit", [](const TCard& c) { return int(c.KXD.Filter); }},
        {TModel::KXCCard, "FilterEdit", [](const TCard& c) { return int(c.KXC.Filter); }},
        {TModel::KXACard, "EncoderResolutionEdit", [](const TCard& c) { return int(c.KXA.EncoderResolution); }},
    };
    // Each disturbance says whether the dialog has what it clicks.
    struct Disturbance {
        const char* what;
        // Returns false when the dialog lacks the thing to click, such as a tab in a dialog
        // without a notebook; the pair is then skipped and not counted.
        bool (*run)(TCardFrame* d, QTabWidget* pages);
    } disturbances[] = {
        {"a click on an empty spot of the page",
         [](TCardFrame* d, QTabWidget* pages) {
             QWidget* page = pages ? pages->currentWidget() : d;
             QTest::mouseClick(page, Qt::LeftButton, {}, EmptySpot(page));
             return true;
         }},
        {"another window clicked, then an empty spot of the page",
         [](TCardFrame* d, QTabWidget* pages) {
             // The second window really has to become active, and activation may arrive late,
             // hence the waits. The dialog is made active again before the checks, because the
             // focus widget is looked up in the active window.
             QWidget other;
             other.show();
             QApplication::setActiveWindow(&other);
             EXPECT_TRUE(waitUntil([&] { return other.isActiveWindow(); }));
             QWidget* page = pages ? pages->currentWidget() : d;
             QTest::mouseClick(page, Qt::LeftButton, {}, EmptySpot(page));
             other.hide();
             QApplication::setActiveWindow(d);
             EXPECT_TRUE(waitUntil([&] { return d->isActiveWindow(); }));
             return true;
         }},
        {"a click on an option box, disabled while the field is under edit",
         [](TCardFrame* d, QTabWidget* pages) {
             QWidget* page = pages ? pages->currentWidget() : d;
             // Takes the first check box that is visible but disabled. Status boxes stay enabled
             // during an edit and are passed over.
             for (QCheckBox* box : page->findChildren<QCheckBox*>())
                 if (box->isVisible() && !box->isEnabled()) {
                     QTest::mouseClick(box, Qt::LeftButton);
                     return true;
                 }
             return false;
         }},
        {"a click on another tab",
         [](TCardFrame*, QTabWidget* pages) {
             if (!pages)
                 return false;
             QTabBar* bar = pages->tabBar();
             // Picks tab 1 when page 0 is showing and tab 0 otherwise, so the target is never the
             // current page.
             QTest::mouseClick(bar, Qt::LeftButton, {}, bar->tabRect(pages->currentIndex() == 0 ? 1 : 0).center());
             return true;
         }},
        {"a click on the tab shown",
         [](TCardFrame*, QTabWidget* pages) {
             if (!pages)
                 return false;
             QTabBar* bar = pages->tabBar();
             QTest::mouseClick(bar, Qt::LeftButton, {}, bar->tabRect(pages->currentIndex()).center());
             return true;
         }},
        {"Shift+Tab",
         [](TCardFrame* d, QTabWidget*) {
             // Qt reports Shift+Tab as Key_Backtab, so that is the key to send.
             QTest::keyClick(d->windowHandle(), Qt::Key_Backtab, Qt::ShiftModifier);
             return true;
         }},
    };
    // Counts, for each disturbance, the dialogs in which it could be carried out.
    int ran[std::size(disturbances)] = {};
    // Each of the 4 models meets each of the 6 disturbances in a newly opened dialog, so one that
    // upsets the edit cannot affect the next.
    for (const Model& m : models) {
        for (const Disturbance& t : disturbances) {
            SCOPED_TRACE(std::string(t.what) + " on model " + std::to_string(int(m.model)));
            Place(0, m.model);
            TCardFrame* d = Open(0);
            ASSERT_NE(d, nullptr);
            auto* field = Control<QLineEdit>(0, QString::fromLatin1(m.field));
            ASSERT_NE(field, nullptr);
            ShowPageOf(field);
            auto* pages = d->findChild<QTabWidget*>();
            Focus(field);
            // With everything selected, the 5 replaces the old number instead of joining it.
            field->selectAll();
            // Keys go to the window and not to the field, so they arrive wherever the focus really
            // is. A field that had lost the keyboard would not receive them.
            QTest::keyClick(d->windowHandle(), Qt::Key_5);
            ASSERT_EQ(field->text(), QStringLiteral("5"));
            ASSERT_TRUE(d->Busy());

            // A skipped pair still has to end its edit and release the slot before the next dialog
            // opens there.
            if (!t.run(d, pages)) {
                Key(field, Qt::Key_Escape);
                library.Delete(0);
                Settle();
                continue;
            }
            ++ran[&t - disturbances];
            EXPECT_EQ(QApplication::focusWidget(), field);
            EXPECT_TRUE(d->Busy());
            EXPECT_EQ(field->text(), QStringLiteral("5"));

            // The 7 must follow the 5. Had the field selected its text again on getting the focus
            // back, the 7 would replace the 5 and the result would be 7 instead of 57.
            QTest::keyClick(d->windowHandle(), Qt::Key_7);
            QTest::keyClick(d->windowHandle(), Qt::Key_Return);
            EXPECT_EQ(field->text(), QStringLiteral("57"));
            EXPECT_FALSE(d->Busy());
            EXPECT_EQ(m.stored(list.List[0]), 57);
            library.Delete(0);
            Settle();
        }
    }
    // Skipped pairs check nothing, so a disturbance that suited no dialog would pass unnoticed;
    // each must have run at least once.
    for (const Disturbance& t : disturbances)
        EXPECT_GT(ran[&t - disturbances], 0) << t.what << ": no dialog has what it clicks";
}
