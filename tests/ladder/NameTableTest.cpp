// The one name rule, asked wherever a name is given: typed in the variable
// or the task dialog, loaded from the project's files (the program's load and qcompile),
// typed as a channel's name in a card's dialog, pasted in the ladder,
// generated at the ladder's close. Each row is a kind
// of name that the compiler cannot read as the name meant (a keyword, a
// blank, a twin that differs only in case, a name equal to a constant, a card
// symbol, a task or a word the ladder generates, a name of 256 characters);
// each column says what happens to it where it is given. A refusal where a
// name is typed keeps the dialog open; at the load it is one box naming both
// names, and qcompile's exit 2; at the close it is the cell of the name, with
// both names in the reason.
#include "cards/CardFrame.h"
#include "cards/CardLibrary.h"
#include "ladder/EditRules.h"
#include "ladder/GeneCodePseudoBasic.h"
#include "ladder/PresetInput.h"
#include "model/codec/ByteIO.h"
#include "model/dialogs/CardDialog.h"
#include "model/dialogs/VarDialog.h"
#include "model/project/CardDefaults.h"
#include "model/project/CardList.h"
#include "model/project/ConstList.h"
#include "model/project/NameRule.h"
#include "model/project/ProjectNames.h"
#include "model/project/TaskList.h"
#include "model/project/VarList.h"
#include "model/services/Language.h"
#include "model/services/ModalDialog.h"
#include "platform/Beep.h"
#include "platform/MessageService.h"
#include "tests/compiler/front_support.h"
#include "tests/ladder/LadderTestSupport.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <functional>
#include <optional>

namespace {

// What happens to a name where it is given: refused, accepted, or the name
// cannot be given there at all.
enum class At : uint8_t { Refused, Accepted, None };

// The project every row starts from: an input card INS with the input X1, an
// output card OUTS with the output Q1, the constant LIMIT, the variable SPEED
// and the task MAIN.
class NameTableTest : public FrontProjectTest {
protected:
    void SetUp() override
    {
        FrontProjectTest::SetUp();
        SetLanguageRessource(QStringLiteral("KRDLAD.STR"));
        TCard& in = rack.List[0];
        in.Model = TModel::KXCCard;
        in.Name = "INS";
        in.KXC.InputName[0] = "X1";
        TCard& out = rack.List[1];
        out.Model = TModel::KXFCard;
        out.Name = "OUTS";
        out.KXF.OutputName[0] = "Q1";
    }

    static QByteArray entries(const QStringList& names, bool constants)
    {
        QByteArray bytes;
        ByteWriter out(bytes);
        for (const QString& name : names) {
            if (constants) {
                TConst c;
                c.Name = name;
                c.Size = 1;
                c.Len = 1;
                c.Data = QByteArray(2, '\0');
                c.writeEntry(out);
            } else {
                TVar v;
                v.Name = name;
                v.Size = VarInteger;
                v.Len = uint8_t(ElementLength(VarInteger));
                v.SetCount(1);
                v.Data = v.NewBlock(1);
                v.writeEntry(out);
            }
        }
        return bytes;
    }

    // The project on disk with one more variable, constant or task, and the
    // card INS's second input named (those not empty), as another program or
    // an older version may have left it.
    void writeWith(const QString& variable, const QString& constant, const QString& task,
                   const QString& channel = {})
    {
        std::vector<TaskFixture> list{{"MAIN", "PROG\r\nEND PROG\r\n"}};
        if (!task.isEmpty())
            list.push_back({task, "PROG\r\nEND PROG\r\n"});
        writeProject(list);
        RecordingMessages boxes;
        TCardList written = rack;
        if (!channel.isEmpty())
            written.List[0].KXC.InputName[1] = channel;
        ASSERT_TRUE(written.WriteToFile(prj()));
        QStringList vars{"SPEED"}, consts{"LIMIT"};
        if (!variable.isEmpty())
            vars << variable;
        if (!constant.isEmpty())
            consts << constant;
        writeFile(folder() + "/LINE.VAR", entries(vars, false));
        writeFile(folder() + "/LINE.CST", entries(consts, true));
    }

    // The project with no names of its own, loaded, and a host holding its lists.
    void loadPlainProject(THostContext& host)
    {
        writeWith({}, {}, {});
        load();
        host.CardList = cards.get();
        host.ConstList = consts.get();
        host.VarList = vars.get();
        host.TaskList = tasks.get();
    }

    // Typed in a list's dialog of the loaded project (filled by `fill`, then
    // OK): refused when the dialog stays open, with no item added.
    At typedInDialog(const std::function<void(QDialog&)>& fill, const std::function<void()>& add,
                     const std::function<int()>& count)
    {
        THostContext host;
        loadPlainProject(host);
        SetHost(&host);
        ScriptedDialogs dialogs;
        bool open = false;
        dialogs.then([&](QDialog& d) {
            fill(d);
            CountingBeeps beeps;
            d.findChild<QPushButton*>("OkButton")->click();
            open = d.isVisible();
            if (open)
                d.reject();
        });
        const int before = count();
        add();
        SetHost(nullptr);
        EXPECT_EQ(count(), before + (open ? 0 : 1));
        return open ? At::Refused : At::Accepted;
    }

