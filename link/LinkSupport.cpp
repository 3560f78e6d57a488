#include "link/LinkSupport.h"

#include "link/CardSetup.h"
#include "link/TransferHold.h"
#include "model/host/PortFailure.h"
#include "model/services/CommonServices.h"
#include "model/services/Language.h"
#include "model/services/SystemReason.h"
#include "platform/AtomicFile.h"
#include "platform/Cp1252.h"
#include "platform/MessageService.h"

#include <QFile>
#include <QFileInfo>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <cerrno>
#include <algorithm>

namespace {

THostContext* host() { return Host(); }

constexpr int kSentFileReads = 5;   // reads of a file that keeps changing before it is refused

// What tells one state of a file from the next: a rewrite changes its size
// or its time, a replacement by rename its inode.
struct TFileStamp {
    bool ok = false;
    int error = 0;   // why there is no stamp: an error number, or kNotRegularFile
    dev_t device = 0;
    ino_t inode = 0;
    off_t size = 0;
    timespec modified{};
    bool operator==(const TFileStamp& o) const
    {
        return ok && o.ok && device == o.device && inode == o.inode && size == o.size
               && modified.tv_sec == o.modified.tv_sec && modified.tv_nsec == o.modified.tv_nsec;
    }
};

TFileStamp stampOf(const QString& path)
{
    struct stat st {};
    if (::stat(QFile::encodeName(path).constData(), &st) != 0)
        return {false, errno};
    // A folder or a device is never opened: a device may never end, and a
    // folder has a name of its own for what it is.
    if (const int reason = NotRegularMode(st.st_mode))
        return {false, reason};
    return {true, 0, st.st_dev, st.st_ino, st.st_size, st.st_mtim};
}

} // namespace

namespace {

// Reads a regular file of `size` bytes into content: at most size + 1 bytes
// are asked for (so a file grown meanwhile shows as one byte more, never as
// a larger buffer); false when it cannot be opened or read, or is no regular
// file, error then saying why (an error number, or kNotRegularFile).
bool readAtMost(const QString& path, qint64 size, QByteArray& content, int& error)
{
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0) {
        error = errno;
        return false;
    }
    struct stat st {};
    if (::fstat(fd, &st) != 0) {
        error = errno;
        ::close(fd);
        return false;
    }
    if (const int reason = NotRegularMode(st.st_mode)) {
        error = reason;
        ::close(fd);
        return false;
    }
    content = QByteArray(qsizetype(size) + 1, Qt::Uninitialized);
    qsizetype done = 0;
    while (done < content.size()) {
        const ssize_t n = ::read(fd, content.data() + done, size_t(content.size() - done));
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0) {
            error = errno;
            ::close(fd);
            return false;
        }
        if (n == 0)
            break;
        done += n;
    }
    ::close(fd);
    content.resize(done);
    return true;
}

} // namespace

QByteArray ReadSentFile(const QString& path, qint64 limit)
{
    int error = 0;
    for (int read = 0; read < kSentFileReads; ++read) {
        const TFileStamp before = stampOf(path);
        if (!before.ok) {
            error = before.error;
            break;
        }
        // The size decides before a byte is read: a file larger than its
        // place (a sparse file of terabytes) is refused, not loaded.
        if (before.size > limit)
            throw ETooLarge(path, before.size, limit);
        QByteArray content;
        if (!readAtMost(path, before.size, content, error))
            break;
        if (stampOf(path) == before && content.size() == before.size)
            return content;
    }
    throw EFile(path, error);
}

namespace line {

// Every transfer opens the line here and closes it below: the user's input is
// dropped from the one to the other (TransferHold.h).
bool Open(uint8_t port)
{
    BeginTransferHold();
    THostContext* h = host();
    return h && h->OpenCommDialog && h->OpenCommDialog(port);
}

void Show()
{
    if (THostContext* h = host(); h && h->ShowCommDialog)
        h->ShowCommDialog();
}

void Hide()
{
    if (THostContext* h = host(); h && h->HideCommDialog)
        h->HideCommDialog();
}

void Close()
{
    if (THostContext* h = host(); h && h->CloseCommDialog)
        h->CloseCommDialog();
    EndTransferHold();
}

void Status(const QString& text)
{
    if (THostContext* h = host(); h && h->SetStatus)
        h->SetStatus(encode1252(text).constData());
}

void Progress(int percent)
{
    if (THostContext* h = host(); h && h->SetProgressBar)
        h->SetProgressBar(uint8_t(std::clamp(percent, 0, 100)));
}

void Button(bool enabled)
{
    if (THostContext* h = host(); h && h->SetButton)
        h->SetButton(enabled);
}

bool SendChar(char c)
{
    THostContext* h = host();
    return h && h->SendChar && h->SendChar(c);
}

bool ReceiveChar(char& c)
{
    THostContext* h = host();
    return h && h->ReceiveChar && h->ReceiveChar(&c, 1) != 0;
}

int CarIn()
{
    THostContext* h = host();
    return h && h->CarIn ? h->CarIn() : 0;
}

int CarOut()
{
    THostContext* h = host();
    return h && h->CarOut ? h->CarOut() : 0;
}

} // namespace line

