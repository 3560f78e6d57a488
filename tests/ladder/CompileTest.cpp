// The generated task texts go through the command-line compiler qcompile in
// a fixture project whose rack and variables hold every name they use; the
// worked seal-in runs in the emulator with scripted inputs, its output calls
// following the truth table.
#include "ladder/LadderFile.h"
#include "ladder/LadderForm.h"
#include "ladder/LadderLibrary.h"
#include "ladder/LadderTexts.h"
#include "ladder/PresetInput.h"
#include "model/host/HostContext.h"
#include "model/project/CompileOptionKeys.h"
#include "model/project/ConstList.h"
#include "model/codec/ByteIO.h"
#include "model/project/CardList.h"
#include "model/project/VarList.h"
#include "model/services/Language.h"
#include "platform/MessageService.h"
#include "tests/compiler/front_support.h"
#include "tests/ladder/LadderCases.h"
#include "tests/runtime/Controller.h"

#include <QCoreApplication>
#include <QDir>
#include <algorithm>
#include <limits>

namespace {

uint16_t loopTarget(const TControllerTask& t, const QByteArray& page);

class LadderCompileTest : public FrontProjectTest {
protected:
    // The tasks L0, L1… on the cases' rack and variables compile with
    // qcompile; a refusal is reported with the name of the case it came from.
    void expectEveryTaskCompiles(const std::vector<TaskFixture>& tasks, const QStringList& names)
    {
        writeProject(tasks);
        writeCaseRack();
        writeCaseVariables();
        const ToolRun run = qcompile({prj()});
        QString which;
        for (int i = 0; i < names.size(); ++i)
            if (run.out.startsWith(QStringLiteral("L%1:").arg(i)))
                which = names[i];
        EXPECT_EQ(run.exitCode, 0) << which.toStdString() << ": " << run.out.toStdString() << run.err.toStdString();
    }

    // The ladder task `text` compiled without debug code on the seal-in rack,
    // its page loaded into `emu`: the task record and where its loop starts.
    void compileIntoEmulator(const QByteArray& text, TEmulator& emu, TControllerTask& task, uint16_t& loop)
    {
        writeProject({{"LADDER", text}});
        TCardList rack = sealInRack();
        {
            RecordingMessages boxes;
            ASSERT_TRUE(rack.WriteToFile(prj()));
        }
        TCompilerOptions options;
        options.Debug = TDebug::PasDeDebug;
        const TCompileResult r = compile(QString(), options);
        ASSERT_EQ(r.ErrorText, "") << r.TaskName.toStdString() << ":" << r.ErrorPosition;
        TControllerProject controller;
        ASSERT_EQ(controller.Load(folder(), "LINE"), "");
        const auto& records = controller.Tasks();
        const auto present =
            std::find_if(records.begin(), records.end(), [](const TControllerTask& r) { return r.Present(); });
        ASSERT_NE(present, records.end());
        task = *present;
        const QByteArray page = readFile(folder() + "/LINE.B0" + QString::number(task.PageFlash));
        ASSERT_FALSE(page.isEmpty());
        loop = loopTarget(task, page);
        ASSERT_NE(loop, 0);
        emu.Write(TControllerProject::kFlashSegment, 0, page);
    }

    // A 24-input card and a 16-output card named for the cases.
    void writeCaseRack()
    {
        QStringList inputs = caseInputs(), outputs = caseOutputs();
        for (int i = 1; i <= 11; ++i) {
            inputs << QStringLiteral("I%1").arg(i);
            outputs << QStringLiteral("Q%1").arg(i);
        }
        TCardList rack;
        TCard& in = rack.List[0];
        in.Model = TModel::KXECard;
        in.Name = "INS";
        in.KXE.Bloc1Name = "IB1", in.KXE.Bloc2Name = "IB2", in.KXE.Bloc3Name = "IB3";
        TCard& out = rack.List[1];
        out.Model = TModel::KXGCard;
        out.Name = "OUTS";
        out.KXG.Bloc1Name = "OB1", out.KXG.Bloc2Name = "OB2";
        for (int i = 0; i < inputs.size(); ++i)
            (i < 8 ? in.KXE.Bloc1InputName : i < 16 ? in.KXE.Bloc2InputName : in.KXE.Bloc3InputName)[size_t(i % 8)] =
                inputs[i];
        for (int i = 0; i < outputs.size(); ++i)
            (i < 8 ? out.KXG.Bloc1OutputName : out.KXG.Bloc2OutputName)[size_t(i % 8)] = outputs[i];
        RecordingMessages boxes;
        ASSERT_TRUE(rack.WriteToFile(prj()));
    }

