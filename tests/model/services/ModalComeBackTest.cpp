// A modal window minimised by the window system comes back at once, whatever
// it is (a message box, a question, a dialog of a transfer); a window that
// is not modal stays minimised.
#include "model/services/ModalComeBack.h"
#include "tests/support/TestSupport.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDialog>
#include <QMessageBox>
#include <QPointer>
#include <QTimer>
#include <functional>

namespace {

class ModalComeBackTest : public QuilderTest {};

} // namespace

TEST_F(ModalComeBackTest, AMinimisedModalWindowComesBackAndAnOtherWindowStaysMinimised)
{
    WatchMinimisedModals();
    WatchMinimisedModals();   // once is enough; twice does no harm
    const struct {
        const char* what;
        std::function<QWidget*()> make;
        bool modal;
    } windows[] = {
        {"a message box", [] { return new QMessageBox(QMessageBox::Question, "Q", "Erase?", QMessageBox::Yes | QMessageBox::No); }, true},
        {"a dialog", [] { return new QDialog; }, true},
        {"a window that is not modal", [] { return new QWidget; }, false},
    };
    for (const auto& w : windows) {
        SCOPED_TRACE(w.what);
        QWidget* window = w.make();
        window->setAttribute(Qt::WA_DeleteOnClose, false);
        window->setWindowModality(w.modal ? Qt::ApplicationModal : Qt::NonModal);
        window->show();
        ASSERT_TRUE(waitUntil([&] { return window->isVisible(); }));
        window->setWindowState(window->windowState() | Qt::WindowMinimized);
        if (w.modal) {
            EXPECT_TRUE(waitUntil([&] { return !window->isMinimized(); })) << "the modal window came back";
            EXPECT_TRUE(window->isVisible());
        } else {
            for (int i = 0; i < 20; ++i)
                QCoreApplication::processEvents();
            EXPECT_TRUE(window->isMinimized());
        }
        delete window;
    }
}

// A box run in its own event loop (as every box of the program is) comes
// back too, and the user can answer it.
TEST_F(ModalComeBackTest, ABoxMinimisedWhileItWaitsForItsAnswerComesBackAndIsAnswered)
{
    WatchMinimisedModals();
    QMessageBox box(QMessageBox::Question, "Q", "Go on?", QMessageBox::Yes | QMessageBox::No);
    bool cameBack = false;
    QTimer::singleShot(0, &box, [&] { box.setWindowState(box.windowState() | Qt::WindowMinimized); });
    QTimer watch;
    QObject::connect(&watch, &QTimer::timeout, [&] {
        if (box.isVisible() && !box.isMinimized() && box.windowState() == Qt::WindowNoState && !cameBack) {
            cameBack = true;
            box.button(QMessageBox::Yes)->click();
        }
    });
    QTimer::singleShot(0, &watch, [&] { watch.start(10); });
    EXPECT_EQ(box.exec(), QMessageBox::Yes);
    EXPECT_TRUE(cameBack);
}
