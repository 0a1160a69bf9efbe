// The ranking file's bytes: the scramble, the twenty lines, CP932 and the size rule, written and read back.

#include "rankhelpers.h"

#include <QFileInfo>

class TestRankBytes : public QObject, RankFileFixture
{
    Q_OBJECT

private slots:
    void init() { RankFileFixture::init(); }
    void cleanup() { RankFileFixture::cleanup(); }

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
        QCOMPARE(scrambleText(plain), scrambledText);
        QCOMPARE(unscrambleText(scrambledText), plain);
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
            expected[n] = QString::fromLatin1(unscrambleText(values[n]));
        QCOMPARE(rankValuesFromFileBytes(file), expected);

        put(place.path, file);
        RankTable table = defaults();
        QVERIFY(readInto(place, table));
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
        QVERIFY(readInto(place, read));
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
        QVERIFY(readInto(place, table));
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
        QVERIFY(readInto(place, again));
        QCOMPARE(again, table);
    }

    void unstorableValuesAreRefused_data()
    {
        QTest::addColumn<int>("slot");
        QTest::addColumn<QString>("value");
        QTest::addColumn<QString>("why");

        const QString cannot = QStringLiteral(" holds the character '%1', which cannot be kept");
        const QString tooLong = QStringLiteral(" is too long to be kept");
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
        // The twenty lines end in many reads of the file.
        const QByteArray longLines = fileOf(QByteArrayList(20, longPlain(40000)));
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
        QCOMPARE(readInto(place, table, &bytes), read);
        if (!read) {
            QCOMPARE(table, before);
            QVERIFY(!bytes);
            return;
        }
        QVERIFY(bytes->size() <= RankFileSizeLimit + 1);
        QCOMPARE(table, rankValuesFromFileBytes(start.isEmpty() ? QByteArray(size, '\0') : start));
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
        QVERIFY(readInto(place, read));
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
            QVERIFY2(!readInto(place, read), qPrintable(QString::number(file.size())));
            QCOMPARE(read, defaults());
        }
    }
};

QTEST_GUILESS_MAIN(TestRankBytes)
#include "test_rankbytes.moc"
