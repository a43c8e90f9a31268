/*
 * Implements the host's file calls on POSIX systems: reading, listing, creating, replacing and
 * removing files, and opening one with the desktop. Each call taking a path first passes it
 * through Usable, then reports failure by its return value, some with a readable reason as well. A
 * durable save takes two calls in order: WriteFileSynced puts the complete data in a temporary
 * file, then ReplaceFile renames that over the target. No state is kept between calls, and
 * descriptors are opened close-on-exec so that a spawned program does not inherit them.
 */
#ifndef _WIN32
#include "os.h"
#include "os_extra.h"

#include <algorithm>
#include <cerrno>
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

// POSIX leaves this declaration to the program; posix_spawnp below passes it on so the opener gets
// the host's environment.
extern char** environ;

namespace tshost::os {
namespace {

// A NUL inside the string would silently name a different file.
bool Usable(const std::string& path) {
    return !path.empty() && path.find('\0') == std::string::npos;
}

std::string Reason(int err) { return std::strerror(err); }

// The folder whose entry a rename changes: "a.txt" gives ".", "/a" gives "/", and "/x/y" gives
// "/x".
std::string ParentOf(const std::string& path) {
    size_t slash = path.find_last_of('/');
    if (slash == std::string::npos) return ".";
    if (slash == 0) return "/";
    return path.substr(0, slash);
}

} // namespace

// Reads until end of file into a local string and swaps it in at the end, so out is empty after
// any failure, never partly filled.
bool ReadFile(const std::string& path, std::string& out) {
    out.clear();
    if (!Usable(path)) return false;
    int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return false;
    struct stat st {};
    // Opening a folder read-only succeeds on POSIX, so it has to be turned away here.
    if (::fstat(fd, &st) != 0 || S_ISDIR(st.st_mode)) {
        ::close(fd);
        return false;
    }
    std::string data;
    // The size is only a hint for reserving: files under /proc report 0 yet have contents, and a
    // file may grow while it is read.
    if (st.st_size > 0) data.reserve(static_cast<size_t>(st.st_size));
    char buf[65536];
    for (;;) {
        ssize_t n = ::read(fd, buf, sizeof buf);
        if (n < 0) {
            // A signal interrupted the read before any byte arrived; nothing is lost, so it is
            // tried again.
            if (errno == EINTR) continue;
            ::close(fd);
            return false;
        }
        if (n == 0) break;
        data.append(buf, static_cast<size_t>(n));
    }
    ::close(fd);
    out.swap(data);
    return true;
}

bool IsDirectory(const std::string& path) {
    struct stat st {};
    return Usable(path) && ::stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

// Uses lstat, so a link counts as present even when its target is gone; IsDirectory uses stat and
// follows links.
bool PathExists(const std::string& path) {
    struct stat st {};
    return Usable(path) && ::lstat(path.c_str(), &st) == 0;
}

bool MakeDirectories(const std::string& path) {
    if (!Usable(path)) return false;
    // Creates each parent in turn. Starting at 1 skips a leading slash, and a slash after another
    // slash is passed over: "/a//b" makes "/a" here and "/a//b" after the loop.
    for (size_t i = 1; i < path.size(); ++i) {
        if (path[i] != '/' || path[i - 1] == '/') continue;
        std::string prefix = path.substr(0, i);
        if (::mkdir(prefix.c_str(), 0777) != 0 && errno != EEXIST) return false;
    }
    if (::mkdir(path.c_str(), 0777) != 0 && errno != EEXIST) return false;
    // EEXIST is also the answer when a plain file has the name, so only this check proves that a
    // folder is there.
    return IsDirectory(path);
}

// An unusable or unreadable folder gives an empty list, the same as an empty one. Sorting matters
// because readdir returns names in no fixed order.
std::vector<std::string> ListDirectory(const std::string& path) {
    std::vector<std::string> names;
    if (!Usable(path)) return names;
    DIR* dir = ::opendir(path.c_str());
    if (!dir) return names;
    while (dirent* e = ::readdir(dir)) {
        if (std::strcmp(e->d_name, ".") == 0 || std::strcmp(e->d_name, "..") == 0) continue;
        names.emplace_back(e->d_name);
    }
    ::closedir(dir);
    std::sort(names.begin(), names.end());
    return names;
}

bool ReplaceFile(const std::string& from, const std::string& to, std::string& error) {
    if (!Usable(from) || !Usable(to)) {
        error = "cannot replace \"" + to + "\": unusable file name";
        return false;
    }
    // rename works only within one file system, so the temporary file belongs beside its target.
    if (::rename(from.c_str(), to.c_str()) != 0) {
        error = "cannot replace " + to + ": " + Reason(errno);
        return false;
    }
    // Make the new directory entry durable too; the rename itself has already happened.
    int dfd = ::open(ParentOf(to).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    // Failing to open or flush the folder does not change the answer, since the new file is
    // already in place.
    if (dfd >= 0) {
        ::fsync(dfd);
        ::close(dfd);
    }
    return true;
}

// Truncates path at once, and a failure later leaves the partial file there, so give it a
// temporary name and let the caller remove it on false.
bool WriteFileSynced(const std::string& path, const std::string& data, std::string& error) {
    if (!Usable(path)) {
        error = "cannot write \"" + path + "\": unusable file name";
        return false;
    }
    int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) {
        error = "cannot create " + path + ": " + Reason(errno);
        return false;
    }
    size_t done = 0;
    // write may take less than asked: with 10 bytes to go and 4 taken, done becomes 4 and the next
    // round offers the remaining 6.
    while (done < data.size()) {
        ssize_t n = ::write(fd, data.data() + done, data.size() - done);
        if (n < 0) {
            if (errno == EINTR) continue;
            error = "cannot write " + path + ": " + Reason(errno);
            ::close(fd);
            return false;
        }
        done += static_cast<size_t>(n);
    }
    if (::fsync(fd) != 0) {
        error = "cannot flush " + path + ": " + Reason(errno);
        ::close(fd);
        return false;
    }
    // Some file systems, such as NFS, report a failed write only at close, so its result counts
    // too.
    if (::close(fd) != 0) {
        error = "cannot close " + path + ": " + Reason(errno);
        return false;
    }
    return true;
}

// unlink removes a link itself, not what it points to.
bool RemoveFile(const std::string& path) {
    return Usable(path) && ::unlink(path.c_str()) == 0;
}

int ProcessId() { return static_cast<int>(::getpid()); }

// True means the opener was started, not that it managed to show the file.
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
    // posix_spawnp returns the error number itself, so Reason takes rc and not errno.
    if (rc != 0) {
        error = "cannot start xdg-open for " + path + ": " + Reason(rc);
        return false;
    }
    // Not waited for here; a detached reaper keeps it from lingering as a zombie. Without a
    // thread to spare it is reaped at exit instead, which is harmless.
    try {
        // The pid is captured by value because this function returns while the thread is still
        // waiting.
        std::thread([pid] {
            int status = 0;
            while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {}
        }).detach();
    } catch (const std::system_error&) {
    }
    return true;
}

} // namespace tshost::os
#endif
