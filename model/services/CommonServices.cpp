#include "model/services/CommonServices.h"
#include "model/services/Language.h"
#include "model/services/SystemReason.h"
#include "platform/AtomicFile.h"
#include "platform/FileResolver.h"
#include "platform/IniFile.h"
#include "platform/MessageService.h"
#include "platform/UserHome.h"
#include "platform/WindowSide.h"
#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QThread>
#include <vector>

int32_t ShowMessageBox(const QString& text, const QString& caption, int32_t style)
{
    return showMessage(text, caption, style);
}

bool IsInCharSet(const QString& text)
{
    if (text.isEmpty())
        return false;
    for (QChar c : text) {
        const char16_t u = c.unicode();
        const bool in = u == 33 || (u >= 35 && u <= 41) || u == 45 || (u >= 48 && u <= 57) || (u >= 64 && u <= 90)
                        || (u >= 94 && u <= 123) || u == 125 || u == 126;
        if (!in)
            return false;
    }
    return true;
}

namespace {

int32_t readAndWriteBack(const QString& key, int32_t def)
{
    IniFile ini(userFile(QStringLiteral("QLN.INI")));
    const int32_t value = ini.readInteger(QStringLiteral("Communication"), key, def);
    ini.writeInteger(QStringLiteral("Communication"), key, value);
    return value;
}

} // namespace

int32_t GetTimeOut(const QString& messageName, int32_t def)
{
    return readAndWriteBack(messageName + QStringLiteral("TimeOut"), def);
}

int32_t GetRetry(const QString& messageName, int32_t def)
{
    return readAndWriteBack(messageName + QStringLiteral("Retry"), def);
}

namespace {

constexpr qint64 kCopyBlock = 8192;

void letWindowsBreathe()
{
    if (QCoreApplication::instance() && QThread::currentThread() == QCoreApplication::instance()->thread())
        QCoreApplication::processEvents();
}

// Copies the open source into the writer block by block; false on the first
// read or write that fails.
bool copyBlocks(QFile& in, AtomicWriter& out)
{
    std::vector<char> block(kCopyBlock);
    for (;;) {
        letWindowsBreathe();
        const qint64 n = in.read(block.data(), kCopyBlock);
        if (n < 0 || !out.write(block.data(), n))
            return false;
        if (n < kCopyBlock)
            return in.atEnd();
    }
}

} // namespace

bool CopyProjectFile(const QString& source, const QString& destination)
{
    const QString from = resolvePath(source);
    const QString name = QFileInfo(from).fileName();
    if (name == QLatin1String(".") || name == QLatin1String("..") || !fileExists(from))
        return true;
    // Each box names the file and the system's reason.
    const auto failed = [](const QString& path, const QString& reason, uint16_t caption) {
        ShowMessageBox(path + QStringLiteral(": ") + reason, ReadString(caption), 0);
        return false;
    };
    QFile in(from);
    if (!in.open(QIODevice::ReadOnly))
        return failed(source, in.errorString(), 299);
    AtomicWriter out;
    if (!out.open(resolvePath(destination)))
        return failed(destination, FileFailure(out.errorNumber(), out.error()), 299);
    out.setModificationTime(QFileInfo(in).lastModified());
    // The copy replaces the destination only when every block was read and
    // written; otherwise the destination is left as it was.
    if (!copyBlocks(in, out) || !out.commit())
        return failed(destination, FileFailure(out.errorNumber(), out.error()), 300);
    return true;
}

bool BackupProjectFile(const QString& source, const QString& backup)
{
    // The backup is a second name of the present file: the rewrite that follows
    // puts the new content in a new file renamed over the source, so the backup
    // keeps the old bytes. Where no link can be made, a copy.
    const QString from = resolvePath(source);
    if (!fileExists(from))
        return true;
    return linkFileAtomic(from, resolvePath(backup)) || CopyProjectFile(source, backup);
}

// The wait window is the window side's (WindowSide.h); a program without
// windows shows none.
void OpenWaitForm(const QString& caption)
{
    if (windowSide().openWaitForm)
        windowSide().openWaitForm(caption);
}

void SetProgressBar(int32_t position)
{
    if (windowSide().setWaitProgress)
        windowSide().setWaitProgress(position);
}

void CloseWaitForm()
{
    if (windowSide().closeWaitForm)
        windowSide().closeWaitForm();
}

bool WaitFormIsOpen() { return windowSide().waitFormIsOpen && windowSide().waitFormIsOpen(); }