    // Typed as a new variable in the Variables dialog.
    At typed(const QString& name)
    {
        return typedInDialog(
            [&name](QDialog& d) {
                d.findChild<QLineEdit*>("NameEdit")->setText(name);
                d.findChild<QComboBox*>("SizeComboBox")->setCurrentIndex(VarInteger);
                d.findChild<QLineEdit*>("NumberEdit")->setText("1");
            },
            [this] { vars->Add(prj(), consts.get(), false, nullptr); }, [this] { return vars->Count(); });
    }

    // Typed as a new task's name in the Task dialog.
    At typedTask(const QString& name)
    {
        return typedInDialog([&name](QDialog& d) { d.findChild<QLineEdit*>("NameEdit")->setText(name); },
                             [this] { tasks->Add(prj(), nullptr, false); }, [this] { return tasks->Count(); });
    }

    // Typed as the name of the second input of the card INS in its dialog,
    // in the loaded project, and handed back (as a save or a compile asks
    // it): a refusal shows the field selected, with a beep, and one box
    // naming the clash; the record keeps its name.
    At typedInCard(const QString& channel, const QStringList& named)
    {
        return typedInCardField(0, "Input2Edit", channel, named,
                                [this] { return cards->List[0].KXC.InputName[1]; });
    }

    // The same for the field `field` of the card in `slot`, whose record's
    // name `stored` reads.
    At typedInCardField(int slot, const char* field, const QString& text, const QStringList& named,
                        const std::function<QString()>& stored)
    {
        THostContext host;
        loadPlainProject(host);
        THostContext* hostRef = &host;
        TCardList* cardsRef = cards.get();
        const QString before = stored();
        cards::TCardLibrary library;
        library.Open(&hostRef, &cardsRef);
        library.Affect(uint8_t(slot));
        library.Show(uint8_t(slot));
        cards::TCardFrame* d = library.Dialog(uint8_t(slot));
        EXPECT_NE(d, nullptr);
        if (!d)
            return At::None;
        auto* edit = d->findChild<QLineEdit*>(QLatin1String(field));
        EXPECT_NE(edit, nullptr) << field;
        if (!edit)
            return At::None;
        edit->setText(text);
        RecordingMessages boxes;
        CountingBeeps beeps;
        const bool taken = library.HandBack(uint8_t(slot));
        if (taken) {
            EXPECT_EQ(stored(), text);
        } else {
            EXPECT_EQ(stored(), before);
            EXPECT_EQ(beeps.count(), 1);
            EXPECT_EQ(edit->selectedText(), text);
            EXPECT_EQ(boxes.shown().size(), 1u);
            for (const QString& n : named)
                EXPECT_TRUE(!boxes.shown().empty() && boxes.shown().front().text.contains(n))
                    << n.toStdString();
        }
        library.Delete(uint8_t(slot));
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        return taken ? At::Accepted : At::Refused;
    }

    // Loaded from the files: the model's load says it in one box that names
    // both names, qcompile with its exit code.
    At loaded(const QString& variable, const QString& constant, const QString& task, const QStringList& named,
              const QString& channel)
    {
        writeWith(variable, constant, task, channel);
        const ToolRun run = qcompile({prj()});
        if (run.exitCode == 0)
            return At::Accepted;
        EXPECT_EQ(run.exitCode, 2) << run.err.toStdString();
        for (const QString& n : named)
            EXPECT_TRUE(run.err.contains(n)) << n.toStdString() << " in " << run.err.toStdString();
        // The program's load asks the same check: one box.
        TCardList c;
        TConstList k;
        TVarList v;
        TTaskList t;
        RecordingMessages boxes;
        EXPECT_TRUE(c.ReadFromFile(prj()) && k.ReadFromFile(prj(), nullptr) && v.ReadFromFile(prj(), nullptr)
                    && t.ReadFromFile(prj(), nullptr, nullptr, TTaskList::Texts::LeftOnDisk));
        EXPECT_FALSE(CheckProjectNames(prj(), &c, &k, &v, &t));
        EXPECT_EQ(boxes.shown().size(), 1u);
        return At::Refused;
    }

