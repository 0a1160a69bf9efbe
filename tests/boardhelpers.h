#pragma once

#include "main.h"
#include "platform/panel.h"

#include <QStringList>

// The captions of P11 to P44, as the player sees them.
inline QStringList captions(const TForm1 &form)
{
    QStringList out;
    for (int i = 8; i <= 23; ++i)
        out << form.cellAt(i)->text();
    return out;
}

// A board written by hand: "1 2 3 4 / ... / 13 14 _ 15", "_" for the gap.
inline Board board(const QString &text)
{
    const QStringList cells = QString(text).remove(QLatin1Char('/')).split(QLatin1Char(' '), Qt::SkipEmptyParts);
    Board b;
    for (int i = 0; i < 16; ++i)
        b[i] = cells.value(i) == QLatin1String("_") ? QString() : cells.value(i);
    return b;
}

// Lays out a board written by hand in the window.
inline void setBoard(TForm1 &form, const QString &text)
{
    const Board b = board(text);
    for (int i = 8; i <= 23; ++i)
        form.cellAt(i)->setText(b[i - 8]);
    form.ColorSet();
}

inline const QStringList SolvedCaptions = {"1", "2", "3", "4", "5", "6", "7", "8",
                                           "9", "10", "11", "12", "13", "14", "15", ""};
