#pragma once
// The one JPEG reader of the card library: decodes a baseline or progressive
// JPEG file through libjpeg-turbo into 8-bit RGB pixels. A file that is
// missing, truncated or damaged gives no picture (a null image); libjpeg's
// errors come back here instead of ending the process, and its warnings (a
// premature end of data, for one) count as damage.
#include <QImage>
#include <QString>

namespace cards {

QImage ReadJpeg(const QString& path);

// The GFX/ picture of that name beside the program, decoded; null when absent or damaged.
QImage ReadGfxJpeg(const QString& fileName);

} // namespace cards