    void writeCaseVariables()
    {
        QByteArray bytes;
        ByteWriter out(bytes);
        auto add = [&](const QString& name, uint8_t type) {
            TVar v;
            v.Name = name;
            v.Size = type;
            v.Len = uint8_t(ElementLength(type));
            v.SetCount(1);
            v.Data = v.NewBlock(1);
            v.writeEntry(out);
        };
        for (const QString& n : caseGlobalBits())
            add(n, 0);
        for (const QString& n : caseGlobalIntegers())
            add(n, 2);
        for (const QString& n : caseGlobalReals())
            add(n, 4);
        writeFile(folder() + "/LINE.VAR", bytes);
    }
};

struct NamedText {
    QString name;
    QByteArray text;
};

QByteArray generated(Diagram& d)
{
    const Generated g = generate(d);
    EXPECT_FALSE(g.result.Refuse) << "code " << g.result.Code << " in network " << g.result.Net;
    return g.bytes;
}

// The skeleton's own diagrams: both clocks, one clock with the start bit, 11
// networks, and timers, counters and edges of every source together.
std::vector<NamedText> skeletonTexts()
{
    struct Skeleton {
        const char* name;
        int networks;
        std::function<void(Diagram&)> draw;
    };
    const Skeleton skeletons[] = {
        {"both clocks", 2, drawBothClocks},
        {"one clock and the start bit", 1, drawOneClockAndStartBit},
        {"11 networks", 11, [](Diagram& d) { drawInputsToOutputs(d, 11); }},
        {"timers, counters and edges", 3, drawSections},
    };
    std::vector<NamedText> texts;
    for (const Skeleton& k : skeletons) {
        Diagram d(k.networks);
        k.draw(d);
        texts.push_back({k.name, generated(d)});
    }
    return texts;
}

TEST_F(LadderCompileTest, EveryGeneratedTextCompiles)
{
    std::vector<NamedText> texts = skeletonTexts();
    for (auto cases : {equationCases(), coilCases(), operandCases(), timerCases(), counterCases()})
        for (const LadderCase& c : cases) {
            Diagram d(2);
            drawCase(c, d);
            texts.push_back({QString::fromUtf8(c.name), generated(d)});
        }
    ASSERT_GE(texts.size(), 40u);
    // Projects of at most 30 tasks, each text a task of its own.
    for (size_t first = 0; first < texts.size(); first += 30) {
        std::vector<TaskFixture> tasks;
        for (size_t i = first; i < std::min(texts.size(), first + 30); ++i)
            tasks.push_back({QStringLiteral("L%1").arg(i), texts[i].text});
        writeProject(tasks);
        writeCaseRack();
        writeCaseVariables();
        const ToolRun run = qcompile({prj()});
        QString which;
        for (size_t i = first; i < std::min(texts.size(), first + 30); ++i)
            if (run.out.startsWith(QStringLiteral("L%1:").arg(i)))
                which = texts[i].name;
        EXPECT_EQ(run.exitCode, 0) << which.toStdString() << ": " << run.out.toStdString() << run.err.toStdString();
    }
}

// ---------------------------------------------------------------- names
// Every name the block dialogs and the local-name editor accept becomes
// identifiers that compile: each accepted name serves as a timer's, a
// counter's and a local bit's name in one diagram, and qcompile takes every
// such text (a bare word of the language such as "If" or "Delay" among them:
// the identifiers made of a name always carry a suffix). The names the rule
// refuses are refused by the checks the dialogs run, each with its reason.
TEST_F(LadderCompileTest, EveryNameTheDialogsAcceptCompilesAndEveryOtherIsRefusedWithItsReason)
{
    SetLanguageRessource(QStringLiteral("KRDLAD.STR"));
    const int room = std::min({TGeneCode::BlockNameRoom(TBlocType::TIMER), TGeneCode::BlockNameRoom(TBlocType::COUNTER),
                               TGeneCode::NameRoom(Tsource::VAR_LOC)});
    struct NameCase {
        QString name;
        bool accepted;
    };
    const NameCase cases[] = {
        {"T1", true},       {"_x", true},      {"a_1", true},         {"Timer_1", true},   {"On", true},
        {"True", true},     {"Label1", true},  {"Prog1", true},       {"Condition1", true}, {"If", true},
        {"Delay", true},    {"Time", true},    {"end", true},         {"Not", true},       {"BitInit", true},
        {QString(room, QLatin1Char('x')), true},
        {"Timer 1", false}, {"T1'x", false},   {"1T", false},         {"\u2192", false},   {"Pump\u2192Tank", false},
        {"\u4E2D\u6587", false}, {"\u00C4rger", false}, {"T-1", false}, {"CanLocal", false}, {"CANREMOTE", false},
    };
    std::vector<NamedText> texts;
    for (const NameCase& c : cases) {
        const QString name = c.name;
        SCOPED_TRACE(name.toStdString());
        BlockInput in;
        in.name = name;
        in.value = QStringLiteral("5");
        in.nameRoom = TGeneCode::BlockNameRoom(TBlocType::TIMER);
        const Verdict timer = checkTimerInput(in, {});
        in.nameRoom = TGeneCode::BlockNameRoom(TBlocType::COUNTER);
        const Verdict counter = checkCounterInput(in, {});
        const Verdict local = checkLocalName(name, defaultLocalNames("Bit"), 0, TGeneCode::NameRoom(Tsource::VAR_LOC));
        // A local bit is the word name + "~": "BitInit~" and "Condition1~" are
        // the program's own bits, refused as local names only.
        const bool programBit = name == "BitInit" || name == "Condition1";
        EXPECT_EQ(local.ok(), c.accepted && !programBit);
        if (programBit) {
            EXPECT_TRUE(local.reason.contains(name + "~")) << local.reason.toStdString();
        }
        std::vector<Verdict> verdicts{timer, counter};
        if (!programBit)
            verdicts.push_back(local);
        for (const Verdict& v : verdicts) {
            EXPECT_EQ(v.ok(), c.accepted);
            if (!c.accepted) {
                EXPECT_EQ(v.field, PresetField::Name);
                EXPECT_FALSE(v.reason.isEmpty()) << "the dialog says why";
                EXPECT_GT(v.selLength, 0) << "the dialog selects what is wrong";
            }
        }
        if (!c.accepted)
            continue;
        Diagram d(3);
        d.locals[0] = programBit ? QStringLiteral("Bit_") + name : name;
        d.contact(1, 1, "0", TContactType::NO, Tsource::VAR_LOC).timer(1, 2, name, 1, "s").links(1, 5, 10).coil(1, "Q1");
        d.contact(7, 1, "I1").counter(7, 2, name, 5, TCount::Compteur).links(7, 5, 10).coil(7, "Q2");
        d.contact(13, 1, "I2", TContactType::FP).links(13, 2, 10).coil(13, "0", TBobineType::SORTIE_NORM, Tsource::VAR_LOC);
        texts.push_back({name, generated(d)});
    }
    ASSERT_EQ(texts.size(), 16u);
    std::vector<TaskFixture> tasks;
    for (size_t i = 0; i < texts.size(); ++i)
        tasks.push_back({QStringLiteral("N%1").arg(i), texts[i].text});
    writeProject(tasks);
    writeCaseRack();
    writeCaseVariables();
    const ToolRun run = qcompile({prj()});
    EXPECT_EQ(run.exitCode, 0) << run.out.toStdString() << run.err.toStdString();
}

// ---------------------------------------------------------------- emulator
// The address a task's "Goto" goes back to: the target of the jump that
// follows its first yield.
uint16_t loopTarget(const TControllerTask& t, const QByteArray& page)
{
    TEmulator probe;
    probe.Write(TControllerProject::kFlashSegment, 0, page);
    probe.RunPass(t.CodeSegment, t.CodeOffset, 0xFFFF, 20000);
    for (const RuntimeCall& call : probe.Calls())
        if (call.interrupt == 0xEB) {
            const QByteArray jmp = probe.Read(t.CodeSegment, call.ip, 3);
            EXPECT_EQ(uint8_t(jmp[0]), 0xE9) << "a jump follows the yield";
            return uint16_t(call.ip + 3 + (uint8_t(jmp[1]) | uint8_t(jmp[2]) << 8));
        }
    ADD_FAILURE() << "the task never yields";
    return 0;
}

TEST_F(LadderCompileTest, TheSealInRunsInTheEmulatorFollowingItsTruthTable)
{
    TEmulator emu;
    TControllerTask t;
    uint16_t loop = 0;
    compileIntoEmulator(readFile(sourcePath("tests/ladder/golden/SealIn.tsk")), emu, t, loop);
    if (HasFatalFailure())
        return;
    EXPECT_EQ(qcompile({prj()}).exitCode, 0);
    struct Step {
        bool start, stop, motor;
    };
    const Step steps[] = {
        {false, false, false}, {true, false, true},  {false, false, true}, {false, true, false},
        {false, false, false}, {true, true, false},  {true, false, true},  {false, false, true},
        {true, true, false},   {false, false, false},
    };
    bool first = true;
    for (const Step& s : steps) {
        SCOPED_TRACE(std::string("Start ") + (s.start ? "1" : "0") + " Stop " + (s.stop ? "1" : "0"));
        emu.Inputs[1] = (s.start ? 1u : 0u) | (s.stop ? 2u : 0u);
        const size_t before = emu.Calls().size();
        ASSERT_EQ(emu.RunPass(t.CodeSegment, first ? t.CodeOffset : loop, loop), "");
        first = false;
        const RuntimeCall* written = nullptr;
        for (size_t c = before; c < emu.Calls().size(); ++c)
            if (emu.Calls()[c].name == "SetSTOR")
                written = &emu.Calls()[c];
        ASSERT_TRUE(written) << "every pass writes the output";
        ASSERT_EQ(written->arguments.size(), 3u);
        EXPECT_EQ(written->arguments[0].value, 1u) << "output card 1";
        EXPECT_EQ(written->arguments[1].value, s.motor ? 1u : 0u) << "Motor";
        EXPECT_EQ(written->arguments[2].value, 1u) << "the mask of output 0";
        EXPECT_EQ(emu.Outputs[1] & 1, s.motor ? 1 : 0);
    }
}

// A down counter whose preset is the smallest long runs in the emulator from
// exactly that value: its output is on from the start (the count is at most
// 0), and one count later, the count having wrapped past the smallest long
// to the largest, it is off. Any other value read for the preset (zero, or
// one above the smallest) would leave the output on.
TEST_F(LadderCompileTest, ACounterPresetAtTheSmallestLongRunsFromThatValueInTheEmulator)
{
    Diagram d(1);
    d.contact(1, 1, "Start").counter(1, 2, "C", std::numeric_limits<int32_t>::min(), TCount::Decompteur);
    d.contact(2, 1, "Stop").links(1, 5, 10).coil(1, "Motor");
    TEmulator emu;
    TControllerTask t;
    uint16_t loop = 0;
    compileIntoEmulator(generated(d), emu, t, loop);
    if (HasFatalFailure())
        return;
    const struct {
        bool count;
        bool on;
    } passes[] = {{false, true}, {true, false}, {false, false}};
    bool first = true;
    for (const auto& p : passes) {
        SCOPED_TRACE(std::string("count input ") + (p.count ? "1" : "0"));
        emu.Inputs[1] = p.count ? 1u : 0u;
        ASSERT_EQ(emu.RunPass(t.CodeSegment, first ? t.CodeOffset : loop, loop), "");
        first = false;
        EXPECT_EQ(emu.Outputs[1] & 1, p.on ? 1 : 0);
    }
}

} // namespace

