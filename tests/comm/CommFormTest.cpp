// The communication window through KRDCOM's entry points: shown and hidden
// without touching the link, its step text, progress and button.
#include "tests/comm/CommTestSupport.h"

#include <QApplication>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>

namespace {

// Finds the window by object name among the application's top-level widgets and gives null when
// there is none, which is how the test sees that it was closed.
QWidget* commWindow()
{
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->objectName() == QLatin1String("CommForm"))
            return w;
    return nullptr;
}

} // namespace

class CommFormTest : public CommTest {};

TEST_F(CommFormTest, StatusProgressAndButton)
{
    const THostContext& k = krdcom();
    k.ShowCommDialog();
    QWidget* form = commWindow();
    ASSERT_TRUE(form);
    EXPECT_TRUE(form->isVisible());
    auto* status = form->findChild<QLabel*>(QStringLiteral("StatusLabel"));
    auto* progress = form->findChild<QProgressBar*>(QStringLiteral("ProgressBar"));
    auto* button = form->findChild<QPushButton*>(QStringLiteral("OkButton"));
    ASSERT_TRUE(status && progress && button);

    k.SetStatus("Bloc 3");
    EXPECT_EQ(status->text(), "Bloc 3");
    // The literal is split because e is a hex digit: unsplit, the escape would run on as \xE9e.
    k.SetStatus("Donn\xE9" "es");   // Windows-1252
    EXPECT_EQ(status->text(), QString::fromUtf8("Données"));
    // 250 fits the uint8_t argument but lies past the bar's end, so it must show as 100.
    for (auto [percent, shown] : {std::pair{0, 0}, {45, 45}, {100, 100}, {250, 100}}) {
        k.SetProgressBar(uint8_t(percent));
        EXPECT_EQ(progress->value(), shown);
    }
    k.SetButton(false);
    EXPECT_FALSE(button->isEnabled());
    k.SetButton(true);
    // The click only hides the window, so form is still valid when it is shown again below.
    button->click();
    EXPECT_FALSE(form->isVisible());

    k.ShowCommDialog();
    EXPECT_TRUE(form->isVisible());
    k.HideCommDialog();
    EXPECT_FALSE(form->isVisible());
    EXPECT_TRUE(framesRead().isEmpty());   // the window never touches the link

    k.CloseCommDialog();
    // Looked up afresh, because form may dangle after the close.
    EXPECT_EQ(commWindow(), nullptr);
}
