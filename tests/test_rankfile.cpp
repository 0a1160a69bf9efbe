// The ranking file: its bytes, its reading rules, and saves that fail at every step.

#include "lank.h"
#include "main.h"
#include "platform/error.h"
#include "filehelpers.h"
#include "testmain.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QScopeGuard>
#include <QTemporaryDir>

#include <sys/file.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/wait.h>
#include <sys/xattr.h>

#include <fcntl.h>
#include <grp.h>
#include <unistd.h>

#include <csignal>
#include <functional>
#include <memory>
#include <optional>
#include <thread>
#include <vector>

namespace {

QByteArray scrambled(const QByteArray &plain) { return TForm1::ScrambleText(plain); }

// A file whose lines hold these unscrambled byte values.
QByteArray fileOf(const QByteArrayList &plainValues)
{
    QByteArray bytes;
    for (const QByteArray &value : plainValues)
        bytes += scrambled(value) + "\r\n";
    return bytes;
}

RankTable tableOf(const QStringList &values)
{
    RankTable table;
    for (int n = 0; n < 20; ++n)
        table[n] = values.value(n);
    return table;
}

RankTable defaults() { return defaultRankTable(); }

// A value of this many letters whose scramble holds no CR and no byte 26.
QByteArray longPlain(qsizetype size)
{
    QByteArray plain(size, 'a');
    for (qsizetype k = 1; k <= size; ++k)
        if ((k + 'a') % 256 == 13 || (k + 'a') % 256 == 26)
            plain[k - 1] = 'b';
    return plain;
}

// The message of the AppError that `step` throws; fails the test when none is thrown.
QString errorOf(const std::function<void()> &step)
{
    try {
        step();
    } catch (const AppError &error) {
        return error.message();
    }
    return QString();
}

constexpr uid_t Nobody = 65534;

// Runs `step` in a child process that has dropped to the unprivileged user nobody,
// so that the kernel's permission checks apply: the tests run as root, who passes
// them all. `groups` are nobody's supplementary groups. Returns the message of the
// AppError it threw, empty when none.
QString asNobody(const std::function<void()> &step, const std::vector<gid_t> &groups = {})
{
    int pipeEnds[2];
    if (pipe(pipeEnds) != 0)
        return QStringLiteral("<no pipe>");
    const pid_t child = fork();
    if (child == 0) {
        QByteArray message;
        if (setgroups(groups.size(), groups.data()) != 0 || setgid(Nobody) != 0 || setuid(Nobody) != 0) {
            message = "<cannot become nobody>";
        } else {
            try {
                step();
            } catch (const AppError &error) {
                message = error.message().toUtf8();
            }
        }
        if (write(pipeEnds[1], message.constData(), size_t(message.size())) != message.size())
            _exit(2);
        _exit(0);
    }
    close(pipeEnds[1]);
    QByteArray message;
    char buffer[512];
    for (ssize_t n; (n = read(pipeEnds[0], buffer, sizeof buffer)) > 0;)
        message.append(buffer, n);
    close(pipeEnds[0]);
    int status = 0;
    if (child < 0 || waitpid(child, &status, 0) != child || !WIFEXITED(status) || WEXITSTATUS(status) != 0)
        return QStringLiteral("<the child failed>");
    return QString::fromUtf8(message);
}

const QByteArray OldFile = fileOf({"Old", "0:01:00:0", "", "", "Hanako", "0:02:00:0"});

// What is under a name, not following a link.
struct stat nodeAt(const QString &path)
{
    struct stat info {};
    if (lstat(QFile::encodeName(path).constData(), &info) != 0)
        info.st_mode = 0;
    return info;
}

// Whether another process holds the system's lock on the file at `path`.
bool lockedByAnother(const QString &path)
{
    const int fd = open(QFile::encodeName(path).constData(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK);
    if (fd < 0)
        return false;
    const bool held = flock(fd, LOCK_EX | LOCK_NB) != 0 && errno == EWOULDBLOCK;
    close(fd);
    return held;
}

// An ACL as the system stores it: its owner may read and write, user 1 may read,
// the group may read and write, others nothing (mode 0660).
QByteArray aclFor0660()
{
    QByteArray acl;
    const auto add32 = [&](quint32 value) { acl.append(reinterpret_cast<const char *>(&value), 4); };
    const auto entry = [&](quint16 tag, quint16 perm, quint32 id) {
        acl.append(reinterpret_cast<const char *>(&tag), 2);
        acl.append(reinterpret_cast<const char *>(&perm), 2);
        add32(id);
    };
    add32(2);
    entry(0x01, 6, quint32(-1)); // owner
    entry(0x02, 4, 1);          // user 1
    entry(0x04, 6, quint32(-1)); // group
    entry(0x10, 6, quint32(-1)); // mask
    entry(0x20, 0, quint32(-1)); // others
    return acl;
}

QByteArray aclOf(const QString &path)
{
    QByteArray acl(256, '\0');
    const ssize_t size = getxattr(QFile::encodeName(path).constData(), "system.posix_acl_access", acl.data(), 256);
    return size < 0 ? QByteArray() : acl.left(size);
}

// A table whose file is `size` bytes: the defaults with a long first name.
RankTable tableOfSize(qsizetype size)
{
    RankTable table = defaultRankTable();
    table[0] = QString::fromLatin1(longPlain(size - 193)); // the defaults take 200 bytes, "Nothing" 7
    return table;
}

} // namespace

class TestRankFile : public QObject
{
    Q_OBJECT