tInfoDuPC MakeRequest(tMessagePC code)
{
    tInfoDuPC q;
    q.typeMessage = code;
    q.longueur = uint16_t(requestLength(q));
    return q;
}

TRequestSettings TRequestSettings::Of(const char* key, int timeOut, int retry)
{
    const QString name = QString::fromLatin1(key);
    return {uint16_t(std::clamp(GetTimeOut(name, timeOut), 0, 0xFFFF)), uint8_t(std::clamp(GetRetry(name, retry), 0, 0xFF))};
}

bool RequestIgnoringResult(tInfoDuPC& request, tInfoVersPC& reply, const TRequestSettings& settings)
{
    THostContext* h = host();
    return h && h->SendMessageToTvk && h->SendMessageToTvk(&request, &reply, settings.timeOut, settings.retry) == 0;
}

bool RequestIgnoringResult(tInfoDuPC& request, tInfoVersPC& reply, const char* key, int timeOut, int retry)
{
    return RequestIgnoringResult(request, reply, TRequestSettings::Of(key, timeOut, retry));
}

void Request(tInfoDuPC& request, tInfoVersPC& reply, const TRequestSettings& settings)
{
    if (!RequestIgnoringResult(request, reply, settings))
        throw EComm();
}

void Request(tInfoDuPC& request, tInfoVersPC& reply, const char* key, int timeOut, int retry)
{
    Request(request, reply, TRequestSettings::Of(key, timeOut, retry));
}

void CheckSavedDataOrAsk(const QString& text, const QString& caption)
{
    if (ReadSavedVarState())
        return;
    line::Hide();
    if (ShowMessageBox(text, caption, MessageStyle::YesNo | MessageStyle::IconInformation) != MessageResult::Yes)
        throw EDeclined();
    line::Show();
}

QChar SlotLetter(int slot) { return QChar(char16_t(u'A' + slot)); }

QString LinkText(uint16_t number) { return ReadString(number); }

void ShowLinkInformation(const QString& text, const QString& caption)
{
    ShowMessageBox(text, caption, MessageStyle::Ok | MessageStyle::IconInformation);
}

void ShowLinkFailure(const QString& text, const QString& caption)
{
    line::Hide();
    ShowLinkInformation(text, caption);
}

// The cause of a port's failure, as the language file says it.
QString PortCauseText(TPortCause cause)
{
    switch (cause) {
    case TPortCause::InUse: return LinkText(3650);
    case TPortCause::Denied: return LinkText(3651);
    case TPortCause::Missing: return LinkText(3652);
    case TPortCause::NotSerial: return LinkText(3653);
    case TPortCause::Settings: return LinkText(3654);
    case TPortCause::Other: break;
    }
    return LinkText(3655);
}

QString PortFailureText()
{
    const std::optional<TPortFailure> f = LastPortFailure();
    if (!f)
        return LinkText(273);
    QString text =
        LinkText(3332).arg(f->port).arg(f->device.isEmpty() ? QStringLiteral("-") : f->device, PortCauseText(f->cause));
    if (f->cause == TPortCause::Denied)
        text += QStringLiteral("\r") + LinkText(3333);
    return text;
}

bool OpenOrTell(uint8_t port)
{
    ClearPortFailure();
    if (line::Open(port))
        return true;
    ShowLinkFailure(PortFailureText(), LinkText(274));
    return false;
}

QString TooLargeText(const QString& file, qint64 size, qint64 limit)
{
    // One pass: a "%2" in a file's name stays as it is.
    return LinkText(3656).arg(file, QString::number(size), QString::number(limit));
}

void ShowFailureOf(const ELinkError& error)
{
    const QString lineEnd = QStringLiteral("\n\r");
    if (auto* e = dynamic_cast<const ESignature*>(&error))
        ShowLinkFailure(LinkText(286) + SlotLetter(e->slot), LinkText(287));
    else if (auto* p = dynamic_cast<const EParam*>(&error))
        ShowLinkFailure(LinkText(371) + u' ' + SlotLetter(p->slot) + lineEnd + LinkText(372), LinkText(373));
    else if (dynamic_cast<const EErase*>(&error))
        ShowLinkFailure(LinkText(288), LinkText(289));
    else if (dynamic_cast<const ECheck*>(&error))
        ShowLinkFailure(LinkText(290), LinkText(291));
    else if (dynamic_cast<const EVersion*>(&error))
        ShowLinkFailure(LinkText(292), LinkText(293));
    else if (auto* t = dynamic_cast<const ETooLarge*>(&error))
        ShowLinkFailure(TooLargeText(QFileInfo(t->file).fileName(), t->size, t->limit), LinkText(370));
    else if (auto* f = dynamic_cast<const EFile*>(&error); f && f->error != 0 && f->error != ENOENT)
        // Compiling again mends no folder or device standing under the
        // file's name: the box says what stands there instead.
        ShowLinkFailure(LinkText(4460).arg(QFileInfo(f->file).fileName(), SystemReason(f->error)), LinkText(370));
    else if (f)
        ShowLinkFailure(LinkText(368) + u' ' + QFileInfo(f->file).fileName() + lineEnd + LinkText(369), LinkText(370));
    else
        ShowLinkFailure(LinkText(273), LinkText(274));
}
