// Every project setting (the terminal model, the code option, the
// parentheses, the two multitasking times, the port) is project data: a
// change through its menu item or dialog makes the close ask, Yes writes the
// new value, No leaves the project file byte for byte as it was; a setting
// the compile depends on makes Send compile first, so that the controller
// gets what qcompile makes of the saved project. The comparison before debug
// mode and the information window agree with the project after a change.
// And a compile that stops in a later task leaves no error of an earlier
// compile in the editors of the others.
#include "model/codec/ByteIO.h"
#include "model/host/Libraries.h"
#include "model/project/CompiledState.h"
#include "model/project/ConstList.h"
#include "model/project/ProjectPaths.h"
#include "model/project/ProjectSettings.h"
#include "model/project/TaskList.h"
#include "model/project/VarList.h"
#include "platform/FileResolver.h"
#include "platform/IniFile.h"
#include "shell/DebugMode.h"
#include "model/project/ImageHeader.h"
#include "shell/InfoWindow.h"
#include "shell/LibraryBinder.h"
#include "shell/MainForm.h"
#include "shell/ProjectForm.h"
#include "tests/shell/CommandsTestSupport.h"
#include <QAction>
#include <QApplication>
#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QProcess>
#include <QScopeGuard>
#include <QSpinBox>
#include <QTabBar>
#include <QTest>
#include <functional>

namespace {

// Compiles at the project's start (terminal 640, no debug code, no forced
// parentheses); CLS B is a graphic terminal's, so the model 80 refuses it,
// and the sum reads otherwise with forced parentheses.
const QByteArray kTask = "PROG\r\nX% = 1 + 2 * 3\r\nCLS B\r\nEND PROG\r\n";

constexpr int kImageSize = 482;

// The image without what changes from one compile to the next (its CRC,
// date and time).
QByteArray Stable(const QByteArray& image)
{
    return image.size() < kImageSize ? image : image.mid(2, 452) + image.mid(476);
}

// The multitasking dialog's script: the ageing time, then the normal slice
// (µs; 0 leaves one as it is).
std::function<void(QDialog&)> SetTimes(int ageing, int normal)
{
    return [ageing, normal](QDialog& d) {
        if (ageing)
            d.findChild<QSpinBox*>("TvkMultiSpinEditViellissement")->setValue(ageing);
        if (normal)
            d.findChild<QSpinBox*>("TvkMultiSpinEditPrioriteNormale")->setValue(normal);
        d.close();
    };
}

class SettingsTest : public CommandsTest {
protected:
    void SetUp() override
    {
        CommandsTest::SetUp();
        // The second port leads to the controller too.
        ASSERT_TRUE(IniFile(Ini()).writeString(QStringLiteral("Ports"), QStringLiteral("COM2"), sim->ptyPath()));
        SetAssistant(false);
    }

    // P.PRJ with the one task and every setting written, opened.
    void OpenProjectWithSettings()
    {
        prj = OpenProjectWithTasks({{"MAIN", kTask}});
        Command("MainMenuItemClose")->trigger();
        IniFile ini(prj);
        const struct {
            const char* section;
            const char* key;
            int value;
        } keys[] = {{"Vesk", "Modele", 2},          {"PC", "Port", 1},
                    {"Compile", "Debug", 0},        {"Compile", "Parenthese", 0},
                    {"Compile", "MustCompile", 1},  {"Multitasking", "MaxTime", 66000},
                    {"Multitasking", "NormalPriority", 660000}};
        for (const auto& k : keys)
            ASSERT_TRUE(ini.writeInteger(QLatin1String(k.section), QLatin1String(k.key), k.value));
        OpenProject(prj);
        ASSERT_FALSE(ProjectModified(Ctx()));
    }

    QString Key(const char* section, const char* key) const
    {
        return IniFile(prj).readString(QLatin1String(section), QLatin1String(key), QStringLiteral("<none>"));
    }

    QByteArray SentImage() const
    {
        const auto flash = sim->withModel([](TControllerModel& m) { return m.userFlash; });
        return QByteArray(reinterpret_cast<const char*>(flash.data()) + TControllerModel::kImageBase, kImageSize);
    }
    QByteArray SentPage0(qsizetype size) const
    {
        const auto flash = sim->withModel([](TControllerModel& m) { return m.userFlash; });
        return QByteArray(reinterpret_cast<const char*>(flash.data()), size);
    }