    TCardList rack;
};

// A diagram whose first network holds a timer or counter under each name (or
// a local bit of that name); refused at the close with the cell and reason.
struct Closed {
    At at = At::None;
    int row = -1, col = -1;
    QString reason;
};
Closed closeWith(const std::function<void(Diagram&)>& draw)
{
    Diagram d(2);
    draw(d);
    const Generated g = generate(d);
    Closed c;
    c.at = g.result.Refuse ? At::Refused : At::Accepted;
    if (g.result.Refuse) {
        EXPECT_EQ(g.result.Code, genecode::NoName);
        c.row = g.result.Row;
        c.col = g.result.Col;
        c.reason = g.result.NameReason;
    }
    return c;
}

// A block "pasted" beside another: the name it keeps.
QString pastedBeside(const QString& existing, const QString& pasted)
{
    TTable table;
    appendNetwork(table, 1, true, false);
    TLadderState state;
    state.ReseauCourant = state.ReseauPrecedent = 1;
    state.ListeVarLocale = defaultLocalNames(QStringLiteral("Bit"));
    TINTERFACE tool;
    int32_t row = 0, col = 0;
    TCellRecord clip;
    TNetworkClipboard net;
    TLadderEditor ed{table, state, {tool, row, col, clip, net}, [](int n) {
                         return n == ladtext::TimerPrefix ? QStringLiteral("Tempo") : QStringLiteral("T%1").arg(n);
                     }};
    ed.drawCell = [](int, int) {};
    ed.InsertionBloc(1, 1, TBlocType::TIMER);
    ed.SaisieTimer(1, 1, existing, 5, QStringLiteral("s"), {});
    ed.InsertionBloc(5, 1, TBlocType::TIMER);
    ed.SaisieTimer(5, 1, pasted, 5, QStringLiteral("s"), {});
    ed.ConstructFocalisation(5, 1);
    ed.copyElement();
    ed.destructionelement();
    ed.ConstructFocalisation(5, 3);
    ed.pasteElement();
    return table.row(3)->Colonne[5].BlocTypeRecord.TimerName;
}

// A card's own name loaded from the card file: refused when the tasks read it
// as a word and it is none; an analogue card's name is no word of the tasks.
TEST_F(NameTableTest, ACardNameTheTasksReadIsRefusedAtLoadWhenItIsNoWord)
{
    struct Row {
        TModel model;
        QString name;
        At loadedAt;
    };
    const Row rows[] = {
        {TModel::KXNCard, "Serial 3", At::Refused}, {TModel::KXNCard, "Serial3", At::Accepted},
        {TModel::KXBCard, "Print", At::Refused},    {TModel::KXDCard, "2IN", At::Refused},
        {TModel::KXHCard, "A B", At::Accepted},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name.toStdString());
        TCard& card = rack.List[2];
        card = TCard{};
        changeModel(card, r.model);
        card.Name = r.name;
        EXPECT_EQ(loaded({}, {}, {}, {r.name}, {}), r.loadedAt);
    }
}

