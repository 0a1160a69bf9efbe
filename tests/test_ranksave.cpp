// The ranking file's save: each file step, the attributes kept, and what a failure leaves.

#include "rankhelpers.h"

#include <QFileInfo>
#include <QHash>
#include <QRandomGenerator>
#include <QCoreApplication>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QScopeGuard>

#include <sys/resource.h>

#include <chrono>
#include <csignal>
#include <thread>

class TestRankSave : public QObject, RankFileFixture
{
    Q_OBJECT

private slots:
    void init() { RankFileFixture::init(); }
    void cleanup() { RankFileFixture::cleanup(); }

    // Steps of a save: 0 opening, 1 to 20 the values, 21 putting the file in place.
    void saveFailsAtEachStep_data()
    {
        QTest::addColumn<int>("step");
        QTest::addColumn<bool>("oldFile");
        // Opening, the first, a middle and the last value, putting the file in place.
        for (int step : {0, 1, 10, 20, 21}) {
            QTest::addRow("step %d over an old file", step) << step << true;
            QTest::addRow("step %d with no file", step) << step << false;
        }
    }

    void saveFailsAtEachStep()
    {
        QFETCH(int, step);
        QFETCH(bool, oldFile);
        if (oldFile)
            put(place.path, OldFile);
        const RankTable table = defaults();

        InjectedRankFileFault.saveStep = step;
        const QString message = errorOf([&] { WriteRankFile(place, table); });
        QCOMPARE(message, QStringLiteral("'%1' を保存できません: injected fault").arg(QDir::toNativeSeparators(place.path)));
        if (oldFile) {
            QCOMPARE(contents(place.path), OldFile);
            QCOMPARE(filesInDir(), QStringList{QStringLiteral("tilrnk")});
        } else {
            QCOMPARE(filesInDir(), QStringList());
        }

        InjectedRankFileFault = {};
        WriteRankFile(place, table); // the next save goes through
        QCOMPARE(contents(place.path), rankFileBytesFromValues(table));
        QCOMPARE(filesInDir(), QStringList{QStringLiteral("tilrnk")});
    }

    void readFailureLeavesTheTable_data()
    {
        QTest::addColumn<int>("step");
        QTest::newRow("opening") << 0;
        QTest::newRow("reading") << 1;
    }

    void readFailureLeavesTheTable()
    {
        QFETCH(int, step);
        put(place.path, OldFile);
        InjectedRankFileFault.readStep = step;
        RankTable table = defaults();
        const QString message = errorOf([&] { readInto(place, table); });
        QCOMPARE(message, QStringLiteral("'%1' を読み込めません: injected fault").arg(QDir::toNativeSeparators(place.path)));
        QCOMPARE(table, defaults());
    }

    // A table shared by a group: a writable file in a folder where the player can
    // make no file. The save writes it in place; a read-only file is still refused;
    // where the folder is writable the save stays atomic, a new file put in its place.
    // Run as root, who passes every permission check, the save runs as the
    // unprivileged user nobody; run as a player, it runs as that player.
    void aWritableFileInAFolderThePlayerCannotWrite_data()
    {
        QTest::addColumn<bool>("folderWritable");
        QTest::addColumn<bool>("fileWritable");
        QTest::addColumn<QString>("failure");
        QTest::newRow("writable file: written in place") << false << true << "";
        QTest::newRow("read-only file: refused") << false << false << "is not writable";
        QTest::newRow("writable folder: replaced whole") << true << true << "";
    }

    void aWritableFileInAFolderThePlayerCannotWrite()
    {
        QFETCH(bool, folderWritable);
        QFETCH(bool, fileWritable);
        QFETCH(QString, failure);
        const QString shared = dir->filePath(QStringLiteral("shared"));
        QVERIFY(QDir().mkdir(shared));
        place.path = shared + QStringLiteral("/tilrnk");
        put(place.path, OldFile);
        const QByteArray path = QFile::encodeName(place.path);
        QCOMPARE(chmod(QFile::encodeName(dir->path()).constData(), 0755), 0);
        const bool root = geteuid() == 0;
        const QByteArray folder = QFile::encodeName(shared);
        const auto writableAgain = qScopeGuard([&] { chmod(folder.constData(), 0755); });
        // As root the folder stays root's, writable by nobody only when given to it.
        QCOMPARE(chmod(folder.constData(), root || folderWritable ? 0755 : 0555), 0);
        if (root) {
            QCOMPARE(chown(path.constData(), Nobody, Nobody), 0);
            if (folderWritable)
                QCOMPARE(chown(folder.constData(), Nobody, Nobody), 0);
        }
        QCOMPARE(chmod(path.constData(), fileWritable ? 0664 : 0444), 0);
        struct stat before {};
        QCOMPARE(stat(path.constData(), &before), 0);

        // As at OK: the lock, which cannot be made in that folder, and the save.
        const auto save = [this] {
            RankFileLock lock(place);
            lock.write(defaults());
        };
        const QString message = root ? asNobody(save) : errorOf(save);
        QVERIFY2(failure.isEmpty() ? message.isEmpty() : message.endsWith(failure), qPrintable(message));
        QCOMPARE(filesIn(shared), QStringList{"tilrnk"});
        if (!failure.isEmpty()) {
            QCOMPARE(contents(place.path), OldFile);
            return;
        }
        QCOMPARE(contents(place.path), rankFileBytesFromValues(defaults()));
        struct stat after {};
        QCOMPARE(stat(path.constData(), &after), 0);
        QCOMPARE(after.st_ino == before.st_ino, !folderWritable);
    }

