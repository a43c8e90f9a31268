// The host's one seam onto the operating system. Everything system-specific lives behind
// these functions: os/posix/ on Linux, os/windows/ on Windows (the build picks the folder).
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace tshost::os {

// --- shared libraries (os/*/library.cpp) ---
// Opens a library; null with a readable reason on failure.
void* OpenLibrary(const std::string& path, std::string& error);
void* FindSymbol(void* library, const char* name);
void CloseLibrary(void* library);
// The file name suffix of the plug-in library on this system: ".so", ".xdl64".
const char* PluginSuffix();

// --- files (os/*/files.cpp) ---
// Reads a whole regular file. Opened without blocking and checked before a byte is read, so a
// FIFO or a device at `path` is refused instead of hanging the host or filling its memory.
bool ReadFile(const std::string& path, std::string& out);
// The same, refusing a file above `limit` bytes; `error` is "PATH: WHAT", `missing` tells
// that nothing is there (no file, no folder on the way, a link to nothing).
bool ReadFile(const std::string& path, size_t limit, std::string& out, std::string& error, bool* missing = nullptr);
bool IsDirectory(const std::string& path);
bool MakeDirectories(const std::string& path);
std::vector<std::string> ListDirectory(const std::string& path);  // names only, sorted
// Moves `from` over `to` in one step: readers see the old file or the new one, never a part.
bool ReplaceFile(const std::string& from, const std::string& to, std::string& error);
bool RemoveFile(const std::string& path);
int ProcessId();
// Opens a file with the desktop's associated application, without a shell.
bool OpenWithDesktop(const std::string& path, std::string& error);

// --- images (os/*/image.cpp) ---
struct Image {
    int32_t width = 0;
    int32_t height = 0;
    std::vector<uint32_t> rgba;  // width * height pixels, 0xAABBGGRR
};
// Decodes a TIFF file; false with a readable reason for a missing, empty or undecodable file.
bool DecodeTiff(const std::string& path, Image& out, std::string& error);
// The same from bytes in memory (the fuzzer feeds this).
bool DecodeTiffBytes(const uint8_t* data, size_t size, Image& out, std::string& error);

}  // namespace tshost::os
