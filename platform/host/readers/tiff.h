// The first look at bytes handed to either system's decoder: only a TIFF goes further.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>

namespace tshost::os {

// False with the reason for no bytes, or bytes that do not start like a TIFF (classic or big).
inline bool LooksLikeTiff(const uint8_t* d, size_t n, std::string& error) {
    if (!d || n == 0) {
        error = "empty file";
        return false;
    }
    const bool ii = n >= 4 && d[0] == 'I' && d[1] == 'I' && (d[2] == 42 || d[2] == 43) && d[3] == 0;
    const bool mm = n >= 4 && d[0] == 'M' && d[1] == 'M' && d[2] == 0 && (d[3] == 42 || d[3] == 43);
    if (ii || mm) return true;
    error = "not a TIFF image";
    return false;
}

}  // namespace tshost::os
