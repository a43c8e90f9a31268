/*
 * Decodes TIFF bytes held in memory into a top-down array of 32-bit pixels through libtiff.
 * DecodeTiffBytes checks the signature, opens the bytes through client callbacks, checks the size
 * and format, then reads the raster. A Source on its stack is the state the callbacks share:
 * ReadProc and SeekProc move its position, and OnError keeps the first message for the final error
 * text. It has to outlive the TIFF handle, which is closed on success and failure alike.
 */
#include "os/os.h"
#include "readers/tiff.h"

#include <cerrno>
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <mutex>

#include <sys/stat.h>
#include <tiffio.h>

namespace tshost::os {
namespace {

// Far beyond any icon; keeps a forged header from asking for gigabytes.
constexpr uint32_t kMaxSide = 4096;
// A full 4096x4096 raster of 4-byte pixels takes 64 MiB, half of this cap on a single libtiff
// allocation.
constexpr tmsize_t kMaxLibAlloc = 128 * 1024 * 1024;

struct Source {
    const uint8_t* data;
    size_t size;
    uint64_t pos = 0;
    std::string firstError;
};

// Copies up to n bytes and returns fewer near the end: with size 100 and pos 90, a request for 20
// yields 10. A position at or past the end yields 0, which also keeps size - pos from wrapping.
tsize_t ReadProc(thandle_t h, tdata_t buf, tsize_t n) {
    auto* s = static_cast<Source*>(h);
    if (n <= 0 || s->pos >= s->size) return 0;
    size_t take = static_cast<size_t>(n);
    if (take > s->size - s->pos) take = static_cast<size_t>(s->size - s->pos);
    std::memcpy(buf, s->data + s->pos, take);
    s->pos += take;
    return static_cast<tsize_t>(take);
}

tsize_t WriteProc(thandle_t, tdata_t, tsize_t) { return -1; }

toff_t SeekProc(thandle_t h, toff_t off, int whence) {
    auto* s = static_cast<Source*>(h);
    if (whence != SEEK_SET && whence != SEEK_CUR && whence != SEEK_END) return static_cast<toff_t>(-1);
    uint64_t base = whence == SEEK_SET ? 0 : whence == SEEK_CUR ? s->pos : s->size;
    // toff_t is unsigned; a "negative" offset arrives wrapped around.
    uint64_t target = base + static_cast<uint64_t>(off);
    // From pos 100, an offset of -20 wraps round to 80, while -200 lands close to 2^64 and is
    // refused here. Positions past the end are accepted, and ReadProc then returns nothing.
    if (target > (uint64_t(1) << 62)) return static_cast<toff_t>(-1);
    s->pos = target;
    return target;
}

int CloseProc(thandle_t) { return 0; }
toff_t SizeProc(thandle_t h) { return static_cast<Source*>(h)->size; }
int MapProc(thandle_t, tdata_t*, toff_t*) { return 0; }
void UnmapProc(thandle_t, tdata_t, toff_t) {}

std::string OneLine(std::string s) {
    for (char& c : s)
        if (c == '\n' || c == '\r') c = ' ';
    while (!s.empty() && s.back() == ' ') s.pop_back();
    return s;
}

int OnError(TIFF*, void* user, const char* module, const char* fmt, va_list ap) {
    auto* s = static_cast<Source*>(user);
    // Only the first message is kept, cut to 511 characters by the buffer.
    if (s->firstError.empty()) {
        char buf[512];
        std::vsnprintf(buf, sizeof buf, fmt, ap);
        s->firstError = OneLine(module && *module ? std::string(module) + ": " + buf : std::string(buf));
    }
    return 1;  // handled: nothing reaches stderr
}

int OnWarning(TIFF*, void*, const char*, const char*, va_list) { return 1; }

void SilenceGlobalHandlers() {
    // Some libtiff paths still report through the process-wide handlers, which print.
    static std::once_flag once;
    std::call_once(once, [] {
        TIFFSetErrorHandler(nullptr);
        TIFFSetWarningHandler(nullptr);
    });
}

}  // namespace

bool DecodeTiffBytes(const uint8_t* data, size_t size, Image& out, std::string& error) {
    out = Image{};
    if (!LooksLikeTiff(data, size, error)) return false;
    SilenceGlobalHandlers();
    Source src{data, size, 0, {}};
    TIFFOpenOptions* opts = TIFFOpenOptionsAlloc();
    if (!opts) {
        error = "out of memory";
        return false;
    }
    TIFFOpenOptionsSetErrorHandlerExtR(opts, OnError, &src);
    TIFFOpenOptionsSetWarningHandlerExtR(opts, OnWarning, &src);
    TIFFOpenOptionsSetMaxSingleMemAlloc(opts, kMaxLibAlloc);
    // 'm': no memory mapping; everything goes through ReadProc.
    TIFF* tif = TIFFClientOpenExt("memory", "rm", &src, ReadProc, WriteProc, SeekProc, CloseProc, SizeProc, MapProc,
                                  UnmapProc, opts);
    // The open call has taken what it needs from the options, so they are freed here whether or
    // not it succeeded.
    TIFFOpenOptionsFree(opts);
    // Failures from here on go through this lambda, so the handle is closed and out is emptied in
    // one place.
    auto fail = [&](const std::string& what) {
        error = src.firstError.empty() ? what : what + " (" + src.firstError + ")";
        if (tif) TIFFClose(tif);
        out = Image{};
        return false;
    };
    if (!tif) return fail("unreadable TIFF image");

    uint32_t w = 0, h = 0;
    if (!TIFFGetField(tif, TIFFTAG_IMAGEWIDTH, &w) || !TIFFGetField(tif, TIFFTAG_IMAGELENGTH, &h))
        return fail("TIFF image without a size");
    // Checked before the raster is allocated, since w and h come straight from the header.
    if (w == 0 || h == 0 || w > kMaxSide || h > kMaxSide)
        return fail("TIFF image size " + std::to_string(w) + "x" + std::to_string(h) + " outside 1..4096");
    char emsg[1024] = "";
    if (!TIFFRGBAImageOK(tif, emsg)) return fail(std::string("unsupported TIFF image: ") + OneLine(emsg));

    try {
        out.rgba.assign(static_cast<size_t>(w) * h, 0);
    } catch (const std::bad_alloc&) {
        return fail("out of memory");
    }
    // Rows from the top; libtiff's packing is already 0xAABBGGRR, with alpha premultiplied.
    if (!TIFFReadRGBAImageOriented(tif, w, h, out.rgba.data(), ORIENTATION_TOPLEFT, 1))
        return fail("damaged or truncated TIFF image");
    TIFFClose(tif);
    out.width = static_cast<int32_t>(w);
    out.height = static_cast<int32_t>(h);
    return true;
}

}  // namespace tshost::os