    std::unique_ptr<QTemporaryDir> dir;
    RankFilePlace place; // the file each test reads and writes

    QStringList filesInDir() const { return filesIn(dir->path()); }

private slots:
    void init()
    {
        dir = std::make_unique<QTemporaryDir>();
        QVERIFY(dir->isValid());
        place = rankFilePlaceIn(dir->path());
        InjectedRankFileFault = {};
    }

    void cleanup()
    {
        InjectedRankFileFault = {};
        place = {};
        dir.reset();
    }

    void scramble_data()
    {
        QTest::addColumn<QByteArray>("plain");
        QTest::addColumn<QByteArray>("scrambledText");

        QTest::newRow("abc") << QByteArray("abc") << QByteArray("bdf");
        QTest::newRow("255 wraps to 0") << QByteArray("\xff") << QByteArray(1, '\0');
        QTest::newRow("empty") << QByteArray() << QByteArray();
        QByteArray zeros(257, '\0'), shifts(257, '\0');
        for (int k = 1; k <= 257; ++k)
            shifts[k - 1] = char(k % 256); // position 256 adds 0, 257 adds 1 again
        QTest::newRow("shift wraps with the position") << zeros << shifts;
    }

    void scramble()
    {
        QFETCH(QByteArray, plain);
        QFETCH(QByteArray, scrambledText);
        QCOMPARE(TForm1::ScrambleText(plain), scrambledText);
        QCOMPARE(TForm1::UnscrambleText(scrambledText), plain);
    }

    void tenDefaultEntriesMakeTheKnown200Bytes()
    {
        const QByteArray entry = QByteArray::fromHex("4F71776C6E746E" "0D0A" "3A3C383D3F3B404242" "0D0A");
        const QByteArray bytes = rankFileBytesFromValues(defaults());
        QCOMPARE(bytes, entry.repeated(10));
        QCOMPARE(bytes.size(), 200);
        QCOMPARE(rankValuesFromFileBytes(bytes), defaults());
    }