    // qcompile on a copy of the project as saved: its exit code, image and
    // first page file.
    struct TOracle {
        int exitCode = -1;
        QByteArray image, page0;
    };
    TOracle Qcompile()
    {
        const QString dir = path("oracle");
        QDir(dir).removeRecursively();
        QDir().mkpath(dir + "/P.REP");
        EXPECT_TRUE(QFile::copy(prj, dir + "/P.PRJ"));
        for (const QFileInfo& f : QDir(ProjectFolder(prj)).entryInfoList(QDir::Files)) {
            if (QStringList{"TSK", "CFG", "VAR", "CST"}.contains(f.suffix(), Qt::CaseInsensitive)) {
                EXPECT_TRUE(QFile::copy(f.filePath(), dir + "/P.REP/" + f.fileName()));
            }
        }
        QProcess tool;
        tool.start(QStringLiteral(QUILDER_TOOLS "/qcompile"), {dir + "/P.PRJ"});
        EXPECT_TRUE(tool.waitForFinished(60000));
        return {tool.exitCode(), readFile(dir + "/P.REP/P.BIN"), readFile(dir + "/P.REP/P.B00")};
    }

    void ExpectCloseAsks(int answer)
    {
        messages->clear();
        messages->answer(answer);
        Command("MainMenuItemClose")->trigger();
        const QStringList boxes = Boxes();
        ASSERT_EQ(boxes.size(), 1) << boxes.join("\n").toStdString();
        EXPECT_TRUE(boxes[0].startsWith(Text(104))) << boxes[0].toStdString();
        EXPECT_FALSE(Form()) << "the project closed";
    }

    QString prj;
};

class SettingRows;

// One setting: where the project file keeps it, how the user changes it and
// changes it back, the value it then has, and whether the compile reads it.
struct TSettingRow {
    const char* name;
    TProjectSetting setting;
    const char* section;
    const char* key;
    std::function<void(SettingRows&)> change, changeBack;
    const char* newValue;
    bool compiled;
};

class SettingRows : public SettingsTest {
protected:
    std::vector<TSettingRow> Rows()
    {
        const auto item = [](const char* name) { return [name](SettingRows& t) { t.Command(name)->trigger(); }; };
        const auto times = [](int ageing, int normal) {
            return [ageing, normal](SettingRows& t) {
                t.dialogs->then(SetTimes(ageing, normal));
                t.Command("MainMenuItemMultitache")->trigger();
            };
        };
        return {
            {"model", TProjectSetting::Model, "Vesk", "Modele", item("MainMenuItemVesk80"), item("MainMenuItemVesk640"), "0", true},
            {"debug code", TProjectSetting::Debug, "Compile", "Debug", item("MainMenuItemCodeDebug"),
             [](SettingRows& t) {
                 t.Command("MainMenuItemCodeDebug")->trigger();   // the trace code stays
                 t.Command("MainMenuItemCodeTrace")->trigger();
             },
             "2", true},
            {"parentheses", TProjectSetting::Parenthese, "Compile", "Parenthese", item("MainMenuItemParenthese"), item("MainMenuItemParenthese"),
             "1", true},
            {"ageing time", TProjectSetting::MaxTime, "Multitasking", "MaxTime", times(3000, 0), times(2000, 0), "99000", true},
            {"normal slice", TProjectSetting::NormalPriority, "Multitasking", "NormalPriority", times(0, 25000), times(0, 20000), "825000", true},
            {"port", TProjectSetting::Port, "PC", "Port", item("MainMenuItemCOM2"), item("MainMenuItemCOM1"), "2", false},
        };
    }
};

} // namespace

