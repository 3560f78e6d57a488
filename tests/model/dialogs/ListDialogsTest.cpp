// The task, variable and constant dialogs and the Add, Edit and Delete
// operations of the lists, played offscreen by scripts that fill the fields
// and press the buttons.
#include "model/codec/ByteIO.h"
#include "model/dialogs/ConstDialog.h"
#include "model/project/CardList.h"
#include "model/project/ConstList.h"
#include "model/project/ProjectNames.h"
#include "model/services/Language.h"
#include "model/project/ListSupport.h"
#include "model/services/ModalDialog.h"
#include "model/codec/Real48.h"
#include "model/dialogs/TaskDialog.h"
#include "model/project/TaskList.h"
#include "model/dialogs/VarDialog.h"
#include "model/project/VarList.h"
#include "platform/Beep.h"
#include "platform/IniFile.h"
#include "platform/MessageService.h"
#include "platform/NumberFormat.h"
#include "tests/model/project/ListFixtures.h"
#include <QCheckBox>
#include <functional>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRegularExpression>
#include <QTest>
#include <cmath>
#include <optional>

namespace {

template <class W>
W* child(QDialog& d, const char* name)
{
    W* w = d.findChild<W*>(name);
    EXPECT_TRUE(w) << name;
    return w;
}
QLineEdit* edit(QDialog& d, const char* name) { return child<QLineEdit>(d, name); }
QComboBox* combo(QDialog& d, const char* name) { return child<QComboBox>(d, name); }
void pressOk(QDialog& d) { child<QPushButton>(d, "OkButton")->click(); }

// What a press on OK left behind: open or closed, where the focus went.
struct Outcome {
    bool open = false;
    QString focus;
    int beeps = 0;
    QString status;   // the status line's reason, when it shows one
};
Outcome pressOkAndLook(QDialog& d)
{
    CountingBeeps beeps;
    pressOk(d);
    Outcome o;
    o.open = d.isVisible();
    o.focus = d.focusWidget() ? d.focusWidget()->objectName() : QString();
    o.beeps = beeps.count();
    if (auto* line = d.findChild<QLabel*>(QStringLiteral("StatusLine")); line && line->isVisibleTo(&d))
        o.status = line->text();
    return o;
}

struct VarInput {
    QString name;
    int type;
    QString count, len = "", address = "0";
    bool saved = false;
};

void fillVar(QDialog& d, const VarInput& in)
{
    edit(d, "NameEdit")->setText(in.name);
    combo(d, "SizeComboBox")->setCurrentIndex(in.type);
    edit(d, "NumberEdit")->setText(in.count);
    edit(d, "LenEdit")->setText(in.len);
    edit(d, "AdressEdit")->setText(in.address);
    child<QCheckBox>(d, "SaveCheckBox")->setChecked(in.saved);
}

class DialogTest : public ListTest {
protected:
    // The Variables dialog's Add, run on its fields filled with `in`: what
    // OK left behind, and how many variables the list gained.
    std::pair<Outcome, int> addVariable(const VarInput& in)
    {
        Outcome outcome;
        dialogs.then([&](QDialog& d) {
            fillVar(d, in);
            outcome = pressOkAndLook(d);
        });
        const int before = vars.Count();
        vars.Add(projectFile(), &consts, false, &varBox);
        return {outcome, vars.Count() - before};
    }
    void loadProject()
    {
        copyFixture("LINE.PRJ");
        copyFixture("LINE.REP");
        ASSERT_TRUE(tasks.ReadFromFile(projectFile(), &taskBox, nullptr));
    }

