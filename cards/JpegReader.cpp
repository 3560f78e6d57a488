/*
 * Reads a JPEG file into memory and decodes it with libjpeg into a 24-bit RGB image. ReadGfxJpeg
 * looks the name up in the program's GFX folder and passes it to ReadJpeg, which returns a null
 * image when opening, reading or decoding fails.
 */
#include "cards/JpegReader.h"

#include "platform/FileResolver.h"
#include "platform/ProgramFolder.h"

#include <QFile>
#include <csetjmp>
#include <cstdio>
#include <vector>

#include <jpeglib.h>

namespace cards {

namespace {

// libjpeg's error manager, made to return: an error jumps back to the reader,
// a warning is remembered.
struct ErrorManager {
    // Must stay the first member: libjpeg hands back a pointer to base, and the callbacks cast it
    // to the whole ErrorManager.
    jpeg_error_mgr base;
    std::jmp_buf back;
    bool warned;
};

void onError(j_common_ptr info)
{
    std::longjmp(reinterpret_cast<ErrorManager*>(info->err)->back, 1);
}

void onMessage(j_common_ptr info, int level)
{
    // libjpeg gives warnings a negative level and trace messages zero or more.
    if (level < 0)
        reinterpret_cast<ErrorManager*>(info->err)->warned = true;
}

// Decodes the bytes into rgb (width x height x 3). Kept free of objects with
// destructors between the jump's two ends.
bool decode(const unsigned char* data, unsigned long size, std::vector<unsigned char>& rgb, int& width, int& height)
{
    jpeg_decompress_struct info;
    ErrorManager errors;
    info.err = jpeg_std_error(&errors.base);
    errors.base.error_exit = onError;
    errors.base.emit_message = onMessage;
    errors.warned = false;
    // Set before the first decompressor call; a libjpeg error returns here with 1.
    if (setjmp(errors.back)) {
        jpeg_destroy_decompress(&info);
        return false;
    }
    jpeg_create_decompress(&info);
    jpeg_mem_src(&info, data, size);
    jpeg_read_header(&info, TRUE);
    // Has to come after the header, which sets the default, and before the start. Greyscale files
    // thus also give 3 bytes a pixel.
    info.out_color_space = JCS_RGB;
    jpeg_start_decompress(&info);
    width = int(info.output_width);
    height = int(info.output_height);
    rgb.resize(size_t(width) * size_t(height) * 3);
    while (info.output_scanline < info.output_height) {
        JSAMPROW row = rgb.data() + size_t(info.output_scanline) * size_t(width) * 3;
        jpeg_read_scanlines(&info, &row, 1);
    }
    jpeg_finish_decompress(&info);
    jpeg_destroy_decompress(&info);
    // A truncated file may decode with just a warning, and is refused too.
    return !errors.warned;
}

} // namespace

QImage ReadJpeg(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    const QByteArray bytes = file.readAll();
    if (bytes.isEmpty())
        return {};
    std::vector<unsigned char> rgb;
    int width = 0, height = 0;
    if (!decode(reinterpret_cast<const unsigned char*>(bytes.constData()), (unsigned long)bytes.size(), rgb, width, height))
        return {};
    QImage image(width, height, QImage::Format_RGB888);
    // QImage pads its lines to 4 bytes: at width 5, 15 bytes go into a 16-byte line, so one block
    // copy would skew the picture.
    for (int y = 0; y < height; ++y)
        std::copy_n(rgb.data() + size_t(y) * size_t(width) * 3, size_t(width) * 3, image.scanLine(y));
    return image;
}

QImage ReadGfxJpeg(const QString& fileName)
{
    return ReadJpeg(resolvePath(programFolder() + QStringLiteral("/GFX/") + fileName));
}

} // namespace cards