    // A size limit cuts the new file short: early, or in its last line alone. The old
    // file stays, and the message says why.
    void realShortWriteKeepsTheOldFileAndSaysWhy_data()
    {
        QTest::addColumn<qint64>("shortBy"); // how far under the new file's size the limit is
        QTest::newRow("cut early") << qint64(160);
        QTest::newRow("only the last line cut") << qint64(1);
    }

    void realShortWriteKeepsTheOldFileAndSaysWhy()
    {
        QFETCH(qint64, shortBy);
        put(place.path, OldFile);
        RankTable table = defaults();
        table[0] = QString(60, QLatin1Char('a'));

        struct rlimit old {};
        QCOMPARE(getrlimit(RLIMIT_FSIZE, &old), 0);
        const auto oldSignal = std::signal(SIGXFSZ, SIG_IGN);
        struct rlimit limited = old;
        limited.rlim_cur = rlim_t(rankFileBytesFromValues(table).size() - shortBy);
        QCOMPARE(setrlimit(RLIMIT_FSIZE, &limited), 0);
        const QString message = errorOf([&] { WriteRankFile(place, table); });
        setrlimit(RLIMIT_FSIZE, &old);
        std::signal(SIGXFSZ, oldSignal);

        QCOMPARE(message, QStringLiteral("'%1' を保存できません: File too large").arg(QDir::toNativeSeparators(place.path)));
        QCOMPARE(contents(place.path), OldFile);
        QCOMPARE(filesInDir(), QStringList{QStringLiteral("tilrnk")});
    }

    // In the per-user data folder the file's folder is made on the first save, which
    // holds the lock from the start. Whatever the umask, the folders it makes are the
    // player's alone, and the file is writable by no other.
    void theDataFolderIsMadeOnTheFirstSave_data()
    {
        QTest::addColumn<mode_t>("mask");
        QTest::addColumn<mode_t>("tableMode");
        QTest::newRow("umask 000") << mode_t(0) << mode_t(0664);
        QTest::newRow("umask 277") << mode_t(0277) << mode_t(0400);
    }

    void theDataFolderIsMadeOnTheFirstSave()
    {
        QFETCH(mode_t, mask);
        QFETCH(mode_t, tableMode);
        const QString home = dir->filePath(QStringLiteral("home"));
        place.path = home + QStringLiteral("/.local/share/tilvaro/tilrnk");
        place.dataFolder = home + QStringLiteral("/.local/share");
        RankTable table = defaults();
        QVERIFY(!readInto(place, table)); // reading makes nothing
        QVERIFY(!QFileInfo::exists(home));
        const mode_t oldMask = umask(mask);
        const auto maskBack = qScopeGuard([&] { umask(oldMask); });
        {
            RankFileLock lock(place);
            QVERIFY(lockedByAnother(place.path + QStringLiteral(".lock")));
            // Every copy that may make the table may open the lock file; others never.
            QCOMPARE(nodeAt(place.path + QStringLiteral(".lock")).st_mode & 07777, mode_t(0660));
            lock.write(table);
        }
        QCOMPARE(contents(place.path), rankFileBytesFromValues(table));
        for (const char *folder : {"", "/.local", "/.local/share", "/.local/share/tilvaro"})
            QCOMPARE(nodeAt(home + QLatin1String(folder)).st_mode & 07777, mode_t(0700));
        QCOMPARE(nodeAt(place.path).st_mode & 07777, tableMode);
        QCOMPARE(filesIn(QFileInfo(place.path).path()), QStringList{"tilrnk"}); // the lock is gone
    }