    // File bytes and the scrambled bytes of the values they give; later values are empty.
    // Every row is read both by the pure function and from a file.
    void reading_data()
    {
        QTest::addColumn<QByteArray>("file");
        QTest::addColumn<QByteArrayList>("values");

        QByteArray twentyTwo;
        QByteArrayList twenty;
        for (int n = 1; n <= 22; ++n) {
            twentyTwo += "bd" + QByteArray::number(n) + "\r\n";
            if (n <= 20)
                twenty << "bd" + QByteArray::number(n);
        }

        QTest::newRow("empty file") << QByteArray() << QByteArrayList{};
        QTest::newRow("five lines") << QByteArray("bdf\r\nb\r\n\r\nbd\r\nbdf\r\n")
                                    << QByteArrayList{"bdf", "b", "", "bd", "bdf"};
        QTest::newRow("lines after the twentieth are not read") << twentyTwo << twenty;
        QTest::newRow("last line without CR LF") << QByteArray("bdf\r\nbd") << QByteArrayList{"bdf", "bd"};
        QTest::newRow("CR alone ends a line") << QByteArray("bdf\rbd\r\nb\r") << QByteArrayList{"bdf", "bd", "b"};
        QTest::newRow("CR-only file") << QByteArray("\r\r\r") << QByteArrayList{};
        QTest::newRow("LF-only file is one value") << QByteArray("bdf\nbd\n") << QByteArrayList{"bdf\nbd\n"};
        QTest::newRow("LF not after CR belongs to the value") << QByteArray("\nbdf\r\nb\nd\r\n")
                                                              << QByteArrayList{"\nbdf", "b\nd"};
        QTest::newRow("only one LF after a CR is skipped") << QByteArray("bdf\r\n\nbd\r\n")
                                                           << QByteArrayList{"bdf", "\nbd"};
        QTest::newRow("byte 26 ends the file") << QByteArray("bdf\r\nbd\x1a" "f\r\nbdf\r\n")
                                               << QByteArrayList{"bdf", "bd"};
        QTest::newRow("byte 26 first") << QByteArray("\x1a" "bdf\r\n") << QByteArrayList{};
        QTest::newRow("byte 26 right after a CR") << QByteArray("bdf\r\x1a\nbd\r\n") << QByteArrayList{"bdf"};
        QTest::newRow("an empty name stays empty") << QByteArray("\r\nbdf\r\n") << QByteArrayList{"", "bdf"};
        const QByteArray longValue = scrambled(longPlain(150000)); // longer than one read of the file
        QTest::newRow("value longer than a read") << longValue + "\r\nbd\r\n" << QByteArrayList{longValue, "bd"};
    }

    void reading()
    {
        QFETCH(QByteArray, file);
        QFETCH(QByteArrayList, values);

        RankTable expected; // every value here unscrambles to ASCII
        for (int n = 0; n < values.size(); ++n)
            expected[n] = QString::fromLatin1(TForm1::UnscrambleText(values[n]));
        QCOMPARE(rankValuesFromFileBytes(file), expected);

        put(place.path, file);
        RankTable table = defaults();
        QVERIFY(ReadRankFile(place, table));
        QCOMPARE(table, expected);
    }

    void tenEntriesComeBackExactly()
    {
        const RankTable written = tableOf({
            QStringLiteral(" 山田 太郎 "), QStringLiteral("0:00:12:3"),
            QStringLiteral("ﾔﾏﾀﾞ"), QStringLiteral("0:00:15:0"),
            QStringLiteral("  "), QStringLiteral("0:01:00:0"),
            QString(), QString(), // an empty name is stored as "Nothing", an empty time as it is
            QStringLiteral("C:\\Games ~ok~"), QStringLiteral("not a time"),
            QStringLiteral("じゅげむじゅげむごこうのすりきれ"), QStringLiteral("0:02:00:0"), // a LF in its scramble
            QString(142, QLatin1Char('~')), QStringLiteral("0:03:00:0"), // a LF at position 140
            QStringLiteral("①Ⅰⅰ㈱髙﨑￢"), QStringLiteral("0:04:00:0"), // codes CP932 has twice
            QStringLiteral("\uE000"), QStringLiteral("0:05:00:0"), // a user-defined character
            QStringLiteral("x"), QStringLiteral("9:59:59:9"),
        });
        WriteRankFile(place, written);

        const QByteArray bytes = contents(place.path);
        QVERIFY(bytes.startsWith(scrambled(" \x8e\x52\x93\x63 \x91\xbe\x98\x59 ") + "\r\n")); // CP932, not UTF-8
        // Of the codes CP932 has twice, the ones Windows writes.
        QVERIFY(bytes.contains("\r\n" + scrambled("\x87\x40\x87\x54\xfa\x40\x87\x8a\xfb\xfc\xfa\xb1\x81\xca") + "\r\n"));
        QCOMPARE(bytes, rankFileBytesFromValues(written));
        QCOMPARE(bytes.count('\n'), 22); // the two lone LFs are stored as they are

        RankTable expected = written;
        expected[6] = QStringLiteral("Nothing");
        RankTable read = defaults();
        QVERIFY(ReadRankFile(place, read));
        QCOMPARE(read, expected);
    }

