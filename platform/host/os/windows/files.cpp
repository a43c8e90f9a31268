/*
 * Gives the program its file operations on Windows, taking UTF-8 paths and turning them into
 * UTF-16 for the wide Win32 calls. Functions that take a path pass it through PathW first, so an
 * empty name, an embedded NUL or malformed UTF-8 is refused before the system sees it. Failures
 * come back as false or an empty list, and functions with an error argument explain them there,
 * often with SystemMessage's text. No state is kept between calls.
 */
#ifndef NOMINMAX
#define NOMINMAX
#endif
#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#include <windows.h>
#include <objbase.h>
#include <shellapi.h>
// winbase.h maps ReplaceFile to ReplaceFileW, which would rename ours.
#undef ReplaceFile

#include "os/os.h"
#include "os/os_extra.h"
#include "os/windows/text.h"

#include <algorithm>
#include <cstdint>

namespace tshost::os {

namespace win {

// Asks for the length first, then converts into a buffer of exactly that size.
// MB_ERR_INVALID_CHARS makes malformed UTF-8 fail instead of turning into replacement characters.
bool Widen(const std::string& s, std::wstring& out) {
    out.clear();
    // Handled apart because MultiByteToWideChar treats a zero length as an error.
    if (s.empty()) return true;
    if (s.size() > 0x7fffffff) return false;
    int n = MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, s.data(), static_cast<int>(s.size()), nullptr, 0);
    if (n <= 0) return false;
    out.resize(static_cast<size_t>(n));
    return MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, s.data(), static_cast<int>(s.size()), out.data(), n) == n;
}

// An empty result can mean empty input or a failed conversion. Unpaired surrogates do not fail:
// with no strict flag they become replacement characters.
std::string Narrow(const std::wstring& w) {
    if (w.empty() || w.size() > 0x7fffffff) return {};
    int n = WideCharToMultiByte(CP_UTF8, 0, w.data(), static_cast<int>(w.size()), nullptr, 0, nullptr, nullptr);
    if (n <= 0) return {};
    std::string out(static_cast<size_t>(n), '\0');
    WideCharToMultiByte(CP_UTF8, 0, w.data(), static_cast<int>(w.size()), out.data(), n, nullptr, nullptr);
    return out;
}

// With ALLOCATE_BUFFER the system allocates the text itself, hence the address of buf in the
// buffer argument and the LocalFree. IGNORE_INSERTS is needed because no arguments are passed for
// placeholders such as %1. The trailing line break and full stop are trimmed so the text fits
// inside a longer message.
std::string SystemMessage(unsigned long code) {
    wchar_t* buf = nullptr;
    DWORD n =
        FormatMessageW(FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
                       nullptr, code, 0, reinterpret_cast<wchar_t*>(&buf), 0, nullptr);
    std::wstring text = n && buf ? std::wstring(buf, n) : std::wstring();
    if (buf) LocalFree(buf);
    while (!text.empty() &&
           (text.back() == L'\r' || text.back() == L'\n' || text.back() == L' ' || text.back() == L'.'))
        text.pop_back();
    std::string s = Narrow(text);
    return s.empty() ? "system error " + std::to_string(code) : s;
}

// 8388608 gives "8 MiB"; 1500 gives "1500 bytes".
std::string SizeText(size_t limit) {
    if (limit % (size_t(1) << 20) == 0) return std::to_string(limit >> 20) + " MiB";
    return std::to_string(limit) + " bytes";
}

// A usable path: non-empty, no NUL, valid UTF-8.
bool PathW(const std::string& path, std::wstring& out) {
    return !path.empty() && path.find('\0') == std::string::npos && Widen(path, out);
}

}  // namespace win

using win::PathW;

