// The host's numbers: the shortest text that reads back, and a strict parse.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <string>

#include "util/numfmt.h"
#include "bits.h"

using namespace tshost;
using namespace tstest;

namespace {

// Checks FormatNumber and ParseNumber against fixed tables and against each other. Each listed
// double must give the expected text and read back from it, and a second test settles which
// spellings the parser takes.
TEST(Numbers, FormatShortestThatReadsBack) {
    const std::pair<double, const char*> cases[] = {
        {0.1, "0.1"},
        {1.0, "1"},
        {-0.1, "-0.1"},
        {std::nextafter(0.1, 1.0), "0.10000000000000002"},
        {1e18, "1e+18"},
        {1e15, "1000000000000000"},
        {123456789012345.0, "123456789012345"},
        {0.0017453292519943296, "0.0017453292519943296"},
        {-0.0, "-0"},
        {0.0, "0"},
        {2.5, "2.5"},
        {5e-324, "5e-324"},
        {std::numeric_limits<double>::quiet_NaN(), "nan"},
        {-std::numeric_limits<double>::quiet_NaN(), "nan"},
        {std::numeric_limits<double>::infinity(), "inf"},
        {-std::numeric_limits<double>::infinity(), "-inf"},
    };
    for (auto [v, want] : cases) {
        EXPECT_EQ(FormatNumber(v), want);
        double back = 0;
        ASSERT_TRUE(ParseNumber(FormatNumber(v), back)) << want;
        if (!std::isnan(v)) {
            // Bits are compared because -0 and 0 are equal as numbers. NaN is left out: both signs
            // are written "nan", so the sign cannot come back.
            EXPECT_EQ(Bits(back), Bits(v)) << want;
        }
    }
}

TEST(Numbers, ParseIsStrict) {
    const std::pair<const char*, double> good[] = {
        {"1", 1}, {"+1", 1}, {"-0.5", -0.5}, {"1e3", 1000}, {".5", 0.5}, {"inf", INFINITY}, {"-inf", -INFINITY},
    };
    for (auto [s, want] : good) {
        double v = 0;
        EXPECT_TRUE(ParseNumber(s, v)) << s;
        EXPECT_EQ(v, want) << s;
    }
    double v = 0;
    EXPECT_TRUE(ParseNumber("nan", v) && std::isnan(v));
    for (const char* s : {"", "+", "-", " 1", "1 ", "1x", "0x10", "++1", "+-1", "1e", "1e999", "one", "1,5"}) {
        // The 42 must survive each refusal, even for "1x" or "1e", where a number could be read
        // before the fault in the text is met.
        v = 42;
        EXPECT_FALSE(ParseNumber(s, v)) << '"' << s << '"';
        EXPECT_EQ(v, 42) << s;
    }
}

}  // namespace