// ---------------------------------------------------------------- presets
// Every preset the block dialogs accept, at the edges of what they take
// (the smallest long, the largest preset, zero, minus one; a timer's
// smallest value and its largest in each unit), gives a text the compiler takes: the
// counter's preset in its initial value, its reset and its comparison, the
// timer's in its initial values and its start. Each block kind and value is
// a task of its own, compiled with qcompile.
TEST_F(LadderCompileTest, EveryPresetTheBlockDialogsAcceptCompilesAtTheEdges)
{
    struct Preset {
        bool timer;
        const char* value;   // as typed in the dialog
        int unit;   // a timer's: 0 ms, 1 s, 2 mn
    };
    const Preset presets[] = {
        {false, "-2147483648", 0}, {false, "1999999", 0},    {false, "0", 0},          {false, "-1", 0},
        {true, "-2147483648", 0},  {true, "-2147483648", 1}, {true, "-2147483648", 2}, {true, "1999999", 0},
        {true, "1999", 1},         {true, "33", 2},          {true, "-1", 1},
    };
    std::vector<TaskFixture> tasks;
    QStringList names;
    for (const Preset& p : presets) {
        BlockInput in;
        in.name = "B";
        in.value = QString::fromLatin1(p.value);
        in.unit = p.unit;
        const Verdict v = p.timer ? checkTimerInput(in, {}) : checkCounterInput(in, {});
        ASSERT_TRUE(v.ok()) << p.value << " is accepted by the dialog";
        const int32_t value = p.timer ? timerPreset(in.value) : in.value.toInt();
        for (const TCount direction : {TCount::Compteur, TCount::Decompteur}) {
            if (p.timer && direction == TCount::Decompteur)
                continue;
            Diagram d(1);
            d.contact(1, 1, "X");
            if (p.timer)
                d.timer(1, 2, "T", value, timerUnitText(p.unit));
            else
                d.counter(1, 2, "C", value, direction).contact(2, 1, "Rst");
            d.links(1, 5, 10).coil(1, "Q");
            const QString name = QStringLiteral("%1 %2%3").arg(p.timer ? "timer" : "counter", p.value,
                                                               p.timer ? " " + timerUnitText(p.unit)
                                                                   : direction == TCount::Decompteur ? " down"
                                                                                                     : " up");
            tasks.push_back({QStringLiteral("L%1").arg(tasks.size()), generated(d)});
            names << name;
        }
    }
    expectEveryTaskCompiles(tasks, names);
}