// Changed, then Send: a setting the compile reads is compiled into what is
// sent (what qcompile makes of the project Send saved), or its compile error
// is shown and nothing is sent; the port is not compiled for, and the program
// goes through it.
TEST_F(SettingRows, SendCompilesFirstWhenTheProgramDependsOnTheSetting)
{
    for (const TSettingRow& row : Rows()) {
        SCOPED_TRACE(row.name);
        OpenProjectWithSettings();
        Command("MainMenuItemSendTasks")->trigger();   // compiled and sent as it was
        const QByteArray before = SentImage();
        const QString bin = ProjectFolderFile(prj, "P", ".BIN");
        ASSERT_EQ(before, readFile(bin));
        ASSERT_FALSE(Ctx().MustCompile);
        const TOracle old = Qcompile();
        ASSERT_EQ(old.exitCode, 0);
        // An image file dated long ago: a compile writes a new one.
        const QDateTime past = QDateTime::currentDateTime().addYears(-1);
        {
            QFile f(bin);
            ASSERT_TRUE(f.open(QIODevice::ReadWrite));
            ASSERT_TRUE(f.setFileTime(past, QFileDevice::FileModificationTime));
        }
        row.change(*this);
        EXPECT_TRUE(ProjectModified(Ctx()));
        EXPECT_EQ(Ctx().MustCompile, row.compiled);
        LibraryCalls().clear();
        messages->clear();
        Command("MainMenuItemSendTasks")->trigger();
        EXPECT_EQ(Key(row.section, row.key), row.newValue) << "Send saved the project first";
        EXPECT_FALSE(ProjectModified(Ctx()));
        const TOracle now = Qcompile();
        if (!row.compiled) {
            EXPECT_EQ(QFileInfo(bin).lastModified().toSecsSinceEpoch(), past.toSecsSinceEpoch()) << "no compile";
            EXPECT_EQ(SentImage(), before);
            EXPECT_EQ(Stable(now.image), Stable(old.image));
        } else if (now.exitCode == 0) {
            EXPECT_NE(QFileInfo(bin).lastModified().toSecsSinceEpoch(), past.toSecsSinceEpoch()) << "compiled";
            EXPECT_EQ(Stable(SentImage()), Stable(now.image));
            EXPECT_EQ(SentPage0(now.page0.size()), now.page0);
            EXPECT_TRUE(Stable(now.image) != Stable(old.image) || now.page0 != old.page0)
                << "the setting changes the program";
            EXPECT_FALSE(Ctx().MustCompile);
        } else {
            EXPECT_TRUE(LibraryCalls().join(",").contains("ShowError(0,")) << LibraryCalls().join(",").toStdString();
            EXPECT_EQ(SentImage(), before) << "nothing is sent";
            EXPECT_TRUE(Ctx().MustCompile);
        }
        Command("MainMenuItemClose")->trigger();   // saved by Send: no question
        ASSERT_FALSE(Form());
    }
}

// Changed, then Close: the question; No leaves the file byte for byte, Yes
// writes the new value (and, for a setting the compile reads, that the
// project is to be compiled).
TEST_F(SettingRows, CloseAsksAndNoKeepsTheFileWhileYesWritesTheValue)
{
    for (const TSettingRow& row : Rows()) {
        for (const int answer : {int(MessageResult::No), int(MessageResult::Yes)}) {
            SCOPED_TRACE(std::string(row.name) + (answer == MessageResult::Yes ? ", Yes" : ", No"));
            OpenProjectWithSettings();
            Command("MainMenuItemCompile")->trigger();
            ASSERT_FALSE(Ctx().MustCompile);
            const QByteArray file = readFile(prj);
            row.change(*this);
            ExpectCloseAsks(answer);
            if (answer == MessageResult::No) {
                EXPECT_EQ(readFile(prj), file);
                continue;
            }
            EXPECT_EQ(Key(row.section, row.key), row.newValue);
            EXPECT_EQ(Key("Compile", "MustCompile"), row.compiled ? "1" : "0");
            // Opened again, the project holds the value and nothing unsaved.
            OpenProject(prj);
            EXPECT_EQ(QString::number(ProjectSetting(Ctx(), row.setting)), row.newValue);
            EXPECT_FALSE(ProjectModified(Ctx()));
            messages->clear();
            Command("MainMenuItemClose")->trigger();
            EXPECT_TRUE(Boxes().isEmpty()) << Boxes().join("\n").toStdString();
        }
    }
}

// Changed and changed back: the project was changed all the same (the close
// asks, and a setting the compile reads is compiled for again), as a list
// edited and edited back is; setting a value the setting already holds is no
// change.
TEST_F(SettingRows, ChangedAndChangedBackCountsAsChanged)
{
    for (const TSettingRow& row : Rows()) {
        SCOPED_TRACE(row.name);
        OpenProjectWithSettings();
        Command("MainMenuItemCompile")->trigger();
        ASSERT_FALSE(Ctx().MustCompile);
        const QByteArray file = readFile(prj);
        std::vector<int32_t> values;
        for (const TProjectSetting s : kProjectSettings)
            values.push_back(ProjectSetting(Ctx(), s));
        row.change(*this);
        row.changeBack(*this);
        std::vector<int32_t> back;
        for (const TProjectSetting s : kProjectSettings)
            back.push_back(ProjectSetting(Ctx(), s));
        EXPECT_EQ(back, values) << "changed back";
        EXPECT_TRUE(ProjectModified(Ctx()));
        EXPECT_EQ(Ctx().MustCompile, row.compiled);
        ExpectCloseAsks(MessageResult::No);
        EXPECT_EQ(readFile(prj), file);
    }
    // The value a setting holds, chosen again: no change.
    OpenProjectWithSettings();
    Command("MainMenuItemCompile")->trigger();
    Command("MainMenuItemCOM1")->trigger();
    Command("MainMenuItemVesk640")->trigger();
    dialogs->then(SetTimes(2000, 20000));
    Command("MainMenuItemMultitache")->trigger();
    EXPECT_FALSE(ProjectModified(Ctx()));
    EXPECT_FALSE(Ctx().MustCompile);
}

