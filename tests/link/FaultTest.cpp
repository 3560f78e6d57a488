// Faults of the line and of the controller against every transfer: each
// either ends with the transfer's failure message or retries and ends with the
// data equal to the source, never with success on data that did not arrive
// whole. A table of transfer x fault, then a seeded random run
// (QUILDER_LINK_FAULT_RUNS sets its length, QUILDER_LINK_FAULT_SEED its seed;
// the suite runs a short one).
#include "link/CardSetup.h"
#include "link/Download.h"
#include "link/OsUpdate.h"
#include "link/SavedVariables.h"
#include "model/project/ProjectPaths.h"
#include "model/project/VarList.h"
#include "platform/ProgramFolder.h"
#include "tests/link/LinkTestSupport.h"

#include <QListWidget>
#include <functional>
#include <random>

namespace {

// Runs six kinds of transfer against a simulated controller that misbehaves, and compares what
// each one reports with what arrived. SetUp builds the project's side and keeps copies of it as
// the reference. A trial then goes resetController, inject, run, dataEqual, in that order: the
// reset spoils the receiving side and lifts old faults, so a fault injected before it would be
// lost, and without it data left by an earlier trial could pass for new. The table test expects a
// fixed outcome for each pair of transfer and fault; the random one wants equal data on success
// and, the update apart, a box on failure.
enum class Kind { Download, SendSetup, ReceiveSetup, SendVariables, ReceiveVariables, OsUpdate };

// The names go only into the traces and the printed lines; no check depends on them.
const char* nameOf(Kind k)
{
    switch (k) {
    case Kind::Download: return "download";
    case Kind::SendSetup: return "send set-up";
    case Kind::ReceiveSetup: return "receive set-up";
    case Kind::SendVariables: return "send variables";
    case Kind::ReceiveVariables: return "receive variables";
    case Kind::OsUpdate: return "update";
    }
    return "";
}

// A fault of the line (TSimFaults) and of the controller (TModelFaults).
struct Fault {
    std::string name;
    // inject hands over both halves, so the half a fault leaves at its default also clears
    // whatever was set there before.
    TSimFaults line;
    TModelFaults controller;
};

// Starts from a fault with both halves at their defaults and lets the caller change the line's
// half alone, so a table entry names just the fields that matter to it.
Fault lineFault(const std::string& name, std::function<void(TSimFaults&)> set)
{
    Fault f{name, {}, {}};
    set(f.line);
    return f;
}

Fault controllerFault(const std::string& name, std::function<void(TModelFaults&)> set)
{
    Fault f{name, {}, {}};
    set(f.controller);
    return f;
}

} // namespace

