// Text to numbers, failing with the program's own message.

#include "base/convert.h"

#include "base/error.h"

int StrToInt(QStringView text)
{
    bool ok = false;
    const int value = text.toInt(&ok, 10);
    if (!ok)
        throw AppError(QStringLiteral("'%1' は整数ではありません").arg(text));
    return value;
}