// After a change the compile reads, the project has no program until it is
// compiled: the comparison before debug mode says the controller's program
// is not the project's even when the controller holds the last image; after
// Send (which compiles first) the comparison finds the project's program in
// the controller, and the information window shows that program's date.
TEST_F(SettingsTest, TheComparisonAndTheInformationWindowFollowAChange)
{
    OpenProjectWithSettings();
    Command("MainMenuItemSendTasks")->trigger();
    const auto controllerInfo = [this] {
        const QByteArray image = SentImage();
        ByteReader r(image.constData() + 445, TTvkInfo::kSize);
        TTvkInfo info;
        readValue(r, info);
        return info;
    };
    EXPECT_TRUE(CompareProgramText(prj, controllerInfo(), !Ctx().MustCompile).isEmpty());
    dialogs->then(SetTimes(3000, 0));
    Command("MainMenuItemMultitache")->trigger();
    const QString text = CompareProgramText(prj, controllerInfo(), !Ctx().MustCompile);
    EXPECT_TRUE(text.endsWith("\n\r?"
                              "?/?"
                              "?/?"
                              "???\t\t" +
                              controllerInfo().ProgramDate.text() + "\n\r?"
                              "?:?"
                              "?:?"
                              "?  \t\t" +
                              ShownTime(controllerInfo().ProgramTime.text())))
        << text.toStdString();
    Command("MainMenuItemSendTasks")->trigger();
    EXPECT_EQ(SentImage().mid(8, 4), QByteArray::fromHex("B8820100")) << "3000 µs in 1/33 µs, little-endian";
    EXPECT_TRUE(CompareProgramText(prj, controllerInfo(), !Ctx().MustCompile).isEmpty());
    // The information window reads the image Send compiled and sent.
    const TImageIdentity id = ReadImageIdentity(prj);
    EXPECT_EQ(id.Date, controllerInfo().ProgramDate.text());
}

// MAIN wrong, then MAIN corrected in its editor and SECOND wrong: the compile
// stops in SECOND; MAIN's editor shows no error, SECOND's shows its own.
TEST_F(SettingsTest, ACompileStoppingInALaterTaskLeavesNoEarlierErrorInTheOthers)
{
    const QByteArray bad = "PROG\r\nX% = 1\r\n";   // "Unexpected end of file"
    prj = OpenProjectWithTasks({{"MAIN", bad}, {"SECOND", bad}});
    ASSERT_TRUE(form->Binder().Load(kTaskLibrary));
    THostContext& host = Ctx();
    Libraries().Task.Open(HostAddress(), &host.CardList, &host.ConstList, &host.VarList, &host.TaskList,
                          &host.HighLight);
    const auto editor = [](const QString& task) -> QWidget* {
        for (QWidget* w : QApplication::topLevelWidgets())
            if (w->objectName() == QStringLiteral("TaskFormMain") && w->windowTitle() == task)
                return w;
        return nullptr;
    };
    const auto errorShown = [&](const QString& task) {
        QWidget* w = editor(task);
        QLabel* panel = w ? w->findChild<QLabel*>(QStringLiteral("TaskStatusPanel5")) : nullptr;
        return panel ? panel->text() : QStringLiteral("<no editor>");
    };
    Command("MainMenuItemCompile")->trigger();
    ASSERT_EQ(errorShown("MAIN"), "Unexpected end of file");
    auto* memo = editor("MAIN")->findChild<QPlainTextEdit*>(QStringLiteral("TaskColorMemo"));
    ASSERT_TRUE(memo);
    memo->selectAll();
    memo->insertPlainText("PROG\nX% = 1\nEND PROG\n");
    messages->answer(MessageResult::Yes);   // save the corrected text
    Command("MainMenuItemCompile")->trigger();
    EXPECT_EQ(errorShown("SECOND"), "Unexpected end of file");
    EXPECT_EQ(errorShown("MAIN"), "") << "MAIN compiled without error";
    Command("MainMenuItemClose")->trigger();
    QProcess tool;
    tool.start(QStringLiteral(QUILDER_TOOLS "/qcompile"), {prj, "MAIN"});
    ASSERT_TRUE(tool.waitForFinished(60000));
    EXPECT_EQ(tool.exitCode(), 0) << tool.readAllStandardOutput().toStdString();
}

