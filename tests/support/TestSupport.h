#pragma once
// What every test program shares: a temporary per-user folder and program
// folder for each test, and small file helpers.
#include <QByteArray>
#include <QString>
#include <QTemporaryDir>
#include <chrono>
#include <functional>
#include <gtest/gtest.h>
#include <memory>

// A fresh QUILDER_HOME and program folder for one test; both are removed after.
// The program folder gets a copy of assets/Str so language lookups work.
class QuilderTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    QString home() const;              // the per-user folder
    QString program() const;           // the program folder
    QString work() const;              // a scratch folder for project files
    QString path(const QString& relative) const { return work() + "/" + relative; }

private:
    std::unique_ptr<QTemporaryDir> dir_;
};

// How long a test waits for a condition before it gives up and fails: long
// enough for a machine running three times as many jobs as it has cores.
inline constexpr std::chrono::milliseconds kWaitLimit{30000};

// Runs the event loop (and lets other threads run) until pred holds; false
// when limit passes first. Every test that waits for something another
// thread, process or timer makes waits through this, never for a fixed time.
bool waitUntil(const std::function<bool()>& pred, std::chrono::milliseconds limit = kWaitLimit);
// The same in an event loop that waits for events, as the program's main loop
// does: work the program keeps for the moments its main loop is idle (a close
// that waited for a modal window) is done only there.
bool runMainLoopUntil(const std::function<bool()>& pred, std::chrono::milliseconds limit = kWaitLimit);

// Writes bytes to a file, creating folders; fails the test on error.
void writeFile(const QString& path, const QByteArray& bytes);
QByteArray readFile(const QString& path);

// Describes the first difference between two byte blocks ("" when equal):
// "byte 123: expected 0x41, got 0x42" or "size: expected 10, got 12".
std::string firstDifference(const QByteArray& expected, const QByteArray& actual);

// Path of a file under the source tree and the build tree.
QString sourcePath(const QString& relative);
QString binaryPath(const QString& relative);

// Builds the Free Pascal oracle program at tests/<source> and runs it with
// the given input; its output. Empty, with the reason in *why, when fpc is not
// installed or the build fails (the caller skips its test).
QByteArray runPascalOracle(const QString& source, const QByteArray& input, std::string* why);
