// tapstep-host: the host as a program; `tapstep-host --help` tells its command line.
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>

#include "command_line.h"
#include "os/os.h"
#include "session.h"

namespace {

// Cuts the program's path at its last slash of either kind: /opt/t/bin/tapstep-host gives
// /opt/t/bin, and a bare name gives ".". Where /proc/self/exe cannot be resolved, argv0 is what
// remains.
std::string ExeFolder(const char* argv0) {
    std::string p = argv0 ? argv0 : "";
#ifndef _WIN32
    if (char* real = realpath("/proc/self/exe", nullptr)) {
        p = real;
        // With a null buffer realpath allocates the result, which the caller must free.
        std::free(real);
    }
#endif
    const size_t slash = p.find_last_of("/\\");
    return slash == std::string::npos ? "." : p.substr(0, slash);
}

// A variable that is set but empty counts as unset, otherwise the folder would land at the root as
// /tapstep-host.
std::string DefaultPrefs() {
    if (const char* x = std::getenv("XDG_CONFIG_HOME"); x && *x) return std::string(x) + "/tapstep-host";
    if (const char* a = std::getenv("APPDATA"); a && *a) return std::string(a) + "/tapstep-host";
    if (const char* h = std::getenv("HOME"); h && *h) return std::string(h) + "/.config/tapstep-host";
    return ".tapstep-host";
}

}  // namespace

int main(int argc, char** argv) {
    tshost::CommandLine line;
    line.options.pluginsDir =
        std::filesystem::path(ExeFolder(argv[0]) + "/../plugins").lexically_normal().generic_string();
    line.options.prefsDir = DefaultPrefs();
    line.options.openFilesForReal = true;
    // With argc 0 there is no program name to skip, and argv + 1 would lie past the end.
    const std::vector<std::string> args(argv + (argc > 0 ? 1 : 0), argv + argc);
    if (const int status = tshost::ParseCommandLine(args, line, std::cout, std::cerr); status >= 0) return status;

    std::ifstream in;
    if (!line.sessionFile.empty()) {
        in.open(line.sessionFile);
        if (!in) {
            std::cerr << "error: cannot read the session file " << tshost::QuoteWord(line.sessionFile) << "\n";
            return 1;
        }
    }
    tshost::Session session(line.options, std::cout, std::cerr);
    // A failed start does not stop the session; its 1 is kept by the |= below, and only a nonzero
    // answer from Quit replaces it.
    int status = session.Start() ? 0 : 1;
    status |= session.Run(line.sessionFile.empty() ? std::cin : in);
    if (const int quit = session.Quit()) status = quit;
    return status;
}