    // A table a group shares stays shared: a save keeps its group, mode and ACL, by
    // a new file that takes them or, where the player cannot give them, in place.
    void aSaveKeepsTheTablesGroupModeAndAcl_data()
    {
        QTest::addColumn<bool>("asMember");    // saved by nobody, a member of the group, not by root
        QTest::addColumn<bool>("groupKeepable"); // the saver may give the file its group
        QTest::newRow("by root: replaced, owner kept") << false << true;
        QTest::newRow("by a member of its group: replaced") << true << true;
        QTest::newRow("by one who cannot give its group: in place") << true << false;
    }

    void aSaveKeepsTheTablesGroupModeAndAcl()
    {
        QFETCH(bool, asMember);
        QFETCH(bool, groupKeepable);
        if (geteuid() != 0)
            QSKIP("files of other users and groups can only be made as root");
        const QByteArray folder = QFile::encodeName(dir->path());
        const QByteArray path = QFile::encodeName(place.path);
        put(place.path, OldFile);
        QCOMPARE(chown(folder.constData(), asMember ? Nobody : 0, Users), 0);
        QCOMPARE(chmod(folder.constData(), 0775), 0);
        // One who may not give the group writes the file as its owner.
        QCOMPARE(chown(path.constData(), groupKeepable ? 0 : Nobody, Users), 0);
        const QByteArray acl = aclFor0660();
        if (setxattr(path.constData(), "system.posix_acl_access", acl.constData(), size_t(acl.size()), 0) != 0)
            QSKIP("this file system keeps no ACL");
        const struct stat before = nodeAt(place.path);
        QCOMPARE(before.st_mode & 07777, mode_t(0660));

        const auto save = [this] { WriteRankFile(place, defaults()); };
        const QString message = asMember ? asNobody(save, groupKeepable ? std::vector<gid_t>{Users} : std::vector<gid_t>{})
                                         : errorOf(save);
        QCOMPARE(message, QString());
        QCOMPARE(contents(place.path), rankFileBytesFromValues(defaults()));
        const struct stat after = nodeAt(place.path);
        QCOMPARE(after.st_gid, gid_t(Users));
        QCOMPARE(after.st_mode & 07777, mode_t(0660));
        QCOMPARE(aclOf(place.path), acl);
        QCOMPARE(after.st_ino == before.st_ino, !groupKeepable);
        QCOMPARE(after.st_uid, asMember ? Nobody : uid_t(0));
        QCOMPARE(filesInDir(), QStringList{"tilrnk"});
    }

    // Written in place over a longer table, the file is cut to the new one's size:
    // none of the old bytes stay behind it.
    void anInPlaceSaveOverALongerTableLeavesNoOldBytes()
    {
        RankTable longer = defaults();
        longer[0] = QString(120, QLatin1Char('a'));
        WriteRankFile(place, longer);
        if (QProcess::execute(QStringLiteral("chattr"), {QStringLiteral("+i"), dir->path()}) != 0)
            QSKIP("chattr +i is not available here (not root, or a file system without it)");
        const auto mutableAgain = qScopeGuard([&] { QProcess::execute(QStringLiteral("chattr"), {QStringLiteral("-i"), dir->path()}); });
        const ino_t before = nodeAt(place.path).st_ino;
        QCOMPARE(errorOf([this] { WriteRankFile(place, defaults()); }), QString());
        QCOMPARE(nodeAt(place.path).st_ino, before);
        QCOMPARE(contents(place.path), rankFileBytesFromValues(defaults()));
    }

    // A table is data: a save keeps its read and write bits and no other (no setuid,
    // setgid or execute bit), and never lets others write it.
    void aSaveKeepsOnlyReadAndWriteBits_data()
    {
        QTest::addColumn<mode_t>("before");
        QTest::addColumn<mode_t>("after");
        QTest::newRow("6775") << mode_t(06775) << mode_t(0664);
        QTest::newRow("0777") << mode_t(0777) << mode_t(0664);
        QTest::newRow("0640") << mode_t(0640) << mode_t(0640);
        QTest::newRow("0604") << mode_t(0604) << mode_t(0604);
    }

    void aSaveKeepsOnlyReadAndWriteBits()
    {
        QFETCH(mode_t, before);
        QFETCH(mode_t, after);
        put(place.path, OldFile);
        QCOMPARE(chmod(QFile::encodeName(place.path).constData(), before), 0);
        WriteRankFile(place, defaults());
        QCOMPARE(nodeAt(place.path).st_mode & 07777, after);
    }

