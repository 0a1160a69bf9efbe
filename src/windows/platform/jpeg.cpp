// The JPEG decoder of the pictures.

#include "platform/jpeg.h"

#include "base/error.h"

#include <QCoreApplication>
#include <QFile>

#include <cerrno>
#include <csetjmp>
#include <cstdio> // jpeglib.h needs FILE and size_t declared first

#include <jpeglib.h>
#include <jerror.h> // after jpeglib.h: which messages exist depends on its settings

namespace {

// Far larger than any picture the program shows; refusing more keeps a damaged
// header from asking for gigabytes.
constexpr long long MaxPixels = 1LL << 25;

// One decoding: libjpeg's state and an error manager whose error_exit jumps
// back to decodeInto() instead of ending the process, as libjpeg's own does.
// It lives in the caller's frame, so nothing in it is lost by the jump.
struct Decoding
{
    jpeg_error_mgr err; // first, so libjpeg's pointer to it is a pointer to the whole
    std::jmp_buf jump;
    char message[JMSG_LENGTH_MAX];
    jpeg_decompress_struct cinfo;
};

[[noreturn]] void failWithLibraryMessage(j_common_ptr cinfo)
{
    auto *d = reinterpret_cast<Decoding *>(cinfo->err);
    (*cinfo->err->format_message)(cinfo, d->message);
    std::longjmp(d->jump, 1);
}

// Warnings that mean the picture's data is damaged or cut short. libjpeg carries
// on after them and fills what is missing with grey; we refuse the picture.
bool isDamageWarning(int code)
{
    switch (code) {
    case JWRN_JPEG_EOF:
    case JWRN_HIT_MARKER:
    case JWRN_HUFF_BAD_CODE:
#if JPEG_LIB_VERSION >= 70 || defined(D_ARITH_CODING_SUPPORTED) || defined(C_ARITH_CODING_SUPPORTED)
    case JWRN_ARITH_BAD_CODE:
#endif
    case JWRN_MUST_RESYNC:
    case JWRN_EXTRANEOUS_DATA:
    case JWRN_NOT_SEQUENTIAL:
    case JWRN_BOGUS_PROGRESSION:
    case JWRN_TOO_MUCH_DATA:
        return true;
    default:
        return false;
    }
}

// Level -1 is a warning, higher levels are trace output; neither is printed.
void onMessage(j_common_ptr cinfo, int level)
{
    if (level < 0 && isDamageWarning(cinfo->err->msg_code))
        failWithLibraryMessage(cinfo);
}

enum class Outcome { Decoded, LibraryError, Cmyk, TooLarge, NoMemory };

// Everything that can leave by longjmp happens in this frame, and no object with
// a destructor lives in it: `image` belongs to the caller, and the QImage that is
// assigned to it is a temporary gone before the next libjpeg call. After a
// LibraryError the library's text is in d.message.
Outcome decodeInto(const QByteArray &bytes, QImage &image, Decoding &d)
{
    jpeg_decompress_struct &cinfo = d.cinfo;
    cinfo.err = jpeg_std_error(&d.err);
    d.err.error_exit = failWithLibraryMessage;
    d.err.emit_message = onMessage;
    if (setjmp(d.jump)) {
        jpeg_destroy_decompress(&cinfo); // frees whatever the library had allocated
        return Outcome::LibraryError;
    }
    jpeg_create_decompress(&cinfo);
    jpeg_mem_src(&cinfo, reinterpret_cast<const unsigned char *>(bytes.constData()),
                 static_cast<unsigned long>(bytes.size()));
    jpeg_read_header(&cinfo, TRUE);

    Outcome outcome = Outcome::Decoded;
    if (cinfo.jpeg_color_space == JCS_CMYK || cinfo.jpeg_color_space == JCS_YCCK) {
        outcome = Outcome::Cmyk;
    } else if (static_cast<long long>(cinfo.image_width) * cinfo.image_height > MaxPixels) {
        outcome = Outcome::TooLarge;
    } else {
        cinfo.out_color_space = JCS_RGB; // grey pictures come out as grey RGB
        jpeg_start_decompress(&cinfo);
        image = QImage(int(cinfo.output_width), int(cinfo.output_height), QImage::Format_RGB888);
        if (image.isNull()) {
            outcome = Outcome::NoMemory;
        } else {
            while (cinfo.output_scanline < cinfo.output_height) {
                JSAMPROW row = image.scanLine(int(cinfo.output_scanline));
                jpeg_read_scanlines(&cinfo, &row, 1);
            }
            // Reads on to the end marker, so a picture cut short fails here at the latest.
            jpeg_finish_decompress(&cinfo);
        }
    }
    jpeg_destroy_decompress(&cinfo);
    return outcome;
}

// Decodes into `image`; returns why not when the bytes are no whole JPEG picture.
QString decodeFailure(const QByteArray &bytes, QImage &image)
{
    Decoding d{}; // zeroed, so that cleaning up after a failed start is safe
    switch (decodeInto(bytes, image, d)) {
    case Outcome::Decoded: return {};
    case Outcome::LibraryError: return QString::fromLatin1(d.message);
    case Outcome::Cmyk: return QCoreApplication::translate("Picture", "CMYK pictures are not supported");
    case Outcome::TooLarge: return QCoreApplication::translate("Picture", "the picture is too large");
    case Outcome::NoMemory: return systemReason(ENOMEM);
    }
    return {};
}

} // namespace

QImage decodeJpeg(const QByteArray &bytes)
{
    QImage image;
    const QString failure = decodeFailure(bytes, image);
    if (!failure.isEmpty())
        throw AppError(QCoreApplication::translate("Picture", "Cannot read the picture: %1").arg(failure));
    return image;
}

QImage loadJpeg(const QString &path)
{
    QFile file(path);
    QByteArray bytes;
    if (file.open(QIODevice::ReadOnly))
        bytes = file.readAll();
    QString failure = file.error() != QFileDevice::NoError ? file.errorString() : QString();
    QImage image;
    if (failure.isEmpty())
        failure = decodeFailure(bytes, image);
    if (!failure.isEmpty())
        throw AppError(cannotReadMessage(path, failure));
    return image;
}