TEST_F(NameTableTest, EveryNameTheCompilerCannotReadAsMeantIsRefusedWhereverItIsGiven)
{
    const QString long256(256, QLatin1Char('V'));
    struct Row {
        const char* what;
        QString typed;                                  // typed as a new variable
        At typedAt;
        QString variable, constant, task;               // loaded beside the project's own names
        QStringList named;                              // what the load's refusal names
        At loadedAt;
        std::function<void(Diagram&)> diagram;          // closed in the ladder
        At closedAt;
        QStringList reasonNames;                        // what the close's reason names
        QString channel = {};                           // typed as a channel's name in a card dialog
        At channelAt = At::None;
        QStringList channelNamed = {};                  // what the card dialog's box names
        QString typedTask = {};                         // typed as a new task's name
        At typedTaskAt = At::None;
        QString loadedChannel = {};                     // the card file's name of that channel
    };
    const Row rows[] = {
        {"a keyword", "PRINT", At::Refused, "Print", {}, {}, {"Print"}, At::Refused,
         [](Diagram& d) { d.contact(1, 1, "X1").counter(1, 2, "CanLocal", 5, TCount::Compteur).links(1, 5, 10).coil(1, "Q1"); },
         At::Refused, {"CANLOCAL&"}},
        {"a keyword as a task's name", {}, At::None, {}, {}, "GOTO", {"GOTO"}, At::Refused, {}, At::None, {},
         {}, At::None, {}, "PRINT", At::Refused},
        {"a truth word", "On", At::Refused, "OFF", {}, {}, {"OFF"}, At::Refused, {}, At::None, {},
         {}, At::None, {}, "ON", At::Refused},
        {"a blank", "A B", At::Refused, "A B", {}, {}, {"A B"}, At::Refused,
         [](Diagram& d) { d.contact(1, 1, "X1").timer(1, 2, "A B", 5, "s").links(1, 5, 10).coil(1, "Q1"); },
         At::Refused, {" "}, {}, At::None, {}, "A B", At::Refused},
        {"a twin in case only", "speed", At::Refused, {}, {}, {}, {}, At::None,
         [](Diagram& d) {
             d.contact(1, 1, "X1").timer(1, 2, "T1", 5, "s").links(1, 5, 10).coil(1, "Q1");
             d.contact(7, 1, "X1").timer(7, 2, "t1", 5, "s").links(7, 5, 10).coil(7, "Q2");
         },
         At::Refused, {"T1", "t1", "t1TI~"}, "x1", At::Refused, {"x1", "X1"}},
        {"locals twins in case", {}, At::None, {}, {}, {}, {}, At::None,
         [](Diagram& d) {
             d.locals[0] = "Run";
             d.locals[1] = "RUN";
             d.contact(1, 1, "0", TContactType::NO, Tsource::VAR_LOC).links(1, 2, 10).coil(1, "1", TBobineType::SORTIE_NORM, Tsource::VAR_LOC);
         },
         At::Refused, {"Run", "RUN"}},
        {"a constant's name", "Limit", At::Refused, "limit", {}, {}, {"limit", "LIMIT"}, At::Refused, {}, At::None, {},
         "Limit", At::Refused, {"Limit", "LIMIT"}, "LIMIT", At::Refused},
        {"a variable named by a constant", {}, At::None, {}, "Speed", {}, {"Speed", "SPEED"}, At::Refused, {}, At::None, {},
         "speed", At::Refused, {"speed", "SPEED"}},
        {"a card symbol", "x1", At::Refused, "x1", {}, {}, {"x1", "X1"}, At::Refused, {}, At::None, {},
         "q1", At::Refused, {"q1", "Q1"}, "X1", At::Refused},
        {"a card's name", "Ins", At::Refused, "ins", {}, {}, {"ins", "INS"}, At::Refused, {}, At::None, {},
         "Outs", At::Refused, {"Outs", "OUTS"}},
        {"a task's name", "Main", At::Refused, "main", {}, {}, {"main", "MAIN"}, At::Refused, {}, At::None, {},
         "Main", At::Refused, {"Main", "MAIN"}},
        {"a task named as a constant", {}, At::None, {}, {}, "LIMIT", {"LIMIT"}, At::Refused, {}, At::None, {}},
        {"a word the ladder generates", {}, At::None, {}, {}, {}, {}, At::None,
         [](Diagram& d) {
             d.locals[0] = "ATI";
             d.contact(1, 1, "0", TContactType::NO, Tsource::VAR_LOC).timer(1, 2, "A", 5, "s").links(1, 5, 10).coil(1, "Q1");
         },
         At::Refused, {"A", "ATI", "ATI~"}},
        {"a word the ladder's program uses", {}, At::None, {}, {}, {}, {}, At::None,
         [](Diagram& d) {
             d.locals[0] = "Condition1";
             d.contact(1, 1, "0", TContactType::NO, Tsource::VAR_LOC).links(1, 2, 10).coil(1, "Q1");
         },
         At::Refused, {"Condition1"}},
        {"a keyword as a channel's name", {}, At::None, {}, {}, {}, {"Print"}, At::Refused, {}, At::None, {},
         "Print", At::Refused, {"Print"}, {}, At::None, "Print"},
        {"a blank in a channel's name", {}, At::None, {}, {}, {}, {"A B"}, At::Refused, {}, At::None, {},
         "A B", At::Refused, {"A B"}, {}, At::None, "A B"},
        {"a channel's name no word starts with", {}, At::None, {}, {}, {}, {"2X"}, At::Refused, {}, At::None, {},
         "2X", At::Refused, {"2X"}, {}, At::None, "2X"},
        // Two channels of one card with the very same name: a task reaches
        // only the first.
        {"a rack name repeated as it is", {}, At::None, {}, {}, {}, {"X1"}, At::Refused, {}, At::None, {},
         "X1", At::Refused, {"X1"}, {}, At::None, "X1"},
        {"256 characters", long256, At::Refused, {}, {}, {}, {}, At::None, {}, At::None, {}},
        {"a sound name", "Level_2", At::Accepted, "Level_2", {}, "PUMP", {}, At::Accepted,
         [](Diagram& d) {
             d.locals[0] = "Run";
             d.contact(1, 1, "0", TContactType::NO, Tsource::VAR_LOC).timer(1, 2, "T1", 5, "s").links(1, 5, 10).coil(1, "Q1");
             d.contact(7, 1, "X1").timer(7, 2, "T2", 5, "s").links(7, 5, 10).coil(7, "Q2");
         },
         At::Accepted, {}, "Level_2", At::Accepted, {}, "PUMP_2", At::Accepted, "Start_1"},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.what);
        if (r.typedAt != At::None) {
            // The dialog's field holds 255 characters: the rule is asked too.
            if (r.typed.size() > 255) {
                EXPECT_EQ(CheckName(r.typed).kind, TNameFault::TooLong);
            } else {
                EXPECT_EQ(typed(r.typed), r.typedAt);
            }
        }
        if (r.typedTaskAt != At::None) {
            EXPECT_EQ(typedTask(r.typedTask), r.typedTaskAt);
        }
        if (r.channelAt != At::None) {
            EXPECT_EQ(typedInCard(r.channel, r.channelNamed), r.channelAt);
        }
        if (r.loadedAt != At::None) {
            EXPECT_EQ(loaded(r.variable, r.constant, r.task, r.named, r.loadedChannel), r.loadedAt);
        }
        if (r.closedAt != At::None) {
            const Closed c = closeWith(r.diagram);
            EXPECT_EQ(c.at, r.closedAt);
            if (c.at == At::Refused) {
                EXPECT_GE(c.row, 1) << "the cell of the name";
                EXPECT_GE(c.col, 1);
                for (const QString& n : r.reasonNames)
                    EXPECT_TRUE(c.reason.contains(n)) << n.toStdString() << " in " << c.reason.toStdString();
            }
        }
    }
    // Pasted beside a block whose name differs only in case, a block takes
    // the next free name.
    EXPECT_EQ(pastedBeside("t1", "T1"), "Tempo");
    EXPECT_EQ(pastedBeside("t1", "T2"), "T2");
}

