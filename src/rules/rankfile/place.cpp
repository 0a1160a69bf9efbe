// Where the ranking file is, from the executable's folder and the environment.

#include "rankfile/place.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <optional>

namespace {

// Whether the executable runs where CMake built it: a CMakeCache.txt in its folder or
// in one above. Its records must not go with the build tree when that is cleaned.
bool inBuildTree(const QString &executableFolder)
{
    QDir folder(QFileInfo(executableFolder).absoluteFilePath());
    do {
        if (folder.exists(QStringLiteral("CMakeCache.txt")))
            return true;
    } while (folder.cdUp());
    return false;
}

// Whether the executable is an installed copy: its menu entry lies beside its folder.
bool installedWithMenuEntry(const QString &executableFolder)
{
    return QFileInfo::exists(executableFolder
                             + QStringLiteral("/../share/applications/" TILVARO_APP_ID ".desktop"));
}

// The path the system gives as bytes, as the program names it; nothing when the
// program's names cannot hold those bytes (they are not UTF-8).
std::optional<QString> pathFromBytes(const QByteArray &bytes)
{
    const QString path = QFile::decodeName(bytes);
    if (QFile::encodeName(path) != bytes)
        return std::nullopt;
    return path;
}

QString noDataFolder()
{
    return QCoreApplication::translate("RankFile", "neither XDG_DATA_HOME nor HOME is an absolute path");
}

} // namespace

RankFilePlace rankFilePlaceFor(const QString &executableFolder, const DataFolder &dataHome)
{
    // Without its own folder a copy would aim at the current folder or the root.
    if (!executableFolder.startsWith(QLatin1Char('/')))
        return {{}, {}, QCoreApplication::translate("RankFile", "the program's own folder is not known")};
    if (!installedWithMenuEntry(executableFolder) && !inBuildTree(executableFolder))
        return {rankFileNameFor(executableFolder), {}, {}};
    if (dataHome.path.isEmpty())
        return {{}, {}, dataHome.missing};
    return {rankFileNameFor(dataHome.path + QStringLiteral("/tilvaro")), dataHome.path, {}};
}

DataFolder userDataFolder(const QByteArray &xdgDataHome, const QByteArray &home)
{
    // Only "/" makes a path absolute: Qt would take ":data" for one of its resources.
    const auto usable = [](const char *variable, const QByteArray &value) -> std::optional<DataFolder> {
        if (!value.startsWith('/'))
            return std::nullopt;
        if (const std::optional<QString> path = pathFromBytes(value))
            return DataFolder{*path, {}};
        return DataFolder{{}, QCoreApplication::translate("RankFile", "%1 '%2' is not a UTF-8 path")
                                  .arg(QLatin1String(variable), QFile::decodeName(value))};
    };
    if (std::optional<DataFolder> folder = usable("XDG_DATA_HOME", xdgDataHome))
        return *folder;
    if (std::optional<DataFolder> folder = usable("HOME", home)) {
        if (!folder->path.isEmpty())
            folder->path += QStringLiteral("/.local/share");
        return *folder;
    }
    return {{}, noDataFolder()};
}

QString rankFileNameFor(const QString &executableFolder)
{
    QString folder = QDir::toNativeSeparators(executableFolder);
    if (!folder.endsWith(QDir::separator()))
        folder += QDir::separator();
    return folder + QStringLiteral("tilrnk");
}

QString whyNoPlace(const RankFilePlace &place)
{
    return place.missing.isEmpty() ? noDataFolder() : place.missing;
}
