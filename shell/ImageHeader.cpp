/*
 * Reads the fixed-place text fields near the start of a project's .BIN image.
 */
#include "shell/ImageHeader.h"
#include "model/codec/PString.h"
#include "model/project/ProjectPaths.h"
#include "platform/FileResolver.h"
#include <QFile>

namespace {

// Each field is a length byte plus its capacity: 445 + 1 + 8 = 454, where the date begins.
constexpr int kNameAt = 445;
constexpr int kDateAt = 454;
constexpr int kTimeAt = 465;
constexpr int kVersionAt = 476;
constexpr int kHeaderSize = 482;

QString Field(const QByteArray& image, int at, int capacity)
{
    QByteArray field = image.mid(at, capacity + 1);
    // A file cut short yields zero bytes here, so the decoder still gets a full field.
    field.resize(capacity + 1, '\0');
    return decodePString(field.constData(), capacity);
}

}   // namespace

std::optional<TImageHeader> ReadImageHeader(const QString& projectFile)
{
    QFile file(resolvePath(ProjectFolderFile(projectFile, ProjectName(projectFile), QStringLiteral(".BIN"))));
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    const QByteArray image = file.read(kHeaderSize);
    TImageHeader header{Field(image, kNameAt, 8), Field(image, kDateAt, 10), Field(image, kTimeAt, 10), std::nullopt};
    // Only an image of exactly 482 bytes has its version read.
    if (file.size() == kHeaderSize)
        header.Version = Field(image, kVersionAt, 5);
    return header;
}

QString ShownTime(const QString& time) { return time.mid(1, 8) + QStringLiteral("  "); }