// The multitasking dialog shows whole microseconds: opened and closed
// untouched on times stored with a finer value (written by hand), it changes
// nothing, and the close asks nothing; the time the user sets is stored.
TEST_F(SettingsTest, TheMultitaskingDialogLeftAsShownKeepsATimeItCannotShow)
{
    OpenProjectWithSettings();
    Command("MainMenuItemClose")->trigger();
    {
        IniFile ini(prj);
        ASSERT_TRUE(ini.writeString("Multitasking", "MaxTime", "66001"));
        ASSERT_TRUE(ini.writeString("Multitasking", "NormalPriority", "660010"));
    }
    OpenProject(prj);
    const QByteArray file = readFile(prj);
    dialogs->then(SetTimes(0, 0));
    Command("MainMenuItemMultitache")->trigger();
    EXPECT_FALSE(ProjectModified(Ctx()));
    messages->clear();
    Command("MainMenuItemClose")->trigger();
    EXPECT_TRUE(Boxes().isEmpty()) << Boxes().join("\n").toStdString();
    EXPECT_EQ(readFile(prj), file);

    OpenProject(prj);
    dialogs->then(SetTimes(2500, 0));
    Command("MainMenuItemMultitache")->trigger();
    EXPECT_TRUE(ProjectModified(Ctx()));
    messages->answer(MessageResult::Yes);
    Command("MainMenuItemClose")->trigger();
    EXPECT_EQ(Key("Multitasking", "MaxTime"), "82500");
    EXPECT_EQ(Key("Multitasking", "NormalPriority"), "660010");
}

namespace {

// A task that reads a constant and writes two global variables.
const QByteArray kListsTask = "PROG\r\nX = K1\r\nA = 1\r\nEND PROG\r\n";
const QByteArray kEditedTask = "PROG\r\nX = K1 + 1\r\nA = 1\r\nEND PROG\r\n";

// One change of the project that its program depends on, made as the user
// makes it.
struct TThrownAwayRow {
    const char* name;
    std::function<void(class ThrownAwayChanges&)> change;
    bool imageChanges;   // the compiler reads it from memory (not from a task file)
};

class ThrownAwayChanges : public SettingsTest {
public:
    void ClickTab(int page)
    {
        auto* tabs = Form()->findChild<QTabBar*>("ProjectTabSet");
        QTest::mouseClick(tabs, Qt::LeftButton, {}, tabs->tabRect(page).center());
    }
    // The first row of a list page changed through its dialog.
    void ModifyFirstRow(int page, QListWidget* rows, std::function<void(QDialog&)> script)
    {
        ClickTab(page);
        rows->setCurrentRow(0);
        dialogs->then(std::move(script));
        Command("MainMenuItemModify")->trigger();
    }

protected:
    void TearDown() override
    {
        Libraries().Task.GetTextLen = nullptr;
        SettingsTest::TearDown();
    }

    // P.PRJ: the task, the constant K1 = 5, the integers A and X; compiled,
    // sent and saved: its file says its image is its program.
    void OpenCompiledProject()
    {
        prj = OpenProjectWithTasks({{"MAIN", kListsTask}});
        Command("MainMenuItemClose")->trigger();
        TConstList consts;
        auto* k = new TConst;
        k->Name = "K1";
        k->Size = 2;
        k->Len = 2;
        k->Data = QByteArray("\x05\x00\x00", 3);
        consts.TTypedLinkList<TConst>::Add(k);
        ASSERT_TRUE(consts.WriteToFile(prj, nullptr));
        TVarList vars;
        for (const char* name : {"A", "X"}) {
            auto* v = new TVar;
            v->Name = name;
            v->Size = 2;
            v->Len = 2;
            v->Number = 1;
            v->Data = v->NewBlock(1);
            vars.TTypedLinkList<TVar>::Add(v);
        }
        ASSERT_TRUE(vars.WriteToFile(prj, nullptr));
        IniFile ini(prj);
        ASSERT_TRUE(ini.writeInteger("Compile", "Debug", 0));
        ASSERT_TRUE(ini.writeInteger("Vesk", "Modele", 2));
        OpenProject(prj);
        Command("MainMenuItemSendTasks")->trigger();
        Command("MainMenuItemSave")->trigger();
        ASSERT_EQ(Key("Compile", "MustCompile"), "0") << Shown();
        ASSERT_EQ(Key("Compile", "Debug"), "0");
        ASSERT_FALSE(ProjectModified(Ctx()));
    }

