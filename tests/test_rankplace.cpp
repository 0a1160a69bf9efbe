// Where the ranking file is: beside the copy or in the per-user data folder.

#include "rankhelpers.h"

#include <QCoreApplication>

class TestRankPlace : public QObject, RankFileFixture
{
    Q_OBJECT

private slots:
    void init() { RankFileFixture::init(); }
    void cleanup() { RankFileFixture::cleanup(); }

    void rankFileName_data()
    {
        QTest::addColumn<QString>("folder");
        QTest::addColumn<QString>("path");

        QTest::newRow("folder") << "/opt/tilvaro" << "/opt/tilvaro/tilrnk";
        QTest::newRow("with separator") << "/opt/tilvaro/" << "/opt/tilvaro/tilrnk";
        QTest::newRow("root") << "/" << "/tilrnk";
        QTest::newRow("blanks and Japanese") << "/home/a b/ゲーム" << "/home/a b/ゲーム/tilrnk";
    }

    void rankFileName()
    {
        QFETCH(QString, folder);
        QFETCH(QString, path);
        QCOMPARE(rankFileNameFor(folder), path);
    }

    // Where each kind of copy keeps its file: in the per-user data folder when it is
    // installed or runs from its build tree, beside itself anywhere else.
    void whereEachCopyKeepsItsFile_data()
    {
        QTest::addColumn<QString>("marker"); // a file that tells the kind of copy
        QTest::addColumn<QString>("executableFolder");
        QTest::addColumn<bool>("inDataFolder");
        QTest::newRow("copied elsewhere") << "" << "copy" << false;
        QTest::newRow("installed") << "prefix/share/applications/" TILVARO_APP_ID ".desktop" << "prefix/bin" << true;
        QTest::newRow("in its build tree") << "build/CMakeCache.txt" << "build/src" << true;
        QTest::newRow("deep in its build tree") << "build/CMakeCache.txt" << "build/src/a/b" << true;
        QTest::newRow("beside its build cache") << "build/CMakeCache.txt" << "build" << true;
        QTest::newRow("copied beside a build tree") << "build/CMakeCache.txt" << "copy" << false;
    }

    void whereEachCopyKeepsItsFile()
    {
        QFETCH(QString, marker);
        QFETCH(QString, executableFolder);
        QFETCH(bool, inDataFolder);
        const QString folder = dir->filePath(executableFolder);
        QVERIFY(QDir().mkpath(folder));
        if (!marker.isEmpty()) {
            QVERIFY(QDir().mkpath(QFileInfo(dir->filePath(marker)).path()));
            put(dir->filePath(marker), "");
        }
        const QString data = dir->filePath(QStringLiteral("home/.local/share"));
        const RankFilePlace expected = inDataFolder ? RankFilePlace{data + QStringLiteral("/tilvaro/tilrnk"), data, {}}
                                                    : RankFilePlace{folder + QStringLiteral("/tilrnk"), {}, {}};
        QCOMPARE(rankFilePlaceFor(folder, {data, {}}), expected);
    }

    // The data folder from the environment's bytes: only "/" begins an absolute path,
    // and a path that is not UTF-8, which no name of the program can hold, is refused.
    void theDataFolderComesFromTheEnvironment_data()
    {
        QTest::addColumn<QByteArray>("xdgDataHome");
        QTest::addColumn<QByteArray>("home");
        QTest::addColumn<QString>("folder");
        QTest::addColumn<QString>("missing");
        QTest::newRow("XDG_DATA_HOME") << QByteArray("/x") << QByteArray("/h") << "/x" << "";
        QTest::newRow("HOME") << QByteArray() << QByteArray("/h") << "/h/.local/share" << "";
        QTest::newRow("a UTF-8 name") << QByteArray("/データ") << QByteArray("/h") << "/データ" << "";
        QTest::newRow("':' is no root") << QByteArray(":x") << QByteArray(":h") << ""
                                        << "XDG_DATA_HOME も HOME も絶対パスではありません";
        QTest::newRow("HOME not UTF-8") << QByteArray() << QByteArray("/h\xff") << ""
                                        << "HOME '/h\uFFFD' は UTF-8 のパスではありません";
        QTest::newRow("XDG_DATA_HOME not UTF-8") << QByteArray("/x\xff") << QByteArray("/h") << ""
                                                 << "XDG_DATA_HOME '/x\uFFFD' は UTF-8 のパスではありません";
    }

    void theDataFolderComesFromTheEnvironment()
    {
        QFETCH(QByteArray, xdgDataHome);
        QFETCH(QByteArray, home);
        QFETCH(QString, folder);
        QFETCH(QString, missing);
        const DataFolder found = userDataFolder(xdgDataHome, home);
        QCOMPARE(found.path, folder);
        QCOMPARE(found.missing, missing);
        if (missing.isEmpty())
            return;
        // A build-tree copy then has no place, and a save says why.
        const RankFilePlace none = rankFilePlaceFor(QCoreApplication::applicationDirPath(), found);
        QCOMPARE(none.path, QString());
        QCOMPARE(errorOf([&] { WriteRankFile(none, defaults()); }), QStringLiteral("Top 10 を保存する場所がありません: ") + missing);
    }

    // A copy that cannot tell its own folder (no /proc, a name that is not UTF-8)
    // has no place for the file: never the root folder or the current one.
    // A relative folder is no known one either: it would name the current folder.
    void anUnknownExecutableFolderIsNoPlace()
    {
        for (const QString &folder : {QString(), QStringLiteral("bin")}) {
            const RankFilePlace place = rankFilePlaceFor(folder, {dir->path(), {}});
            QCOMPARE(place, (RankFilePlace{{}, {}, QStringLiteral("実行ファイルのフォルダがわかりません")}));
        }
    }
};

QTEST_GUILESS_MAIN(TestRankPlace)
#include "test_rankplace.moc"
