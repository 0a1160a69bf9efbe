/*
 * Reads integers and clock times from text and throws AppError for what does not parse; a time is
 * split at its colons, and one helper checks each field.
 */
#include "platform/convert.h"

#include "platform/error.h"

#include <optional>

int StrToInt(QStringView text)
{
    bool ok = false;
    const int value = text.toInt(&ok, 10);
    if (!ok)
        throw AppError(QStringLiteral("'%1' は整数ではありません").arg(text));
    return value;
}

namespace {
// Digits only: no sign, no blanks.
std::optional<int> decimalField(QStringView field, int below)
{
    // Two digits at most keep the value within 99, so the sum cannot overflow.
    if (field.isEmpty() || field.size() > 2)
        return std::nullopt;
    int value = 0;
    for (QChar c : field) {
        // Full-width digits fail here too.
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return std::nullopt;
        value = value * 10 + (c.unicode() - '0');
    }
    return value < below ? std::optional<int>(value) : std::nullopt;
}
} // namespace

int StrToTime(QStringView text)
{
    const qsizetype first = text.indexOf(QLatin1Char(':'));
    const qsizetype second = first < 0 ? -1 : text.indexOf(QLatin1Char(':'), first + 1);
    if (second >= 0) {
        const auto hours = decimalField(text.left(first), 24);
        const auto minutes = decimalField(text.mid(first + 1, second - first - 1), 60);
        // Takes all that follows the second colon, so a third colon makes this field fail.
        const auto seconds = decimalField(text.mid(second + 1), 60);
        // "1:02:03" gives 3600 + 120 + 3 = 3723.
        if (hours && minutes && seconds)
            return *hours * 3600 + *minutes * 60 + *seconds;
    }
    throw AppError(notATimeMessage(text));
}

QString notATimeMessage(QStringView text)
{
    return QStringLiteral("'%1' は時刻ではありません").arg(text);
}
