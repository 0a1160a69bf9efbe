// The walk of the ranking file's path: trusted links only, regular files only, folders of the player's.

#include "rankhelpers.h"

#include <QCoreApplication>
#include <QFileInfo>

#include <sys/sysmacros.h>

#include <csignal>

#include <linux/fs.h>
#include <sys/syscall.h>

class TestRankWalk : public QObject, RankFileFixture
{
    Q_OBJECT

private slots:
    void init() { RankFileFixture::init(); }
    void cleanup() { RankFileFixture::cleanup(); }

    void noFileIsReadAsNothing()
    {
        RankTable table = defaults();
        table[0] = QStringLiteral("kept");
        const RankTable before = table;
        QVERIFY(!readInto(place, table));
        QCOMPARE(table, before);

        QVERIFY(QDir(dir->path()).mkdir(QStringLiteral("tilrnk")));
        QVERIFY(!readInto(place, table));
        QCOMPARE(table, before);
    }

    // Under the file's name only a regular file is read or written, after links: any
    // other node reads as no file, without waiting on it, and a save leaves it as it
    // is and says why.
    void onlyARegularFileIsReadOrWritten_data()
    {
        QTest::addColumn<QString>("node"); // made beside the file's name
        QTest::addColumn<bool>("linked");  // the name is a link to the node
        QTest::addColumn<QString>("kind");
        QTest::newRow("FIFO") << "fifo" << false << "名前付きパイプ";
        QTest::newRow("FIFO behind a link") << "fifo" << true << "名前付きパイプ";
        QTest::newRow("device behind a link") << "device" << true << "デバイス";
        QTest::newRow("folder") << "folder" << false << "フォルダ";
        QTest::newRow("folder behind a link") << "folder" << true << "フォルダ";
    }

    void onlyARegularFileIsReadOrWritten()
    {
        QFETCH(QString, node);
        QFETCH(bool, linked);
        QFETCH(QString, kind);
        const QString target = dir->filePath(node);
        const QString made = linked ? target : place.path;
        if (node == QLatin1String("fifo"))
            QCOMPARE(mkfifo(QFile::encodeName(made).constData(), 0644), 0);
        else if (node == QLatin1String("folder"))
            QVERIFY(QDir().mkdir(made));
        // A device of its own, never a system one, which a faulty save would replace.
        else if (mknod(QFile::encodeName(made).constData(), S_IFCHR | 0666, makedev(1, 3)) != 0)
            QSKIP("no device node can be made here");
        if (linked)
            QVERIFY(QFile::link(target, place.path));
        const QStringList before = filesInDir();

        RankTable table = defaults();
        QVERIFY(!readInto(place, table));
        QCOMPARE(table, defaults());

        const QString message = errorOf([this] { WriteRankFile(place, defaults()); });
        QCOMPARE(message, QStringLiteral("'%1' を保存できません: 通常のファイルではありません (%2)").arg(place.path, kind));
        QCOMPARE(filesInDir(), before);
        QCOMPARE(QFileInfo(place.path).isSymLink(), linked);
        struct stat info {};
        QCOMPARE(stat(QFile::encodeName(place.path).constData(), &info), 0);
        QCOMPARE(S_ISFIFO(info.st_mode), node == QLatin1String("fifo"));
        QCOMPARE(S_ISDIR(info.st_mode), node == QLatin1String("folder"));
        QCOMPARE(S_ISCHR(info.st_mode), node == QLatin1String("device"));
    }

    // A link to a regular file: the save writes its target, and the link stays.
    void aLinkToAFileKeepsBeingALink()
    {
        const QString target = dir->filePath(QStringLiteral("records/tilrnk"));
        QVERIFY(QDir(dir->path()).mkdir(QStringLiteral("records")));
        put(target, OldFile);
        QVERIFY(QFile::link(target, place.path));
        RankTable table;
        QVERIFY(readInto(place, table));
        QCOMPARE(table, rankValuesFromFileBytes(OldFile));

        WriteRankFile(place, defaults());
        QVERIFY(QFileInfo(place.path).isSymLink());
        QCOMPARE(contents(target), rankFileBytesFromValues(defaults()));
        QCOMPARE(filesInDir(), (QStringList{"records", "tilrnk"}));
    }