    ScriptedDialogs dialogs;
    RecordingMessages messages;
    TTaskList tasks;
    TVarList vars;
    TConstList consts;
    QListWidget taskBox, varBox, constBox;
};

// ---------------------------------------------------------------- names and tags

TEST_F(DialogTest, ControlsCarryTheirNamesAndTextNumbers)
{
    TTaskDialog task;
    TVarDialog var;
    TConstDialog constant;
    const struct {
        QDialog* dialog;
        std::vector<std::pair<const char*, int>> controls;
    } dialogsAndTags[] = {
        {&task, {{"NamePanel", 96}, {"NameEdit", 0}, {"InfoEdit", 0}, {"OkButton", 122}, {"CancelButton", 78},
                 {"HelpButton", 79}, {"Image", 0}, {"InfoPanel", 98}, {"ActivationPanel", 118},
                 {"ActivationComboBox", 323}, {"PriorityPanel", 398}, {"KindPanel", 395}, {"KindComboBox", 396},
                 {"PriorityComboBox", 399}}},
        {&var, {{"NamePanel", 96}, {"NameEdit", 0}, {"SizePanel", 110}, {"SizeComboBox", 152}, {"NumberPanel", 111},
                {"NumberEdit", 0}, {"OkButton", 122}, {"CancelButton", 78}, {"HelpButton", 79}, {"Image", 0},
                {"LenEdit", 0}, {"Label1", 0}, {"AdressPanel", 276}, {"AdressEdit", 0}, {"SaveCheckBox", 275}}},
        {&constant, {{"NamePanel", 96}, {"NameEdit", 0}, {"SizePanel", 110}, {"SizeComboBox", 152},
                     {"OkButton", 122}, {"CancelButton", 78}, {"HelpButton", 79}, {"Image", 0}, {"ValuePanel", 394},
                     {"ValueEdit", 0}}},
    };
    for (const auto& d : dialogsAndTags)
        for (const auto& [name, tag] : d.controls) {
            QWidget* w = d.dialog->findChild<QWidget*>(name);
            ASSERT_TRUE(w) << name;
            EXPECT_EQ(tagOf(w), tag) << name;
        }
    EXPECT_EQ(tagOf(&task), 117);
    EXPECT_EQ(tagOf(&var), 114);
    EXPECT_EQ(tagOf(&constant), 109);
    EXPECT_EQ(task.size(), QSize(301, 230));
    EXPECT_EQ(var.size(), QSize(285, 194));
    EXPECT_EQ(constant.size(), QSize(289, 155));
}

TEST_F(DialogTest, ShownDialogsTakeTheirTextsFromTheLanguageFile)
{
    SetLanguageRessource("Quilder.STR");
    writeFile(home() + "/QLN.INI", "[Setup]\r\nLanguage=1\r\n");
    TTaskDialog task;
    TVarDialog var;
    TConstDialog constant;
    for (QDialog* d : {static_cast<QDialog*>(&task), static_cast<QDialog*>(&var), static_cast<QDialog*>(&constant)})
        d->show();
    EXPECT_EQ(task.windowTitle(), "Task");
    EXPECT_EQ(task.ActivationComboBox->itemText(2), "Event");
    EXPECT_EQ(task.KindComboBox->itemText(1), "Ladder");
    EXPECT_EQ(task.PriorityPanel->text(), "Priority:");
    EXPECT_EQ(var.SizeComboBox->itemText(6), "Cam table(s)");
    EXPECT_EQ(var.SaveCheckBox->text(), "Saved");
    EXPECT_EQ(constant.windowTitle(), "Constants");
    EXPECT_EQ(constant.ValuePanel->text(), "Value:");
}

// ---------------------------------------------------------------- task dialog

TEST_F(DialogTest, TheFirstTaskStartsAutomaticallyTheOthersManually)
{
    QList<int> preselected;
    for (const char* name : {"FIRST", "SECOND"})
        dialogs.then([&, name](QDialog& d) {
            preselected << combo(d, "ActivationComboBox")->currentIndex() << combo(d, "PriorityComboBox")->currentIndex()
                        << combo(d, "KindComboBox")->currentIndex();
            edit(d, "NameEdit")->setText(name);
            edit(d, "InfoEdit")->setText("comment");
            pressOk(d);
        });
    tasks.Add(projectFile(), &taskBox, false);
    tasks.Add(projectFile(), &taskBox, true);
    EXPECT_EQ(preselected, QList<int>({0, 0, 0, 1, 0, 0}));
    ASSERT_EQ(tasks.Count(), 2);
    EXPECT_EQ(tasks.At(1)->Activation, TActivation::Manual);
    EXPECT_EQ(taskBox.item(1)->text(), "SECOND\t----/----/-------- ----:----:----\tManual\t\tcomment");
    EXPECT_EQ(taskBox.currentRow(), 1);
    EXPECT_TRUE(tasks.Modify);
    EXPECT_TRUE(host.MustCompile);
    ASSERT_EQ(messages.shown().size(), 1u) << "the assistant's box after the second add only";
    EXPECT_EQ(messages.shown()[0].style, 64);
}

TEST_F(DialogTest, TaskChecksRunInOrderAndKeepTheDialogOpen)
{
    loadProject();   // MAIN, AXES, ALARM (the event task), NOTEXT
    const struct {
        const char* what;
        QString name;
        int activation, priority, kind;
        const char* focus;
    } cases[] = {
        {"no name", "", 1, 0, 0, "NameEdit"},
        {"a blank in the name", "A B", 1, 0, 0, "NameEdit"},
        {"a task's name", "MAIN", 1, 0, 0, "NameEdit"},
        {"the project's name", "LINE", 1, 0, 0, "NameEdit"},
        {"a second event task", "NEW", 2, 0, 0, "ActivationComboBox"},
        {"no activation", "NEW", -1, 0, 0, "ActivationComboBox"},
        {"no priority", "NEW", 1, -1, 0, "PriorityComboBox"},
        {"no kind", "NEW", 1, 0, -1, "KindComboBox"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Outcome outcome;
        dialogs.then([&](QDialog& d) {
            edit(d, "NameEdit")->setText(c.name);
            combo(d, "ActivationComboBox")->setCurrentIndex(c.activation);
            combo(d, "PriorityComboBox")->setCurrentIndex(c.priority);
            combo(d, "KindComboBox")->setCurrentIndex(c.kind);
            outcome = pressOkAndLook(d);
        });
        tasks.Add(projectFile(), &taskBox, false);
        EXPECT_TRUE(outcome.open);
        EXPECT_EQ(outcome.focus, c.focus);
        EXPECT_EQ(outcome.beeps, 1);
        EXPECT_EQ(tasks.Count(), 4) << "a cancelled dialog adds nothing";
    }
    EXPECT_TRUE(messages.shown().empty()) << "a failed check shows no box";
}

// A task's name is a word of the task language: the dialog refuses, with one
// sentence saying what is wrong and what to type, a name the tasks could not
// read as this task (no identifier, a keyword, another item's name as the
// compiler compares them), and nothing is added or written.
TEST_F(DialogTest, ARefusedTaskNameIsSaidInOneSentenceAndNothingIsWritten)
{
    SetLanguageRessource("Quilder.STR");
    writeFile(home() + "/QLN.INI", "[Setup]\r\nLanguage=1\r\n");
    loadProject();   // MAIN, AXES, ALARM, NOTEXT
    writeFile(inFolder("LINE.CST"), constEntry({"K1", 1, 1, 1, {}, 0, QByteArray(1, '\0')}));
    ASSERT_TRUE(consts.ReadFromFile(projectFile(), nullptr));
    writeFile(inFolder("LINE.VAR"), varEntry({"A", 1, 1, 0, 0, 0, 1, {}, 0, QByteArray(1, '\0')}));
    ASSERT_TRUE(vars.ReadFromFile(projectFile(), nullptr));
    TCardList cards;
    cards.List[1].Model = TModel::KXCCard;
    cards.List[1].Name = "INPUTS";
    host.CardList = &cards;
    host.ConstList = &consts;
    host.VarList = &vars;
    const QString rule = "(a name is a letter or \"_\", then letters, digits or \"_\", not \"%1\"): type another one.";
    const struct {
        const char* what;
        QString name;
        QString says;
    } cases[] = {
        {"no name", "", "A name is needed: type one."},
        {"a task's name in other letters", "main", "The tasks would read main as task MAIN: type another name."},
        {"a constant's name", "K1", "The tasks would read K1 as constant K1: type another name."},
        {"a variable's name", "A", "The tasks would read A as variable A: type another name."},
        {"a keyword", "PROG", "PROG is a word of the task language, which reads it as its own: type another name."},
        {"a card's name", "INPUTS", "The tasks would read INPUTS as card INPUTS (slot B): type another name."},
        {"blanks around the name", " T2 ", " T2  is no name " + rule.arg(" ")},
        {"a first digit", "1T", "1T is no name " + rule.arg("1")},
        {"a tilde", "T~1", "T~1 is no name " + rule.arg("~")},
        {"braces", "T{X}", "T{X} is no name " + rule.arg("{")},
        {"a name longer than a task's", "LONGTASK9",
         "LONGTASK9... is too long for a name, which has at most 8 characters: type a shorter one."},
    };
    const QStringList filesBefore = QDir(folder()).entryList(QDir::Files);
    const QByteArray projectBefore = readFile(projectFile());
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Outcome outcome;
        dialogs.then([&](QDialog& d) {
            edit(d, "NameEdit")->setText(c.name);
            outcome = pressOkAndLook(d);
        });
        tasks.Add(projectFile(), &taskBox, false);
        EXPECT_TRUE(outcome.open);
        EXPECT_EQ(outcome.focus, "NameEdit");
        EXPECT_EQ(outcome.beeps, 1);
        EXPECT_EQ(outcome.status.remove(QChar(0x200B)).toStdString(), c.says.toStdString());
        EXPECT_EQ(tasks.Count(), 4);
    }
    EXPECT_EQ(QDir(folder()).entryList(QDir::Files), filesBefore);
    EXPECT_EQ(readFile(projectFile()), projectBefore);
    EXPECT_TRUE(messages.shown().empty()) << "the reason is in the dialog, not in a box";
    host.CardList = nullptr;
    host.ConstList = nullptr;
    host.VarList = nullptr;
}

// A project that already holds a task name no statement can read (written
// before the dialog refused it) still loads: the rule holds where a name is
// typed.
TEST_F(DialogTest, AProjectHoldingATaskNameTheDialogNowRefusesStillLoads)
{
    for (const char* name : {"1T", "T~1", "T{X}"}) {
        SCOPED_TRACE(name);
        TTaskList list;
        auto* task = new TTask;
        task->Name = name;
        list.TTypedLinkList<TTask>::Add(task);
        EXPECT_EQ(ProjectNamesFault(nullptr, nullptr, nullptr, &list).toStdString(), "");
        EXPECT_FALSE(TypedNameFault(TProjectName::Task, name, {}, nullptr, nullptr, nullptr, nullptr).isEmpty());
    }
}

// The comment typed in the task dialog is kept as the project file gives it
// back (blanks at its ends dropped), or refused in the dialog with its reason,
// so the project's save never meets a comment it cannot write.
TEST_F(DialogTest, ACommentIsKeptAsTheProjectFileGivesItBackOrRefusedWithItsReason)
{
    SetLanguageRessource("Quilder.STR");
    writeFile(home() + "/QLN.INI", "[Setup]\r\nLanguage=1\r\n");
    loadProject();
    const QString chinese = QString::fromUtf8("\xe4\xb8\xad");
    const struct {
        const char* what;
        QString typed;
        QString kept;       // what the task and the saved file hold
        QString refusal;    // the box's text when refused
    } cases[] = {
        {"a plain comment", "Main cycle 2", "Main cycle 2", {}},
        {"blanks at both ends", "  Main cycle  \t", "Main cycle", {}},
        {"Windows-1252 letters", QString::fromUtf8("Alarme g\xc3\xa9n\xc3\xa9rale \xe2\x82\xac"),
         QString::fromUtf8("Alarme g\xc3\xa9n\xc3\xa9rale \xe2\x82\xac"), {}},
        {"255 characters", QString(255, u'c'), QString(255, u'c'), {}},
        {"255 characters and blanks", "  " + QString(255, u'c') + " ", QString(255, u'c'), {}},
        {"empty", "", "", {}},
        {"256 characters", QString(256, u'c'), {},
         "The comment is 256 characters long, more than the 255 the project file keeps. Shorten it."},
        {"a character outside Windows-1252", "Axe " + chinese + " 1", {},
         "The comment holds \"" + chinese + "\", a character the project file (Windows-1252) cannot keep. Replace it."},
        {"a line break", "first\nsecond", {},
         "The comment holds a line break, which the project file cannot keep: keep it on one line."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        messages.clear();
        const QString before = tasks.At(0)->Info;
        Outcome outcome;
        taskBox.setCurrentRow(0);
        dialogs.then([&](QDialog& d) {
            edit(d, "InfoEdit")->setText(c.typed);
            outcome = pressOkAndLook(d);
        });
        tasks.Edit(projectFile(), &taskBox, false);
        if (c.refusal.isEmpty()) {
            EXPECT_FALSE(outcome.open);
            EXPECT_TRUE(messages.shown().empty());
            EXPECT_EQ(tasks.At(0)->Info, c.kept);
            ASSERT_TRUE(tasks.WriteToFile(projectFile(), &taskBox)) << "the save takes the comment";
            EXPECT_EQ(IniFile(projectFile()).readString("Task0", "Info", "missing"), c.kept);
        } else {
            EXPECT_TRUE(outcome.open);
            EXPECT_EQ(outcome.focus, "InfoEdit");
            EXPECT_EQ(outcome.beeps, 1);
            ASSERT_EQ(messages.shown().size(), 1u);
            EXPECT_EQ(messages.shown()[0].text, c.refusal);
            EXPECT_EQ(tasks.At(0)->Info, before) << "the cancelled dialog changes nothing";
        }
    }
}

// A project file may already hold comments that the dialog would not take as
// they stand (blanks at the ends, longer than a value is read, codes the code
// page leaves undefined): the project loads, saves as it is, and saves again
// after each task has been through the dialog unchanged.
TEST_F(DialogTest, AProjectWhoseFileHoldsAnyCommentLoadsAndSavesAgain)
{
    copyFixture("LINE.PRJ");
    copyFixture("LINE.REP");
    QByteArray content = readFile(projectFile());
    content.replace("Info=Main cycle", "Info=  padded \t ");
    content.replace("Info=Axes ladder", "Info=" + QByteArray(254, 'a') + " " + QByteArray(45, 'b'));
    content.replace("Info=left from", "Info=\x81\x8d left from");
    writeFile(projectFile(), content);
    ASSERT_TRUE(tasks.ReadFromFile(projectFile(), &taskBox, nullptr));
    EXPECT_EQ(tasks.At(0)->Info, "padded");
    tasks.Modify = true;
    EXPECT_TRUE(tasks.WriteToFile(projectFile(), &taskBox));
    for (int row = 0; row < tasks.Count(); ++row) {
        SCOPED_TRACE(row);
        const QString shown = tasks.At(row)->Info;
        taskBox.setCurrentRow(row);
        Outcome outcome;
        dialogs.then([&](QDialog& d) { outcome = pressOkAndLook(d); });
        tasks.Edit(projectFile(), &taskBox, false);
        EXPECT_FALSE(outcome.open);
        EXPECT_EQ(tasks.At(row)->Info, shown.trimmed());
        EXPECT_TRUE(tasks.WriteToFile(projectFile(), &taskBox));
        EXPECT_EQ(IniFile(projectFile()).readString(QStringLiteral("Task%1").arg(row), "Info"), shown.trimmed());
    }
    EXPECT_TRUE(messages.shown().empty());
}

TEST_F(DialogTest, AnEventTaskIsABasicTaskOfNormalPriority)
{
    std::vector<bool> enabled;
    dialogs.then([&](QDialog& d) {
        QComboBox* activation = combo(d, "ActivationComboBox");
        combo(d, "KindComboBox")->setCurrentIndex(1);
        combo(d, "PriorityComboBox")->setCurrentIndex(1);
        activation->setCurrentIndex(2);
        emit activation->activated(2);
        enabled = {combo(d, "KindComboBox")->isEnabled(), combo(d, "PriorityComboBox")->isEnabled()};
        EXPECT_EQ(combo(d, "KindComboBox")->currentIndex(), 0);
        EXPECT_EQ(combo(d, "PriorityComboBox")->currentIndex(), 0);
        activation->setCurrentIndex(1);
        emit activation->activated(1);
        enabled.push_back(combo(d, "KindComboBox")->isEnabled());
        enabled.push_back(combo(d, "PriorityComboBox")->isEnabled());
    });
    tasks.Add(projectFile(), &taskBox, false);
    EXPECT_EQ(enabled, std::vector<bool>({false, false, true, true}));
}

// The compiler compares a task's name with its project's without regard to
// case and stops at a clash: the dialog refuses it where it is typed, with
// the reason, whatever letters name the project file.
TEST_F(DialogTest, ATaskNamedLikeItsProjectIsRefusedInAnyLetters)
{
    const struct {
        const char* project;
        const char* typed;
        bool refused;
    } cases[] = {
        {"LINE.PRJ", "LINE", true},
        {"line.PRJ", "LINE", true},
        {"Line.prj", "LINE", true},
        {"lInE.Prj", "LINE", true},
        {"line.PRJ", "LINES", false},
        {"line.PRJ", "LIN", false},
        {nullptr, "", true},   // no name in a project never saved: refused, but not as the project's
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.project ? c.project : "(unsaved)") + " " + c.typed);
        const QString project = c.project ? path(c.project) : QString();
        TTaskList tasks;   // each row starts with a project without tasks
        QListWidget taskBox;
        Outcome outcome;
        dialogs.then([&](QDialog& d) {
            edit(d, "NameEdit")->setText(c.typed);
            outcome = pressOkAndLook(d);
        });
        tasks.Add(project, &taskBox, false);
        if (c.refused) {
            EXPECT_TRUE(outcome.open);
            EXPECT_EQ(outcome.focus, "NameEdit");
            EXPECT_EQ(outcome.beeps, 1);
            if (c.project) {
                EXPECT_TRUE(outcome.status.contains(c.typed)) << outcome.status.toStdString();
                EXPECT_TRUE(outcome.status.contains(QFileInfo(c.project).fileName())) << outcome.status.toStdString();
            } else {
                // Refused for want of a name, said as such, with no project named.
                EXPECT_FALSE(outcome.status.isEmpty());
                EXPECT_FALSE(outcome.status.contains(".PRJ", Qt::CaseInsensitive)) << outcome.status.toStdString();
            }
            EXPECT_TRUE(tasks.IsEmpty());
        } else {
            EXPECT_FALSE(outcome.open);
            ASSERT_EQ(tasks.Count(), 1);
            EXPECT_EQ(tasks.At(0)->Name, c.typed);
        }
    }
    EXPECT_TRUE(messages.shown().empty()) << "the reason is in the dialog, not in a box";
}

