// Numbers as the host prints and reads them.
#pragma once
#include <string>

namespace tshost {

// The shortest decimal that reads back as the same double: 1, 0.1, -0.1,
// 0.10000000000000002, 1e+18; whole numbers up to 1e15 without an exponent; "nan", "inf", "-inf".
std::string FormatNumber(double v);
// Reads a whole string as a double ("+" allowed, "nan" and "inf" forms too); false for
// anything else, and for values beyond the range of a double.
bool ParseNumber(const std::string& s, double& out);

}  // namespace tshost