// The project's side lives in the fixture (cards, vars, box), the other end in the simulator's
// model, which is reached through withModel. A trial changes both, so each needs a reset first.
class FaultTest : public LinkTest {
protected:
    void SetUp() override
    {
        LinkTest::SetUp();
        setTimeOuts(3);   // many faults end in time-outs: 300 ms a try
        prj = compiledProject(work());
        // A second page of known content beside the compiler's: its 700 bytes go out as blocks of
        // 256, 256 and 188, and dataEqual looks for them at 10000h.
        writeFile(ProjectFolderFile(prj, ProjectName(prj), ".B01"), bytes(700, 1));
        // Settings moved off their defaults on two cards: resetController puts default settings
        // there before a receive, so a receive that changed nothing would be noticed.
        cards.List[0].KXD.Filter = 3;
        cards.List[0].KXD.Bloc2InputInvert[5] = true;
        cards.List[1].KXF.OutputInvert[2] = true;
        cards.List[1].KXF.BackLight = 9;
        // Taken after the settings above, so that the reference holds them too.
        reference.List = cards.List;
        for (int i = 0; i < 3; ++i) {
            auto* v = new TVar;
            v->Name = QStringLiteral("V%1").arg(i);
            v->Size = uint8_t(i == 2 ? VarReal : VarInteger);
            v->Len = uint8_t(ElementLength(v->Size));
            // Variables of 1, 40 and 1 elements, 42 in all: long enough for a link dropped after 4
            // frames to cut the transfer in the middle, with an array and two element types on the
            // way.
            v->SetCount(i == 1 ? 40 : 1);
            v->Saved = true;
            v->Adress = uint16_t(100 * i);
            v->Data = v->NewBlock(v->Count());
            // The start value shifts with the variable: V0 begins 0, 5, 10 and V1 begins 1, 6, 11,
            // so the data of one taken for the other's shows.
            for (int b = 0; b < v->Len * v->Count(); ++b)
                v->Data[b] = char(b * 5 + i);
            static_cast<TTypedLinkList<TVar>&>(vars).Add(v);
            // One row for each variable, in the order of the list; the receive is given this box
            // along with the variables.
            box.addItem(TVarList::RowText(*v));
            // A copy that later changes to v->Data do not reach. The loops over AllItems(vars)
            // count through varData in step, so both must keep the same order.
            varData << v->Data;
        }
        osImage = bytes(600, 9);
        writeFile(programFolder() + QStringLiteral("/OS/OSTRE640.BIN"), osImage);
        host.CompilerOptions.Vesk = TVesk::Vesk640;
    }

    static QByteArray bytes(int n, int seed)
    {
        // Neighbouring bytes differ by 29, modulo 256: seed 1 gives 1, 30, 59. Data shifted by one
        // byte therefore never compare equal.
        QByteArray b(n, '\0');
        for (int i = 0; i < n; ++i)
            b[i] = char(i * 29 + seed);
        return b;
    }

    // The controller as it is before a transfer: its flash, parameters, save
    // table and system image spoilt, so that only a transfer brings them back.
    void resetController(Kind kind)
    {
        // The project's side as it was made (an earlier receive may have spoilt it).
        cards.List = reference.List;
        // Must come before the spoiling further down, which overwrites these same blocks for a
        // receive.
        int k = 0;
        for (TVar* v : AllItems(vars))
            v->Data = varData[k++];
        // The last trial's line faults end here and the controller's just below; a fault left on
        // would add to the next one.
        sim->setFaults({});
        sim->withModel([&](TControllerModel& m) {
            m.faults = {};
            // 55h is neither the erased value FFh nor the test's data, so an untouched flash is
            // not mistaken for an erased or a written one.
            std::fill(m.userFlash.begin(), m.userFlash.end(), uint8_t(0x55));
            for (tParams& p : m.params)
                p = tParams{};
            m.saveTable.clear();
            m.saveTableOk = true;
            m.osImage.clear();
            // The version the compiled image needs; with a lower one the download would be refused
            // before the fault under test had its turn.
            m.version = QStringLiteral("2.1");
            // A receive needs its source in the controller, so the parameters are made from the
            // reference and not from cards, which are spoilt below.
            if (kind == Kind::ReceiveSetup)
                for (int slot = 0; slot < 3; ++slot)
                    m.params[size_t(slot)] = ParamsOfCard(reference.List[size_t(slot)], reference.List);
            if (kind == Kind::ReceiveVariables) {
                int i = 0;
                for (TVar* v : AllItems(vars)) {
                    const int size = SavedElementSize(v->Size);
                    // Elements count from 1, their bytes from 0: element 3 starts at 2 * Len. Only
                    // the first SavedElementSize bytes of each go into the table, and dataEqual
                    // uses the same layout for a send.
                    for (int h = 1; h <= v->Count(); ++h) {
                        tTypeBase value;
                        for (int b = 0; b < size; ++b)
                            value.bytes[size_t(b)] = uint8_t(varData[i][(h - 1) * v->Len + b]);
                        m.saveTable[SavedNumber(*v, h)] = value;
                    }
                    ++i;
                }
            }
        });
        // The project's side spoilt for the receives.
        if (kind == Kind::ReceiveSetup) {
            cards.List[0].KXD = TKXD{};
            cards.List[1].KXF = TKXF{};
            // The settings are reset but the names are put back, so the receive is not required to
            // bring the names for the comparison to hold.
            cards.List[0].KXD.Bloc1InputName = reference.List[0].KXD.Bloc1InputName;
            cards.List[0].KXD.Bloc2InputName = reference.List[0].KXD.Bloc2InputName;
            cards.List[0].KXD.Bloc1Name = reference.List[0].KXD.Bloc1Name;
            cards.List[0].KXD.Bloc2Name = reference.List[0].KXD.Bloc2Name;
            cards.List[1].KXF.OutputName = reference.List[1].KXF.OutputName;
        }
        if (kind == Kind::ReceiveVariables)
            for (TVar* v : AllItems(vars))
                v->Data.fill('\x77');
        // Last, so that frames and boxes belong to the coming run alone; run reads an old failure
        // box as a failure of its own.
        sim->clearFrames();
        boxes.clear();
    }