TEST_F(DialogTest, ANewTaskMayTakeAnExistingTextFileOver)
{
    writeFile(inFolder("PUMP.TSK"), "PROG\r\n  PUMP = 1\r\nEND PROG\r\n");
    Outcome refused;
    dialogs.then([&](QDialog& d) {
        edit(d, "NameEdit")->setText("PUMP");
        refused = pressOkAndLook(d);
    });
    messages.answer(MessageResult::No);
    tasks.Add(projectFile(), &taskBox, false);
    EXPECT_TRUE(refused.open);
    EXPECT_EQ(refused.focus, "NameEdit");
    ASSERT_EQ(messages.shown().size(), 1u);
    EXPECT_EQ(messages.shown()[0].style, MessageStyle::YesNo);
    EXPECT_TRUE(tasks.IsEmpty());

    dialogs.then([&](QDialog& d) {
        edit(d, "NameEdit")->setText("PUMP");
        pressOk(d);
    });
    messages.answer(MessageResult::Yes);
    tasks.Add(projectFile(), &taskBox, false);
    ASSERT_EQ(tasks.Count(), 1);
    EXPECT_EQ(tasks.At(0)->Text, "PROG\r\n  PUMP = 1\r\nEND PROG\r\n");
    EXPECT_FALSE(tasks.At(0)->Modified);
}

// A new task takes over the files a former task of its name left: the
// question names every one of them, its text and its diagram, and Yes takes
// over what it named. A diagram is no part of a text task: it is neither
// offered to one nor touched.
TEST_F(DialogTest, TakingFilesOverNamesEveryFileTaken)
{
    const struct {
        const char* name;
        TKind kind;
        bool text, diagram;
    } cases[] = {
        {"a text", TKind::Ladder, true, false},
        {"a diagram", TKind::Ladder, false, true},
        {"a text and a diagram", TKind::Ladder, true, true},
        {"a diagram beside a text task", TKind::Basic, false, true},
        {"a text and a diagram beside a text task", TKind::Basic, true, true},
    };
    // The program's own texts, which the question is made of.
    QFile::copy(sourcePath("assets/Str/Quilder.STR"), program() + "/Str/Quilder.STR");
    SetLanguageRessource("Quilder.STR");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        QDir(folder()).removeRecursively();
        QDir().mkpath(folder());
        writeFile(projectFile(), "[Config]\r\nNbTask=0\r\n");
        if (c.text)
            writeFile(inFolder("PUMP.TSK"), "PROG\r\n  PUMP = 1\r\nEND PROG\r\n");
        if (c.diagram)
            writeFile(inFolder("PUMP.La_"), "left");
        TTaskList list;
        QListWidget box;
        dialogs.then([&c](QDialog& d) {
            edit(d, "NameEdit")->setText("PUMP");
            combo(d, "KindComboBox")->setCurrentIndex(int(c.kind));
            pressOk(d);
        });
        messages.clear();
        messages.answer(MessageResult::Yes);
        list.Add(projectFile(), &box, false);
        const bool diagram = c.diagram && c.kind == TKind::Ladder;   // offered
        ASSERT_EQ(messages.shown().size(), c.text || diagram ? 1u : 0u);
        const QString question = messages.shown().empty() ? QString() : messages.shown()[0].text;
        EXPECT_EQ(question.contains("PUMP.TSK"), c.text) << question.toStdString();
        EXPECT_EQ(question.contains("PUMP.La_"), diagram) << question.toStdString();
        EXPECT_EQ(question.contains(ReadString(3825)), c.text) << "not the task's current text";
        EXPECT_EQ(question.contains(ReadString(4201)), diagram) << "not the task's current diagram";
        const uint16_t use = c.text && diagram ? 4340 : c.text ? 101 : 4202;
        if (!question.isEmpty()) {
            EXPECT_TRUE(question.endsWith(ReadString(use))) << question.toStdString();
        }
        ASSERT_EQ(list.Count(), 1);
        EXPECT_EQ(list.At(0)->Kind, c.kind);
        if (c.text) {
            EXPECT_EQ(list.At(0)->Text, "PROG\r\n  PUMP = 1\r\nEND PROG\r\n");
        }
        if (c.diagram) {
            EXPECT_EQ(readFile(inFolder("PUMP.La_")), "left");
        }
    }
}

// A text task made a ladder task keeping its name would open, as its
// diagram, a diagram a former ladder task of that name left: the question
// names it first, as for a new name; No keeps the dialog open and changes
// nothing. A ladder task's own diagram is asked about never.
TEST_F(DialogTest, ATextTaskMadeALadderTaskIsAskedAboutADiagramLeftUnderItsName)
{
    const struct {
        const char* what;
        int row;
        bool diagram;
        int answer;
        bool asked;
        TKind kind;   // the task's kind afterwards
    } cases[] = {
        {"no diagram left", 0, false, MessageResult::Yes, false, TKind::Ladder},
        {"a diagram left, taken", 0, true, MessageResult::Yes, true, TKind::Ladder},
        {"a diagram left, refused", 0, true, MessageResult::No, true, TKind::Basic},
        {"a ladder task's own diagram", 1, true, MessageResult::Yes, false, TKind::Ladder},
    };
    QFile::copy(sourcePath("assets/Str/Quilder.STR"), program() + "/Str/Quilder.STR");
    SetLanguageRessource("Quilder.STR");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        QDir(folder()).removeRecursively();
        loadProject();   // MAIN a text task, AXES a ladder task
        const QString name = tasks.At(c.row)->Name;
        const QByteArray text = tasks.At(c.row)->Text;
        const QString diagram = inFolder(name + ".La_");
        if (c.diagram)
            writeFile(diagram, "left");
        taskBox.setCurrentRow(c.row);
        Outcome outcome;
        dialogs.then([&](QDialog& d) {
            combo(d, "KindComboBox")->setCurrentIndex(int(TKind::Ladder));
            outcome = pressOkAndLook(d);
            if (outcome.open)
                d.reject();
        });
        messages.clear();
        if (c.asked)
            messages.answer(c.answer);   // answers wait in a queue
        tasks.Edit(projectFile(), &taskBox, false);
        ASSERT_EQ(messages.shown().size(), c.asked ? 1u : 0u);
        if (c.asked) {
            const QString question = messages.shown()[0].text;
            EXPECT_TRUE(question.contains(name + ".La_")) << question.toStdString();
            EXPECT_TRUE(question.contains(ReadString(4201))) << "not the task's current diagram";
            EXPECT_TRUE(question.endsWith(ReadString(4202))) << question.toStdString();
            EXPECT_FALSE(question.contains(name + ".TSK")) << "the task keeps its own text";
        }
        const bool refused = c.answer == MessageResult::No;
        EXPECT_EQ(outcome.open, refused);
        if (refused) {
            EXPECT_EQ(outcome.focus, "NameEdit");
            EXPECT_EQ(outcome.beeps, 1);
        }
        EXPECT_EQ(tasks.At(c.row)->Kind, c.kind);
        EXPECT_EQ(tasks.At(c.row)->Name, name);
        EXPECT_EQ(tasks.At(c.row)->Text, text) << "the task keeps its text";
        if (c.diagram) {
            EXPECT_EQ(readFile(diagram), "left");
        }
    }
}