// The very same name twice on one card, or as a card's own name, is two
// things a task cannot tell apart (it reaches the first): the load refuses
// them as it refuses case twins, naming both (twice on one card: the card
// and its two blocks or channels). The same block or channel name
// on two cards is how the rack names the cards of one model, and loads; a
// card whose name is no symbol of the tasks (an analogue card) may share it.
TEST_F(NameTableTest, TheVerySameNameTwiceOnOneCardOrForACardIsRefusedAtLoad)
{
    struct Row {
        const char* what;
        std::function<void(TCardList&)> change;
        QStringList named;
        At loadedAt;
    };
    auto place = [](TCardList& r, int slot, TModel model, const QString& name) {
        TCard& card = r.List[size_t(slot)];
        card = TCard{};
        changeModel(card, model);
        card.Name = name;
    };
    const Row rows[] = {
        {"two inputs of one card", [](TCardList& r) { r.List[0].KXC.InputName[4] = "X1"; },
         {"X1 is given twice on card", "(slot A), to input 1 and to input 5"}, At::Refused},
        {"an output named as another card's input", [](TCardList& r) { r.List[1].KXF.OutputName[3] = "X1"; },
         {}, At::Accepted},
        {"a block named as another card's input",
         [&](TCardList& r) {
             place(r, 2, TModel::KXDCard, "IN16");
             r.List[2].KXD.Bloc2Name = "X1";
         },
         {}, At::Accepted},
        {"two blocks of one card",
         [&](TCardList& r) {
             place(r, 2, TModel::KXDCard, "IN16");
             r.List[2].KXD.Bloc1Name = "BL";
             r.List[2].KXD.Bloc2Name = "BL";
         },
         {"BL is given twice on card IN16 (slot C), to block 1 and to block 2"}, At::Refused},
        {"two axis cards of one name",
         [&](TCardList& r) {
             place(r, 2, TModel::KXBCard, "AXE");
             place(r, 3, TModel::KXBCard, "AXE");
         },
         {"AXE (slot C)", "AXE (slot D)"}, At::Refused},
        {"a card named as another card's output", [](TCardList& r) { r.List[0].Name = "Q1"; },
         {"Q1 (slot A)", "Q1 of the card in slot B"}, At::Refused},
        {"two analogue cards of one name",
         [&](TCardList& r) {
             place(r, 2, TModel::KXHCard, "ANA");
             place(r, 3, TModel::KXHCard, "ANA");
             for (int i = 0; i < 4; ++i) {
                 r.List[2].KXH.InputName[size_t(i)] = QStringLiteral("AC%1").arg(i);
                 r.List[3].KXH.InputName[size_t(i)] = QStringLiteral("AD%1").arg(i);
             }
         },
         {}, At::Accepted},
    };
    const TCardList plain = rack;
    for (const Row& r : rows) {
        SCOPED_TRACE(r.what);
        rack = plain;
        r.change(rack);
        EXPECT_EQ(loaded({}, {}, {}, r.named, {}), r.loadedAt);
    }
}

// A variable, a constant or a task renamed to its own name in other letters
// keeps it: no other item has that name, so the name meets none. Another
// item's name in any letters is still refused.
// A card's own name typed in the rack's card dialog meets every name of the
// project as the load does: the very same text as another card's channel or
// as one of its own is refused there, not first at the next opening.
TEST_F(NameTableTest, ACardsOwnNameTypedInTheRackMeetsEveryNameOfTheProject)
{
    THostContext host;
    loadPlainProject(host);
    SetHost(&host);
    TCardDialog d;
    d.setCardList(cards->List);
    d.NameEdit()->setText("OUTS");
    d.ModelComboBox()->setCurrentIndex(int(TModel::KXFCard));
    d.show();
    const std::vector<std::pair<const char*, bool>> cases = {
        {"OUTS", true},    // its own name
        {"outs", true},    // its own name in other letters
        {"OUT2", true},
        {"X1", false},     // the input of card INS
        {"x1", false},
        {"Q1", false},     // one of its own outputs
        {"INS", false},    // the other card
        {"LIMIT", false},  // a constant
        {"SPEED", false},  // a variable
        {"MAIN", false},   // a task
    };
    for (const auto& [name, valid] : cases)
        EXPECT_EQ(d.NameValid(name), valid) << name;
    SetHost(nullptr);
}

