// Decoding the program's pictures, refusing damaged ones without ending the
// program, and the picture control that shows them.

#include "base/error.h"
#include "platform/jpeg.h"
#include "platform/picture.h"
#include "testmain.h"

#include <QFile>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio> // jpeglib.h needs FILE and size_t declared first
#include <cstdlib>

#include <jpeglib.h>

namespace {

// A resource that cannot be opened ends the whole test run through qFatal, so callers never have
// to check for a missing picture.
QByteArray resourceBytes(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        qFatal("cannot read %s", qPrintable(path));
    return file.readAll();
}

// Offset of the first marker 0xFF `code` in the picture's headers.
qsizetype markerAt(const QByteArray &jpeg, unsigned char code)
{
    // Searches for the two-byte pair and gives -1 when it is absent, which is why the data
    // function checks its offsets to be above zero.
    return jpeg.indexOf(QByteArray("\xFF") + char(code));
}

// The entropy-coded data starts right after the start-of-scan header.
qsizetype scanDataAt(const QByteArray &jpeg)
{
    const qsizetype sos = markerAt(jpeg, 0xDA);
    // The two bytes after the marker hold the header's length, high byte first, and count
    // themselves. With 00 0C there, the data starts at sos + 2 + 12. The uchar casts keep bytes
    // from 0x80 up from turning negative.
    return sos + 2 + (uchar(jpeg[sos + 2]) << 8 | uchar(jpeg[sos + 3]));
}

// Takes its own copy and overwrites as many bytes as it puts in, so the original stays whole and
// later offsets do not shift.
QByteArray patched(QByteArray bytes, qsizetype at, const QByteArray &with)
{
    return bytes.replace(at, with.size(), with);
}

// A small, valid four-channel (CMYK) JPEG, which the program does not show.
QByteArray cmykJpeg()
{
    jpeg_compress_struct cinfo;
    jpeg_error_mgr err;
    // The error handler has to be in place before jpeg_create_compress, which may already report
    // through it.
    cinfo.err = jpeg_std_error(&err);
    jpeg_create_compress(&cinfo);
    unsigned char *buffer = nullptr;
    unsigned long size = 0;
    // With a null buffer and size 0 the library allocates the memory itself, and the caller must
    // free it.
    jpeg_mem_dest(&cinfo, &buffer, &size);
    cinfo.image_width = 8;
    cinfo.image_height = 8;
    cinfo.input_components = 4;
    cinfo.in_color_space = JCS_CMYK;
    // The defaults depend on the input colour space, so that is set first.
    jpeg_set_defaults(&cinfo);
    jpeg_start_compress(&cinfo, TRUE);
    unsigned char line[8 * 4] = {};
    JSAMPROW row = line;
    while (cinfo.next_scanline < cinfo.image_height)
        jpeg_write_scanlines(&cinfo, &row, 1);
    jpeg_finish_compress(&cinfo);
    jpeg_destroy_compress(&cinfo);
    // Copies the bytes out, since the library's buffer is freed next.
    QByteArray bytes(reinterpret_cast<const char *>(buffer), qsizetype(size));
    std::free(buffer);
    return bytes;
}

int grey(const QImage &image, int x, int y)
{
    const QRgb p = image.pixel(x, y);
    return (qRed(p) + qGreen(p) + qBlue(p)) / 3;
}

// Light grey, every row alike, and across a row some forty darker stripes: the
// stripes, whether in the picture itself or stretched on screen.
void verifyStripes(const QImage &image)
{
    // Once every row is known to equal row 0, scanning that row alone is enough below.
    for (int y = 1; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            QCOMPARE(image.pixel(x, y), image.pixel(x, 0));
    int stripes = 0, darkest = 255, lightest = 0;
    bool inStripe = false;
    for (int x = 0; x < image.width(); ++x) {
        const int g = grey(image, x, 0);
        darkest = std::min(darkest, g);
        lightest = std::max(lightest, g);
        // Counts a stripe only on entering it: greys 240, 210, 212, 238, 208 make two. The limit
        // 226 lies between the darkest and lightest ranges checked below.
        if (g < 226 && !inStripe)
            ++stripes;
        inStripe = g < 226;
    }
    QVERIFY2(stripes >= 40, qPrintable(QString::number(stripes)));
    QVERIFY(darkest >= 200 && darkest <= 220);
    QVERIFY(lightest >= 232 && lightest <= 245);
}

} // namespace

class TestJpeg : public QObject
{
    Q_OBJECT

private slots:
    void thePicturesDecodeAtTheirSizes()
    {
        const QImage stripes = loadJpeg(QStringLiteral(":/stripes.jpg"));
        QCOMPARE(stripes.size(), QSize(139, 238));
        verifyStripes(stripes);

        const QImage logo = loadJpeg(QStringLiteral(":/logo.jpg"));
        QCOMPARE(logo.size(), QSize(60, 30));
        // Tiles in the board's colours: lime first, the last place left free.
        const QRgb lime = logo.pixel(7, 7), free = logo.pixel(52, 22);
        // JPEG is lossy, so the colours are checked within bounds, not exactly.
        QVERIFY(qGreen(lime) > 240 && qRed(lime) < 16 && qBlue(lime) < 16);
        QVERIFY(qGreen(free) < 100 && qRed(free) < 100 && qBlue(free) < 100);
    }

