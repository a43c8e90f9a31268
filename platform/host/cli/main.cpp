// tapstep-host [--plugins DIR] [--prefs DIR] [SESSION]
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>

#include "os.h"
#include "session.h"

namespace {

std::string ExeFolder(const char* argv0) {
    std::string p = argv0 ? argv0 : "";
#ifndef _WIN32
    if (char* real = realpath("/proc/self/exe", nullptr)) {
        p = real;
        std::free(real);
    }
#endif
    const size_t slash = p.find_last_of("/\\");
    return slash == std::string::npos ? "." : p.substr(0, slash);
}

std::string DefaultPrefs() {
    if (const char* x = std::getenv("XDG_CONFIG_HOME"); x && *x) return std::string(x) + "/tapstep-host";
    if (const char* a = std::getenv("APPDATA"); a && *a) return std::string(a) + "/tapstep-host";
    if (const char* h = std::getenv("HOME"); h && *h) return std::string(h) + "/.config/tapstep-host";
    return ".tapstep-host";
}

int Usage() {
    std::cerr << "usage: tapstep-host [--plugins DIR] [--prefs DIR] [SESSION]\n";
    return 2;
}

}  // namespace

int main(int argc, char** argv) {
    tshost::SessionOptions options;
    options.pluginsDir =
        std::filesystem::path(ExeFolder(argv[0]) + "/../plugins").lexically_normal().generic_string();
    options.prefsDir = DefaultPrefs();
    options.openFilesForReal = true;
    std::string sessionFile;
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        if ((a == "--plugins" || a == "--prefs") && i + 1 < argc)
            (a == "--plugins" ? options.pluginsDir : options.prefsDir) = argv[++i];
        else if (a == "--no-open")
            options.openFilesForReal = false;
        else if (!a.empty() && a[0] == '-')
            return Usage();
        else if (sessionFile.empty())
            sessionFile = a;
        else
            return Usage();
    }

    tshost::Session session(options, std::cout, std::cerr);
    const bool started = session.Start();
    int status = started ? 0 : 1;
    if (sessionFile.empty()) {
        status |= session.Run(std::cin);
    } else {
        std::ifstream in(sessionFile);
        if (!in) {
            std::cerr << "error: cannot read the session file " << sessionFile << "\n";
            return 1;
        }
        status |= session.Run(in);
    }
    if (const int quit = session.Quit()) status = quit;
    return status;
}