    // The first save in a folder that a group shares (setgid, group-writable) makes
    // a table that the group may write; never one that others may. Without the
    // setgid bit the folder is no shared one, and the umask decides.
    void aNewTableInAGroupFolderIsTheGroups_data()
    {
        QTest::addColumn<mode_t>("folderMode");
        QTest::addColumn<mode_t>("tableMode");
        QTest::newRow("setgid, group-writable") << mode_t(02775) << mode_t(0664);
        QTest::newRow("group-writable without setgid") << mode_t(0775) << mode_t(0644);
        QTest::newRow("setgid, others may write too") << mode_t(02777) << mode_t(0664);
    }

    void aNewTableInAGroupFolderIsTheGroups()
    {
        QFETCH(mode_t, folderMode);
        QFETCH(mode_t, tableMode);
        const QByteArray folder = QFile::encodeName(dir->path());
        QCOMPARE(chmod(folder.constData(), folderMode), 0);
        const mode_t oldMask = umask(022);
        const auto maskBack = qScopeGuard([&] { umask(oldMask); });
        WriteRankFile(place, defaults());
        QCOMPARE(nodeAt(place.path).st_mode & 07777, tableMode);
        QCOMPARE(nodeAt(place.path).st_gid, nodeAt(dir->path()).st_gid);
    }

    // Root saving a player's table (a game run once with sudo) leaves it the
    // player's: owner and group kept, so that the player can still save it.
    void aSaveByRootLeavesThePlayersTable()
    {
        if (geteuid() != 0)
            QSKIP("another user's table can only be made as root");
        put(place.path, OldFile);
        const QByteArray path = QFile::encodeName(place.path);
        QCOMPARE(chown(path.constData(), Nobody, Nobody), 0);
        QCOMPARE(chmod(path.constData(), 0644), 0);
        QCOMPARE(errorOf([this] { WriteRankFile(place, defaults()); }), QString());
        QCOMPARE(contents(place.path), rankFileBytesFromValues(defaults()));
        QCOMPARE(nodeAt(place.path).st_uid, Nobody);
        QCOMPARE(nodeAt(place.path).st_gid, gid_t(Nobody));
    }

    // A file with a second name (a hard link, which a machine with
    // fs.protected_hardlinks=0 lets anyone make to another user's file) is never
    // written in place: the save fails saying why, and the other file stays.
    void aHardLinkedTableIsNeverWrittenInPlace()
    {
        if (geteuid() != 0)
            QSKIP("the save runs as nobody, which only root can do");
        const QString shared = dir->filePath(QStringLiteral("shared"));
        const QString victim = dir->filePath(QStringLiteral("profile"));
        QVERIFY(QDir().mkdir(shared));
        QCOMPARE(chmod(QFile::encodeName(dir->path()).constData(), 0755), 0);
        QCOMPARE(chmod(QFile::encodeName(shared).constData(), 0755), 0); // nobody makes nothing in it
        put(victim, "another user's own file\n");
        QCOMPARE(chown(QFile::encodeName(victim).constData(), Player2, Player2), 0);
        QCOMPARE(chmod(QFile::encodeName(victim).constData(), 0666), 0);
        place.path = shared + QStringLiteral("/tilrnk");
        QCOMPARE(link(QFile::encodeName(victim).constData(), QFile::encodeName(place.path).constData()), 0);
        QCOMPARE(asNobody([this] { WriteRankFile(place, defaults()); }),
                 QStringLiteral("'%1' を保存できません: ほかの名前 (ハードリンク) もあるファイルには書き込みません").arg(place.path));
        QCOMPARE(contents(victim), QByteArray("another user's own file\n"));
    }

    // A regular file that holds no table (here a sparse 1.5 GB one) is never
    // replaced without a word: the save keeps it as "tilrnk.not-a-table" beside the
    // new table and says so; where the save could only write it in place, it is
    // refused and the file stays.
    void aFileThatIsNoTableIsKept_data()
    {
        QTest::addColumn<bool>("inPlace");
        QTest::addColumn<bool>("synced"); // else the folder's sync fails, which the warning says too
        QTest::newRow("replaced: kept aside") << false << true;
        QTest::newRow("replaced, the folder not synced") << false << false;
        QTest::newRow("in place: refused") << true << true;
    }

