/*
 * Loads shared libraries through the dl functions; a failed dlopen gives null and fills error.
 */
#include <dlfcn.h>

#include "os/os.h"

namespace tshost::os {

void* OpenLibrary(const std::string& path, std::string& error) {
    // RTLD_NOW makes an unresolved function fail here, not at its first call.
    void* lib = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!lib) {
        const char* e = dlerror();
        error = e ? e : "cannot open " + path;
    }
    return lib;
}
void* FindSymbol(void* library, const char* name) { return dlsym(library, name); }
void CloseLibrary(void* library) {
    if (library) dlclose(library);
}
const char* PluginSuffix() { return ".so"; }

}  // namespace tshost::os