    // Links are followed only where the player may trust them: the player's own, or
    // the owner's of the folder that holds them. Another user's link is no file to
    // read, and a save fails naming it, creating and changing nothing through it.
    void anotherUsersLinkIsNotFollowed_data()
    {
        QTest::addColumn<bool>("targetExists");
        QTest::addColumn<QString>("linkAt");       // where the untrusted link is, in the shared folder
        QTest::addColumn<bool>("folderIsTheirs");  // the shared folder belongs to the link's owner
        QTest::newRow("to a file not there yet") << false << "tilrnk" << false;
        QTest::newRow("to the player's own table") << true << "tilrnk" << false;
        QTest::newRow("a folder on the way") << true << "sub" << false;
        QTest::newRow("in the link owner's folder: followed") << true << "tilrnk" << true;
    }

    void anotherUsersLinkIsNotFollowed()
    {
        QFETCH(bool, targetExists);
        QFETCH(QString, linkAt);
        QFETCH(bool, folderIsTheirs);
        if (geteuid() != 0)
            QSKIP("a link of another user can only be made as root");
        const QString shared = dir->filePath(QStringLiteral("shared"));
        const QString mine = dir->filePath(QStringLiteral("mine"));
        QVERIFY(QDir().mkdir(shared) && QDir().mkdir(mine));
        QCOMPARE(chmod(QFile::encodeName(shared).constData(), 0777), 0);
        if (folderIsTheirs)
            QCOMPARE(chown(QFile::encodeName(shared).constData(), Nobody, Nobody), 0);
        const QString target = mine + QStringLiteral("/tilrnk");
        if (targetExists)
            put(target, OldFile);
        const QString link = shared + QLatin1Char('/') + linkAt;
        QVERIFY(QFile::link(linkAt == QLatin1String("sub") ? mine : target, link));
        QCOMPARE(lchown(QFile::encodeName(link).constData(), Nobody, Nobody), 0);
        place.path = shared + (linkAt == QLatin1String("sub") ? QStringLiteral("/sub/tilrnk") : QStringLiteral("/tilrnk"));

        RankTable table = defaults();
        const QString message = errorOf([this] {
            RankFileLock lock(place);
            lock.write(defaults());
        });
        if (folderIsTheirs) {
            QVERIFY(readInto(place, table));
            QCOMPARE(message, QString());
            QCOMPARE(contents(target), rankFileBytesFromValues(defaults()));
            return;
        }
        QVERIFY(!readInto(place, table));
        QCOMPARE(table, defaults());
        QCOMPARE(message, QStringLiteral("'%1' を保存できません: リンク '%2' の持ち主 (nobody) はあなたでもフォルダの持ち主でもないので、たどりません")
                              .arg(place.path, link));
        QCOMPARE(contents(target), targetExists ? OldFile : QByteArray("<unreadable>"));
        QCOMPARE(filesIn(mine), targetExists ? QStringList{"tilrnk"} : QStringList());
        QCOMPARE(filesIn(shared), QStringList{linkAt});
        QVERIFY(QFileInfo(link).isSymLink());
    }

    // A ranking file the player cannot read, or a folder on its way that the player
    // cannot enter, is a failed read, never "no file" (the next save would replace
    // a table nobody has seen). Run as nobody: root reads everything.
    void anUnreadableFileIsAFailedRead_data()
    {
        QTest::addColumn<bool>("folderClosed"); // else the file is
        QTest::newRow("file not readable") << false;
        QTest::newRow("folder not enterable") << true;
    }

