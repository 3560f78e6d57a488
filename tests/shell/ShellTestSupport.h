#pragma once
// What the shell's tests share: a copy of the program's tree (program, core
// library, libraries, texts, pictures) in the test's program folder, a run of
// that program with its start-up log, and a main window in the test process.
#include "tests/support/TestSupport.h"
#include <QStringList>
#include <memory>
#include <ostream>

// Readable texts in test failures.
inline void PrintTo(const QString& text, std::ostream* out) { *out << '"' << text.toStdString() << '"'; }

class TMainForm;

struct ProgramRun {
    int exitCode = -1;
    bool finished = false;
    QStringList log;           // the start-up log, one step per line
};

class ShellTest : public QuilderTest {
protected:
    void SetUp() override;   // program() gets Str/ and GFX/ from the sources
    void TearDown() override;

    // Copies the program, the core library and LIB/ (with a stand-in
    // compiler library while the real one is not built) into program().
    void CopyProgramTree();
    QString LibraryPath(const QString& file) const { return program() + "/LIB/" + file; }

    // Runs program()/Quilder with QUILDER_HOME = home(), no splash delay, and
    // the main window closed as soon as it has been shown.
    ProgramRun RunProgram();

    // A main window in this process (not shown).
    std::unique_ptr<TMainForm> NewMainForm();

    QString Ini() const { return home() + "/QLN.INI"; }
};

// The text of a language-file number in language 0 of assets/Str/Quilder.STR.
QString Text(int number);

// A fixture library built beside the tests.
QString FixturePath(const QString& relative);