    void aFileThatIsNoTableIsKept()
    {
        QFETCH(bool, inPlace);
        QFETCH(bool, synced);
        if (inPlace && geteuid() != 0)
            QSKIP("the save runs as nobody, which only root can do");
        constexpr qint64 Size = qint64(1536) * 1024 * 1024;
        put(place.path, "not a table");
        QVERIFY(QFile::resize(place.path, Size));
        if (inPlace) {
            QCOMPARE(chmod(QFile::encodeName(dir->path()).constData(), 0755), 0);
            QCOMPARE(chown(QFile::encodeName(place.path).constData(), Nobody, Nobody), 0);
            QCOMPARE(asNobody([this] { WriteRankFile(place, defaults()); }),
                     QStringLiteral("'%1' を保存できません: Top 10 の表ではないファイルなので、書き換えません").arg(place.path));
            QCOMPARE(QFileInfo(place.path).size(), Size);
            QCOMPARE(filesInDir(), QStringList{"tilrnk"});
            return;
        }
        if (!synced)
            InjectedRankFileFault.saveStep = 22;
        QString warning;
        QCOMPARE(errorOf([&] { warning = WriteRankFile(place, defaults()); }), QString());
        const QString kept = QStringLiteral("'%1' は Top 10 の表ではなかったので、'tilrnk.not-a-table' として残しました").arg(place.path);
        QCOMPARE(warning, synced ? kept
                                 : QStringLiteral("'%1' に保存しましたが、ディスクへの書き込みを確かめられません: injected fault\n")
                                           .arg(place.path) + kept);
        QCOMPARE(contents(place.path), rankFileBytesFromValues(defaults()));
        QCOMPARE(QFileInfo(place.path + QStringLiteral(".not-a-table")).size(), Size);
        QCOMPARE(filesInDir(), (QStringList{"tilrnk", "tilrnk.not-a-table"}));
    }

    // Saves killed at 500 random moments leave nothing that the next save does not
    // clear, and never a torn table: each table read between them is whole. A file
    // of another user's under such a name stays.
    void savesKilledAtRandomLeaveNothingBehind()
    {
        const bool root = geteuid() == 0;
        if (root) {
            put(dir->filePath(QStringLiteral("tilrnk.Theirs")), "another user's");
            QCOMPARE(chown(QFile::encodeName(dir->filePath(QStringLiteral("tilrnk.Theirs"))).constData(), Nobody, Nobody), 0);
        }
        int torn = 0;
        for (int n = 0; n < 500; ++n) {
            ChildProcess saver([this] {
                for (;;)
                    WriteRankFile(place, defaults());
                return 0;
            });
            QVERIFY(saver.started());
            std::this_thread::sleep_for(std::chrono::microseconds(QRandomGenerator::global()->bounded(3000)));
            saver.stop();
            const std::optional<StoredTable> table = ReadRankFile(place);
            torn += table && table->table != defaults();
        }
        QCOMPARE(torn, 0);
        QCOMPARE(errorOf([this] { WriteRankFile(place, defaults()); }), QString());
        QCOMPARE(filesInDir(), (root ? QStringList{"tilrnk", "tilrnk.Theirs"} : QStringList{"tilrnk"}));
    }

    // A save written in place (a table nobody may write, in a folder it may not
    // change) killed before any one of its system calls leaves a whole table, the old
    // one or the new, over a longer and a shorter old table. Each call is found in a
    // trace of one such save (saveInPlaceForTheTrace), then struck by strace's
    // SIGKILL on its own run.
    void aSaveInPlaceKilledAtAnySystemCallLeavesAWholeTable_data()
    {
        QTest::addColumn<qsizetype>("oldSize");
        QTest::newRow("over a longer table") << qsizetype(900);
        QTest::newRow("over a shorter table") << qsizetype(100);
    }

