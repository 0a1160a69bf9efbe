// The texts that more than one room gives an AppError.

#include "base/error.h"

#include <QCoreApplication>
#include <QDir>

#include <cerrno>

// Builds the texts that tell the player why something failed. systemReason turns an errno value
// into a reason, cannotReadMessage sets a reason beside the path, and asSentence closes a text
// with a fitting full stop; none calls another, so callers combine them.
QString cannotReadMessage(const QString &path, const QString &reason)
{
    // One arg() call fills both places at once, so a "%2" within the path stays as it is.
    return QCoreApplication::translate("Error", "Cannot read '%1': %2").arg(QDir::toNativeSeparators(path), reason);
}

QString systemReason(int error)
{
    switch (error) {
    case EACCES:
    case EPERM: return QCoreApplication::translate("Error", "permission denied");
    case ENOENT: return QCoreApplication::translate("Error", "no such file or folder");
    case ENOSPC: return QCoreApplication::translate("Error", "the disk is full");
    case EDQUOT: return QCoreApplication::translate("Error", "your disk quota is used up");
    case EROFS: return QCoreApplication::translate("Error", "the disk is read-only");
    case EISDIR: return QCoreApplication::translate("Error", "it is a folder");
    case ENOTDIR: return QCoreApplication::translate("Error", "a part of the path is not a folder");
    case EFBIG: return QCoreApplication::translate("Error", "the file is too large");
    case EIO: return QCoreApplication::translate("Error", "the disk could not be read or written");
    case ELOOP: return QCoreApplication::translate("Error", "too many links on the way");
    case ENAMETOOLONG: return QCoreApplication::translate("Error", "the name is too long");
    case ENOMEM: return QCoreApplication::translate("Error", "not enough memory");
    case EMFILE:
    case ENFILE: return QCoreApplication::translate("Error", "too many files are open");
    // Given -1, Qt would describe the current errno instead.
    default: return qt_error_string(error);
    }
}

QString asSentence(const QString &text)
{
    // back() needs a non-empty string.
    if (text.isEmpty())
        return text;
    const QChar last = text.back();
    // Tested before the range check below, as U+3002 would otherwise get a second 「。」.
    if (QStringView(u".!?\u3002\uFF01\uFF1F").contains(last))
        return text;
    // Kana, kanji, and the Japanese signs and full-width forms all lie from U+3000 up.
    if (last.unicode() >= 0x3000)
        return text + QChar(0x3002);
    // Compares code points: "full" ends in 0x6C, above 0x2E, and gains a stop; ")" is 0x29 and
    // does not.
    if (last > QLatin1Char('.'))
        return text + QLatin1Char('.');
    return text;
}
