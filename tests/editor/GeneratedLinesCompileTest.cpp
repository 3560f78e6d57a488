// Every line the assistant, the EDIT and FORMAT$ dialogs and the screen
// designers write goes through the command-line compiler on a fixture
// project: a rack holding every card model, constants, variables and tasks;
// terminal model Vesk640 for the graphic designer's lines, Vesk80 for the
// text designer's.
//
// Lines fall in three groups:
// - leaves the compiler cannot take, listed with the reason read from the
//   compiler's own keyword table (a word kept there only as "WORD@", or not
//   there at all, as FREQ_P) or from the language (COUNTER_S takes a
//   counter number); they are not compiled;
// - lines whose statement or function the compiler does not compile yet
//   (kNotYet below, with the reason): each is compiled alone and may fail;
//   one that compiles is named in the test's output so that its entry can go;
// - all others, which must compile.
#include "model/project/Keywords.h"
#include "editor/AssistantTree.h"
#include "editor/InstructionDialogs.h"
#include "editor/ScreenDesign.h"
#include "model/project/CardList.h"
#include "model/project/ConstList.h"
#include "model/project/TaskList.h"
#include "model/project/VarList.h"
#include "tests/editor/EditorTestSupport.h"
#include "tests/editor/KeptLineCases.h"
#include <QCheckBox>
#include <QDir>
#include <QLineEdit>
#include <QSpinBox>
#include <QTest>
#include <QProcess>
#include <QTreeWidget>
#include <QPlainTextEdit>
#include <iostream>
#include <map>

namespace {

// Statements and functions the compiler does not compile yet: the first
// word of the statement, or the function the line calls, with the reason.
// An entry goes once the compiler takes its lines.
const std::map<QString, const char*> kNotYet = {};

// Leaves the language itself refuses, beyond the reserved words.
const std::map<QString, const char*> kRefused = {
    {"COUNTER_S", "takes a counter number (1 or 2), not a card"},
    {"POS", "refused by the compiler: no runtime function reads the axis position"},
    {"POS_S", "refused by the compiler: no runtime function reads the axis position"},
};

struct TLine {
    QString text;
    QString word;   // the assistant's word, or the statement's keyword
};

// The reason a word cannot be taken by the compiler, read from its keyword
// table; empty when it can.
QString ReservedReason(const QString& word)
{
    const TKeyword* table = KeywordTable();
    for (int i = 0; i < kKeywordCount; ++i)
        if (QLatin1String(table[i].Text) == word + QLatin1Char('@'))
            return QStringLiteral("kept in the keyword table only as %1@ (code %2)").arg(word).arg(table[i].Code);
    if (auto it = kRefused.find(word); it != kRefused.end())
        return QString::fromUtf8(it->second);
    if (FindKeyword(word) == 0)
        return QStringLiteral("not in the keyword table");
    return QString();
}

// The keyword that decides whether a line compiles yet: the word of an
// assistant leaf, else the statement's first word or the function after "=".
QString DecidingWord(const TLine& line)
{
    if (!line.word.isEmpty())
        return line.word;
    QString s = line.text.trimmed().toUpper();
    const int eq = s.indexOf('=');
    if (eq > 0 && !s.startsWith("FONT"))
        s = s.mid(eq + 1).trimmed();
    int end = 0;
    while (end < s.size() && (s[end].isLetterOrNumber() || s[end] == '_' || s[end] == '$'))
        ++end;
    return s.left(end);
}

} // namespace

class GeneratedLinesCompile : public EditorTest {
protected:
    struct Rack {
        TCardList cards;
        TConstList consts;
        TVarList vars;
        TTaskList taskList;
    };