    void aSaveInPlaceKilledAtAnySystemCallLeavesAWholeTable()
    {
        QFETCH(qsizetype, oldSize);
        if (geteuid() != 0)
            QSKIP("the save runs as nobody, which only root can do");
        const QString strace = QStandardPaths::findExecutable(QStringLiteral("strace"));
        QVERIFY2(!strace.isEmpty(), "strace is not installed");
        const QString shared = dir->filePath(QStringLiteral("shared"));
        QVERIFY(QDir().mkdir(shared));
        QCOMPARE(chmod(QFile::encodeName(dir->path()).constData(), 0755), 0);
        QCOMPARE(chmod(QFile::encodeName(shared).constData(), 0755), 0);
        place.path = shared + QStringLiteral("/tilrnk");
        const RankTable old = oldSize < 200 ? tableOf({"A", "0:00:01:0"}) : tableOfSize(oldSize);
        const QByteArray oldBytes = rankFileBytesFromValues(old);
        const std::optional<RankTable> oldRead = rankTableFromFileBytes(oldBytes);
        QVERIFY(oldBytes.size() != rankFileBytesFromValues(defaults()).size());
        const auto putOld = [&] {
            put(place.path, oldBytes);
            QCOMPARE(chown(QFile::encodeName(place.path).constData(), Nobody, Nobody), 0);
        };
        const QString log = dir->filePath(QStringLiteral("trace"));
        const auto run = [&](const QStringList &options) {
            QProcess traced;
            QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
            environment.insert(QStringLiteral("TILVARO_IN_PLACE_SAVE"), place.path);
            environment.insert(QStringLiteral("ASAN_OPTIONS"),
                               environment.value(QStringLiteral("ASAN_OPTIONS")) + QStringLiteral(":detect_leaks=0"));
            traced.setProcessEnvironment(environment);
            traced.start(strace, QStringList{QStringLiteral("-f"), QStringLiteral("-qq")} + options
                                     + QStringList{QCoreApplication::applicationFilePath(), QStringLiteral("saveInPlaceForTheTrace")});
            return traced.waitForFinished(60000) && traced.exitStatus() == QProcess::NormalExit ? traced.exitCode() : -1;
        };
        putOld();
        QCOMPARE(run({QStringLiteral("-o"), log}), 0);
        QCOMPARE(contents(place.path), rankFileBytesFromValues(defaults()));

        // Each call after the save's mark, as the n-th of its name in its process.
        const QStringList lines = QString::fromUtf8(contents(log)).split(QLatin1Char('\n'));
        const QRegularExpression call(QStringLiteral(R"(^(\d+)\s+(\w+)\()"));
        QHash<QString, int> seen;
        QList<QPair<QString, int>> calls;
        QString marked;
        for (const QString &line : lines) {
            const QRegularExpressionMatch match = call.match(line);
            if (!match.hasMatch() || line.contains(QLatin1String("resumed>")))
                continue;
            const QString name = match.captured(2);
            const int nth = ++seen[match.captured(1) + QLatin1Char(' ') + name];
            if (line.contains(QLatin1String("/tilvaro-in-place-save-starts")))
                marked = match.captured(1);
            else if (!marked.isEmpty() && match.captured(1) == marked)
                calls.append({name, nth});
        }
        QVERIFY2(calls.size() > 10, qPrintable(lines.join(QLatin1Char('\n'))));
        // The room taken, the one write, the cut and the sync, in that order.
        QStringList names;
        for (const auto &[name, nth] : calls)
            names.append(name);
        qsizetype at = 0;
        for (const char *step : {"fallocate", "pwrite64", "ftruncate", "fsync"}) {
            at = names.indexOf(QLatin1String(step), at);
            QVERIFY2(at >= 0, qPrintable(step + QStringLiteral(" missing: ") + names.join(QLatin1Char(' '))));
        }
        QCOMPARE(names.count(QStringLiteral("pwrite64")), 1);
        int killed = 0;
        for (const auto &[name, nth] : calls) {
            putOld();
            const int status = run({QStringLiteral("-o"), QStringLiteral("/dev/null"), QStringLiteral("-e"),
                                    QStringLiteral("inject=%1:signal=SIGKILL:when=%2").arg(name).arg(nth)});
            killed += status != 0;
            const std::optional<RankTable> table = rankTableFromFileBytes(contents(place.path));
            QVERIFY2(table == oldRead || table == defaults(), qPrintable(QStringLiteral("killed at %1 #%2").arg(name).arg(nth)));
        }
        QVERIFY(killed > 10);
        qInfo("%d calls, %d kills", int(calls.size()), killed);
    }

    // One save in place at TILVARO_IN_PLACE_SAVE as nobody, after a mark, for
    // aSaveInPlaceKilledAtAnySystemCallLeavesAWholeTable.
    void saveInPlaceForTheTrace()
    {
        const QString path = qEnvironmentVariable("TILVARO_IN_PLACE_SAVE");
        if (path.isEmpty())
            QSKIP("run under strace by aSaveInPlaceKilledAtAnySystemCallLeavesAWholeTable");
        QVERIFY(becomeUser(Nobody, Nobody, {}));
        access("/tilvaro-in-place-save-starts", F_OK);
        WriteRankFile({path, {}, {}}, defaults());
    }

