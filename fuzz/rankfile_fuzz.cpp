// Any bytes as a ranking file: reading never fails, what was read can always be saved
// again, and the save gives back the very lines that were read. The same bytes, taken
// as the texts of a table, are either refused by the writer or read back unchanged.

#include "rankfile/bytes.h"
#include "base/error.h"
#include "rankfiletext.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <optional>

namespace {

[[noreturn]] void fail(const char *what, const QByteArray &detail)
{
    std::fprintf(stderr, "rankfile_fuzz: %s\n%s\n", what, detail.toHex(' ').constData());
    std::abort();
}

RankTable withNothingForEmptyNames(RankTable table)
{
    for (int n = 0; n < 20; n += 2)
        if (table[n].isEmpty())
            table[n] = QStringLiteral("Nothing");
    return table;
}

void checkFile(const QByteArray &file)
{
    // The reader's size rule takes every table the writer takes, and no other.
    const RankTable values = rankValuesFromFileBytes(file);
    const std::optional<RankTable> read = rankTableFromFileBytes(file);
    if (!read || *read != values)
        fail("a table the writer takes was not read as a ranking file", file);
    QByteArray saved;
    try {
        saved = rankFileBytesFromValues(values);
    } catch (const AppError &error) {
        fail(("a table read from a file was refused: " + error.message().toUtf8()).constData(), file);
    }

    QByteArrayList plain = plainValuesOf(file);
    for (int n = 0; n < 20; n += 2)
        if (plain[n].isEmpty())
            plain[n] = "Nothing";
    if (saved != fileOf(plain))
        fail("saving what was read changed the lines", file);
    if (rankValuesFromFileBytes(saved) != withNothingForEmptyNames(values))
        fail("a saved table read back differently", file);
}

void checkTable(const QString &text)
{
    const QStringList parts = text.split(QChar(0x1F));
    RankTable table;
    for (int n = 0; n < 20; ++n)
        table[n] = parts.value(n);
    QByteArray saved;
    try {
        saved = rankFileBytesFromValues(table);
    } catch (const AppError &) {
        return; // refused before any file is touched
    }
    if (rankValuesFromFileBytes(saved) != withNothingForEmptyNames(table))
        fail("an accepted table read back differently", text.toUtf8());
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char *>(data), qsizetype(size));
    // The program reads no table whose file, written back, would be over the size
    // limit: writing back adds at most a CR LF to each value and "Nothing" to each name.
    if (bytes.size() <= RankFileSizeLimit - 20 * 2 - 10 * 7)
        checkFile(bytes);

    // As texts: every code unit, lone surrogates included ...
    QString units(bytes.size() / 2, Qt::Uninitialized);
    std::memcpy(units.data(), bytes.constData(), size_t(units.size()) * 2);
    checkTable(units);
    // ... and ASCII mixed with the escape characters that stand for undecodable bytes.
    QString mixed;
    for (char c : bytes)
        mixed += quint8(c) < 0x80 ? QChar(quint8(c)) : QChar(char16_t(RankFileByteEscape + quint8(c)));
    checkTable(mixed);
    return 0;
}
