// The JPEG reader against djpeg (libjpeg-turbo-progs) as the oracle: every
// pixel of our decoding equals djpeg's for the CANopen pictures, baseline and
// progressive; truncated, empty, foreign and missing files give no picture
// and end nothing.
#include "cards/JpegReader.h"
#include "tests/support/TestSupport.h"

#include <QProcess>
#include <QStandardPaths>

using namespace cards;

namespace {

// Checks ReadJpeg against a second decoder run as a child process. Oracle turns the PPM output
// into a size and packed RGB bytes, and ExpectSamePixels compares them with the QImage row by row.
// One test feeds it the shipped pictures and progressive copies made on the spot; the other needs
// no outside program and only expects null images.
class JpegTest : public QuilderTest {
protected:
    static QString Tool(const char* name) { return QStandardPaths::findExecutable(QString::fromLatin1(name)); }

    // djpeg's pixels of the file (PPM), as width, height and RGB bytes.
    static bool Oracle(const QString& file, int& width, int& height, QByteArray& rgb)
    {
        QProcess djpeg;
        djpeg.start(Tool("djpeg"), {QStringLiteral("-pnm"), file});
        // waitForFinished is also false when the program could not be started, so a missing djpeg
        // ends here as well as one that runs over ten seconds.
        if (!djpeg.waitForFinished(10000) || djpeg.exitCode() != 0)
            return false;
        const QByteArray ppm = djpeg.readAllStandardOutput();
        // "P6\n<w> <h>\n255\n" then the pixels.
        const QList<QByteArray> head = ppm.left(64).split('\n');
        // Three header lines and the start of the pixels make four parts. Pixel bytes that happen
        // to equal a newline only add parts after the third.
        if (head.size() < 4 || head[0] != "P6" || head[2] != "255")
            return false;
        const QList<QByteArray> size = head[1].split(' ');
        width = size[0].toInt();
        height = size[1].toInt();
        // The 3 stands for the newlines that split removed: "P6", "640 480" and "255" give 2 + 7 +
        // 3 + 3, so the pixels start at byte 15.
        const qsizetype start = head[0].size() + head[1].size() + head[2].size() + 3;
        rgb = ppm.mid(start);
        return rgb.size() == qsizetype(width) * height * 3;
    }

    static void ExpectSamePixels(const QString& file)
    {
        SCOPED_TRACE(file.toStdString());
        int width = 0, height = 0;
        QByteArray rgb;
        // A failed ASSERT leaves only this helper; the calling test goes on with its next
        // statement.
        ASSERT_TRUE(Oracle(file, width, height, rgb));
        const QImage image = ReadJpeg(file);
        ASSERT_FALSE(image.isNull());
        ASSERT_EQ(image.width(), width);
        ASSERT_EQ(image.height(), height);
        int differences = 0;
        // Whole-buffer comparison would not work: QImage pads its scan lines to four bytes, PPM
        // does not. At width 5 a row is 16 bytes against 15. The size checks above keep both reads
        // in range.
        for (int y = 0; y < height; ++y)
            differences += memcmp(image.constScanLine(y), rgb.constData() + qsizetype(y) * width * 3, size_t(width) * 3) != 0;
        EXPECT_EQ(differences, 0) << "rows that differ from djpeg's";
    }
};

} // namespace

TEST_F(JpegTest, OurPixelsAreDjpegsPixels)
{
    if (Tool("djpeg").isEmpty() || Tool("cjpeg").isEmpty())
        GTEST_FAIL() << "djpeg and cjpeg (libjpeg-turbo-progs, scripts/deps) are needed";
    for (const char* name : {"CanLocal.jpg", "CanDistant.jpg"}) {
        const QString file = sourcePath(QStringLiteral("assets/GFX/") + QString::fromLatin1(name));
        ExpectSamePixels(file);
        // The same picture progressive, made by cjpeg from djpeg's pixels.
        QProcess djpeg, cjpeg;
        // The pipe is set up before either process starts; cjpeg gets no input file name and so
        // reads the pixels from its standard input.
        djpeg.setStandardOutputProcess(&cjpeg);
        const QString progressive = path(QStringLiteral("progressive.jpg"));
        cjpeg.setStandardOutputFile(progressive);
        djpeg.start(Tool("djpeg"), {QStringLiteral("-pnm"), file});
        cjpeg.start(Tool("cjpeg"), {QStringLiteral("-progressive"), QStringLiteral("-quality"), QStringLiteral("75")});
        // The progressive file is complete only once cjpeg has ended, so both are waited for
        // before it is read.
        ASSERT_TRUE(djpeg.waitForFinished(10000) && cjpeg.waitForFinished(10000));
        ExpectSamePixels(progressive);
    }
}

TEST_F(JpegTest, ADamagedFileGivesNoPicture)
{
    const QByteArray whole = readFile(sourcePath(QStringLiteral("assets/GFX/CanLocal.jpg")));
    // The size floor keeps the cuts below distinct. The scrambled case overwrites 64 bytes from
    // the middle and keeps the length: of 1000 bytes, 500 to 563 become FF.
    ASSERT_GT(whole.size(), 200);
    struct Case {
        const char* name;
        QByteArray bytes;
    } cases[] = {
        {"truncated in the data", whole.left(whole.size() / 2)},
        {"truncated in the header", whole.left(40)},
        {"empty", QByteArray()},
        {"not a JPEG", QByteArray("BM this is no picture at all")},
        {"data scrambled", whole.left(whole.size() / 2) + QByteArray(64, '\xFF') + whole.mid(whole.size() / 2 + 64)},
    };
    for (const Case& c : cases) {
        const QString file = path(QStringLiteral("bad.jpg"));
        writeFile(file, c.bytes);
        EXPECT_TRUE(ReadJpeg(file).isNull()) << c.name;
    }
    EXPECT_TRUE(ReadJpeg(path(QStringLiteral("missing.jpg"))).isNull());
}