// Reads into a local string and swaps it into out at the end, so out stays empty on failure.
// missing may be null; it turns true only when the open reports that the file or its folder does
// not exist.
bool ReadFile(const std::string& path, size_t limit, std::string& out, std::string& error, bool* missing) {
    out.clear();
    error.clear();
    if (missing) *missing = false;
    std::wstring w;
    if (!PathW(path, w)) {
        error = "\"" + path + "\": unusable file name";
        return false;
    }
    const DWORD attrs = GetFileAttributesW(w.c_str());
    if (attrs != INVALID_FILE_ATTRIBUTES && (attrs & FILE_ATTRIBUTE_DIRECTORY)) {
        error = path + ": is a folder";  // opening one would only say "access denied"
        return false;
    }
    HANDLE h = CreateFileW(w.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                           OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (h == INVALID_HANDLE_VALUE) {
        const DWORD code = GetLastError();
        if (missing) *missing = code == ERROR_FILE_NOT_FOUND || code == ERROR_PATH_NOT_FOUND;
        error = path + ": " + win::SystemMessage(code);
        return false;
    }
    auto fail = [&](const std::string& what) {
        error = path + ": " + what;
        CloseHandle(h);
        return false;
    };
    // Pipes and devices are refused before a byte is read; a read from them could wait for ever.
    BY_HANDLE_FILE_INFORMATION info{};
    if (GetFileType(h) != FILE_TYPE_DISK || !GetFileInformationByHandle(h, &info)) return fail("not a regular file");
    if (info.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) return fail("is a folder");
    const uint64_t size = uint64_t(info.nFileSizeHigh) << 32 | info.nFileSizeLow;
    if (size > limit) return fail("larger than " + win::SizeText(limit));
    std::string data;
    data.reserve(static_cast<size_t>(size));
    char buf[65536];
    for (;;) {
        DWORD n = 0;
        // The leading :: picks the Win32 function over this namespace's ReadFile.
        if (!::ReadFile(h, buf, sizeof buf, &n, nullptr)) return fail(win::SystemMessage(GetLastError()));
        if (n == 0) break;
        // The file can grow after its size was taken, so the limit is applied again to what is
        // really read. data never exceeds limit, so the subtraction cannot wrap.
        if (n > limit - data.size()) return fail("larger than " + win::SizeText(limit));
        data.append(buf, n);
    }
    CloseHandle(h);
    out.swap(data);
    return true;
}

bool IsDirectory(const std::string& path) {
    std::wstring w;
    if (!PathW(path, w)) return false;
    DWORD a = GetFileAttributesW(w.c_str());
    return a != INVALID_FILE_ATTRIBUTES && (a & FILE_ATTRIBUTE_DIRECTORY);
}

bool PathExists(const std::string& path) {
    std::wstring w;
    return PathW(path, w) && GetFileAttributesW(w.c_str()) != INVALID_FILE_ATTRIBUTES;
}

bool MakeDirectories(const std::string& path) {
    std::wstring w;
    if (!PathW(path, w)) return false;
    // Every prefix that ends before a separator; the drive ("C:") and UNC parts fail
    // harmlessly, and only the final check counts.
    for (size_t i = 1; i < w.size(); ++i) {
        // For "C:\a\b" the separator after "C:" is skipped, the one at index 4 creates "C:\a", and
        // the call after the loop creates the full path.
        if ((w[i] == L'\\' || w[i] == L'/') && w[i - 1] != L'\\' && w[i - 1] != L'/' && w[i - 1] != L':')
            CreateDirectoryW(w.substr(0, i).c_str(), nullptr);
    }
    CreateDirectoryW(w.c_str(), nullptr);
    return IsDirectory(path);
}

std::vector<std::string> ListDirectory(const std::string& path) {
    std::vector<std::string> names;
    std::wstring w;
    if (!PathW(path, w)) return names;
    if (w.back() != L'\\' && w.back() != L'/') w += L'\\';
    w += L'*';
    WIN32_FIND_DATAW fd;
    HANDLE h = FindFirstFileW(w.c_str(), &fd);
    if (h == INVALID_HANDLE_VALUE) return names;
    do {
        std::wstring name = fd.cFileName;
        // In a do-while, continue jumps to the condition, so the next entry is still fetched.
        if (name == L"." || name == L"..") continue;
        names.push_back(win::Narrow(name));
    } while (FindNextFileW(h, &fd));
    FindClose(h);
    // Sorted by value, so the order does not depend on the file system.
    std::sort(names.begin(), names.end());
    return names;
}

bool ReplaceFile(const std::string& from, const std::string& to, std::string& error) {
    std::wstring wf, wt;
    if (!PathW(from, wf) || !PathW(to, wt)) {
        error = "cannot replace \"" + to + "\": unusable file name";
        return false;
    }
    // Without MOVEFILE_COPY_ALLOWED a move to another volume fails; WRITE_THROUGH waits until the
    // move has reached the disk.
    if (!MoveFileExW(wf.c_str(), wt.c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)) {
        error = "cannot replace " + to + ": " + win::SystemMessage(GetLastError());
        return false;
    }
    return true;
}

// Creates the file, writes all of data and flushes it; after a failed write, flush or close the
// new file is deleted again. taken turns true only when the name was already in use, so a caller
// can tell that from other errors.
bool WriteNewFileSynced(const std::string& path, const std::string& data, bool& taken, std::string& error) {
    taken = false;
    std::wstring w;
    if (!PathW(path, w)) {
        error = "cannot write \"" + path + "\": unusable file name";
        return false;
    }
    // CREATE_NEW: never an existing file; OPEN_REPARSE_POINT: a link at the name is not followed.
    HANDLE h = CreateFileW(w.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                           FILE_ATTRIBUTE_NORMAL | FILE_FLAG_OPEN_REPARSE_POINT, nullptr);
    if (h == INVALID_HANDLE_VALUE) {
        const DWORD code = GetLastError();
        taken = code == ERROR_FILE_EXISTS || code == ERROR_ALREADY_EXISTS;
        error = "cannot create " + path + ": " + win::SystemMessage(code);
        return false;
    }
    // The handle was opened without sharing, so it has to be closed before DeleteFileW can work.
    // The error code is read before either call can replace it.
    auto fail = [&](const char* what) {
        error = std::string("cannot ") + what + " " + path + ": " + win::SystemMessage(GetLastError());
        CloseHandle(h);
        DeleteFileW(w.c_str());
        return false;
    };
    size_t done = 0;
    while (done < data.size()) {
        // WriteFile counts in 32 bits, so data goes out in pieces of at most 1 GiB; 2.5 GiB takes
        // three calls if each writes in full.
        DWORD chunk = static_cast<DWORD>(std::min<size_t>(data.size() - done, 1u << 30));
        DWORD n = 0;
        if (!::WriteFile(h, data.data() + done, chunk, &n, nullptr) || n == 0) return fail("write");
        done += n;
    }
    if (!FlushFileBuffers(h)) return fail("flush");
    if (!CloseHandle(h)) {
        error = "cannot close " + path + ": " + win::SystemMessage(GetLastError());
        DeleteFileW(w.c_str());
        return false;
    }
    return true;
}

bool ResolveLinks(const std::string& path, std::string& target, std::string& error) {
    std::wstring w;
    if (!PathW(path, w)) {
        error = "\"" + path + "\": unusable file name";
        return false;
    }
    const DWORD attrs = GetFileAttributesW(w.c_str());
    // A missing path, or one that is not itself a link, succeeds with the path unchanged.
    if (attrs == INVALID_FILE_ATTRIBUTES || !(attrs & FILE_ATTRIBUTE_REPARSE_POINT)) {
        target = path;
        return true;
    }
    // Opening follows the link to its end; the handle names the file it reached.
    HANDLE h = CreateFileW(w.c_str(), 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr, OPEN_EXISTING,
                           FILE_FLAG_BACKUP_SEMANTICS, nullptr);
    if (h == INVALID_HANDLE_VALUE) {
        error = path + ": cannot follow the link: " + win::SystemMessage(GetLastError());
        return false;
    }
    std::wstring final(32768, L'\0');
    DWORD n = GetFinalPathNameByHandleW(h, final.data(), DWORD(final.size()), FILE_NAME_NORMALIZED | VOLUME_NAME_DOS);
    // Saved now, since CloseHandle may replace the last error.
    const DWORD code = GetLastError();
    CloseHandle(h);
    // With too small a buffer the call returns the size it needs, so n >= size also means failure.
    if (n == 0 || n >= final.size()) {
        error = path + ": cannot follow the link: " + win::SystemMessage(code);
        return false;
    }
    final.resize(n);
    // "\\?\C:\x" becomes "C:\x"; "\\?\UNC\server\share" has N at index 5 and keeps its prefix.
    if (final.rfind(L"\\\\?\\", 0) == 0 && final.size() > 6 && final[5] == L':') final.erase(0, 4);
    target = win::Narrow(final);
    return !target.empty();
}

bool RemoveFile(const std::string& path) {
    std::wstring w;
    return PathW(path, w) && DeleteFileW(w.c_str());
}

int ProcessId() { return static_cast<int>(GetCurrentProcessId()); }

bool OpenWithDesktop(const std::string& path, std::string& error) {
    std::wstring w;
    if (!PathW(path, w)) {
        error = "cannot open \"" + path + "\": unusable file name";
        return false;
    }
    if (GetFileAttributesW(w.c_str()) == INVALID_FILE_ATTRIBUTES) {
        error = "cannot open " + path + ": no such file";
        return false;
    }
    // The shell wants backslashes; the path goes in as the file, never as a command line.
    std::replace(w.begin(), w.end(), L'/', L'\\');
    HRESULT co = CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED | COINIT_DISABLE_OLE1DDE);
    HINSTANCE r = ShellExecuteW(nullptr, L"open", w.c_str(), nullptr, nullptr, SW_SHOWNORMAL);
    // S_FALSE, given when the thread had already started COM, counts as success and needs its own
    // CoUninitialize. A failed start must not be balanced.
    if (SUCCEEDED(co)) CoUninitialize();
    // ShellExecuteW returns a number in the shape of a handle; values above 32 mean success.
    INT_PTR code = reinterpret_cast<INT_PTR>(r);
    if (code <= 32) {
        error = "cannot open " + path + ": " +
            (code == SE_ERR_NOASSOC || code == SE_ERR_ASSOCINCOMPLETE
                 ? std::string("no application is associated with it")
                 : win::SystemMessage(static_cast<unsigned long>(GetLastError())));
        return false;
    }
    return true;
}

}  // namespace tshost::os
