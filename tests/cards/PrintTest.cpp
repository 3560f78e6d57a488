// The printed card pages read back with pdftotext -bbox: the frame's title
// centred at a tenth of the page height, the date and the project's name at
// 95 %, and each dialog's lines at their places, in a page printed through
// the library's Print entry (a dialog never shown) and through an open one.
#include "tests/cards/PrintSupport.h"

#include "model/services/Language.h"

#include <QDate>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <cmath>

using namespace cards;

// Prints a closed card whose filter, first input name and inversion flags are set in the record,
// so the values on the page can only have come from there.
TEST_F(PrintTest, TheEightInputPageOfACardNeverShown)
{
    // The page is read back through pdftotext, so a machine without it fails here with a clear
    // reason. GTEST_FAIL also leaves the test at once, before anything is printed.
    if (QStandardPaths::findExecutable(QStringLiteral("pdftotext")).isEmpty())
        GTEST_FAIL() << "pdftotext (poppler-utils) is needed";
    // Gives the page a project name to show at its foot. The other tests pass an empty name to
    // ExpectFrame, which then skips that check.
    MakeProjectFile();
    Place(4, TModel::KXCCard, QStringLiteral("PRESSES"));
    list.List[4].KXC.Filter = 12;
    list.List[4].KXC.InputName[0] = QStringLiteral("START");
    // Element 0 belongs to I1 and element 1 to I2: true must print On at 0.24 and false must print
    // Off at 0.26.
    list.List[4].KXC.InputInvert = {true, false};
    const Page page = PrintSlot(4);
    ExpectFrame(page, ReadString(68) + QStringLiteral(" - PRESSES"), QStringLiteral("DEMO.PRJ"));
    ExpectAt(page, ReadString(78), 0.1, 0.42);
    // Find matches the text and the height only, so the value may stand anywhere along the
    // filter's line.
    EXPECT_TRUE(Find(page, QStringLiteral("12"), 0.42)) << "the filter's value";
    for (int n = 1; n <= 8; ++n) {
        // I1 falls at 0.24 and I8 at 0.38, which leaves 0.42 free for the filter line.
        const double y = 0.22 + 0.02 * n;
        ExpectAt(page, QStringLiteral("I%1").arg(n), 0.1, y);
        ExpectAt(page, ReadString(133), 0.4, y);
    }
    ExpectAt(page, QStringLiteral("START"), 0.2, 0.24);
    EXPECT_TRUE(Find(page, QStringLiteral("On"), 0.24));
    EXPECT_TRUE(Find(page, QStringLiteral("Off"), 0.26)) << Around(page, 0.26).toStdString();
    // Printing a closed card must leave no dialog behind in the slot.
    EXPECT_EQ(library.Dialog(4), nullptr);
}

