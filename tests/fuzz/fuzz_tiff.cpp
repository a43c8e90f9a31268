// libFuzzer target for the TIFF decoder behind the command's icon, alone and as the host loads a
// bitmap from a file. Built only by the fuzz build (TAPSTEP_FUZZ); the unit-test program sees an
// empty file.
#ifdef TAPSTEP_FUZZ
#include <cstdint>
#include <string>

#include "fuzz_util.h"
#include "model/handles.h"
#include "os/os.h"

using tsfuzz::Fail;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    tshost::os::Image img;
    std::string error;
    const bool ok = tshost::os::DecodeTiffBytes(data, size, img, error);
    if (!ok) {
        if (error.empty() || error.find('\n') != std::string::npos || error.find('\r') != std::string::npos)
            Fail("a TIFF that does not decode without a one-line reason: " + error);
        if (!img.rgba.empty() || img.width != 0 || img.height != 0) Fail("a TIFF that does not decode left pixels");
    } else if (img.width < 1 || img.height < 1 || img.width > 4096 || img.height > 4096 ||
               img.rgba.size() != static_cast<size_t>(img.width) * static_cast<size_t>(img.height)) {
        Fail("a decoded TIFF of the wrong size");
    }

    // The host loading a bitmap from a file holding these bytes: OK (1) exactly when they decode,
    // else WRONGTYPE (2); the bitmap released again.
    tshost::Host& host = tsfuzz::SharedHost();
    const std::string file = tsfuzz::Scratch() + "/icon.tif";
    tsfuzz::WriteFile(file, std::string(reinterpret_cast<const char*>(data), size));
    TsBitmap* b = host.Table().bitmap_alloc(&host.Table());
    TsFilename path{file};
    const int32_t result = host.Table().bitmap_init(&host.Table(), b, &path);
    if (result != (ok ? 1 : 2) || b->loaded != ok) Fail("the host's bitmap answer " + std::to_string(result));
    if (ok && (b->image.width != img.width || b->image.rgba != img.rgba)) Fail("the host decoded other pixels");
    host.Table().bitmap_free(&host.Table(), b);
    if (host.live.Total() != 0) Fail("the host holds " + host.live.Describe());
    return 0;
}
#endif
