// Programs in the task language, each in a folder of tests/compiler/programs/
// with what it must do written beside it:
//
//   PROJECT  the project: one line per task ("TASK name [event] [text FILE]",
//            the text from FILE.TSK instead of name.TSK), data block ("DATA
//            task bytes", a .DAT of that many zero bytes), global
//            variable ("VAR name type [count N] [len N] [saved ADRESS]"),
//            global constant ("CONST name type value") and compiler option
//            ("OPTION Parenthese", "OPTION Vesk n" the terminal model 0 to 2)
//            and "RACK", the fixture rack below as the project's card file;
//   *.TSK    the task texts;
//   EXPECT   "ERROR task:position: text" for a program the compiler refuses
//            (checked through qcompile, as the command line shows it),
//            "UNLOADABLE text" for a project the project model refuses to
//            load (qcompile exits 2 and says why on its error output), or the
//            values a hand computation gives, one per line: "name = value",
//            a local variable (with its suffix) of the first task or of
//            "task.name", a global variable without suffix, element [i] of an
//            array as "name[i]"; values are integers, reals with a point, or
//            strings in double quotes; "PASSES n" runs every task n times;
//            "QCOMPILE" compiles the project with qcompile first, which must
//            succeed;
//            "TYPED d = "text"" a line typed on device d (the code OPEN
//            stores in a channel's byte, 0 for a channel never opened), read
//            by one INPUT variable; "PRINTED d = "text"" all that was written
//            to device d ("\r" a carriage return); "CALL name args" a
//            runtime call, the calls of these lines in this order among all
//            the calls made (words and longs in decimal, a far address as
//            "far");
//            "LOG task: Function(arg, ...)" lines give, in order, the runtime
//            calls the task makes over all its passes, of the functions that
//            any LOG line names (words in decimal, far addresses as
//            SSSS:OOOO in hexadecimal).
//
// The fixture rack, slots A to J (input and output cards numbered in slot
// order, inputs and outputs from 0, blocs from 0):
//   A servo KXB AXE1          B 8 inputs INP8: IA0..IA7 (input card 1)
//   C CANopen CAN1            D 24 inputs INP24: blocs EB0..EB2, E0..E23 (2)
//   E 16 outputs OUT16: blocs OB0, OB1, Q0..Q15 (output card 1)
//   F stepper KXQ STEP1       G 16 inputs INP16: blocs DB0, DB1, D0..D15 (3)
//   H 8 outputs OUT8: P0..P7 (output card 2)
//   I encoder KXA ENC1        J servo KXM AXE2
//
// A program that compiles is loaded into the emulator from the controller
// image and the page files the way the controller loads a download, each task
// runs its passes in record order, and the variables are read where the maps
// say they are (the task maps for local variables, the project map for global
// ones, the save table for saved ones). A compile succeeds only when the
// evaluation-stack counter found every statement balanced, and every pass
// must leave the processor stack where it found it. With the debug code
// option every line marker is reached with the stack balanced: nothing of a
// statement left on it, only the return addresses of the SUB calls in progress.
#include "model/codec/Real48.h"
#include "tests/compiler/front_support.h"
#include "model/project/CardList.h"
#include "platform/MessageService.h"
#include "tests/runtime/Controller.h"
#include <QDir>
#include <QRegularExpression>
#include <cmath>
#include <QSet>
#include <map>

namespace {

QString programsDir() { return sourcePath("tests/compiler/programs"); }

QStringList programNames()
{
    return QDir(programsDir()).entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name);
}

const QStringList kTypes = {"bit", "byte", "integer", "long", "real", "string"};
const int kTypeSize[] = {1, 1, 2, 4, 6, 0};

void put(QByteArray& b, int at, uint32_t value, int width) { PutLittleEndian(b, at, value, width); }
void putText(QByteArray& b, int at, const QByteArray& text) { PutLengthPrefixed(b, at, text); }

