#pragma once

// Where the ranking file is: beside the executable, or in the per-user data folder.

#include <QByteArray>
#include <QString>

// Where the ranking file lives for an executable in this folder. A copy installed
// with its menu entry (<prefix>/bin beside <prefix>/share/applications) cannot
// write its own folder, and a copy run from its build tree would lose its records
// with the tree: both keep the file in the per-user data folder `dataHome`/tilvaro,
// made on the first save. A copy put anywhere else keeps it beside itself.
struct RankFilePlace
{
    QString path;       // the file's full path
    QString dataFolder; // for a file in the per-user data folder, that folder: a save
                        // makes the folders down to the file, and every folder from
                        // this one down must be the player's (see RankFileLock)
    QString missing;    // why there is no place, when `path` is empty
    bool operator==(const RankFilePlace &) const = default;
};

// The per-user data folder, or why there is none.
struct DataFolder
{
    QString path;
    QString missing;
};

// Without a `dataHome` such a copy has no place for the file, and neither has a copy
// whose own folder is unknown: the path is empty, no file is read and a save fails.
RankFilePlace rankFilePlaceFor(const QString &executableFolder, const DataFolder &dataHome);

// The per-user data folder, from the environment's bytes: $XDG_DATA_HOME when that
// is an absolute path (one that begins with "/"; a relative one is ignored), else
// $HOME/.local/share when HOME is one; none when neither is. A path is used byte for
// byte: one that is not UTF-8, which the program cannot name, is refused.
DataFolder userDataFolder(const QByteArray &xdgDataHome, const QByteArray &home);

// The ranking file's path for an executable in this folder.
QString rankFileNameFor(const QString &executableFolder);

// Why a place has no path, for the message of a save that cannot happen.
QString whyNoPlace(const RankFilePlace &place);
