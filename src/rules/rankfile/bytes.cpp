// The ranking file's bytes: the scramble, the layout of twenty lines and the size rule.

#include "rankfile/bytes.h"

#include "base/error.h"

#include <QCoreApplication>

#include <algorithm>
#include <array>

namespace {

constexpr char CR = 13;
constexpr char LF = 10;
constexpr char EndOfFile = 26;
constexpr int ValueCount = 20;

QString shownInMessage(const QString &value)
{
    constexpr qsizetype Longest = 40;
    return value.size() <= Longest ? value : value.left(Longest) + QStringLiteral("…");
}

QString tooLongMessage(const QString &value)
{
    return QCoreApplication::translate("RankFile", "'%1' is too long to be kept").arg(shownInMessage(value));
}

// The stored line of a value, scrambled, then CR LF; or, when reading would not give
// the value back, why not.
struct StoredLine
{
    QByteArray line;
    QString fault;
};

StoredLine storedLine(const QString &value)
{
    const Cp932Encoded encoded = cp932FromText(value);
    if (encoded.badIndex >= 0) {
        const qsizetype i = encoded.badIndex;
        const bool pair = value[i].isHighSurrogate() && i + 1 < value.size() && value[i + 1].isLowSurrogate();
        return {{}, QCoreApplication::translate("RankFile", "'%1' holds the character '%2', which cannot be kept")
                        .arg(shownInMessage(value), value.mid(i, pair ? 2 : 1))};
    }
    const QByteArray scrambled = scrambleText(encoded.bytes);
    // Reading ends a value at a CR and the file at byte 26; the scramble makes them
    // only at later positions, so the player's remedy is a shorter name.
    if (scrambled.contains(CR) || scrambled.contains(EndOfFile))
        return {{}, tooLongMessage(value)};
    return {scrambled + "\r\n", {}};
}

// The size of the file that the table is written as, whether or not it can be.
qsizetype storedSize(const RankTable &table)
{
    qsizetype size = 0;
    for (int n = 0; n < ValueCount; ++n) {
        const bool emptyName = n % 2 == 0 && table[n].isEmpty();
        size += (emptyName ? FreeName.size() : cp932FromText(table[n]).bytes.size()) + 2;
    }
    return size;
}

// The file's lines, or why the table cannot be stored (then `fault` is set).
struct StoredLines
{
    QByteArrayList lines;
    QString fault;
};

StoredLines tryStoredLines(const RankTable &table)
{
    StoredLines stored;
    for (int n = 0; n < ValueCount; ++n) {
        const bool emptyName = n % 2 == 0 && table[n].isEmpty();
        StoredLine line = storedLine(emptyName ? QString(FreeName) : table[n]);
        if (!line.fault.isEmpty())
            return {{}, line.fault};
        stored.lines.append(line.line);
    }
    // Reading would take a longer file for none.
    if (storedSize(table) > RankFileSizeLimit) {
        const auto longest = std::max_element(table.cbegin(), table.cend(),
                                              [](const QString &a, const QString &b) { return a.size() < b.size(); });
        return {{}, tooLongMessage(*longest)};
    }
    return stored;
}

} // namespace

QByteArray scrambleText(const QByteArray &text)
{
    QByteArray out = text;
    for (qsizetype k = 0; k < out.size(); ++k)
        out[k] = char(quint8(out[k]) + quint8(k + 1));
    return out;
}

QByteArray unscrambleText(const QByteArray &text)
{
    QByteArray out = text;
    for (qsizetype k = 0; k < out.size(); ++k)
        out[k] = char(quint8(out[k]) - quint8(k + 1));
    return out;
}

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
        value = textFromCp932(unscrambleText(bytes.mid(pos, cr - pos)));
        pos = cr + 1;
        if (pos < end && bytes[pos] == LF)
            ++pos;
    }
    return values;
}

std::optional<RankTable> rankTableFromFileBytes(const QByteArray &bytes)
{
    // One rule for both ways: a table whose file, written back, would be over the
    // limit is no ranking file, so whatever is read can be saved again.
    RankTable values = rankValuesFromFileBytes(bytes);
    if (storedSize(values) > RankFileSizeLimit)
        return std::nullopt;
    return values;
}

bool rankFileBytesComplete(const QByteArray &bytes)
{
    return bytes.contains(EndOfFile) || bytes.count(CR) >= ValueCount;
}

QByteArrayList rankFileLinesFromValues(const RankTable &table)
{
    StoredLines stored = tryStoredLines(table);
    if (!stored.fault.isEmpty())
        throw AppError(stored.fault);
    return stored.lines;
}

QByteArray rankFileBytesFromValues(const RankTable &table)
{
    return rankFileLinesFromValues(table).join();
}

bool rankTableStorable(const RankTable &table)
{
    return tryStoredLines(table).fault.isEmpty();
}