    static void Card(Rack& r, int slot, TModel model, const QString& name, const QString& channels)
    {
        TCard& c = r.cards.List[size_t(slot)];
        c.Model = model;
        r.cards.InitCard(slot);
        c.Name = name;
        auto eight = [&](std::array<QString, 8>& names, const QString& stem) {
            for (int i = 0; i < 8; ++i)
                names[size_t(i)] = stem + QString::number(i + 1);
        };
        switch (model) {
        case TModel::KXCCard: eight(c.KXC.InputName, channels); break;
        case TModel::KXDCard:
            c.KXD.Bloc1Name = channels + "BA";
            c.KXD.Bloc2Name = channels + "BB";
            eight(c.KXD.Bloc1InputName, channels + "A");
            eight(c.KXD.Bloc2InputName, channels + "B");
            break;
        case TModel::KXECard:
            c.KXE.Bloc1Name = channels + "BA";
            c.KXE.Bloc2Name = channels + "BB";
            c.KXE.Bloc3Name = channels + "BC";
            eight(c.KXE.Bloc1InputName, channels + "A");
            eight(c.KXE.Bloc2InputName, channels + "B");
            eight(c.KXE.Bloc3InputName, channels + "C");
            break;
        case TModel::KXFCard: eight(c.KXF.OutputName, channels); break;
        case TModel::KXGCard:
            c.KXG.Bloc1Name = channels + "BA";
            c.KXG.Bloc2Name = channels + "BB";
            eight(c.KXG.Bloc1OutputName, channels + "A");
            eight(c.KXG.Bloc2OutputName, channels + "B");
            break;
        case TModel::KXHCard:
            for (int i = 0; i < 4; ++i)
                c.KXH.InputName[size_t(i)] = channels + QString::number(i + 1);
            break;
        case TModel::KXJCard:
            for (int i = 0; i < 2; ++i)
                c.KXJ.OutputName[size_t(i)] = channels + QString::number(i + 1);
            break;
        default: break;
        }
    }

    static void Variable(Rack& r, const char* name, uint8_t type, uint8_t len)
    {
        auto* v = new TVar;
        v->Name = name;
        v->Size = type;
        v->Len = len;
        v->Number = 1;
        v->Data = v->NewBlock(1);
        r.vars.TTypedLinkList<TVar>::Add(v);
    }

    // The project NAME.PRJ (folder NAME.REP) with the rack, its lists, the
    // tasks MAIN, T2 and CHECK (the one each check rewrites) and the terminal.
    QString WriteProject(Rack& r, const QString& name, TVesk vesk)
    {
        const QString prj = path(name + ".PRJ");
        const QString folder = path(name + ".REP");
        QDir().mkpath(folder);
        QByteArray ini = "[Config]\r\nNbTask=3\r\n";
        const char* tasks[] = {"MAIN", "T2", "CHECK"};
        for (int i = 0; i < 3; ++i) {
            ini += "[Task" + QByteArray::number(i) + "]\r\nName=" + tasks[i] +
                   "\r\nPriority=0\r\nKind=0\r\nActivation=" + (i == 0 ? "0" : "1") + "\r\nInfo=\r\n";
            writeFile(folder + "/" + tasks[i] + ".TSK", "PROG\r\nEND PROG\r\n");
            auto* t = new TTask;
            t->Name = tasks[i];
            r.taskList.TTypedLinkList<TTask>::Add(t);
        }
        ini += "[Vesk]\r\nModele=" + QByteArray::number(int(vesk)) + "\r\n";
        writeFile(prj, ini);
        auto* k = new TConst;
        k->Name = "K1";
        k->Size = 2;
        k->Len = 2;
        k->Data = QByteArray(3, '\0');
        r.consts.TTypedLinkList<TConst>::Add(k);
        Variable(r, "X", 2, 2);
        Variable(r, "R", 4, 6);
        Variable(r, "V", 4, 6);
        Variable(r, "S", 5, 20);
        EXPECT_TRUE(r.cards.WriteToFile(prj));
        EXPECT_TRUE(r.consts.WriteToFile(prj, nullptr));
        EXPECT_TRUE(r.vars.WriteToFile(prj, nullptr));
        return prj;
    }

