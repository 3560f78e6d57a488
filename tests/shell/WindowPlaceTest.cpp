// Every window that comes back at a stored place, with the real libraries
// bound as the program binds them: a place off an edge of the screen, or far
// off every screen, brings the window back wholly on the screen's available
// area, moved only as far as needed; a place on the screen is kept exactly.
// Putting the window on screen writes nothing by itself: closed untouched,
// the file that keeps its place keeps every byte of it.
#include "model/host/Libraries.h"
#include "model/project/TaskList.h"
#include "platform/AtomicFile.h"
#include "platform/IniFile.h"
#include "shell/LibraryBinder.h"
#include "shell/MainForm.h"
#include "shell/ProjectForm.h"
#include "tests/shell/CommandsTestSupport.h"
#include <QAction>
#include <QApplication>
#include <QPointer>
#include <QScreen>
#include <QSet>
#include <functional>

namespace {

QByteArray Bytes(const QString& file)
{
    QByteArray bytes;
    EXPECT_TRUE(readWholeFile(file, bytes)) << file.toStdString();
    return bytes;
}

void Settle()
{
    for (int i = 0; i < 3; ++i) {
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QCoreApplication::processEvents();
    }
}

QSet<QWidget*> ShownWindows()
{
    QSet<QWidget*> shown;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->isVisible() && w->isWindow())
            shown.insert(w);
    return shown;
}

std::string Text(const QRect& r)
{
    return QStringLiteral("%1,%2 %3x%4").arg(r.x()).arg(r.y()).arg(r.width()).arg(r.height()).toStdString();
}

class WindowPlaceTest : public CommandsTest {
protected:
    void SetUp() override
    {
        CommandsTest::SetUp();
        SetAssistant(false);
        for (int library : {kSetupLibrary, kTaskLibrary, kTerminalLibrary, kScopeLibrary, kDialerLibrary})
            ASSERT_TRUE(form->Binder().Load(library)) << library;
        form->show();   // its first showing hands the libraries their lists
        Settle();
    }
    void TearDown() override
    {
        for (auto hide : {Libraries().Scope.Hide, Libraries().Terminal.Hide})
            if (hide)
                hide();
        CommandsTest::TearDown();
    }

    // A window that keeps its place: where it keeps it, how it is opened,
    // and whether it needs debug mode.
    struct Keeper {
        const char* what;
        bool debug;
        std::function<QString()> file;                                  // the file that keeps the place
        std::function<void(IniFile&, QPoint, QSize)> store;              // the place and size stored
        std::function<void()> open;
        std::function<QPoint(const QWidget&)> place;                    // the place as it is stored
    };
    // Opens the keeper's window: the window that came, or null.
    QWidget* Opened(const Keeper& keeper)
    {
        const QSet<QWidget*> earlier = ShownWindows();
        keeper.open();
        Settle();
        for (QWidget* w : ShownWindows())
            if (!earlier.contains(w) && w != form.get())
                return w;
        return nullptr;
    }
    // A number as a user may write it by hand: with a leading zero, which
    // reads as the same number and is written back by nobody but the user.
    static QString HandWritten(int value)
    {
        return value < 0 ? QStringLiteral("-0%1").arg(-value) : QStringLiteral("0%1").arg(value);
    }
    QList<Keeper> Keepers()
    {
        const auto position = [](const QWidget& w) { return w.pos(); };
        const auto project = [this] { return Ctx().ProjectFile; };
        return {
            {"terminal", true, project,
             [](IniFile& ini, QPoint at, QSize) {
                 ini.writeString("Terminal", "Left", HandWritten(at.x()));
                 ini.writeString("Terminal", "Top", HandWritten(at.y()));
             },
             [this] { Command("MainMenuItemTerminal")->trigger(); }, position},
            {"oscilloscope", true, project,
             [](IniFile& ini, QPoint at, QSize) {
                 ini.writeString("Scope", "Left", HandWritten(at.x()));
                 ini.writeString("Scope", "Top", HandWritten(at.y()));
             },
             [this] { Command("MainMenuItemScope")->trigger(); }, position},
            {"task editor", false, project,
             [](IniFile& ini, QPoint at, QSize size) {
                 ini.writeString("Task0", "EditorLeft", HandWritten(at.x()));
                 ini.writeString("Task0", "EditorTop", HandWritten(at.y()));
                 ini.writeInteger("Task0", "EditorWidth", size.width());
                 ini.writeInteger("Task0", "EditorHeight", size.height());
             },
             [this] { Ctx().TaskList->Show(0, 1); }, [](const QWidget& w) { return w.geometry().topLeft(); }},
            {"card dialog", false, project,
             [](IniFile& ini, QPoint at, QSize) {
                 ini.writeString("Card0", "NormPos", QStringLiteral("%1, %2").arg(HandWritten(at.x()), HandWritten(at.y())));
             },
             [this] {
                 Form()->ProjectFormKeyPress(QChar(u'A'));
                 Form()->ProjectMenuItemViewClick();
             },
             position},
            {"dialer", false, [this] { return Ini(); },
             [](IniFile& ini, QPoint at, QSize) {
                 ini.writeString("Dialer", "Left", HandWritten(at.x()));
                 ini.writeString("Dialer", "Top", HandWritten(at.y()));
             },
             [this] { Command("MainMenuItemRemote")->trigger(); }, position},
        };
    }
};