    // No new file can be made beside a writable table: in a folder the system refuses
    // it with EPERM (immutable) the table is written in place, as with EACCES.
    void anImmutableFolderIsWrittenInPlace()
    {
        put(place.path, OldFile);
        const QByteArray folder = QFile::encodeName(dir->path());
        if (QProcess::execute(QStringLiteral("chattr"), {QStringLiteral("+i"), dir->path()}) != 0)
            QSKIP("chattr +i is not available here (not root, or a file system without it)");
        const auto mutableAgain = qScopeGuard([&] { QProcess::execute(QStringLiteral("chattr"), {QStringLiteral("-i"), dir->path()}); });
        const ino_t before = nodeAt(place.path).st_ino;
        // The player is told once that the save is not atomic there.
        for (const QString &told : {QStringLiteral("'%1' はここでは一度に置き換えられないので、その場で書き換えて保存しました"
                                                   " (書き換えの途中でシステムが止まると、表が壊れることがあります)").arg(place.path),
                                    QString()}) {
            QString warning;
            QCOMPARE(errorOf([&] { warning = WriteRankFile(place, defaults()); }), QString());
            QCOMPARE(warning, told);
        }
        QCOMPARE(contents(place.path), rankFileBytesFromValues(defaults()));
        QCOMPARE(nodeAt(place.path).st_ino, before);
        QCOMPARE(filesInDir(), QStringList{"tilrnk"});

        // A FIFO put there between the look and the opening holds nothing up: it is
        // opened without waiting, found no file, and left as it is.
        const QString fifo = QFileInfo(dir->path()).path() + QStringLiteral("/tilvaro-test-fifo");
        InjectedRankFileFault.atSaveStep = [&](int step) {
            if (step != 0)
                return;
            QCOMPARE(mkfifo(QFile::encodeName(fifo).constData(), 0644), 0);
            QProcess::execute(QStringLiteral("chattr"), {QStringLiteral("-i"), dir->path()});
            QCOMPARE(rename(QFile::encodeName(fifo).constData(), QFile::encodeName(place.path).constData()), 0);
            QProcess::execute(QStringLiteral("chattr"), {QStringLiteral("+i"), dir->path()});
        };
        const QString message = errorOf([this] { WriteRankFile(place, defaults()); });
        QVERIFY2(message.startsWith(QStringLiteral("'%1' を保存できません: ").arg(place.path)), qPrintable(message));
        QVERIFY(S_ISFIFO(nodeAt(place.path).st_mode));
    }

    // The new file's rename reaches the disk with its folder. Once the new table is in
    // place the save has happened: a failure to sync the folder after it (injected, or
    // a folder the player may write and enter but not list, mode 0300) is a warning
    // that says so, and the table holds what was written.
    void aFolderThatCannotBeSyncedIsASaveWithAWarning_data()
    {
        QTest::addColumn<bool>("real"); // else injected
        QTest::newRow("injected") << false;
        QTest::newRow("a folder of mode 0300") << true;
    }

    void aFolderThatCannotBeSyncedIsASaveWithAWarning()
    {
        QFETCH(bool, real);
        put(place.path, OldFile);
        QString warning;
        if (!real) {
            InjectedRankFileFault.saveStep = 22;
            QCOMPARE(errorOf([&] { warning = WriteRankFile(place, defaults()); }), QString());
            QCOMPARE(warning, QStringLiteral("'%1' に保存しましたが、ディスクへの書き込みを確かめられません: injected fault").arg(place.path));
        } else {
            if (geteuid() != 0)
                QSKIP("the folder is given to nobody, which only root can do");
            const QByteArray folder = QFile::encodeName(dir->path());
            QCOMPARE(chown(folder.constData(), Nobody, Nobody), 0);
            QCOMPARE(chown(QFile::encodeName(place.path).constData(), Nobody, Nobody), 0);
            QCOMPARE(chmod(folder.constData(), 0300), 0);
            const auto listable = qScopeGuard([&] { chmod(folder.constData(), 0700); });
            // The warning comes back through the child's message.
            warning = asNobody([this] { throw AppError(WriteRankFile(place, defaults())); });
            QCOMPARE(warning, QStringLiteral("'%1' に保存しましたが、ディスクへの書き込みを確かめられません: Permission denied").arg(place.path));
        }
        QCOMPARE(contents(place.path), rankFileBytesFromValues(defaults()));
        QCOMPARE(filesInDir(), QStringList{"tilrnk"});
    }

    // A real failure to put the new file in place (a folder put there meanwhile) is
    // reported with the system's reason, and the new file goes.
    void aRealRenameFailureIsReported()
    {
        put(place.path, OldFile);
        InjectedRankFileFault.atSaveStep = [&](int step) {
            if (step == 21) {
                QFile::remove(place.path);
                QVERIFY(QDir().mkpath(place.path + QStringLiteral("/inside")));
            }
        };
        QCOMPARE(errorOf([this] { WriteRankFile(place, defaults()); }),
                 QStringLiteral("'%1' を保存できません: Is a directory").arg(place.path));
        QCOMPARE(filesInDir(), QStringList{"tilrnk"});
        QVERIFY(QFileInfo::exists(place.path + QStringLiteral("/inside")));
    }