    void inject(const Fault& f)
    {
        // Replaces the faults of both sides whole. Call it after resetController, which clears
        // them.
        sim->setFaults(f.line);
        sim->withModel([&](TControllerModel& m) { m.faults = f.controller; });
    }

    // Runs the transfer; true when it reported success (no failure box, or
    // the download's True, or the update's 0).
    bool run(Kind kind)
    {
        // The download and the update answer by their return value. The other four are judged by
        // their boxes, so boxes must be empty when the run begins.
        switch (kind) {
        case Kind::Download: return DownloadUserProgram(1, prj, cards);
        case Kind::SendSetup: SendSetup(1, cards); break;
        case Kind::ReceiveSetup: ReceiveSetup(1, cards); break;
        case Kind::SendVariables: SendVariables(1, vars); break;
        case Kind::ReceiveVariables: ReceiveVariables(1, vars, &box); break;
        case Kind::OsUpdate: return UpdateOperatingSystem(1) == kOsUpdated;
        }
        return failureBox().isEmpty();
    }

    // The failure box shown, if any (the damaged-data question answered Yes
    // is not one).
    QString failureBox() const
    {
        // Boxes are joined one after the other, so a transfer that raises two failure boxes where
        // the table expects one does not match.
        QString out;
        for (const ShownMessage& m : boxes.shown())
            if (m.caption != text(296) && m.caption != QStringLiteral("Erreur de CRC"))
                out += m.text + QStringLiteral(" | ") + m.caption;
        return out;
    }

