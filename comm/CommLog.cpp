/*
 * Turns a call's bytes into one time-stamped text line, doing nothing when the path or the bytes
 * are empty.
 */
#include "comm/CommLog.h"

#include "model/protocol/Frame.h"
#include "platform/AppendFile.h"

#include <QDateTime>
#include <mutex>

void commLog(TLogDirection direction, const QByteArray& bytes, const char* note)
{
    static std::mutex lock;
    const QString path = qEnvironmentVariable("QUILDER_COMMLOG");
    if (path.isEmpty() || bytes.isEmpty())
        return;
    QByteArray line = QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-dd hh:mm:ss.zzz")).toLatin1();
    line += direction == TLogDirection::ToController ? " > " : " < ";
    line += frameHex(bytes);
    if (note)
        line += QByteArray("  (") + note + ')';
    line += '\n';
    // Only the append is serialised; the time was taken before, so lines of two threads can land
    // out of time order.
    std::lock_guard<std::mutex> g(lock);
    appendToFile(path, line);
}