    void anUnreadableFileIsAFailedRead()
    {
        QFETCH(bool, folderClosed);
        const QString folder = dir->filePath(QStringLiteral("data"));
        QVERIFY(QDir().mkdir(folder));
        place.path = folder + QStringLiteral("/tilrnk");
        put(place.path, OldFile);
        QCOMPARE(chmod(QFile::encodeName(dir->path()).constData(), 0755), 0);
        QCOMPARE(chmod(QFile::encodeName(folderClosed ? folder : place.path).constData(), 0), 0);
        const auto openAgain = qScopeGuard([&] { chmod(QFile::encodeName(folder).constData(), 0755); });
        const auto read = [this] {
            RankTable table;
            if (!readInto(place, table))
                throw AppError(QStringLiteral("no file"));
        };
        const QString message = geteuid() == 0 ? asNobody(read) : errorOf(read);
        QCOMPARE(message, QStringLiteral("'%1' を読み込めません: Permission denied").arg(place.path));
    }

    // A node put under the name between looking at it and opening it is not read:
    // opened without following a link or waiting, it is checked once open.
    void aNodeSwappedInBeforeOpeningIsNotRead_data()
    {
        QTest::addColumn<bool>("fifo"); // else a link to another table
        QTest::newRow("FIFO") << true;
        QTest::newRow("link") << false;
    }

    void aNodeSwappedInBeforeOpeningIsNotRead()
    {
        QFETCH(bool, fifo);
        put(place.path, OldFile);
        const QString other = dir->filePath(QStringLiteral("other"));
        put(dir->filePath(QStringLiteral("table")), rankFileBytesFromValues(defaults()));
        if (fifo)
            QCOMPARE(mkfifo(QFile::encodeName(other).constData(), 0644), 0);
        else
            QVERIFY(QFile::link(dir->filePath(QStringLiteral("table")), other));
        InjectedRankFileFault.atReadStep = [&](int step) {
            if (step == 0)
                QCOMPARE(rename(QFile::encodeName(other).constData(), QFile::encodeName(place.path).constData()), 0);
        };
        RankTable table;
        table[0] = QStringLiteral("kept");
        const RankTable before = table;
        QVERIFY(!readInto(place, table));
        QCOMPARE(table, before);
    }

    // Real failures, not injected ones: the system's own error reaches the message,
    // and neither the table nor the old file is touched.
    void realReadFailureLeavesTheTable()
    {
        place.path = QStringLiteral("/proc/self/mem"); // a file whose reading fails
        RankTable table = defaults();
        const QString message = errorOf([&] { readInto(place, table); });
        QCOMPARE(message, QStringLiteral("'/proc/self/mem' を読み込めません: Input/output error"));
        QCOMPARE(table, defaults());
    }

    // The data folder, and every folder below it, must be the player's or root's and
    // not writable by others: folders another user made first, where the data folder
    // was to be, fail the save with a box naming the folder and why, and nothing is
    // made or written in them.
    void foldersOfAnotherUserInTheDataFolderAreRefused_data()
    {
        QTest::addColumn<QString>("made");  // made before the save, under the home
        QTest::addColumn<bool>("theirs");   // given to nobody, else root's
        QTest::addColumn<mode_t>("mode");
        QTest::addColumn<QString>("why");   // %1 the folder, empty: saved
        QTest::newRow("the data folder, another user's") << ".local/share" << true << mode_t(0777)
                                                         << "フォルダ '%1' の持ち主 (nobody) はあなたではありません";
        QTest::newRow("the game's folder, another user's") << ".local/share/tilvaro" << true << mode_t(0700)
                                                           << "フォルダ '%1' の持ち主 (nobody) はあなたではありません";
        QTest::newRow("the data folder, writable by others") << ".local/share" << false << mode_t(0777)
                                                             << "フォルダ '%1' はほかのユーザーも書き込めます";
        QTest::newRow("the data folder, the player's") << ".local/share" << false << mode_t(0755) << "";
        QTest::newRow("the data folder, writable by its group") << ".local/share" << false << mode_t(0775) << "";
        QTest::newRow("a folder above it, another user's") << ".local" << true << mode_t(0755) << "";
    }

