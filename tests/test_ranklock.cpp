// The ranking file's lock: two saving copies take turns, and nothing else holds a save up.

#include "rankhelpers.h"

#include <QFileInfo>
#include <QScopeGuard>

#include <thread>

class TestRankLock : public QObject, RankFileFixture
{
    Q_OBJECT

private slots:
    void init() { RankFileFixture::init(); }
    void cleanup() { RankFileFixture::cleanup(); }

    // The lock is the system's, taken on the file really written: two copies that
    // reach one table by a link and by its own path exclude each other, and a lock
    // held longer than the wait fails the save, naming the lock's file.
    void theLockIsOnTheRealFile()
    {
        QVERIFY(QDir(dir->path()).mkdir(QStringLiteral("records")));
        const QString real = dir->filePath(QStringLiteral("records/tilrnk"));
        put(real, OldFile);
        QVERIFY(QFile::link(real, place.path));
        RankFileLockWait = std::chrono::milliseconds(50);
        const auto waitBack = qScopeGuard([] { RankFileLockWait = std::chrono::milliseconds(10000); });
        {
            const RankFileLock byLink(place);
            QVERIFY(lockedByAnother(real)); // the table itself, as there is one
            QCOMPARE(errorOf([&] { const RankFileLock byPath(rankFilePlaceIn(dir->filePath(QStringLiteral("records")))); }),
                     QStringLiteral("'%1' を保存できません: ほかの Tilvaro が保存しています ('%2' がロックされています)")
                         .arg(real, real));
        }
        QCOMPARE(filesIn(dir->filePath(QStringLiteral("records"))), QStringList{"tilrnk"});
    }

    // The lock resolves the link once: reading and writing through it go to the file
    // it locked though the link is pointed elsewhere meanwhile, and the place itself,
    // used without the lock, still follows the link as it is now.
    void theLockedPlaceKeepsTheFileItResolved()
    {
        const QString first = dir->filePath(QStringLiteral("first"));
        const QString second = dir->filePath(QStringLiteral("second"));
        put(first, OldFile);
        put(second, OldFile);
        QVERIFY(QFile::link(first, place.path));
        {
            RankFileLock lock(place);
            QVERIFY(QFile::remove(place.path));
            QVERIFY(QFile::link(second, place.path));
            QCOMPARE(lock.read(), (StoredTable{rankValuesFromFileBytes(OldFile), OldFile}));
            QCOMPARE(lock.write(defaults()), QString());
            QCOMPARE(contents(first), rankFileBytesFromValues(defaults()));
            QCOMPARE(contents(second), OldFile);
            WriteRankFile(place, defaults());
            QCOMPARE(contents(second), rankFileBytesFromValues(defaults()));
        }
    }

    // Another copy that lets the lock go within the wait is waited for.
    void aLockLetGoWithinTheWaitIsWaitedFor()
    {
        const int other = open(QFile::encodeName(place.path + QStringLiteral(".lock")).constData(),
                               O_RDWR | O_CREAT | O_CLOEXEC, 0644);
        QVERIFY(other >= 0);
        QVERIFY(lockLikeASaver(other));
        std::thread letGo([other] {
            std::this_thread::sleep_for(std::chrono::milliseconds(200));
            close(other);
        });
        const QString message = errorOf([this] {
            RankFileLock lock(place);
            lock.write(defaults());
        });
        letGo.join();
        QCOMPARE(message, QString());
        QCOMPARE(contents(place.path), rankFileBytesFromValues(defaults()));
        QCOMPARE(filesInDir(), QStringList{"tilrnk"});
    }

    // Whatever stands under the lock's name, the save neither hangs nor waits on it
    // for good, and leaves it as it is: it is opened without following a link or
    // waiting, never read, and a lock that cannot be had there is taken on the table.
    void aPlantedLockNeverHangsOrBlocks_data()
    {
        QTest::addColumn<QString>("planted");
        QTest::newRow("FIFO") << "fifo";
        QTest::newRow("link to /dev/zero") << "zero";
        QTest::newRow("link to another file") << "link";
        QTest::newRow("1.5 GB file") << "huge";
        QTest::newRow("another user's read-only lock") << "theirs";
    }

    void aPlantedLockNeverHangsOrBlocks()
    {
        QFETCH(QString, planted);
        const QString lockName = place.path + QStringLiteral(".lock");
        const QByteArray lockPath = QFile::encodeName(lockName);
        const QString victim = dir->filePath(QStringLiteral("victim"));
        put(place.path, OldFile);
        if (planted == QLatin1String("fifo"))
            QCOMPARE(mkfifo(lockPath.constData(), 0666), 0);
        else if (planted == QLatin1String("zero"))
            QVERIFY(QFile::link(QStringLiteral("/dev/zero"), lockName));
        else if (planted == QLatin1String("link"))
            QVERIFY(QFile::link(victim, lockName));
        else
            put(lockName, QByteArray(10, 'x'));
        if (planted == QLatin1String("link"))
            put(victim, "the player's own file");
        if (planted == QLatin1String("huge"))
            QVERIFY(QFile::resize(lockName, qint64(1536) * 1024 * 1024));
        const struct stat before = nodeAt(lockName);

        const auto save = [this] {
            RankFileLock lock(place);
            lock.write(defaults());
        };
        QString message;
        if (planted == QLatin1String("theirs")) {
            if (geteuid() != 0)
                QSKIP("another user's file can only be made as root");
            // In the player's folder, root's file that the player may read but not write.
            QCOMPARE(chmod(lockPath.constData(), 0644), 0);
            QCOMPARE(chown(QFile::encodeName(dir->path()).constData(), Nobody, Nobody), 0);
            QCOMPARE(chown(QFile::encodeName(place.path).constData(), Nobody, Nobody), 0);
            message = asNobody(save);
        } else {
            message = errorOf(save);
        }
        QCOMPARE(message, QString());
        QCOMPARE(contents(place.path), rankFileBytesFromValues(defaults()));
        // A regular file there served as the lock, and went with it.
        if (planted == QLatin1String("theirs") || planted == QLatin1String("huge"))
            return;
        const struct stat after = nodeAt(lockName);
        QCOMPARE(after.st_ino, before.st_ino);
        QCOMPARE(after.st_mode, before.st_mode);
        QCOMPARE(after.st_size, before.st_size);
        QCOMPARE(contents(victim), planted == QLatin1String("link") ? QByteArray("the player's own file")
                                                                    : QByteArray("<unreadable>"));
    }
};

QTEST_GUILESS_MAIN(TestRankLock)
#include "test_ranklock.moc"
