// The generated task text against tables written from the drawing's rules by
// hand: equations of series and parallel contacts, the statements of every
// coil kind, contact source, timer and counter case, the skeleton's sections,
// and each refusal with its code and place.
#include "ladder/GeneReport.h"
#include "ladder/LadderTexts.h"
#include "model/services/Language.h"
#include "tests/ladder/LadderCases.h"
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>
#include <algorithm>
#include <functional>

// Texts in test failures.
inline void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }

namespace {

// A banner line is an apostrophe and 61 dashes, 62 characters in all. The skeleton test compares
// whole lines, so the count has to match exactly.
const QString kBanner = QStringLiteral("'") + QString(61, QLatin1Char('-'));

// Puts a bar at the end of each line but the last, so trailing spaces and empty lines can be seen
// in a failure message.
std::string show(const QStringList& lines) { return lines.join(QStringLiteral("|\n")).toStdString(); }

// The lines of network n: from its label to the comment of the next one.
QStringList networkLines(const Generated& g, int n)
{
    // Returns only the statements, without the label. In a text with the labels at indices 3 and
    // 8, the three comment lines of network 2 start at 8 - 3 = 5, so mid(4, 1) gives the single
    // line between them.
    const QStringList eq = g.equations();
    const int label = eq.indexOf(QStringLiteral("Label%1:").arg(n));
    // A label that was never written gives an empty list, so the comparison in the caller fails
    // there instead of reading from a wrong index.
    if (label < 0)
        return {};
    // The last network has no following label and runs to the end of the equations. Otherwise
    // three lines are taken off, because each network opens with three comment lines even when its
    // comment is empty.
    const int next = eq.indexOf(QStringLiteral("Label%1:").arg(n + 1));
    const int end = next < 0 ? int(eq.size()) : next - 3;
    return eq.mid(label + 1, end - label - 1);
}

// ---------------------------------------------------------------- equations
// Each case's network 1, line by line.
void runStatementCases(const std::vector<LadderCase>& cases)
{
    // The cases share one test, so the trace name is what tells which of them failed. A refusal
    // ends this helper at once through the ASSERT, and the cases after it are not run; a wrong
    // text only records a failure and the loop goes on.
    for (const LadderCase& c : cases) {
        SCOPED_TRACE(c.name);
        Diagram d(2);
        drawCase(c, d);
        const Generated g = generate(d);
        ASSERT_FALSE(g.result.Refuse) << g.result.Code << " net " << g.result.Net;
        EXPECT_EQ(networkLines(g, 1), c.expected) << show(networkLines(g, 1));
    }
}

TEST(LadderEquations, SeriesAndParallelContactsGiveAndTermsAndOrGroups)
{
    runStatementCases(equationCases());
}

TEST(LadderEquations, TheWorkedSealInGivesItsExpression)
{
    Diagram d;
    d.comment(1, "Seal-in");
    d.contact(1, 1, "Start").contact(1, 2, "Stop", TContactType::NF).parallel(1, 2).links(1, 3, 10).coil(1, "Motor");
    d.contact(2, 1, "Motor", TContactType::NO, Tsource::SORTIE);
    const Generated g = generate(d);
    ASSERT_FALSE(g.result.Refuse);
    EXPECT_EQ(g.equations(), (QStringList{"  '", "  'Seal-in", "  '", "Label1:",
                                          "  MotorOCrt~=Not StopICrt~ And (StartICrt~ Or MotorOCrt~)"}));
}

struct RefusalCase {
    const char* name;
    int networks;
    std::function<void(Diagram&)> draw;
    // Rows run on through the whole diagram: network 2 starts at row 7 and network 3 at row 13.
    // For an open wire the column names the joint to the right of that column, with 0 for the rail
    // itself; for a missing name it is the cell of the element.
    int code, row, col, net;   // row and col only for codes 0 and 2
};

TEST(LadderEquations, WiringFaultsAreRefusedWithTheirCodeAndPlace)
{
    // Each drawing breaks one rule, and its numbers are code, row, column and network. The zeros
    // for row and column under codes 1, 3 and 4 are fillers that the loop below does not compare.
    const RefusalCase cases[] = {
        {"a contact whose right end touches nothing", 1,
         [](Diagram& d) { d.contact(1, 1, "A").coil(1, "Q"); }, 0, 1, 1, 1},
        {"a timer whose lower row starts at the rail", 1,
         [](Diagram& d) { d.timer(1, 1, "T1", 3, "s").links(1, 4, 10).coil(1, "Q"); }, 0, 2, 0, 1},
        {"open wire in the second network", 2,
         [](Diagram& d) {
             // Network 1 is complete, so the refusal has to come from network 2. The links of row
             // 8 end after column 4 and the coil stands in column 11, which leaves the joint to
             // the right of column 4 open: row 8, column 4.
             d.contact(1, 1, "A").links(1, 2, 10).coil(1, "Q");
             d.contact(8, 1, "B").links(8, 2, 4).coil(8, "R");
         },
         0, 8, 4, 2},
        {"a timer output in parallel with a contact", 1,
         [](Diagram& d) {
             // The timer fills columns 2 to 4, so its output is at column 5. Row 3 brings contact
             // B to the same point through the two vertical links, and a block's output cannot be
             // joined with another branch there.
             d.contact(1, 1, "X").timer(1, 2, "T1", 3, "s").links(1, 5, 10).coil(1, "Q");
             d.contact(3, 1, "B").links(3, 2, 4).parallel(1, 5).parallel(2, 5);
         },
         1, 0, 0, 1},
        {"a timer whose input is wired to nothing", 1,
         [](Diagram& d) { d.timer(1, 2, "T1", 3, "s").links(1, 5, 10).coil(1, "Q"); }, 1, 0, 0, 1},
        {"a contact without a name", 1,
         [](Diagram& d) { d.contact(1, 1, "A").contact(2, 3, "").links(1, 2, 10).coil(1, "Q"); }, 2, 2, 3, 1},
        {"a coil without a name in the last row", 2,
         [](Diagram& d) { d.links(1, 1, 10).coil(1, "Q").coil(11, ""); }, 2, 11, 11, 2},
        {"an empty network", 1, [](Diagram&) {}, 3, 0, 0, 1},
        {"a network of contacts only", 1,
         [](Diagram& d) { d.contact(1, 1, "A").contact(2, 1, "B").parallel(1, 2); }, 3, 0, 0, 1},
        {"coils fed differently", 1,
         [](Diagram& d) {
             // Each coil has a sound expression of its own, but the coils of one network must
             // share the same feed. The fault therefore belongs to the network and has no cell.
             d.contact(1, 1, "A").links(1, 2, 10).coil(1, "Q1");
             d.contact(2, 1, "B").links(2, 2, 10).coil(2, "Q2");
         },
         4, 0, 0, 1},
    };
    for (const RefusalCase& c : cases) {
        SCOPED_TRACE(c.name);
        Diagram d(c.networks);
        c.draw(d);
        const Generated g = generate(d);
        // The ASSERT stops the test at the first drawing that is wrongly accepted and prints the
        // text generated for it.
        ASSERT_TRUE(g.result.Refuse) << show(g.lines());
        EXPECT_EQ(g.result.Code, c.code);
        EXPECT_EQ(g.result.Net, c.net);
        // Only these two codes point at a place in the drawing; the others blame the network as a
        // whole.
        if (c.code == genecode::OpenWire || c.code == genecode::NoName) {
            EXPECT_EQ(g.result.Row, c.row);
            EXPECT_EQ(g.result.Col, c.col);
        }
        // Names are checked before the first line is written, so a missing name leaves no text at
        // all, while the other faults show up with the text already begun. The nameless contact in
        // row 2 is also wired to nothing, and still the name is what gets reported.
        EXPECT_EQ(g.textStarted, c.code != genecode::NoName);
    }
}

TEST(LadderEquations, ARefusedNetworkKeepsWhatItWroteAndNothingFollows)
{
    Diagram d(2);
    d.contact(1, 1, "A").links(1, 2, 10).coil(1, "Q");
    // Network 2 has a comment but no elements. Its comment lines and label are written before the
    // missing coil is noticed, so they are the last lines of the text and no output section
    // follows them.
    d.comment(2, "Empty");
    const Generated g = generate(d);
    ASSERT_TRUE(g.result.Refuse);
    EXPECT_EQ(g.result.Code, genecode::NoCoil);
    EXPECT_EQ(g.result.Net, 2);
    const QStringList lines = g.lines();
    EXPECT_EQ(lines.mid(lines.size() - 5), (QStringList{"  QOCrt~=AICrt~", "  '", "  'Empty", "  '", "Label2:"}));
    // Two coils fed differently: the first coil's statement stays written.
    Diagram two;
    // The feeds are compared only when the second coil is reached, so Q1 already has its statement
    // and Q2 gets none.
    two.contact(1, 1, "A").links(1, 2, 10).coil(1, "Q1").contact(2, 1, "B").links(2, 2, 10).coil(2, "Q2");
    EXPECT_EQ(generate(two).lines().back(), "  Q1OCrt~=AICrt~");
}

// ---------------------------------------------------------------- loops
TEST(LadderEquations, LoopsOfLinksAndBlocksWiredToThemselvesAreRefusedNotRecursedForever)
{
    // Links along row 1, down at column 3, left along row 2 and up at column
    // 2 back onto row 1's links: the search would go round for ever.
    Diagram links;
    // The single link at row 2, column 2 closes a ring with the link above it, through the
    // vertical links on both its sides. A search that did not remember where it had been would
    // recurse until the stack ran out, so the test would crash rather than fail.
    links.contact(1, 1, "A").links(1, 2, 10).coil(1, "Q").parallel(1, 2).parallel(1, 3).links(2, 2, 2);
    Generated g = generate(links);
    ASSERT_TRUE(g.result.Refuse);
    EXPECT_EQ(g.result.Code, genecode::NoExpression);
    EXPECT_EQ(g.result.Net, 1);

    // A timer whose output, down two rows and back left along row 3, climbs
    // to its own input.
    Diagram timer;
    // The timer covers columns 2 to 4 and its output leaves at column 5, so the wire that comes
    // back along row 3 spans the same columns under the block.
    timer.contact(1, 1, "X").timer(1, 2, "T1", 1, "s").links(1, 5, 10).coil(1, "Q");
    timer.parallel(1, 5).parallel(2, 5).links(3, 2, 4);
    // These two flags at column 2 carry the wire from row 3 up through row 2 to the timer's input.
    // The timer would then need its own output to work out its input.
    timer.at(3, 2).Lienparallelehaut = true;
    timer.at(2, 2).Lienparallelehaut = true;
    g = generate(timer);
    ASSERT_TRUE(g.result.Refuse);
    EXPECT_EQ(g.result.Code, genecode::NoExpression);

    // Without the climb, row 3's left end leads nowhere.
    timer.at(3, 2).Lienparallelehaut = false;
    // Clearing the flag of row 3 alone is enough to cut the ring. What is left is a wire with a
    // loose left end at column 2, reported as the joint to the right of column 1, so the code
    // changes from a missing expression to an open wire.
    g = generate(timer);
    ASSERT_TRUE(g.result.Refuse);
    EXPECT_EQ(g.result.Code, genecode::OpenWire);
    EXPECT_EQ(g.result.Row, 3);
    EXPECT_EQ(g.result.Col, 1);
}

TEST(LadderEquations, LinesLongerThan255CharactersRefuseTheirNetwork)
{
    const QString longName(100, QLatin1Char('N'));
    Diagram d(2);
    d.contact(1, 1, "A").links(1, 2, 10).coil(1, "Q");
    // Each name takes 100 + 5 characters with its suffix, the two And take 10 and the start of the
    // statement 9: 3 * 105 + 10 + 9 = 334, well over 255.
    d.contact(7, 1, longName).contact(7, 2, QString(100, QLatin1Char('M'))).contact(7, 3, QString(100, QLatin1Char('P')));
    d.links(7, 4, 10).coil(7, "R");
    const Generated g = generate(d);
    ASSERT_TRUE(g.result.Refuse);
    EXPECT_EQ(g.result.Code, genecode::NoExpression);
    EXPECT_EQ(g.result.Net, 2);
    // The refused line is left out of the text, so even a refused program holds no line over the
    // limit.
    for (const QString& line : g.lines())
        EXPECT_LE(line.size(), 255);
    // A name that makes a section's line too long is blamed on its network.
    Diagram init(3);
    init.links(1, 1, 10).coil(1, "Q").links(7, 1, 10).coil(7, "R");
    // The input's line in the acquisition section holds the name twice plus 15 other characters,
    // which makes 515 for 250. Sections do not belong to a network, so the generator has to keep
    // track of where the name came from to blame network 3.
    init.contact(13, 1, QString(250, QLatin1Char('I'))).links(13, 2, 10).coil(13, "S");
    const Generated h = generate(init);
    ASSERT_TRUE(h.result.Refuse);
    EXPECT_EQ(h.result.Code, genecode::NoExpression);
    EXPECT_EQ(h.result.Net, 3);
}

// A network's comment is cut to 255 characters on its line; any other line
// that does not fit is refused with the element it comes from and the line.
TEST(LadderEquations, CommentLinesAreCutTo255CharactersAndNeverRefuse)
{
    // The prefix takes 3 characters. A comment of 252 fills the line to exactly 255, one of 253
    // loses its last character and one of 255 its last three.
    for (int length : {252, 253, 255}) {
        SCOPED_TRACE(length);
        QString comment;
        // A changing letter shows a cut at the wrong place, which a row of equal characters could
        // hide.
        for (int i = 0; i < length; ++i)
            comment += QChar(u'a' + i % 26);
        Diagram d;
        d.comment(1, comment).contact(1, 1, "A").links(1, 2, 10).coil(1, "Q");
        const Generated g = generate(d);
        ASSERT_FALSE(g.result.Refuse) << g.result.Code;
        const QStringList eq = g.equations();
        // Guards the fixed indices below: a comment block of three lines, then the label at index
        // 3.
        ASSERT_GE(eq.size(), 4);
        EXPECT_EQ(eq[1], ("  '" + comment).left(255));
        EXPECT_EQ(eq[3], "Label1:");
        // The last line of the program proves that generation ran through to the end after the
        // cut.
        EXPECT_TRUE(g.lines().endsWith("End Prog"));
    }
}

struct TooLongCase {
    const char* name;
    std::function<void(Diagram&)> draw;   // network 2 of a diagram of 2
    int eltRow, eltCol;                   // -1: no refusal
    const char* lineStart;                // the refused line begins so
};

TEST(LadderEquations, ALineTooLongIsRefusedWithItsElementAndLine)
{
    // An action is indented by 4 behind a contact, inside its If, and by 2 when it hangs directly
    // on the rail. The longest that fit are therefore 251 and 253 characters.
    const QString action251(251, QLatin1Char('x')), action252(252, QLatin1Char('x'));
    const QString name(120, QLatin1Char('N'));
    // The cases come in pairs around the limit where one exists. A condition has 12 characters
    // around it, so 243 gives 255. A plain input's longest line is 2 * n + 15, which is 255 for
    // 120 and 257 for 121. A rising edge line names the input three times, 3 * n + 30, which is
    // 258 for 76.
    const TooLongCase cases[] = {
        {"an action of 251 behind a contact", [&](Diagram& d) { d.contact(7, 1, "A").links(7, 2, 10).action(7, action251); },
         -1, -1, ""},
        {"an action of 252 behind a contact", [&](Diagram& d) { d.contact(7, 1, "A").links(7, 2, 10).action(7, action252); },
         7, 11, "    xxx"},
        {"an action of 253 from the rail", [&](Diagram& d) { d.links(7, 1, 10).action(7, QString(253, 'x')); }, -1, -1, ""},
        {"an action of 254 from the rail", [&](Diagram& d) { d.links(7, 1, 10).action(7, QString(254, 'x')); }, 7, 11,
         "  xxx"},
        {"a condition of 243", [&](Diagram& d) { d.condition(7, 1, QString(243, 'c')).links(7, 2, 10).coil(7, "R"); },
         -1, -1, ""},
        {"a condition of 244", [&](Diagram& d) { d.condition(7, 1, QString(244, 'c')).links(7, 2, 10).coil(7, "R"); },
         7, 1, "  If (ccc"},
        {"an input of 120 on a plain contact", [&](Diagram& d) { d.contact(7, 1, name).links(7, 2, 10).coil(7, "R"); },
         -1, -1, ""},
        {"an input of 121 on a plain contact",
         [&](Diagram& d) { d.contact(7, 1, name + "N").links(7, 2, 10).coil(7, "R"); }, 7, 1, "    NNN"},
        {"an input of 76 on a rising edge contact",
         [&](Diagram& d) { d.contact(7, 1, QString(76, 'N'), TContactType::FP).links(7, 2, 10).coil(7, "R"); }, 7, 1,
         "    NNN"},
        {"an expression of three names of 100", [&](Diagram& d) {
             // No name is too long by itself here; only the sum is, so the blame goes to the coil
             // whose statement it is, at column 11. The refused line starts with S because the
             // contact nearest the coil is written first.
             d.contact(7, 1, QString(100, 'M')).contact(7, 2, QString(100, 'P')).contact(7, 3, QString(100, 'S'));
             d.links(7, 4, 10).coil(7, "R");
         }, 7, 11, "  ROCrt~=SSS"},
    };
    for (const TooLongCase& c : cases) {
        SCOPED_TRACE(c.name);
        Diagram d(2);
        d.contact(1, 1, "A").links(1, 2, 10).coil(1, "Q");
        c.draw(d);
        const Generated g = generate(d);
        // A negative row marks a text that must just fit: it has to pass, and no line may exceed
        // the limit.
        if (c.eltRow < 0) {
            EXPECT_FALSE(g.result.Refuse) << g.result.Line.toStdString();
            for (const QString& line : g.lines())
                EXPECT_LE(line.size(), 255);
            continue;
        }
        ASSERT_TRUE(g.result.Refuse);
        EXPECT_EQ(g.result.Code, genecode::NoExpression);
        EXPECT_EQ(g.result.Net, 2);
        EXPECT_EQ(g.result.EltRow, c.eltRow);
        EXPECT_EQ(g.result.EltCol, c.eltCol);
        // The result carries the line at its full length, not cut to the limit, and that line must
        // not be found in the text.
        EXPECT_GT(g.result.Line.size(), 255);
        EXPECT_TRUE(g.result.Line.startsWith(QLatin1String(c.lineStart))) << g.result.Line.toStdString();
        EXPECT_FALSE(g.lines().contains(g.result.Line));
    }
}

// A line of local bits in series that cannot fit is refused with the whole
// line it would have been, so the length the close shows is the real one and
// shorter names show a shorter line.
TEST(LadderEquations, ARefusedSeriesOfLocalBitsNamesItsWholeLine)
{
    for (int length : {76, 60, 40}) {
        SCOPED_TRACE(length);
        Diagram d(2);
        d.contact(1, 1, "A").links(1, 2, 10).coil(1, "Q");
        QStringList terms;
        for (int k = 0; k < 9; ++k) {
            // A local bit's contact holds only the index as its text; the name that reaches the
            // generated line comes from the table of local names. The nine names differ by letter,
            // so a wrong order would show.
            d.locals[k] = QString(length, QChar(u'a' + k));
            d.contact(7, k + 1, QString::number(k), TContactType::NO, Tsource::VAR_LOC);
            // Prepending mirrors the walk from the coil back to the rail: the contact of column 9
            // comes first in the line.
            terms.prepend(d.locals[k] + "LCrt~");
        }
        d.links(7, 10, 10).coil(7, "R");
        // With n characters a name, the line has 9 * (n + 5) + 8 * 5 + 9 = 9 * n + 94 characters:
        // 778, 634 and 454 for the three lengths, all beyond the limit.
        const QString whole = "  ROCrt~=" + terms.join(" And ");
        ASSERT_GT(whole.size(), 255);
        const Generated g = generate(d);
        ASSERT_TRUE(g.result.Refuse);
        EXPECT_EQ(g.result.Code, genecode::NoExpression);
        EXPECT_EQ(g.result.Net, 2);
        EXPECT_EQ(g.result.EltRow, 7);
        EXPECT_EQ(g.result.EltCol, 11);
        EXPECT_EQ(g.result.Line, whole);
        // The message shown to the user must quote that same length, so a user who shortens names
        // sees the number go down.
        EXPECT_TRUE(GenerationRefusalText(g.result, d.table(), d.locals)
                        .contains(ReadString(ladtext::LineTooLong).arg(whole.size())));
    }
}

// The rooms the editor gives names and texts are what the generated lines
// leave them where the diagram uses them worst: the longest passes with a
// line of 253 to 255 characters, one character more is refused.
TEST(LadderEquations, TheEditorsRoomsAreWhatTheLinesLeave)
{
    struct RoomCase {
        const char* name;
        // The room is asked from the generator when the table is built, so a changed line format
        // has to be matched by a changed room or the loop below fails on one side.
        int room;
        std::function<void(Diagram&, const QString&)> draw;   // network 2 of 2
    };
    const RoomCase cases[] = {
        {"an input on a rising edge contact", TGeneCode::NameRoom(Tsource::ENTREE),
         [](Diagram& d, const QString& n) { d.contact(7, 1, n, TContactType::FP).links(7, 2, 10).coil(7, "R"); }},
        {"an output on a falling edge contact", TGeneCode::NameRoom(Tsource::SORTIE),
         [](Diagram& d, const QString& n) {
             d.contact(7, 1, n, TContactType::FN, Tsource::SORTIE).links(7, 2, 10).coil(7, "R");
         }},
        {"a global bit on a rising edge contact", TGeneCode::NameRoom(Tsource::VAR_GLOB),
         [](Diagram& d, const QString& n) {
             d.contact(7, 1, n, TContactType::FP, Tsource::VAR_GLOB).links(7, 2, 10).coil(7, "R");
         }},
        {"a local bit as a coil and on an edge contact", TGeneCode::NameRoom(Tsource::VAR_LOC),
         [](Diagram& d, const QString& n) {
             // The same bit is both contact and coil, so its one name is used in its edge
             // statements as well as in the expression.
             d.locals[0] = n;
             d.contact(7, 1, "0", TContactType::FP, Tsource::VAR_LOC).links(7, 2, 10);
             d.coil(7, "0", TBobineType::SORTIE_NORM, Tsource::VAR_LOC);
         }},
        {"a timer behind a contact", TGeneCode::BlockNameRoom(TBlocType::TIMER),
         [](Diagram& d, const QString& n) { d.contact(7, 1, "X").timer(7, 2, n, 3, "s").links(7, 5, 10).coil(7, "R"); }},
        {"a counter with both inputs", TGeneCode::BlockNameRoom(TBlocType::COUNTER),
         [](Diagram& d, const QString& n) {
             // The counter's second input is on row 8, one below its first. Wiring both gives the
             // longest lines a counter's name can appear in here.
             d.contact(7, 1, "X").contact(8, 1, "Rst").counter(7, 2, n, 3, TCount::Compteur).links(7, 5, 10).coil(7, "R");
         }},
        {"an action behind a contact", TGeneCode::ActionTextRoom(),
         [](Diagram& d, const QString& n) { d.contact(7, 1, "X").links(7, 2, 10).action(7, n); }},
        {"a condition", TGeneCode::ConditionTextRoom(),
         [](Diagram& d, const QString& n) { d.condition(7, 1, n).links(7, 2, 10).coil(7, "R"); }},
    };
    for (const RoomCase& c : cases) {
        SCOPED_TRACE(c.name);
        for (int length : {c.room, c.room + 1}) {
            SCOPED_TRACE(length);
            Diagram d(2);
            d.contact(1, 1, "A").links(1, 2, 10).coil(1, "Q");
            c.draw(d, QString(length, QLatin1Char('n')));
            const Generated g = generate(d);
            int longest = 0;
            for (const QString& line : g.lines())
                longest = std::max(longest, int(line.size()));
            if (length == c.room) {
                EXPECT_FALSE(g.result.Refuse) << g.result.Code << " " << g.result.Line.toStdString();
                // A name may stand three times in one line, and each further character then adds
                // three. The longest name that fits can thus leave up to two characters unused,
                // which is why 253 is enough; a lower value would mean the room is too strict.
                EXPECT_GE(longest, 253);
                EXPECT_LE(longest, 255);
            } else {
                EXPECT_TRUE(g.result.Refuse);
                EXPECT_EQ(g.result.Code, genecode::NoExpression);
                EXPECT_EQ(g.result.Net, 2);
            }
        }
    }
}

// ---------------------------------------------------------------- statements
TEST(LadderStatements, EveryCoilKindOnEverySource)
{
    runStatementCases(coilCases());
}

TEST(LadderStatements, ContactOperandsBySourceAndKind)
{
    runStatementCases(operandCases());
}

TEST(LadderStatements, UnknownSystemBitsAndLocalIndicesAreRefusedAtTheirCell)
{
    struct Bad {
        const char* name;
        Tsource source;
    };
    // One system bit that is not known, then three local indices that cannot be used: one past the
    // table, one that is no number and one below zero.
    for (const Bad& b : {Bad{"Clock2s", Tsource::VAR_SYS}, Bad{"64", Tsource::VAR_LOC}, Bad{"x", Tsource::VAR_LOC},
                         Bad{"-1", Tsource::VAR_LOC}}) {
        SCOPED_TRACE(b.name);
        Diagram d;
        // Links in columns 1 and 2 push the contact to column 3, so the reported column cannot be
        // right by chance of being the first.
        d.links(1, 1, 2).contact(1, 3, b.name, TContactType::NO, b.source).links(1, 4, 10).coil(1, "Q");
        const Generated g = generate(d);
        ASSERT_TRUE(g.result.Refuse);
        EXPECT_EQ(g.result.Code, genecode::NoName);
        EXPECT_EQ(g.result.Row, 1);
        EXPECT_EQ(g.result.Col, 3);
    }
}

TEST(LadderStatements, ThreeTimerCases)
{
    runStatementCases(timerCases());
}

TEST(LadderStatements, FiveCounterCases)
{
    runStatementCases(counterCases());
}

// ---------------------------------------------------------------- skeleton
QStringList header(const char* title) { return {"    '", QStringLiteral("    ") + title, "    '"}; }

// Joins the parts into one flat list, so the expected program can be written section by section.
QStringList lines(std::initializer_list<QStringList> parts)
{
    QStringList out;
    for (const QStringList& p : parts)
        out += p;
    return out;
}

TEST(LadderSkeleton, BothClocksWholeProgram)
{
    Diagram d(2);
    // With both clocks in use, only the half second clock has a time of its own. The one second
    // bit toggles whenever the half second bit falls back to 0, which is every second toggle and
    // so once a second. Since the drawing has no inputs, the two acquisition labels follow each
    // other directly.
    drawBothClocks(d);
    const Generated g = generate(d);
    ASSERT_FALSE(g.result.Refuse);
    const QStringList expected = lines({
        {"Prog", kBanner, "'" + QString(27, ' ') + "INIT", kBanner},
        header("'init of system bits"),
        {"    TIME!=TIMER", "    BK500Time!=TIME!+0.5", "    BK500~=0", "    BK1000~=0"},
        header("'Init of simple input"),
        {"    Q1OCrt~=Out(Q1)", "    Q2OCrt~=Out(Q2)"},
        {"Jump Acq_Jmp", kBanner, "'" + QString(25, ' ') + "READ INPUT...", kBanner, "Acq_Input:", "Acq_Jmp:"},
        header("'Acquisition of simple input"),
        {kBanner, "'" + QString(22, ' ') + "LOGICAL EQUATIONS", kBanner},
        {"  '", "  '", "  '", "Label1:", "  Q1OCrt~=BK500~", "  '", "  '", "  '", "Label2:", "  Q2OCrt~=BK1000~"},
        {kBanner, "'" + QString(24, ' ') + "WRITE OUTPUT...", kBanner, "End_Label:"},
        header("'Write Outputs"),
        {"    Out(Q1)=Q1OCrt~", "    Out(Q2)=Q2OCrt~"},
        header("'Write Global var"),
        {"    '", "    TIME!=TIMER"},
        header("'Update of system bits"),
        {"    If TIME!>BK500Time! Then", "        BK500Time!=TIME!+0.5", "        BK500~=Not BK500~",
         "        If BK500~=0 Then BK1000~= Not BK1000~", "    End If"},
        {"Goto Acq_Input", "", "End Prog"},
    });
    EXPECT_EQ(g.lines(), expected) << show(g.lines());
}

TEST(LadderSkeleton, OneSecondClockAloneAndTheInitialisationBit)
{
    Diagram d;
    drawOneClockAndStartBit(d);
    const Generated g = generate(d);
    ASSERT_FALSE(g.result.Refuse);
    const QStringList all = g.lines();
    const int init = all.indexOf("    'init of system bits");
    ASSERT_GE(init, 0);
    // Alone, the one second clock needs its own time with a step of 1. BitInit is set here and
    // cleared after the outputs are written, so it is true during the first cycle only. The offset
    // of 2 skips the title and the closing line of its header.
    EXPECT_EQ(all.mid(init + 2, 4),
              (QStringList{"    TIME!=TIMER", "    BK1000~=0", "    BK1000Time!=TIME!+1", "    BitInit~=1"}));
    const int update = all.indexOf("    'Update of system bits");
    ASSERT_GE(update, 0);
    EXPECT_EQ(all.mid(update + 2),
              (QStringList{"    If TIME!>BK1000Time! Then", "        BK1000Time!=TIME!+1",
                           "        BK1000~=Not BK1000~", "    End If", "    BitInit~=0", "Goto Acq_Input", "",
                           "End Prog"}));
    EXPECT_EQ(networkLines(g, 1), QStringList{"  QOCrt~=(BK1000~ Or BitInit~)"});
}

TEST(LadderSkeleton, TenNetworksLoopWithGotoElevenWithJump)
{
    // Both sides of the limit: up to ten networks the loop closes with Goto, from eleven on with
    // Jump.
    for (int networks : {10, 11}) {
        Diagram d(networks);
        drawInputsToOutputs(d, networks);
        const Generated g = generate(d);
        ASSERT_FALSE(g.result.Refuse);
        const QStringList all = g.lines();
        EXPECT_EQ(all.mid(all.size() - 3),
                  (QStringList{networks > 10 ? "Jump Acq_Input" : "Goto Acq_Input", "", "End Prog"}));
    }
}

TEST(LadderSkeleton, TimerCounterAndEdgeSections)
{
    Diagram d(3);
    drawSections(d);
    const Generated g = generate(d);
    ASSERT_FALSE(g.result.Refuse) << g.result.Code;
    const QStringList all = g.lines();
    // Collects the lines under a section's title up to the next header or the first line not
    // indented by four spaces, such as a banner, a label or an empty line. A title that is not
    // found gives an empty list, so the comparison fails.
    auto section = [&](const char* title) {
        const int at = all.indexOf(QStringLiteral("    ") + title);
        QStringList out;
        for (int i = at + 2; at >= 0 && i < all.size() && all[i] != "    '" && all[i].startsWith("    "); ++i)
            out << all[i];
        return out;
    };
    EXPECT_EQ(section("'Init Timers variables"),
              (QStringList{"    TIME!=TIMER", "    T1TI~=0", "    T1TO~=0", "    T1TPST!=TIME! + 0.25",
                           "    T1TVal!=0.25"}));
    // The previous value starts equal to the current one, so the counter sees no edge in the first
    // cycle.
    EXPECT_EQ(section("'Init of counters variables"),
              (QStringList{"    C1CCrt~=0", "    C1CLst~=C1CCrt~", "    C1CO~=0", "    C1CRST~=0",
                           "    C1&=Preset"}));
    EXPECT_EQ(section("'Init of simple input"),
              (QStringList{"    QOCrt~=Out(Q)", "    ROCrt~=Out(R)", "    ROLst~=ROCrt~", "    ROPE~=0"}));
    EXPECT_EQ(section("'Init of global bits"),
              (QStringList{"    GGCrt~=G", "    GGLst~=GGCrt~", "    GGNE~=0", "    HGCrt~=H"}));
    EXPECT_EQ(section("'Init of input used on edge"),
              (QStringList{"    XICrt~=Inp(X)", "    XILst~=XICrt~", "    XIPE~=0"}));
    EXPECT_EQ(section("'Init of global var used on edge"),
              (QStringList{"    GGCrt~=G", "    GGLst~=GGCrt~", "    GGNE~=0"}));
    // The old value must be saved before the input is read again, or both would be equal and the
    // edge bit would stay 0. When X goes from 0 to 1, the last value is 0 and the current one 1,
    // so the bit is 1 for that cycle; in the next one both are 1 and it drops.
    EXPECT_EQ(section("'Acquisition of input used on edge"),
              (QStringList{"    XILst~=XICrt~", "    XICrt~=Inp(X)", "    XIPE~=XICrt~ And (Not XILst~)"}));
    // The falling edge swaps the roles: last 1 and current 0 give 1.
    EXPECT_EQ(section("'Acquisition of global var used on edge"),
              (QStringList{"    GGLst~=GGCrt~", "    GGCrt~=G", "    GGNE~=GGLst~ And (Not GGCrt~)"}));
    // Y is used without an edge, so it gets neither a last value nor an edge bit.
    EXPECT_EQ(section("'Acquisition of simple input"), QStringList{"    YICrt~=Inp(Y)"});
    const int presets = all.indexOf("    'Acquisition of global variables of counters and timers");
    ASSERT_GE(presets, 2);
    EXPECT_EQ(all[presets - 2], "");   // a counter comes first: an empty line before the header
    EXPECT_EQ(all[presets + 2], "    C1CSeuil&=Preset");
    EXPECT_EQ(section("'Write Outputs"), (QStringList{"    Out(Q)=QOCrt~", "    Out(R)=ROCrt~"}));
    EXPECT_EQ(section("'Write Global var"), QStringList{"    H=HGCrt~"});
    // The counter compares its input with the value of the cycle before, so it acts on a change
    // from 0 to 1 and not on each cycle in which Y stays on.
    EXPECT_EQ(networkLines(g, 2).mid(0, 3),
              (QStringList{"  C1CLst~=C1CCrt~", "  C1CCrt~=YICrt~", "  If (C1CLst~=0) And (C1CCrt~=1) Then"}));
    EXPECT_EQ(networkLines(g, 3),
              (QStringList{"  HGCrt~=(GGNE~ Or ROPE~)"}));
    const QStringList r = networkLines(g, 2);
    // The edge of an output is worked out right at its coil, not in the acquisition: save the old
    // value, assign the new one, then compare. Network 3 comes later and so reads the edge in the
    // same cycle.
    EXPECT_EQ(r.mid(r.size() - 3), (QStringList{"  ROLst~=ROCrt~", "  ROCrt~=C1CO~", "  ROPE~=Not ROLst~ And ROCrt~"}));
}

TEST(LadderSkeleton, OneInputAndOneOutputGiveTheAlwaysWrittenHeaders)
{
    Diagram d;
    d.contact(1, 1, "A").links(1, 2, 10).coil(1, "Q");
    const QStringList all = generate(d).lines();
    for (const char* title : {"'Init of simple input", "'Acquisition of simple input", "'Write Outputs",
                              "'Write Global var"})
        EXPECT_GE(all.indexOf(QStringLiteral("    ") + title), 0) << title;
    const int global = all.indexOf("    'Write Global var");
    // The drawing writes no global bit and uses no clock, so this header stands empty and the jump
    // back follows it at once, without an update section.
    EXPECT_EQ(all.mid(global + 1), (QStringList{"    '", "Goto Acq_Input", "", "End Prog"}));
}

// Every name that becomes an identifier of the text follows the one name rule
// at the close too (a stored diagram may hold a name no dialog gives today):
// an input's, an output's, a global bit's, a local bit's, a timer's or a
// counter's name that breaks it refuses the generation at its cell, with the
// rule's reason; the same element with a good name generates.
class LadderNameRefusals : public QuilderTest {
protected:
    void SetUp() override
    {
        // The base fixture is set up first, then the language resource is chosen; the reason is
        // checked for being non-empty at the end of the test.
        QuilderTest::SetUp();
        SetLanguageRessource(QStringLiteral("KRDLAD.STR"));   // the reasons' texts
    }
};

TEST_F(LadderNameRefusals, ANameThatBreaksTheNameRuleIsRefusedAtItsCellWithTheReason)
{
    struct Case {
        const char* what;
        std::function<void(Diagram&, const QString&)> draw;
        int col;   // the cell blamed, in row 7
    };
    const Case cases[] = {
        {"an input", [](Diagram& d, const QString& n) { d.contact(7, 1, n).links(7, 2, 10).coil(7, "R"); }, 1},
        {"an output", [](Diagram& d, const QString& n) { d.contact(7, 1, "X").links(7, 2, 10).coil(7, n); }, 11},
        {"a global bit",
         [](Diagram& d, const QString& n) { d.contact(7, 1, n, TContactType::NO, Tsource::VAR_GLOB).links(7, 2, 10).coil(7, "R"); },
         1},
        {"a local bit",
         [](Diagram& d, const QString& n) {
             // The coil refers to the bit by its index 5 while the faulty name is in the local
             // table, yet the refusal has to point at the cell that uses it.
             d.locals[5] = n;
             d.contact(7, 1, "X").links(7, 2, 10).coil(7, "5", TBobineType::SORTIE_NORM, Tsource::VAR_LOC);
         },
         11},
        {"a timer", [](Diagram& d, const QString& n) { d.contact(7, 1, "X").timer(7, 2, n, 3, "s").links(7, 5, 10).coil(7, "R"); }, 2},
        {"a counter",
         [](Diagram& d, const QString& n) { d.contact(7, 1, "X").counter(7, 2, n, 3, TCount::Compteur).links(7, 5, 10).coil(7, "R"); },
         2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A hyphen, a space and a leading digit break the rule, and CanLocal is refused although
        // it consists of letters only. Start_1 is the control: the same drawing with a good name
        // must generate, so the refusals come from the name and not from the wiring.
        for (const char* name : {"Start-1", "Timer 1", "1T", "CanLocal", "Start_1"}) {
            SCOPED_TRACE(name);
            Diagram d(2);
            d.contact(1, 1, "A").links(1, 2, 10).coil(1, "Q");
            c.draw(d, QString::fromLatin1(name));
            const Generated g = generate(d);
            if (QLatin1String(name) == QLatin1String("Start_1")) {
                EXPECT_FALSE(g.result.Refuse);
                continue;
            }
            EXPECT_TRUE(g.result.Refuse);
            EXPECT_EQ(g.result.Code, genecode::NoName);
            EXPECT_EQ(g.result.Row, 7);
            EXPECT_EQ(g.result.Col, c.col);
            EXPECT_FALSE(g.result.NameReason.isEmpty());
        }
    }
}

} // namespace
