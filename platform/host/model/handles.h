// The host objects behind the table's opaque handles, and the count of those alive.
#pragma once

#include <cstdint>
#include <map>
#include <string>

#include "model/container.h"
#include "os/os.h"

struct TsString {
    std::string text;
};
struct TsFilename {
    std::string path;
};
struct TsContainer {
    tshost::Container c;
};
struct TsResource {
    std::string folder;
    std::map<int32_t, std::string> strings;
    std::string table;                     // the string table read, if there was one
    mutable bool reportedMissing = false;  // a missing ID has been reported on the console
};
struct TsBitmap {
    bool loaded = false;
    tshost::os::Image image;
};

namespace tshost {

// Handles a plug-in holds right now; each kind must come back to zero once it has let go.
struct LiveCounts {
    long memory = 0, strings = 0, filenames = 0, containers = 0, resources = 0, bitmaps = 0, dialogs = 0,
         atomArrays = 0, clones = 0;
    long Total() const {
        return memory + strings + filenames + containers + resources + bitmaps + dialogs + atomArrays + clones;
    }
    std::string Describe() const;
};

}  // namespace tshost
