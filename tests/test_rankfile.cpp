// Where the window puts the ranking file: a build-tree copy's choice of the data folder.

#include "main.h"
#include "rankhelpers.h"
#include "testmain.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QFontDatabase>

class TestRankFile : public QObject, RankFileFixture
{
    Q_OBJECT

private slots:
    // The font configuration starts at the first font, and where the system's
    // font cache is stale (as a fresh install can leave it) writes one under
    // HOME: the player's own, before a row sets a HOME of its own to look into.
    void initTestCase() { QFontDatabase::families(); }
    void init() { RankFileFixture::init(); }
    void cleanup() { RankFileFixture::cleanup(); }

    // The tests run from their build tree, as the copy that ./play starts does: the
    // window's creation puts the file in the per-user data folder, by the XDG rules
    // and wherever the program was started from. Without an absolute home a save fails.
    void theWindowOfABuildTreeCopyChoosesTheDataFolder_data()
    {
        QTest::addColumn<QString>("xdgDataHome"); // relative to the test's folder unless it starts with "/"
        QTest::addColumn<QString>("home");
        QTest::addColumn<QString>("file");        // empty: none
        QTest::newRow("XDG_DATA_HOME") << "/data" << "/home" << "data/tilvaro/tilrnk";
        QTest::newRow("no XDG_DATA_HOME") << "" << "/home" << "home/.local/share/tilvaro/tilrnk";
        QTest::newRow("a relative XDG_DATA_HOME") << "data" << "/home" << "home/.local/share/tilvaro/tilrnk";
        QTest::newRow("an XDG_DATA_HOME that begins with ':'") << ":data" << "/home"
                                                                << "home/.local/share/tilvaro/tilrnk";
        QTest::newRow("a HOME that begins with ':'") << ":data" << ":home" << "";
        QTest::newRow("a relative HOME") << "data" << "home" << "";
        QTest::newRow("no HOME") << "" << "" << "";
    }

    void theWindowOfABuildTreeCopyChoosesTheDataFolder()
    {
        QFETCH(QString, xdgDataHome);
        QFETCH(QString, home);
        QFETCH(QString, file);
        QVERIFY(QFileInfo::exists(QCoreApplication::applicationDirPath() + QStringLiteral("/../CMakeCache.txt")));
        const auto underTest = [this](const QString &path) {
            return path.startsWith(QLatin1Char('/')) ? QString(dir->path() + path) : path;
        };
        const QByteArray oldData = qgetenv("XDG_DATA_HOME");
        const QByteArray oldHome = qgetenv("HOME");
        const QString oldCurrent = QDir::currentPath();
        qputenv("XDG_DATA_HOME", QFile::encodeName(underTest(xdgDataHome)));
        qputenv("HOME", QFile::encodeName(underTest(home)));
        QVERIFY(QDir::setCurrent(dir->path()));
        RankFilePlace chosen;
        {
            const TForm1 form;
            chosen = form.RankFileName;
        }
        const QString message = errorOf([&] { WriteRankFile(chosen, defaults()); });
        QDir::setCurrent(oldCurrent);
        qputenv("XDG_DATA_HOME", oldData);
        qputenv("HOME", oldHome);

        if (file.isEmpty()) {
            QCOMPARE(chosen.path, QString());
            QCOMPARE(message, QStringLiteral("Top 10 を保存する場所がありません: XDG_DATA_HOME も HOME も絶対パスではありません"));
            QCOMPARE(filesInDir(), QStringList());
            return;
        }
        QCOMPARE(chosen.path, dir->filePath(file));
        QVERIFY(!chosen.dataFolder.isEmpty());
        QCOMPARE(message, QString());
        QCOMPARE(contents(chosen.path), rankFileBytesFromValues(defaults()));
        QCOMPARE(filesInDir(), QStringList{file.section(QLatin1Char('/'), 0, 0)});
    }
};

TILVARO_TEST_MAIN(TestRankFile)
#include "test_rankfile.moc"
