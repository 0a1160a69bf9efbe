// The ranking file's lock: two saving copies take turns, and nothing else holds a save up.

#include "rankhelpers.h"

#include <QFileInfo>
#include <QScopeGuard>

#include <sys/file.h>
#include <sys/wait.h>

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
                     QStringLiteral("Cannot save '%1': another copy of Tilvaro is saving it").arg(real));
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
        QTest::addColumn<bool>("table"); // a table there, else the lock file is what counts
        for (bool table : {true, false}) {
            const char *where = table ? "beside a table" : "and no table yet";
            QTest::addRow("FIFO, %s", where) << "fifo" << table;
            QTest::addRow("link to /dev/zero, %s", where) << "zero" << table;
            QTest::addRow("link to another file, %s", where) << "link" << table;
            QTest::addRow("1.5 GB file, %s", where) << "huge" << table;
            QTest::addRow("another user's read-only lock, %s", where) << "theirs" << table;
        }
    }

    void aPlantedLockNeverHangsOrBlocks()
    {
        QFETCH(QString, planted);
        QFETCH(bool, table);
        const QString lockName = place.path + QStringLiteral(".lock");
        const QByteArray lockPath = QFile::encodeName(lockName);
        const QString victim = dir->filePath(QStringLiteral("victim"));
        if (table)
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
            if (table)
                QCOMPARE(chown(QFile::encodeName(place.path).constData(), Nobody, Nobody), 0);
            message = asNobody(save);
        } else {
            message = errorOf(save);
        }
        QCOMPARE(message, QString());
        QCOMPARE(contents(place.path), rankFileBytesFromValues(defaults()));
        // Without a table the player's own regular file there served as the lock, and
        // went with it; with one, the table is locked and the file stays.
        if (planted == QLatin1String("huge")) {
            QCOMPARE(nodeAt(lockName).st_mode != 0, table);
            return;
        }
        if (planted == QLatin1String("theirs"))
            return;
        const struct stat after = nodeAt(lockName);
        QCOMPARE(after.st_ino, before.st_ino);
        QCOMPARE(after.st_mode, before.st_mode);
        QCOMPARE(after.st_size, before.st_size);
        QCOMPARE(contents(victim), planted == QLatin1String("link") ? QByteArray("the player's own file")
                                                                    : QByteArray("<unreadable>"));
    }

    // Another user who may only read the table, or who made the lock file that the
    // player cannot write, blocks no save, whatever lock they hold on it: a read lock
    // of the system's (fcntl) or a flock of either kind. The saver is nobody, who owns
    // the table and its folder; the other is root, holding the locks in this process.
    void aReadersLockBlocksNoSave_data()
    {
        QTest::addColumn<bool>("table"); // a table there, else only the lock file
        QTest::addColumn<int>("lock");   // 0 fcntl read lock, 1 flock shared, 2 flock exclusive
        for (int lock : {0, 1, 2}) {
            QTest::addRow("on the table, lock %d", lock) << true << lock;
            QTest::addRow("on the lock file, lock %d", lock) << false << lock;
        }
    }

    void aReadersLockBlocksNoSave()
    {
        QFETCH(bool, table);
        QFETCH(int, lock);
        if (geteuid() != 0)
            QSKIP("another user's lock can only be held as root");
        const QByteArray folder = QFile::encodeName(dir->path());
        QCOMPARE(chown(folder.constData(), Nobody, Nobody), 0);
        const QString locked = table ? place.path : place.path + QStringLiteral(".lock");
        put(locked, table ? OldFile : QByteArray());
        QCOMPARE(chmod(QFile::encodeName(locked).constData(), 0644), 0); // others may read it
        if (table)
            QCOMPARE(chown(QFile::encodeName(locked).constData(), Nobody, Nobody), 0);
        const int reader = open(QFile::encodeName(locked).constData(), O_RDONLY | O_CLOEXEC);
        QVERIFY(reader >= 0);
        const auto closeReader = qScopeGuard([&] { close(reader); });
        QVERIFY(lock == 0 ? lockLikeASaver(reader, F_RDLCK) : flock(reader, lock == 1 ? LOCK_SH : LOCK_EX) == 0);
        RankFileLockWait = std::chrono::milliseconds(50);
        const auto waitBack = qScopeGuard([] { RankFileLockWait = std::chrono::milliseconds(1000); });
        QCOMPARE(asNobody([this] { WriteRankFile(place, defaults()); }), QString());
        QCOMPARE(contents(place.path), rankFileBytesFromValues(defaults()));
    }

    // Two copies of different rights on one table: root, who owns the folder, and a
    // member of the table's group, who may write the table but make nothing beside it.
    // While either holds the lock the other cannot take it, whichever comes first; and
    // 2 x 150 saves, each adding one to a count in the table, lose none.
    void twoCopiesOfDifferentRightsTakeTurns_data()
    {
        QTest::addColumn<bool>("memberFirst");
        QTest::newRow("the member holds it") << true;
        QTest::newRow("the folder's owner holds it") << false;
    }

    void twoCopiesOfDifferentRightsTakeTurns()
    {
        QFETCH(bool, memberFirst);
        if (geteuid() != 0)
            QSKIP("a second user can only be had as root");
        constexpr gid_t Users = 100;
        RankTable table = defaults();
        table[0] = QStringLiteral("0");
        WriteRankFile(place, table);
        const QByteArray path = QFile::encodeName(place.path);
        QCOMPARE(chmod(QFile::encodeName(dir->path()).constData(), 0755), 0);
        QCOMPARE(chown(path.constData(), 0, Users), 0);
        QCOMPARE(chmod(path.constData(), 0664), 0);
        RankFileLockWait = std::chrono::milliseconds(50);
        const auto waitBack = qScopeGuard([] { RankFileLockWait = std::chrono::milliseconds(1000); });
        const QString busy = QStringLiteral("Cannot save '%1': another copy of Tilvaro is saving it").arg(place.path);

        // The first holds the lock in a child until the second has tried.
        int held[2], release[2];
        QVERIFY(pipe(held) == 0 && pipe(release) == 0);
        const pid_t first = fork();
        if (first == 0) {
            if (memberFirst && (setgroups(1, &Users) != 0 || setgid(Nobody) != 0 || setuid(Nobody) != 0))
                _exit(3);
            try {
                const RankFileLock lock(place);
                char byte = 'h';
                if (write(held[1], &byte, 1) != 1 || read(release[0], &byte, 1) != 1)
                    _exit(4);
            } catch (const AppError &) {
                _exit(5);
            }
            _exit(0);
        }
        char byte = 0;
        QCOMPARE(read(held[0], &byte, 1), ssize_t(1));
        const auto takeIt = [this] { const RankFileLock lock(place); };
        QCOMPARE(memberFirst ? errorOf(takeIt) : asNobody(takeIt, {Users}), busy);
        QCOMPARE(write(release[1], "r", 1), ssize_t(1));
        int status = -1;
        QCOMPARE(waitpid(first, &status, 0), first);
        QCOMPARE(status, 0);
        for (int end : {held[0], held[1], release[0], release[1]})
            close(end);

        // Both save at once, each adding one under the lock.
        RankFileLockWait = std::chrono::milliseconds(5000);
        const auto count = [this] {
            for (int n = 0; n < 150; ++n) {
                RankFileLock lock(place);
                RankTable now = lock.read().value().table;
                now[0] = QString::number(now[0].toInt() + 1);
                lock.write(now);
            }
        };
        const pid_t member = fork();
        if (member == 0) {
            const QString message = asNobody(count, {Users});
            _exit(message.isEmpty() ? 0 : 6);
        }
        QCOMPARE(errorOf(count), QString());
        QCOMPARE(waitpid(member, &status, 0), member);
        QCOMPARE(status, 0);
        QCOMPARE(rankValuesFromFileBytes(contents(place.path))[0], QStringLiteral("300"));
        QCOMPARE(nodeAt(place.path).st_gid, Users);
        QCOMPARE(filesInDir(), QStringList{"tilrnk"});
    }

    // The lock file goes with the save that held it, and only that one: one that
    // another copy put in its place meanwhile stays, as it is that copy's lock.
    void aLockFileReplacedMeanwhileStays()
    {
        const QString lockName = place.path + QStringLiteral(".lock");
        {
            RankFileLock lock(place);
            put(dir->filePath(QStringLiteral("other")), QByteArray());
            QCOMPARE(rename(QFile::encodeName(dir->filePath(QStringLiteral("other"))).constData(),
                            QFile::encodeName(lockName).constData()), 0);
        }
        QCOMPARE(filesInDir(), QStringList{"tilrnk.lock"});
        { const RankFileLock again(place); } // a lock file that nobody holds serves the next save
        QCOMPARE(filesInDir(), QStringList());
    }

    // In a folder that others may write (sticky 1777), another user's tilrnk.lock
    // that the player may write, and on which that user holds a saver's lock, holds
    // up no first save: only a lock file of the player's, of the folder's owner or of
    // the group that shares the folder counts.
    void anotherUsersLockFileInAnOpenFolderBlocksNoSave()
    {
        if (geteuid() != 0)
            QSKIP("another user's file can only be made as root");
        const QByteArray folder = QFile::encodeName(dir->path());
        QCOMPARE(chmod(folder.constData(), 01777), 0);
        const QString lockName = place.path + QStringLiteral(".lock");
        put(lockName, QByteArray());
        const QByteArray lockPath = QFile::encodeName(lockName);
        QCOMPARE(chown(lockPath.constData(), Nobody, Nobody), 0);
        QCOMPARE(chmod(lockPath.constData(), 0666), 0);
        const int theirs = open(lockPath.constData(), O_RDWR | O_CLOEXEC);
        QVERIFY(theirs >= 0);
        const auto closeTheirs = qScopeGuard([&] { close(theirs); });
        QVERIFY(lockLikeASaver(theirs));
        RankFileLockWait = std::chrono::milliseconds(50);
        const auto waitBack = qScopeGuard([] { RankFileLockWait = std::chrono::milliseconds(1000); });
        QCOMPARE(errorOf([this] { WriteRankFile(place, defaults()); }), QString());
        QCOMPARE(contents(place.path), rankFileBytesFromValues(defaults()));
        QCOMPARE(nodeAt(lockName).st_uid, Nobody); // theirs, left as it is
    }

    // Between opening the lock's file and locking it, another copy may end its save
    // (and remove the lock file) or make the first table: the lock then taken is on
    // a file that no longer counts, and the save takes the one that does, here held
    // by a third copy, so it waits and then fails naming that one.
    void aLockThatStoppedCountingIsTakenAgain_data()
    {
        QTest::addColumn<bool>("tableMade"); // else the lock file was made again
        QTest::newRow("the lock file removed and made again") << false;
        QTest::newRow("the first table made") << true;
    }

    void aLockThatStoppedCountingIsTakenAgain()
    {
        QFETCH(bool, tableMade);
        const QByteArray lockName = QFile::encodeName(place.path + QStringLiteral(".lock"));
        const QByteArray taken = tableMade ? QFile::encodeName(place.path) : lockName;
        put(QString::fromUtf8(lockName), QByteArray()); // a lock file nobody holds
        int third = -1;
        InjectedRankFileFault.atLocking = [&] {
            if (third >= 0)
                return;
            if (!tableMade)
                unlink(lockName.constData());
            third = open(taken.constData(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, 0660);
            QVERIFY(third >= 0 && lockLikeASaver(third));
        };
        RankFileLockWait = std::chrono::milliseconds(100);
        const auto waitBack = qScopeGuard([] { RankFileLockWait = std::chrono::milliseconds(1000); });
        const QString message = errorOf([this] { const RankFileLock lock(place); });
        close(third);
        // The table is named once: a locked lock file is named after it.
        QCOMPARE(message, tableMade ? QStringLiteral("Cannot save '%1': another copy of Tilvaro is saving it").arg(place.path)
                                    : QStringLiteral("Cannot save '%1': '%2' is locked by another copy of Tilvaro, which is saving")
                                          .arg(place.path, QFile::decodeName(taken)));
    }

    // Without a table, the lock file that the folder's owner made and holds is the
    // lock for a member of the folder's group too, though it is neither the
    // member's nor of the member's group.
    void theFolderOwnersLockFileCountsForTheGroup()
    {
        if (geteuid() != 0)
            QSKIP("a second user can only be had as root");
        constexpr gid_t Users = 100;
        const QByteArray folder = QFile::encodeName(dir->path());
        QCOMPARE(chown(folder.constData(), 0, Users), 0);
        QCOMPARE(chmod(folder.constData(), 0775), 0);
        const QByteArray lockName = QFile::encodeName(place.path + QStringLiteral(".lock"));
        const int owner = open(lockName.constData(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        QVERIFY(owner >= 0);
        QCOMPARE(fchown(owner, 0, 0), 0);
        QCOMPARE(fchmod(owner, 0666), 0);
        QVERIFY(lockLikeASaver(owner));
        RankFileLockWait = std::chrono::milliseconds(50);
        const auto waitBack = qScopeGuard([] { RankFileLockWait = std::chrono::milliseconds(1000); });
        QCOMPARE(asNobody([this] { WriteRankFile(place, defaults()); }, {Users}),
                 QStringLiteral("Cannot save '%1': '%1.lock' is locked by another copy of Tilvaro, which is saving")
                     .arg(place.path));
        close(owner);
        QCOMPARE(filesInDir(), QStringList{"tilrnk.lock"});
    }
};

QTEST_GUILESS_MAIN(TestRankLock)
#include "test_ranklock.moc"