    void foldersOfAnotherUserInTheDataFolderAreRefused()
    {
        QFETCH(QString, made);
        QFETCH(bool, theirs);
        QFETCH(mode_t, mode);
        QFETCH(QString, why);
        if (geteuid() != 0)
            QSKIP("folders of another user can only be made as root");
        const QString home = dir->filePath(QStringLiteral("home"));
        const QString folder = home + QLatin1Char('/') + made;
        QVERIFY(QDir().mkpath(folder));
        QCOMPARE(chmod(QFile::encodeName(folder).constData(), mode), 0);
        if (theirs)
            QCOMPARE(chown(QFile::encodeName(folder).constData(), Nobody, Nobody), 0);
        place = rankFilePlaceFor(QCoreApplication::applicationDirPath(), {home + QStringLiteral("/.local/share"), {}});
        const QString message = errorOf([this] { WriteRankFile(place, defaults()); });
        if (why.isEmpty()) {
            QCOMPARE(message, QString());
            QCOMPARE(contents(place.path), rankFileBytesFromValues(defaults()));
            return;
        }
        QCOMPARE(message, QStringLiteral("'%1' を保存できません: ").arg(place.path) + why.arg(folder));
        QCOMPARE(filesIn(folder), QStringList());
    }

    // Root's folders count as the player's own in the data folder: one that the
    // system's administrator made there for the game (holding the player's table,
    // which the player then writes in place) is entered.
    void aFolderOfRootsInTheDataFolderIsEntered()
    {
        if (geteuid() != 0)
            QSKIP("the save runs as nobody, which only root can do");
        const QString home = dir->filePath(QStringLiteral("home"));
        QVERIFY(QDir().mkpath(home + QStringLiteral("/.local/share/tilvaro")));
        for (const char *folder : {"", "/.local", "/.local/share"})
            QCOMPARE(chown(QFile::encodeName(home + QLatin1String(folder)).constData(), Nobody, Nobody), 0);
        QCOMPARE(chmod(QFile::encodeName(dir->path()).constData(), 0755), 0);
        QCOMPARE(chmod(QFile::encodeName(home + QStringLiteral("/.local/share/tilvaro")).constData(), 0755), 0);
        place = rankFilePlaceFor(QCoreApplication::applicationDirPath(), {home + QStringLiteral("/.local/share"), {}});
        put(place.path, OldFile);
        QCOMPARE(chown(QFile::encodeName(place.path).constData(), Nobody, Nobody), 0);
        QCOMPARE(asNobody([this] { WriteRankFile(place, defaults()); }), QString());
        QCOMPARE(contents(place.path), rankFileBytesFromValues(defaults()));
    }

    // A link that is not followed stops the save before any folder is made: none
    // appears on its far side.
    void nothingIsMadeThroughARefusedLink()
    {
        if (geteuid() != 0)
            QSKIP("a link of another user can only be made as root");
        const QString far = dir->filePath(QStringLiteral("far"));
        QVERIFY(QDir().mkdir(far) && QDir().mkdir(dir->filePath(QStringLiteral("shared"))));
        const QString link = dir->filePath(QStringLiteral("shared/data"));
        QVERIFY(QFile::link(far, link));
        QCOMPARE(lchown(QFile::encodeName(link).constData(), Nobody, Nobody), 0);
        place = rankFilePlaceFor(QCoreApplication::applicationDirPath(), {link + QStringLiteral("/deeper"), {}});
        QCOMPARE(errorOf([this] { WriteRankFile(place, defaults()); }),
                 QStringLiteral("'%1' を保存できません: リンク '%2' の持ち主 (nobody) はあなたでもフォルダの持ち主でもないので、たどりません")
                     .arg(place.path, link));
        QCOMPARE(filesIn(far), QStringList());
    }

