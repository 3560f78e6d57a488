/*
 * Shows messages, checks names, keeps communication settings, copies project files and runs the
 * progress window. The settings go through one helper that stores what it reads, so asking for a
 * time-out or retry count also writes QLN.INI. File copies report their own failures in a message
 * box. The progress window is one shared form: OpenWaitForm comes first, then SetProgressBar, then
 * CloseWaitForm, and out of that order the calls do nothing.
 */
#include "model/CommonServices.h"
#include "model/Language.h"
#include "model/WaitForm.h"
#include "platform/AtomicFile.h"
#include "platform/FileResolver.h"
#include "platform/IniFile.h"
#include "platform/MessageService.h"
#include "platform/UserHome.h"
#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QPointer>

int32_t ShowMessageBox(const QString& text, const QString& caption, int32_t style)
{
    return showMessage(text, caption, style);
}

// Space, full stop and slash are among the characters outside the ranges: "A_1" passes (65, 95,
// 49), "A.1" fails at 46.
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
    // A key that was absent is thereby added to the file with its default.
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

bool CopyProjectFile(const QString& source, const QString& destination)
{
    const QString from = resolvePath(source);
    const QString name = QFileInfo(from).fileName();
    // A source that does not exist counts as success and leaves the destination untouched.
    if (name == QLatin1String(".") || name == QLatin1String("..") || !fileExists(from))
        return true;
    QByteArray content;
    if (!readWholeFile(from, content)) {
        ShowMessageBox(source, ReadString(299), 0);
        return false;
    }
    const QString to = resolvePath(destination);
    if (!writeFileAtomic(to, content)) {
        ShowMessageBox(destination, ReadString(300), 0);
        return false;
    }
    // Writing the content gave the copy a new time, so the source's is set last; if this open
    // fails, the copy still counts as made.
    QFile out(to);
    if (out.open(QIODevice::ReadWrite))
        out.setFileTime(QFileInfo(from).lastModified(), QFileDevice::FileModificationTime);
    return true;
}

bool BackupProjectFile(const QString& source, const QString& backup)
{
    return CopyProjectFile(source, backup);
}

namespace {
QPointer<TWaitForm>& waitForm()
{
    // The pointer clears itself if the form is destroyed elsewhere, while waitOpen stays true;
    // hence SetProgressBar tests both.
    static QPointer<TWaitForm> form;
    return form;
}
bool waitOpen = false;
} // namespace

void OpenWaitForm(const QString& caption)
{
    if (waitOpen)
        return;
    waitForm() = new TWaitForm();
    waitForm()->setWindowTitle(caption);
    waitForm()->show();
    waitForm()->repaint();
    waitOpen = true;
}

void SetProgressBar(int32_t position)
{
    if (!waitOpen || !waitForm())
        return;
    waitForm()->setPosition(position);
    QCoreApplication::processEvents();
}

void CloseWaitForm()
{
    if (!waitOpen)
        return;
    delete waitForm().data();
    waitForm() = nullptr;
    waitOpen = false;
}

bool WaitFormIsOpen() { return waitOpen; }
