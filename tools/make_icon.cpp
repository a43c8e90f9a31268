// Draws the command's 32x32 icon, three axis arrows (red X, green Y, blue Z) from one origin,
// and writes it as an RGBA TIFF. res/tapstep.tif is made with it:   make_icon res/tapstep.tif
#include <tiffio.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <vector>

namespace {

constexpr int kSize = 32;
constexpr int kSub = 8;  // samples per pixel side, for smooth edges

struct P {
    double x, y;
};

double SegmentDistance(P p, P a, P b) {
    double dx = b.x - a.x, dy = b.y - a.y;
    double t = ((p.x - a.x) * dx + (p.y - a.y) * dy) / (dx * dx + dy * dy);
    t = std::clamp(t, 0.0, 1.0);
    double ex = p.x - (a.x + t * dx), ey = p.y - (a.y + t * dy);
    return std::sqrt(ex * ex + ey * ey);
}

// Signed distance to a triangle: negative inside.
double TriangleDistance(P p, P a, P b, P c) {
    auto side = [](P q, P u, P v) { return (v.x - u.x) * (q.y - u.y) - (v.y - u.y) * (q.x - u.x); };
    double d = std::min({SegmentDistance(p, a, b), SegmentDistance(p, b, c), SegmentDistance(p, c, a)});
    double s1 = side(p, a, b), s2 = side(p, b, c), s3 = side(p, c, a);
    bool inside = (s1 >= 0 && s2 >= 0 && s3 >= 0) || (s1 <= 0 && s2 <= 0 && s3 <= 0);
    return inside ? -d : d;
}

struct Arrow {
    P from, to;
    uint8_t r, g, b;
    // Distance to the arrow's outline: a shaft and a head at `to`.
    double Distance(P p) const {
        double dx = to.x - from.x, dy = to.y - from.y, len = std::sqrt(dx * dx + dy * dy);
        double ux = dx / len, uy = dy / len;
        const double head = 7.0, half = 4.5, shaft = 1.4;
        P base{to.x - ux * head, to.y - uy * head};
        P left{base.x - uy * half, base.y + ux * half}, right{base.x + uy * half, base.y - ux * half};
        double s = SegmentDistance(p, from, base) - shaft;
        return std::min(s, TriangleDistance(p, to, left, right));
    }
};

struct Rgba {
    double r = 0, g = 0, b = 0, a = 0;
};

// "Over" compositing in premultiplied form.
void Over(Rgba& dst, double r, double g, double b, double a) {
    dst.r = r * a + dst.r * (1 - a);
    dst.g = g * a + dst.g * (1 - a);
    dst.b = b * a + dst.b * (1 - a);
    dst.a = a + dst.a * (1 - a);
}

std::vector<uint8_t> Draw() {
    const P origin{14.0, 18.0};
    // Drawn back to front: Z goes away behind, then Y, and X in front.
    const Arrow arrows[] = {
        {origin, {2.5, 29.5}, 40, 100, 235},
        {origin, {14.0, 2.0}, 30, 175, 60},
        {origin, {30.0, 18.0}, 225, 40, 40},
    };
    const double outline = 1.0;
    std::vector<uint8_t> out(kSize * kSize * 4);
    for (int y = 0; y < kSize; ++y) {
        for (int x = 0; x < kSize; ++x) {
            Rgba acc;
            for (int sy = 0; sy < kSub; ++sy) {
                for (int sx = 0; sx < kSub; ++sx) {
                    P p{x + (sx + 0.5) / kSub, y + (sy + 0.5) / kSub};
                    Rgba s;
                    for (const Arrow& a : arrows) {
                        double d = a.Distance(p);
                        if (d < outline) Over(s, 0.1, 0.1, 0.12, 1);  // dark rim, visible on light and dark
                        if (d < 0) Over(s, a.r / 255.0, a.g / 255.0, a.b / 255.0, 1);
                    }
                    acc.r += s.r;
                    acc.g += s.g;
                    acc.b += s.b;
                    acc.a += s.a;
                }
            }
            const double n = kSub * kSub;
            double a = acc.a / n;
            uint8_t* px = &out[(y * kSize + x) * 4];
            // Stored with straight (unassociated) alpha.
            for (int c = 0; c < 3; ++c) {
                double v = a > 0 ? (c == 0 ? acc.r : c == 1 ? acc.g : acc.b) / n / a : 0;
                px[c] = static_cast<uint8_t>(std::lround(std::clamp(v, 0.0, 1.0) * 255));
            }
            px[3] = static_cast<uint8_t>(std::lround(std::clamp(a, 0.0, 1.0) * 255));
        }
    }
    return out;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: make_icon OUT.tif\n");
        return 2;
    }
    std::vector<uint8_t> pixels = Draw();
    TIFF* tif = TIFFOpen(argv[1], "w");
    if (!tif) {
        std::fprintf(stderr, "make_icon: cannot create %s\n", argv[1]);
        return 1;
    }
    uint16_t extra[] = {EXTRASAMPLE_UNASSALPHA};
    TIFFSetField(tif, TIFFTAG_IMAGEWIDTH, kSize);
    TIFFSetField(tif, TIFFTAG_IMAGELENGTH, kSize);
    TIFFSetField(tif, TIFFTAG_SAMPLESPERPIXEL, 4);
    TIFFSetField(tif, TIFFTAG_BITSPERSAMPLE, 8);
    TIFFSetField(tif, TIFFTAG_EXTRASAMPLES, 1, extra);
    TIFFSetField(tif, TIFFTAG_PHOTOMETRIC, PHOTOMETRIC_RGB);
    TIFFSetField(tif, TIFFTAG_PLANARCONFIG, PLANARCONFIG_CONTIG);
    TIFFSetField(tif, TIFFTAG_ORIENTATION, ORIENTATION_TOPLEFT);
    // LZW: small, and every TIFF reader (libtiff, WIC) has it.
    TIFFSetField(tif, TIFFTAG_COMPRESSION, COMPRESSION_LZW);
    TIFFSetField(tif, TIFFTAG_ROWSPERSTRIP, kSize);
    for (int y = 0; y < kSize; ++y) {
        if (TIFFWriteScanline(tif, &pixels[y * kSize * 4], static_cast<uint32_t>(y), 0) < 0) {
            std::fprintf(stderr, "make_icon: cannot write %s\n", argv[1]);
            TIFFClose(tif);
            return 1;
        }
    }
    if (!TIFFFlush(tif)) {
        std::fprintf(stderr, "make_icon: cannot write %s\n", argv[1]);
        TIFFClose(tif);
        return 1;
    }
    TIFFClose(tif);
    return 0;
}