// A new task has its text file at once, holding the empty program the editor
// starts from, so that the project compiles before the task is ever opened;
// in a project not saved yet the text waits for the first save.
TEST_F(DialogTest, ANewTaskGetsItsTextFileWithTheEmptyProgram)
{
    for (const bool saved : {true, false}) {
        SCOPED_TRACE(saved);
        QDir(folder()).removeRecursively();
        QFile::remove(projectFile());
        QDir().mkpath(folder());
        if (saved)
            writeFile(projectFile(), "[Config]\r\nNbTask=0\r\n");
        TTaskList list;
        QListWidget box;
        dialogs.then([](QDialog& d) {
            edit(d, "NameEdit")->setText("FRESH");
            pressOk(d);
        });
        list.Add(projectFile(), &box, false);
        ASSERT_EQ(list.Count(), 1);
        EXPECT_EQ(list.At(0)->Text, QByteArray("PROG\r\n\r\nEND PROG"));
        EXPECT_EQ(QFile::exists(inFolder("FRESH.TSK")), saved);
        EXPECT_EQ(list.At(0)->Modified, !saved);
        if (saved) {
            EXPECT_EQ(readFile(inFolder("FRESH.TSK")), QByteArray("PROG\r\n\r\nEND PROG"));
            EXPECT_FALSE(box.item(0)->text().contains("----")) << "the row shows the file's date";
            continue;
        }
        // The first save writes it.
        writeFile(projectFile(), "[Config]\r\n");
        ASSERT_TRUE(list.WriteToFile(projectFile(), &box));
        EXPECT_EQ(readFile(inFolder("FRESH.TSK")), QByteArray("PROG\r\n\r\nEND PROG"));
    }
}

TEST_F(DialogTest, EditingATaskKeepsOrCopiesItsTextFile)
{
    loadProject();
    const QByteArray mainText = readFile(inFolder("MAIN.TSK"));
    // Keeping the name asks nothing and checks nothing.
    taskBox.setCurrentRow(0);
    dialogs.then([&](QDialog& d) {
        EXPECT_EQ(edit(d, "NameEdit")->text(), "MAIN");
        edit(d, "InfoEdit")->setText("new comment");
        pressOk(d);
    });
    tasks.Edit(projectFile(), &taskBox, false);
    EXPECT_TRUE(messages.shown().empty());
    EXPECT_EQ(tasks.At(0)->Info, "new comment");
    EXPECT_TRUE(taskBox.item(0)->text().endsWith("\t\tnew comment"));

    // A new name takes a copy of the old file; the old file stays.
    dialogs.then([&](QDialog& d) {
        edit(d, "NameEdit")->setText("CYCLE");
        pressOk(d);
    });
    tasks.Edit(projectFile(), &taskBox, false);
    EXPECT_EQ(tasks.At(0)->Name, "CYCLE");
    EXPECT_EQ(readFile(inFolder("CYCLE.TSK")), mainText);
    EXPECT_TRUE(QFile::exists(inFolder("MAIN.TSK")));
    EXPECT_TRUE(RowName(&taskBox, 0) == "CYCLE");

    // A new name whose file exists, taken over: the task's text is that file.
    writeFile(inFolder("OTHER.TSK"), "OTHER TEXT");
    dialogs.then([&](QDialog& d) {
        edit(d, "NameEdit")->setText("OTHER");
        pressOk(d);
    });
    messages.answer(MessageResult::Yes);
    tasks.Edit(projectFile(), &taskBox, false);
    EXPECT_EQ(tasks.At(0)->Name, "OTHER");
    EXPECT_EQ(tasks.At(0)->Text, "OTHER TEXT");
    EXPECT_EQ(readFile(inFolder("OTHER.TSK")), "OTHER TEXT");
}

