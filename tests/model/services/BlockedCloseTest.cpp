// The window system's close of a window that a modal window blocks: offered
// to the modal window; accepted, it is carried out once the modal window has
// gone and the program is back in its main loop; ignored, the modal window
// comes forward with a beep and the close is not kept.
#include "model/services/BlockedClose.h"
#include "platform/Beep.h"
#include "tests/support/TestSupport.h"

#include <QAbstractEventDispatcher>
#include <QApplication>
#include <QCloseEvent>
#include <QDialog>
#include <QEventLoop>
#include <QTimer>

namespace {

class TCountingWindow : public QWidget {
public:
    int closes = 0;

protected:
    void closeEvent(QCloseEvent* event) override
    {
        ++closes;
        QWidget::closeEvent(event);
    }
};

// A modal window that ends for a blocked close (as the compile window does)
// or leaves it (as an ordinary dialog does).
class TModal : public QDialog {
public:
    explicit TModal(bool ends) : ends_(ends) {}
    int offers = 0;

protected:
    bool event(QEvent* e) override
    {
        if (e->type() != TBlockedCloseEvent::Kind())
            return QDialog::event(e);
        ++offers;
        if (ends_)
            e->accept();
        return true;
    }

private:
    bool ends_;
};

struct OfferCase {
    const char* name;
    bool modalEnds;
    int closesAfter;   // closes the blocked window gets once the modal window has gone
    int beeps;
};

void PrintTo(const OfferCase& c, std::ostream* os) { *os << c.name; }

} // namespace

class BlockedCloseTest : public QuilderTest, public testing::WithParamInterface<OfferCase> {};

// The program's main loop, the modal window's loop inside it, and a close
// offered while the modal window is up. Each step waits for the loop to have
// gone idle a number of times (a timer keeps waking it), never for a time.
TEST_P(BlockedCloseTest, TheModalWindowDecidesAndAnAcceptedCloseFollowsOnceNothingBlocks)
{
    const OfferCase c = GetParam();
    CountingBeeps beeps;
    TCountingWindow main;
    main.show();
    TModal modal(c.modalEnds);
    modal.setModal(true);

    QEventLoop program;
    QTimer tick;
    tick.start(5);
    int idle = 0;   // the times a loop went idle, waiting for events
    QObject counter;
    QObject::connect(QAbstractEventDispatcher::instance(), &QAbstractEventDispatcher::aboutToBlock, &counter,
                     [&] { ++idle; });

    bool accepted = !c.modalEnds;
    int closesWhileModal = -1;
    int idleAfterModal = -1;
    QTimer::singleShot(0, &modal, [&] {
        int offeredAt = -1;
        QTimer look;
        QObject::connect(&look, &QTimer::timeout, &modal, [&] {
            if (!modal.isVisible() || closesWhileModal >= 0)
                return;
            if (offeredAt < 0) {
                accepted = OfferBlockedClose(&main);
                offeredAt = idle;
            } else if (idle - offeredAt >= 5) {
                closesWhileModal = main.closes;
                modal.accept();
            }
        });
        look.start(5);
        modal.exec();
        idleAfterModal = idle;
    });
    // The main loop ends when the close has come, or once it has gone idle
    // often enough after the modal window for a close to have followed.
    QTimer end;
    QObject::connect(&end, &QTimer::timeout, &program, [&] {
        if (idleAfterModal >= 0 && (main.closes > 0 || idle - idleAfterModal >= 10))
            program.quit();
    });
    end.start(5);
    QTimer::singleShot(kWaitLimit, &program, &QEventLoop::quit);
    program.exec();

    EXPECT_EQ(modal.offers, 1);
    EXPECT_EQ(accepted, c.modalEnds);
    EXPECT_EQ(closesWhileModal, 0) << "nothing is closed while the modal window is up";
    EXPECT_GE(idleAfterModal, 0) << "the modal window went";
    EXPECT_EQ(main.closes, c.closesAfter);
    EXPECT_EQ(main.isVisible(), c.closesAfter == 0);
    EXPECT_EQ(beeps.count(), c.beeps);
}

INSTANTIATE_TEST_SUITE_P(Offers, BlockedCloseTest,
                         testing::Values(OfferCase{"TheModalWindowEnds", true, 1, 0},
                                         OfferCase{"TheModalWindowStays", false, 0, 1}),
                         [](const testing::TestParamInfo<OfferCase>& info) { return info.param.name; });

class BlockedCloseWithoutModal : public QuilderTest {};

TEST_F(BlockedCloseWithoutModal, AWindowNothingBlocksClosesAtOnce)
{
    TCountingWindow main;
    main.show();
    EXPECT_TRUE(OfferBlockedClose(&main));
    EXPECT_EQ(main.closes, 1);
}
