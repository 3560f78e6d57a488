#include "model/project/ImageHeader.h"
#include "model/codec/PString.h"
#include "model/project/ProjectPaths.h"
#include "platform/FileResolver.h"
#include <QFile>

namespace {

constexpr int kNameAt = 445;
constexpr int kDateAt = 454;
constexpr int kTimeAt = 465;
constexpr int kVersionAt = 476;
constexpr int kHeaderSize = 482;

QString Field(const QByteArray& image, int at, int capacity)
{
    QByteArray field = image.mid(at, capacity + 1);
    field.resize(capacity + 1, '\0');
    return decodePString(field.constData(), capacity);
}

// The digits of a field in the form the compiler writes it ("dd/mm/yyyy",
// " hh:nn:ss "): '9' a digit, '/' a separator (any printable character but a
// digit), ' ' a blank.
bool HasForm(const QString& field, QLatin1StringView form)
{
    if (field.size() != form.size())
        return false;
    for (qsizetype i = 0; i < field.size(); ++i) {
        const QChar c = field[i];
        const bool digit = c >= u'0' && c <= u'9';
        const bool ok = form[i] == u'9'   ? digit
                        : form[i] == u' ' ? c == u' '
                                          : !digit && c.isPrint() && !c.isSpace();
        if (!ok)
            return false;
    }
    return true;
}

// A date or time field that does not hold one (erased flash, zeros, the bytes
// of an image without its header) is absent: empty, never its raw bytes.
QString FieldOfForm(const QByteArray& image, int at, QLatin1StringView form)
{
    const QString field = Field(image, at, int(form.size()));
    return HasForm(field, form) ? field : QString();
}

}   // namespace

std::optional<TImageHeader> ReadImageHeader(const QString& projectFile)
{
    QFile file(resolvePath(ProjectFolderFile(projectFile, ProjectName(projectFile), QStringLiteral(".BIN"))));
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    const QByteArray image = file.read(kHeaderSize);
    TImageHeader header{Field(image, kNameAt, kImageNameLength), FieldOfForm(image, kDateAt, QLatin1StringView("99/99/9999")),
                        FieldOfForm(image, kTimeAt, QLatin1StringView(" 99:99:99 ")), std::nullopt};
    if (file.size() == kHeaderSize)
        header.Version = Field(image, kVersionAt, 5);
    return header;
}

QString ShownTime(const QString& time) { return time.mid(1, 8) + QStringLiteral("  "); }

QString TImageHeader::ShownTime() const { return Time.isEmpty() ? QString() : ::ShownTime(Time); }