    // The data at the other end equal to the source, byte for byte.
    bool dataEqual(Kind kind)
    {
        switch (kind) {
        case Kind::Download: {
            const QByteArray b00 = readFile(ProjectFolderFile(prj, ProjectName(prj), ".B00"));
            const QByteArray b01 = readFile(ProjectFolderFile(prj, ProjectName(prj), ".B01"));
            const QByteArray image = readFile(ProjectFolderFile(prj, ProjectName(prj), ".BIN"));
            // Page n starts at n * 10000h and the image at FA000h. The source is read from the
            // project's files, the same ones the download sends.
            return sim->withModel([&](TControllerModel& m) {
                auto at = [&](uint32_t a, int n) { return QByteArray(reinterpret_cast<const char*>(&m.userFlash[a]), n); };
                return at(0, int(b00.size())) == b00 && at(0x10000, 700) == b01 && at(0xFA000, 482) == image;
            });
        }
        case Kind::SendSetup:
            return sim->withModel([&](TControllerModel& m) {
                for (int slot = 0; slot < 3; ++slot)
                    if (!(m.params[size_t(slot)] == ParamsOfCard(reference.List[size_t(slot)], reference.List)))
                        return false;
                // Reached when the first three slots all match; the comparison goes through
                // ParamsOfCard, as a receive's source does.
                return true;
            });
        case Kind::ReceiveSetup:
            // Compares the descriptions of all slots, so a receive that disturbed a slot outside
            // the first three fails too.
            for (int slot = 0; slot < kCardSlotCount; ++slot)
                if (describeVariant(cards.List[size_t(slot)]) != describeVariant(reference.List[size_t(slot)]))
                    return false;
            return true;
        case Kind::SendVariables:
            return sim->withModel([&](TControllerModel& m) {
                int i = 0;
                for (TVar* v : AllItems(vars)) {
                    const int size = SavedElementSize(v->Size);
                    for (int h = 1; h <= v->Count(); ++h) {
                        const auto it = m.saveTable.find(SavedNumber(*v, h));
                        // An element that never arrived has no entry, since the reset emptied the
                        // table; that counts as different data.
                        if (it == m.saveTable.end())
                            return false;
                        for (int b = 0; b < size; ++b)
                            if (it->second.bytes[size_t(b)] != uint8_t(varData[i][(h - 1) * v->Len + b]))
                                return false;
                    }
                    ++i;
                }
                return true;
            });
        case Kind::ReceiveVariables: {
            int i = 0;
            // Only the Len * Count bytes in use are compared; anything a block holds beyond them
            // does not matter.
            for (TVar* v : AllItems(vars))
                if (v->Data.left(v->Len * v->Count()) != varData[i++].left(v->Len * v->Count()))
                    return false;
            return true;
        }
        case Kind::OsUpdate:
            // Only the first 600 bytes count, so a stored image may be longer than the file. A
            // shorter one differs.
            return sim->withModel([&](TControllerModel& m) { return m.osImage.left(osImage.size()) == osImage; });
        }
        return false;
    }

    void runTable(Kind only);

    QString prj;
    // The cards as SetUp made them: the source for a reset and the measure for both set-up
    // transfers. No trial writes to it.
    TCardList reference;
    TVarList vars;
    QListWidget box;
    // The variables' bytes as SetUp made them, one entry for each variable in list order.
    QList<QByteArray> varData;
    QByteArray osImage;
};

