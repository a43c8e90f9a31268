/*
 * Implements the host's file calls on POSIX system calls. Paths are first checked for being empty
 * or holding a NUL, and failures come back as false or an empty list, with a readable reason where
 * the call takes an error string. A careful save can be built from three of the calls:
 * ResolveLinks finds where the write lands, WriteNewFileSynced puts complete contents into a new
 * file beside it, and ReplaceFile renames that over the target. The last part hands a file to the
 * desktop's opener in a separate process.
 */
#include "os/os.h"
#include "os/os_extra.h"

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstring>
#include <system_error>
#include <thread>

#include <dirent.h>
#include <fcntl.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/types.h>
#include <sys/wait.h>
#include <unistd.h>

// The program has to declare this itself under POSIX; it passes the host's environment on to the
// spawned opener.
extern char** environ;

namespace tshost::os {
namespace {

// A NUL inside the string would silently name a different file.
bool Usable(const std::string& path) { return !path.empty() && path.find('\0') == std::string::npos; }

std::string Reason(int err) { return std::strerror(err); }

// Whole multiples of 1048576 read as MiB, anything else as exact bytes: 16777216 gives "16 MiB",
// 1500000 gives "1500000 bytes".
std::string SizeText(size_t limit) {
    if (limit % (size_t(1) << 20) == 0) return std::to_string(limit >> 20) + " MiB";
    return std::to_string(limit) + " bytes";
}

// Works on the text alone: "a/b" gives "a", "/b" gives "/", and a bare "b" gives ".", the current
// folder.
std::string ParentOf(const std::string& path) {
    size_t slash = path.find_last_of('/');
    if (slash == std::string::npos) return ".";
    if (slash == 0) return "/";
    return path.substr(0, slash);
}

}  // namespace

// The contents gather in a local string and reach `out` only at the end, so every failure leaves
// `out` empty instead of partly filled.
bool ReadFile(const std::string& path, size_t limit, std::string& out, std::string& error, bool* missing) {
    out.clear();
    error.clear();
    if (missing) *missing = false;
    if (!Usable(path)) {
        error = "\"" + path + "\": unusable file name";
        return false;
    }
    // O_NONBLOCK: opening a FIFO must not wait for a writer; the type is checked right after.
    int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
    if (fd < 0) {
        // ENOTDIR means that a step on the way is not a folder, so nothing can exist at the path
        // either. Other errors, such as a denied permission, do not count as missing.
        if (missing) *missing = errno == ENOENT || errno == ENOTDIR;
        error = path + ": " + Reason(errno);
        return false;
    }
    struct stat st {};
    // Asks the open descriptor, not the path, so the checks apply to the very file that is read
    // even if the name is replaced meanwhile.
    if (::fstat(fd, &st) != 0) {
        // The reason is taken before close, which may change errno.
        error = path + ": " + Reason(errno);
        ::close(fd);
        return false;
    }
    if (!S_ISREG(st.st_mode)) {
        error = path + (S_ISDIR(st.st_mode) ? ": is a folder" : ": not a regular file");
        ::close(fd);
        return false;
    }
    if (static_cast<uint64_t>(st.st_size) > limit) {
        error = path + ": larger than " + SizeText(limit);
        ::close(fd);
        return false;
    }
    std::string data;
    data.reserve(static_cast<size_t>(st.st_size));
    char buf[65536];
    // Reads to the end of the file rather than to the size seen above. The data held never exceeds
    // limit, so limit - data.size() cannot wrap: with a limit of 100 and 90 bytes held, a chunk of
    // 20 is refused because only 10 fit.
    for (;;) {
        ssize_t n = ::read(fd, buf, sizeof buf);
        if (n < 0) {
            // A signal interrupted the read before any data arrived; it is simply repeated.
            if (errno == EINTR) continue;
            error = path + ": " + Reason(errno);
            ::close(fd);
            return false;
        }
        if (n == 0) break;
        // The file may grow while it is read.
        if (static_cast<size_t>(n) > limit - data.size()) {
            error = path + ": larger than " + SizeText(limit);
            ::close(fd);
            return false;
        }
        data.append(buf, static_cast<size_t>(n));
    }
    ::close(fd);
    out.swap(data);
    return true;
}

// stat follows links, so a link to a folder counts as a folder.
bool IsDirectory(const std::string& path) {
    struct stat st {};
    return Usable(path) && ::stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

// lstat looks at the name itself, so a link whose target is gone still counts as present.
bool PathExists(const std::string& path) {
    struct stat st {};
    return Usable(path) && ::lstat(path.c_str(), &st) == 0;
}

bool MakeDirectories(const std::string& path) {
    if (!Usable(path)) return false;
    // Makes each parent in turn. Starting at 1 skips the root slash, and a slash after another is
    // passed over: "/a//b" makes "/a", then the whole path below.
    for (size_t i = 1; i < path.size(); ++i) {
        if (path[i] != '/' || path[i - 1] == '/') continue;
        std::string prefix = path.substr(0, i);
        if (::mkdir(prefix.c_str(), 0777) != 0 && errno != EEXIST) return false;
    }
    if (::mkdir(path.c_str(), 0777) != 0 && errno != EEXIST) return false;
    // EEXIST was accepted above even if a plain file holds the name, so this check decides.
    // Folders already made stay when a later step fails.
    return IsDirectory(path);
}

std::vector<std::string> ListDirectory(const std::string& path) {
    std::vector<std::string> names;
    if (!Usable(path)) return names;
    DIR* dir = ::opendir(path.c_str());
    // A folder that cannot be opened gives the same empty list as an empty one.
    if (!dir) return names;
    while (dirent* e = ::readdir(dir)) {
        if (std::strcmp(e->d_name, ".") == 0 || std::strcmp(e->d_name, "..") == 0) continue;
        names.emplace_back(e->d_name);
    }
    ::closedir(dir);
    // readdir promises no order; sorting makes the result repeatable.
    std::sort(names.begin(), names.end());
    return names;
}

bool ReplaceFile(const std::string& from, const std::string& to, std::string& error) {
    if (!Usable(from) || !Usable(to)) {
        error = "cannot replace \"" + to + "\": unusable file name";
        return false;
    }
    // rename replaces an existing target atomically, but only within one file system; across two
    // it fails and `to` keeps its old contents.
    if (::rename(from.c_str(), to.c_str()) != 0) {
        error = "cannot replace " + to + ": " + Reason(errno);
        return false;
    }
    // Make the new directory entry durable too; the rename itself has already happened.
    int dfd = ::open(ParentOf(to).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    // Failure to open or flush the folder is not reported, since readers already see the new file.
    if (dfd >= 0) {
        ::fsync(dfd);
        ::close(dfd);
    }
    return true;
}

bool WriteNewFileSynced(const std::string& path, const std::string& data, bool& taken, std::string& error) {
    taken = false;
    if (!Usable(path)) {
        error = "cannot write \"" + path + "\": unusable file name";
        return false;
    }
    // O_EXCL: never an existing file; O_NOFOLLOW: never through a link planted at the name.
    int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644);
    if (fd < 0) {
        // With O_CREAT and O_EXCL even a dangling link at the name yields EEXIST, so `taken`
        // covers links as well.
        taken = errno == EEXIST;
        error = "cannot create " + path + ": " + Reason(errno);
        return false;
    }
    // For failures while the descriptor is open. The message comes first because close and unlink
    // may overwrite errno; then the partial file is removed.
    auto fail = [&](const char* what) {
        error = std::string("cannot ") + what + " " + path + ": " + Reason(errno);
        ::close(fd);
        ::unlink(path.c_str());
        return false;
    };
    size_t done = 0;
    // write may accept less than asked: if 4 of 10 bytes go through, the next round offers the
    // remaining 6. Empty data skips the loop and leaves an empty file.
    while (done < data.size()) {
        ssize_t n = ::write(fd, data.data() + done, data.size() - done);
        if (n < 0) {
            if (errno == EINTR) continue;
            return fail("write");
        }
        done += static_cast<size_t>(n);
    }
    if (::fsync(fd) != 0) return fail("flush");
    // Handled without fail(), which would close the descriptor a second time.
    if (::close(fd) != 0) {
        error = "cannot close " + path + ": " + Reason(errno);
        ::unlink(path.c_str());
        return false;
    }
    return true;
}

bool ResolveLinks(const std::string& path, std::string& target, std::string& error) {
    if (!Usable(path)) {
        error = "\"" + path + "\": unusable file name";
        return false;
    }
    std::string at = path;
    // Each round examines one name and follows at most one link; the bound of 40 is what ends a
    // loop of links.
    for (int hop = 0; hop < 40; ++hop) {
        struct stat st {};
        if (::lstat(at.c_str(), &st) != 0) {
            // ENOENT is a valid answer, as the file may be about to be created. Any other error
            // leaves the destination unknown.
            if (errno != ENOENT) {
                error = at + ": " + Reason(errno);
                return false;
            }
            target = at;  // a new file, or the missing end of a link
            return true;
        }
        if (!S_ISLNK(st.st_mode)) {
            target = at;
            return true;
        }
        // Followed only when it is the user's own (or the folder owner's), as the kernel's
        // protected-links rule does: a link someone else planted must not redirect the write.
        struct stat folder {};
        const std::string parent = ParentOf(at);
        // The user's own links pass at once. For others the folder must be readable and its owner
        // must match the link's; if stat fails, the link is refused.
        if (st.st_uid != ::geteuid() && (::stat(parent.c_str(), &folder) != 0 || st.st_uid != folder.st_uid)) {
            error = at + ": a link owned by another user; not followed";
            return false;
        }
        // One byte more than the reported length, so a completely filled buffer shows that the
        // link's text may have been cut off. Some file systems report length 0 for links, hence
        // the fallback of 255.
        std::string to(static_cast<size_t>(st.st_size > 0 ? st.st_size : 255) + 1, '\0');
        ssize_t n = ::readlink(at.c_str(), to.data(), to.size());
        if (n < 0 || static_cast<size_t>(n) >= to.size()) {
            error = at + ": cannot read the link" + (n < 0 ? ": " + Reason(errno) : std::string());
            return false;
        }
        // readlink adds no terminating NUL; its return value is the only length.
        to.resize(static_cast<size_t>(n));
        if (to.empty()) {
            error = at + ": an empty link";
            return false;
        }
        // A relative target counts from the link's folder, not the current one: "/a/x" pointing to
        // "y" continues at "/a/y".
        at = to[0] == '/' ? to : parent + "/" + to;
    }
    error = path + ": too many levels of links";
    return false;
}

// unlink removes a link itself and leaves its target alone.
bool RemoveFile(const std::string& path) { return Usable(path) && ::unlink(path.c_str()) == 0; }

int ProcessId() { return static_cast<int>(::getpid()); }

// True means only that the opener was started; its exit status is not looked at.
bool OpenWithDesktop(const std::string& path, std::string& error) {
    if (!Usable(path)) {
        error = "cannot open \"" + path + "\": unusable file name";
        return false;
    }
    if (!PathExists(path)) {
        error = "cannot open " + path + ": no such file";
        return false;
    }
    // "./" keeps a relative name from reading as an option ("-x") or a URL ("a:b").
    std::string arg = path[0] == '/' ? path : "./" + path;
    // argv takes pointers to writable characters, so the name is an array here, not a literal.
    char prog[] = "xdg-open";
    char* argv[] = {prog, arg.data(), nullptr};

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // The host may read its session from standard input; the opener must not take it.
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    pid_t pid = 0;
    int rc = ::posix_spawnp(&pid, prog, &actions, nullptr, argv, environ);
    posix_spawn_file_actions_destroy(&actions);
    // posix_spawnp returns its error number directly, so the reason comes from rc, not errno.
    if (rc != 0) {
        error = "cannot start xdg-open for " + path + ": " + Reason(rc);
        return false;
    }
    // Not waited for here; a detached reaper keeps it from lingering as a zombie. Without a
    // thread to spare it is reaped at exit instead, which is harmless.
    try {
        // Captures pid by value because the detached thread outlives this call.
        std::thread([pid] {
            int status = 0;
            while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {}
        }).detach();
    } catch (const std::system_error&) {}
    return true;
}

}  // namespace tshost::os