// The stored places, against the screen's available area: off each edge,
// partly over an edge, far off beyond two edges, and on the screen.
TEST_F(WindowPlaceTest, AWindowStoredOffTheScreenComesBackWhollyOnItAndOneOnTheScreenWhereItWas)
{
    QScreen* screen = QGuiApplication::primaryScreen();
    ASSERT_TRUE(screen);
    const QRect area = screen->availableGeometry();
    const QSize editorSize(420, 300);
    enum Edge { Left = 1, Right = 2, Top = 4, Bottom = 8 };
    const struct {
        const char* what;
        QPoint stored;
        int edges;   // the edges the window is put against; none: kept exactly
    } places[] = {
        {"off the left edge", {area.left() - 4000, area.top() + 30}, Left},
        {"off the right edge", {area.right() + 500, area.top() + 30}, Right},
        {"off the top edge", {area.left() + 40, area.top() - 3000}, Top},
        {"off the bottom edge", {area.left() + 40, area.bottom() + 700}, Bottom},
        {"partly over the right edge", {area.right() - 60, area.top() + 30}, Right},
        {"far off to the right and below", {3000 + area.right(), 2500 + area.bottom()}, Right | Bottom},
        {"far off to the left and below", {area.left() - 4000, area.bottom() + 3000}, Left | Bottom},
        {"on the screen", {area.left() + 37, area.top() + 23}, 0},
        {"near the screen's top-left corner", area.topLeft() + QPoint(12, 40), 0},
    };
    int n = 0;
    for (const Keeper& keeper : Keepers()) {
        for (const auto& p : places) {
            SCOPED_TRACE(std::string(keeper.what) + ", stored " + p.what);
            const QString file = OpenProjectWithTasks({{"MAIN", "PROG\r\nEND PROG\r\n"}}, QStringLiteral("W%1").arg(++n));
            {
                IniFile ini(keeper.file());
                keeper.store(ini, p.stored, editorSize);
            }
            const QByteArray before = Bytes(keeper.file());
            if (keeper.debug)
                StartDebugLink();
            QWidget* window = Opened(keeper);
            ASSERT_TRUE(window) << "the window opened";

            const QRect frame = window->frameGeometry();
            const QPoint at = keeper.place(*window);
            EXPECT_TRUE(area.contains(frame)) << Text(frame) << " on " << Text(area);
            if (p.edges == 0) {
                EXPECT_EQ(at, p.stored) << "kept exactly";
            } else {
                if (p.edges & Left) {
                    EXPECT_EQ(frame.left(), area.left());
                } else if (p.edges & Right) {
                    EXPECT_EQ(frame.right(), area.right());
                } else {
                    EXPECT_EQ(at.x(), p.stored.x()) << "not moved across";
                }
                if (p.edges & Top) {
                    EXPECT_EQ(frame.top(), area.top());
                } else if (p.edges & Bottom) {
                    EXPECT_EQ(frame.bottom(), area.bottom());
                } else {
                    EXPECT_EQ(at.y(), p.stored.y()) << "not moved up or down";
                }
            }
            if (std::string(keeper.what) == "task editor") {
                EXPECT_EQ(window->size(), editorSize) << "the size is kept";
            }

            const QPointer<QWidget> closing(window);
            window->close();
            Settle();
            EXPECT_TRUE(!closing || !closing->isVisible()) << "the window closed";
            if (keeper.file() == file) {
                EXPECT_EQ(Bytes(file), before) << "a window closed untouched writes nothing";
            } else {
                const IniFile ini(keeper.file());
                EXPECT_EQ(ini.readString("Dialer", "Left", ""), HandWritten(p.stored.x()))
                    << "the stored place stays as it was written";
                EXPECT_EQ(ini.readString("Dialer", "Top", ""), HandWritten(p.stored.y()))
                    << "the stored place stays as it was written";
            }
            messages->answer(MessageResult::No);
            Command("MainMenuItemClose")->trigger();
            Settle();
            messages->clear();
        }
    }
}

// Moved by the user from where it was brought on screen, the window keeps
// its new place; one shown again after it was stored off the screen comes
// back where the user left it.
TEST_F(WindowPlaceTest, AWindowMovedAfterItWasBroughtOnScreenKeepsWhereTheUserLeftIt)
{
    const QRect area = QGuiApplication::primaryScreen()->availableGeometry();
    const QPoint moved = area.topLeft() + QPoint(51, 33);
    int n = 0;
    for (const Keeper& keeper : Keepers()) {
        SCOPED_TRACE(keeper.what);
        OpenProjectWithTasks({{"MAIN", "PROG\r\nEND PROG\r\n"}}, QStringLiteral("M%1").arg(++n));
        {
            IniFile ini(keeper.file());
            keeper.store(ini, area.bottomRight() + QPoint(900, 900), QSize(400, 280));
        }
        if (keeper.debug)
            StartDebugLink();
        for (int showing = 0; showing < 2; ++showing) {
            QWidget* window = Opened(keeper);
            ASSERT_TRUE(window) << "showing " << showing;
            if (showing == 0) {
                window->move(window->pos() - (keeper.place(*window) - moved));
            } else {
                EXPECT_EQ(keeper.place(*window), moved) << "where the user left it";
            }
            window->close();
            Settle();
        }
        messages->answer(MessageResult::No);
        Command("MainMenuItemClose")->trigger();
        Settle();
        messages->clear();
    }
}

} // namespace
