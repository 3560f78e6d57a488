// LIB/KRDDAT.so as the program binds it: its seven entry points by name, its
// own language file, a window opened, closed by the user and freed by the
// DeleteData that answers the notification.
#include "tests/data/DataTestSupport.h"
#include "data/DataTexts.h"
#include "model/services/Language.h"

#include <QApplication>
#include <dlfcn.h>

namespace {

// A file-level variable because answer is a plain function with no object of its own: it can reach
// the library's entry points only through here, so bind must have filled them before any window
// closes.
TDataLibrary bound;
QList<QByteArray> taken;

// Reacts only to a closed window. The data is copied out before DeleteData, since afterwards
// GetDataLen gives 0 for that number and there is nothing left to read.
void answer(THostContext*, int32_t code, int32_t argument)
{
    if (code != kNotifyDataClosed)
        return;
    TVar v;
    v.Len = 1;
    const int count = bound.GetDataLen(argument);
    v.Data = QByteArray(2 * count, '\0');
    if (bound.GetData(argument, &v))
        taken.append(v.Data);
    bound.DeleteData(argument);
}

// F is deduced from the member passed in, so the untyped address takes that entry's own signature.
// A name the library does not export gives null, and the result is false.
template <class F>
bool bind(void* handle, const char* name, F& entry)
{
    entry = reinterpret_cast<F>(dlsym(handle, name));
    return entry != nullptr;
}

class BoundLibraryTest : public DataTest {};

TEST_F(BoundLibraryTest, TheProgramsBindingOpensAndFreesAWindow)
{
    void* handle = dlopen(binaryPath(QStringLiteral("bin/LIB/KRDDAT.so")).toLocal8Bit().constData(), RTLD_NOW | RTLD_LOCAL);
    ASSERT_TRUE(handle) << dlerror();
    ASSERT_TRUE(bind(handle, "Open", bound.Open) && bind(handle, "SetData", bound.SetData) &&
                bind(handle, "GetData", bound.GetData) && bind(handle, "GetDataLen", bound.GetDataLen) &&
                bind(handle, "DeleteData", bound.DeleteData) && bind(handle, "Show", bound.Show) &&
                bind(handle, "Hide", bound.Hide));
    THostContext own;
    THostContext* ownVariable = &own;
    own.Notify = &answer;
    bound.Open(&ownVariable, &cardsVariable);
    TVar v = Bytes({9, 8, 7});
    EXPECT_TRUE(bound.SetData(12, &v));
    bound.Show(12);
    QWidget* shown = nullptr;
    // None of the seven entries hands back a window, so the visible one is looked for by its
    // object name.
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->isVisible() && w->objectName() == QLatin1String("VarFormMain"))
            shown = w;
    ASSERT_TRUE(shown);
    EXPECT_EQ(shown->windowTitle(), ReadStringFrom(QStringLiteral("KRDDAT.STR"), DataText::Caption));
    QPointer<QWidget> alive(shown);
    shown->close();
    Settle();
    EXPECT_FALSE(alive) << "freed by the answer's DeleteData";
    ASSERT_EQ(taken.size(), 1);
    // Only the first three bytes are compared, because the buffer was sized at two bytes for each
    // unit counted by GetDataLen.
    EXPECT_EQ(taken[0].left(3), QByteArray::fromHex("090807"));
    EXPECT_EQ(bound.GetDataLen(12), 0);
    // Unloading comes last: the window's code lives in the library, and the pointers in bound lead
    // nowhere after this.
    dlclose(handle);
}

} // namespace