    std::vector<TThrownAwayRow> Rows()
    {
        return {
            {"a setting (trace code)", [](ThrownAwayChanges& t) { t.Command("MainMenuItemCodeTrace")->trigger(); }, true},
            {"a constant (5 to 7)",
             [](ThrownAwayChanges& t) {
                 t.ModifyFirstRow(1, t.Form()->ListBoxConst(), [](QDialog& d) {
                     d.findChild<QLineEdit*>("ValueEdit")->setText("7");
                     Press(d, "OkButton");
                 });
             },
             true},
            {"a variable (one element to five)",
             [](ThrownAwayChanges& t) {
                 t.ModifyFirstRow(2, t.Form()->ListBoxVar(), [](QDialog& d) {
                     d.findChild<QLineEdit*>("NumberEdit")->setText("5");
                     Press(d, "OkButton");
                 });
             },
             true},
            {"a task text",
             [](ThrownAwayChanges&) {
                 // The editor hands its changed text back once, as the real one does.
                 static bool handedBack;
                 handedBack = false;
                 Libraries().Task.GetTextLen = [](uint8_t) { return int32_t(kEditedTask.size()); };
                 Libraries().Task.GetText = [](uint8_t, QByteArray* text) {
                     if (handedBack)
                         return false;
                     *text = kEditedTask;
                     return handedBack = true;
                 };
             },
             false},
        };
    }

    // The change compiled with the save question answered No, the project
    // closed with No and opened again: the program on disk is the one built
    // from the thrown-away change (its image and first page are returned).
    // With `sealed`, the project file cannot be replaced from before the
    // compile until the project is closed: the compile cannot record that its
    // image is not the project's, and says so.
    TOracle CompileThrowAwayAndReopen(const TThrownAwayRow& row, bool sealed = false)
    {
        row.change(*this);
        const QString file = resolvePath(prj);
        auto unseal = qScopeGuard([&file] { QProcess::execute("chattr", {"-i", file}); });
        if (sealed) {
            EXPECT_EQ(QProcess::execute("chattr", {"+i", file}), 0);
        } else {
            unseal.dismiss();
        }
        const QByteArray before = readFile(prj);
        messages->clear();
        messages->answer(MessageResult::No);
        Command("MainMenuItemCompile")->trigger();
        if (sealed) {
            // The save question, then the failed write.
            EXPECT_EQ(messages->shown().size(), 2u) << Shown();
            EXPECT_TRUE(messages->shown().size() > 1 && messages->shown()[1].caption == Text(375)) << Shown();
        } else {
            EXPECT_EQ(messages->shown().size(), 1u) << Shown();   // the save question only
        }
        EXPECT_TRUE(Ctx().MustCompile);
        const TOracle thrown{0, readFile(ProjectFolderFile(prj, "P", ".BIN")),
                             readFile(ProjectFolderFile(prj, "P", ".B00"))};
        messages->answer(MessageResult::No);
        Command("MainMenuItemClose")->trigger();
        EXPECT_FALSE(Form());
        if (sealed) {
            EXPECT_EQ(readFile(prj), before) << "the project file stays as it was";
        }
        unseal.dismiss();
        QProcess::execute("chattr", {"-i", file});
        Libraries().Task.GetTextLen = nullptr;
        EXPECT_EQ(Key("Compile", "Debug"), "0") << "the change was not saved";
        OpenProject(prj);
        return thrown;
    }

    static TTvkInfo ProgramOf(const QByteArray& image)
    {
        ByteReader r(image.constData() + 445, TTvkInfo::kSize);
        TTvkInfo info;
        readValue(r, info);
        return info;
    }
};

} // namespace