    void aDamagedPictureIsAnError_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("reason");
        const QByteArray good = resourceBytes(QStringLiteral(":/stripes.jpg"));
        const qsizetype scan = scanDataAt(good);
        const qsizetype sof = markerAt(good, 0xC0);
        const qsizetype sos = markerAt(good, 0xDA);
        // With the headers in the first quarter, the cuts and patches at or beyond the middle are
        // sure to fall in the picture data.
        QVERIFY(scan > 0 && sof > 0 && sos > 0 && scan < good.size() / 4);

        QTest::newRow("empty") << QByteArray() << "Empty input file";
        QTest::newRow("not a JPEG") << QByteArray("Tilvaro\r\n0:01:23.4\r\n") << "Not a JPEG file";
        QTest::newRow("cut after the headers") << good.left(scan) << "Premature end of JPEG file";
        QTest::newRow("cut half way") << good.left(good.size() / 2) << "Premature end of JPEG file";
        // Takes off just the end marker. libjpeg only warns of this and fills in the rest, so the
        // row holds decodeJpeg to treating warnings as errors.
        QTest::newRow("cut two bytes before the end") << good.chopped(2) << "Premature end of JPEG file";
        QTest::newRow("end marker inside the picture data")
            << patched(good, (scan + good.size()) / 2, "\xFF\xD9") << "premature end of data segment";
        // The marker and the length take two bytes each, so the precision is at offset 4, followed
        // by height and width from offset 5.
        QTest::newRow("12-bit precision in the frame header")
            << patched(good, sof + 4, "\x0C") << "Unsupported JPEG data precision 12";
        // Offset 4 holds the number of components, and offset 5 the first one's identifier.
        QTest::newRow("unknown component in the scan header")
            << patched(good, sos + 5, "\x09") << "Invalid component ID 9";
        // 0xEA60 is 60000, written once for the height and once for the width.
        QTest::newRow("60000 x 60000 in the frame header")
            << patched(good, sof + 5, "\xEA\x60\xEA\x60") << "the picture is too large";
        QTest::newRow("CMYK") << cmykJpeg() << "CMYK";
    }

    void aDamagedPictureIsAnError()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(QString, reason);
        try {
            decodeJpeg(bytes);
            QFAIL("decoded");
        } catch (const AppError &e) {
            QVERIFY2(e.message().startsWith(QStringLiteral("Cannot read the picture: ")), qPrintable(e.message()));
            QVERIFY2(e.message().contains(reason), qPrintable(e.message()));
        }
    }

    void aFileThatCannotBeShownIsNamed()
    {
        QTemporaryDir dir;
        const QString missing = dir.filePath(QStringLiteral("missing.jpg"));
        const QString damaged = dir.filePath(QStringLiteral("damaged.jpg"));
        QFile file(damaged);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(resourceBytes(QStringLiteral(":/logo.jpg")).left(700));
        file.close();

        // The first path fails on opening, the second on decoding; both messages must name the
        // file.
        for (const QString &path : {missing, damaged}) {
            try {
                loadJpeg(path);
                QFAIL("loaded");
            } catch (const AppError &e) {
                QVERIFY2(e.message().startsWith(QStringLiteral("Cannot read '%1': ").arg(path)),
                         qPrintable(e.message()));
            }
        }
    }

    void aPictureShowsItsSourceStretched()
    {
        Picture picture;
        // setProperty returns true only for a declared property, so this also proves that "source"
        // is one.
        QVERIFY(picture.setProperty("source", QStringLiteral(":/stripes.jpg"))); // as a layout sets it
        QCOMPARE(picture.source(), QStringLiteral(":/stripes.jpg"));
        picture.resize(250, 301);
        const QImage shown = picture.grab().toImage();
        QCOMPARE(shown.size(), QSize(250, 301));
        verifyStripes(shown);

        // A second control of the same picture shares the image decoded for the first.
        Picture again;
        again.setSource(QStringLiteral(":/stripes.jpg"));
        // Equal keys mean shared image data; a second decoding would give equal pixels under
        // another key.
        QCOMPARE(again.picture().cacheKey(), picture.picture().cacheKey());
    }

    void aPictureThatCannotBeLoadedKeepsWhatItShowed()
    {
        Picture picture;
        picture.setSource(QStringLiteral(":/logo.jpg"));
        // The failed load must leave both the source name and the image as they were.
        QVERIFY_THROWS_EXCEPTION(AppError, picture.setSource(QStringLiteral(":/missing.jpg")));
        QCOMPARE(picture.source(), QStringLiteral(":/logo.jpg"));
        QCOMPARE(picture.picture().size(), QSize(60, 30));
    }
};

TILVARO_TEST_MAIN(TestJpeg)
#include "test_jpeg.moc"