    // The walk's edges: the player's own link in another user's folder is followed; a
    // regular file on the way, and a loop of links, fail the save with the system's
    // reason, never hang; ".." after a link goes up from where the link led.
    void theWalksEdges_data()
    {
        QTest::addColumn<QString>("path"); // of the place, in the test's folder
        QTest::addColumn<QString>("written"); // the file written, empty: refused with `why`
        QTest::addColumn<QString>("why");
        QTest::newRow("the player's own link in another user's folder") << "theirs/mine/tilrnk" << "real/tilrnk" << "";
        QTest::newRow("a regular file on the way") << "plain/tilrnk" << "" << "'%1/plain': Not a directory";
        QTest::newRow("a loop of links") << "loop/tilrnk" << "" << "'%1/loop': Too many levels of symbolic links";
        QTest::newRow("'..' after a link") << "deep/../tilrnk" << "real/tilrnk" << "";
    }

    void theWalksEdges()
    {
        QFETCH(QString, path);
        QFETCH(QString, written);
        QFETCH(QString, why);
        const QString base = dir->path();
        QVERIFY(QDir().mkpath(base + QStringLiteral("/real/inner")) && QDir().mkdir(base + QStringLiteral("/theirs")));
        if (geteuid() == 0)
            QCOMPARE(chown(QFile::encodeName(base + QStringLiteral("/theirs")).constData(), Nobody, Nobody), 0);
        QVERIFY(QFile::link(base + QStringLiteral("/real"), base + QStringLiteral("/theirs/mine")));
        put(base + QStringLiteral("/plain"), "a file");
        QVERIFY(QFile::link(QStringLiteral("loop"), base + QStringLiteral("/loop")));
        QVERIFY(QFile::link(base + QStringLiteral("/real/inner"), base + QStringLiteral("/deep")));
        place.path = base + QLatin1Char('/') + path;
        const QString message = errorOf([this] { WriteRankFile(place, defaults()); });
        if (written.isEmpty()) {
            QCOMPARE(message, QStringLiteral("'%1' を保存できません: ").arg(place.path) + why.arg(base));
            return;
        }
        QCOMPARE(message, QString());
        QCOMPARE(contents(base + QLatin1Char('/') + written), rankFileBytesFromValues(defaults()));
    }

    // The walk's limits, each as the system's own: a chain of 40 links is followed,
    // one of 41 fails as a loop; a data folder 40 missing levels deep is made, one
    // of 41 is refused.
    void theWalksLimits_data()
    {
        QTest::addColumn<bool>("links"); // a chain of links, else missing folders
        QTest::addColumn<int>("count");
        QTest::newRow("40 links") << true << 40;
        QTest::newRow("41 links") << true << 41;
        QTest::newRow("40 missing folders") << false << 40;
        QTest::newRow("41 missing folders") << false << 41;
    }

    void theWalksLimits()
    {
        QFETCH(bool, links);
        QFETCH(int, count);
        const QString base = dir->path();
        QString folder;
        if (links) {
            QVERIFY(QDir().mkdir(base + QStringLiteral("/real")));
            for (int k = count; k >= 1; --k)
                QVERIFY(QFile::link(k == count ? QStringLiteral("real") : QStringLiteral("l%1").arg(k + 1),
                                    base + QStringLiteral("/l%1").arg(k)));
            folder = base + QStringLiteral("/l1");
        } else {
            place.dataFolder = base;
            folder = base;
            for (int k = 1; k <= count; ++k)
                folder += QStringLiteral("/d");
        }
        place.path = folder + QStringLiteral("/tilrnk");
        const QString message = errorOf([this] { WriteRankFile(place, defaults()); });
        if (count <= 40) {
            QCOMPARE(message, QString());
            QCOMPARE(contents(place.path), rankFileBytesFromValues(defaults()));
            return;
        }
        QCOMPARE(message, links ? QStringLiteral("'%1' を保存できません: '%2/l41': Too many levels of symbolic links").arg(place.path, base)
                                : QStringLiteral("'%1' を保存できません: '%2' を作れません").arg(place.path, folder));
        QVERIFY(!QFileInfo::exists(place.path));
    }

