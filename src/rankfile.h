#pragma once

// The ranking file: the Top-10 table as twenty scrambled lines, name and time of
// ranks 1 to 10, each value ended by CR LF, the names in CP932.

#include "rules.h"

#include "platform/cp932.h"

#include <QByteArray>
#include <QString>

#include <chrono>
#include <memory>
#include <optional>

class QLockFile;

// The file's full path, set once when the main window is created.
extern QString RankFileName;
// Whether a save first makes the file's folder: so for the per-user data folder.
extern bool MakeRankFolder;

// Where the ranking file lives for an executable in this folder. A copy installed
// with its menu entry (<prefix>/bin beside <prefix>/share/applications) cannot
// write its own folder, and a copy run from its build tree would lose its records
// with the tree: both keep the file in the per-user data folder `dataHome`/tilvaro,
// made on the first save. A copy put anywhere else keeps it beside itself.
struct RankFilePlace
{
    QString path;
    bool makeFolder = false;
    bool operator==(const RankFilePlace &) const = default;
};
// Without a `dataHome` such a copy has no place for the file: the path is empty, no
// file is read and a save fails.
RankFilePlace rankFilePlaceFor(const QString &executableFolder, const QString &dataHome);

// The per-user data folder: $XDG_DATA_HOME when that is an absolute path (a relative
// one is ignored), else $HOME/.local/share when HOME is one; empty when neither is.
QString userDataFolder(const QString &xdgDataHome, const QString &home);

// A real ranking file is a few hundred bytes. A file that needs more than this for
// its twenty lines is no ranking file, and no table that large is written.
constexpr qsizetype RankFileSizeLimit = qsizetype(1024) * 1024;

// Fills the table from the file at RankFileName and returns true; returns false and
// leaves the table as it was when no file (a folder does not count) is there.
// Throws AppError when the file cannot be read; the table is then unchanged.
// `bytesRead`, when given, gets the bytes that were read, or nothing for no file.
bool ReadRankFile(RankTable &table, std::optional<QByteArray> *bytesRead = nullptr);

// Replaces the file at RankFileName with the table; an empty name is stored as
// "Nothing". Throws AppError when a value cannot be stored (before the file is
// touched) or a file step fails; the previous file is then left as it was.
void WriteRankFile(const RankTable &table);

// The ranking file's lock, for one read-place-write at OK: held from its making to
// its end, so that two copies of the game saving at once each place their entry in
// the table the other wrote. Its file beside the ranking file goes with it. Where
// none can be made (a folder the player cannot write) nothing is held; a lock that
// another copy keeps longer than RankFileLockWait fails the save.
class RankFileLock
{
public:
    RankFileLock();
    ~RankFileLock();
    RankFileLock(const RankFileLock &) = delete;
    RankFileLock &operator=(const RankFileLock &) = delete;

private:
    std::unique_ptr<QLockFile> lock_;
};

// How long a save waits for another copy's lock; tests shorten it.
inline std::chrono::milliseconds RankFileLockWait{10000};

// The twenty values held in ranking file bytes. Never fails: missing values are
// empty, and bytes that are not CP932 text come back as characters that store them.
RankTable rankValuesFromFileBytes(const QByteArray &bytes);

// The ranking file bytes for a table. Throws AppError for a value that would not
// read back as written: a character CP932 lacks, a scramble that holds a CR or an
// end-of-file byte, or a file longer than RankFileSizeLimit.
QByteArray rankFileBytesFromValues(const RankTable &table);

// A byte that is not CP932 text stands in the table as this character plus the byte.
constexpr char16_t RankFileByteEscape = Cp932ByteEscape;

// For tests, which run as root and cannot provoke a failing file step: the step
// named here fails with the reason "injected fault". Saving: 0 opening, 1 to 20
// writing value n, 21 putting the new file in place. Reading: 0 opening, 1 reading.
// -1 means no fault.
struct RankFileFault
{
    int saveStep = -1;
    int readStep = -1;
};
inline RankFileFault InjectedRankFileFault;