TEST_F(NameTableTest, AnItemRenamedToItsOwnNameInOtherLettersIsAccepted)
{
    THostContext host;
    loadPlainProject(host);
    SetHost(&host);
    struct Case {
        const char* list;
        QString item, typed;
        At at;
    } cases[] = {
        {"variable", "SPEED", "limit", At::Refused}, {"variable", "SPEED", "Speed", At::Accepted},
        {"constant", "LIMIT", "speed", At::Refused}, {"constant", "LIMIT", "Limit", At::Accepted},
        {"task", "MAIN", "SPEED", At::Refused},       {"task", "MAIN", "Main", At::Accepted},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.list) + " " + c.typed.toStdString());
        QListWidget box;
        box.addItem(c.item + "\t");
        box.setCurrentRow(0);
        ScriptedDialogs dialogs;
        bool open = false;
        dialogs.then([&](QDialog& d) {
            d.findChild<QLineEdit*>("NameEdit")->setText(c.typed);
            CountingBeeps beeps;
            RecordingMessages boxes;   // its own file: no question of taking a file over
            d.findChild<QPushButton*>("OkButton")->click();
            EXPECT_TRUE(boxes.shown().empty());
            open = d.isVisible();
            if (open)
                d.reject();
        });
        QString now;
        if (QLatin1String(c.list) == QLatin1String("variable")) {
            vars->Edit(prj(), consts.get(), false, &box);
            now = vars->Find(c.typed) ? vars->GetVar()->Name : QString();
        } else if (QLatin1String(c.list) == QLatin1String("constant")) {
            consts->Edit(prj(), vars.get(), false, &box);
            now = consts->Find(c.typed) ? consts->GetConst()->Name : QString();
        } else {
            tasks->Edit(prj(), &box, false);
            now = tasks->Find(c.typed) ? tasks->GetTask()->Name : QString();
        }
        EXPECT_EQ(open ? At::Refused : At::Accepted, c.at);
        if (c.at == At::Accepted) {
            EXPECT_EQ(now, c.typed) << "stored in its new letters";
        }
    }
    SetHost(nullptr);
}

// Every name a card receives when it is placed is one the tasks read as that
// name, in every slot and for every model: a rack of ten such cards, the same
// texts repeated from card to card, loads.
TEST_F(NameTableTest, EveryDefaultNameOfTheRackIsOneTheTasksCanRead)
{
    for (int model = 1; model <= kLastModel; ++model) {
        if (TModel(model) == TModel::Comm1Card || TModel(model) == TModel::Comm2Card)
            continue;
        SCOPED_TRACE(model);
        TCardList full;
        for (int slot = 0; slot < kRackSlotCount; ++slot) {
            TCard& card = full.List[size_t(slot)];
            card.Model = TModel(model);
            card.Name = QStringLiteral("CARD%1").arg(slot);
            InitCard(card, slot);
        }
        EXPECT_GT(CardSymbolNames(&full).size(), 10);
        EXPECT_EQ(ProjectNamesFault(&full, nullptr, nullptr, nullptr), QString());
    }
}

// A word longer than a name may be is an error at the word itself: cut to its
// first 255 characters two such words would be one variable.
TEST_F(NameTableTest, AWordOverTwoHundredAndFiftyFiveCharactersIsAnErrorAtItsPosition)
{
    const QByteArray a = QByteArray(260, 'V') + "A";
    const QByteArray text = "PROG\r\n  " + a + "%=1\r\nEND PROG\r\n";
    writeProject({{"MAIN", text}});
    RecordingMessages boxes;
    ASSERT_TRUE(rack.WriteToFile(prj()));
    const TCompileResult r = compile();
    EXPECT_TRUE(r.ErrorText.contains("255")) << r.ErrorText.toStdString();
    EXPECT_EQ(r.ErrorPosition, text.indexOf(a));
    // 255 characters are a word, its suffix counted: one more is an error
    // there too (cut, it would be the word of the same letters with another
    // suffix, or none).
    writeProject({{"MAIN", "PROG\r\n  " + QByteArray(254, 'V') + "%=1\r\nEND PROG\r\n"}});
    EXPECT_TRUE(compile().ErrorText.isEmpty());
    const QByteArray suffixed = "PROG\r\n  " + QByteArray(255, 'V') + "%=1\r\nEND PROG\r\n";
    writeProject({{"MAIN", suffixed}});
    const TCompileResult cut = compile();
    EXPECT_TRUE(cut.ErrorText.contains("255")) << cut.ErrorText.toStdString();
    EXPECT_EQ(cut.ErrorPosition, suffixed.indexOf('V'));
}