    // Every leaf of the assistant's tree for the rack, in a statement of its kind.
    static QList<TLine> AssistantLines(Rack& r)
    {
        QTreeWidget tree;
        QPlainTextEdit memo;
        TAssistantTree assistant(&tree, &memo, [&r] { return TAssistantSources{&r.cards, &r.consts, &r.vars, &r.taskList}; });
        assistant.OpenWait = assistant.CloseWait = [] {};
        assistant.Progress = [](int) {};
        assistant.Build();
        QList<QTreeWidgetItem*> todo;
        for (int i = 0; i < tree.topLevelItemCount(); ++i)
            todo << tree.topLevelItem(i);
        QList<TLine> lines;
        while (!todo.isEmpty()) {
            QTreeWidgetItem* item = todo.takeFirst();
            const QString data = item->data(0, kRoleData).toString();
            if (data.isEmpty() && item->childCount() == 0)
                assistant.Fill(item);
            for (int i = 0; i < item->childCount(); ++i)
                todo << item->child(i);
            if (data.isEmpty())
                continue;
            const QString word = data.section('(', 0, 0);
            QString statement;
            QTreeWidgetItem* parent = item->parent();
            const int parentTag = parent ? parent->data(0, kRoleTag).toInt() : -1;
            if (parentTag == 3)
                statement = " X = " + data;
            else if (parentTag == 4)
                statement = " " + data + " = " + data;
            else if (parentTag == 5)
                statement = " RUN " + data;
            else if (word == "DAC" || QStringList{"ACC", "CONS", "DEC", "ORDER", "VEL"}.contains(word))
                statement = " " + data + " = R";
            else if (QStringList{"INP", "INPB", "OUT", "OUTB", "FLASHOK", "RAMOK", "BATTOK"}.contains(word))
                statement = " X = " + data;   // a bit or a byte
            else
                statement = " R = " + data;
            lines << TLine{statement, parentTag >= 3 ? QString() : word};
        }
        return lines;
    }

    static QList<TLine> DialogLines()
    {
        QList<TLine> out;
        auto run = [&out](auto& dialog, const QString& line, const std::function<void()>& change) {
            EXPECT_TRUE(dialog.ReadFromLine(line)) << line.toStdString();
            dialog.show();
            change();
            dialog.accept();
            out << TLine{dialog.WriteToLine(), QString()};
        };
        {
            TTaskEditForm d;
            run(d, " r = edit(1,1,1,0,0,0)", [] {});   // EDIT gives a real
        }
        {
            TTaskEditForm d;
            run(d, "  s = edit$(2,3,10)", [] {});
        }
        {
            TTaskEditForm d;
            run(d, " r = edit(16,40,40,1,1,1)", [] {});
        }
        {
            TFormatDialog d;
            run(d, " s = format$(V,5,2,\"*\",1,0)", [] {});
        }
        {
            TFormatDialog d;
            run(d, " s = format$(R,10,0,\" \",0,1)", [] {});
        }
        // The lines whose rest the dialogs keep, given back unchanged and
        // with the sign toggled.
        for (const TKeptLine& kept : KeptLines())
            for (bool toggle : {false, true}) {
                auto flip = [toggle](QWidget& d, const char* name) {
                    if (toggle)
                        d.findChild<QCheckBox*>(name)->toggle();
                };
                if (kept.format) {
                    TFormatDialog d;
                    run(d, kept.line, [&] { flip(d, "SignCheckBox"); });
                } else {
                    TTaskEditForm d;
                    run(d, kept.line, [&] { flip(d, "TaskEditCheckBoxSign"); });
                }
                EXPECT_EQ(out.last().text, toggle ? kept.signToggled : kept.line) << kept.what;
            }
        // And with each control changed alone: only its argument changes
        // (InstructionTest), and the line still compiles.
        for (const TKeptLine& kept : KeptLines())
            for (const TDialogControl& k : kept.format ? FormatControls() : EditControls()) {
                if (kept.format) {
                    TFormatDialog d;
                    run(d, kept.line, [&] { ChangeControl(d, k.name); });
                } else {
                    TCmdLine parts;
                    if (k.param >= 3 && StrToCmd(kept.line, parts, {"EDIT$", "EDIT"}) && parts.Cmd.endsWith('$'))
                        continue;   // Edit$ has no flags
                    TTaskEditForm d;
                    run(d, kept.line, [&] { ChangeControl(d, k.name); });
                }
            }
        // Every EDIT option through the dialog's controls: each field at its
        // limits, sign, point and code each on and off, and the
        // alphanumeric kind.
        for (int options = 0; options < 9; ++options) {
            TTaskEditForm d;
            const bool alpha = options == 8;
            run(d, alpha ? QStringLiteral(" s = edit$(1,1,1)") : QStringLiteral(" r = edit(1,1,1,0,0,0)"), [&] {
                d.findChild<QSpinBox*>("TaskEditSpinEditY")->setValue(options % 2 ? 16 : 1);
                d.findChild<QSpinBox*>("TaskEditSpinEditX")->setValue(options % 3 ? 40 : 1);
                d.findChild<QSpinBox*>("TaskEditSpinEditNumber")->setValue(options % 4 ? 40 : 1);
                const char* boxes[] = {"TaskEditCheckBoxSign", "TaskEditCheckBoxPoint", "TaskEditCheckBoxCode"};
                for (int i = 0; i < 3; ++i)
                    d.findChild<QCheckBox*>(boxes[i])->setChecked(options >> i & 1);
            });
        }
        // Every FORMAT$ option: number and decimals at their limits, sign and
        // left alignment on and off, and fill characters typed as a user
        // types them, a double quote among them (refused: the language has
        // no way to write it inside a string).
        const char* fills[] = {"*", " ", "0", "\"", "\"*", "\xE9"};
        int n = 0;
        for (const char* fill : fills)
            for (int options = 0; options < 4; ++options, ++n) {
                TFormatDialog d;
                run(d, " s = format$(V,5,2,\"*\",0,0)", [&] {
                    d.findChild<QSpinBox*>("NumberSpinEdit")->setValue(n % 3 == 0 ? 1 : 10);
                    d.findChild<QSpinBox*>("PrecSpinEdit")->setValue(n % 2 == 0 ? 0 : 10);
                    auto* fillEdit = d.findChild<QLineEdit*>("CharEdit");
                    fillEdit->clear();
                    TypeText(fillEdit, QString::fromLatin1(fill));
                    d.findChild<QCheckBox*>("SignCheckBox")->setChecked(options & 1);
                    d.findChild<QCheckBox*>("LeftCheckBox")->setChecked(options & 2);
                });
                EXPECT_FALSE(out.last().text.contains("\"\"\"")) << out.last().text.toStdString();
            }
        return out;
    }