// The bytes of one value of a type, as the constant and variable files hold it.
QByteArray valueBytes(int type, const QString& text, int len)
{
    QByteArray b(len, '\0');
    if (type == 4) {
        Real48 r = encodeReal48(text.toDouble());
        return QByteArray(reinterpret_cast<const char*>(r.data()), 6);
    }
    if (type == 5) {
        QByteArray s = text.mid(1, text.size() - 2).toLatin1();
        return s + QByteArray(len - int(s.size()), '\0');
    }
    put(b, 0, uint32_t(text.toLongLong()), len);
    return b;
}

struct Program {
    QString name;
    std::vector<TaskFixture> tasks;
    QByteArray varFile, constFile;
    std::vector<std::pair<QString, int>> data;   // task, bytes of its .DAT
    bool parentheses = false;
    bool rack = false;   // the fixture rack is the card file
    int vesk = -1;   // the terminal model; -1 when the project names none
    QString error;   // the expected qcompile line, or empty
    QString unloadable;   // what qcompile says of a project it cannot load
    // The rack: "CARD slot model name [blocs b1 b2 ...] [channels c0 c1 ...]",
    // the bloc names of a card of several blocs and its channel names from
    // the first, "-" for a channel without a name; the inputs the cards
    // answer: "INPUTS ordinal value".
    std::vector<TCard> cards = std::vector<TCard>(kCardSlotCount);
    bool hasCards = false;
    std::map<uint16_t, uint32_t> inputs;
    int passes = 1;
    bool throughTool = false;   // also compiled by qcompile, which must succeed
    bool hasSubs = false;   // a task has a SUB block
    struct Value {
        QString task, name, value;
        int index = 1;
    };
    std::vector<Value> values;
    std::vector<std::pair<uint16_t, QByteArray>> typed, printed;
    QStringList calls;
    std::map<QString, QStringList> log;   // by task
    QSet<QString> logged;   // the functions the log lines name
};

// A text in double quotes with "\r" for a carriage return and "\\" for a
// backslash.
QByteArray quoted(const QString& text)
{
    QByteArray b = text.trimmed().toLatin1();
    b = b.mid(1, b.size() - 2);
    QByteArray out;
    for (int i = 0; i < b.size(); ++i) {
        if (b[i] == '\\' && i + 1 < b.size()) {
            out += b[i + 1] == 'r' ? '\r' : b[i + 1];
            ++i;
        } else {
            out += b[i];
        }
    }
    return out;
}

// A runtime call as the CALL lines write it.
QString callText(const RuntimeCall& call)
{
    QString text = QString::fromStdString(call.name);
    for (const RuntimeArgument& a : call.arguments)
        text += a.kind == 'f' ? QStringLiteral(" far")
                              : " " + QString::number(a.kind == 'w' ? int(uint16_t(a.value)) : int32_t(a.value));
    return text;
}

void readCard(Program& p, const QStringList& w)
{
    static const QStringList kModels = {"", "KXA", "KXB", "KXC", "KXD", "KXE", "KXF", "KXG", "KXH", "KXJ",
                                        "", "", "KXK", "KXL", "KXM", "KXN", "KXP", "KXQ"};
    TCard& card = p.cards.at(size_t(w[1].toInt()));
    changeModel(card, TModel(kModels.indexOf(w[2])));
    card.Name = w[3];
    p.hasCards = true;
    QStringList blocs, channels;
    QStringList* into = nullptr;
    for (int i = 4; i < w.size(); ++i) {
        if (w[i] == "blocs" || w[i] == "channels")
            into = w[i] == "blocs" ? &blocs : &channels;
        else if (into)
            *into << (w[i] == "-" ? QString() : w[i]);
    }
    blocs.resize(3);
    channels.resize(24);
    auto names = [&](TChannelNames8& n, int from) {
        for (int i = 0; i < 8; ++i)
            n[size_t(i)] = channels[from + i];
    };
    switch (card.Model) {
    case TModel::KXCCard: names(card.KXC.InputName, 0); break;
    case TModel::KXDCard:
        card.KXD.Bloc1Name = blocs[0], card.KXD.Bloc2Name = blocs[1];
        names(card.KXD.Bloc1InputName, 0), names(card.KXD.Bloc2InputName, 8);
        break;
    case TModel::KXECard:
        card.KXE.Bloc1Name = blocs[0], card.KXE.Bloc2Name = blocs[1], card.KXE.Bloc3Name = blocs[2];
        names(card.KXE.Bloc1InputName, 0), names(card.KXE.Bloc2InputName, 8), names(card.KXE.Bloc3InputName, 16);
        break;
    case TModel::KXFCard: names(card.KXF.OutputName, 0); break;
    case TModel::KXGCard:
        card.KXG.Bloc1Name = blocs[0], card.KXG.Bloc2Name = blocs[1];
        names(card.KXG.Bloc1OutputName, 0), names(card.KXG.Bloc2OutputName, 8);
        break;
    default: break;
    }
}

