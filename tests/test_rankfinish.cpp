// A finish in the Top 10 without a window: the entry opened, and the merge rule of its save.

#include "rankfile/finish.h"
#include "rankhelpers.h"

Q_DECLARE_METATYPE(std::optional<RankTable>)

namespace {

// Rank k at 0:0k:00:0, named by its rank.
RankTable minutesTable(int ranks = 10)
{
    RankTable table = defaultRankTable();
    for (int k = 1; k <= ranks; ++k) {
        table[2 * k - 2] = QStringLiteral("R%1").arg(k);
        table[2 * k - 1] = QStringLiteral("0:0%1:00:0").arg(k - 1);
    }
    return table;
}

RankTable withEntry(const RankTable &table, int rank, const QString &name, const QString &clock)
{
    RankTable placed = placeFinish(table, rank, clock);
    placed[2 * rank - 2] = name;
    return placed;
}

} // namespace

class TestRankFinish : public QObject, RankFileFixture
{
    Q_OBJECT

    void store(const std::optional<RankTable> &table)
    {
        QFile::remove(place.path);
        if (table)
            WriteRankFile(place, *table);
    }

private slots:
    void init() { RankFileFixture::init(); }
    void cleanup() { RankFileFixture::cleanup(); }

    // The entry as the dialog shows it: the finish placed with its name empty, or the
    // table read when the time makes no rank.
    void anEntryIsOpenedFromTheFile_data()
    {
        QTest::addColumn<std::optional<RankTable>>("file");
        QTest::addColumn<QString>("clock");
        QTest::addColumn<int>("rank");
        QTest::newRow("no file: the first record") << std::optional<RankTable>() << "0:05:00:0" << 1;
        QTest::newRow("between ranks") << std::optional<RankTable>(minutesTable()) << "0:02:30:0" << 4;
        QTest::newRow("a tie goes below") << std::optional<RankTable>(minutesTable()) << "0:02:00:0" << 4;
        QTest::newRow("slower than all ten") << std::optional<RankTable>(minutesTable()) << "0:10:00:0" << 0;
    }

    void anEntryIsOpenedFromTheFile()
    {
        QFETCH(std::optional<RankTable>, file);
        QFETCH(QString, clock);
        QFETCH(int, rank);
        store(file);
        const FinishEntry entry = openFinishEntry(place, clock);
        QCOMPARE(entry.rank, rank);
        QCOMPARE(entry.holdsNewRecord(), rank != 0);
        const RankTable read = file.value_or(defaultRankTable());
        QCOMPARE(entry.table, rank ? placeFinish(read, rank, clock) : read);
        QCOMPARE(entry.loaded.has_value(), file.has_value());
    }

    // The merge rule, from the file as the entry was opened to the file at OK: the
    // table shown when nothing changed; the entry placed again in another copy's
    // table; nothing written when that leaves it no rank; rank 1 among the defaults
    // when the file went.
    void theSaveMergesWithTheFileAtOk_data()
    {
        QTest::addColumn<std::optional<RankTable>>("atOpen");
        QTest::addColumn<std::optional<RankTable>>("atOk"); // as another copy left it
        QTest::addColumn<int>("savedRank");                  // 0: not saved
        QTest::addColumn<std::optional<RankTable>>("after");

        const QString clock = QStringLiteral("0:02:30:0");
        const RankTable minutes = minutesTable();
        RankTable faster = minutes; // another copy's record at rank 1
        faster = withEntry(faster, 1, QStringLiteral("Bo"), QStringLiteral("0:00:10:0"));
        RankTable full = defaultRankTable(); // ten records faster than the entry
        for (int k = 1; k <= 10; ++k) {
            full[2 * k - 2] = QStringLiteral("F%1").arg(k);
            full[2 * k - 1] = QStringLiteral("0:00:0%1:0").arg(k - 1);
        }
        using T = std::optional<RankTable>;
        QTest::newRow("unchanged: the table shown") << T(minutes) << T(minutes) << 4
                                                    << T(withEntry(minutes, 4, "Ann", clock));
        QTest::newRow("changed: placed again") << T(minutes) << T(faster) << 5
                                               << T(withEntry(faster, 5, "Ann", clock));
        QTest::newRow("overtaken: nothing written") << T(minutes) << T(full) << 0 << T(full);
        QTest::newRow("deleted: rank 1 among the defaults") << T(minutes) << T() << 1
                                                            << T(withEntry(defaultRankTable(), 1, "Ann", clock));
        QTest::newRow("none, still none") << T() << T() << 1 << T(withEntry(defaultRankTable(), 1, "Ann", clock));
        QTest::newRow("none, then another's") << T() << T(minutes) << 4 << T(withEntry(minutes, 4, "Ann", clock));
    }

