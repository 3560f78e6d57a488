// The generated task text against tables written from the drawing's rules by
// hand: equations of series and parallel contacts, the statements of every
// coil kind, contact source, timer and counter case, the skeleton's sections,
// and each refusal with its code and place.
#include "tests/ladder/LadderTestSupport.h"

#include <gtest/gtest.h>
#include <functional>

namespace {

const QString kBanner = QStringLiteral("'") + QString(61, QLatin1Char('-'));

std::string show(const QStringList& lines) { return lines.join(QStringLiteral("|\n")).toStdString(); }

// The lines of network n: from its label to the comment of the next one.
QStringList networkLines(const Generated& g, int n)
{
    const QStringList eq = g.equations();
    const int label = eq.indexOf(QStringLiteral("Label%1:").arg(n));
    if (label < 0)
        return {};
    const int next = eq.indexOf(QStringLiteral("Label%1:").arg(n + 1));
    const int end = next < 0 ? int(eq.size()) : next - 3;
    return eq.mid(label + 1, end - label - 1);
}

// ---------------------------------------------------------------- equations
struct EquationCase {
    const char* name;
    std::function<void(Diagram&)> draw;
    QString expected;   // the coil Q's statement
};

TEST(LadderEquations, SeriesAndParallelContactsGiveAndTermsAndOrGroups)
{
    const EquationCase cases[] = {
        {"series A then B", [](Diagram& d) { d.contact(1, 1, "A").contact(1, 2, "B").links(1, 3, 10).coil(1, "Q"); },
         "  QOCrt~=BICrt~ And AICrt~"},
        {"two in parallel from the rail",
         [](Diagram& d) { d.contact(1, 1, "A").contact(2, 1, "B").parallel(1, 2).links(1, 2, 10).coil(1, "Q"); },
         "  QOCrt~=(AICrt~ Or BICrt~)"},
        {"three in parallel from the rail",
         [](Diagram& d) {
             d.contact(1, 1, "A").contact(2, 1, "B").contact(3, 1, "C").parallel(1, 2).parallel(2, 2);
             d.links(1, 2, 10).coil(1, "Q");
         },
         "  QOCrt~=(AICrt~ Or BICrt~ Or CICrt~)"},
        {"A then B parallel to C",
         [](Diagram& d) {
             d.contact(1, 1, "A").contact(1, 2, "B").contact(2, 2, "C").parallel(1, 2).parallel(1, 3);
             d.links(1, 3, 10).coil(1, "Q");
         },
         "  QOCrt~=(BICrt~ Or CICrt~) And AICrt~"},
        {"links only", [](Diagram& d) { d.links(1, 1, 10).coil(1, "Q"); }, "  QOCrt~=1"},
        {"nothing wired", [](Diagram& d) { d.coil(1, "Q"); }, "  QOCrt~=0"},
    };
    for (const EquationCase& c : cases) {
        SCOPED_TRACE(c.name);
        Diagram d;
        c.draw(d);
        const Generated g = generate(d);
        ASSERT_FALSE(g.result.Refuse) << g.result.Code;
        EXPECT_EQ(networkLines(g, 1), QStringList{c.expected}) << show(g.equations());
    }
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
    int code, row, col, net;   // row and col only for codes 0 and 2
};

TEST(LadderEquations, WiringFaultsAreRefusedWithTheirCodeAndPlace)
{
    const RefusalCase cases[] = {
        {"a contact whose right end touches nothing", 1,
         [](Diagram& d) { d.contact(1, 1, "A").coil(1, "Q"); }, 0, 1, 1, 1},
        {"a timer whose lower row starts at the rail", 1,
         [](Diagram& d) { d.timer(1, 1, "T1", 3, "s").links(1, 4, 10).coil(1, "Q"); }, 0, 2, 0, 1},
        {"open wire in the second network", 2,
         [](Diagram& d) {
             d.contact(1, 1, "A").links(1, 2, 10).coil(1, "Q");
             d.contact(8, 1, "B").links(8, 2, 4).coil(8, "R");
         },
         0, 8, 4, 2},
        {"a timer output in parallel with a contact", 1,
         [](Diagram& d) {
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
        ASSERT_TRUE(g.result.Refuse) << show(g.lines());
        EXPECT_EQ(g.result.Code, c.code);
        EXPECT_EQ(g.result.Net, c.net);
        if (c.code == genecode::OpenWire || c.code == genecode::NoName) {
            EXPECT_EQ(g.result.Row, c.row);
            EXPECT_EQ(g.result.Col, c.col);
        }
        EXPECT_EQ(g.textStarted, c.code != genecode::NoName);
    }
}

TEST(LadderEquations, ARefusedNetworkKeepsWhatItWroteAndNothingFollows)
{
    Diagram d(2);
    d.contact(1, 1, "A").links(1, 2, 10).coil(1, "Q");
    d.comment(2, "Empty");
    const Generated g = generate(d);
    ASSERT_TRUE(g.result.Refuse);
    EXPECT_EQ(g.result.Code, genecode::NoCoil);
    EXPECT_EQ(g.result.Net, 2);
    const QStringList lines = g.lines();
    EXPECT_EQ(lines.mid(lines.size() - 5), (QStringList{"  QOCrt~=AICrt~", "  '", "  'Empty", "  '", "Label2:"}));
    // Two coils fed differently: the first coil's statement stays written.
    Diagram two;
    two.contact(1, 1, "A").links(1, 2, 10).coil(1, "Q1").contact(2, 1, "B").links(2, 2, 10).coil(2, "Q2");
    EXPECT_EQ(generate(two).lines().back(), "  Q1OCrt~=AICrt~");
}

// ---------------------------------------------------------------- loops
TEST(LadderEquations, LoopsOfLinksAndBlocksWiredToThemselvesAreRefusedNotRecursedForever)
{
    // Links along row 1, down at column 3, left along row 2 and up at column
    // 2 back onto row 1's links: the search would go round for ever.
    Diagram links;
    links.contact(1, 1, "A").links(1, 2, 10).coil(1, "Q").parallel(1, 2).parallel(1, 3).links(2, 2, 2);
    Generated g = generate(links);
    ASSERT_TRUE(g.result.Refuse);
    EXPECT_EQ(g.result.Code, genecode::NoExpression);
    EXPECT_EQ(g.result.Net, 1);

    // A timer whose output, down two rows and back left along row 3, climbs
    // to its own input.
    Diagram timer;
    timer.contact(1, 1, "X").timer(1, 2, "T1", 1, "s").links(1, 5, 10).coil(1, "Q");
    timer.parallel(1, 5).parallel(2, 5).links(3, 2, 4);
    timer.at(3, 2).Lienparallelehaut = true;
    timer.at(2, 2).Lienparallelehaut = true;
    g = generate(timer);
    ASSERT_TRUE(g.result.Refuse);
    EXPECT_EQ(g.result.Code, genecode::NoExpression);

    // Without the climb, row 3's left end leads nowhere.
    timer.at(3, 2).Lienparallelehaut = false;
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
    d.contact(7, 1, longName).contact(7, 2, QString(100, QLatin1Char('M'))).contact(7, 3, QString(100, QLatin1Char('P')));
    d.links(7, 4, 10).coil(7, "R");
    const Generated g = generate(d);
    ASSERT_TRUE(g.result.Refuse);
    EXPECT_EQ(g.result.Code, genecode::NoExpression);
    EXPECT_EQ(g.result.Net, 2);
    for (const QString& line : g.lines())
        EXPECT_LE(line.size(), 255);
    // A name that makes a section's line too long is blamed on its network.
    Diagram init(3);
    init.links(1, 1, 10).coil(1, "Q").links(7, 1, 10).coil(7, "R");
    init.contact(13, 1, QString(250, QLatin1Char('I'))).links(13, 2, 10).coil(13, "S");
    const Generated h = generate(init);
    ASSERT_TRUE(h.result.Refuse);
    EXPECT_EQ(h.result.Code, genecode::NoExpression);
    EXPECT_EQ(h.result.Net, 3);
}

// ---------------------------------------------------------------- statements
struct StatementCase {
    const char* name;
    std::function<void(Diagram&)> draw;
    QStringList expected;   // network 1's statements
};

void runStatementCases(const std::vector<StatementCase>& cases)
{
    for (const StatementCase& c : cases) {
        SCOPED_TRACE(c.name);
        Diagram d(2);
        c.draw(d);
        if (d.at(7, 11).CellType == TCellType::Aucun)
            d.links(7, 1, 10).coil(7, "Z");   // network 2 keeps its own coil
        const Generated g = generate(d);
        ASSERT_FALSE(g.result.Refuse) << g.result.Code << " net " << g.result.Net;
        EXPECT_EQ(networkLines(g, 1), c.expected) << show(networkLines(g, 1));
    }
}

void feed(Diagram& d) { d.contact(1, 1, "A").links(1, 2, 10); }

TEST(LadderStatements, EveryCoilKindOnEverySource)
{
    runStatementCases({
        {"normal coil on an output", [](Diagram& d) { feed(d); d.coil(1, "Q"); }, {"  QOCrt~=AICrt~"}},
        {"inverted coil on an output",
         [](Diagram& d) { feed(d); d.coil(1, "Q", TBobineType::SORTIE_INV); }, {"  QOCrt~=Not (AICrt~)"}},
        {"set coil on a global bit also used on a rising edge",
         [](Diagram& d) {
             feed(d);
             d.coil(1, "B", TBobineType::ACTION_SET, Tsource::VAR_GLOB);
             d.contact(7, 1, "B", TContactType::FP, Tsource::VAR_GLOB).links(7, 2, 10).coil(7, "Z");
         },
         {"  BGLst~=BGCrt~", "  If AICrt~ Then", "    BGCrt~=1", "  End If", "  BGPE~=Not BGLst~ And BGCrt~"}},
        {"reset coil on a local bit",
         [](Diagram& d) { feed(d); d.coil(1, "5", TBobineType::ACTION_RESET, Tsource::VAR_LOC); },
         {"  If AICrt~ Then", "    Bit5LCrt~=0", "  End If"}},
        {"normal coil on an output also used on a falling edge",
         [](Diagram& d) {
             feed(d);
             d.coil(1, "Q");
             d.contact(7, 1, "Q", TContactType::FN, Tsource::SORTIE).links(7, 2, 10).coil(7, "Z");
         },
         {"  QOLst~=QOCrt~", "  QOCrt~=AICrt~", "  QONE~=Not QOCrt~ And QOLst~"}},
        {"coil on an input writes nothing",
         [](Diagram& d) { feed(d); d.coil(1, "I", TBobineType::SORTIE_NORM, Tsource::ENTREE); }, {}},
        {"coil on a system bit writes nothing",
         [](Diagram& d) { feed(d); d.coil(1, "InitBit", TBobineType::SORTIE_NORM, Tsource::VAR_SYS); }, {}},
        {"action wired from the rail", [](Diagram& d) { d.links(1, 1, 10).action(1, "A%=1"); }, {"  A%=1"}},
        {"action behind a contact", [](Diagram& d) { feed(d); d.action(1, "A%=1"); },
         {"  If AICrt~ then", "    A%=1", "  End If"}},
        {"condition in series", [](Diagram& d) { d.condition(1, 1, "A%>3").links(1, 2, 10).coil(1, "Q"); },
         {"  If (A%>3) Then", "    Condition1~=1", "  Else", "    Condition1~=0", "  End If",
          "  QOCrt~=Condition1~"}},
    });
}

TEST(LadderStatements, ContactOperandsBySourceAndKind)
{
    struct Operand {
        const char* name;
        Tsource source;
        TContactType type;
        const char* text;
    };
    const Operand operands[] = {
        {"A", Tsource::ENTREE, TContactType::NO, "AICrt~"},
        {"A", Tsource::ENTREE, TContactType::NF, "Not AICrt~"},
        {"A", Tsource::ENTREE, TContactType::FP, "AIPE~"},
        {"A", Tsource::ENTREE, TContactType::FN, "AINE~"},
        {"O", Tsource::SORTIE, TContactType::NF, "Not OOCrt~"},
        {"O", Tsource::SORTIE, TContactType::FP, "OOPE~"},
        {"G", Tsource::VAR_GLOB, TContactType::NO, "GGCrt~"},
        {"G", Tsource::VAR_GLOB, TContactType::FN, "GGNE~"},
        {"7", Tsource::VAR_LOC, TContactType::NF, "Not Bit7LCrt~"},
        {"63", Tsource::VAR_LOC, TContactType::FP, "Bit63LPE~"},
        {"InitBit", Tsource::VAR_SYS, TContactType::NO, "BitInit~"},
        {"Clock500ms", Tsource::VAR_SYS, TContactType::NF, "Not BK500~"},
        {"Clock500ms", Tsource::VAR_SYS, TContactType::FP, "BK500~"},
        {"Horloge1s", Tsource::VAR_SYS, TContactType::FN, "BK1000~"},   // the other language's name
    };
    for (const Operand& o : operands) {
        SCOPED_TRACE(std::string(o.name) + " " + o.text);
        Diagram d;
        d.contact(1, 1, o.name, o.type, o.source).links(1, 2, 10).coil(1, "Q");
        const Generated g = generate(d);
        ASSERT_FALSE(g.result.Refuse);
        EXPECT_EQ(networkLines(g, 1), QStringList{QStringLiteral("  QOCrt~=") + o.text});
    }
}

TEST(LadderStatements, UnknownSystemBitsAndLocalIndicesAreRefusedAtTheirCell)
{
    struct Bad {
        const char* name;
        Tsource source;
    };
    for (const Bad& b : {Bad{"Clock2s", Tsource::VAR_SYS}, Bad{"64", Tsource::VAR_LOC}, Bad{"x", Tsource::VAR_LOC},
                         Bad{"-1", Tsource::VAR_LOC}}) {
        SCOPED_TRACE(b.name);
        Diagram d;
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
    const QStringList running = {"  If TIME!>=T1TPST! Then", "    T1TO~=1", "    T1TVal!=0", "  Else",
                                 "    T1TO~=0", "    T1TVal!=T1TPST!-TIME!", "  End If"};
    runStatementCases({
        {"input from the rail, preset 3 s",
         [](Diagram& d) { d.links(1, 1, 1).timer(1, 2, "T1", 3, "s").links(1, 5, 10).coil(1, "Q"); },
         running + QStringList{"  QOCrt~=T1TO~"}},
        {"input behind a contact, preset 1500 ms",
         [](Diagram& d) { d.contact(1, 1, "X").timer(1, 2, "T1", 1500, "ms").links(1, 5, 10).coil(1, "Q"); },
         QStringList{"  T1TI~=XICrt~", "  If Not T1TI~ Then", "    T1TPST!=TIME!+1.5", "    T1TVal!=1.5",
                     "    T1TO~=0", "  Else", "    If TIME!>=T1TPST! Then", "      T1TO~=1", "      T1TVal!=0",
                     "    Else", "      T1TO~=0", "      T1TVal!=T1TPST!-TIME!", "    End If", "  End If",
                     "  QOCrt~=T1TO~"}},
        {"preset from a variable, 2 mn ignored",
         [](Diagram& d) { d.contact(1, 1, "X").timer(1, 2, "T1", 2, "mn", "Delay").links(1, 5, 10).coil(1, "Q"); },
         QStringList{"  T1TI~=XICrt~", "  If Not T1TI~ Then", "    T1TPST!=TIME!+Delay", "    T1TVal!=Delay",
                     "    T1TO~=0", "  Else", "    If TIME!>=T1TPST! Then", "      T1TO~=1", "      T1TVal!=0",
                     "    Else", "      T1TO~=0", "      T1TVal!=T1TPST!-TIME!", "    End If", "  End If",
                     "  QOCrt~=T1TO~"}},
    });
}

TEST(LadderStatements, FiveCounterCases)
{
    const QStringList up = {"  If C1&>=3 Then", "    C1CO~=1", "  Else", "    C1CO~=0", "  End If", "  QOCrt~=C1CO~"};
    auto counter = [](Diagram& d, TCount direction, int32_t preset) {
        d.counter(1, 2, "C1", preset, direction).links(1, 5, 10).coil(1, "Q");
    };
    runStatementCases({
        {"reset from the rail",
         [&](Diagram& d) { counter(d, TCount::Compteur, 3); d.contact(1, 1, "X").links(2, 1, 1); },
         QStringList{"  C1&=0"} + up},
        {"no reset, count from the rail", [&](Diagram& d) { counter(d, TCount::Compteur, 3); d.links(1, 1, 1); },
         up},
        {"no reset, count behind a contact",
         [&](Diagram& d) { counter(d, TCount::Compteur, 3); d.contact(1, 1, "X"); },
         QStringList{"  C1CLst~=C1CCrt~", "  C1CCrt~=XICrt~", "  If (C1CLst~=0) And (C1CCrt~=1) Then",
                     "    C1&=C1&+1", "  End If"} + up},
        {"reset behind a contact, count from the rail",
         [&](Diagram& d) { counter(d, TCount::Compteur, 3); d.links(1, 1, 1).contact(2, 1, "R"); },
         QStringList{"  C1CRST~=RICrt~", "  If C1CRST~ Then", "    C1&=0", "  End If"} + up},
        {"down counter, both inputs behind contacts",
         [&](Diagram& d) { counter(d, TCount::Decompteur, 5); d.contact(1, 1, "X").contact(2, 1, "R"); },
         QStringList{"  C1CRST~=RICrt~", "  C1CLst~=C1CCrt~", "  C1CCrt~=XICrt~", "  If C1CRST~ Then",
                     "    C1&=5", "  Else", "    If (C1CLst~=0) And (C1CCrt~=1) Then", "      C1&=C1&-1",
                     "    End If", "  End If", "  If C1&<=0 Then", "    C1CO~=1", "  Else", "    C1CO~=0",
                     "  End If", "  QOCrt~=C1CO~"}},
    });
}

// ---------------------------------------------------------------- skeleton
QStringList header(const char* title) { return {"    '", QStringLiteral("    ") + title, "    '"}; }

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
    d.contact(1, 1, "Clock500ms", TContactType::NO, Tsource::VAR_SYS).links(1, 2, 10).coil(1, "Q1");
    d.contact(7, 1, "Clock1s", TContactType::NO, Tsource::VAR_SYS).links(7, 2, 10).coil(7, "Q2");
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
    d.contact(1, 1, "Clock1s", TContactType::NO, Tsource::VAR_SYS).links(1, 2, 10).coil(1, "Q");
    d.contact(2, 1, "BitInit", TContactType::NO, Tsource::VAR_SYS).parallel(1, 2);
    const Generated g = generate(d);
    ASSERT_FALSE(g.result.Refuse);
    const QStringList all = g.lines();
    const int init = all.indexOf("    'init of system bits");
    ASSERT_GE(init, 0);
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
    for (int networks : {10, 11}) {
        Diagram d(networks);
        for (int n = 1; n <= networks; ++n)
            d.contact(headerRowOf(n) + 1, 1, QStringLiteral("I%1").arg(n))
                .links(headerRowOf(n) + 1, 2, 10)
                .coil(headerRowOf(n) + 1, QStringLiteral("Q%1").arg(n));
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
    d.contact(1, 1, "X", TContactType::FP).timer(1, 2, "T1", 250, "ms").links(1, 5, 10).coil(1, "Q");
    d.contact(7, 1, "Y").counter(7, 2, "C1", 4, TCount::Decompteur, "Preset").links(7, 5, 10).coil(7, "R");
    d.contact(13, 1, "G", TContactType::FN, Tsource::VAR_GLOB).links(13, 2, 10);
    d.coil(13, "H", TBobineType::SORTIE_NORM, Tsource::VAR_GLOB);
    d.contact(14, 1, "R", TContactType::FP, Tsource::SORTIE).parallel(13, 2);
    const Generated g = generate(d);
    ASSERT_FALSE(g.result.Refuse) << g.result.Code;
    const QStringList all = g.lines();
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
    EXPECT_EQ(section("'Acquisition of input used on edge"),
              (QStringList{"    XILst~=XICrt~", "    XICrt~=Inp(X)", "    XIPE~=XICrt~ And (Not XILst~)"}));
    EXPECT_EQ(section("'Acquisition of global var used on edge"),
              (QStringList{"    GGLst~=GGCrt~", "    GGCrt~=G", "    GGNE~=GGLst~ And (Not GGCrt~)"}));
    EXPECT_EQ(section("'Acquisition of simple input"), QStringList{"    YICrt~=Inp(Y)"});
    const int presets = all.indexOf("    'Acquisition of global variables of counters and timers");
    ASSERT_GE(presets, 2);
    EXPECT_EQ(all[presets - 2], "");   // a counter comes first: an empty line before the header
    EXPECT_EQ(all[presets + 2], "    C1CSeuil&=Preset");
    EXPECT_EQ(section("'Write Outputs"), (QStringList{"    Out(Q)=QOCrt~", "    Out(R)=ROCrt~"}));
    EXPECT_EQ(section("'Write Global var"), QStringList{"    H=HGCrt~"});
    EXPECT_EQ(networkLines(g, 2).mid(0, 3),
              (QStringList{"  C1CLst~=C1CCrt~", "  C1CCrt~=YICrt~", "  If (C1CLst~=0) And (C1CCrt~=1) Then"}));
    EXPECT_EQ(networkLines(g, 3),
              (QStringList{"  HGCrt~=(GGNE~ Or ROPE~)"}));
    const QStringList r = networkLines(g, 2);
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
    EXPECT_EQ(all.mid(global + 1), (QStringList{"    '", "Goto Acq_Input", "", "End Prog"}));
}

} // namespace
