#pragma once
// Small helpers of the compiler front's tests: fixture projects written by the
// test, loaded with the project model and compiled through the compiler entry.
#include "compiler/driver/CompilerEntry.h"
#include "model/project/CardList.h"
#include "model/project/ConstList.h"
#include "model/project/TaskList.h"
#include "model/project/VarList.h"
#include "tests/support/TestSupport.h"
#include <QString>
#include <memory>
#include <ostream>
#include <vector>

// Lets GoogleTest print texts in its messages.
inline void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }

// Record fields written in place: a little-endian number of width bytes, and
// a length-prefixed text.
void PutLittleEndian(QByteArray& b, int at, uint32_t value, int width);
void PutLengthPrefixed(QByteArray& b, int at, const QByteArray& text);

// The instruction lines of a program listing, "MNEMONIC operands", a data
// word with its comment ("DW 000D0h ;AbsReal"); with the routine banners as
// "----Name----" when asked for.
QStringList instructions(const QString& listing, bool banners = false);
// Whether `run` stands in `all` as consecutive lines.
bool containsRun(const QStringList& all, const QStringList& run);
// The trace lines of a program listing, without their ";".
QStringList traceLines(const QString& listing);

struct TaskFixture {
    QString name;
    QByteArray text;   // the .TSK bytes; a null array writes no file
    int activation = 0;
    int priority = 0;
};

// A run of the command-line compiler qcompile: its exit code (-1 when it did
// not end normally), its output and its error output.
struct ToolRun {
    int exitCode = -1;
    QString out, err;
};

// The project LINE.PRJ with its folder LINE.REP in the test's work folder.
class FrontProjectTest : public QuilderTest {
protected:
    void SetUp() override;
    void TearDown() override;

    QString prj() const { return path("LINE.PRJ"); }
    QString folder() const { return path("LINE.REP"); }
    // Writes the project file (task list, then the extra INI text) and the
    // task texts.
    void writeProject(const std::vector<TaskFixture>& tasks, const QByteArray& extraIni = QByteArray());
    void writeDebugIni(const QByteArray& text);
    // Loads the project with the model lists (fails the test when it cannot).
    void load();
    // Loads the project and compiles it (or checks one task) without a window.
    TCompileResult compile(const QString& taskName = QString(), const TCompilerOptions& options = {});
    // Runs build/tools/qcompile with the test's QUILDER_HOME (and the
    // variables given, NAME=value).
    ToolRun qcompile(const QStringList& args, const QStringList& environment = {}) const;

    std::unique_ptr<TCardList> cards;
    std::unique_ptr<TConstList> consts;
    std::unique_ptr<TVarList> vars;
    std::unique_ptr<TTaskList> tasks;
};