Program readProgram(const QString& name)
{
    Program p;
    p.name = name;
    const QString dir = programsDir() + "/" + name;
    for (const QString& raw : QString::fromLatin1(readFile(dir + "/PROJECT")).split('\n')) {
        const QStringList w = raw.trimmed().split(' ', Qt::SkipEmptyParts);
        if (w.isEmpty())
            continue;
        if (w[0] == "TASK") {
            const bool event = w.contains("event");
            const int text = int(w.indexOf("text"));
            const QString file = text > 0 && text + 1 < w.size() ? w[text + 1] : w[1];
            p.tasks.push_back({w[1], readFile(dir + "/" + file + ".TSK"), event ? 2 : 0});
            p.hasSubs = p.hasSubs ||
                QString::fromLatin1(p.tasks.back().text)
                    .contains(QRegularExpression(R"(^\s*SUB\b)",
                                                 QRegularExpression::MultilineOption |
                                                     QRegularExpression::CaseInsensitiveOption));
        } else if (w[0] == "DATA") {
            p.data.push_back({w[1], w[2].toInt()});
        } else if (w[0] == "VAR") {
            const int type = int(kTypes.indexOf(w[2]));
            int count = 1, len = type == 5 ? 20 : kTypeSize[type], saved = 0, adress = 0;
            for (int i = 3; i + 1 < w.size(); i += 2) {
                if (w[i] == "count")
                    count = w[i + 1].toInt();
                else if (w[i] == "len")
                    len = w[i + 1].toInt();
                else if (w[i] == "saved")
                    saved = 1, adress = w[i + 1].toInt();
            }
            // name 0, Number 256, Len 257, Saved 258, Adress 259, NewNumber 261, type 359
            QByteArray e(364, '\0');
            putText(e, 0, w[1].toLatin1());
            put(e, 256, count <= 255 ? uint32_t(count) : 0u, 1);
            put(e, 257, uint32_t(len), 1);
            put(e, 258, uint32_t(saved), 1);
            put(e, 259, uint32_t(adress), 2);
            put(e, 261, count <= 255 ? 0u : uint32_t(count), 2);
            put(e, 359, uint32_t(type), 1);
            p.varFile += e + QByteArray(len * count, '\0');
        } else if (w[0] == "CONST") {
            const int type = int(kTypes.indexOf(w[2]));
            const QString value = raw.trimmed().section(' ', 3);
            const int len = type == 5 ? int(value.size()) - 2 : kTypeSize[type];
            // name 0, Number 256, Len 257, type 358; then the value
            QByteArray e(363, '\0');
            putText(e, 0, w[1].toLatin1());
            put(e, 256, 1, 1);
            put(e, 257, uint32_t(len), 1);
            put(e, 358, uint32_t(type), 1);
            p.constFile += e + valueBytes(type, value, len);
        } else if (w[0] == "CARD") {
            readCard(p, w);
        } else if (w[0] == "INPUTS") {
            p.inputs[uint16_t(w[1].toUInt())] = uint32_t(w[2].toUInt(nullptr, 0));
        } else if (w[0] == "RACK") {
            p.rack = true;
        } else if (w[0] == "OPTION" && w[1] == "Parenthese") {
            p.parentheses = true;
        } else if (w[0] == "OPTION" && w[1] == "Vesk" && w.size() > 2) {
            p.vesk = w[2].toInt();
        }
    }
    static const QRegularExpression valueLine(R"(^(?:(\w+)\.)?([\w~#%&!$]+)(?:\[(\d+)\])?\s*=\s*(.*)$)");
    for (const QString& raw : QString::fromLatin1(readFile(dir + "/EXPECT")).split('\n')) {
        const QString line = raw.trimmed();
        if (line.isEmpty() || line.startsWith('\''))
            continue;
        if (line.startsWith("ERROR ")) {
            p.error = line.mid(6);
        } else if (line.startsWith("UNLOADABLE ")) {
            p.unloadable = line.mid(11);
        } else if (line.startsWith("TYPED ") || line.startsWith("PRINTED ")) {
            const bool typed = line.startsWith("TYPED ");
            const QString rest = line.mid(typed ? 6 : 8);
            const uint16_t device = uint16_t(rest.section('=', 0, 0).trimmed().toUInt());
            (typed ? p.typed : p.printed).push_back({device, quoted(rest.section('=', 1))});
        } else if (line.startsWith("CALL ")) {
            p.calls << line.mid(5).simplified();
        } else if (line.startsWith("LOG ")) {
            const int colon = int(line.indexOf(':'));
            const QString call = line.mid(colon + 1).trimmed();
            p.log[line.mid(4, colon - 4).trimmed()] << call;
            p.logged.insert(call.left(call.indexOf('(')));
        } else if (line.startsWith("PASSES ")) {
            p.passes = line.mid(7).toInt();
        } else if (line == "QCOMPILE") {
            p.throughTool = true;
        } else {
            const QRegularExpressionMatch m = valueLine.match(line);
            EXPECT_TRUE(m.hasMatch()) << name.toStdString() << ": " << line.toStdString();
            Program::Value v{m.captured(1), m.captured(2), m.captured(4)};
            if (!m.captured(3).isEmpty())
                v.index = m.captured(3).toInt();
            p.values.push_back(v);
        }
    }
    return p;
}

