// The TIFF decoder of the operating-system layer: the icon, unreadable files, hand-made files.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <tuple>

#include "os/os.h"
#include "folders.h"

namespace fs = std::filesystem;
using namespace tshost;
using namespace tstest;

namespace {

// Checks the TIFF decoder from two sides: os::DecodeTiff on files on disk and os::DecodeTiffBytes
// on bytes in memory. The real icon gives the good case, and pieces cut from it, next to other
// unreadable content, give the failures. GreyTiff builds a header whose size can be set freely, so
// even an absurd picture takes only 216 bytes. A failed decode has to give a reason and, where the
// image is checked, leave it empty.
std::string IconPath() { return SourceDir() + "res/tapstep.tif"; }

TEST(Tiff, TheIconDecodesTopDown) {
    os::Image img;
    std::string error;
    ASSERT_TRUE(os::DecodeTiff(IconPath(), img, error)) << error;
    ASSERT_EQ(img.width, 32);
    ASSERT_EQ(img.height, 32);
    ASSERT_EQ(img.rgba.size(), 32u * 32u);
    auto at = [&](int x, int y) { return img.rgba[y * 32 + x]; };
    // Red is the lowest byte and alpha the highest: 0xff808080 splits into alpha 255 and 128 for
    // each colour.
    auto r = [](uint32_t p) { return int(p & 0xff); };
    auto g = [](uint32_t p) { return int(p >> 8 & 0xff); };
    auto b = [](uint32_t p) { return int(p >> 16 & 0xff); };
    auto a = [](uint32_t p) { return int(p >> 24); };
    EXPECT_EQ(a(at(31, 0)), 0);  // transparent corner
    EXPECT_EQ(at(31, 0), 0u);
    // Red X arrow points right at mid height, green Y up at the top, blue Z down-left.
    for (auto [x, y, want] : {std::tuple{22, 18, 'r'}, std::tuple{14, 6, 'g'}, std::tuple{6, 26, 'b'}}) {
        uint32_t p = at(x, y);
        SCOPED_TRACE(std::to_string(x) + "," + std::to_string(y));
        EXPECT_EQ(a(p), 255);
        int mine = want == 'r' ? r(p) : want == 'g' ? g(p) : b(p);
        int others = want == 'r' ? std::max(g(p), b(p)) : want == 'g' ? std::max(r(p), b(p)) : std::max(r(p), g(p));
        // The wanted channel has to beat the stronger of the other two by more than 80, so grey or
        // swapped channels fail while the exact shade stays open.
        EXPECT_GT(mine, others + 80) << std::hex << p;
    }
}

using TiffFile = FolderTest;

TEST_F(TiffFile, UnreadableFilesFailWithAReason) {
    std::string icon;
    ASSERT_TRUE(os::ReadFile(IconPath(), icon));
    const std::string png = "\x89PNG\r\n\x1a\n\0\0\0\rIHDR\0\0\0\x20\0\0\0\x20\x08\x06\0\0\0";
    struct Case {
        const char* name;
        std::string bytes;
    };
    const Case cases[] = {
        {"empty.tif", ""},
        {"text.tif", "hello, not an image\n"},
        {"png.tif", png},
        {"header-only.tif", icon.substr(0, 8)},
        {"cut-early.tif", icon.substr(0, 100)},
        {"cut-half.tif", icon.substr(0, icon.size() / 2)},
        {"cut-late.tif", icon.substr(0, icon.size() - 40)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Write(Path(c.name), c.bytes);
        os::Image img;
        // Preset so that the check for 0 proves the decoder resets the image on failure.
        img.width = 7;
        std::string error;
        EXPECT_FALSE(os::DecodeTiff(Path(c.name), img, error));
        EXPECT_EQ(error.rfind(Path(c.name) + ": ", 0), 0u) << error;
        EXPECT_GT(error.size(), Path(c.name).size() + 2);
        EXPECT_EQ(img.width, 0);
        EXPECT_TRUE(img.rgba.empty());
    }
    os::Image img;
    std::string error;
    EXPECT_FALSE(os::DecodeTiff(Path("missing.tif"), img, error));
    EXPECT_NE(error.find("missing.tif"), std::string::npos);
    EXPECT_FALSE(os::DecodeTiff(Dir(), img, error));
    EXPECT_FALSE(error.empty());
}

// A hand-made little-endian TIFF header: one 8-bit grey strip of the given size.
std::string GreyTiff(uint32_t width, uint32_t height) {
    // The explicit length 4 keeps the closing NUL, which a plain literal would drop.
    std::string s = std::string("II*\0", 4);
    auto u16 = [&](uint16_t v) {
        s += char(v & 0xff);
        s += char(v >> 8);
    };
    auto u32 = [&](uint32_t v) {
        for (int i = 0; i < 4; ++i) s += char(v >> (8 * i) & 0xff);
    };
    u32(8);
    const uint16_t kLong = 4, kShort = 3;
    struct Tag {
        uint16_t tag, type;
        uint32_t value;
    };
    // Tags stand in ascending order, as TIFF wants. A kShort value can go out through u32 because
    // in little-endian order its two bytes come first in the four-byte field. For 100000 by 100000
    // the product wraps to 1410065408.
    const Tag tags[] = {{256, kLong, width}, {257, kLong, height}, {258, kShort, 8},
                        {259, kShort, 1},    {262, kShort, 1},     {273, kLong, 200},
                        {277, kShort, 1},    {278, kLong, height}, {279, kLong, width * height}};
    u16(sizeof tags / sizeof tags[0]);
    for (const Tag& t : tags) {
        u16(t.tag);
        u16(t.type);
        u32(1);
        u32(t.value);
    }
    u32(0);
    // The directory ends at byte 122 (8 + 2 + 9 * 12 + 4), so this fills the gap up to the strip
    // at 200 and then 16 pixels, enough for 4 by 4.
    s.resize(200 + 16, '\x80');
    return s;
}

TEST(Tiff, HandMadeFiles) {
    os::Image img;
    std::string error;
    const std::string small = GreyTiff(4, 4);
    ASSERT_TRUE(os::DecodeTiffBytes(reinterpret_cast<const uint8_t*>(small.data()), small.size(), img, error)) << error;
    EXPECT_EQ(img.width, 4);
    EXPECT_EQ(img.rgba[0], 0xff808080u);

    const std::string cut = small.substr(0, small.size() - 6);  // directory whole, pixels short
    // 210 bytes leave 10 of the 16 pixels. img still holds the picture decoded above, so the empty
    // check shows that a failure clears it.
    EXPECT_FALSE(os::DecodeTiffBytes(reinterpret_cast<const uint8_t*>(cut.data()), cut.size(), img, error));
    EXPECT_FALSE(error.empty());
    EXPECT_TRUE(img.rgba.empty());

    const std::string huge = GreyTiff(100000, 100000);
    EXPECT_FALSE(os::DecodeTiffBytes(reinterpret_cast<const uint8_t*>(huge.data()), huge.size(), img, error));
    EXPECT_NE(error.find("100000x100000"), std::string::npos) << error;
}

}  // namespace