TEST_F(PrintTest, BlocPagesLabelEachBlocFromOne)
{
    // Each entry of lines is the height just above a bloc's first line: base 0.22 puts its eight
    // lines at 0.24 to 0.38, and base 0.44 at 0.46 to 0.60. A text of 0 falls back to string 69
    // for the title.
    struct Case {
        TModel model;
        int text;
        QChar letter;
        std::vector<double> headings, lines;
        double filter;   // 0: none
    } cases[] = {
        {TModel::KXDCard, 0, u'I', {0.2, 0.42}, {0.22, 0.44}, 0.64},
        {TModel::KXECard, 137, u'I', {0.2, 0.42, 0.64}, {0.22, 0.44, 0.66}, 0.86},
        {TModel::KXGCard, 71, u'O', {0.2, 0.42}, {0.22, 0.44}, 0},
        {TModel::KXFCard, 70, u'O', {}, {0.22}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(int(c.model));
        Place(1, c.model, QStringLiteral("RACK"));
        const Page page = PrintSlot(1);
        // A page printed without showing always carries the form's text and the name.
        ExpectFrame(page, ReadString(uint16_t(c.text ? c.text : 69)) + QStringLiteral(" - RACK"), QString());
        for (double y : c.headings)
            ExpectAt(page, ReadString(77), 0.1, y);
        if (c.filter > 0)
            ExpectAt(page, ReadString(78), 0.1, c.filter);
        // Numbering restarts at 1 in every bloc, so the same label occurs several times on a page
        // and only its height tells which bloc it belongs to.
        for (double base : c.lines)
            for (int n = 1; n <= 8; ++n)
                ExpectAt(page, c.letter + QString::number(n), 0.1, base + 0.02 * n);
    }
}

TEST_F(PrintTest, TheAnaloguePagesAndAnOpenDialogsCurrentCaption)
{
    // Slot 0 stays closed and slot 1 is opened, so one test covers both ways of printing.
    Place(0, TModel::KXHCard, QStringLiteral("SENSORS"));
    Place(1, TModel::KXJCard, QStringLiteral("VALVES"));
    Open(1);
    // setText emits no editingFinished, so the name has to reach the page without the user
    // confirming the field.
    Control<QLineEdit>(1, QStringLiteral("Output2Edit"))->setText(QStringLiteral("FLOW"));
    const Page inputs = PrintSlot(0);
    ExpectFrame(inputs, ReadString(73) + QStringLiteral(" - SENSORS"), QString());
    for (int n = 1; n <= 4; ++n)
        ExpectAt(inputs, QStringLiteral("I%1").arg(n), 0.1, 0.22 + 0.02 * n);
    const Page outputs = PrintSlot(1);
    // The expected title is read from the open dialog itself, not built from a string number as
    // for a closed card.
    ExpectFrame(outputs, library.Dialog(1)->windowTitle(), QString());
    ExpectAt(outputs, QStringLiteral("O1"), 0.1, 0.24);
    ExpectAt(outputs, QStringLiteral("O2"), 0.1, 0.26);
    ExpectAt(outputs, QStringLiteral("FLOW"), 0.2, 0.26);
}

TEST_F(PrintTest, TheServoPagesFollowTheirLineTables)
{
    // The word must be the first of its caption, since its left edge is compared with x; also is
    // looked for by height alone. Section titles stand at x 0.1 and their lines at 0.2.
    struct Line {
        const char* word;
        double x, y;
        const char* also = nullptr;   // another word of the same line
    };
    // Lines can be as close as 0.015 of the height, about 12.6 points on a page 842 points high,
    // still well beyond the 3 points Find allows. Closer rows could be mistaken for each other.
    struct Case {
        TModel model;
        std::vector<Line> lines;
        int title = 65;
    } cases[] = {
        {TModel::KXMCard,
         {{"Axe", 0.1, 0.17},
          {"Unité", 0.2, 0.2, "mm"},
          {"Zéro", 0.2, 0.215, "mm"},
          {"Profil", 0.1, 0.245},
          {"Accélération", 0.2, 0.275, "Off"},
          {"Vitesse", 0.2, 0.29},
          {"Prise", 0.1, 0.35},
          {"Type", 0.2, 0.38, "Immédiate"},
          {"Entrée", 0.2, 0.425},
          {"Codeur", 0.1, 0.455},
          {"Axe", 0.2, 0.485, "Off"},
          {"Résolution", 0.2, 0.515, "4000"},
          {"Butées", 0.1, 0.575},
          {"Mini", 0.2, 0.59, "mm"},
          {"Activation", 0.2, 0.62, "Off"},
          {"Régulation", 0.1, 0.65},
          {"Proportionnel", 0.2, 0.71, "100"},
          {"Limite", 0.2, 0.83, "10"},
          {"Filtre", 0.1, 0.86},
          {"Fréquence", 0.2, 0.905, "Hz"},
          {"Coefficient", 0.2, 0.935}}},
        {TModel::KXBCard,
         {{"Axe", 0.1, 0.2},
          {"Unité", 0.2, 0.23, "mm"},
          {"Profil", 0.1, 0.275},
          {"Accélération", 0.2, 0.305, "Off"},
          {"Prise", 0.1, 0.38},
          {"Type", 0.2, 0.41},
          {"Codeur", 0.1, 0.485},
          {"Résolution", 0.2, 0.545, "4000"},
          {"Butées", 0.1, 0.605},
          {"Maxi", 0.2, 0.635, "mm"},
          {"Régulation", 0.1, 0.68},
          {"Proportionnel", 0.2, 0.74, "700"},
          {"Inversion", 0.2, 0.815, "Off"}}},
        // The servo axis with an SSI encoder and the stepper axis.
        {TModel::KXLCard,
         {{"Axe", 0.1, 0.2},
          {"Unité", 0.2, 0.23, "mm"},
          {"Zéro", 0.2, 0.245, "mm"},
          {"Profil", 0.1, 0.275},
          {"Accélération", 0.2, 0.305, "Off"},
          {"Vitesse", 0.2, 0.32, "mm/s"},
          {"Codeur", 0.1, 0.38},
          {"Nombre", 0.2, 0.41, "points"},
          {"Nombre", 0.2, 0.425, "13"},
          {"Fréquence", 0.2, 0.44, "312"},
          {"Résolution", 0.2, 0.455, "4000"},
          {"Unité", 0.2, 0.47, "mm"},
          {"Butées", 0.1, 0.5},
          {"Maxi", 0.2, 0.545, "mm"},
          {"Activation", 0.2, 0.56, "Off"},
          {"Régulation", 0.1, 0.59},
          {"Proportionnel", 0.2, 0.65, "700"},
          {"Inversion", 0.2, 0.725, "Off"}},
         65},
        {TModel::KXQCard,
         {{"Axe", 0.1, 0.17},
          {"Unité", 0.2, 0.2, "mm"},
          {"Profil", 0.1, 0.245},
          {"Accélération", 0.2, 0.275, "Off"},
          {"Prise", 0.1, 0.35},
          {"Type", 0.2, 0.38, "Immédiate"},
          {"Entrée", 0.2, 0.425},
          {"Moteur", 0.1, 0.455},
          {"Axe", 0.2, 0.485, "Off"},
          {"Pas", 0.2, 0.515, "1000"},
          {"Inversion", 0.2, 0.56, "Enable"},
          {"THigh", 0.2, 0.605, "8"},
          {"TSetup/THold", 0.2, 0.62, "1/2"},
          {"Butées", 0.1, 0.65},
          {"Mini", 0.2, 0.68, "mm"},
          {"Activation", 0.2, 0.71, "Off"}},
         250},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(int(c.model));
        // No field is set after this, so table values such as 4000 or 700 are those of a card as
        // Place leaves it; a changed default has to be changed in the table too.
        Place(2, c.model, QStringLiteral("AXIS"));
        const Page page = PrintSlot(2);
        ExpectFrame(page, ReadString(uint16_t(c.title)) + QStringLiteral(" - AXIS"), QString());
        // A word that is not found ends only that ExpectAt call, so the remaining lines are still
        // checked and one run reports all the misplaced ones.
        for (const Line& l : c.lines) {
            ExpectAt(page, QString::fromUtf8(l.word), l.x, l.y);
            if (l.also) {
                EXPECT_TRUE(Find(page, QString::fromUtf8(l.also), l.y)) << l.also << ": " << Around(page, l.y).toStdString();
            }
        }
    }
}

TEST_F(PrintTest, ANeverShownServoPagePrintsInTheLanguage)
{
    // The language has to be set before the page is printed, as the captions expected below are
    // the English ones.
    WriteLanguage(1);
    Place(2, TModel::KXMCard, QStringLiteral("AXIS"));
    const Page page = PrintSlot(2);
    // The page is already read back, so French can return before the checks, whatever their
    // outcome.
    WriteLanguage(0);
    ExpectAt(page, QStringLiteral("Axis"), 0.1, 0.17);
    ExpectAt(page, QStringLiteral("Control"), 0.1, 0.65);
    EXPECT_TRUE(Find(page, QStringLiteral("Immediate"), 0.38)) << Around(page, 0.38).toStdString();
    // Words are compared whole, so the colon attached to the caption is part of the expected text.
    ExpectAt(page, QStringLiteral("Unit:"), 0.2, 0.2);
}
