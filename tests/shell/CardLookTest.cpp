// Looking at a card in the program changes nothing: a project whose card file
// holds an encoder with a 10-digit scale, its dialog opened from the project
// window (key D, then View) through the bound card library and closed, then
// the project saved: the card file keeps every byte, and closing the project
// asks nothing.
#include "model/project/CardList.h"
#include "model/project/ProjectPaths.h"
#include "shell/LibraryBinder.h"
#include "shell/MainForm.h"
#include "shell/ProjectForm.h"
#include "tests/shell/ProjectTestSupport.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QLineEdit>

namespace {

// The shown dialog that holds a control of that name.
QWidget* ShownDialogWith(const char* control)
{
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->isVisible() && w->findChild<QLineEdit*>(QLatin1String(control)))
            return w;
    return nullptr;
}

} // namespace

TEST_F(ProjectTest, LookingAtACardLeavesTheCardFileAndTheProjectUnchanged)
{
    CopyProgramTree();
    for (int i = 0; i < kLibraryCount; ++i)
        ASSERT_TRUE(form->Binder().Load(i));
    form->show();   // the libraries are given the lists when the main window first shows
    const QString file = WriteProject("LOOK.PRJ", {"[Config]", "NbTask=0", "[Vesk]", "Modele=0"});
    QDir().mkpath(ProjectFolder(file));
    {
        TCardList cards;
        TCard& encoder = cards.List[3];
        changeModel(encoder, TModel::KXACard);
        encoder.Name = QStringLiteral("SCALE");
        cards.InitCard(3);
        encoder.KXA.EncoderResolution = 4096;
        encoder.KXA.UnitPerRevolution = 2.718281828;   // 10 significant digits
        encoder.KXA.ProgramZero = 1234567.891;
        ASSERT_TRUE(cards.WriteToFile(file));
    }
    const QString cardFile = path("LOOK.REP/LOOK.CFG");
    const QByteArray before = readFile(cardFile);
    ASSERT_FALSE(before.isEmpty());
    OpenProject(file);

    Form()->ProjectFormKeyPress(QChar(u'D'));
    Form()->ProjectMenuItemViewClick();
    QWidget* dialog = ShownDialogWith("StepPerRotationEdit");
    ASSERT_TRUE(dialog) << "the encoder's dialog is shown";
    EXPECT_EQ(dialog->findChild<QLineEdit*>("StepPerRotationEdit")->text(), "2.718282") << "7 digits shown";
    dialog->close();
    for (int i = 0; i < 3; ++i) {
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QCoreApplication::processEvents();
    }
    EXPECT_FALSE(ShownDialogWith("StepPerRotationEdit")) << "the dialog closed";
    EXPECT_FALSE(form->HostContext().CardList->Modified);

    Command("MainMenuItemSave")->trigger();
    EXPECT_TRUE(readFile(cardFile) == before) << "the card file is unchanged";
    Command("MainMenuItemClose")->trigger();
    EXPECT_FALSE(Form());
    EXPECT_TRUE(messages->shown().empty()) << Shown();
}
