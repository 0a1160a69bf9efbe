#pragma once

#include "rules.h"

#include <QString>
#include <QStringList>

// A board written by hand: "1 2 3 4 / ... / 13 14 _ 15", "_" for the gap.
inline Board board(const QString &text)
{
    const QStringList cells = QString(text).remove(QLatin1Char('/')).split(QLatin1Char(' '), Qt::SkipEmptyParts);
    Board b;
    for (int i = 0; i < 16; ++i)
        b[i] = cells.value(i) == QLatin1String("_") ? QString() : cells.value(i);
    return b;
}