    // The designers' Write output: every object kind, every font.
    static QList<TLine> Graphic()
    {
        TListeObjet list;
        for (int police = 1; police <= 8; ++police)
            list.ObjetTab << TObjet{TModele::ModeleTexte, {uint8_t(police), 1, 1, "Texte"}, {}, {}, {}};
        TObjet h, v, b;
        h.Modele = TModele::ModeleLigneH;
        v.Modele = TModele::ModeleLigneV;
        b.Modele = TModele::ModeleRectangle;
        list.ObjetTab << h << v << b;
        // Texts with a double quote (the writer leaves it out: the language
        // has no way to write it inside a string) and with the longest text.
        list.ObjetTab << TObjet{TModele::ModeleTexte, {1, 16, 1, "say \"hi\""}, {}, {}, {}}
                      << TObjet{TModele::ModeleTexte, {4, 4, 15, "\""}, {}, {}, {}}
                      << TObjet{TModele::ModeleTexte, {2, 9, 30, QString(40, QLatin1Char('W'))}, {}, {}, {}};
        QList<TLine> out;
        for (int fond : {0, 1})
            for (const QString& l : WriteScreen640(list, fond))
                out << TLine{l, QString()};
        return out;
    }
    static QList<TLine> Text()
    {
        // The second screen holds double quotes (left out by the writer) and
        // lines of all 20 characters.
        TTextScreen s, quoted;
        s.Lines = {"Ligne 1", "  Vitesse", "", "                 END"};
        quoted.Lines = {"say \"hi\"", "\"", QString(20, QLatin1Char('x')), "  \"a\" b \"\"  c     \""};
        QList<TLine> out;
        for (const TTextScreen* screen : {&s, &quoted})
            for (const QString& l : WriteScreen80(*screen))
                out << TLine{l, QString()};
        return out;
    }

    struct Run {
        int exitCode = -1;
        QString out;
    };
    Run Compile(const QString& prj, const QStringList& body)
    {
        writeFile(QFileInfo(prj).path() + "/" + QFileInfo(prj).completeBaseName() + ".REP/CHECK.TSK",
                  ("PROG\r\n" + body.join("\r\n") + "\r\nEND PROG\r\n").toLatin1());
        QProcess p;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("QUILDER_HOME", home());
        env.remove("QUILDER_COMPILE_NO_WINDOW");
        p.setProcessEnvironment(env);
        p.start(binaryPath("tools/qcompile"), {prj, "CHECK"});
        EXPECT_TRUE(p.waitForFinished(60000));
        return Run{p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1, QString::fromLocal8Bit(p.readAllStandardOutput())};
    }