// The very same name on two cards: typed in a card's dialog it is refused
// there, as its case twin is, naming both; given by the files (two cards of
// one model keep their default names) the project opens, a field the user
// did not change does not hold the dialog, and the compile names the name
// ambiguous where a task uses it, with both cards, never reading the first
// card's silently.
TEST_F(NameTableTest, ANameTwoCardsCarryIsRefusedWhereTypedAndAmbiguousWhereATaskUsesIt)
{
    const auto place16 = [](TCardList& r, int slot, const QString& name) {
        TCard& card = r.List[size_t(slot)];
        card = TCard{};
        changeModel(card, TModel::KXDCard);
        card.Name = name;
        InitCard(card, slot);
    };
    struct Typed {
        const char* what;
        int slot;
        const char* field;
        QString text;
        At at;
        QStringList named;
        std::function<QString(const TCardList&)> stored;
    };
    place16(rack, 2, "INC");
    place16(rack, 3, "IND");
    rack.List[3].KXD.Bloc1InputName[0] = "J1";   // the one name of slot D not also slot C's
    const Typed typedRows[] = {
        {"an input typed as another card's output", 0, "Input2Edit", "Q1", At::Refused,
         {"Q1 of the card in slot A", "Q1 of the card in slot B"},
         [](const TCardList& c) { return c.List[0].KXC.InputName[1]; }},
        {"an output typed as another card's input", 1, "Output2Edit", "X1", At::Refused,
         {"X1 of the card in slot A", "X1 of the card in slot B"},
         [](const TCardList& c) { return c.List[1].KXF.OutputName[1]; }},
        {"a block typed as another card's channel", 2, "Bloc2NameEdit", "Q1", At::Refused,
         {"Q1 of the card in slot B", "Q1 of the card in slot C"},
         [](const TCardList& c) { return c.List[2].KXD.Bloc2Name; }},
        // The other names of slot D are slot C's too, as the file gives them:
        // they do not hold the dialog.
        {"a fresh name beside names two cards carry", 3, "Bloc1NameEdit", "LOW", At::Accepted, {},
         [](const TCardList& c) { return c.List[3].KXD.Bloc1Name; }},
        {"another card's name typed back where the file had it", 3, "Bloc1Input1Edit", "I1", At::Refused,
         {"I1 of the card in slot C", "I1 of the card in slot D"},
         [](const TCardList& c) { return c.List[3].KXD.Bloc1InputName[0]; }},
    };
    for (const Typed& r : typedRows) {
        SCOPED_TRACE(r.what);
        EXPECT_EQ(typedInCardField(r.slot, r.field, r.text, r.named, [&] { return r.stored(*cards); }), r.at);
    }

    // From the files: the project opens, and a task reaches each name the
    // two cards carry by neither of them.
    struct Used {
        const char* what;
        QByteArray line;
        QString error;      // empty: it compiles
        QByteArray where;   // where the error is
    };
    const Used usedRows[] = {
        {"an input both cards carry", "X% = INP(I2)",
         "Ambiguous name: the card in slot C and the card in slot D both have I2. Rename one of them", "I2)"},
        {"a block both cards carry", "X% = INPB(IL)",
         "Ambiguous name: the card in slot C and the card in slot D both have IL. Rename one of them", "IL)"},
        {"an input slot D alone carries", "X% = INP(J1)", {}, {}},
        {"each card's own name", "X% = INPW(INC) + INPW(IND)", {}, {}},
    };
    for (const Used& u : usedRows) {
        SCOPED_TRACE(u.what);
        const QByteArray text = "PROG\r\n  " + u.line + "\r\nEND PROG\r\n";
        writeProject({{"MAIN", text}});
        {
            RecordingMessages boxes;
            ASSERT_TRUE(rack.WriteToFile(prj()));
        }
        load();
        EXPECT_EQ(ProjectNamesFault(cards.get(), consts.get(), vars.get(), tasks.get()), QString())
            << "the project opens";
        const TCompileResult r = compile();
        EXPECT_EQ(r.ErrorText, u.error);
        if (!u.error.isEmpty()) {
            EXPECT_EQ(r.ErrorPosition, text.indexOf(u.where)) << "at the name the task uses";
            const ToolRun run = qcompile({prj()});
            EXPECT_EQ(run.exitCode, 1);
            EXPECT_TRUE(run.out.contains(u.error)) << run.out.toStdString();
        }
    }
}

