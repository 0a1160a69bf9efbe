#pragma once

// The ranking file's path walked once into folder descriptors, following only the
// links the player may trust: what a save then does is relative to the folder found.

#include <QByteArray>

#include <optional>

#include <sys/stat.h>
#include <sys/types.h>

// A file descriptor, closed with its holder.
class OpenFile
{
public:
    OpenFile() = default;
    explicit OpenFile(int fd) : fd_(fd) {}
    OpenFile(OpenFile &&other) noexcept : fd_(other.release()) {}
    OpenFile &operator=(OpenFile &&other) noexcept;
    OpenFile(const OpenFile &) = delete;
    OpenFile &operator=(const OpenFile &) = delete;
    ~OpenFile();

    int fd() const { return fd_; }
    bool isOpen() const { return fd_ >= 0; }
    int release();

private:
    int fd_ = -1;
};

// Where the walk ended: the folder that holds the file, and the file's name in it.
struct WalkedFile
{
    OpenFile folder;      // the folder, opened as a path (O_PATH): every step goes through it
    QByteArray name;      // the file's name in the folder, no link and no slash in it
    QByteArray path;      // the whole path walked, every link followed, for messages
    bool exists = false;  // something is under the name; `node` says what
    struct stat node {};
};

// Why a walk stopped short.
struct WalkStop
{
    enum Kind {
        UntrustedLink, // a link that is neither the player's nor its folder's owner's
        Missing,       // a folder on the way is missing (and may not be made)
        NotMade,       // a folder that could not be made
        NotOwned,      // a guarded folder of another user's
        OthersMayWrite, // a guarded folder that others may write
        Failed,        // a step failed with `error`
    };
    Kind kind;
    QByteArray at; // the link or folder, or the path where the step failed
    uid_t owner = 0;
    int error = 0;
};

// How to walk. Folders are made only with `make`, each the player's alone (0700,
// whatever the umask), and only past every link that is checked first. From
// `guardedFolder` down (the per-user data folder), every folder entered must be the
// player's or root's and must not be writable by others.
struct WalkRules
{
    bool make = false;
    QByteArray guardedFolder;
};

struct Walk
{
    std::optional<WalkedFile> file; // nothing when the walk stopped: then `stop` says why
    WalkStop stop{WalkStop::Failed, {}, 0, 0};
};

// Walks `path` (absolute, or from the current folder) one name at a time: each
// folder opened with O_NOFOLLOW from the one before, each link's owner read from the
// link itself before it is followed. A link is followed only when it is the player's
// own or belongs to the owner of the folder holding it: so one that another user
// planted in a folder both may write never decides where the player's save goes. The
// file itself is only looked at (O_PATH): whatever is there, or nothing, is in `node`.
Walk walkToFile(const QByteArray &path, const WalkRules &rules = {});
