#pragma once

#include "boardtext.h"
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