// "NAME\t2000:XXXX" lines of a map, by upper-case name.
std::map<QString, uint16_t> mapAddresses(const QByteArray& map)
{
    std::map<QString, uint16_t> places;
    for (const QString& line : QString::fromLatin1(map).split("\r\n")) {
        const int tab = int(line.indexOf("\t2000:"));
        if (tab > 0)
            places[line.left(tab).toUpper()] = uint16_t(line.mid(tab + 6).toUInt(nullptr, 16));
    }
    return places;
}

// A runtime call as a LOG line writes it.
QString logText(const RuntimeCall& call)
{
    QStringList args;
    for (const RuntimeArgument& a : call.arguments) {
        if (a.kind == 'f')
            args << QString("%1:%2").arg(a.segment(), 4, 16, QChar('0')).arg(a.offset(), 4, 16, QChar('0')).toUpper();
        else
            args << QString::number(a.kind == 'l' ? int32_t(a.value) : int(a.value));
    }
    return QString::fromStdString(call.name) + "(" + args.join(", ") + ")";
}

// The record number of each task: 0 for the event task, the others from 1 in
// project order.
std::map<int, QString> recordNames(const Program& p)
{
    std::map<int, QString> names;
    int next = 1;
    for (const TaskFixture& t : p.tasks)
        names[t.activation == 2 ? 0 : next++] = t.name;
    return names;
}

// The channel names prefix0, prefix1 ... from `first`.
template <size_t N>
void nameChannels(std::array<QString, N>& names, const QString& prefix, int first)
{
    for (size_t i = 0; i < N; ++i)
        names[i] = prefix + QString::number(first + int(i));
}

