#include "lank.h"

#include "main.h"
#include "platform/error.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QSaveFile>

#include <iconv.h>

#include <cerrno>
#include <optional>
#include <vector>

// ---- CP932 at the file boundary --------------------------------------------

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
        if (cd_ == iconv_t(-1))
            throw AppError(QStringLiteral("文字コード CP932 を変換できません: %1").arg(qt_error_string(errno)));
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
        if (c == NoChar || c == OtherCode || (c >= RankFileByteEscape && c <= RankFileByteEscape + 0xFF))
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

QChar escaped(char byte) { return QChar(char16_t(RankFileByteEscape + quint8(byte))); }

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

// The bytes of a text, or the index of its first character that would not read back.
struct Encoded
{
    QByteArray bytes;
    qsizetype badIndex = -1;
};

Encoded cp932FromText(const QString &text)
{
    const Cp932 &t = cp932();
    Encoded out;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char16_t c = text[i].unicode();
        if (c >= RankFileByteEscape && c <= RankFileByteEscape + 0xFF) {
            out.bytes += char(c - RankFileByteEscape);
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

// ---- The file's layout -----------------------------------------------------

constexpr char CR = 13;
constexpr char LF = 10;
constexpr char EndOfFile = 26;
constexpr int ValueCount = 20;

QString shownInMessage(const QString &value)
{
    constexpr qsizetype Longest = 40;
    return value.size() <= Longest ? value : value.left(Longest) + QStringLiteral("…");
}

// The stored line of a value: scrambled, then CR LF. Throws AppError when reading
// would not give the value back.
QByteArray storedLine(const QString &value)
{
    const Encoded encoded = cp932FromText(value);
    if (encoded.badIndex >= 0) {
        const qsizetype i = encoded.badIndex;
        const bool pair = value[i].isHighSurrogate() && i + 1 < value.size() && value[i + 1].isLowSurrogate();
        throw AppError(QStringLiteral("'%1' には記録できない文字 '%2' があります")
                           .arg(shownInMessage(value), value.mid(i, pair ? 2 : 1)));
    }
    const QByteArray scrambled = TForm1::ScrambleText(encoded.bytes);
    // Reading ends a value at a CR and the file at byte 26; the scramble makes them
    // only at later positions, so the player's remedy is a shorter name.
    if (scrambled.contains(CR) || scrambled.contains(EndOfFile))
        throw AppError(QStringLiteral("'%1' は長すぎて記録できません").arg(shownInMessage(value)));
    return scrambled + "\r\n";
}

std::array<QByteArray, ValueCount> storedLines(const RankTable &table)
{
    std::array<QByteArray, ValueCount> lines;
    for (int n = 0; n < ValueCount; ++n) {
        const bool emptyName = n % 2 == 0 && table[n].isEmpty();
        lines[n] = storedLine(emptyName ? QStringLiteral("Nothing") : table[n]);
    }
    return lines;
}

} // namespace

RankTable rankValuesFromFileBytes(const QByteArray &bytes)
{
    qsizetype end = bytes.indexOf(EndOfFile);
    if (end < 0)
        end = bytes.size();
    RankTable values;
    qsizetype pos = 0;
    for (QString &value : values) {
        if (pos >= end)
            break;
        qsizetype cr = bytes.indexOf(CR, pos);
        if (cr < 0 || cr > end)
            cr = end;
        value = textFromCp932(TForm1::UnscrambleText(bytes.mid(pos, cr - pos)));
        pos = cr + 1;
        if (pos < end && bytes[pos] == LF)
            ++pos;
    }
    return values;
}

QByteArray rankFileBytesFromValues(const RankTable &table)
{
    QByteArray bytes;
    for (const QByteArray &line : storedLines(table))
        bytes += line;
    return bytes;
}

// ---- Reading and writing ---------------------------------------------------

namespace {

const QString InjectedReason = QStringLiteral("injected fault");

[[noreturn]] void failReading(const QString &reason)
{
    throw AppError(QStringLiteral("'%1' を読み込めません: %2").arg(QDir::toNativeSeparators(RankFileName), reason));
}

[[noreturn]] void failSaving(const QString &reason)
{
    throw AppError(QStringLiteral("'%1' を保存できません: %2").arg(QDir::toNativeSeparators(RankFileName), reason));
}

} // namespace

bool ReadRankFile(RankTable &table)
{
    if (!QFileInfo(RankFileName).isFile())
        return false;

    QFile file(RankFileName);
    if (InjectedRankFileFault.readStep == 0)
        failReading(InjectedReason);
    if (!file.open(QIODevice::ReadOnly))
        failReading(file.errorString());

    // Reading stops after the twentieth line or at byte 26: the rest is never used.
    QByteArray bytes;
    qsizetype lines = 0;
    while (lines < ValueCount) {
        if (InjectedRankFileFault.readStep == 1)
            failReading(InjectedReason);
        const QByteArray chunk = file.read(64 * 1024);
        if (file.error() != QFileDevice::NoError)
            failReading(file.errorString());
        if (chunk.isEmpty())
            break;
        bytes += chunk;
        if (chunk.contains(EndOfFile))
            break;
        lines += chunk.count(CR);
    }
    file.close();

    table = rankValuesFromFileBytes(bytes);
    return true;
}

void WriteRankFile(const RankTable &table)
{
    const std::array<QByteArray, ValueCount> lines = storedLines(table);

    // The new file replaces the old one only when complete; until then, and after any
    // failure, the old file stays as it was. Unbuffered, a full disk shows at its step.
    QSaveFile file(RankFileName);
    if (InjectedRankFileFault.saveStep == 0)
        failSaving(InjectedReason);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Unbuffered))
        failSaving(file.errorString());
    for (int n = 0; n < ValueCount; ++n) {
        if (InjectedRankFileFault.saveStep == n + 1)
            failSaving(InjectedReason);
        if (file.write(lines[n]) != lines[n].size())
            failSaving(file.errorString());
    }
    if (InjectedRankFileFault.saveStep == ValueCount + 1) {
        file.cancelWriting();
        file.commit();
        failSaving(InjectedReason);
    }
    if (!file.commit())
        failSaving(file.errorString());
}
