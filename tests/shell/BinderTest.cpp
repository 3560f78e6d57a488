// Binding of the nine libraries in the test process, from a copy of LIB/.
#include "model/host/Libraries.h"
#include "shell/LibraryBinder.h"
#include "shell/RequestRoutine.h"
#include "tests/shell/ShellTestSupport.h"
#include <QFile>

namespace {

// Checks how the binder turns library files into callable function pointers and back to null. Each
// test gets its own host context, function tables and binder. Load fills the pointers of one
// library by index, and FreeAll clears them again. The failure cases damage files on disk before
// loading, so they rely on the program tree copied during set-up. The plain table test needs none
// of this and reads only the static description of the libraries.
class BinderTest : public ShellTest {
protected:
    void SetUp() override
    {
        ShellTest::SetUp();
        CopyProgramTree();
    }
    THostContext host;
    TLibraries tables;
    Tvkdyna binder{host, tables, &SendMessageToThread};
    QStringList events;
};

} // namespace

TEST(LibraryTable, NamesOrderProgressAndEntryPoints)
{
    const struct { const char* name; int progress; std::vector<std::string> entries; } expected[] = {
        {"KRDCFG", 0, {"Open", "Affect", "Show", "Hide", "Print", "Delete", "Normal", "Manual", "HandBack", "ProjectKeys"}},
        {"KRDDAT", 12, {"Open", "SetData", "GetData", "GetDataLen", "DeleteData", "Show", "Hide"}},
        {"KRDTAS", 25, {"Open", "SetText", "GetText", "GetTextLen", "DeleteText", "Show", "ShowError", "Print",
                        "Hide", "Normal", "Manual", "Refresh"}},
        {"KRDLAD", 37, {"Open", "Show", "Hide", "Close", "HandBack", "Store", "Drop"}},
        {"KRDTER", 50, {"Open", "Show", "Hide"}},
        {"KRDSCO", 62, {"Open", "Show", "Hide"}},
        {"KRDCOP", 75, {"Open"}},
        {"KRDCOM", 87, {"OpenCommDialog", "ShowCommDialog", "HideCommDialog", "CloseCommDialog", "SetRTS",
                        "ResetRTS", "SendMessage", "SetProgressBar", "SetStatus", "SetButton", "SendChar",
                        "ReceiveChar", "CarIn", "CarOut"}},
        {"KRDDIA", 100, {"Open"}}};
    // Stops here on a size mismatch, because the loop below indexes the expected array up to
    // kLibraryCount.
    ASSERT_EQ(std::size(expected), size_t(kLibraryCount));
    for (int i = 0; i < kLibraryCount; ++i) {
        SCOPED_TRACE(expected[i].name);
        EXPECT_STREQ(LibraryTable()[i].Name, expected[i].name);
        // The expected values match index * 100 / 8 rounded down: index 3 gives 37.5, so 37, and
        // the last index, 8, gives 100.
        EXPECT_EQ(LibraryTable()[i].Progress, expected[i].progress);
        EXPECT_EQ(LibraryFileName(i), QString(expected[i].name) + ".so");
        std::vector<std::string> names;
        for (const char* n : LibraryEntryPoints(i))
            names.push_back(n);
        // Vector equality also compares order and length, so a moved or additional entry point
        // fails as well as a missing one.
        EXPECT_EQ(names, expected[i].entries);
    }
}