// The smaller paths of the names: a SUB named like a name of the project
// says so; qcompile finds a task by its name as the compiler reads it; a
// task's name is no longer than its files' names leave room for, refused
// at the load (the task dialog takes 8 characters); the Variables dialog's
// refusal of a name is a beep as before, and its status line says why.
TEST_F(NameTableTest, TheSmallerPathsOfANameSayWhyAndCompareAsTheCompilerDoes)
{
    struct Sub {
        QByteArray name;
        QString error;
    };
    const Sub subs[] = {
        {"SPEED", "Sub SPEED: SPEED is the name of a global integer variable of the project; a SUB needs a name of its own."},
        {"limit", "Sub LIMIT: LIMIT is the name of a global byte constant of the project; a SUB needs a name of its own."},
        {"X1", "Sub X1: X1 is a channel of card INS; a SUB needs a name of its own."},
        {"Print", "Sub PRINT: PRINT is a keyword of the language; a SUB needs a name of its own."},
        {"ON", "Sub ON: ON is a truth word of the language; a SUB needs a name of its own."},
        {"false", "Sub FALSE: FALSE is a truth word of the language; a SUB needs a name of its own."},
        {"Own%", "Sub OWN%: OWN% is the name of a local variable (its type suffix says so); a SUB needs a name of its own."},
        {"Own", ""},
    };
    for (const Sub& sub : subs) {
        SCOPED_TRACE(sub.name.constData());
        writeWith({}, {}, {});
        const QByteArray text = "PROG\r\n  CALL Own\r\nEND PROG\r\nSUB " + sub.name + "\r\nEND SUB\r\nSUB Own\r\nEND SUB\r\n";
        writeFile(folder() + "/MAIN.TSK", sub.name == "Own" ? "PROG\r\n  CALL Own\r\nEND PROG\r\nSUB Own\r\nEND SUB\r\n" : text);
        const TCompileResult r = compile();
        EXPECT_EQ(r.ErrorText, sub.error);
        if (!sub.error.isEmpty()) {
            EXPECT_EQ(r.ErrorPosition, text.indexOf("SUB " + sub.name) + 4) << "at the name";
        }
    }

    // qcompile names a task as the compiler reads it.
    writeWith({}, {}, "Pump");
    EXPECT_EQ(qcompile({prj(), "main"}).exitCode, 0);
    EXPECT_EQ(qcompile({prj(), "PUMP"}).exitCode, 0);
    const ToolRun none = qcompile({prj(), "MAINS"});
    EXPECT_EQ(none.exitCode, 2);
    EXPECT_TRUE(none.err.contains("MAINS")) << none.err.toStdString();

    // A task name as long as its files allow compiles, and again over its
    // former outputs; one character more is refused at the load, naming the
    // limit.
    const QString longest(kMaxTaskNameLength, QLatin1Char('T'));
    EXPECT_EQ(loaded({}, {}, longest, {}, {}), At::Accepted);
    const ToolRun again = qcompile({prj()});
    EXPECT_EQ(again.exitCode, 0) << again.err.toStdString() << again.out.toStdString();
    EXPECT_EQ(loaded({}, {}, longest + "T", {QStringLiteral("%1 characters").arg(kMaxTaskNameLength)}, {}),
              At::Refused);
    EXPECT_FALSE(TypedNameFault(TProjectName::Task, longest + "T", {}, nullptr, nullptr, nullptr, nullptr).isEmpty());

    // The Variables dialog: a beep, no box, the dialog open, and the reason
    // on its status line.
    struct Typed {
        QString name;
        QStringList said;
    };
    const Typed typedRows[] = {
        {"ON", {"ON", "task language"}},
        {"TIMEBASE1", {"TIMEBASE1", "time base"}},
        {"main", {"main", "task MAIN"}},
        {"x1", {"x1", "X1 of the card in slot A"}},
        // A name longer than the line is wide wraps with the reason.
        {"TEMPERATURE_DU_FOUR_PRINCIPAL_ZONE_NUMERO_3_ET_DE_SON_CAPTEUR B",
         {"TEMPERATURE_DU_FOUR_PRINCIPAL_ZONE_NUMERO_3_ET_DE_SON_CAPTEUR B"}},
    };
    for (const Typed& t : typedRows) {
        SCOPED_TRACE(t.name.toStdString());
        QString status;
        bool boxShown = true;
        const At at = typedInDialog(
            [&](QDialog& d) {
                d.findChild<QLineEdit*>("NameEdit")->setText(t.name);
                d.findChild<QComboBox*>("SizeComboBox")->setCurrentIndex(VarInteger);
                d.findChild<QLineEdit*>("NumberEdit")->setText("1");
                RecordingMessages boxes;
                CountingBeeps beeps;
                d.findChild<QPushButton*>("OkButton")->click();
                boxShown = !boxes.shown().empty();
                EXPECT_EQ(beeps.count(), 1);
                auto* line = d.findChild<QLabel*>("StatusLine");
                status = line && line->isVisibleTo(&d) ? line->text().remove(QChar(0x200B)) : QString();
                if (line) {
                    EXPECT_LE(line->geometry().bottom(), d.height()) << "inside the dialog";
                    EXPECT_LE(line->minimumSizeHint().width(), line->width()) << "every word wraps within the line";
                    EXPECT_LE(line->heightForWidth(line->width()), line->height()) << "the whole text is shown";
                }
            },
            [this] { vars->Add(prj(), consts.get(), false, nullptr); }, [this] { return vars->Count(); });
        EXPECT_EQ(at, At::Refused);
        EXPECT_FALSE(boxShown);
        for (const QString& said : t.said)
            EXPECT_TRUE(status.contains(said)) << said.toStdString() << " in " << status.toStdString();
    }
}

} // namespace
