/*
 * Loads the KRDCOM library once per test process and runs its entry points against a simulator
 * that each test starts anew. The simulator's pty path goes into QLN.INI as COM1, so startSim has
 * to come before openLink. Requests then go out through send, and the frame log is read back from
 * the simulator, split by direction.
 */
#include "tests/comm/CommTestSupport.h"

#include "platform/IniFile.h"
#include "tests/support/LineWait.h"

#include <dlfcn.h>

namespace {

// F is deduced from the field, so the symbol is cast to that field's signature with no check that
// they match. A missing name fails the test but lets the remaining ones bind.
template <class F>
void bind(void* library, const char* name, F& target)
{
    target = reinterpret_cast<F>(dlsym(library, name));
    if (!target)
        ADD_FAILURE() << "KRDCOM has no " << name;
}

void load(THostContext& e)
{
    const QString path = binaryPath(QStringLiteral("bin/LIB/KRDCOM.so"));
    // RTLD_LOCAL keeps the library's symbols out of global lookup, so they are reached through
    // this handle. It is never closed, which keeps the bound pointers valid.
    void* library = dlopen(path.toLocal8Bit().constData(), RTLD_NOW | RTLD_LOCAL);
    if (!library) {
        ADD_FAILURE() << "cannot load " << path.toStdString() << ": " << dlerror();
        return;
    }
    bind(library, "OpenCommDialog", e.OpenCommDialog);
    bind(library, "ShowCommDialog", e.ShowCommDialog);
    bind(library, "HideCommDialog", e.HideCommDialog);
    bind(library, "CloseCommDialog", e.CloseCommDialog);
    bind(library, "SetRTS", e.SetRTS);
    bind(library, "ResetRTS", e.ResetRTS);
    bind(library, "SendMessage", e.SendMessageToTvk);
    bind(library, "SetProgressBar", e.SetProgressBar);
    bind(library, "SetStatus", e.SetStatus);
    bind(library, "SetButton", e.SetButton);
    bind(library, "SendChar", e.SendChar);
    bind(library, "ReceiveChar", e.ReceiveChar);
    bind(library, "CarIn", e.CarIn);
    bind(library, "CarOut", e.CarOut);
}

QList<QByteArray> framesOf(const QList<TSimFrame>& frames, bool fromProgram)
{
    QList<QByteArray> out;
    for (const TSimFrame& f : frames)
        if (f.fromProgram == fromProgram)
            out << f.bytes;
    return out;
}

} // namespace

const THostContext& krdcom()
{
    static THostContext host;
    // The static initialiser runs load once; a failed load is not retried.
    static const bool loaded = (load(host), true);
    (void)loaded;
    return host;
}

void CommTest::SetUp()
{
    QuilderTest::SetUp();
    ASSERT_TRUE(krdcom().SendMessageToTvk);
    startSim();
}

void CommTest::TearDown()
{
    // GoogleTest runs TearDown even after a fatal failure in SetUp, so the pointer may be null
    // here.
    if (krdcom().CloseCommDialog)
        krdcom().CloseCommDialog();
    sim.reset();
    QuilderTest::TearDown();
}

void CommTest::startSim(TSimOptions options)
{
    // The dialog is closed before the assignment below destroys any previous simulator.
    if (krdcom().CloseCommDialog)
        krdcom().CloseCommDialog();
    sim = std::make_unique<TSimulator>(options);
    QString error;
    ASSERT_TRUE(sim->start(&error)) << error.toStdString();
    IniFile ini(home() + QStringLiteral("/QLN.INI"));
    ASSERT_TRUE(ini.writeString(QStringLiteral("Ports"), QStringLiteral("COM1"), sim->ptyPath()));
}

void CommTest::openLink()
{
    ASSERT_TRUE(krdcom().OpenCommDialog(1));
}

uint8_t CommTest::send(tInfoDuPC& q, tInfoVersPC& a, uint16_t timeOut, uint8_t retry)
{
    return krdcom().SendMessageToTvk(&q, &a, timeOut, retry);
}

QList<TSimFrame> CommTest::framesRead() const
{
    waitLineRead(*sim);
    return sim->frames();
}

int CommTest::requestsRead() const
{
    waitLineRead(*sim);
    return sim->requestCount();
}

QList<QByteArray> CommTest::received() const
{
    return framesOf(framesRead(), true);
}

QList<QByteArray> CommTest::sent() const
{
    return framesOf(framesRead(), false);
}

tInfoDuPC makeRequest(tMessagePC code)
{
    // The code is set first because requestLength works from the request itself.
    tInfoDuPC q;
    q.typeMessage = code;
    q.longueur = uint16_t(requestLength(q));
    return q;
}
