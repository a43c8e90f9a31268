/*
 * Turns the argument list into a CommandLine, or into an exit status when the host is not to run.
 * ParseCommandLine walks the arguments once and writes each option straight into the caller's
 * CommandLine, so defaults set beforehand survive unless an argument replaces them. The first bad
 * argument ends the walk through Bad, which prints the reason followed by the same text that
 * --help prints.
 */
#include "command_line.h"

#include <ostream>

namespace tshost {

// The parser does not read this text, so a change to an option, an exit status or a session
// command has to be repeated here by hand.
const char* UsageText() {
    return R"(usage: tapstep-host [--plugins DIR] [--prefs DIR] [--no-open] [--echo] [SESSION]
       tapstep-host --help

Starts the host, loads every plug-in folder in the plug-ins folder, runs the session (one
command a line, from the file SESSION or else from standard input; # starts a comment) and quits.

  --plugins DIR  the plug-ins folder (default: plugins/ beside the program's bin/ folder)
  --prefs DIR    the preferences folder (default: $XDG_CONFIG_HOME/tapstep-host, else
                 $APPDATA/tapstep-host, else ~/.config/tapstep-host, else
                 .tapstep-host in the current folder)
  --no-open      print a file handed to the desktop's opener without opening it
  --echo         print each session line, as "> LINE", before what it prints
  -h, --help     print this text

Exit status: 0; 1 when a session line failed or no plug-in loaded; 2 for a bad command line;
3 when the plug-in broke the table's contract.
A bad session line is reported on standard error as "error: line N: WHAT"; the session goes on.

Session commands:
  object NAME [pos X Y Z] [scale X Y Z] [rot H P B]  add a plain object (angles in radians)
  mesh NAME X,Y,Z ... [select RANGES]                add a point object; RANGES like 2-4,7
  select [NAME ...]                                  the active objects, in this order
  docmode objects|points|edges|polygons|N            the document's mode
  keys [shift] [ctrl] [alt]                          the modifier keys held from now on
  hostcommand ID enabled|disabled|checked|unchecked  a host command's state
  autokey on|off                                     the host's autokeying
  run | restore | close                              open, restore or close the dialog
  click ID                                           press a gadget or choose a menu item
                                                     that the open window shows, enabled
  set ID VALUE                                       edit a gadget: a number (radians for an
                                                     angle), the chooser's entry, on|off
  command ID                                         hand any Int32 ID to the dialog's
                                                     command handler, as the platform does
  undo | redo | restart                              the host's undo, redo; quit and start again
  trace on|off                                       print each table call as it happens
  show objects|dialog|window|menu|prefs|keys         print that state
)";
}

namespace {

// Answers the bad-command-line status itself, so that the parser can report and leave in one
// return statement.
int Bad(std::ostream& err, const std::string& what) {
    err << "tapstep-host: " << what << "\n\n" << UsageText();
    return 2;
}

}  // namespace

int ParseCommandLine(const std::vector<std::string>& args, CommandLine& line, std::ostream& out, std::ostream& err) {
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        // Order counts: `--echo --help` prints the usage and answers 0, while `--bogus --help`
        // stops at its first word and answers 2.
        if (a == "--help" || a == "-h") {
            out << UsageText();
            return 0;
        }
        // The next argument is taken as the folder whatever it looks like, so `--plugins --echo`
        // names a folder called --echo. The ++i steps over it, and when an option is repeated the
        // last folder wins.
        if (a == "--plugins" || a == "--prefs") {
            // An empty name would quietly mean "nowhere": saving would store nothing.
            if (i + 1 == args.size() || args[i + 1].empty()) return Bad(err, a + " needs a folder name");
            (a == "--plugins" ? line.options.pluginsDir : line.options.prefsDir) = args[++i];
        } else if (a == "--no-open") {
            line.options.openFilesForReal = false;
        } else if (a == "--echo") {
            line.options.echo = true;
        } else if (!a.empty() && a[0] == '-') {
            // A lone - lands here too, so it cannot stand for standard input; leaving out the
            // session file does that.
            return Bad(err, "unknown option " + QuoteWord(a));
        } else if (line.sessionFile.empty()) {
            // An empty sessionFile already means standard input, so an empty argument is refused
            // rather than taken for that.
            if (a.empty()) return Bad(err, "the session file name is empty");
            line.sessionFile = a;
        } else {
            return Bad(err, "one session file only, not also " + QuoteWord(a));
        }
    }
    return -1;
}

}  // namespace tshost
