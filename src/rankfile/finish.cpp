// A finish in the Top 10: the entry shown, and its save by the merge rule.

#include "rankfile/finish.h"

#include "rankfile/save.h"

// Opening ranks the finish and builds the table with its name still empty; saving rereads the file
// under a lock held until return. The save then finds its own earlier write, an unchanged file or
// a changed one. The entry carries this state, so a retry must pass the same one.
RankTable FinishEntry::tableWithName(const QString &name) const
{
    RankTable named = table;
    // Names have even indexes: rank 3 gives 2 * 3 - 2 = 4.
    if (rank != 0)
        named[2 * rank - 2] = name;
    return named;
}

FinishEntry openFinishEntry(const RankFilePlace &place, const QString &clockText)
{
    FinishEntry entry{place, clockText, 1, defaultRankTable(), {}, {}, 0};
    if (const std::optional<StoredTable> stored = ReadRankFile(place)) {
        entry.loaded = stored->bytes;
        entry.table = stored->table;
        entry.rank = rankForFinish(stored->table, finishTimeOf(clockText)).value_or(0);
    }
    if (entry.rank != 0)
        entry.table = placeFinish(entry.table, entry.rank, clockText);
    return entry;
}

SavedFinish saveFinish(FinishEntry &entry, const QString &name)
{
    Q_ASSERT(entry.holdsNewRecord());
    RankFileLock lock(entry.place);
    const std::optional<StoredTable> now = lock.read();
    // Tested before the bytes: a write that threw after replacing the file leaves bytes unlike
    // `loaded`, and placing again could enter the finish twice.
    if (entry.attempted && now && now->table == *entry.attempted)
        return {entry.attemptedRank, {}};
    const std::optional<QByteArray> bytesNow = now ? std::optional<QByteArray>(now->bytes) : std::nullopt;
    // No file at either time also counts as unchanged.
    if (bytesNow == entry.loaded) {
        // Set before the write, since a throw skips whatever follows.
        entry.attempted = entry.tableWithName(name);
        entry.attemptedRank = entry.rank;
        return {entry.rank, lock.write(*entry.attempted)};
    }
    const std::optional<RankTable> stored = now ? std::optional<RankTable>(now->table) : std::nullopt;
    const std::optional<RankTable> placed = placeNamedFinish(stored, name, entry.clockText);
    if (!placed)
        return {};
    entry.attempted = *placed;
    entry.attemptedRank = *rankForFinish(stored.value_or(defaultRankTable()), finishTimeOf(entry.clockText));
    return {entry.attemptedRank, lock.write(*placed)};
}
