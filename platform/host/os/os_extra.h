// Two more calls of the files group, kept apart until they join os.h.
#pragma once
#include <string>

namespace tshost::os {

// Creates the file `path`, which must not exist yet: anything already there, a link above all,
// is left alone and never followed (`taken` is then true). Writes `data` and flushes it to the
// disk before answering, so a rename that follows publishes complete contents. On failure the
// file this made is removed again.
bool WriteNewFileSynced(const std::string& path, const std::string& data, bool& taken, std::string& error);
// Where a write to `path` lands: `path` itself, or the file its symbolic links lead to. A link
// that another user planted (not owned by us nor by the folder's owner) is refused, as are loops.
bool ResolveLinks(const std::string& path, std::string& target, std::string& error);
// True when anything (file, folder, link) is at `path`.
bool PathExists(const std::string& path);

}  // namespace tshost::os
