// The compiler library's Open and its compile window: bound by name from
// KRDCOP.so as the program binds it, the window's controls, the single-task
// window, and the abort button.
#include "compiler/driver/CompileDialog.h"
#include "compiler/parse/CompileState.h"
#include "model/host/Libraries.h"
#include "tests/compiler/front_support.h"
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QProgressBar>
#include <QTimer>
#include <QToolButton>
#include <dlfcn.h>
#include <map>

namespace {

using OpenFn = decltype(TCompilerLibrary::Open);

OpenFn boundOpen()
{
    static void* lib = dlopen(binaryPath("bin/LIB/KRDCOP.so").toLocal8Bit().constData(), RTLD_NOW | RTLD_LOCAL);
    return lib ? reinterpret_cast<OpenFn>(dlsym(lib, "Open")) : nullptr;
}

QDialog* compileWindow()
{
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->objectName() == "CompileDialog" && w->isVisible())
            return qobject_cast<QDialog*>(w);
    return nullptr;
}

const char* const kControls[] = {"CompPanelAnalysis",        "CompToolBar",     "CompToolButton", "CompBevelFile",
                                 "CompProgressBar3DFile",    "CompPanelFile",   "CompLabelFile",  "CompBevelProject",
                                 "CompProgressBar3DProject", "CompTimerRefresh"};

}   // namespace

class CompileWindow : public FrontProjectTest {
protected:
    void SetUp() override
    {
        FrontProjectTest::SetUp();
        qunsetenv("QUILDER_COMPILE_NO_WINDOW");
    }
    struct Returned {
        QString errText, taskName;
        uint16_t errPos = 0;
    };
    // Open as the main window calls it, with the lists of the loaded project.
    Returned open(const QString& taskName = QString())
    {
        load();
        OpenFn fn = boundOpen();
        EXPECT_NE(fn, nullptr);
        Returned r{QString(), taskName, 9999};
        if (!fn)
            return r;
        TCardList* c = cards.get();
        TConstList* k = consts.get();
        TVarList* v = vars.get();
        TTaskList* t = tasks.get();
        QString file = prj();
        TCompilerOptions options;
        fn(&file, &c, &k, &v, &t, &r.errPos, &r.taskName, &r.errText, &options);
        return r;
    }
};

TEST_F(CompileWindow, OpenShowsTheWindowAndCompiles)
{
    writeProject({{"MAIN", "PROG\r\nEND PROG\r\n"}});
    QStringList missing;
    QSize size;
    QString title;
    QTimer::singleShot(100, [&] {
        QDialog* w = compileWindow();
        if (!w)
            return missing.append("window");
        title = w->windowTitle();
        size = w->size();
        for (const char* name : kControls)
            if (!w->findChild<QObject*>(name))
                missing.append(name);
    });
    Returned r = open();
    EXPECT_EQ(r.errText, "");
    EXPECT_EQ(r.taskName, "MAIN");
    EXPECT_EQ(r.errPos, 15);
    EXPECT_TRUE(missing.isEmpty()) << missing.join(", ").toStdString();
    EXPECT_EQ(title, "Compile");
    EXPECT_EQ(size, QSize(273, 130));
    EXPECT_EQ(compileWindow(), nullptr);
}

TEST_F(CompileWindow, OpenReturnsTheErrorOfTheCompile)
{
    writeProject({{"MAIN", "PROG\r\n x% = 1B2\r\nEND PROG\r\n"}});
    Returned r = open();
    EXPECT_EQ(r.errText, "Not a decimal value");
    EXPECT_EQ(r.taskName, "MAIN");
    EXPECT_EQ(r.errPos, 10);
}

TEST_F(CompileWindow, SingleTaskCheckLeavesTheProjectBarOutside)
{
    writeProject({{"MAIN", "PROG\r\nEND PROG\r\n"}});
    bool projectBarShown = true;
    QTimer::singleShot(100, [&] {
        if (QDialog* w = compileWindow()) {
            auto* bar = w->findChild<QProgressBar*>("CompProgressBar3DProject");
            projectBarShown = bar && w->rect().intersects(bar->geometry());
        }
    });
    EXPECT_EQ(open("MAIN").errText, "");
    EXPECT_FALSE(projectBarShown);
}

// Before the compile has started (the window waits half a second for it),
// Escape or a close of the window asks for the abort as the button does: the
// window closed without a compile returned no error, which passed for a
// successful compile.
TEST_F(CompileWindow, AbortBeforeTheFirstToken)
{
    writeProject({{"MAIN", "PROG\r\nEND PROG\r\n"}});
    for (const char* how : {"button", "escape", "close"}) {
        SCOPED_TRACE(how);
        const QByteArray by(how);
        QTimer::singleShot(100, [by] {
            QDialog* w = compileWindow();
            if (!w)
                return;
            if (by == "button")
                w->findChild<QToolButton*>("CompToolButton")->click();
            else if (by == "escape")
                w->reject();
            else
                w->close();
        });
        Returned r = open();
        EXPECT_EQ(r.errText, "Compilation aborted by user");
        EXPECT_EQ(r.taskName, "MAIN");
        EXPECT_EQ(r.errPos, 0);
        EXPECT_EQ(compileWindow(), nullptr);
    }
}

