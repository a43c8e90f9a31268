// What both systems' layers share, written once over their own functions.
#include "os/os.h"

#include <cstdint>

#include "readers/file_limits.h"

namespace tshost::os {

bool ReadFile(const std::string& path, std::string& out) {
    std::string error;
    return ReadFile(path, SIZE_MAX, out, error);
}

// A file is read whole, then decoded from memory.
bool DecodeTiff(const std::string& path, Image& out, std::string& error) {
    out = Image{};
    // One path for files and bytes, and the signature check applies to both.
    std::string bytes;
    if (!ReadFile(path, limits::kIconFile, bytes, error)) return false;
    std::string why;
    if (!DecodeTiffBytes(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size(), out, why)) {
        error = path + ": " + why;
        return false;
    }
    return true;
}

}  // namespace tshost::os
