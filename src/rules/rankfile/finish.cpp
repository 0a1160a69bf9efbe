// A finish in the Top 10: the entry shown, and its save by the merge rule.

#include "rankfile/finish.h"

#include "rankfile/save.h"

// Opens a finish as an entry with an empty name and later writes it with the typed one. Opening
// takes no lock but keeps the bytes it read; saving reads again under the lock and compares them.
// A retry must pass the same entry, which carries the failed attempt.
RankTable FinishEntry::tableWithName(const QString &name) const
{
    RankTable named = table;
    // Names sit at even indexes: rank 1 at 0, rank 10 at 18. Rank 0 would give -2.
    if (rank != 0)
        named[2 * rank - 2] = name;
    return named;
}

ShownTable readShownTable(const RankFilePlace &place)
{
    if (const std::optional<StoredTable> stored = ReadRankFile(place))
        return {stored->table, stored->bytes};
    return {defaultRankTable(), std::nullopt};
}

FinishEntry openFinishEntry(const RankFilePlace &place, const QString &clockText)
{
    const ShownTable shown = readShownTable(place);
    FinishEntry entry{place, clockText, 0, shown.table, shown.loaded, {}};
    // Defaults shown for a missing file must not pass as a stored table.
    const std::optional<RankTable> stored = shown.loaded ? std::optional<RankTable>(shown.table) : std::nullopt;
    if (const std::optional<PlacedFinish> placed = placeNamedFinish(stored, QString(), clockText)) {
        entry.rank = placed->rank;
        entry.table = placed->table;
    }
    return entry;
}

SavedFinish saveFinish(FinishEntry &entry, const QString &name)
{
    Q_ASSERT(entry.holdsNewRecord());
    RankFileLock lock(entry.place);
    const std::optional<StoredTable> now = lock.read();
    // Without this, a retry would see changed bytes and place the same finish twice.
    if (entry.attempted && now && now->table == entry.attempted->table)
        return {entry.attempted->rank, {}};
    const std::optional<QByteArray> bytesNow = now ? std::optional<QByteArray>(now->bytes) : std::nullopt;
    // Unchanged since it was opened: the table shown. Else placed again in the table
    // another copy left.
    const std::optional<PlacedFinish> placed =
        bytesNow == entry.loaded
            ? std::optional<PlacedFinish>(PlacedFinish{entry.rank, entry.tableWithName(name)})
            : placeNamedFinish(now ? std::optional<RankTable>(now->table) : std::nullopt, name, entry.clockText);
    if (!placed)
        return {};
    // Set before the write, so it survives a throw.
    entry.attempted = placed;
    return {placed->rank, lock.write(placed->table)};
}