    void saveFailuresNameTheFileAndTheReason()
    {
        // A folder in the file's place.
        QVERIFY(QDir(dir->path()).mkdir(QStringLiteral("tilrnk")));
        QString message = errorOf([this] { WriteRankFile(place, defaults()); });
        QVERIFY2(message.startsWith(QStringLiteral("'%1' を保存できません: ").arg(place.path)), qPrintable(message));
        QVERIFY2(message.size() > place.path.size() + 12, qPrintable(message)); // a reason follows
        QVERIFY(QFileInfo(place.path).isDir());
        QCOMPARE(filesInDir(), QStringList{QStringLiteral("tilrnk")});

        // A folder that does not exist.
        place.path = dir->filePath(QStringLiteral("gone/tilrnk"));
        message = errorOf([this] { WriteRankFile(place, defaults()); });
        QVERIFY2(message.startsWith(QStringLiteral("'%1' を保存できません: ").arg(place.path)), qPrintable(message));
        QVERIFY(!QFileInfo::exists(dir->filePath(QStringLiteral("gone"))));
    }

    // The new file reaches the disk before it is put in place, and the rename with
    // its folder after: seen from outside, in the system calls of one save that this
    // program makes under strace (saveForTheTrace, run alone).
    void theTableAndItsFolderReachTheDisk()
    {
        const QString strace = QStandardPaths::findExecutable(QStringLiteral("strace"));
        QVERIFY2(!strace.isEmpty(), "strace is not installed");
        const QString log = dir->filePath(QStringLiteral("trace"));
        QProcess traced;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("TILVARO_TRACED_SAVE"), place.path);
        // A leak check of a sanitized build cannot run under a tracer: the traced save is
        // checked for what it calls, and the leaks by the untraced run.
        environment.insert(QStringLiteral("ASAN_OPTIONS"),
                           environment.value(QStringLiteral("ASAN_OPTIONS")) + QStringLiteral(":detect_leaks=0"));
        traced.setProcessEnvironment(environment);
        traced.start(strace, {QStringLiteral("-f"), QStringLiteral("-qq"), QStringLiteral("-e"),
                              QStringLiteral("trace=openat,fsync,renameat,renameat2"), QStringLiteral("-o"), log,
                              QCoreApplication::applicationFilePath(), QStringLiteral("saveForTheTrace")});
        QVERIFY(traced.waitForFinished(60000));
        QVERIFY2(traced.exitCode() == 0, traced.readAllStandardError().right(2000).constData());
        QCOMPARE(contents(place.path), rankFileBytesFromValues(defaults()));

        const QString calls = QString::fromUtf8(contents(log));
        const QRegularExpression made(QStringLiteral(R"re(openat\((\d+), "(tilrnk\.\w{6})", [^)]*O_EXCL[^)]*\) = (\d+))re"));
        const QRegularExpressionMatch file = made.match(calls);
        QVERIFY2(file.hasMatch(), qPrintable(calls));
        const QString folder = file.captured(1), name = file.captured(2);
        // Where a call first shows after `from`, strace's padding before its result aside.
        const auto at = [&](const QString &call, qsizetype from) {
            return calls.indexOf(QRegularExpression(QRegularExpression::escape(call) + QStringLiteral(R"(\s*= 0\b)")), from);
        };
        const qsizetype synced = at(QStringLiteral("fsync(%1)").arg(file.captured(3)), file.capturedEnd());
        const qsizetype renamed = at(QStringLiteral("renameat(%1, \"%2\", %1, \"tilrnk\")").arg(folder, name), 0);
        QVERIFY2(synced > 0 && renamed > synced, qPrintable(calls));
        const QRegularExpression opened(QStringLiteral(R"re(openat\(%1, "\.", O_RDONLY[^)]*O_DIRECTORY[^)]*\) = (\d+))re").arg(folder));
        const QRegularExpressionMatch folderFile = opened.match(calls, renamed);
        QVERIFY2(folderFile.hasMatch(), qPrintable(calls));
        QVERIFY2(at(QStringLiteral("fsync(%1)").arg(folderFile.captured(1)), folderFile.capturedEnd()) > 0, qPrintable(calls));
    }

    // One save at TILVARO_TRACED_SAVE, for theTableAndItsFolderReachTheDisk.
    void saveForTheTrace()
    {
        const QString path = qEnvironmentVariable("TILVARO_TRACED_SAVE");
        if (path.isEmpty())
            QSKIP("run under strace by theTableAndItsFolderReachTheDisk");
        WriteRankFile({path, {}, {}}, defaults());
    }
};

QTEST_GUILESS_MAIN(TestRankSave)
#include "test_ranksave.moc"
