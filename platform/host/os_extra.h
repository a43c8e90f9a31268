// Two more calls of the files group, kept apart until they join os.h.
#pragma once
#include <string>

namespace tshost::os {

// Writes `data` as the whole file at `path` (created or truncated) and flushes it to the
// disk before answering, so a rename that follows publishes complete contents.
bool WriteFileSynced(const std::string& path, const std::string& data, std::string& error);
// True when anything (file, folder, link) is at `path`.
bool PathExists(const std::string& path);

} // namespace tshost::os
