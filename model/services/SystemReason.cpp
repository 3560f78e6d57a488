#include "model/services/SystemReason.h"
#include "model/services/Language.h"
#include <cerrno>
#include <cstring>

namespace {
const struct { int error; uint16_t text; } kReasons[] = {
    {EPERM, 3420},  {EACCES, 3421}, {ENOENT, 3422},  {ENOSPC, 3423},       {EROFS, 3424},  {ENOTDIR, 3425},
    {EISDIR, 3426}, {EEXIST, 3427}, {EIO, 3428},     {ENAMETOOLONG, 3429}, {EDQUOT, 3430}, {EBUSY, 3431},
};
} // namespace

QString SystemReason(int errorNumber)
{
    for (const auto& reason : kReasons) {
        if (reason.error != errorNumber)
            continue;
        const QString text = ReadString(reason.text);
        if (!text.isEmpty())
            return text;
    }
    return QString::fromLocal8Bit(std::strerror(errorNumber));
}

QString FileFailure(int errorNumber, const QString& platformText)
{
    return errorNumber ? SystemReason(errorNumber) : platformText;
}

QString ProgramText(uint16_t number, const char* withoutLanguageFile)
{
    const QString text = ReadString(number);
    return text.isEmpty() ? QString::fromUtf8(withoutLanguageFile) : text;
}