    // Two copies that make the same missing folders at once, each finding some of
    // them made by the other meanwhile, both save: over 50 rounds, none fails.
    void twoCopiesMakingTheDataFolderAtOnceBothSave()
    {
        int failed = 0;
        for (int round = 0; round < 50; ++round) {
            place.dataFolder = dir->filePath(QString::number(round));
            QVERIFY(QDir().mkdir(place.dataFolder));
            place.path = place.dataFolder + QString(QStringLiteral("/d")).repeated(20) + QStringLiteral("/tilrnk");
            int go[2];
            QVERIFY(pipe(go) == 0);
            const auto saver = [&] {
                close(go[1]);
                char byte = 0;
                if (read(go[0], &byte, 1) != 1)
                    return 4;
                return errorOf([this] { WriteRankFile(place, defaults()); }).isEmpty() ? 0 : 5;
            };
            ChildProcess first(saver), second(saver);
            close(go[0]);
            QCOMPARE(write(go[1], "gg", 2), ssize_t(2));
            close(go[1]);
            failed += (first.wait() != 0) + (second.wait() != 0);
        }
        QCOMPARE(failed, 0);
    }

    // Another user who may change a folder on the way swaps it for a link of theirs
    // and back, as fast as the system lets them, while the player saves 2,000 times:
    // no save writes anything, table, lock or new file, into their folder. Each save
    // either goes to the table or fails naming their link.
    void aFolderSwappedForALinkMeanwhileNeverGetsTheSave()
    {
        if (geteuid() != 0)
            QSKIP("a link of another user can only be made as root");
        const QString base = dir->path();
        const QString games = base + QStringLiteral("/games");
        const QString theirs = base + QStringLiteral("/theirs");
        QVERIFY(QDir().mkpath(games + QStringLiteral("/tables")) && QDir().mkdir(theirs));
        QVERIFY(QFile::link(theirs, games + QStringLiteral("/swap")));
        QCOMPARE(lchown(QFile::encodeName(games + QStringLiteral("/swap")).constData(), Nobody, Nobody), 0);
        QVERIFY(QFile::link(games + QStringLiteral("/tables/tilrnk"), place.path)); // the player's own link
        const QByteArray tables = QFile::encodeName(games + QStringLiteral("/tables"));
        const QByteArray swap = QFile::encodeName(games + QStringLiteral("/swap"));

        ChildProcess swapper([&] {
            // Bounded in count and in time, should the test never stop it.
            alarm(60);
            for (long n = 0; n < 100000000L; ++n)
                syscall(SYS_renameat2, AT_FDCWD, tables.constData(), AT_FDCWD, swap.constData(), RENAME_EXCHANGE);
            return 0;
        });
        QVERIFY(swapper.started());
        int saved = 0, refused = 0;
        QString other;
        for (int n = 0; n < 2000; ++n) {
            const QString message = errorOf([this] { WriteRankFile(place, defaults()); });
            if (message.isEmpty())
                ++saved;
            else if (message.contains(QStringLiteral("の持ち主 (nobody)")))
                ++refused;
            else
                other = message;
        }
        swapper.stop();
        QCOMPARE(filesIn(theirs), QStringList());
        QVERIFY2(other.isEmpty(), qPrintable(other));
        QVERIFY(saved > 0);
        qInfo("%d saved, %d refused at their link", saved, refused);
    }
};

QTEST_GUILESS_MAIN(TestRankWalk)
#include "test_rankwalk.moc"