void fixtureRack(TCardList& cards)
{
    auto place = [&](int slot, TModel model, const char* name) -> TCard& {
        TCard& c = cards.List[size_t(slot)];
        c.Model = model;
        c.Name = QString::fromLatin1(name);
        return c;
    };
    place(0, TModel::KXBCard, "AXE1");
    nameChannels(place(1, TModel::KXCCard, "INP8").KXC.InputName, "IA", 0);
    place(2, TModel::KXNCard, "CAN1");
    TKXE& e = place(3, TModel::KXECard, "INP24").KXE;
    e.Bloc1Name = "EB0", e.Bloc2Name = "EB1", e.Bloc3Name = "EB2";
    nameChannels(e.Bloc1InputName, "E", 0);
    nameChannels(e.Bloc2InputName, "E", 8);
    nameChannels(e.Bloc3InputName, "E", 16);
    TKXG& g = place(4, TModel::KXGCard, "OUT16").KXG;
    g.Bloc1Name = "OB0", g.Bloc2Name = "OB1";
    nameChannels(g.Bloc1OutputName, "Q", 0);
    nameChannels(g.Bloc2OutputName, "Q", 8);
    place(5, TModel::KXQCard, "STEP1");
    TKXD& d = place(6, TModel::KXDCard, "INP16").KXD;
    d.Bloc1Name = "DB0", d.Bloc2Name = "DB1";
    nameChannels(d.Bloc1InputName, "D", 0);
    nameChannels(d.Bloc2InputName, "D", 8);
    nameChannels(place(7, TModel::KXFCard, "OUT8").KXF.OutputName, "P", 0);
    place(8, TModel::KXACard, "ENC1");
    place(9, TModel::KXMCard, "AXE2");
}

}   // namespace

class Programs : public FrontProjectTest, public ::testing::WithParamInterface<QString> {
protected:
    void SetUp() override { FrontProjectTest::SetUp(); }
    void TearDown() override { FrontProjectTest::TearDown(); }

    void write(const Program& p)
    {
        QByteArray ini = p.parentheses ? QByteArray("[Compile]\r\nParenthese=1\r\n") : QByteArray();
        if (p.vesk >= 0)
            ini += "[Vesk]\r\nModele=" + QByteArray::number(p.vesk) + "\r\n";
        writeProject(p.tasks, ini);
        if (!p.varFile.isEmpty())
            writeFile(folder() + "/LINE.VAR", p.varFile);
        if (!p.constFile.isEmpty())
            writeFile(folder() + "/LINE.CST", p.constFile);
        for (const auto& [task, bytes] : p.data)
            writeFile(folder() + "/" + task + ".DAT", QByteArray(bytes, '\0'));
        if (p.hasCards) {
            RecordingMessages boxes;
            TCardList rack;
            for (size_t slot = 0; slot < p.cards.size(); ++slot)
                if (p.cards[slot].Model != TModel::None)
                    rack.List[slot] = p.cards[slot];
            ASSERT_TRUE(rack.WriteToFile(prj()));
        } else if (p.rack) {
            RecordingMessages boxes;
            TCardList cards;
            fixtureRack(cards);
            ASSERT_TRUE(cards.WriteToFile(prj()));
        }
    }

    // The value of an expected variable, read where the maps put it, as text.
    QString actual(const TEmulator& emu, const Program& p, const Program::Value& v)
    {
        const QString task = v.task.isEmpty() ? p.tasks.front().name : v.task;
        const QChar suffix = v.name.back();
        const bool local = QString("~#%&!$").contains(suffix);
        int type = int(QString("~#%&!$").indexOf(suffix));
        uint16_t segment = TEmulator::kDataSegment, address = 0;
        int stringCapacity = 256;
        if (local) {
            auto places = mapAddresses(readFile(folder() + "/" + task + ".MAP"));
            if (!places.count(v.name.toUpper()))
                return "<not in " + task + ".MAP>";
            address = places[v.name.toUpper()];
        } else {
            const QByteArray varFile = readFile(folder() + "/LINE.VAR");
            // Find the variable's record for its type, length and saved address.
            int at = 0, found = -1;
            while (at + 364 <= varFile.size()) {
                const int nameLength = uint8_t(varFile[at]);
                const int count = uint8_t(varFile[at + 256]) ? uint8_t(varFile[at + 256])
                                                             : uint8_t(varFile[at + 261]) | uint8_t(varFile[at + 262]) << 8;
                if (QString::fromLatin1(varFile.mid(at + 1, nameLength)).compare(v.name, Qt::CaseInsensitive) == 0)
                    found = at;
                if (found >= 0)
                    break;
                at += 364 + uint8_t(varFile[at + 257]) * count;
            }
            if (found < 0)
                return "<no global " + v.name + ">";
            type = uint8_t(varFile[found + 359]);
            const int len = uint8_t(varFile[found + 257]);
            stringCapacity = len + 1;
            const int size = type == 5 ? stringCapacity : kTypeSize[type];
            if (varFile[found + 258] && type != 5) {
                segment = TEmulator::kSavedSegment;
                address = uint16_t(uint8_t(varFile[found + 259]) | uint8_t(varFile[found + 260]) << 8);
            } else {
                auto places = mapAddresses(readFile(folder() + "/LINE.MAP"));
                if (!places.count(v.name.toUpper()))
                    return "<not in LINE.MAP>";
                address = places[v.name.toUpper()];
            }
            address = uint16_t(address + (v.index - 1) * size);
        }
        const QByteArray b = emu.Read(segment, address, type == 5 ? stringCapacity : kTypeSize[type]);
        auto number = [&](int width) {
            uint32_t x = 0;
            for (int i = 0; i < width; ++i)
                x |= uint32_t(uint8_t(b[i])) << (8 * i);
            return x;
        };
        switch (type) {
        case 0: return QString::number(number(1) & 1);
        case 1: return QString::number(number(1));
        case 2: return QString::number(number(2));
        case 3: return QString::number(int32_t(number(4)));
        case 4: return QString::number(decodeReal48(reinterpret_cast<const uint8_t*>(b.constData())), 'g', 12);
        default: return '"' + QString::fromLatin1(b.mid(1, uint8_t(b[0]))) + '"';
        }
    }
};