// One transfer under every fault of the table: each ends with the failure
// message the table gives, or reports success with the data equal.
void FaultTest::runTable(Kind only)
{
    // Written as failureBox joins them, text, bar and caption, so that the two compare directly.
    const QString comm = text(273) + QStringLiteral(" | ") + text(274);
    const QString success;   // the transfer succeeds and the data are equal
    const QString erase = text(288) + QStringLiteral(" | ") + text(289);
    const QString check = text(290) + QStringLiteral(" | ") + text(291);
    // Names slot A alone: with a bad signature the receive is expected to report the first card
    // and raise no box for the next ones.
    const QString param = text(371) + QStringLiteral(" A\n\r") + text(372) + QStringLiteral(" | ") + text(373);
    // A label for any result other than kOsUpdated, since the update is judged by its return value
    // and not by a box.
    const QString updateFailed = QStringLiteral("result 5");
    // The table expects retries to outlast the counts of 1 and 2: the sixth to ninth faults end in
    // success for all six transfers. With -1 the outcome depends on the transfer. A drop after 4
    // frames still lets both set-ups finish, while it stops the longer transfers. The three
    // controller faults each hurt one transfer: the first two the download, the bad signature the
    // set-up receive.
    const std::vector<Fault> faults = {
        lineFault("silence", [](TSimFaults& f) { f.dropAfter = 1; }),   // past the version request
        lineFault("bad CRC", [](TSimFaults& f) { f.badCrc = -1; }),
        lineFault("wrong reply code", [](TSimFaults& f) { f.wrongCode = -1; }),
        lineFault("wrong reply length", [](TSimFaults& f) { f.refuse = -1; }),
        lineFault("link dropped after 4 frames", [](TSimFaults& f) { f.dropAfter = 4; }),
        lineFault("two replies lost", [](TSimFaults& f) { f.silence = 2; }),
        lineFault("two bad CRCs", [](TSimFaults& f) { f.badCrc = 2; }),
        lineFault("a wrong code and a short reply", [](TSimFaults& f) { f.wrongCode = 1; f.refuse = 1; }),
        lineFault("link dropped for 2 frames", [](TSimFaults& f) { f.dropAfter = 3; f.dropFor = 2; }),
        controllerFault("false ok flags", [](TModelFaults& f) { f.falseOkFlags = true; }),
        controllerFault("wrong byte sum", [](TModelFaults& f) { f.wrongByteSum = true; }),
        controllerFault("bad signature", [](TModelFaults& f) { f.badSignature = true; }),
    };
    // Expected outcome per fault, in the order above, for each transfer.
    const std::vector<std::pair<Kind, std::vector<QString>>> table = {
        {Kind::Download, {comm, comm, comm, comm, comm, success, success, success, success, erase, check, success}},
        // Header-only replies are whole for requests whose reply carries no data.
        {Kind::SendSetup, {comm, comm, comm, success, success, success, success, success, success, success, success, success}},
        {Kind::ReceiveSetup, {comm, comm, comm, comm, success, success, success, success, success, success, success, param}},
        {Kind::SendVariables, {comm, comm, comm, success, comm, success, success, success, success, success, success, success}},
        {Kind::ReceiveVariables, {comm, comm, comm, comm, comm, success, success, success, success, success, success, success}},
        {Kind::OsUpdate, {updateFailed, updateFailed, success, success, updateFailed, success, success, success, success,
                          success, success, success}},
    };
    // A kind under test needs a row of its own here, or its test would check nothing.
    for (const auto& [kind, outcomes] : table) {
        if (kind != only)
            continue;
        // The outcomes are read by the fault's position, without a bounds check: a fault added to
        // the list needs an outcome at the same place in all six rows.
        for (size_t i = 0; i < faults.size(); ++i) {
            SCOPED_TRACE(std::string(nameOf(kind)) + " / " + faults[i].name);
            resetController(kind);
            inject(faults[i]);
            const bool reported = run(kind);
            const QString shown = kind == Kind::OsUpdate ? (reported ? QString() : updateFailed) : failureBox();
            EXPECT_EQ(shown.toStdString(), outcomes[i].toStdString());
            // Checked beside the box's text, because the download's return value is separate from
            // the box it shows: a False without a box, or a True with one, fails here or above.
            EXPECT_EQ(reported, outcomes[i].isEmpty());
            // After a failure the other end may hold part of the data, so equality is asked for
            // only when success was reported.
            if (reported) {
                EXPECT_TRUE(dataEqual(kind));
            }
        }
    }
}

TEST_F(FaultTest, DownloadUnderEveryFault) { runTable(Kind::Download); }
TEST_F(FaultTest, SendSetupUnderEveryFault) { runTable(Kind::SendSetup); }
TEST_F(FaultTest, ReceiveSetupUnderEveryFault) { runTable(Kind::ReceiveSetup); }
TEST_F(FaultTest, SendVariablesUnderEveryFault) { runTable(Kind::SendVariables); }
TEST_F(FaultTest, ReceiveVariablesUnderEveryFault) { runTable(Kind::ReceiveVariables); }
TEST_F(FaultTest, UpdateUnderEveryFault) { runTable(Kind::OsUpdate); }

