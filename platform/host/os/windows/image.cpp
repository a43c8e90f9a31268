/*
 * Decodes TIFF bytes in memory into a top-down array of premultiplied 32-bit pixels through WIC.
 * DecodeTiffBytes goes step by step from COM to the factory, stream, decoder, first frame and
 * format converter, and returns false with a text at the first step that fails. ComScope and the
 * Com holders undo the earlier steps on whichever path returns. out is emptied at the start and
 * filled only after the pixels have been copied.
 */
#ifndef NOMINMAX
#define NOMINMAX
#endif
#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#include <windows.h>
#include <objbase.h>
#include <shlwapi.h>
#include <wincodec.h>
#undef ReplaceFile

#include "os/os.h"
#include "readers/tiff.h"
#include "os/windows/text.h"

#include <cstdio>

namespace tshost::os {
namespace {

constexpr UINT kMaxSide = 4096;

// Owns one COM reference and releases it on destruction. Copying is deleted because two holders
// would release the same reference twice.
template <class T>
struct Com {
    T* p = nullptr;
    Com() = default;
    Com(const Com&) = delete;
    Com& operator=(const Com&) = delete;
    ~Com() {
        if (p) p->Release();
    }
    // Lets a holder be passed as the output argument of a creation call. It must be empty then,
    // since a pointer already held would be overwritten without a Release.
    T** operator&() { return &p; }
    T* operator->() const { return p; }
};

// COM for the calling thread, given back only when this call was the one to start it.
struct ComScope {
    HRESULT hr;
    ComScope() : hr(CoInitializeEx(nullptr, COINIT_MULTITHREADED)) {}
    ~ComScope() {
        // A start that failed with RPC_E_CHANGED_MODE took no reference on COM, so there is
        // nothing to give back.
        if (SUCCEEDED(hr)) CoUninitialize();
    }
    // A thread already in another apartment still has COM, which is all WIC needs.
    bool Usable() const { return SUCCEEDED(hr) || hr == RPC_E_CHANGED_MODE; }
};

std::string Hr(const char* what, HRESULT hr) {
    // A code such as 0x80070057 takes 10 characters plus the NUL.
    char code[16];
    std::snprintf(code, sizeof code, "0x%08lx", static_cast<unsigned long>(hr));
    return std::string(what) + ": " + win::SystemMessage(static_cast<unsigned long>(hr)) + " (" + code + ")";
}

}  // namespace

bool DecodeTiffBytes(const uint8_t* data, size_t size, Image& out, std::string& error) {
    out = Image{};
    // WIC would decode a PNG or JPEG just as happily; only TIFF is asked for.
    if (!LooksLikeTiff(data, size, error)) return false;
    // SHCreateMemStream takes its length as a 32-bit UINT.
    if (size > 0xffffffffu) {
        error = "TIFF file too large";
        return false;
    }
    // Declared before the COM holders: locals are destroyed in reverse order, so the interfaces
    // are released before CoUninitialize runs.
    ComScope com;
    if (!com.Usable()) {
        error = Hr("cannot start COM", com.hr);
        return false;
    }
    Com<IWICImagingFactory> factory;
    HRESULT hr = CoCreateInstance(CLSID_WICImagingFactory, nullptr, CLSCTX_INPROC_SERVER, IID_IWICImagingFactory,
                                  reinterpret_cast<void**>(&factory));
    if (FAILED(hr)) {
        error = Hr("cannot start the imaging component", hr);
        return false;
    }
    Com<IStream> stream;
    stream.p = SHCreateMemStream(data, static_cast<UINT>(size));
    if (!stream.p) {
        error = "out of memory";
        return false;
    }
    Com<IWICBitmapDecoder> decoder;
    hr = factory->CreateDecoderFromStream(stream.p, nullptr, WICDecodeMetadataCacheOnDemand, &decoder);
    if (FAILED(hr)) {
        error = Hr("unreadable TIFF image", hr);
        return false;
    }
    GUID format{};
    if (FAILED(decoder->GetContainerFormat(&format)) || format != GUID_ContainerFormatTiff) {
        error = "not a TIFF image";
        return false;
    }
    Com<IWICBitmapFrameDecode> frame;
    // Frame 0 is the first page; further pages are ignored.
    hr = decoder->GetFrame(0, &frame);
    if (FAILED(hr)) {
        error = Hr("TIFF image without a picture", hr);
        return false;
    }
    UINT w = 0, h = 0;
    hr = frame->GetSize(&w, &h);
    if (FAILED(hr)) {
        error = Hr("TIFF image without a size", hr);
        return false;
    }
    // Also bounds the arithmetic below: 4096 * 4 gives a stride of 16384 bytes, and 4096 such rows
    // give 64 MiB, which fits in a UINT.
    if (w == 0 || h == 0 || w > kMaxSide || h > kMaxSide) {
        error = "TIFF image size " + std::to_string(w) + "x" + std::to_string(h) + " outside 1..4096";
        return false;
    }
    Com<IWICFormatConverter> converter;
    hr = factory->CreateFormatConverter(&converter);
    if (SUCCEEDED(hr))
        // Premultiplied, as libtiff's RGBA reader gives it on the other systems.
        hr = converter->Initialize(frame.p, GUID_WICPixelFormat32bppPRGBA, WICBitmapDitherTypeNone, nullptr, 0.0,
                                   WICBitmapPaletteTypeCustom);
    if (FAILED(hr)) {
        error = Hr("unsupported TIFF image", hr);
        return false;
    }
    std::vector<uint32_t> pixels;
    try {
        pixels.assign(static_cast<size_t>(w) * h, 0);
    } catch (const std::bad_alloc&) {
        error = "out of memory";
        return false;
    }
    // Bytes R, G, B, A per pixel: read as a little-endian word that is 0xAABBGGRR.
    hr = converter->CopyPixels(nullptr, w * 4, static_cast<UINT>(pixels.size() * 4),
                               reinterpret_cast<BYTE*>(pixels.data()));
    if (FAILED(hr)) {
        error = Hr("damaged or truncated TIFF image", hr);
        return false;
    }
    out.width = static_cast<int32_t>(w);
    out.height = static_cast<int32_t>(h);
    out.rgba.swap(pixels);
    return true;
}

}  // namespace tshost::os
