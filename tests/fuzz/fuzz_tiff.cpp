// libFuzzer target for the TIFF decoder. Built only by the fuzz build (TAPSTEP_FUZZ);
// the unit-test program sees an empty file.
#ifdef TAPSTEP_FUZZ
#include <cstdint>
#include <cstdlib>
#include <string>

#include "os.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    tshost::os::Image img;
    std::string error;
    if (!tshost::os::DecodeTiffBytes(data, size, img, error)) {
        if (error.empty() || !img.rgba.empty() || img.width != 0) std::abort();
        return 0;
    }
    if (img.width < 1 || img.height < 1 || img.width > 4096 || img.height > 4096 ||
        img.rgba.size() != static_cast<size_t>(img.width) * static_cast<size_t>(img.height))
        std::abort();
    return 0;
}
#endif
