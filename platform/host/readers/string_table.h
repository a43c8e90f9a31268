// The plug-in's string table, a UTF-8 text file (strings.str):
//
//   # comment
//   10000 "Tap-Step"
//   10001 "Moves, scales or rotates by a fixed step"
//
// One entry a line: an Int32 ID, spaces, a double-quoted text with the escapes \" \\ \n \t.
// Blank lines and lines starting with # are skipped.
#pragma once
#include <cstdint>
#include <map>
#include <string>

namespace tshost {

// False with one line naming file and line (`strings.str: line 4: missing closing quote`);
// `out` is then empty.
bool ParseStringTable(const std::string& text, const std::string& fileName, std::map<int32_t, std::string>& out,
                      std::string& error);

}  // namespace tshost