    // Sorts the lines into the three groups and compiles them.
    void Check(const QString& prj, const QList<TLine>& lines)
    {
        QStringList must;
        for (const TLine& line : lines) {
            const QString word = DecidingWord(line);
            const QString refused = line.word.isEmpty() ? QString() : ReservedReason(line.word);
            if (!refused.isEmpty()) {
                listed << QStringLiteral("%1  -- %2").arg(line.text, refused);
                continue;
            }
            if (auto it = kNotYet.find(word); it != kNotYet.end()) {
                const Run r = Compile(prj, {line.text});
                if (r.exitCode == 0)
                    compilesNow << line.text;
                else
                    notYet << QStringLiteral("%1  -- %2 (%3)").arg(line.text, QString::fromUtf8(it->second), r.out.trimmed());
                EXPECT_NE(r.exitCode, 2) << "the project could not be loaded";
                continue;
            }
            must << line.text;
        }
        if (must.isEmpty())
            return;
        for (const QString& l : must)
            mustLines << l;
        const Run r = Compile(prj, must);
        EXPECT_EQ(r.exitCode, 0) << r.out.toStdString() << "\n" << must.join('\n').toStdString();
        compiled += int(must.size());
    }

    void TearDown() override
    {
        std::cout << "Lines compiled (" << compiled << "):\n";
        for (const QString& l : mustLines)
            std::cout << "  " << l.toStdString() << "\n";
        std::cout << "Listed instead (" << listed.size() << "):\n";
        for (const QString& l : listed)
            std::cout << "  " << l.toStdString() << "\n";
        std::cout << "Not compiled yet (" << notYet.size() << "):\n";
        for (const QString& l : notYet)
            std::cout << "  " << l.toStdString() << "\n";
        std::cout << "Compile now, their entry can go (" << compilesNow.size() << "):\n";
        for (const QString& l : compilesNow)
            std::cout << "  " << l.toStdString() << "\n";
        EditorTest::TearDown();
    }

    int compiled = 0;
    QStringList listed, notYet, compilesNow, mustLines;
};

TEST_F(GeneratedLinesCompile, GraphicTerminalProject)
{
    Rack r;
    Card(r, 0, TModel::KXACard, "ENC", "");
    Card(r, 1, TModel::KXBCard, "SERVO", "");
    Card(r, 2, TModel::KXCCard, "INC", "IC");
    Card(r, 3, TModel::KXDCard, "IND", "ID");
    Card(r, 4, TModel::KXECard, "INE", "IE");
    Card(r, 5, TModel::KXFCard, "OUTF", "OF");
    Card(r, 6, TModel::KXGCard, "OUTG", "OG");
    Card(r, 7, TModel::KXHCard, "ANA", "AI");
    Card(r, 8, TModel::KXJCard, "DAJ", "AO");
    Card(r, 9, TModel::KXKCard, "SSI", "");
    const QString prj = WriteProject(r, "G640", TVesk::Vesk640);
    const QList<TLine> assistant = AssistantLines(r);
    EXPECT_GT(assistant.size(), 150);
    Check(prj, assistant);
    Check(prj, DialogLines());
    Check(prj, Graphic());
    EXPECT_GT(compiled, 0);
}

TEST_F(GeneratedLinesCompile, TextTerminalProject)
{
    Rack r;
    Card(r, 0, TModel::KXLCard, "SSISERVO", "");
    Card(r, 1, TModel::KXMCard, "AXM", "");
    Card(r, 2, TModel::KXNCard, "CANO", "");
    Card(r, 3, TModel::KXPCard, "ENCN", "");
    Card(r, 4, TModel::KXQCard, "STP", "");
    const QString prj = WriteProject(r, "T80", TVesk::Vesk80);
    Check(prj, AssistantLines(r));
    Check(prj, DialogLines());
    Check(prj, Text());
    EXPECT_GT(compiled, 0);
}