// A diagram is a ladder task's file only: a ladder task renamed takes its
// diagram to its new name, while a diagram left under a text task's name is
// neither carried by its rename nor removed by the save after it.
TEST_F(DialogTest, ARenameCarriesADiagramOnlyForALadderTask)
{
    const struct {
        const char* what;
        int row;
        const char* to;
        bool carried;
    } cases[] = {
        {"a text task", 0, "CYCLE", false},
        {"a ladder task", 1, "AXIS", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        QDir(folder()).removeRecursively();
        loadProject();   // MAIN a text task, AXES a ladder task
        const QString from = tasks.At(c.row)->Name;
        const QByteArray text = readFile(inFolder(from + ".TSK"));
        writeFile(inFolder(from + ".La_"), "diagram");
        taskBox.setCurrentRow(c.row);
        dialogs.then([&](QDialog& d) {
            edit(d, "NameEdit")->setText(c.to);
            pressOk(d);
        });
        messages.clear();
        tasks.Edit(projectFile(), &taskBox, false);
        EXPECT_TRUE(messages.shown().empty());
        ASSERT_EQ(tasks.At(c.row)->Name, c.to);
        EXPECT_EQ(QFile::exists(inFolder(QString(c.to) + ".La_")), c.carried) << "carried by the rename";
        ASSERT_TRUE(tasks.WriteToFile(projectFile(), &taskBox));
        EXPECT_EQ(readFile(inFolder(QString(c.to) + ".TSK")), text);
        EXPECT_FALSE(QFile::exists(inFolder(from + ".TSK")));
        if (c.carried) {
            EXPECT_EQ(readFile(inFolder(QString(c.to) + ".La_")), "diagram");
            EXPECT_FALSE(QFile::exists(inFolder(from + ".La_"))) << "the ladder task's diagram went with it";
        } else {
            EXPECT_FALSE(QFile::exists(inFolder(QString(c.to) + ".La_")));
            EXPECT_EQ(readFile(inFolder(from + ".La_")), "diagram") << "the diagram left stays as it was";
        }
    }
}

// The editor of a task renamed onto a file the user takes over holds changes
// to the old text: the next save (which takes every editor's text back first)
// must not write them over the file taken over.
TEST_F(DialogTest, AFileTakenOverStaysAsItIsWhenTheEditorHeldChanges)
{
    FakeTaskEditor editor;
    loadProject();
    const QByteArray mainText = readFile(inFolder("MAIN.TSK"));
    tasks.Show(0, 1);
    editor.edit(0, "PROG\r\n  UNSAVED = 1\r\nEND PROG");
    writeFile(inFolder("OTHER.TSK"), "OTHER TEXT");
    taskBox.setCurrentRow(0);
    dialogs.then([&](QDialog& d) {
        edit(d, "NameEdit")->setText("OTHER");
        pressOk(d);
    });
    messages.answer(MessageResult::Yes);
    tasks.Edit(projectFile(), &taskBox, false);
    ASSERT_EQ(tasks.At(0)->Name, "OTHER");
    EXPECT_EQ(tasks.At(0)->Text, "OTHER TEXT");
    EXPECT_FALSE(editor.windows.count(0)) << "the editor of the old text is closed";

    // The save as the main window makes it.
    for (int i = 0; i < tasks.Count(); ++i)
        tasks.ReadFromEditor(i);
    ASSERT_TRUE(tasks.WriteToFile(projectFile(), &taskBox));
    EXPECT_EQ(readFile(inFolder("OTHER.TSK")), "OTHER TEXT");
    EXPECT_FALSE(QFile::exists(inFolder("OTHER.~TS"))) << "the file was not even rewritten";
    EXPECT_EQ(readFile(inFolder("MAIN.TSK")), mainText) << "the old file stays as it was";

    // Opened again, the task shows the file taken over.
    tasks.Show(0, 1);
    EXPECT_EQ(editor.windows[0].text, "OTHER TEXT");
}

// A task renamed onto a file left there takes it over; renamed back before
// any save, the question names its former file for what it is, the text the
// task had when it was last saved, not a file some other task left.
TEST_F(DialogTest, ATaskRenamedBackIsToldTheFileIsItsOwnLastSavedText)
{
    QFile::copy(sourcePath("assets/Str/Quilder.STR"), program() + "/Str/Quilder.STR");
    SetLanguageRessource("Quilder.STR");
    loadProject();
    const QByteArray mainText = readFile(inFolder("MAIN.TSK"));
    writeFile(inFolder("OTHER.TSK"), "OTHER TEXT");
    const struct {
        const char* step;
        const char* name;
        const char* file;
        uint16_t says, never;
        QByteArray text;   // the task's text once Yes has taken the file
    } steps[] = {
        {"onto a file left by no task of the project", "OTHER", "OTHER.TSK", 3825, 4441, "OTHER TEXT"},
        {"back to the name it was saved under", "MAIN", "MAIN.TSK", 4441, 3825, mainText},
    };
    for (const auto& step : steps) {
        SCOPED_TRACE(step.step);
        taskBox.setCurrentRow(0);
        dialogs.then([&step](QDialog& d) {
            edit(d, "NameEdit")->setText(step.name);
            pressOk(d);
        });
        messages.clear();
        messages.answer(MessageResult::Yes);
        tasks.Edit(projectFile(), &taskBox, false);
        ASSERT_EQ(messages.shown().size(), 1u);
        const QString question = messages.shown()[0].text;
        EXPECT_TRUE(question.contains(step.file)) << question.toStdString();
        EXPECT_TRUE(question.contains(ReadString(step.says))) << question.toStdString();
        EXPECT_FALSE(question.contains(ReadString(step.never))) << question.toStdString();
        EXPECT_TRUE(question.endsWith(ReadString(101))) << question.toStdString();
        ASSERT_EQ(tasks.At(0)->Name, step.name);
        EXPECT_EQ(tasks.At(0)->Text, step.text);
    }
}

TEST_F(DialogTest, DeletingATaskSelectsTheRowNowInItsPlace)
{
    loadProject();
    messages.answer(MessageResult::Cancel);
    taskBox.setCurrentRow(3);
    tasks.Delete(&taskBox, false);
    EXPECT_EQ(tasks.Count(), 4);

    tasks.Delete(&taskBox, true);
    EXPECT_EQ(tasks.Count(), 3);
    EXPECT_EQ(taskBox.currentRow(), 2) << "the new last row";
    EXPECT_TRUE(QFile::exists(inFolder("MAIN.TSK")));
    EXPECT_EQ(messages.shown().back().style, 64);
    taskBox.setCurrentRow(0);
    tasks.Delete(&taskBox, false);
    EXPECT_EQ(taskBox.currentRow(), 0);
    EXPECT_EQ(RowName(&taskBox, 0), "AXES");
    tasks.Delete(&taskBox, false);
    tasks.Delete(&taskBox, false);
    EXPECT_EQ(taskBox.count(), 0);
    EXPECT_EQ(taskBox.currentRow(), -1);
    EXPECT_TRUE(tasks.IsEmpty());
}

// ---------------------------------------------------------------- variable dialog

TEST_F(DialogTest, VariableChecksRunInOrder)
{
    writeFile(inFolder("LINE.CST"), constEntry({"LIMIT", 1, 1, 1, {}, 0, QByteArray(1, '\0')}));
    ASSERT_TRUE(consts.ReadFromFile(projectFile(), nullptr));
    const struct {
        const char* what;
        VarInput in;
        const char* focus;   // "" when accepted
        QStringList says;    // what the reason names: the text typed and the range the field takes
    } cases[] = {
        {"no name", {"", 1, "1"}, "NameEdit", {}},
        {"a constant's name in other case", {"Limit", 1, "1"}, "NameEdit", {}},
        {"no type", {"V", -1, "1"}, "SizeComboBox", {}},
        {"count 0", {"V", 1, "0"}, "NumberEdit", {"\"0\"", " 1 ", " 19999."}},
        {"count -5", {"V", 1, "-5"}, "NumberEdit", {"\"-5\"", " 1 ", " 19999."}},
        {"count 20000", {"V", 2, "20000"}, "NumberEdit", {"\"20000\"", " 1 ", " 19999."}},
        {"count not a number", {"V", 2, "12a"}, "NumberEdit", {"\"12a\"", " 1 ", " 19999."}},
        {"count with a fraction", {"V", 2, "1.5"}, "NumberEdit", {"\"1.5\"", " 1 ", " 19999."}},
        {"count far too large", {"V", 2, "99999999"}, "NumberEdit", {"\"99999999\"", " 1 ", " 19999."}},
        {"cam of 1 point", {"V", 6, "1"}, "NumberEdit", {"\"1\"", " 2 ", " 19999."}},
        {"string of length 0", {"V", 5, "1", "0"}, "LenEdit", {"\"0\"", " 1 ", " 255."}},
        {"string without length", {"V", 5, "1", ""}, "LenEdit", {"\"\"", " 1 ", " 255."}},
        {"string of length 256", {"V", 5, "1", "256"}, "LenEdit", {"\"256\"", " 1 ", " 255."}},
        {"saved at address 0", {"V", 1, "1", "", "0", true}, "AdressEdit", {"\"0\"", " 1 ", " 65535."}},
        {"saved at address 65536", {"V", 1, "1", "", "65536", true}, "AdressEdit", {"\"65536\"", " 1 ", " 65535."}},
        {"saved at address 1.5", {"V", 1, "1", "", "1.5", true}, "AdressEdit", {"\"1.5\"", " 1 ", " 65535."}},
        {"count 19999", {"V1", 2, "19999"}, "", {}},
        {"cam of 2 points", {"V2", 6, "2"}, "", {}},
        {"hexadecimal count", {"V3", 1, "$10"}, "", {}},
        {"unsaved with any address", {"V4", 1, "1", "", "abc"}, "", {}},
        {"saved string: the hidden address does not count", {"V5", 5, "1", "8", "0", true}, "", {}},
        {"saved at the last address a single value may take", {"V6", 3, "1", "", "65135", true}, "", {}},
        // Blanks around a number are no part of it, as in the Constants dialog.
        {"blanks around the count and the address", {"V7", 1, " 5 ", "", "\t7 ", true}, "", {}},
        {"a blank after the length", {"V8", 5, "2", "9 "}, "", {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        auto [outcome, added] = addVariable(c.in);
        EXPECT_EQ(outcome.open, *c.focus != '\0');
        EXPECT_EQ(outcome.beeps, *c.focus ? 1 : 0);
        if (*c.focus) {
            EXPECT_EQ(outcome.focus, c.focus);
        }
        for (const QString& named : c.says)
            EXPECT_TRUE(outcome.status.contains(named)) << named.toStdString() << " in " << outcome.status.toStdString();
        EXPECT_EQ(added, *c.focus ? 0 : 1);
    }
    ASSERT_EQ(vars.Count(), 8);
    EXPECT_EQ(vars.At(1)->Count(), 4) << "a cam of 2 points holds 4 elements";
    EXPECT_EQ(vars.At(1)->Data.size(), 13 * 4);
    EXPECT_EQ(vars.At(2)->Count(), 16);
    EXPECT_FALSE(vars.At(3)->Saved);
    EXPECT_EQ(vars.At(3)->Adress, 0);
    EXPECT_FALSE(vars.At(4)->Saved);
    EXPECT_EQ(vars.At(4)->Len, 8);
    EXPECT_EQ(vars.At(5)->Adress, 65135);
    EXPECT_EQ(varBox.item(1)->text(), "V2\tCam\t2\t0\t");
    EXPECT_EQ(varBox.item(5)->text(), "V6\tLong\t1\t65135\t0");
    EXPECT_EQ(vars.At(6)->Count(), 5);
    EXPECT_EQ(vars.At(6)->Adress, 7);
    EXPECT_EQ(vars.At(7)->Count(), 2);
    EXPECT_EQ(vars.At(7)->Len, 9);
    EXPECT_EQ(varBox.currentRow(), 7);
}

// A saved variable holds one value of the saved memory per element (two per
// point of a cam table, whose count holds two points more than typed), each
// numbered 400 + its address + its place, a 16-bit number: the variable ends
// at 65535 at the latest. One that would run past it is refused with its
// address, its size and the last address it may take; one that ends there is
// accepted.
TEST_F(DialogTest, ASavedVariableMustEndInsideTheSavedMemory)
{
    SetLanguageRessource("Quilder.STR");
    writeFile(home() + "/QLN.INI", "[Setup]\r\nLanguage=1\r\n");
    const auto past = [](int address, int values, int last) {
        return QString("From saved address %1 the variable (size %2, in saved values) runs past the end of the "
                       "saved memory: type an address of at most %3.")
            .arg(address)
            .arg(values)
            .arg(last);
    };
    const struct {
        const char* what;
        VarInput in;
        QString says;   // empty when accepted
    } cases[] = {
        {"an integer at 65535", {"V", 2, "1", "", "65535", true}, past(65535, 1, 65135)},
        {"an integer one past the last address", {"V", 2, "1", "", "65136", true}, past(65136, 1, 65135)},
        {"a long of 100 at 65500", {"V", 3, "100", "", "65500", true}, past(65500, 100, 65036)},
        {"a cam table of 19999 points at 25200", {"V", 6, "19999", "", "25200", true}, past(25200, 40002, 25134)},
        {"an unsaved integer with the address typed", {"U1", 2, "1", "", "65535", false}, {}},
        {"an integer at the last address", {"S1", 2, "1", "", "65135", true}, {}},
        {"a long of 100 ending at 65535", {"S2", 3, "100", "", "65036", true}, {}},
        {"a cam table of 19998 points at 100", {"S3", 6, "19998", "", "100", true}, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        auto [outcome, added] = addVariable(c.in);
        EXPECT_EQ(outcome.open, !c.says.isEmpty());
        EXPECT_EQ(outcome.status.remove(QChar(0x200B)).toStdString(), c.says.toStdString());
        if (!c.says.isEmpty()) {
            EXPECT_EQ(outcome.focus, "AdressEdit");
        }
        EXPECT_EQ(added, c.says.isEmpty() ? 1 : 0);
    }
}

// OK without a type says, on the status line as every other refusal does,
// that a type is to be chosen, in the program's language, with the focus on
// the type list; in the Constants and in the Variables dialog alike.
TEST_F(DialogTest, OkWithoutATypeSaysToChooseOne)
{
    SetLanguageRessource("Quilder.STR");
    const struct {
        const char* what;
        std::function<void()> add;
        const char* valueField;   // the field that holds the value or the count
        const char* value;
    } dialogsWithATypeList[] = {
        {"constant", [&] { consts.Add(projectFile(), &vars, false, &constBox); }, "ValueEdit", "3"},
        {"variable", [&] { vars.Add(projectFile(), &consts, false, &varBox); }, "NumberEdit", "2"},
    };
    for (const int language : {0, 1}) {
        WriteLanguage(uint8_t(language));
        for (const auto& c : dialogsWithATypeList) {
            SCOPED_TRACE(std::string(c.what) + " in language " + std::to_string(language));
            Outcome outcome;
            dialogs.then([&](QDialog& d) {
                edit(d, "NameEdit")->setText("KT");
                edit(d, c.valueField)->setText(c.value);
                outcome = pressOkAndLook(d);
            });
            c.add();
            EXPECT_TRUE(outcome.open);
            EXPECT_EQ(outcome.focus, "SizeComboBox");
            EXPECT_EQ(outcome.beeps, 1);
            EXPECT_EQ(outcome.status.remove(QChar(0x200B)), ReadString(4313));
            EXPECT_TRUE(outcome.status.contains(language ? "choose" : "choisissez")) << outcome.status.toStdString();
        }
    }
    EXPECT_EQ(consts.Count(), 0);
    EXPECT_EQ(vars.Count(), 0);
}

TEST_F(DialogTest, TheStringTypeShowsTheLengthInsteadOfTheAddress)
{
    TVarDialog d;
    d.show();
    for (const int type : {5, 1, -1}) {
        d.SizeComboBox->setCurrentIndex(type);
        const bool text = type == 5;
        EXPECT_EQ(d.LenEdit->isVisible(), text);
        EXPECT_EQ(d.AdressEdit->isVisible(), !text);
        EXPECT_EQ(d.AdressPanel->isVisible(), !text);
        EXPECT_EQ(d.SaveCheckBox->isVisible(), !text);
        EXPECT_EQ(d.NumberEdit->width(), text ? 60 : 135);
    }
}

TEST_F(DialogTest, EditingAnArrayKeepsItsValuesAndMovesItsCount)
{
    QByteArray values;
    for (int i = 0; i < 200; ++i)
        values += char(i);
    writeFile(inFolder("LINE.VAR"), varEntry({"TAB", 200, 1, 1, 7, 0, 1, {}, 0, values}));
    ASSERT_TRUE(vars.ReadFromFile(projectFile(), &varBox));
    varBox.setCurrentRow(0);
    bool typeEnabled = true, lenEnabled = true;
    dialogs.then([&](QDialog& d) {
        typeEnabled = combo(d, "SizeComboBox")->isEnabled();
        lenEnabled = edit(d, "LenEdit")->isEnabled();
        EXPECT_EQ(edit(d, "NumberEdit")->text(), "200");
        EXPECT_EQ(edit(d, "AdressEdit")->text(), "7");
        edit(d, "NumberEdit")->setText("300");
        pressOk(d);
    });
    vars.Edit(projectFile(), &consts, false, &varBox);
    EXPECT_FALSE(typeEnabled);
    EXPECT_FALSE(lenEnabled);
    const TVar& v = *vars.At(0);
    EXPECT_EQ(v.Number, 0);
    EXPECT_EQ(v.NewNumber, 300);
    EXPECT_EQ(v.Data.size(), 600);
    EXPECT_EQ(v.Data.left(200), values);
    EXPECT_EQ(v.Data.mid(200), QByteArray(400, '\0'));
    EXPECT_EQ(varBox.item(0)->text(), "TAB\tByte\t300\t7\t");

    // Keeping its own name while editing is accepted.
    dialogs.then([&](QDialog& d) { pressOk(d); });
    vars.Edit(projectFile(), &consts, false, &varBox);
    EXPECT_EQ(dialogs.played(), 2);
    EXPECT_EQ(vars.At(0)->Count(), 300);
}

// Values dropped by a shrink are gone: growing the array again gives zeroes,
// in memory and in the saved file (300 -> 200 -> 300 elements).
TEST_F(DialogTest, ShrinkingAnArrayAndGrowingItAgainGivesZeroes)
{
    QByteArray values;
    for (int i = 0; i < 300; ++i)
        values += char(1 + i % 250);
    writeFile(inFolder("LINE.VAR"), varEntry({"TAB", 0, 1, 1, 7, 300, 1, {}, 0, values}));
    ASSERT_TRUE(vars.ReadFromFile(projectFile(), &varBox));
    auto resize = [&](const char* count) {
        varBox.setCurrentRow(0);
        dialogs.then([count](QDialog& d) {
            edit(d, "NumberEdit")->setText(count);
            pressOk(d);
        });
        vars.Edit(projectFile(), &consts, false, &varBox);
    };
    resize("200");
    EXPECT_EQ(vars.At(0)->Number, 200);
    resize("300");
    const TVar& v = *vars.At(0);
    EXPECT_EQ(v.Number, 0);
    EXPECT_EQ(v.NewNumber, 300);
    EXPECT_EQ(v.Data, values.left(200) + QByteArray(400, '\0'));

    ASSERT_TRUE(vars.WriteToFile(projectFile(), &varBox));
    const QByteArray expected = varEntry({"TAB", 0, 1, 1, 7, 300, 1, {}, 0, values.left(200) + QByteArray(100, '\0')});
    const QByteArray saved = readFile(inFolder("LINE.VAR"));
    EXPECT_EQ(firstDifference(expected, saved), "");
    EXPECT_EQ(saved.mid(364 + 200), QByteArray(100, '\0')) << "elements 200 to 299";
}

// A data editor open on the variable holds values at the old count: they come
// back before the count changes, and the editor closes.
TEST_F(DialogTest, EditingAVariableTakesItsDataEditorBackFirst)
{
    FakeDataEditor editor;
    writeFile(inFolder("LINE.VAR"), varEntry({"TAB", 2, 1, 1, 7, 0, 1, {}, 0, QByteArray(2, '\0')}));
    ASSERT_TRUE(vars.ReadFromFile(projectFile(), &varBox));
    vars.Show(0);
    editor.windows[0].elements = "\x05\x06";
    varBox.setCurrentRow(0);
    dialogs.then([&](QDialog& d) {
        edit(d, "NumberEdit")->setText("3");
        pressOk(d);
    });
    vars.Edit(projectFile(), &consts, false, &varBox);
    EXPECT_TRUE(editor.windows.empty());
    EXPECT_EQ(vars.At(0)->Data, QByteArray("\x05\x06\0\0\0\0", 6));
}

TEST_F(DialogTest, DeletingAVariableAsksFirst)
{
    writeFile(inFolder("LINE.VAR"), varEntry({"A", 1, 1, 0, 0, 0, 1, {}, 0, QByteArray(1, '\0')})
                                        + varEntry({"B", 1, 1, 0, 0, 0, 1, {}, 0, QByteArray(1, '\0')}));
    ASSERT_TRUE(vars.ReadFromFile(projectFile(), &varBox));
    varBox.setCurrentRow(1);
    messages.answer(MessageResult::Cancel);
    vars.Delete(&varBox, false);
    EXPECT_EQ(vars.Count(), 2);
    EXPECT_EQ(messages.shown()[0].style, MessageStyle::OkCancel);
    vars.Delete(&varBox, false);
    EXPECT_EQ(vars.Count(), 1);
    EXPECT_EQ(varBox.currentRow(), 0);
    EXPECT_TRUE(vars.Modified);
    EXPECT_TRUE(host.MustCompile);
}

// A name is at most 255 characters: a longer one, typed or pasted, is
// refused with the limit in the Constants and in the Variables dialog, never
// cut to a name the user did not type; one of 255 is kept whole.
TEST_F(DialogTest, ANameLongerThanANameHoldsIsRefusedNotCut)
{
    const struct {
        bool constant;
        int length;
        bool accepted;
    } cases[] = {{true, 255, true}, {true, 256, false}, {true, 300, false},
                 {false, 255, true}, {false, 256, false}, {false, 300, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.constant ? "constant " : "variable ") + std::to_string(c.length));
        const QString name = QString(c.constant ? "K" : "V") + QString(c.length - 1, u'N');
        Outcome outcome;
        QString shown;
        dialogs.then([&](QDialog& d) {
            edit(d, "NameEdit")->setText(name);
            shown = edit(d, "NameEdit")->text();
            combo(d, "SizeComboBox")->setCurrentIndex(1);
            edit(d, c.constant ? "ValueEdit" : "NumberEdit")->setText("1");
            outcome = pressOkAndLook(d);
        });
        if (c.constant)
            consts.Add(projectFile(), &vars, false, &constBox);
        else
            vars.Add(projectFile(), &consts, false, &varBox);
        EXPECT_EQ(shown, name) << "the field holds what was typed";
        EXPECT_EQ(!outcome.open, c.accepted);
        if (c.accepted) {
            EXPECT_TRUE(c.constant ? consts.Find(name) : vars.Find(name));
            continue;
        }
        EXPECT_EQ(outcome.focus, "NameEdit");
        EXPECT_TRUE(outcome.status.contains("255")) << outcome.status.toStdString();
    }
    EXPECT_EQ(consts.Count(), 1);
    EXPECT_EQ(vars.Count(), 1);
}

// A refusal on the status line stands until the user edits the field it
// names: typing there (or choosing a type) clears it, while an edit of
// another field leaves it, as the reason still holds. In the Constants and
// in the Variables dialog alike.
TEST_F(DialogTest, ARefusalShownIsClearedWhenTheFieldItNamesIsEdited)
{
    const struct {
        const char* what;
        bool constant;
        VarInput in;            // the value goes into the count field of a variable
        const char* refused;    // the field the refusal names
        const char* edited;     // the field then edited: a line edit typed into, or the type list
        bool cleared;
    } cases[] = {
        {"no name, the name typed", true, {"", 1, "1"}, "NameEdit", "NameEdit", true},
        {"no name, the value typed", true, {"", 1, "1"}, "NameEdit", "ValueEdit", false},
        {"no type, a type chosen", true, {"KT", -1, "3"}, "SizeComboBox", "SizeComboBox", true},
        {"a byte of 256, the value typed", true, {"KT", 1, "256"}, "ValueEdit", "ValueEdit", true},
        {"a byte of 256, the name typed", true, {"KT", 1, "256"}, "ValueEdit", "NameEdit", false},
        {"no type, a type chosen", false, {"W1", -1, "2"}, "SizeComboBox", "SizeComboBox", true},
        {"count 0, the count typed", false, {"W1", 1, "0"}, "NumberEdit", "NumberEdit", true},
        {"no name, the name typed", false, {"", 1, "2"}, "NameEdit", "NameEdit", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.constant ? "constant: " : "variable: ") + c.what);
        Outcome refused;
        QString after;
        dialogs.then([&](QDialog& d) {
            if (c.constant) {
                edit(d, "NameEdit")->setText(c.in.name);
                combo(d, "SizeComboBox")->setCurrentIndex(c.in.type);
                edit(d, "ValueEdit")->setText(c.in.count);
            } else {
                fillVar(d, c.in);
            }
            refused = pressOkAndLook(d);
            if (QComboBox* list = d.findChild<QComboBox*>(c.edited))
                list->setCurrentIndex(2);
            else
                QTest::keyClicks(edit(d, c.edited), "7");
            auto* line = d.findChild<QLabel*>(QStringLiteral("StatusLine"));
            after = line && line->isVisibleTo(&d) ? line->text() : QString();
        });
        if (c.constant)
            consts.Add(projectFile(), &vars, false, &constBox);
        else
            vars.Add(projectFile(), &consts, false, &varBox);
        ASSERT_TRUE(refused.open);
        EXPECT_EQ(refused.focus, c.refused);
        ASSERT_FALSE(refused.status.isEmpty());
        EXPECT_EQ(after, c.cleared ? QString() : refused.status);
    }
}

// ---------------------------------------------------------------- constant dialog

TEST_F(DialogTest, ConstantValuesAreCheckedByType)
{
    const struct {
        int type;
        const char* text;
        QByteArray value;   // empty: refused (except for the empty string)
        bool accepted;
    } cases[] = {
        {0, "1", "\x01", true},
        {0, "0", QByteArray(1, '\0'), true},
        {0, " 1", "\x01", true},
        {0, "2", {}, false},
        // Read as reals these equal 1, but they are no whole number as typed:
        // taking them would store the bit as 0 (only "1" gives 1).
        {0, "1.0", {}, false},
        {0, "1e0", {}, false},
        {1, "255", "\xFF", true},
        {1, "5 ", "\x05", true},   // blanks around a number are no part of it, as for a real
        {1, "256", {}, false},
        {1, "1.5", {}, false},
        {1, "1e2", {}, false},
        {2, "65535", "\xFF\xFF", true},
        {2, "-1", {}, false},
        {2, "1.5", {}, false},
        {3, "-100", "\x9C\xFF\xFF\xFF", true},
        {3, "2147483648", {}, false},
        {3, "abc", {}, false},
        {4, "2.5", kReal2_5, true},
        {4, "2.5 ", kReal2_5, true},
        {4, "-3", kRealMinus3, true},
        {4, "1e40", {}, false},
        {4, "1,5", {}, false},
        // One rule for every typed real, the data cells' own: a value the
        // 6-byte real would hold as 0 is refused, not saved as 0; 0 itself
        // and the smallest value it holds are taken.
        {4, "1e-45", {}, false},
        {4, "-2e-39", {}, false},
        {4, "0.0", QByteArray(6, '\0'), true},
        {4, "2.9387358770557188e-39", QByteArray("\x01\0\0\0\0\0", 6), true},
        {1, "1e-45", {}, false},
        {5, "Ligne 1", "Ligne 1", true},
        {5, "", {}, true},
    };
    int n = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.type) + " " + c.text);
        const QString name = QString("C%1").arg(n++);
        Outcome outcome;
        dialogs.then([&](QDialog& d) {
            edit(d, "NameEdit")->setText(name);
            combo(d, "SizeComboBox")->setCurrentIndex(c.type);
            edit(d, "ValueEdit")->setText(c.text);
            outcome = pressOkAndLook(d);
        });
        consts.Add(projectFile(), &vars, false, &constBox);
        EXPECT_EQ(!outcome.open, c.accepted);
        if (!c.accepted) {
            EXPECT_EQ(outcome.focus, "ValueEdit");
            // The reason, with the text as typed, as the Variables dialog gives one.
            EXPECT_TRUE(outcome.status.contains(QString("\"%1\"").arg(c.text))) << outcome.status.toStdString();
            EXPECT_TRUE(outcome.status.endsWith('.')) << outcome.status.toStdString();
            continue;
        }
        ASSERT_TRUE(consts.Find(name));
        const TConst& k = *consts.GetConst();
        EXPECT_EQ(k.Len, c.value.size());
        EXPECT_EQ(k.Data, c.value + QByteArray(1, '\0')) << "the value and a zero byte";
    }
}