// Compiled with the save answered No, closed with No and opened again, Send
// compiles the project as saved before it sends: the controller gets what
// qcompile makes of the project's files, never the thrown-away change.
TEST_F(ThrownAwayChanges, SendCompilesTheSavedProjectAgainFirst)
{
    for (const TThrownAwayRow& row : Rows()) {
        SCOPED_TRACE(row.name);
        OpenCompiledProject();
        const TOracle thrown = CompileThrowAwayAndReopen(row);
        const TOracle saved = Qcompile();
        ASSERT_EQ(saved.exitCode, 0);
        if (row.imageChanges) {
            EXPECT_TRUE(Stable(thrown.image) != Stable(saved.image) || thrown.page0 != saved.page0)
                << "the change is in the program built from it";
        }
        // Without its program files, only a compile lets Send send anything.
        const QString bin = ProjectFolderFile(prj, "P", ".BIN");
        const QString page0 = ProjectFolderFile(prj, "P", ".B00");
        ASSERT_TRUE(QFile::remove(bin) && QFile::remove(page0));
        Command("MainMenuItemSendTasks")->trigger();
        EXPECT_TRUE(QFile::exists(bin) && QFile::exists(page0)) << "compiled again";
        EXPECT_EQ(Stable(SentImage()), Stable(saved.image));
        EXPECT_EQ(SentPage0(saved.page0.size()), saved.page0);
        EXPECT_TRUE(ProgramUpToDate(Ctx()));
        Command("MainMenuItemClose")->trigger();
        ASSERT_FALSE(Form());
    }
}

// Opened again after the same steps, the comparison before debug mode never
// finds the program built from the thrown-away change to be the project's,
// and the information window shows no date for it.
TEST_F(ThrownAwayChanges, TheComparisonNeverMatchesAnImageOfThrownAwayChanges)
{
    for (const TThrownAwayRow& row : Rows()) {
        SCOPED_TRACE(row.name);
        OpenCompiledProject();
        const TOracle thrown = CompileThrowAwayAndReopen(row);
        EXPECT_FALSE(ProgramUpToDate(Ctx()));
        EXPECT_FALSE(CompareProgramText(prj, ProgramOf(thrown.image), ProgramUpToDate(Ctx())).isEmpty());
        EXPECT_EQ(ReadImageIdentity(prj, ProgramUpToDate(Ctx())).Date, "?");
        // Compiled as saved, the image is the project's program again.
        Command("MainMenuItemCompile")->trigger();
        EXPECT_TRUE(ProgramUpToDate(Ctx()));
        const QByteArray image = readFile(ProjectFolderFile(prj, "P", ".BIN"));
        EXPECT_TRUE(CompareProgramText(prj, ProgramOf(image), ProgramUpToDate(Ctx())).isEmpty());
        Command("MainMenuItemClose")->trigger();
        ASSERT_FALSE(Form());
    }
}

// Opened again after the same steps, debug mode compiles the saved project
// first, as Send does: its comparison is with the saved project's program
// (a build of its own date), never with the image of the thrown-away change
// nor with no program at all.
TEST_F(ThrownAwayChanges, DebugModeCompilesTheSavedProjectFirstAndComparesWithItsProgram)
{
    for (const TThrownAwayRow& row : Rows()) {
        SCOPED_TRACE(row.name);
        OpenCompiledProject();
        CompileThrowAwayAndReopen(row);
        const TOracle saved = Qcompile();
        ASSERT_EQ(saved.exitCode, 0);
        ASSERT_FALSE(ProgramUpToDate(Ctx()));
        // The controller holds another program: the comparison is shown,
        // with the program the project has on the PC's side.
        TTvkInfo other;
        other.ProgramName.setText("OTHER");
        sim->withModel([&other](TControllerModel& m) { m.setProgramInfo(other); });
        messages->clear();
        messages->answer(MessageResult::Ok);   // the comparison
        messages->answer(MessageResult::No);   // the set-up question
        Command("MainToolButtonLink")->trigger();
        ASSERT_TRUE(Ctx().DebugMode) << Shown();
        EXPECT_TRUE(ProgramUpToDate(Ctx()));
        EXPECT_EQ(Stable(readFile(ProjectFolderFile(prj, "P", ".BIN"))), Stable(saved.image)) << "compiled again";
        const TImageIdentity built = ReadImageIdentity(prj, true);
        ASSERT_NE(built.Date, "?");
        ASSERT_EQ(messages->shown().size(), 2u) << Shown();
        const QString comparison = messages->shown()[0].text;
        EXPECT_TRUE(comparison.contains("OTHER") && comparison.contains(built.Date) && !comparison.contains("?"))
            << Shown();
        Command("MainToolButtonLink")->trigger();
        ASSERT_FALSE(Ctx().DebugMode) << Shown();
        Command("MainMenuItemClose")->trigger();
        ASSERT_FALSE(Form());
    }
}

