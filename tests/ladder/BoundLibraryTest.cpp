// LIB/KRDLAD.so as the program binds it: its three entry points by name, its
// own language file, an editor shown for a task, closed by the user, the main
// window told once, and the editor freed.
#include "model/host/HostContext.h"
#include "model/host/Libraries.h"
#include "model/project/CardList.h"
#include "model/project/VarList.h"
#include "model/services/Language.h"
#include "platform/MessageService.h"
#include "tests/ladder/LadderTestSupport.h"
#include "tests/support/TestSupport.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QPointer>
#include <QWidget>
#include <dlfcn.h>

namespace {

// Counted at namespace scope because the Notify lambda captures nothing. Nothing resets it, so the
// expected total of 1 holds for one run of the test per process.
int notified = 0;

template <class F>
bool bind(void* handle, const char* name, F& entry)
{
    // F is deduced from the field passed in, so the symbol takes that field's type; dlsym checks
    // the name only, not the signature.
    entry = reinterpret_cast<F>(dlsym(handle, name));
    return entry != nullptr;
}

class LadderBoundLibraryTest : public QuilderTest {};

} // namespace

TEST_F(LadderBoundLibraryTest, TheProgramsBindingShowsAnEditorThatClosesIntoItsFiles)
{
    // RTLD_NOW resolves the library's undefined functions here, so a missing one fails the load
    // with a dlerror text instead of a later call.
    void* handle = dlopen(binaryPath("bin/LIB/KRDLAD.so").toLocal8Bit().constData(), RTLD_NOW | RTLD_LOCAL);
    ASSERT_TRUE(handle) << dlerror();
    TLadderLibrary bound;
    ASSERT_TRUE(bind(handle, "Open", bound.Open) && bind(handle, "Show", bound.Show) && bind(handle, "Hide", bound.Hide) &&
                bind(handle, "Close", bound.Close));
    QDir().mkpath(path("LINE.REP"));
    writeFile(path("LINE.PRJ"), "[Config]\r\nNbTask=2\r\n[Task0]\r\nName=LADDER\r\nKind=1\r\n[Task1]\r\nName=A\r\nKind=1\r\n");
    THostContext host;
    THostContext* hostVariable = &host;
    host.ProjectFile = path("LINE.PRJ");
    // The comparison adds 1 for kNotifyLadderWritten and 0 for other codes.
    host.Notify = [](THostContext*, int32_t code, int32_t) { notified += code == kNotifyLadderWritten; };
    TCardList cards;
    TCardList* cardsVariable = &cards;
    TVarList vars;
    TVarList* varsVariable = &vars;
    RecordingMessages messages;
    messages.answer(MessageResult::Yes);   // the new diagram has no coil: close anyway
    bound.Open(&hostVariable, &cardsVariable, &varsVariable);
    // The task path is given with a backslash and no extension; the file expected from it below is
    // LINE.REP/PRESS.La_.
    const QString task = path("LINE.REP") + "\\PRESS";
    bound.Show(&task);
    // QPointer turns null when the widget is destroyed, so the wait below proves the editor was
    // freed, not merely hidden.
    QPointer<QWidget> shown;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->isVisible() && w->objectName() == "PLCMAIN")
            shown = w;
    ASSERT_TRUE(shown);
    EXPECT_EQ(shown->windowTitle(), ReadStringFrom("KRDLAD.STR", 26) + " - PRESS");
    shown->close();
    ASSERT_TRUE(WaitUntil([&] { return shown.isNull(); }));
    EXPECT_EQ(notified, 1);
    EXPECT_TRUE(QFileInfo::exists(path("LINE.REP/PRESS.La_")));
    // Stops the test here unless there is exactly one box, since the next check indexes it.
    ASSERT_EQ(messages.shown().size(), 1u);
    EXPECT_EQ(messages.shown()[0].text, ReadStringFrom("KRDLAD.STR", 137) + "\r\n" +
                                            ReadStringFrom("KRDLAD.STR", 165).arg(1) + "\r\n" +
                                            ReadStringFrom("KRDLAD.STR", 148));
    // Hide runs code inside the library, so it has to come before dlclose, after which the bound
    // pointers may no longer be called.
    bound.Hide();
    dlclose(handle);
}
