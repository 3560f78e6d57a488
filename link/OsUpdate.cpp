#include "link/OsUpdate.h"

#include "link/LinkSupport.h"
#include "model/host/PortFailure.h"
#include "model/protocol/Frame.h"
#include "model/services/SystemReason.h"
#include "platform/FileResolver.h"
#include "platform/ProgramFolder.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QThread>
#include <algorithm>
#include <cerrno>
#include <optional>

namespace {

constexpr int kAttempts = 5;
constexpr int kStartRounds = 20;
constexpr int kDataRounds = 100;
constexpr int kBlock = 256;
constexpr int kSwitchPauseMs = 1000;   // for the controller to enter its programming mode

// The image the last update refused, for its closing box: too large (its
// size and the limit), or not read (error: why, as EFile has it).
struct TRefusedImage {
    QString path;
    qint64 size = 0;
    qint64 limit = 0;
    int error = 0;
};
std::optional<TRefusedImage>& refusedImage()
{
    static std::optional<TRefusedImage> refused;
    return refused;
}

void processEvents()
{
    if (QCoreApplication::instance() && QThread::currentThread() == QCoreApplication::instance()->thread())
        QCoreApplication::processEvents();
}

// One round of a wait: the windows' events, then the rest of the round's time
// (none when the round got what the wait was for).
class TRound {
public:
    TRound() { clock_.start(); processEvents(); }
    ~TRound()
    {
        const qint64 left = kOsRoundMs - clock_.elapsed();
        if (left > 0 && !ended_)
            QThread::msleep(unsigned(left));
    }
    void end() { ended_ = true; }

private:
    QElapsedTimer clock_;
    bool ended_ = false;
};

// Waits up to kDataRounds rounds for n bytes waiting.
bool waitFor(int n)
{
    for (int round = 0; round < kDataRounds; ++round) {
        if (line::CarIn() >= n)
            return true;
        TRound wait;
    }
    return line::CarIn() >= n;
}

bool readInto(uint8_t* to, int n)
{
    for (int i = 0; i < n; ++i) {
        char c = 0;
        if (!line::ReceiveChar(c))
            return false;
        to[i] = uint8_t(c);
    }
    return true;
}

void drainInput()
{
    char c = 0;
    do
        processEvents();
    while (line::ReceiveChar(c));
}

bool sendFrameBytes(const TOsFrame& frame)
{
    const uint16_t crc = Crc16(frame);
    bool ok = line::SendChar(char(kFrameStart));
    for (int i = 0; ok && i < frame.Len(); ++i)
        ok = line::SendChar(char(frame.bytes[size_t(i)]));
    return ok && line::SendChar(char(crc & 0xFF)) && line::SendChar(char(crc >> 8))
           && line::SendChar(char(kFrameEnd));
}

// The acknowledgement, read into a buffer of its own so that a resend carries
// the frame's own bytes.
bool receiveAck()
{
    bool started = false;
    for (int round = 0; round < kStartRounds && !started; ++round) {
        TRound wait;
        char c = 0;
        started = line::ReceiveChar(c) && uint8_t(c) == kFrameStart;
        if (started)
            wait.end();
    }
    if (!started)
        return false;
    TOsFrame ack;
    if (!waitFor(3) || !readInto(ack.bytes.data(), 3))
        return false;
    const int len = ack.Len();
    if (len < 3 || len > TOsFrame::kSize)   // never read past the buffer
        return false;
    if (!waitFor(len - 3) || !readInto(ack.bytes.data() + 3, len - 3))
        return false;
    uint8_t crc[2] = {};
    if (!waitFor(2) || !readInto(crc, 2))
        return false;
    return uint16_t(crc[0] | crc[1] << 8) == Crc16(ack);
}

} // namespace

uint16_t Crc16(const uint8_t* data, int size) { return crc16Modbus(reinterpret_cast<const char*>(data), size); }

uint16_t Crc16(const TOsFrame& frame) { return Crc16(frame.bytes.data(), std::min<int>(frame.Len(), TOsFrame::kSize)); }

