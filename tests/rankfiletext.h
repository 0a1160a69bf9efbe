#pragma once

// The ranking file as the tests write and read it, known here alone and apart from
// the program's own code, so that a test tells the program's file from what it should
// be: twenty values, name and time of ranks 1 to 10, each in CP932 with byte k (counted
// from 1) raised by k modulo 256, each line ended by CR LF. A reader ends a line at a
// CR, skips one LF after it, and stops at byte 26. tests/display/rankfile.py is the
// same for the display cases.

#include <QByteArray>
#include <QByteArrayList>
#include <QString>
#include <QStringList>

#include <array>
#include <cstdlib>

#include <iconv.h>

inline QByteArray scrambled(const QByteArray &plain)
{
    QByteArray out = plain;
    for (qsizetype k = 0; k < out.size(); ++k)
        out[k] = char((quint8(out[k]) + k + 1) % 256);
    return out;
}

inline QByteArray unscrambled(const QByteArray &stored)
{
    QByteArray out = stored;
    for (qsizetype k = 0; k < out.size(); ++k)
        out[k] = char((quint8(out[k]) + 256 - (k + 1) % 256) % 256);
    return out;
}

// The text in CP932, through the C library's converter rather than the program's;
// a text that CP932 cannot hold is a fault of the test, which stops at once.
inline QByteArray cp932Of(const QString &text)
{
    const iconv_t converter = iconv_open("CP932", "UTF-8");
    if (converter == iconv_t(-1))
        std::abort();
    QByteArray utf8 = text.toUtf8();
    QByteArray out(utf8.size() * 2 + 1, '\0');
    char *in = utf8.data();
    char *to = out.data();
    size_t inLeft = size_t(utf8.size());
    size_t outLeft = size_t(out.size());
    const size_t result = iconv(converter, &in, &inLeft, &to, &outLeft);
    iconv_close(converter);
    if (result == size_t(-1))
        std::abort();
    out.truncate(out.size() - qsizetype(outLeft));
    return out;
}

// A file whose lines hold these unscrambled byte values.
inline QByteArray fileOf(const QByteArrayList &plainValues)
{
    QByteArray bytes;
    for (const QByteArray &value : plainValues)
        bytes += scrambled(value) + "\r\n";
    return bytes;
}

// A file whose lines hold these texts, in CP932.
inline QByteArray fileOfTexts(const QStringList &values)
{
    QByteArrayList plain;
    for (const QString &value : values)
        plain << cp932Of(value);
    return fileOf(plain);
}

// The twenty lines of a file as stored, still scrambled; missing ones empty.
inline std::array<QByteArray, 20> storedLinesOf(const QByteArray &file)
{
    std::array<QByteArray, 20> lines;
    qsizetype i = 0;
    int n = 0;
    while (n < 20 && i < file.size() && file[i] != 26) {
        if (file[i] == 13) {
            ++n;
            ++i;
            if (i < file.size() && file[i] == 10)
                ++i;
        } else {
            lines[std::size_t(n)] += file[i++];
        }
    }
    return lines;
}

// The twenty values of a file, unscrambled, as bytes.
inline QByteArrayList plainValuesOf(const QByteArray &file)
{
    QByteArrayList values;
    for (const QByteArray &line : storedLinesOf(file))
        values << unscrambled(line);
    return values;
}