    // Bytes that are not CP932 text: a name read and written back untouched keeps them,
    // and a new entry can still be saved beside them.
    void undecodableBytesSurviveASave()
    {
        const QByteArrayList plain = {
            "\x80", "\xa0\xfd\xfe\xff",     // never CP932
            "Ab\x81", "\x81 x",            // a lead byte at the end, or with no valid trail byte
            "\xed\x40\x87\x90\xfa\x54",    // codes CP932 writes another way
            "0:00:10:0\xff",
        };
        QByteArray old = fileOf(plain);
        for (int n = plain.size(); n < 20; ++n)
            old += fileOf({n % 2 ? "9:59:59:9" : "Nothing"});
        put(place.path, old);

        RankTable table;
        QVERIFY(ReadRankFile(place, table));
        QCOMPARE(table[0], QString(QChar(RankFileByteEscape + 0x80)));
        QCOMPARE(table[3], QString(QChar(RankFileByteEscape + 0x81)) + QStringLiteral(" x"));
        QString otherCodes;
        for (char byte : plain[4])
            otherCodes += QChar(RankFileByteEscape + quint8(byte));
        QCOMPARE(table[4], otherCodes);

        WriteRankFile(place, table);
        QCOMPARE(contents(place.path), old);

        table[18] = QStringLiteral("新人");
        WriteRankFile(place, table);
        RankTable again;
        QVERIFY(ReadRankFile(place, again));
        QCOMPARE(again, table);
    }

    void unstorableValuesAreRefused_data()
    {
        QTest::addColumn<int>("slot");
        QTest::addColumn<QString>("value");
        QTest::addColumn<QString>("why");

        const QString cannot = QStringLiteral("には記録できない文字 '%1' があります");
        const QString tooLong = QStringLiteral("は長すぎて記録できません");
        QTest::newRow("emoji") << 0 << QStringLiteral("Taro😀") << cannot.arg(QStringLiteral("😀"));
        QTest::newRow("accented letter") << 2 << QStringLiteral("José") << cannot.arg(QStringLiteral("é"));
        QTest::newRow("hangul") << 18 << QStringLiteral("김") << cannot.arg(QStringLiteral("김"));
        QTest::newRow("escape that reads back as a letter")
            << 4 << QString(QChar(RankFileByteEscape + 'A')) << cannot.arg(QChar(RankFileByteEscape + 'A'));
        QTest::newRow("escapes that read back as a kanji")
            << 4 << QString(QChar(RankFileByteEscape + 0x88)) + QChar(RankFileByteEscape + 0x9f)
            << cannot.arg(QChar(RankFileByteEscape + 0x88));
        QTest::newRow("CR in the scramble") << 0 << QStringLiteral("やまだたろう").repeated(3) << tooLong;
        QTest::newRow("byte 26 in the scramble") << 10 << QStringLiteral("ドラえもん").repeated(6) << tooLong;
        QTest::newRow("long ASCII name") << 0 << QString(143, QLatin1Char('~')) << tooLong;
        QTest::newRow("a time") << 19 << QStringLiteral("0:00:00:0€") << cannot.arg(QStringLiteral("€"));
        QTest::newRow("a file over the size limit") << 2 << QString::fromLatin1(longPlain(RankFileSizeLimit)) << tooLong;
    }

