// tapstep-host's command line.
#pragma once

#include <iosfwd>
#include <string>
#include <vector>

#include "session.h"

namespace tshost {

struct CommandLine {
    SessionOptions options;   // holds the defaults before parsing
    std::string sessionFile;  // empty: standard input
};

// The one usage text: options, exit statuses and the session commands.
const char* UsageText();

// Reads ARGS (without the program's name) over the defaults in LINE. The answer is -1 when the
// host is to run; otherwise the exit status: 0 after the usage was printed to OUT for --help,
// 2 after a bad command line, with what was wrong and the usage printed to ERR.
int ParseCommandLine(const std::vector<std::string>& args, CommandLine& line, std::ostream& out, std::ostream& err);

}  // namespace tshost