// Random faults, seeded: every run ends in a failure message or with the data
// equal to the source; never success on data that did not arrive whole.
TEST_F(FaultTest, ASeededRandomFaultRunNeverReportsSuccessOnBadData)
{
    // A value that is not a number reads as 0, which gives no runs at all; the same goes for the
    // seed, which then becomes 0.
    const int runs = qEnvironmentVariableIsSet("QUILDER_LINK_FAULT_RUNS") ? qEnvironmentVariableIntValue("QUILDER_LINK_FAULT_RUNS") : 24;
    const unsigned seed = qEnvironmentVariableIsSet("QUILDER_LINK_FAULT_SEED") ? unsigned(qEnvironmentVariableIntValue("QUILDER_LINK_FAULT_SEED")) : 1515u;
    // All picks come from this one sequence, and a run takes a varying number of them: two without
    // a fault, four or five for a dropped link. To repeat run 17, the runs before it must be drawn
    // too, and a pick added anywhere changes all that follow. The distribution's results may also
    // differ between standard libraries.
    std::mt19937 random(seed);
    auto pick = [&](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(random); };
    const Kind kinds[] = {Kind::Download, Kind::SendSetup, Kind::ReceiveSetup, Kind::SendVariables, Kind::ReceiveVariables, Kind::OsUpdate};
    int successes = 0, failures = 0;
    for (int r = 0; r < runs; ++r) {
        // The bounds follow the array: a seventh kind needs an upper bound of 6 to be drawn.
        const Kind kind = kinds[pick(0, 5)];
        Fault f{"random", {}, {}};
        switch (pick(0, 8)) {
        // No fault at all: about one run in nine goes over a good line.
        case 0: break;
        case 1: f.line.silence = pick(1, 4); break;
        case 2: f.line.badCrc = pick(1, 7); break;
        case 3: f.line.wrongCode = pick(1, 7); break;
        case 4: f.line.refuse = pick(1, 7); break;
        // After 1 to 30 frames the link drops, half the time for 1 to 8 frames and otherwise with
        // -1, no return being set.
        case 5: f.line.dropAfter = pick(1, 30); f.line.dropFor = pick(0, 1) ? pick(1, 8) : -1; break;
        case 6: f.controller.falseOkFlags = true; break;
        case 7: f.controller.wrongByteSum = true; break;
        case 8: f.controller.badSignature = true; break;
        }
        const TSimFaults& l = f.line;
        // Holds the seed, the run and every value drawn, so that a failed check shows which fault
        // caused it.
        const std::string what = "seed " + std::to_string(seed) + ", run " + std::to_string(r) + ": " + nameOf(kind)
                     + "; silence " + std::to_string(l.silence) + ", bad CRC " + std::to_string(l.badCrc)
                     + ", wrong code " + std::to_string(l.wrongCode) + ", refuse " + std::to_string(l.refuse)
                     + ", drop after " + std::to_string(l.dropAfter) + " for " + std::to_string(l.dropFor)
                     + (f.controller.falseOkFlags ? ", false ok" : "") + (f.controller.wrongByteSum ? ", wrong sum" : "")
                     + (f.controller.badSignature ? ", bad signature" : "");
        SCOPED_TRACE(what);
        resetController(kind);
        inject(f);
        const bool reported = run(kind);
        if (qEnvironmentVariableIsSet("QUILDER_LINK_FAULT_VERBOSE"))
            std::printf("%s -> %s\n", what.c_str(), reported ? "success" : "failure");
        if (reported) {
            ++successes;
            // Ends the test at the first false success, so the summary at the end is not printed
            // then.
            ASSERT_TRUE(dataEqual(kind)) << "success reported on data that differ";
        } else {
            ++failures;
            // The update reports by its result, so no box is asked of it. For the set-ups and
            // variables a box is what made run return false; the check therefore adds something
            // for the download, whose False must come with a box.
            if (kind != Kind::OsUpdate) {
                EXPECT_FALSE(failureBox().isEmpty());
            }
        }
    }
    // Shows how the runs were shared out: a run with hardly any successes, or hardly any failures,
    // has tested only one side of the rule.
    std::printf("random fault run, seed %u: %d runs, %d ended with equal data, %d with a failure message\n", seed,
                runs, successes, failures);
}