    void unstorableValuesAreRefused()
    {
        QFETCH(int, slot);
        QFETCH(QString, value);
        QFETCH(QString, why);
        RankTable table = defaults();
        table[slot] = value;

        QVERIFY_THROWS_EXCEPTION(AppError, rankFileBytesFromValues(table));

        QString message = errorOf([&] { WriteRankFile(place, table); });
        QVERIFY2(message.startsWith(QLatin1Char('\'') + value.left(40)), qPrintable(message));
        QVERIFY2(message.endsWith(why), qPrintable(message));
        QCOMPARE(filesInDir(), QStringList());

        put(place.path, OldFile);
        message = errorOf([&] { WriteRankFile(place, table); });
        QVERIFY2(message.endsWith(why), qPrintable(message));
        QCOMPARE(contents(place.path), OldFile);
        QCOMPARE(filesInDir(), QStringList{QStringLiteral("tilrnk")});
    }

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
        const QString message = errorOf([&] { ReadRankFile(place, table); });
        QCOMPARE(message, QStringLiteral("'%1' を読み込めません: injected fault").arg(QDir::toNativeSeparators(place.path)));
        QCOMPARE(table, defaults());
    }

    // Reading takes what it needs of a file, at most one byte over the size limit: a
    // file that needs more for its twenty lines is no ranking file.
    void largeFiles_data()
    {
        QTest::addColumn<QByteArray>("start"); // the file's first bytes
        QTest::addColumn<qint64>("size");      // the file's size, the rest zero bytes
        QTest::addColumn<bool>("read");
        const QByteArray table = rankFileBytesFromValues(defaults());
        QTest::newRow("100 MB without a line break") << QByteArray() << qint64(100) * 1024 * 1024 << false;
        QTest::newRow("one byte over the limit in its first value") << QByteArray() << RankFileSizeLimit + 1 << false;
        // Its table would take more than the limit written back.
        QTest::newRow("the limit in its first value") << QByteArray() << qint64(RankFileSizeLimit) << false;
        QTest::newRow("twenty lines, then 100 MB") << table << qint64(100) * 1024 * 1024 << true;
        QByteArray longLines; // the twenty lines end in many reads of the file
        for (int n = 0; n < 20; ++n)
            longLines += scrambled(longPlain(40000)) + "\r\n";
        QTest::newRow("twenty long lines, then 100 MB") << longLines << qint64(100) * 1024 * 1024 << true;
        QTest::newRow("byte 26, then 100 MB") << QByteArray(table.left(50) + "\x1a") << qint64(100) * 1024 * 1024
                                             << true;
    }

    void largeFiles()
    {
        QFETCH(QByteArray, start);
        QFETCH(qint64, size);
        QFETCH(bool, read);
        put(place.path, start);
        QVERIFY(QFile::resize(place.path, size)); // sparse: it takes no room on disk
        RankTable table = defaults();
        table[0] = QStringLiteral("kept");
        const RankTable before = table;
        std::optional<QByteArray> bytes;
        QCOMPARE(ReadRankFile(place, table, &bytes), read);
        if (!read) {
            QCOMPARE(table, before);
            QVERIFY(!bytes);
            return;
        }
        QVERIFY(bytes->size() <= RankFileSizeLimit + 1);
        QCOMPARE(table, rankValuesFromFileBytes(start.isEmpty() ? QByteArray(size, '\0') : start));
    }

    void noFileIsReadAsNothing()
    {
        RankTable table = defaults();
        table[0] = QStringLiteral("kept");
        const RankTable before = table;
        QVERIFY(!ReadRankFile(place, table));
        QCOMPARE(table, before);

        QVERIFY(QDir(dir->path()).mkdir(QStringLiteral("tilrnk")));
        QVERIFY(!ReadRankFile(place, table));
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
        QVERIFY(!ReadRankFile(place, table));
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
        QVERIFY(ReadRankFile(place, table));
        QCOMPARE(table, rankValuesFromFileBytes(OldFile));

        WriteRankFile(place, defaults());
        QVERIFY(QFileInfo(place.path).isSymLink());
        QCOMPARE(contents(target), rankFileBytesFromValues(defaults()));
        QCOMPARE(filesInDir(), (QStringList{"records", "tilrnk"}));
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
            const RankFileLock lock(place);
            WriteRankFile(lock.place(), defaults());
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

    // Real failures, not injected ones: the system's own error reaches the message,
    // and neither the table nor the old file is touched.
    void realReadFailureLeavesTheTable()
    {
        place.path = QStringLiteral("/proc/self/mem"); // a file whose reading fails
        RankTable table = defaults();
        const QString message = errorOf([&] { ReadRankFile(place, table); });
        QCOMPARE(message, QStringLiteral("'/proc/self/mem' を読み込めません: Input/output error"));
        QCOMPARE(table, defaults());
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
        const RankFilePlace expected = inDataFolder ? RankFilePlace{data + QStringLiteral("/tilvaro/tilrnk"), true}
                                                    : RankFilePlace{folder + QStringLiteral("/tilrnk"), false};
        QCOMPARE(rankFilePlaceFor(folder, {data, {}}), expected);
    }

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
        QVERIFY(chosen.makeFolder);
        QCOMPARE(message, QString());
        QCOMPARE(contents(chosen.path), rankFileBytesFromValues(defaults()));
        QCOMPARE(filesInDir(), QStringList{file.section(QLatin1Char('/'), 0, 0)});
    }

