// Bit patterns of doubles and vectors: a step must land exactly, -0.0 and NaN included, which ==
// does not tell.
#pragma once

#include <bit>
#include <cstdint>
#include <cstring>
#include <vector>

#include "tapstep_host.h"

namespace tstest {

inline uint64_t Bits(double d) { return std::bit_cast<uint64_t>(d); }
inline double FromBits(uint64_t b) { return std::bit_cast<double>(b); }

inline bool SameBits(double a, double b) { return Bits(a) == Bits(b); }
inline bool SameBits(const TsVector& a, const TsVector& b) { return std::memcmp(&a, &b, sizeof a) == 0; }
inline bool SameBits(const std::vector<TsVector>& a, const std::vector<TsVector>& b) {
    return a.size() == b.size() && (a.empty() || std::memcmp(a.data(), b.data(), a.size() * sizeof(TsVector)) == 0);
}

}  // namespace tstest
