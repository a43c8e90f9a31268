// The world-preferences store on disk: one container per plug-in ID, in a text file.
//
//   tapstep-host preferences 1
//   1026699 5130 bool false
//   1026699 5100 float 0x3fb999999999999a
//   1026699 5120 int32 10
//   4242 empty
//   end 4
//
// Floats are the hex of their 64-bit pattern, so every value comes back bit for bit.
// "ID empty" keeps a stored container without entries. The count on the end line makes a
// cut-off file detectable.
#pragma once
#include <cstdint>
#include <map>
#include <string>

#include "model/container.h"

namespace tshost {

enum class PrefsRead { Ok, Missing, Bad };

using PrefsStore = std::map<int32_t, Container>;

// Ok or Bad; on Bad, `out` is empty and `error` is one line naming file and line.
PrefsRead ParsePrefs(const std::string& text, const std::string& fileName, PrefsStore& out, std::string& error);
// Missing when nothing is at `path`; a file that cannot be read is Bad.
PrefsRead ReadPrefsFile(const std::string& path, PrefsStore& out, std::string& error);
std::string FormatPrefs(const PrefsStore& store);
// Writes beside `path` under a fresh temporary name (made exclusively, never through a link),
// flushes, then moves it over `path`; where `path` is the user's link, over the link's target.
// On failure the temporary file is gone and the old file is as it was.
bool WritePrefsFile(const std::string& path, const PrefsStore& store, std::string& error);

}  // namespace tshost