TEST_F(CompileWindow, AbortDuringTheCompileStopsAtTheNextToken)
{
    writeProject({{"MAIN", "\r\n\r\nPROG\r\nEND PROG\r\n"}});
    load();
    for (bool escape : {false, true}) {
        TCompileDialog dialog(folder(), cards.get(), consts.get(), vars.get(), tasks.get(), TCompilerOptions{},
                              QString());
        // The press is handled while the window serves its messages after the
        // first token; Escape asks for the same while the compile runs.
        QString fileLabel;
        dialog.OnCompileStarted = [escape, &fileLabel](TCompileDialog& d) {
            fileLabel = d.findChild<QLabel*>("CompLabelFile")->text();
            QTimer::singleShot(0, &d, [&d, escape] {
                if (escape)
                    d.reject();
                else
                    d.AbortButton()->click();
            });
        };
        CompilerGlobals() = TCompilerGlobals{};
        dialog.exec();
        EXPECT_EQ(CompilerGlobals().ErrorText, "Compilation aborted by user") << escape;
        EXPECT_EQ(CompilerGlobals().TaskName, "MAIN");
        EXPECT_EQ(CompilerGlobals().Token.Position, 1);   // the first line end
        EXPECT_EQ(CompilerGlobals().Token.Kind, tkEndOfLine);
        EXPECT_EQ(fileLabel, "line.prj");   // the project's symbols are built first
    }
}

// The project map is written with the other project outputs after the last
// task; its failure is the compile's, named after the last task compiled.
TEST_F(CompileWindow, AFailureToWriteTheProjectOutputsIsReturnedToo)
{
    // The project map cannot be written: a folder stands in its place.
    writeProject({{"MAIN", "PROG\r\nEND PROG\r\n"}});
    QDir().mkpath(folder() + "/LINE.MAP");
    Returned r = open();
    EXPECT_EQ(r.errText, "LINE.MAP could not be created (Is a directory) in the folder " + folder() +
                             "; make sure the folder is there and can be written, and compile again.");
    EXPECT_EQ(r.taskName, "MAIN");
    EXPECT_EQ(compileWindow(), nullptr);
}

// qcompile runs the same compile as Open: the same project gives the same
// files, byte for byte, but for the compile's date and time in the controller
// image (and so its CRC).
TEST_F(CompileWindow, OpenAndQcompileWriteTheSameFiles)
{
    writeDebugIni("[Files]\r\nLst=1\r\nAsm=1\r\n");
    writeProject({{"MAIN", "SUB TWICE\r\n  N% = N% * 2\r\nEND SUB\r\nPROG\r\n  N% = 3 + COUNT\r\n  CALL TWICE\r\n"
                           "  R! = N% / 4\r\n  S$ = \"n\" + \"m\"\r\nEND PROG\r\n"},
                  {"EV", "PROG\r\n  COUNT = COUNT + 1\r\nEND PROG\r\n", 2},
                  {"LAST", "PROG\r\n  B~ = COUNT > 2 AND 1\r\nEND PROG\r\n"}},
                 "[Compile]\r\nDebug=2\r\nParenthese=0\r\n[Vesk]\r\nModele=2\r\n"
                 "[Multitasking]\r\nMaxTime=66000\r\nNormalPriority=660000\r\n");
    QByteArray var(364, '\0');   // COUNT, one integer: name, Number 256, Len 257, type 359
    var[0] = 5;
    var.replace(1, 5, "COUNT");
    var[256] = 1;
    var[257] = 2;
    var[359] = 2;
    writeFile(folder() + "/LINE.VAR", var + QByteArray(2, '\0'));

    // Every file of the project folder and the project file, the image's
    // CRC, date and time blanked.
    auto files = [&] {
        std::map<QString, QByteArray> all;
        for (const QString& name : QDir(folder()).entryList(QDir::Files))
            all[name] = readFile(folder() + "/" + name);
        all["LINE.PRJ"] = readFile(prj());
        QByteArray& image = all["LINE.BIN"];
        if (image.size() == 482) {
            image.replace(0, 2, QByteArray(2, '\0'));
            image.replace(454, 22, QByteArray(22, '\0'));
        }
        return all;
    };
    ASSERT_EQ(open().errText, "");
    const std::map<QString, QByteArray> byOpen = files();
    for (const QString& name : QDir(folder()).entryList({"*.MAP", "*.B0?", "*.BIN", "*.UTI", "*.LST", "*.ASM", "*.INC", "*.DEF"}, QDir::Files))
        QFile::remove(folder() + "/" + name);

    const ToolRun run = qcompile({prj()});
    ASSERT_EQ(run.exitCode, 0) << run.out.toStdString();
    const std::map<QString, QByteArray> byQcompile = files();

    QStringList names, expected;
    for (const auto& [name, bytes] : byOpen)
        expected << name;
    for (const auto& [name, bytes] : byQcompile)
        names << name;
    EXPECT_EQ(names, expected);
    for (const auto& [name, bytes] : byOpen)
        EXPECT_TRUE(byQcompile.count(name) && byQcompile.at(name) == bytes) << name.toStdString();
    EXPECT_TRUE(byOpen.count("LINE.B00") && byOpen.count("MAIN.LST")) << expected.join(' ').toStdString();
}
