/*
 * Loads DLLs from UTF-8 paths, converted through Widen, and passes the module around as a void
 * pointer that FindSymbol and CloseLibrary cast back.
 */
#include <windows.h>

#include "os/os.h"
#include "os/windows/text.h"

namespace tshost::os {

void* OpenLibrary(const std::string& path, std::string& error) {
    std::wstring wide;
    if (!win::Widen(path, wide)) {
        error = "not a UTF-8 path: " + path;
        return nullptr;
    }
    HMODULE lib = LoadLibraryW(wide.c_str());
    if (!lib) error = "cannot load " + path + ": " + win::SystemMessage(GetLastError());
    return reinterpret_cast<void*>(lib);
}
// Gives null when the library exports no such name.
void* FindSymbol(void* library, const char* name) {
    return reinterpret_cast<void*>(GetProcAddress(reinterpret_cast<HMODULE>(library), name));
}
void CloseLibrary(void* library) {
    if (library) FreeLibrary(reinterpret_cast<HMODULE>(library));
}
const char* PluginSuffix() { return ".xdl64"; }

}  // namespace tshost::os