TEST_P(Programs, CompileAndRunToTheValuesBesideThem)
{
    const Program p = readProgram(GetParam());
    ASSERT_FALSE(p.tasks.empty());
    write(p);
    if (!p.error.isEmpty()) {
        const ToolRun run = qcompile({prj()});
        EXPECT_EQ(run.exitCode, 1);
        EXPECT_EQ(run.out.trimmed(), p.error);
        return;
    }
    if (!p.unloadable.isEmpty()) {
        const ToolRun run = qcompile({prj()});
        EXPECT_EQ(run.exitCode, 2);
        EXPECT_TRUE(run.err.contains(p.unloadable)) << run.err.toStdString();
        return;
    }
    if (p.throughTool) {
        const ToolRun run = qcompile({prj()});
        EXPECT_EQ(run.exitCode, 0) << run.out.toStdString() << run.err.toStdString();
    }
    // The same values whatever the code option: the line markers of the
    // trace and debug code change no result.
    for (TDebug option : {TDebug::PasDeDebug, TDebug::CodeDeTrace, TDebug::CodeDeDebug}) {
        SCOPED_TRACE("code option " + std::to_string(int(option)));
        TCompilerOptions options;
        options.Parenthese = p.parentheses;
        if (p.vesk >= 0)
            options.Vesk = TVesk(p.vesk);
        options.Debug = option;
        const TCompileResult r = compile(QString(), options);
        ASSERT_EQ(r.ErrorText, "") << r.TaskName.toStdString() << ":" << r.ErrorPosition;

        TControllerProject controller;
        ASSERT_EQ(controller.Load(folder(), "LINE"), "");
        TEmulator emu;
        emu.Inputs = p.inputs;
        for (const auto& [device, text] : p.typed)
            emu.Typed[device].push_back(text);
        if (option == TDebug::CodeDeDebug)
            emu.TrackCallDepth();
        const std::map<int, QString> names = recordNames(p);
        std::map<QString, QStringList> log;
        for (int pass = 0; pass < p.passes; ++pass)
            for (int record = 0; record < 33; ++record) {
                if (!controller.Tasks()[size_t(record)].Present())
                    continue;
                const size_t callsBefore = emu.Calls().size();
                ASSERT_EQ(controller.RunPass(emu, record), "") << "record " << record;
                EXPECT_EQ(emu.SP(), TEmulator::kStackTop) << "record " << record;
                for (size_t c = callsBefore; c < emu.Calls().size(); ++c) {
                    const RuntimeCall& call = emu.Calls()[c];
                    if (call.interrupt == 0xED && p.logged.contains(QString::fromStdString(call.name)))
                        log[names.count(record) ? names.at(record) : QString::number(record)] << logText(call);
                }
            }
        for (const TEmulator::LineMarker& m : emu.Markers()) {
            EXPECT_EQ(m.sp + 2 * m.callDepth, TEmulator::kStackTop) << "the line marker of line " << m.line;
        }
        if (option == TDebug::CodeDeDebug) {
            EXPECT_FALSE(emu.Markers().empty());
        }
        for (const auto& [device, text] : p.printed)
            EXPECT_EQ(emu.Printed[device].toStdString(), text.toStdString()) << "device " << device;
        int next = 0;
        for (const RuntimeCall& call : emu.Calls())
            if (next < p.calls.size() && callText(call) == p.calls[next])
                ++next;
        EXPECT_EQ(next, p.calls.size()) << "call not made in this order: "
                                        << (next < p.calls.size() ? p.calls[next].toStdString() : "");
        for (const auto& [task, calls] : p.log)
            EXPECT_EQ(log[task].join("\n").toStdString(), calls.join("\n").toStdString()) << task.toStdString();
        for (const Program::Value& v : p.values) {
            const QString got = actual(emu, p, v);
            if (v.value.contains('.') && !v.value.startsWith('"')) {
                EXPECT_NEAR(got.toDouble(), v.value.toDouble(), 1e-9 * std::max(1.0, std::fabs(v.value.toDouble())))
                    << v.name.toStdString();
            } else {
                EXPECT_EQ(got, v.value) << (v.task + "." + v.name).toStdString() << "[" << v.index << "]";
            }
        }
    }
}

