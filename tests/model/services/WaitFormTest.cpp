/*
 * Checks the small progress window that is driven through free functions: opening, setting the
 * bar, asking whether it is open, and closing. The functions share one window, so the tests look
 * it up among the application's top-level widgets instead of holding a pointer. Closing after each
 * test keeps that shared window from leaking into the next one.
 */
#include "model/services/CommonServices.h"
#include "model/services/WaitForm.h"
#include "tests/support/TestSupport.h"
#include <QApplication>
#include <QFrame>
#include <QProgressBar>

namespace {
QList<TWaitForm*> waitForms()
{
    QList<TWaitForm*> forms;
    // Hidden windows are listed too, so an empty result means the form is gone, not just out of
    // sight.
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* f = qobject_cast<TWaitForm*>(w))
            forms << f;
    return forms;
}
} // namespace

class WaitFormTest : public QuilderTest {
protected:
    void TearDown() override
    {
        // Needed when a failed ASSERT leaves a test early; with no window open it does nothing.
        CloseWaitForm();
        QuilderTest::TearDown();
    }
};

TEST_F(WaitFormTest, LayoutAndNames)
{
    TWaitForm form;
    EXPECT_EQ(form.size(), QSize(260, 80));
    EXPECT_TRUE(form.windowFlags() & Qt::Tool);
    EXPECT_FALSE(form.windowFlags() & Qt::WindowCloseButtonHint);
    EXPECT_FALSE(form.windowFlags() & Qt::WindowMinMaxButtonsHint);
    EXPECT_NE(form.findChild<QFrame*>("WaitBevel"), nullptr);
    auto* bar = form.findChild<QProgressBar*>("WaitProgressBar3D");
    ASSERT_NE(bar, nullptr);
    EXPECT_EQ(bar->size(), QSize(200, 20));
    EXPECT_EQ(bar->minimum(), 0);
    EXPECT_EQ(bar->maximum(), 100);
    EXPECT_TRUE(bar->styleSheet().contains("rgb(138,197,255)"));
}

TEST_F(WaitFormTest, OpenTwiceGivesOneWindow)
{
    OpenWaitForm("Transfert");
    OpenWaitForm("Other");
    ASSERT_TRUE(WaitFormIsOpen());
    ASSERT_EQ(waitForms().size(), 1);
    TWaitForm* form = waitForms().first();
    EXPECT_EQ(form->windowTitle(), QString("Transfert"));
    EXPECT_TRUE(form->isVisible());
    EXPECT_FALSE(form->isModal());

    SetProgressBar(40);
    EXPECT_EQ(form->progressBar()->value(), 40);
    // QProgressBar ignores a value outside its range, which would leave 40 here; 140 has to be cut
    // to 100 first.
    SetProgressBar(140);
    EXPECT_EQ(form->progressBar()->value(), 100);

    form->close();   // the user cannot close it
    EXPECT_TRUE(form->isVisible());

    CloseWaitForm();
    EXPECT_FALSE(WaitFormIsOpen());
    EXPECT_TRUE(waitForms().isEmpty());
}

TEST_F(WaitFormTest, CallsWithoutAnOpenWindowDoNothing)
{
    SetProgressBar(50);
    CloseWaitForm();
    EXPECT_FALSE(WaitFormIsOpen());
    EXPECT_TRUE(waitForms().isEmpty());
    OpenWaitForm("again");
    EXPECT_EQ(waitForms().size(), 1);
    // The 50 sent while no window was open is not kept for the next one.
    EXPECT_EQ(waitForms().first()->progressBar()->value(), 0);
}
