// The ranking file's lock: two saving copies take turns, and nothing else holds a save up.

#include "rankhelpers.h"

#include <QFileInfo>
#include <QScopeGuard>

#include <sys/file.h>
#include <sys/inotify.h>
#include <sys/sysmacros.h>
#include <sys/wait.h>

#include <thread>

class TestRankLock : public QObject, RankFileFixture
{
    Q_OBJECT

    // Adds one to the count in the table's first name, `times` times, each a save of
    // its own under the lock, as players' finishes are.
    void addToTheCount(int times)
    {
        for (int n = 0; n < times; ++n) {
            RankFileLock lock(place);
            RankTable now = lock.read().value().table;
            now[0] = QString::number(now[0].toInt() + 1);
            lock.write(now);
        }
    }

private slots:
    void init() { RankFileFixture::init(); }
    void cleanup() { RankFileFixture::cleanup(); }

    // The lock is the system's, taken beside the file really written: two copies
    // that reach one table by a link and by its own path exclude each other, and a
    // lock held longer than the wait fails the save, naming the lock's file.
    void theLockIsOnTheRealFile()
    {
        QVERIFY(QDir(dir->path()).mkdir(QStringLiteral("records")));
        const QString real = dir->filePath(QStringLiteral("records/tilrnk"));
        put(real, OldFile);
        QVERIFY(QFile::link(real, place.path));
        RankFileLockWait = std::chrono::milliseconds(50);
        const auto waitBack = qScopeGuard([] { RankFileLockWait = std::chrono::milliseconds(1000); });
        {
            const RankFileLock byLink(place);
            QVERIFY(lockedByAnother(real + QStringLiteral(".lock")));
            QVERIFY(readLockedByAnother(real)); // and the table, for copies that can make no lock file
            QCOMPARE(errorOf([&] { const RankFileLock byPath(rankFilePlaceIn(dir->filePath(QStringLiteral("records")))); }),
                     QStringLiteral("'%1' を保存できません: ほかの Tilvaro が保存しています ('%2.lock' がロックされています)")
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

    // Another copy that lets the lock go within the wait is waited for, tried again
    // and again meanwhile (every hundredth of a second), so that the lock is taken
    // soon after it is let go.
    void aLockLetGoWithinTheWaitIsWaitedFor()
    {
        int tries = 0;
        InjectedRankFileFault.atLocking = [&] { ++tries; };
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
        QVERIFY2(tries >= 5, qPrintable(QString::number(tries)));
        QCOMPARE(message, QString());
        QCOMPARE(contents(place.path), rankFileBytesFromValues(defaults()));
        QCOMPARE(filesInDir(), QStringList{"tilrnk"});
    }

    // Whatever stands under the lock's name that is not the player's own regular
    // file is a lock file this copy cannot have: beside a table the save takes the
    // table's write lock, and without one it waits, then fails naming it. It never
    // hangs; the node is looked at before it is opened, so that a FIFO or a device
    // is never opened, and a link never followed; it stays as it is. The player's
    // own file serves as the lock file and goes with it. Among them, the trap of a
    // shared folder: a group member's lock file of mode 0600, which no other member
    // may open.
    void aPlantedLockIsBusyAndStays_data()
    {
        QTest::addColumn<QString>("planted");
        QTest::addColumn<bool>("table"); // a table there already
        for (bool table : {true, false}) {
            const char *where = table ? "beside a table" : "and no table yet";
            QTest::addRow("FIFO, %s", where) << "fifo" << table;
            QTest::addRow("device, %s", where) << "device" << table;
            QTest::addRow("link to /dev/zero, %s", where) << "zero" << table;
            QTest::addRow("link to another file, %s", where) << "link" << table;
            QTest::addRow("the player's own 1.5 GB file, %s", where) << "huge" << table;
            QTest::addRow("a group member's 0600 lock file, %s", where) << "theirs" << table;
        }
    }

    void aPlantedLockIsBusyAndStays()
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
        else if (planted == QLatin1String("device") && mknod(lockPath.constData(), S_IFCHR | 0666, makedev(1, 3)) != 0)
            QSKIP("no device node can be made here");
        else if (planted == QLatin1String("zero"))
            QVERIFY(QFile::link(QStringLiteral("/dev/zero"), lockName));
        else if (planted == QLatin1String("link"))
            QVERIFY(QFile::link(victim, lockName));
        else if (planted == QLatin1String("huge") || planted == QLatin1String("theirs"))
            put(lockName, QByteArray(10, 'x'));
        if (planted == QLatin1String("link"))
            put(victim, "the player's own file");
        if (planted == QLatin1String("huge"))
            QVERIFY(QFile::resize(lockName, qint64(1536) * 1024 * 1024));
        struct stat before = nodeAt(lockName);
        // Whether the node under the lock's name is ever opened.
        const int watch = inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
        QVERIFY(watch >= 0);
        const auto closeWatch = qScopeGuard([&] { close(watch); });
        if (planted != QLatin1String("zero") && planted != QLatin1String("link"))
            QVERIFY(inotify_add_watch(watch, lockPath.constData(), IN_OPEN) >= 0);
        RankFileLockWait = std::chrono::milliseconds(50);
        const auto waitBack = qScopeGuard([] { RankFileLockWait = std::chrono::milliseconds(1000); });

        const auto save = [this] {
            RankFileLock lock(place);
            lock.write(defaults());
        };
        QString message;
        if (planted == QLatin1String("theirs")) {
            if (geteuid() != 0)
                QSKIP("other users' files can only be made as root");
            // The group's folder; the file Player2's, which only its owner may open.
            QCOMPARE(chown(QFile::encodeName(dir->path()).constData(), 0, Users), 0);
            QCOMPARE(chmod(QFile::encodeName(dir->path()).constData(), 02775), 0);
            QCOMPARE(chown(lockPath.constData(), Player2, Users), 0);
            QCOMPARE(chmod(lockPath.constData(), 0600), 0);
            if (table) {
                QCOMPARE(chown(QFile::encodeName(place.path).constData(), 0, Users), 0);
                QCOMPARE(chmod(QFile::encodeName(place.path).constData(), 0664), 0);
            }
            before = nodeAt(lockName);
            message = asNobody(save, {Users});
        } else {
            message = errorOf(save);
        }
        if (planted == QLatin1String("huge")) {
            QCOMPARE(message, QString());
            QCOMPARE(contents(place.path), rankFileBytesFromValues(defaults()));
            QCOMPARE(filesInDir(), QStringList{"tilrnk"});
            return;
        }
        QCOMPARE(message, table ? QString()
                                : QStringLiteral("'%1' を保存できません: ほかの Tilvaro が保存しています ('%1.lock' がロックされています)")
                                      .arg(place.path));
        QCOMPARE(contents(place.path), table ? rankFileBytesFromValues(defaults()) : QByteArray("<unreadable>"));
        const struct stat after = nodeAt(lockName);
        QCOMPARE(after.st_ino, before.st_ino);
        QCOMPARE(after.st_mode, before.st_mode);
        QCOMPARE(after.st_size, before.st_size);
        QCOMPARE(contents(victim), planted == QLatin1String("link") ? QByteArray("the player's own file")
                                                                    : QByteArray("<unreadable>"));
        if (planted == QLatin1String("fifo") || planted == QLatin1String("device")) {
            struct inotify_event event {};
            QCOMPARE(read(watch, &event, sizeof event), ssize_t(-1)); // no IN_OPEN came
        }
    }

    // Another user who may only read the table blocks no save of a copy that may
    // make the lock file beside it, whatever lock they hold on the table: a read lock
    // of the system's (fcntl) or a flock of either kind. A copy that can make no lock
    // file there locks the table for writing: a reader's fcntl read lock holds it up
    // for the wait, then the save fails naming the table; a flock still does nothing.
    // The saver is nobody; the other is root, holding the locks in this process.
    void aReadersLockHoldsUpNoSaveButForTheWait_data()
    {
        QTest::addColumn<bool>("lockFile"); // the saver may make the lock file
        QTest::addColumn<int>("lock");      // 0 fcntl read lock, 1 flock shared, 2 flock exclusive
        for (int lock : {0, 1, 2}) {
            QTest::addRow("beside the lock file, lock %d", lock) << true << lock;
            QTest::addRow("the table's lock alone, lock %d", lock) << false << lock;
        }
    }

    void aReadersLockHoldsUpNoSaveButForTheWait()
    {
        QFETCH(bool, lockFile);
        QFETCH(int, lock);
        if (geteuid() != 0)
            QSKIP("another user's lock can only be held as root");
        const QByteArray folder = QFile::encodeName(dir->path());
        const QByteArray path = QFile::encodeName(place.path);
        if (lockFile)
            QCOMPARE(chown(folder.constData(), Nobody, Nobody), 0);
        else
            QCOMPARE(chmod(folder.constData(), 0755), 0); // root's: nobody makes nothing in it
        put(place.path, OldFile);
        QCOMPARE(chown(path.constData(), Nobody, Nobody), 0);
        QCOMPARE(chmod(path.constData(), 0644), 0); // others may read it
        const int reader = open(path.constData(), O_RDONLY | O_CLOEXEC);
        QVERIFY(reader >= 0);
        const auto closeReader = qScopeGuard([&] { close(reader); });
        QVERIFY(lock == 0 ? lockLikeASaver(reader, F_RDLCK) : flock(reader, lock == 1 ? LOCK_SH : LOCK_EX) == 0);
        RankFileLockWait = std::chrono::milliseconds(50);
        const auto waitBack = qScopeGuard([] { RankFileLockWait = std::chrono::milliseconds(1000); });
        const bool heldUp = !lockFile && lock == 0;
        QCOMPARE(asNobody([this] { WriteRankFile(place, defaults()); }),
                 heldUp ? QStringLiteral("'%1' を保存できません: ほかの Tilvaro が保存しています ('%1' がロックされています)")
                              .arg(place.path)
                        : QString());
        QCOMPARE(contents(place.path), heldUp ? OldFile : rankFileBytesFromValues(defaults()));
    }

    // A reader (read access only, outside the group) takes and drops read locks on
    // the table as fast as it can while two players of the sharing group add 150
    // entries each, one at a time under the lock: all 300 are kept.
    void aReadersLocksLoseNoEntry()
    {
        if (geteuid() != 0)
            QSKIP("other users can only be had as root");
        const QByteArray folder = QFile::encodeName(dir->path());
        QCOMPARE(chown(folder.constData(), 0, Users), 0);
        QCOMPARE(chmod(folder.constData(), 02775), 0);
        RankTable table = defaults();
        table[0] = QStringLiteral("0");
        WriteRankFile(place, table);
        QCOMPARE(chmod(QFile::encodeName(place.path).constData(), 0664), 0);
        const QByteArray path = QFile::encodeName(place.path);
        ChildProcess reader([&] {
            if (!becomeUser(Player2 - 1, Player2 - 1, {}))
                return 3;
            for (;;) {
                const int fd = open(path.constData(), O_RDONLY | O_CLOEXEC);
                if (fd >= 0)
                    lockLikeASaver(fd, F_RDLCK);
                usleep(100);
                if (fd >= 0)
                    close(fd);
            }
        });
        QVERIFY(reader.started());
        RankFileLockWait = std::chrono::milliseconds(5000);
        const auto waitBack = qScopeGuard([] { RankFileLockWait = std::chrono::milliseconds(1000); });
        const auto count = [this] { addToTheCount(150); };
        ChildProcess second([&] { return asUser(Player2, count, {Users}).isEmpty() ? 0 : 6; });
        QCOMPARE(asNobody(count, {Users}), QString());
        QCOMPARE(second.wait(), 0);
        reader.stop();
        QCOMPARE(rankValuesFromFileBytes(contents(place.path))[0], QStringLiteral("300"));
        QCOMPARE(filesInDir(), QStringList{"tilrnk"});
    }

    // The first save of two players of the sharing group, under umask 022, at the
    // same moment, each adding one to a count that starts with no table: over 200
    // rounds none is lost. The lock file appears only with the mode that lets the
    // other open it.
    void twoPlayersFirstSavesUnderUmask022LoseNone()
    {
        if (geteuid() != 0)
            QSKIP("other users can only be had as root");
        const QByteArray folder = QFile::encodeName(dir->path());
        QCOMPARE(chown(folder.constData(), 0, Users), 0);
        QCOMPARE(chmod(folder.constData(), 02775), 0);
        const auto addOne = [this] {
            RankFileLock lock(place);
            const std::optional<StoredTable> now = lock.read();
            RankTable table = now ? now->table : defaults();
            table[0] = QString::number(now ? table[0].toInt() + 1 : 1);
            lock.write(table);
        };
        int lost = 0;
        for (int round = 0; round < 200; ++round) {
            QFile::remove(place.path);
            int go[2];
            QVERIFY(pipe(go) == 0);
            const auto player = [&](uid_t uid) {
                return [&, uid] {
                    close(go[1]);
                    char byte = 0;
                    if (read(go[0], &byte, 1) != 1)
                        return 4;
                    umask(022);
                    return asUser(uid, addOne, {Users}).isEmpty() ? 0 : 5;
                };
            };
            ChildProcess first(player(Nobody)), second(player(Player2));
            close(go[0]);
            QCOMPARE(write(go[1], "gg", 2), ssize_t(2));
            close(go[1]);
            QCOMPARE(first.wait(), 0);
            QCOMPARE(second.wait(), 0);
            lost += 2 - rankValuesFromFileBytes(contents(place.path))[0].toInt();
        }
        QCOMPARE(lost, 0);
    }

    // The wait for another copy's lock is short, as the window waits with it: a
    // lock held for good fails the save after a second, not later.
    void aHeldLockFailsTheSaveAfterASecond()
    {
        const int other = open(QFile::encodeName(place.path + QStringLiteral(".lock")).constData(),
                               O_RDWR | O_CREAT | O_CLOEXEC, 0660);
        QVERIFY(other >= 0 && lockLikeASaver(other));
        const auto closeOther = qScopeGuard([&] { close(other); });
        const auto started = std::chrono::steady_clock::now();
        const QString message = errorOf([this] { WriteRankFile(place, defaults()); });
        const auto waited = std::chrono::steady_clock::now() - started;
        QVERIFY(!message.isEmpty());
        QVERIFY(waited >= std::chrono::milliseconds(900));
        QVERIFY2(waited < std::chrono::milliseconds(2000), qPrintable(QString::number(waited.count())));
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
        RankTable table = defaults();
        table[0] = QStringLiteral("0");
        WriteRankFile(place, table);
        const QByteArray path = QFile::encodeName(place.path);
        QCOMPARE(chmod(QFile::encodeName(dir->path()).constData(), 0755), 0);
        QCOMPARE(chown(path.constData(), 0, Users), 0);
        QCOMPARE(chmod(path.constData(), 0664), 0);
        RankFileLockWait = std::chrono::milliseconds(50);
        const auto waitBack = qScopeGuard([] { RankFileLockWait = std::chrono::milliseconds(1000); });
        const QString busy = QStringLiteral("'%1' を保存できません: ほかの Tilvaro が保存しています ('%1' がロックされています)")
                                 .arg(place.path);

        // The first holds the lock in a child until the second has tried.
        int held[2], release[2];
        QVERIFY(pipe(held) == 0 && pipe(release) == 0);
        const auto closeEnds = qScopeGuard([&] {
            for (int end : {held[0], held[1], release[0], release[1]})
                close(end);
        });
        ChildProcess first([&] {
            if (memberFirst && !becomeUser(Nobody, Nobody, {Users}))
                return 3;
            try {
                const RankFileLock lock(place);
                char byte = 'h';
                if (write(held[1], &byte, 1) != 1 || read(release[0], &byte, 1) != 1)
                    return 4;
            } catch (const AppError &) {
                return 5;
            }
            return 0;
        });
        char byte = 0;
        QCOMPARE(read(held[0], &byte, 1), ssize_t(1));
        const auto takeIt = [this] { const RankFileLock lock(place); };
        QCOMPARE(memberFirst ? errorOf(takeIt) : asNobody(takeIt, {Users}), busy);
        QCOMPARE(write(release[1], "r", 1), ssize_t(1));
        QCOMPARE(first.wait(), 0);

        // Both save at once, each adding one under the lock.
        RankFileLockWait = std::chrono::milliseconds(5000);
        const auto count = [this] { addToTheCount(150); };
        ChildProcess member([&] { return asNobody(count, {Users}).isEmpty() ? 0 : 6; });
        QCOMPARE(errorOf(count), QString());
        QCOMPARE(member.wait(), 0);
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
    // up no first save: there only a lock file of the player's or of the folder's
    // owner counts, even one of the folder's group in a group-writable setgid folder.
    // The folder owner's, held, is waited for.
    void anotherUsersLockFileInAnOpenFolderBlocksNoSave_data()
    {
        QTest::addColumn<mode_t>("mode");
        QTest::addColumn<bool>("folderOwners"); // the lock file is the folder owner's
        QTest::newRow("1777") << mode_t(01777) << false;
        QTest::newRow("3777, the file of the folder's group") << mode_t(03777) << false;
        QTest::newRow("1777, the folder owner's file") << mode_t(01777) << true;
    }

    void anotherUsersLockFileInAnOpenFolderBlocksNoSave()
    {
        QFETCH(mode_t, mode);
        QFETCH(bool, folderOwners);
        if (geteuid() != 0)
            QSKIP("another user's file can only be made as root");
        const QByteArray folder = QFile::encodeName(dir->path());
        QCOMPARE(chown(folder.constData(), folderOwners ? Nobody : 0, Users), 0);
        QCOMPARE(chmod(folder.constData(), mode), 0);
        const QString lockName = place.path + QStringLiteral(".lock");
        put(lockName, QByteArray());
        const QByteArray lockPath = QFile::encodeName(lockName);
        QCOMPARE(chown(lockPath.constData(), Nobody, Users), 0);
        QCOMPARE(chmod(lockPath.constData(), 0666), 0);
        const int theirs = open(lockPath.constData(), O_RDWR | O_CLOEXEC);
        QVERIFY(theirs >= 0);
        const auto closeTheirs = qScopeGuard([&] { close(theirs); });
        QVERIFY(lockLikeASaver(theirs));
        RankFileLockWait = std::chrono::milliseconds(50);
        const auto waitBack = qScopeGuard([] { RankFileLockWait = std::chrono::milliseconds(1000); });
        const QString message = errorOf([this] { WriteRankFile(place, defaults()); });
        QCOMPARE(nodeAt(lockName).st_uid, Nobody); // theirs, left as it is
        if (folderOwners) {
            QCOMPARE(message, QStringLiteral("'%1' を保存できません: ほかの Tilvaro が保存しています ('%1.lock' がロックされています)")
                                  .arg(place.path));
            return;
        }
        QCOMPARE(message, QString());
        QCOMPARE(contents(place.path), rankFileBytesFromValues(defaults()));
    }

    // Between opening a file to lock and locking it, another copy may end its save
    // (and remove the lock file), make the first table or replace the table: the
    // lock then taken is on a file that no longer counts, and the save takes the one
    // that does, here held by a third copy, so it waits and then fails naming that one.
    void aLockThatStoppedCountingIsTakenAgain_data()
    {
        QTest::addColumn<QString>("change");
        QTest::newRow("the lock file removed and made again") << "lock file";
        QTest::newRow("the first table made") << "table made";
        QTest::newRow("the table replaced") << "table replaced";
    }

    void aLockThatStoppedCountingIsTakenAgain()
    {
        QFETCH(QString, change);
        const QByteArray lockName = QFile::encodeName(place.path + QStringLiteral(".lock"));
        const QByteArray table = QFile::encodeName(place.path);
        const bool onTheTable = change != QLatin1String("lock file");
        const bool replaced = change == QLatin1String("table replaced");
        put(QString::fromUtf8(lockName), QByteArray()); // a lock file nobody holds
        if (replaced)
            put(place.path, OldFile);
        int third = -1, opened = 0;
        InjectedRankFileFault.atLocking = [&] {
            // The lock file is opened first, then the table.
            if (third >= 0 || ++opened != (replaced ? 2 : 1))
                return;
            if (!onTheTable)
                unlink(lockName.constData());
            const QByteArray made = replaced ? table + ".new" : onTheTable ? table : lockName;
            third = open(made.constData(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, 0660);
            QVERIFY(third >= 0 && lockLikeASaver(third));
            if (replaced)
                QCOMPARE(rename(made.constData(), table.constData()), 0);
        };
        RankFileLockWait = std::chrono::milliseconds(100);
        const QString message = errorOf([this] { const RankFileLock lock(place); });
        close(third);
        QCOMPARE(message, QStringLiteral("'%1' を保存できません: ほかの Tilvaro が保存しています ('%2' がロックされています)")
                              .arg(place.path, QFile::decodeName(onTheTable ? table : lockName)));
    }

    // Without a table, the lock file that the folder's owner made and holds is the
    // lock for a member of the folder's group too, though it is neither the
    // member's nor of the member's group.
    void theFolderOwnersLockFileCountsForTheGroup()
    {
        if (geteuid() != 0)
            QSKIP("a second user can only be had as root");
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
                 QStringLiteral("'%1' を保存できません: ほかの Tilvaro が保存しています ('%1.lock' がロックされています)")
                     .arg(place.path));
        close(owner);
        QCOMPARE(filesInDir(), QStringList{"tilrnk.lock"});
    }
};

QTEST_GUILESS_MAIN(TestRankLock)
#include "test_ranklock.moc"
