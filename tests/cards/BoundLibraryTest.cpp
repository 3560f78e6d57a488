// LIB/KRDCFG.so as the program binds it: its eight entry points by name, its
// own language file, a dialog opened, closed by the user and freed by the
// Delete that answers the notification, and nothing left behind.
#include "tests/cards/CardsTestSupport.h"

#include "model/host/Libraries.h"
#include "model/services/Language.h"

#include <QPointer>
#include <dlfcn.h>

namespace {

TSetupLibrary bound;

void answer(THostContext*, int32_t code, int32_t argument)
{
    if (code == kNotifyCardClosed)
        bound.Delete(uint8_t(argument));
}

template <class F>
bool bind(void* handle, const char* name, F& entry)
{
    entry = reinterpret_cast<F>(dlsym(handle, name));
    return entry != nullptr;
}

class BoundLibraryTest : public CardsTest {};

} // namespace

TEST_F(BoundLibraryTest, TheProgramsBindingOpensAndFreesADialog)
{
    void* handle = dlopen(binaryPath(QStringLiteral("bin/LIB/KRDCFG.so")).toLocal8Bit().constData(), RTLD_NOW | RTLD_LOCAL);
    ASSERT_TRUE(handle) << dlerror();
    ASSERT_TRUE(bind(handle, "Open", bound.Open) && bind(handle, "Affect", bound.Affect) && bind(handle, "Show", bound.Show) &&
                bind(handle, "Hide", bound.Hide) && bind(handle, "Print", bound.Print) && bind(handle, "Delete", bound.Delete) &&
                bind(handle, "Normal", bound.Normal) && bind(handle, "Manual", bound.Manual));
    host.Notify = &answer;
    Place(0, TModel::KXCCard, QStringLiteral("PRESSES"));
    bound.Open(&hostVariable, &listVariable);
    bound.Affect(0);
    bound.Show(0);
    QPointer<QWidget> shown;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->isVisible() && w->findChild<QLineEdit*>(QStringLiteral("FilterEdit")))
            shown = w;
    ASSERT_TRUE(shown);
    EXPECT_EQ(shown->windowTitle(), ReadStringFrom(QStringLiteral("KRDCFG.STR"), 68) + QStringLiteral(" - PRESSES"));
    EXPECT_TRUE(Needed(0));
    shown->close();
    Settle();
    EXPECT_FALSE(shown) << "freed by the answer's Delete";
    EXPECT_FALSE(Needed(0));
    bound.Delete(0);
    dlclose(handle);
}