// A string constant holds at most the 255 characters its record's length
// byte counts: a longer text, typed or pasted, is refused at OK with its
// length and the limit, never cut; one of 255 is kept whole, in the list and
// in the saved file.
TEST_F(DialogTest, AStringConstantLongerThanItsRecordHoldsIsRefusedWithItsLengthNotCut)
{
    SetLanguageRessource("Quilder.STR");
    const struct {
        int length;
        bool accepted;
    } cases[] = {{255, true}, {256, false}, {300, false}};
    for (const int language : {0, 1}) {
        WriteLanguage(uint8_t(language));
        for (const auto& c : cases) {
            SCOPED_TRACE(std::to_string(c.length) + " characters in language " + std::to_string(language));
            const QString name = QString("S%1_%2").arg(c.length).arg(language);
            QString typed;
            for (int i = 0; i < c.length; ++i)
                typed += QChar(u'a' + i % 26);
            Outcome outcome;
            QString shown;
            dialogs.then([&](QDialog& d) {
                edit(d, "NameEdit")->setText(name);
                combo(d, "SizeComboBox")->setCurrentIndex(5);
                edit(d, "ValueEdit")->setText(typed);
                shown = edit(d, "ValueEdit")->text();
                outcome = pressOkAndLook(d);
            });
            consts.Add(projectFile(), &vars, false, &constBox);
            EXPECT_EQ(shown, typed) << "the field holds what was typed";
            EXPECT_EQ(!outcome.open, c.accepted);
            if (c.accepted) {
                ASSERT_TRUE(consts.Find(name));
                EXPECT_EQ(consts.GetConst()->Len, c.length);
                EXPECT_EQ(consts.GetConst()->Data, typed.toLatin1() + QByteArray(1, '\0'));
                continue;
            }
            EXPECT_EQ(outcome.focus, "ValueEdit");
            EXPECT_EQ(outcome.beeps, 1);
            const QString reason = outcome.status.remove(QChar(0x200B));
            EXPECT_TRUE(reason.contains(QString::number(c.length))) << reason.toStdString();
            EXPECT_TRUE(reason.contains("255")) << reason.toStdString();
            EXPECT_TRUE(reason.endsWith('.')) << reason.toStdString();
            EXPECT_FALSE(consts.Find(name));
        }
    }
    ASSERT_TRUE(consts.WriteToFile(projectFile(), &constBox));
    EXPECT_EQ(readFile(inFolder("LINE.CST")).size(), 2 * (363 + 255)) << "two constants of 255 characters, whole";
}