    // In the per-user data folder the file's folder is made on the first save, which
    // holds the lock from the start. Whatever the umask, the folders it makes are the
    // player's alone, and the file is writable by no other.
    void theDataFolderIsMadeOnTheFirstSave()
    {
        const QString home = dir->filePath(QStringLiteral("home"));
        place.path = home + QStringLiteral("/.local/share/tilvaro/tilrnk");
        place.makeFolder = true;
        RankTable table = defaults();
        QVERIFY(!ReadRankFile(place, table)); // reading makes nothing
        QVERIFY(!QFileInfo::exists(home));
        const mode_t oldMask = umask(0);
        const auto maskBack = qScopeGuard([&] { umask(oldMask); });
        {
            const RankFileLock lock(place);
            QVERIFY(lockedByAnother(place.path + QStringLiteral(".lock")));
            WriteRankFile(lock.place(), table);
        }
        QCOMPARE(contents(place.path), rankFileBytesFromValues(table));
        for (const char *folder : {"", "/.local", "/.local/share", "/.local/share/tilvaro"})
            QCOMPARE(nodeAt(home + QLatin1String(folder)).st_mode & 07777, mode_t(0700));
        QCOMPARE(nodeAt(place.path).st_mode & 07777, mode_t(0664));
        QCOMPARE(filesIn(QFileInfo(place.path).path()), QStringList{"tilrnk"}); // the lock is gone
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
    void anUnknownExecutableFolderIsNoPlace()
    {
        const RankFilePlace place = rankFilePlaceFor(QString(), {dir->path(), {}});
        QCOMPARE(place, (RankFilePlace{{}, false, QStringLiteral("実行ファイルのフォルダがわかりません")}));
    }

    // One size rule for reading and writing: a table whose file is exactly the limit
    // is written and read back; one byte more is refused by both, whatever line ends
    // the file has, so OK never finds a stored table it cannot write.
    void theSizeLimitIsOneRule()
    {
        const RankTable atLimit = tableOfSize(RankFileSizeLimit);
        WriteRankFile(place, atLimit);
        QCOMPARE(QFileInfo(place.path).size(), RankFileSizeLimit);
        RankTable read = defaults();
        QVERIFY(ReadRankFile(place, read));
        QCOMPARE(read, atLimit);

        const RankTable over = tableOfSize(RankFileSizeLimit + 1);
        QVERIFY(!rankTableStorable(over));
        QByteArray overFile; // as it would be written
        QByteArray crOnly;   // the same values ended by CR alone: 20 bytes shorter
        for (const QString &value : over) {
            const QByteArray line = scrambled(value == QString() ? QByteArray("Nothing") : value.toLatin1());
            overFile += line + "\r\n";
            crOnly += line + "\r";
        }
        for (const QByteArray &file : {overFile, overFile.chopped(1), crOnly}) {
            put(place.path, file);
            read = defaults();
            QVERIFY2(!ReadRankFile(place, read), qPrintable(QString::number(file.size())));
            QCOMPARE(read, defaults());
        }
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
            const RankFileLock lock(place);
            WriteRankFile(lock.place(), defaults());
        });
        if (folderIsTheirs) {
            QVERIFY(ReadRankFile(place, table));
            QCOMPARE(message, QString());
            QCOMPARE(contents(target), rankFileBytesFromValues(defaults()));
            return;
        }
        QVERIFY(!ReadRankFile(place, table));
        QCOMPARE(table, defaults());
        QCOMPARE(message, QStringLiteral("'%1' を保存できません: リンク '%2' の持ち主 (nobody) はあなたでもフォルダの持ち主でもないので、たどりません")
                              .arg(place.path, link));
        QCOMPARE(contents(target), targetExists ? OldFile : QByteArray("<unreadable>"));
        QCOMPARE(filesIn(mine), targetExists ? QStringList{"tilrnk"} : QStringList());
        QCOMPARE(filesIn(shared), QStringList{linkAt});
        QVERIFY(QFileInfo(link).isSymLink());
    }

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
            QVERIFY(lockedByAnother(real + QStringLiteral(".lock")));
            QCOMPARE(errorOf([&] { const RankFileLock byPath(rankFilePlaceIn(dir->filePath(QStringLiteral("records")))); }),
                     QStringLiteral("'%1' を保存できません: ほかの Tilvaro が保存しています ('%2' がロックされています)")
                         .arg(real, real + QStringLiteral(".lock")));
        }
        QCOMPARE(filesIn(dir->filePath(QStringLiteral("records"))), QStringList{"tilrnk"});
    }

    // The lock resolves the link once: reading and writing with its place go to the
    // file it locked though the link is pointed elsewhere meanwhile, and the place
    // itself, used without the lock, still follows the link as it is now.
    void theLockedPlaceKeepsTheFileItResolved()
    {
        const QString first = dir->filePath(QStringLiteral("first"));
        const QString second = dir->filePath(QStringLiteral("second"));
        put(first, OldFile);
        put(second, OldFile);
        QVERIFY(QFile::link(first, place.path));
        {
            const RankFileLock lock(place);
            QVERIFY(QFile::remove(place.path));
            QVERIFY(QFile::link(second, place.path));
            RankTable table = defaults();
            QVERIFY(ReadRankFile(lock.place(), table));
            WriteRankFile(lock.place(), defaults());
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
        QCOMPARE(flock(other, LOCK_EX), 0);
        std::thread letGo([other] {
            std::this_thread::sleep_for(std::chrono::milliseconds(200));
            close(other);
        });
        const QString message = errorOf([this] {
            const RankFileLock lock(place);
            WriteRankFile(lock.place(), defaults());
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
            const RankFileLock lock(place);
            WriteRankFile(lock.place(), defaults());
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
        constexpr gid_t Users = 100;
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

    // The first save in a folder that a group shares (setgid, group-writable) makes
    // a table that the group may write; never one that others may.
    void aNewTableInAGroupFolderIsTheGroups()
    {
        const QByteArray folder = QFile::encodeName(dir->path());
        QCOMPARE(chmod(folder.constData(), 02775), 0);
        const mode_t oldMask = umask(022);
        const auto maskBack = qScopeGuard([&] { umask(oldMask); });
        WriteRankFile(place, defaults());
        QCOMPARE(nodeAt(place.path).st_mode & 07777, mode_t(0664));
        QCOMPARE(nodeAt(place.path).st_gid, nodeAt(dir->path()).st_gid);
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
        QCOMPARE(errorOf([this] { WriteRankFile(place, defaults()); }), QString());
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
            if (!ReadRankFile(place, table))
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
        QVERIFY(!ReadRankFile(place, table));
        QCOMPARE(table, before);
    }

    // The new file's rename reaches the disk with its folder, and a failure to sync
    // the folder fails the save as any other step does.
    void aFolderThatCannotBeSyncedFailsTheSave()
    {
        InjectedRankFileFault.saveStep = 22;
        QCOMPARE(errorOf([this] { WriteRankFile(place, defaults()); }),
                 QStringLiteral("'%1' を保存できません: injected fault").arg(place.path));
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
};

TILVARO_TEST_MAIN(TestRankFile)
#include "test_rankfile.moc"
