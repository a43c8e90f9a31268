// Pieces the reader targets share: a scratch folder of the process, a host to read through, and
// the shape every reader error must have.
#pragma once
#ifdef TAPSTEP_FUZZ
#include <stdlib.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "host.h"

namespace tsfuzz {

[[noreturn]] inline void Fail(const std::string& what) {
    std::fprintf(stderr, "fuzz: invariant broken: %s\n", what.c_str());
    std::fflush(stderr);
    std::abort();
}

// A folder of this process, under $TAPSTEP_FUZZ_TMP (run.sh sets it) or /dev/shm, removed at exit.
inline const std::string& Scratch() {
    static const std::string folder = [] {
        namespace fs = std::filesystem;
        const char* base = std::getenv("TAPSTEP_FUZZ_TMP");
        const std::string b = base && *base ? base : (fs::is_directory("/dev/shm") ? "/dev/shm" : "/tmp");
        std::string templ = b + "/tapstep-fuzz-XXXXXX";
        std::vector<char> buf(templ.begin(), templ.end());
        buf.push_back('\0');
        if (!mkdtemp(buf.data())) Fail("cannot make a scratch folder in " + b);
        static std::string made;
        made = buf.data();
        std::atexit([] {
            std::error_code ec;
            std::filesystem::remove_all(made, ec);
        });
        return made;
    }();
    return folder;
}

inline void WriteFile(const std::string& path, const std::string& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), std::streamsize(bytes.size()));
    if (!out) Fail("cannot write " + path);
}

// "FILE: line N: WHAT" on one line, N within the text's lines (one past the last for a file cut
// short).
inline void CheckError(const std::string& error, const std::string& file, const std::string& text) {
    const std::string head = file + ": line ";
    if (error.rfind(head, 0) != 0) Fail("error without file and line: " + error);
    if (error.find('\n') != std::string::npos || error.find('\r') != std::string::npos)
        Fail("error of more than one line: " + error);
    size_t i = head.size(), n = 0;
    while (i < error.size() && error[i] >= '0' && error[i] <= '9' && n < 100000000)
        n = n * 10 + size_t(error[i++] - '0');
    if (i == head.size() || error.compare(i, 2, ": ") != 0 || i + 2 == error.size())
        Fail("error without a line number and a reason: " + error);
    size_t lines = 0;
    for (size_t p = 0; p < text.size(); ++lines) {
        const size_t nl = text.find('\n', p);
        p = nl == std::string::npos ? text.size() : nl + 1;
    }
    if (n < 1 || n > lines + 1)
        Fail("error names line " + std::to_string(n) + " of " + std::to_string(lines) + ": " + error);
}

// One host for the whole run, without preferences on disk or a journal; nothing loaded.
inline tshost::Host& SharedHost() {
    static tshost::Host* host = [] {
        tshost::Host::Options o;
        o.journal = false;
        return new tshost::Host(o);
    }();
    return *host;
}

}  // namespace tsfuzz
#endif