// The same steps while the project file cannot be written: the compile says
// so and cannot record that its image is the thrown-away change's; opened
// again once the file can be written, Send still compiles the project as
// saved first and the comparison still finds no match.
TEST_F(ThrownAwayChanges, AnImageWhoseStateCannotBeRecordedIsNeverTakenForTheProjects)
{
    for (const TThrownAwayRow& row : Rows()) {
        SCOPED_TRACE(row.name);
        OpenCompiledProject();
        const TOracle thrown = CompileThrowAwayAndReopen(row, true);
        const TOracle saved = Qcompile();
        ASSERT_EQ(saved.exitCode, 0);
        EXPECT_FALSE(ProgramUpToDate(Ctx()));
        EXPECT_FALSE(CompareProgramText(prj, ProgramOf(thrown.image), ProgramUpToDate(Ctx())).isEmpty());
        EXPECT_EQ(ReadImageIdentity(prj, ProgramUpToDate(Ctx())).Date, "?");
        Command("MainMenuItemSendTasks")->trigger();
        EXPECT_EQ(Stable(readFile(ProjectFolderFile(prj, "P", ".BIN"))), Stable(saved.image)) << "compiled again";
        EXPECT_EQ(Stable(SentImage()), Stable(saved.image)) << Shown();
        EXPECT_EQ(SentPage0(saved.page0.size()), saved.page0);
        EXPECT_TRUE(ProgramUpToDate(Ctx()));
        Command("MainMenuItemClose")->trigger();
        ASSERT_FALSE(Form());
    }
}

// A compiled project saved under another name carries its image, which
// still holds the former name as its program's: that image is not the new
// project's program, so Send compiles first, the information window shows
// no compile date and the comparison before debug mode finds no match; the
// same project saved under its own name in another folder keeps its image as
// its program. Closed and opened again, the carried image is still not taken.
TEST_F(ThrownAwayChanges, AnImageCarriedToAnotherProjectNameIsNotThatProjectsProgram)
{
    const struct {
        const char* name;
        const char* target;
        bool upToDate;
    } rows[] = {
        {"another name", "Z/Z.PRJ", false},
        {"its own name in other letters in another folder", "R/p.PRJ", true},
        {"its own name in another folder", "Q/P.PRJ", true},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        OpenCompiledProject();
        const QByteArray carried = readFile(ProjectFolderFile(prj, "P", ".BIN"));
        const QString target = path(row.target);
        QDir().mkpath(QFileInfo(target).path());
        AnswerSave(target);
        messages->clear();
        Command("MainMenuItemSaveAs")->trigger();
        ASSERT_EQ(Ctx().ProjectFile, target) << Shown();
        const QString bin = ProjectFolderFile(target, ProjectName(target), ".BIN");
        ASSERT_EQ(readFile(bin), carried) << "the image is carried byte for byte";
        for (int pass = 0; pass < 2; ++pass) {
            SCOPED_TRACE(pass ? "opened again" : "after Save As");
            EXPECT_EQ(ProgramUpToDate(Ctx()), row.upToDate);
            EXPECT_EQ(CompareProgramText(target, ProgramOf(carried), ProgramUpToDate(Ctx())).isEmpty(),
                      row.upToDate);
            EXPECT_EQ(ReadImageIdentity(target, ProgramUpToDate(Ctx())).Date == "?", !row.upToDate);
            Command("MainMenuItemClose")->trigger();
            ASSERT_FALSE(Form());
            OpenProject(target);
            ASSERT_TRUE(Form());
        }
        Command("MainMenuItemSendTasks")->trigger();
        const QByteArray image = readFile(bin);
        EXPECT_EQ(image == carried, row.upToDate) << "compiled before the send when it was not the program";
        EXPECT_EQ(Stable(SentImage()), Stable(image)) << Shown();
        EXPECT_TRUE(ProgramUpToDate(Ctx()));
        EXPECT_TRUE(CompareProgramText(target, ProgramOf(SentImage()), ProgramUpToDate(Ctx())).isEmpty());
        Command("MainMenuItemClose")->trigger();
        ASSERT_FALSE(Form());
        QDir(QFileInfo(target).path()).removeRecursively();
    }
}
