#include "util/numfmt.h"

#include <charconv>
#include <cmath>
#include <system_error>

namespace tshost {

std::string FormatNumber(double v) {
    if (std::isnan(v)) return "nan";
    if (std::isinf(v)) return v > 0 ? "inf" : "-inf";
    char buf[64];
    std::to_chars_result r;
    // Shortest form would give "1e+15"; people read whole numbers better written out.
    if (std::fabs(v) <= 1e15 && v == std::trunc(v))
        r = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::fixed);
    else
        r = std::to_chars(buf, buf + sizeof buf, v);
    return std::string(buf, r.ptr);
}

bool ParseNumber(const std::string& s, double& out) {
    const char* first = s.data();
    const char* last = s.data() + s.size();
    // from_chars takes no "+"; take one, but not "+-1" or "++1".
    if (first != last && *first == '+') {
        ++first;
        if (first != last && (*first == '+' || *first == '-')) return false;
    }
    if (first == last) return false;
    double v = 0;
    auto r = std::from_chars(first, last, v);
    if (r.ec != std::errc() || r.ptr != last) return false;
    out = v;
    return true;
}

}  // namespace tshost
