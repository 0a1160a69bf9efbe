#pragma once

#include <QString>
#include <QStringView>

// Decimal text to integer; throws AppError with the platform's message when the
// text is not a decimal integer.
int StrToInt(QStringView text);

// A time of the form H:MM:SS (decimal hours below 24, minutes and seconds below 60)
// to its duration in seconds; throws AppError with notATimeMessage otherwise.
int StrToTime(QStringView text);

// "'<text>' は時刻ではありません": the message for a text that does not read as a time.
QString notATimeMessage(QStringView text);
