// Appending to a log: a file and a terminal take the bytes alike, in order,
// with no warning; a target that cannot take them is refused with the
// system's reason.
#include "platform/AppendFile.h"
#include "tests/support/TestSupport.h"
#include "tests/support/TestTerminal.h"
#include <QFileInfo>
#include <functional>

class AppendFileTest : public QuilderTest {};

TEST_F(AppendFileTest, AFileAndATerminalTakeEveryLineInOrderWithoutAWarning)
{
    TestTerminal terminal;
    // An empty path means there is no terminal to write to, and the third case would test nothing.
    ASSERT_FALSE(terminal.path().isEmpty());
    writeFile(path("OLD.LOG"), "kept\n");
    const struct {
        const char* name;
        QString target;
        QByteArray before;
        // A function, not a value, because the content is read afresh on each try of the wait
        // below.
        std::function<QByteArray()> content;
    } cases[] = {
        {"a new file", path("NEW.LOG"), {}, [&] { return readFile(path("NEW.LOG")); }},
        {"a file", path("OLD.LOG"), "kept\n", [&] { return readFile(path("OLD.LOG")); }},
        {"a terminal", terminal.path(), {}, [&] { return terminal.received(); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        WarningCatcher catcher;
        QString error;
        // Appending no bytes succeeds and leaves no trace in the expected content.
        EXPECT_TRUE(appendToFile(c.target, {}, &error)) << error.toStdString();
        EXPECT_TRUE(appendToFile(c.target, "one\n", &error)) << error.toStdString();
        EXPECT_TRUE(appendToFile(c.target, "two\n", &error)) << error.toStdString();
        // For OLD.LOG this is "kept\none\ntwo\n": what was there stays in front.
        const QByteArray expected = c.before + "one\ntwo\n";
        // Bytes written to a terminal may reach its other end a little later, hence the wait.
        EXPECT_TRUE(waitUntil([&] { return c.content() == expected; })) << c.content().toStdString();
        EXPECT_TRUE(catcher.warnings().isEmpty()) << catcher.warnings().join("; ").toStdString();
    }
}

TEST_F(AppendFileTest, ATargetThatCannotTakeTheBytesIsRefusedWithTheSystemsReason)
{
    const struct {
        QString target;
        QByteArray bytes;
        // The system's own English wording, compared whole, so the test needs a locale that leaves
        // it untranslated.
        const char* reason;
    } cases[] = {
        {path("missing/F.LOG"), "x\n", "No such file or directory"},
        {path("missing/F.LOG"), {}, "No such file or directory"},
        {work(), "x\n", "Is a directory"},
        {QStringLiteral("/dev/full"), "x\n", "No space left on device"},
        {QString(), "x\n", "No such file or directory"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.target.toStdString());
        QString error;
        // The missing folder is refused even with no bytes to write, so the target must be opened
        // in any case. /dev/full is the opposite: it opens well and fails only when bytes are
        // written, so that later failure has to be reported too.
        EXPECT_FALSE(appendToFile(c.target, c.bytes, &error));
        EXPECT_EQ(error, QLatin1String(c.reason));
    }
    // Two cases aimed inside this folder; neither may create it on the way to failing.
    EXPECT_FALSE(QFileInfo::exists(path("missing"))) << "no folder is made";
}
