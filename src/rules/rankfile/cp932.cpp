// CP932 for the ranking file's names: decoding and encoding through iconv, every byte kept.

#include "rankfile/cp932.h"

#include "base/error.h"

#include <QCoreApplication>
#include <QHash>

#include <iconv.h>

#include <array>
#include <cerrno>
#include <optional>
#include <vector>

namespace {

// Noncharacters, which no CP932 code decodes to.
constexpr char16_t NoChar = 0xFFFF;
constexpr char16_t OtherCode = 0xFFFE; // a code of a character that CP932 writes another way

// The file holds CP932 bytes, as on a Japanese Windows system, so that it moves between
// the two unchanged. Only codes that CP932 writes back the same decode to characters:
// any bytes, read and written again, stay the same bytes.
struct Cp932
{
    std::array<char16_t, 256> single{};
    std::vector<char16_t> pair = std::vector<char16_t>(65536, NoChar); // lead * 256 + trail
    QHash<char16_t, QByteArray> bytes;
};

class Iconv
{
public:
    Iconv(const char *to, const char *from) : cd_(iconv_open(to, from))
    {
        if (cd_ == iconv_t(-1)) // NOLINT(performance-no-int-to-ptr): iconv's own failure value
            throw AppError(QCoreApplication::translate("RankFile", "Cannot convert text to CP932: %1").arg(systemReason(errno)));
    }
    ~Iconv() { iconv_close(cd_); }
    Iconv(const Iconv &) = delete;
    Iconv &operator=(const Iconv &) = delete;

    // The whole input converted, or nothing when iconv refuses any of it.
    std::optional<QByteArray> operator()(QByteArray in) const
    {
        iconv(cd_, nullptr, nullptr, nullptr, nullptr);
        char out[16];
        char *inPtr = in.data();
        size_t inLeft = size_t(in.size());
        char *outPtr = out;
        size_t outLeft = sizeof out;
        if (iconv(cd_, &inPtr, &inLeft, &outPtr, &outLeft) == size_t(-1) || inLeft != 0)
            return std::nullopt;
        return QByteArray(out, outPtr - out);
    }

private:
    iconv_t cd_;
};

Cp932 buildCp932()
{
    const Iconv decode("UTF-16LE", "CP932");
    const Iconv encode("CP932", "UTF-16LE");
    Cp932 table;

    // The one UTF-16 unit that these bytes decode to, when it encodes back to them.
    auto character = [&](const QByteArray &code) -> char16_t {
        const std::optional<QByteArray> unit = decode(code);
        if (!unit || unit->size() != 2)
            return NoChar;
        const char16_t c = char16_t(quint8(unit->at(0)) | quint8(unit->at(1)) << 8);
        if (c == NoChar || c == OtherCode || (c >= Cp932ByteEscape && c <= Cp932ByteEscape + 0xFF))
            return NoChar;
        return encode(*unit) == code ? c : OtherCode;
    };

    for (int b = 0; b < 256; ++b) {
        const QByteArray code(1, char(b));
        const char16_t c = character(code);
        table.single[b] = c == OtherCode ? NoChar : c;
        if (table.single[b] != NoChar)
            table.bytes.insert(table.single[b], code);
    }
    for (int lead = 0; lead < 256; ++lead) {
        if (table.single[lead] != NoChar)
            continue;
        for (int trail = 0; trail < 256; ++trail) {
            const char pairBytes[] = {char(lead), char(trail)};
            const QByteArray code(pairBytes, 2);
            const char16_t c = character(code);
            table.pair[lead * 256 + trail] = c;
            if (c != NoChar && c != OtherCode)
                table.bytes.insert(c, code);
        }
    }
    return table;
}

const Cp932 &cp932()
{
    static const Cp932 table = buildCp932();
    return table;
}

QChar escaped(char byte) { return QChar(char16_t(Cp932ByteEscape + quint8(byte))); }

} // namespace

// Never fails: a byte that starts no CP932 character, and both bytes of a code that
// CP932 writes another way, become escape characters.
QString textFromCp932(const QByteArray &bytes)
{
    const Cp932 &t = cp932();
    QString text;
    text.reserve(bytes.size());
    for (qsizetype i = 0; i < bytes.size();) {
        const quint8 b = quint8(bytes[i]);
        const char16_t pair = i + 1 < bytes.size() ? t.pair[b * 256 + quint8(bytes[i + 1])] : NoChar;
        if (t.single[b] != NoChar) {
            text += QChar(t.single[b]);
            ++i;
        } else if (pair == OtherCode) {
            text += escaped(bytes[i]);
            text += escaped(bytes[i + 1]);
            i += 2;
        } else if (pair != NoChar) {
            text += QChar(pair);
            i += 2;
        } else {
            text += escaped(bytes[i]);
            ++i;
        }
    }
    return text;
}

Cp932Encoded cp932FromText(const QString &text)
{
    const Cp932 &t = cp932();
    Cp932Encoded out;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char16_t c = text[i].unicode();
        if (c >= Cp932ByteEscape && c <= Cp932ByteEscape + 0xFF) {
            out.bytes += char(c - Cp932ByteEscape);
        } else if (const auto it = t.bytes.constFind(c); it != t.bytes.cend()) {
            out.bytes += *it;
        } else {
            out.badIndex = i;
            return out;
        }
    }
    // Escape characters next to each other or to text can form another code.
    const QString back = textFromCp932(out.bytes);
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (i >= back.size() || back[i] != text[i]) {
            out.badIndex = i;
            return out;
        }
    }
    return out;
}

QString toCp932Forms(QString text)
{
    // Input methods type these; CP932 has the character under another code point.
    static constexpr std::pair<char16_t, char16_t> Forms[] = {
        {0x301C, 0xFF5E}, // 〜 to ～
        {0x2212, 0xFF0D}, // − to －
        {0x2016, 0x2225}, // ‖ to ∥
        {0x2014, 0x2015}, // — to ―
        {0x00A2, 0xFFE0}, // ¢ to ￠
        {0x00A3, 0xFFE1}, // £ to ￡
        {0x00AC, 0xFFE2}, // ¬ to ￢
        {0x00A5, 0xFFE5}, // ¥ to ￥
    };
    for (QChar &c : text)
        for (const auto &[typed, stored] : Forms)
            if (c.unicode() == typed)
                c = QChar(stored);
    return text;
}
