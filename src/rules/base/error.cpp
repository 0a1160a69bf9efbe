// The texts that more than one room gives an AppError.

#include "base/error.h"

#include <QDir>

QString cannotReadMessage(const QString &path, const QString &reason)
{
    return QStringLiteral("'%1' を読み込めません: %2").arg(QDir::toNativeSeparators(path), reason);
}