// A task whose code passes half its 64 KB segment: its GOTO back over more
// than 32 KB and the jump of END PROG back to the start (which the emulator
// follows to its target before it stops a pass) reach their labels, since IP
// wraps at the end of the segment.
class LongTask : public Programs {};

TEST_F(LongTask, JumpsBackOverMoreThanHalfTheSegmentReachTheirLabels)
{
    struct Case {
        const char* statement;   // repeated between the label and the GOTO back
        int repeats;
    };
    const Case cases[] = {
        {"  A& = A& + B& * 3 - B& / 7", 500},
        {"  A& = A& + 1", 1600},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.statement) + " x" + std::to_string(c.repeats));
        QByteArray text = "PROG\r\n  N% = N% + 1\r\n  K% = 0\r\nTOP:\r\n  K% = K% + 1\r\n";
        for (int i = 0; i < c.repeats; ++i)
            text += QByteArray(c.statement) + "\r\n";
        text += "  IF K% < 3 THEN\r\n    GOTO TOP\r\n  END IF\r\nEND PROG\r\n";
        writeProject({{"MAIN", text, 0}});
        const TCompileResult r = compile();
        ASSERT_EQ(r.ErrorText, "") << r.ErrorPosition;
        TControllerProject controller;
        ASSERT_EQ(controller.Load(folder(), "LINE"), "");
        int record = 0;
        while (record < 33 && !controller.Tasks()[size_t(record)].Present())
            ++record;
        ASSERT_LT(record, 33);
        const TControllerTask& task = controller.Tasks()[size_t(record)];
        const QByteArray page = readFile(folder() + "/LINE.B0" + QString::number(task.PageFlash));
        ASSERT_GT(page.size(), 32768 + task.CodeOffset);
        TEmulator emu;
        constexpr int kPasses = 4;
        for (int pass = 0; pass < kPasses; ++pass)
            ASSERT_EQ(controller.RunPass(emu, record), "") << "pass " << pass;
        const auto places = mapAddresses(readFile(folder() + "/MAIN.MAP"));
        ASSERT_TRUE(places.count("N%") && places.count("K%"));
        auto word = [&](const char* name) {
            const QByteArray b = emu.Read(TEmulator::kDataSegment, places.at(name), 2);
            return int(uint8_t(b[0]) | uint8_t(b[1]) << 8);
        };
        EXPECT_EQ(word("N%"), kPasses);
        EXPECT_EQ(word("K%"), 3);
    }
}

INSTANTIATE_TEST_SUITE_P(TaskLanguage, Programs, ::testing::ValuesIn(programNames()),
                         [](const auto& info) { return info.param.toStdString(); });
