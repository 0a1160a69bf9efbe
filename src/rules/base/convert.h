#pragma once

// Text to numbers, failing with the program's own message.

#include <QString>
#include <QStringView>

// Decimal text to integer; throws AppError with the platform's message when the
// text is not a decimal integer.
int StrToInt(QStringView text);