// A timer's fixed preset is kept as a whole number of its unit: a value
// typed with a fraction of its unit is refused at OK, the whole field
// selected and the units it takes named; an accepted one is written, in the
// timer's initial values and in its start alike, as the seconds the user
// typed, and the text compiles with qcompile.
TEST_F(LadderCompileTest, ATimersFixedPresetIsWrittenAsTypedOrRefusedWithTheUnitsItTakes)
{
    struct Case {
        const char* value;   // as typed in the dialog
        int unit;            // 0 ms, 1 s, 2 mn
        const char* written; // the preset in the text, or null when refused
        uint16_t reason;     // the refusal's text
    };
    const Case cases[] = {
        {"1999.999", 1, nullptr, ladtext::WholeSeconds},
        {"0.5", 1, nullptr, ladtext::WholeSeconds},
        {"-0.5", 1, nullptr, ladtext::WholeSeconds},
        {"1.5", 2, nullptr, ladtext::WholeMinutes},
        {"33.3", 2, nullptr, ladtext::WholeMinutes},
        {"0.4", 0, nullptr, ladtext::WholeMilliseconds},
        {"1500.5", 0, nullptr, ladtext::WholeMilliseconds},
        {"1999", 1, "1999", 0},
        {"2.0", 1, "2", 0},
        {"1.5e3", 1, "1500", 0},
        {"33", 2, "1980", 0},
        {"1500", 0, "1.5", 0},
        {"-2147483648", 0, "-2147483.648", 0},
        {"-2147483648", 1, "(-2147483647-1)", 0},
        {"-2147483648", 2, "-128849018880.0", 0},
    };
    std::vector<TaskFixture> tasks;
    QStringList names;
    for (const Case& c : cases) {
        const QString name = QStringLiteral("%1 %2").arg(QString::fromLatin1(c.value), timerUnitText(c.unit));
        SCOPED_TRACE(name.toStdString());
        BlockInput in;
        in.name = "T";
        in.value = QString::fromLatin1(c.value);
        in.unit = c.unit;
        const Verdict v = checkTimerInput(in, {});
        if (!c.written) {
            EXPECT_EQ(v.field, PresetField::Value);
            EXPECT_EQ(v.selStart, 0);
            EXPECT_EQ(v.selLength, in.value.size());
            EXPECT_EQ(v.reason, ReadString(c.reason));
            continue;
        }
        ASSERT_TRUE(v.ok()) << v.reason.toStdString();
        Diagram d(1);
        d.contact(1, 1, "X").timer(1, 2, "T", timerPreset(in.value), timerUnitText(c.unit)).links(1, 5, 10).coil(1, "Q");
        const QByteArray text = generated(d);
        const QString P = QString::fromLatin1(c.written);
        int initial = 0, start = 0, remaining = 0;
        for (QByteArray l : text.split('\n')) {
            const QString line = QString::fromLatin1(l.trimmed());
            initial += line == "TTPST!=TIME! + " + P;
            start += line == "TTPST!=TIME!+" + P;
            remaining += line == "TTVal!=" + P;
        }
        EXPECT_EQ(initial, 1) << text.toStdString();
        EXPECT_EQ(start, 1) << text.toStdString();
        EXPECT_EQ(remaining, 2) << "the initial value and the start's: " << text.toStdString();
        tasks.push_back({QStringLiteral("L%1").arg(tasks.size()), text});
        names << name;
    }
    expectEveryTaskCompiles(tasks, names);
}