// A refused real states the smallest and largest sizes a 6-byte real holds
// (2^-128 and (2 - 2^-39) * 2^126, from the format): each limit stated is
// taken as that very value, with either sign, and a text a little beyond it
// is refused, so what the dialog takes is what it says.
TEST_F(DialogTest, TheLimitsARefusedRealStatesAreTakenAndWhatLiesBeyondIsRefused)
{
    int n = 0;
    auto add = [&](const QString& text) {
        Outcome outcome;
        const QString name = QString("R%1").arg(n++);
        dialogs.then([&](QDialog& d) {
            edit(d, "NameEdit")->setText(name);
            combo(d, "SizeComboBox")->setCurrentIndex(4);
            edit(d, "ValueEdit")->setText(text);
            outcome = pressOkAndLook(d);
        });
        consts.Add(projectFile(), &vars, false, &constBox);
        std::optional<double> stored;
        if (!outcome.open && consts.Find(name))
            stored = ByteReader(consts.GetConst()->Data).real48();
        return std::make_pair(outcome, stored);
    };
    SetLanguageRessource("Quilder.STR");
    for (const auto& [language, refused] : {std::pair{0, "1e40"}, std::pair{1, "2.9E-39"}}) {
        SCOPED_TRACE(std::string(refused) + " in language " + std::to_string(language));
        writeFile(home() + "/QLN.INI", QString("[Setup]\r\nLanguage=%1\r\n").arg(language).toUtf8());
        const Outcome outcome = add(refused).first;
        ASSERT_TRUE(outcome.open);
        QStringList limits;
        QRegularExpressionMatchIterator numbers =
            QRegularExpression(QStringLiteral("\\d\\.\\d+E[-+]?\\d+"))
                .globalMatch(QString(outcome.status).remove(QString("\"%1\"").arg(refused)));
        while (numbers.hasNext())
            limits << numbers.next().captured();
        ASSERT_EQ(limits.size(), 2) << outcome.status.toStdString();
        EXPECT_FALSE(limits.contains(QString(refused))) << "a value it refuses is no limit";
        const double smallest = std::ldexp(1.0, -128), largest = std::ldexp(2.0 - std::ldexp(1.0, -39), 126);
        // The smallest limit is stated as 2^-128 itself, not as a text above
        // it that rounds to it: what lies between is below the limit.
        EXPECT_EQ(limits[0].toDouble(), smallest) << limits[0].toStdString();
        const struct {
            QString text;
            std::optional<double> value;   // none: refused
        } cases[] = {
            {limits[0], smallest},
            {"-" + limits[0], -smallest},
            {limits[1], largest},
            {"-" + limits[1], -largest},
            {QString::number(limits[0].toDouble() * (1 - 1e-11), 'g', 17), std::nullopt},
            {QString::number(limits[1].toDouble() * (1 + 1e-11), 'g', 17), std::nullopt},
            // Below 2^-128 by less than the 6-byte format's step: the typed
            // value is below the limit even though it rounds to it.
            {"2.938735877055E-39", std::nullopt},
            {"-2.938735877055E-39", std::nullopt},
            {QString::number(std::nextafter(smallest, 0.0), 'g', 17), std::nullopt},
            {"0", 0.0},
        };
        for (const auto& c : cases) {
            SCOPED_TRACE(c.text.toStdString());
            const auto [typed, stored] = add(c.text);
            EXPECT_EQ(typed.open, !c.value.has_value()) << typed.status.toStdString();
            EXPECT_EQ(stored, c.value);
        }
    }
}

