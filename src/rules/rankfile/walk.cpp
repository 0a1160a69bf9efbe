// The walk of the ranking file's path into folder descriptors, trusting links by owner.

#include "rankfile/walk.h"

#include <QByteArrayList>
#include <QDir>
#include <QFile>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <utility>

#include <fcntl.h>
#include <unistd.h>

OpenFile &OpenFile::operator=(OpenFile &&other) noexcept
{
    if (this != &other) {
        if (fd_ >= 0)
            ::close(fd_);
        fd_ = other.release();
    }
    return *this;
}

OpenFile::~OpenFile()
{
    if (fd_ >= 0)
        ::close(fd_);
}

int OpenFile::release()
{
    return std::exchange(fd_, -1);
}

namespace {

constexpr int MostLinks = 40;      // as the system's own limit
constexpr int MostMade = MostLinks; // missing folders made on one walk, as deep as links may lead
constexpr int MostMakingTries = 8; // one folder made and removed again by another, that often
const QByteArray GuardMark("/"); // no name holds a slash

int openPath(int folder, const char *name)
{
    return ::openat(folder, name, O_PATH | O_NOFOLLOW | O_CLOEXEC);
}

// Makes the folder `name` in `folder`, the player's alone. Returns errno, 0 when made
// or already there.
int makeFolder(int folder, const QByteArray &name)
{
    if (::mkdirat(folder, name.constData(), 0700) != 0)
        return errno == EEXIST ? 0 : errno;
    // Made 0700 whatever the umask; opened without following a link put there since.
    const OpenFile made(::openat(folder, name.constData(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
    if (!made.isOpen() || ::fchmod(made.fd(), 0700) != 0)
        return errno;
    return 0;
}

// A guarded folder must be the player's or root's, and not writable by others.
std::optional<WalkStop> guardStop(const struct stat &folder, const QByteArray &path)
{
    if (folder.st_uid != ::geteuid() && folder.st_uid != 0)
        return WalkStop{WalkStop::NotOwned, path, folder.st_uid, 0};
    if (folder.st_mode & S_IWOTH)
        return WalkStop{WalkStop::OthersMayWrite, path, folder.st_uid, 0};
    return std::nullopt;
}

class Walker
{
public:
    explicit Walker(const WalkRules &rules) : rules_(rules) {}

    Walk run(const QByteArray &given)
    {
        const QByteArray name = given.startsWith('/') || given.isEmpty()
                                    ? given : QFile::encodeName(QDir::currentPath()) + '/' + given;
        if (!name.startsWith('/'))
            return stopped({WalkStop::Failed, name, 0, ENOENT});
        queueNames(name);
        if (!enterRoot())
            return stopped({WalkStop::Failed, "/", 0, errno});
        while (!pending_.isEmpty())
            if (std::optional<Walk> end = step(pending_.takeLast()))
                return std::move(*end);
        return fileIsFolder();
    }

private:
    // The names to walk, the walked one last; the marker stands after the guarded folder.
    void queueNames(const QByteArray &name)
    {
        const QByteArray guarded = rules_.guardedFolder;
        if (!guarded.isEmpty() && name.startsWith(guarded + '/')) {
            pending_ = name.mid(guarded.size() + 1).split('/');
            std::reverse(pending_.begin(), pending_.end());
            pending_.append(GuardMark);
            QByteArrayList head = guarded.split('/');
            std::reverse(head.begin(), head.end());
            pending_ += head;
        } else {
            pending_ = name.split('/');
            std::reverse(pending_.begin(), pending_.end());
        }
    }

    // One name of the path: nothing while the walk goes on, else where it ended.
    std::optional<Walk> step(const QByteArray &part)
    {
        if (part == GuardMark) {
            // The data folder is reached: from here on every folder is checked.
            guarded_ = true;
            if (const std::optional<WalkStop> stop = guardStop(folderInfo_, path_))
                return stopped(*stop);
            return std::nullopt;
        }
        const bool last = remainingNames() == 0;
        if (part.isEmpty() || part == ".")
            return last ? std::optional<Walk>(fileIsFolder()) : std::nullopt;
        const QByteArray walked = (path_ == "/" ? QByteArray() : path_) + '/' + part;
        OpenFile node(part == ".." ? ::openat(folder_.fd(), "..", O_PATH | O_DIRECTORY | O_CLOEXEC)
                                   : openPath(folder_.fd(), part.constData()));
        if (!node.isOpen())
            return nothingNamed(part, walked, last);
        struct stat info {};
        if (::fstat(node.fd(), &info) != 0)
            return stopped({WalkStop::Failed, walked, 0, errno});
        if (S_ISLNK(info.st_mode))
            return followLink(node, info, walked);
        if (part == "..") {
            path_.truncate(std::max<qsizetype>(1, path_.lastIndexOf('/')));
            if (!enter(std::move(node), info, path_))
                return stopped(*stop_);
            return last ? std::optional<Walk>(fileIsFolder()) : std::nullopt;
        }
        if (last)
            return found(part, walked, true, info);
        if (!S_ISDIR(info.st_mode))
            return stopped({WalkStop::Failed, walked, 0, ENOTDIR});
        if (!enter(std::move(node), info, walked))
            return stopped(*stop_);
        return std::nullopt;
    }

    // Nothing under the name (errno says why): the file to be, or a folder to make
    // and walk into.
    std::optional<Walk> nothingNamed(const QByteArray &part, const QByteArray &walked, bool last)
    {
        if (errno != ENOENT)
            return stopped({WalkStop::Failed, walked, 0, errno});
        if (last)
            return found(part, walked, false, {});
        if (!rules_.make)
            return stopped({WalkStop::Missing, walked, 0, ENOENT});
        // A folder made again counts as a try, a new one as a level.
        if (walked == lastMade_ ? ++tries_ > MostMakingTries : ++made_ > MostMade)
            return stopped({WalkStop::NotMade, walked, 0, EAGAIN});
        lastMade_ = walked;
        if (const int error = makeFolder(folder_.fd(), part); error != 0)
            return stopped({WalkStop::NotMade, walked, 0, error});
        pending_.append(part); // and now into it
        return std::nullopt;
    }

    // A link, followed when the player may trust it: its target's names are walked next.
    std::optional<Walk> followLink(const OpenFile &link, const struct stat &info, const QByteArray &walked)
    {
        if (info.st_uid != ::geteuid() && info.st_uid != folderInfo_.st_uid)
            return stopped({WalkStop::UntrustedLink, walked, info.st_uid, 0});
        // Read from the link that was checked, not from its name again.
        QByteArray target(PATH_MAX, Qt::Uninitialized);
        const ssize_t size = ::readlinkat(link.fd(), "", target.data(), size_t(target.size()));
        if (++links_ > MostLinks || size < 0 || size >= target.size())
            return stopped({WalkStop::Failed, walked, 0, size < 0 ? errno : ELOOP});
        target.truncate(size);
        if (target.startsWith('/') && !enterRoot())
            return stopped({WalkStop::Failed, "/", 0, errno});
        QByteArrayList parts = target.split('/');
        std::reverse(parts.begin(), parts.end());
        pending_ += parts;
        return std::nullopt;
    }

    qsizetype remainingNames() const
    {
        return std::count_if(pending_.cbegin(), pending_.cend(), [](const QByteArray &part) {
            return !part.isEmpty() && part != "." && part != GuardMark;
        });
    }

    bool enterRoot()
    {
        OpenFile root(::open("/", O_PATH | O_DIRECTORY | O_CLOEXEC));
        struct stat info {};
        if (!root.isOpen() || ::fstat(root.fd(), &info) != 0)
            return false;
        return enter(std::move(root), info, "/");
    }

    // Steps into a folder; checks it once the guarded folder is reached.
    bool enter(OpenFile folder, const struct stat &info, const QByteArray &path)
    {
        folder_ = std::move(folder);
        folderInfo_ = info;
        path_ = path;
        if (guarded_) {
            stop_ = guardStop(info, path);
            if (stop_)
                return false;
        }
        return true;
    }

    Walk found(const QByteArray &part, const QByteArray &walked, bool exists, const struct stat &node)
    {
        Walk walk;
        walk.file = WalkedFile{std::move(folder_), part, walked, exists, node};
        return walk;
    }

    // A path that ends in a folder ("/", "..", a trailing slash): the file is that folder.
    Walk fileIsFolder()
    {
        Walk walk;
        const struct stat info = folderInfo_;
        walk.file = WalkedFile{std::move(folder_), ".", path_, true, info};
        return walk;
    }

    static Walk stopped(const WalkStop &stop)
    {
        Walk walk;
        walk.stop = stop;
        return walk;
    }

    const WalkRules &rules_;
    QByteArrayList pending_;
    OpenFile folder_;
    struct stat folderInfo_ {};
    QByteArray path_;
    bool guarded_ = false;
    std::optional<WalkStop> stop_;
    int links_ = 0;
    int made_ = 0;
    int tries_ = 0;
    QByteArray lastMade_; // the folder made last, until it is entered
};

} // namespace

Walk walkToFile(const QByteArray &path, const WalkRules &rules)
{
    return Walker(rules).run(path);
}