// ---------------------------------------------------------------- size
// The largest diagrams of timers and counters the editor allows: up to 50
// networks, each three timers or three counters in series. Their code passes
// 32 KB, so the jump back of END PROG spans more than half the segment; every
// text compiles with qcompile.
TEST_F(LadderCompileTest, EveryTextOfTheLargestTimerAndCounterDiagramsCompiles)
{
    struct Family {
        const char* name;
        std::function<void(Diagram&, int row, int n)> draw;
    };
    const Family families[] = {
        {"three timers",
         [](Diagram& d, int row, int n) {
             d.contact(row, 1, "X")
                 .timer(row, 2, QStringLiteral("T%1a").arg(n), 3, "s")
                 .timer(row, 5, QStringLiteral("T%1b").arg(n), 1500, "ms")
                 .timer(row, 8, QStringLiteral("T%1c").arg(n), 2, "mn", "Hold")
                 .coil(row, "Q");
         }},
        {"three counters",
         [](Diagram& d, int row, int n) {
             d.contact(row, 1, "X")
                 .counter(row, 2, QStringLiteral("C%1a").arg(n), 3, TCount::Compteur)
                 .counter(row, 5, QStringLiteral("C%1b").arg(n), 5, TCount::Decompteur)
                 .counter(row, 8, QStringLiteral("C%1c").arg(n), 7, TCount::Compteur)
                 .contact(row + 1, 1, "Rst")
                 .coil(row, "Q");
         }},
    };
    for (const Family& f : families)
        for (int networks : {30, 40, 50}) {
            SCOPED_TRACE(std::string(f.name) + " in " + std::to_string(networks) + " networks");
            Diagram d(networks);
            for (int n = 1; n <= networks; ++n)
                f.draw(d, (n - 1) * kRowsPerNetwork + 1, n);
            const Generated g = generate(d);
            ASSERT_FALSE(g.result.Refuse) << "code " << g.result.Code << " in network " << g.result.Net;
            writeProject({{"L", g.bytes}});
            writeCaseRack();
            writeCaseVariables();
            const ToolRun run = qcompile({prj()});
            EXPECT_EQ(run.exitCode, 0) << g.bytes.size() << " bytes: " << run.out.toStdString()
                                       << run.err.toStdString();
        }
}