    void theSaveMergesWithTheFileAtOk()
    {
        QFETCH(std::optional<RankTable>, atOpen);
        QFETCH(std::optional<RankTable>, atOk);
        QFETCH(int, savedRank);
        QFETCH(std::optional<RankTable>, after);
        store(atOpen);
        FinishEntry entry = openFinishEntry(place, QStringLiteral("0:02:30:0"));
        store(atOk);
        const SavedFinish saved = saveFinish(entry, QStringLiteral("Ann"));
        QCOMPARE(saved.rank, savedRank ? std::optional<int>(savedRank) : std::nullopt);
        QCOMPARE(saved.warning, QString());
        QCOMPARE(contents(place.path), after ? rankFileBytesFromValues(*after) : QByteArray("<unreadable>"));
        QCOMPARE(filesInDir(), after ? QStringList{"tilrnk"} : QStringList());
    }

    // The clock's last tenth earns a rank only over a stored time slower still, which
    // a file may hold (hours up to 23); with that file gone by OK it takes rank 1
    // among the defaults, where the same time would make none.
    void theLastTenthTakesRankOneWhenTheFileWentBeforeOk()
    {
        RankTable slow = defaultRankTable();
        slow[0] = QStringLiteral("Slow");
        slow[1] = QStringLiteral("23:00:00:0");
        store(slow);
        const QString clock = QStringLiteral("9:59:59:9");
        FinishEntry entry = openFinishEntry(place, clock);
        QCOMPARE(entry.rank, 1);
        store(std::nullopt);
        const SavedFinish saved = saveFinish(entry, QStringLiteral("Ann"));
        QCOMPARE(saved.rank, std::optional<int>(1));
        QCOMPARE(contents(place.path), rankFileBytesFromValues(withEntry(defaultRankTable(), 1, "Ann", clock)));
    }

    // A save reported failed may have happened after all (the new table in place,
    // the answer lost): the retry finds its own attempt in the file and takes it as
    // saved, also when the entry had been placed again in another copy's table, so
    // the record is never written twice.
    void aRetryRecognisesItsOwnAttempt_data()
    {
        QTest::addColumn<bool>("changedMeanwhile");
        QTest::newRow("the table shown") << false;
        QTest::newRow("placed again in another copy's table") << true;
    }

    void aRetryRecognisesItsOwnAttempt()
    {
        QFETCH(bool, changedMeanwhile);
        const QString clock = QStringLiteral("0:02:30:0");
        const RankTable minutes = minutesTable();
        const RankTable faster = withEntry(minutes, 1, QStringLiteral("Bo"), QStringLiteral("0:00:10:0"));
        store(minutes);
        FinishEntry entry = openFinishEntry(place, clock);
        if (changedMeanwhile)
            store(faster);
        const int rank = changedMeanwhile ? 5 : 4;
        const RankTable saved = withEntry(changedMeanwhile ? faster : minutes, rank, QStringLiteral("Ann"), clock);
        InjectedRankFileFault.saveStep = 21;
        InjectedRankFileFault.atSaveStep = [&](int step) {
            if (step == 21)
                put(place.path, rankFileBytesFromValues(saved)); // the save that happened
        };
        QVERIFY(!errorOf([&] { saveFinish(entry, QStringLiteral("Ann")); }).isEmpty());
        InjectedRankFileFault = {};
        const SavedFinish retried = saveFinish(entry, QStringLiteral("Ann"));
        QCOMPARE(retried.rank, std::optional<int>(rank));
        QCOMPARE(contents(place.path), rankFileBytesFromValues(saved));
    }
};

QTEST_GUILESS_MAIN(TestRankFinish)
#include "test_rankfinish.moc"
