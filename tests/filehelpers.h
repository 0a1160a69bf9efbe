#pragma once

#include "rankfile/save.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QString>
#include <QStringList>
#include <QTest>

// The bytes of a file, or a marker that no file holds when it cannot be read.
inline QByteArray contents(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<unreadable>");
}

// Writes a file with these bytes; a failure fails the running test.
inline void put(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    QCOMPARE(file.write(bytes), bytes.size());
}

// The names of everything in a folder, hidden files, FIFOs and broken links included.
inline QStringList filesIn(const QString &folder)
{
    return QDir(folder).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System);
}

// A ranking file named "tilrnk" in a test's own folder, which a save does not make.
inline RankFilePlace rankFilePlaceIn(const QString &folder)
{
    return {folder + QStringLiteral("/tilrnk"), {}, {}};
}