// ---------------------------------------------------------------- code size
// Diagrams of 10 to 50 networks, each a contact, four conditions of about 230
// characters in series and a coil, go through the editor's close with the
// project's rack and variables. Each either closes, and the text it wrote
// compiles with qcompile; or is refused with one box naming the network where
// the task's code passes its segment, that network shown and the text file
// not written, and qcompile says the generated text is too big. The hand-back
// that Save and Compile ask for gives the same answer. A diagram of
// three timers per network (its code passes 32 KB) still closes.
namespace {
class LadderCloseCompileTest : public LadderCompileTest {
protected:
    void TearDown() override
    {
        LadderHide();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        LadderCompileTest::TearDown();
    }
    THostContext host;
    THostContext* hostPtr = &host;
    TCardList* cardsPtr = nullptr;
    TVarList* varsPtr = nullptr;
};
} // namespace

TEST_F(LadderCloseCompileTest, ADiagramWhoseCodePassesTheSegmentIsRefusedAtTheCloseNamingTheNetwork)
{
    QString condition;
    while (condition.size() < 190)
        condition += QStringLiteral("(A% > 3) And (B% < 7) Or ");
    condition += QStringLiteral("(A% = 1)");
    ASSERT_LE(condition.size(), TGeneCode::ConditionTextRoom());
    struct Case {
        const char* name;
        int networks;
        std::function<void(Diagram&, int row, int n)> draw;
    };
    const auto conditions = [&](Diagram& d, int row, int) {
        d.contact(row, 1, "X");
        for (int col = 2; col <= 5; ++col)
            d.condition(row, col, condition);
        d.links(row, 6, 10).coil(row, "Q");
    };
    const auto timers = [](Diagram& d, int row, int n) {
        d.contact(row, 1, "X")
            .timer(row, 2, QStringLiteral("T%1a").arg(n), 3, "s")
            .timer(row, 5, QStringLiteral("T%1b").arg(n), 1500, "ms")
            .timer(row, 8, QStringLiteral("T%1c").arg(n), 2, "mn", "Hold")
            .coil(row, "Q");
    };
    const Case cases[] = {
        {"long conditions", 10, conditions}, {"long conditions", 20, conditions},
        {"long conditions", 30, conditions}, {"long conditions", 40, conditions},
        {"long conditions", 50, conditions},
        {"three timers", 50, timers},
    };
    int refused = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.name) + " in " + std::to_string(c.networks) + " networks");
        Diagram d(c.networks);
        for (int n = 1; n <= c.networks; ++n)
            c.draw(d, (n - 1) * kRowsPerNetwork + 1, n);
        const Generated g = generate(d);
        ASSERT_FALSE(g.result.Refuse) << "code " << g.result.Code << " in network " << g.result.Net;
        const QByteArray previous = "Prog\r\nEnd Prog\r\n";
        writeProject({{"LADDER", previous}});
        writeCaseRack();
        writeCaseVariables();
        load();
        host.ProjectFile = prj();
        host.Notify = [](THostContext*, int32_t, int32_t) {};
        host.ConstList = consts.get();
        ASSERT_TRUE(ReadCompilerOptions(prj(), host.CompilerOptions));
        cardsPtr = cards.get();
        varsPtr = vars.get();
        LadderOpen(&hostPtr, &cardsPtr, &varsPtr);
        QFile::remove(folder() + "/LADDER.La_");
        writeFile(folder() + "/LADDER.Lad", ladBytes(d.table(), d.locals));
        RecordingMessages boxes;
        LadderShow(folder() + "\\LADDER");
        QCoreApplication::processEvents();
        TPLCMAIN* w = LadderWindow();
        ASSERT_NE(w, nullptr);
        // The hand-back of Save and Compile judges the text as the close does.
        boxes.answer(MessageResult::No);
        QByteArray handedText;
        const bool handedBack = w->HandBack(&handedText);
        EXPECT_EQ(boxes.shown().size(), handedBack ? 0u : 1u);
        const QString handBackBox = boxes.shown().empty() ? QString() : boxes.shown()[0].text;
        boxes.clear();
        writeFile(folder() + "/LADDER.TSK", previous);
        boxes.answer(MessageResult::No);
        const bool closed = w->FormCloseQuery();
        EXPECT_EQ(handedBack, closed);
        if (closed) {
            EXPECT_TRUE(boxes.shown().empty()) << boxes.shown()[0].text.toStdString();
            ASSERT_EQ(readFile(folder() + "/LADDER.TSK"), g.bytes);
            const ToolRun run = qcompile({prj()});
            EXPECT_EQ(run.exitCode, 0) << g.bytes.size() << " bytes: " << run.out.toStdString()
                                       << run.err.toStdString();
        } else {
            ++refused;
            ASSERT_EQ(boxes.shown().size(), 1u);
            const QString text = boxes.shown()[0].text;
            int net = 0;
            for (int n = 1; n <= c.networks && net == 0; ++n)
                if (text.startsWith(ReadString(ladtext::CodeTooBig).arg("Task too big").arg(n) + "\r\n"))
                    net = n;
            ASSERT_NE(net, 0) << text.toStdString();
            EXPECT_TRUE(handBackBox.startsWith(ReadString(ladtext::CodeTooBig).arg("Task too big").arg(net) + "\r\n"))
                << handBackBox.toStdString();
            EXPECT_EQ(LadderState().ReseauCourant, net);
            EXPECT_EQ(readFile(folder() + "/LADDER.TSK"), previous);
            // The compiler says the same of the text the close refused.
            writeProject({{"LADDER", g.bytes}});
            const ToolRun run = qcompile({prj()});
            EXPECT_NE(run.exitCode, 0);
            EXPECT_TRUE(run.out.contains("Task too big") || run.err.contains("Task too big"))
                << run.out.toStdString() << run.err.toStdString();
            boxes.answer(MessageResult::Yes);
            EXPECT_TRUE(w->FormCloseQuery());
        }
        LadderHide();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    EXPECT_GT(refused, 0);
}