void SendOsFrame(TOsFrame& frame)
{
    uint16_t len = frame.Len();
    if (len % 2 != 0)
        ++len;
    frame.SetLen(uint16_t(std::min<int>(len + 5, TOsFrame::kSize)));
    for (int attempt = 0; attempt < kAttempts; ++attempt) {
        drainInput();
        if (sendFrameBytes(frame) && receiveAck())
            return;
    }
    throw EComm();
}

QString OsImageFile(TVesk vesk)
{
    const QString name = vesk == TVesk::Vesk640 ? QStringLiteral("OSTRE640.BIN") : QStringLiteral("OSTRE80.BIN");
    return resolvePath(programFolder() + QStringLiteral("/OS/") + name);
}

uint8_t UpdateOperatingSystem(uint8_t port)
{
    const THostContext* h = Host();
    // The image is read whole before the first frame: the blocks the start
    // frame announces are the blocks sent, whatever becomes of the file.
    // Its size is checked before it is read: the start frame counts at most
    // 65,535 blocks.
    QByteArray image;
    refusedImage().reset();
    try {
        image = ReadSentFile(OsImageFile(h ? h->CompilerOptions.Vesk : TVesk::Vesk640), kOsMaxImageSize);
    } catch (const ETooLarge& e) {
        refusedImage() = TRefusedImage{e.file, e.size, e.limit};
        return kOsImageTooLarge;
    } catch (const EFile& e) {
        refusedImage() = TRefusedImage{e.file, 0, 0, e.error};
        return kOsNoImage;
    }
    const qint64 size = image.size();
    if (size <= 0)
        return kOsEmptyImage;
    const int blocks = int((size + kBlock - 1) / kBlock);
    uint8_t result = kOsNoPort;
    ClearPortFailure();
    if (line::Open(port)) {
        line::Show();
        line::Status(QStringLiteral("Erase"));
        tInfoDuPC q = MakeRequest(tMessagePC::msgGotoProgFlash);
        tInfoVersPC a;
        RequestIgnoringResult(q, a, "msgGotoProgFlash", 10, 2);
        QElapsedTimer pause;   // the window stays alive while the controller switches
        pause.start();
        while (pause.elapsed() < kSwitchPauseMs)
            TRound wait;
        line::Status(QStringLiteral("Programming ..."));
        try {
            TOsFrame frame;
            frame.SetKind(0);
            frame.SetNum(uint16_t(blocks));
            frame.SetLen(5);
            SendOsFrame(frame);
            for (int index = 0; index < blocks; ++index) {
                frame.SetKind(1);
                frame.SetNum(uint16_t(index));
                const qint64 at = qint64(index) * kBlock;
                const int n = int(std::min<qint64>(size - at, kBlock));
                std::copy_n(image.constData() + at, n, reinterpret_cast<char*>(frame.bytes.data() + TOsFrame::kDataOffset));
                frame.SetLen(uint16_t(n));
                SendOsFrame(frame);
                line::Progress((index + 1) * 100 / blocks);
            }
            frame.SetKind(2);
            frame.SetLen(3);
            SendOsFrame(frame);
            result = kOsUpdated;
        } catch (const EComm&) {
            result = kOsCommFailed;
        }
    }
    line::Hide();
    line::Close();
    return result;
}

void ShowUpdateResult(uint8_t result)
{
    if (result == kOsUpdated)
        ShowLinkInformation(LinkText(403), LinkText(411));
    else if (result == kOsNoPort)
        ShowLinkInformation(PortFailureText(), LinkText(274));
    else if (const auto& refused = refusedImage(); result == kOsImageTooLarge && refused)
        ShowLinkInformation(TooLargeText(QDir::toNativeSeparators(refused->path), refused->size, refused->limit),
                            LinkText(274));
    else if (result == kOsNoImage && refused && refused->error == ENOENT)
        ShowLinkInformation(LinkText(4461).arg(QDir::toNativeSeparators(refused->path)), LinkText(274));
    else if (result == kOsNoImage && refused && refused->error != 0)
        ShowLinkInformation(LinkText(4462).arg(QDir::toNativeSeparators(refused->path), SystemReason(refused->error)),
                            LinkText(274));
    else
        ShowLinkInformation(LinkText(uint16_t(403 + result)), LinkText(274));
}