TEST_F(BinderTest, BindsEveryEntryPointAndFreesInOrder)
{
    binder.SetObserver([this](const QString& e) { events << e; });
    for (int i = 0; i < kLibraryCount; ++i)
        ASSERT_TRUE(binder.Load(i)) << LibraryTable()[i].Name;
    EXPECT_TRUE(tables.Setup.Open && tables.Setup.Affect && tables.Setup.Manual);
    EXPECT_TRUE(tables.Data.Open && tables.Data.GetDataLen && tables.Data.Hide);
    EXPECT_TRUE(tables.Task.Open && tables.Task.ShowError && tables.Task.Refresh);
    EXPECT_TRUE(tables.Ladder.Open && tables.Ladder.Show && tables.Ladder.Hide);
    EXPECT_TRUE(tables.Terminal.Hide && tables.Scope.Hide && tables.Compiler.Open && tables.Dialer.Open);
    EXPECT_TRUE(host.OpenCommDialog && host.SetRTS && host.ResetRTS && host.CarIn && host.CarOut && host.SetStatus);
    ASSERT_TRUE(host.SendMessageToTvk);
    // The two directions must not be mixed up: SendMessageToTvk comes from the loaded library,
    // while SendMessageToThread is the callback handed to the binder's constructor.
    EXPECT_NE(reinterpret_cast<void*>(host.SendMessageToTvk), reinterpret_cast<void*>(&SendMessageToThread));
    EXPECT_EQ(host.SendMessageToThread, &SendMessageToThread);
    // The stand-in link answers as a closed link.
    tInfoDuPC request{};
    tInfoVersPC reply{};
    EXPECT_NE(host.SendMessageToTvk(&request, &reply, 10, 1), 0);

    // The observer was already set while loading, so the list is emptied to leave only what
    // FreeAll reports.
    events.clear();
    binder.FreeAll();
    EXPECT_EQ(events, QStringList({"freed KRDCFG", "freed KRDDAT", "freed KRDTAS", "freed KRDLAD", "freed KRDTER",
                                   "freed KRDSCO", "freed KRDCOP", "freed KRDCOM", "freed KRDDIA"}));
    // Nothing can call into a released module.
    EXPECT_FALSE(tables.Setup.Open || tables.Task.Refresh || tables.Dialer.Open || tables.Compiler.Open);
    EXPECT_FALSE(host.SendMessageToTvk || host.SendMessageToThread || host.CarOut);
    for (int i = 0; i < kLibraryCount; ++i)
        EXPECT_FALSE(binder.IsBound(i));
}

TEST_F(BinderTest, AMissingOrIncompleteLibraryBindsNothing)
{
    // An empty replacement leaves the file absent, "text" writes a plain text file, and anything
    // else is the path of a fixture to copy.
    const struct { const char* what; int index; QString replacement; } cases[] = {
        {"file missing", kTerminalLibrary, QString()},
        {"CarOut missing", kCommLibrary, FixturePath("broken/KRDCOM.so")},
        {"Open only in a dependency", kDialerLibrary, FixturePath("borrowed/KRDDIA.so")},
        {"not a library", kScopeLibrary, "text"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const QString path = LibraryPath(LibraryFileName(c.index));
        // QFile::copy does not overwrite an existing file, so the good library has to go first.
        QFile::remove(path);
        if (c.replacement == "text") {
            writeFile(path, "not a shared object\n");
        } else if (!c.replacement.isEmpty()) {
            ASSERT_TRUE(QFile::copy(c.replacement, path));
        }
        EXPECT_FALSE(binder.Load(c.index));
        EXPECT_FALSE(binder.IsBound(c.index));
    }
    EXPECT_FALSE(tables.Terminal.Open || tables.Terminal.Show || tables.Terminal.Hide);
    // The fixture lacks only CarOut, yet CarIn and the others must be null too: binding is all or
    // nothing.
    EXPECT_FALSE(host.OpenCommDialog || host.SendMessageToTvk || host.SendMessageToThread || host.CarIn);
    EXPECT_FALSE(tables.Dialer.Open);
    EXPECT_FALSE(tables.Scope.Open);
}

TEST_F(BinderTest, LibraryFoundWhateverTheCaseOfItsName)
{
    // On a case-sensitive file system the exact name no longer exists, so Load must match it
    // regardless of case.
    ASSERT_TRUE(QFile::rename(LibraryPath("KRDLAD.so"), LibraryPath("krdlad.SO")));
    EXPECT_TRUE(binder.Load(kLadderLibrary));
    EXPECT_TRUE(tables.Ladder.Show);
    binder.FreeAll();
}