// Every refusal of a name in the Constants and Variables dialogs is one
// sentence in the program's language: the name, what is wrong with it, what
// to type instead, and a full stop.
TEST_F(DialogTest, ARefusedNameIsSaidInOneSentenceWithWhatToDo)
{
    writeFile(inFolder("LINE.VAR"), varEntry({"SPEED", 1, 1, 0, 0, 0, 1, {}, 0, QByteArray(1, '\0')}));
    ASSERT_TRUE(vars.ReadFromFile(projectFile(), nullptr));
    const struct {
        const char* what;
        QString name;
        QString named;   // what the reason names of it
    } cases[] = {
        {"no name", "", ""},
        {"a character no name holds", "A-B", "\"-\""},
        {"a first digit", "1A", "\"1\""},
        {"a blank inside", "A B", "\" \""},
        {"a word of the language", "PRINT", "PRINT"},
        {"a variable's name in other letters", "speed", "SPEED"},
    };
    SetLanguageRessource("Quilder.STR");
    for (const int language : {0, 1}) {
        writeFile(home() + "/QLN.INI", QString("[Setup]\r\nLanguage=%1\r\n").arg(language).toUtf8());
        for (const auto& c : cases) {
            SCOPED_TRACE(std::string(c.what) + " in language " + std::to_string(language));
            Outcome outcome;
            dialogs.then([&](QDialog& d) {
                edit(d, "NameEdit")->setText(c.name);
                combo(d, "SizeComboBox")->setCurrentIndex(1);
                edit(d, "ValueEdit")->setText("1");
                outcome = pressOkAndLook(d);
            });
            consts.Add(projectFile(), &vars, false, &constBox);
            ASSERT_TRUE(outcome.open);
            EXPECT_EQ(outcome.focus, "NameEdit");
            const QString reason = outcome.status.remove(QChar(0x200B));
            EXPECT_TRUE(reason.endsWith('.')) << reason.toStdString();
            EXPECT_TRUE(reason.contains(c.named)) << reason.toStdString();
            EXPECT_TRUE(reason.front().isUpper() || reason.startsWith(c.name)) << reason.toStdString();
            // What to type instead: the last clause after the colon.
            const qsizetype colon = reason.lastIndexOf(':');
            ASSERT_GT(colon, 0) << reason.toStdString();
            EXPECT_TRUE(reason.mid(colon).contains(language ? "type" : "tapez")) << reason.toStdString();
        }
    }
    EXPECT_EQ(consts.Count(), 0);
}

TEST_F(DialogTest, ANewConstantGoesBelowTheSelectedRow)
{
    writeFile(inFolder("LINE.VAR"), varEntry({"SPEED", 1, 1, 0, 0, 0, 1, {}, 0, QByteArray(1, '\0')}));
    ASSERT_TRUE(vars.ReadFromFile(projectFile(), nullptr));
    auto add = [&](const char* name, bool* open = nullptr) {
        dialogs.then([&, name, open](QDialog& d) {
            edit(d, "NameEdit")->setText(name);
            combo(d, "SizeComboBox")->setCurrentIndex(1);
            edit(d, "ValueEdit")->setText("1");
            const Outcome o = pressOkAndLook(d);
            if (open)
                *open = o.open;
        });
        consts.Add(projectFile(), &vars, false, &constBox);
    };
    add("A");
    add("B");
    constBox.setCurrentRow(0);
    add("C");
    EXPECT_EQ(rows(constBox), QStringList({"A\tByte\t1", "C\tByte\t1", "B\tByte\t1"}));
    EXPECT_EQ(constBox.currentRow(), 1);
    bool open = false;
    add("speed", &open);
    EXPECT_TRUE(open) << "a variable's name, whatever its case";
    // The refusal says why, as the Variables dialog does.
    QString status;
    dialogs.then([&](QDialog& d) {
        edit(d, "NameEdit")->setText("PRINT");
        combo(d, "SizeComboBox")->setCurrentIndex(1);
        edit(d, "ValueEdit")->setText("1");
        status = pressOkAndLook(d).status;
    });
    consts.Add(projectFile(), &vars, false, &constBox);
    EXPECT_TRUE(status.contains("PRINT")) << status.toStdString();
    add("a", &open);
    EXPECT_TRUE(open);
    EXPECT_EQ(consts.Count(), 3);
}

TEST_F(DialogTest, EditingAConstantKeepsItsTypeAndExactValue)
{
    QByteArray pi;
    ByteWriter(pi).real48(3.14159265358);
    writeFile(inFolder("LINE.CST"), constEntry({"PI", 1, 6, 4, {}, 0, pi})
                                        + constEntry({"TITLE", 1, 10, 5, {}, 0, "0123456789"}));
    ASSERT_TRUE(consts.ReadFromFile(projectFile(), &constBox));
    EXPECT_EQ(constBox.item(0)->text(), "PI\tReal\t3.141593");
    constBox.setCurrentRow(0);
    bool typeEnabled = true;
    dialogs.then([&](QDialog& d) {
        typeEnabled = combo(d, "SizeComboBox")->isEnabled();
        edit(d, "NameEdit")->setText("PI2");
        pressOk(d);
    });
    consts.Edit(projectFile(), &vars, false, &constBox);
    EXPECT_FALSE(typeEnabled);
    EXPECT_EQ(consts.At(0)->Name, "PI2");
    EXPECT_EQ(consts.At(0)->Data.left(6), pi) << "renaming does not round the value";

    // A real shows as the shortest text that gives back its bytes.
    for (const char* typed : {"0.1", "3.14159265358", "-2.5", "1E-38", "123456.7"}) {
        SCOPED_TRACE(typed);
        QByteArray stored;
        ByteWriter(stored).real48(*parseReal(typed));
        TConst k;
        k.Size = 4;
        k.Len = 6;
        k.Data = stored + QByteArray(1, '\0');
        const QString shown = TConstDialog::EditText(k);
        EXPECT_EQ(parseReal(shown), parseReal(typed)) << shown.toStdString();
        EXPECT_LE(shown.size(), QString(typed).size()) << shown.toStdString();
    }

    constBox.setCurrentRow(1);
    dialogs.then([&](QDialog& d) {
        EXPECT_EQ(edit(d, "ValueEdit")->text(), "0123456789");
        edit(d, "ValueEdit")->setText("abc");
        pressOk(d);
    });
    consts.Edit(projectFile(), &vars, false, &constBox);
    EXPECT_EQ(consts.At(1)->Len, 3);
    EXPECT_EQ(consts.At(1)->Data, QByteArray("abc", 4));
    EXPECT_EQ(constBox.item(1)->text(), "TITLE\tString\tabc");
    EXPECT_TRUE(consts.Modified);

    messages.answer(MessageResult::Ok);
    consts.Delete(&constBox, false);
    EXPECT_EQ(consts.Count(), 1);
    EXPECT_EQ(constBox.currentRow(), 0);
}

} // namespace

// ---------------------------------------------------------------- questions

// The questions before a constant, a variable or a task is deleted, and the
// one when a new task's text file is there already, give their text, one
// blank and the name, in both languages of the program's language file.
TEST_F(DialogTest, QuestionsPutOneBlankBetweenTheirTextAndTheName)
{
    SetLanguageRessource("Quilder.STR");
    writeFile(inFolder("LINE.CST"), constEntry({"LIMIT", 1, 1, 1, {}, 0, QByteArray(1, '\0')}));
    ASSERT_TRUE(consts.ReadFromFile(projectFile(), &constBox));
    writeFile(inFolder("LINE.VAR"), varEntry({"COUNT", 1, 1, 0, 0, 0, 1, {}, 0, QByteArray(1, '\0')}));
    ASSERT_TRUE(vars.ReadFromFile(projectFile(), &varBox));
    loadProject();
    constBox.setCurrentRow(0);
    varBox.setCurrentRow(0);
    taskBox.setCurrentRow(0);
    const QString task = RowName(&taskBox, 0);
    writeFile(inFolder("PUMP.TSK"), "PROG\r\nEND PROG\r\n");
    const struct {
        const char* what;
        std::function<void()> ask;
        int answer;         // refused: nothing is deleted or added
        QString first[2];   // the question's first line, French and English
    } cases[] = {
        {"delete a constant", [&] { consts.Delete(&constBox, false); }, MessageResult::Cancel,
         {"Supprimer la constante LIMIT", "Delete the constant LIMIT"}},
        {"delete a variable", [&] { vars.Delete(&varBox, false); }, MessageResult::Cancel,
         {"Supprimer la variable COUNT", "Delete the variable COUNT"}},
        {"delete a task", [&] { tasks.Delete(&taskBox, false); }, MessageResult::Cancel,
         {"Supprimer la tâche " + task, "Delete the task " + task}},
        {"a new task's file exists",
         [&] {
             dialogs.then([](QDialog& d) {
                 edit(d, "NameEdit")->setText("PUMP");
                 pressOk(d);
             });
             tasks.Add(projectFile(), &taskBox, false);
         },
         MessageResult::No,
         {"Le fichier PUMP.TSK existe déjà.", "The file PUMP.TSK already exists."}},
    };
    for (int language : {0, 1}) {
        WriteLanguage(uint8_t(language));
        for (const auto& c : cases) {
            messages.clear();
            messages.answer(c.answer);
            c.ask();
            ASSERT_FALSE(messages.shown().empty()) << c.what;
            const QString text = messages.shown()[0].text;
            EXPECT_EQ(text.left(text.indexOf("\n\r")), c.first[language]) << c.what << " in language " << language;
        }
    }
    EXPECT_EQ(consts.Count(), 1);
    EXPECT_EQ(vars.Count(), 1);
    EXPECT_EQ(tasks.Count(), 4);
}
