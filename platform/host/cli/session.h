// tapstep-host's session: one command a line, run against a live host.
#pragma once

#include <functional>
#include <iosfwd>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "host.h"

namespace tshost {

struct SessionOptions {
    std::string pluginsDir;
    std::string prefsDir;
    bool openFilesForReal = false;
    bool echo = false;  // prints each session line, as "> LINE", before what it does
};

class Session {
public:
    Session(SessionOptions options, std::ostream& out, std::ostream& err);
    ~Session();

    // Starts the host and loads the plug-ins; false (after an error line) when none could load.
    bool Start();
    // Runs every line; the answer is the exit status: 0, or 1 when any line failed.
    int Run(std::istream& in);
    // One line; false (after "error: line N: WHAT") when it failed.
    bool RunLine(const std::string& line, int lineNo);
    void Restart();
    // Quits the host. When the plug-ins broke the table's contract (counted across restarts), one
    // line "host: N contract violations; first: WHAT" goes to the error stream and the answer is
    // kContractViolated; else 0.
    int Quit();
    static constexpr int kContractViolated = 3;

    Host& host() { return *host_; }
    std::ostream& out() { return out_; }

    // A command's words after its name; the answer is false with `error` set for a bad line.
    using Handler = std::function<bool(Session&, const std::vector<std::string>& args, std::string& error)>;
    void Add(const std::string& name, Handler h) { handlers_[name] = std::move(h); }
    // The "show" sub-commands.
    void AddShow(const std::string& what, std::function<void(Session&)> h) { shows_[what] = std::move(h); }

    // The plug-in's command: the first registered one.
    int32_t CommandId();

private:
    void StartHost();

    SessionOptions options_;
    std::ostream& out_;
    std::ostream& err_;
    std::unique_ptr<Host> host_;
    std::map<std::string, Handler> handlers_;
    std::map<std::string, std::function<void(Session&)>> shows_;
    bool trace_ = false;
    ContractViolations past_;  // of the hosts that restarts quit
    void QuitHost();
};

// Each concern adds its commands.
void AddCoreCommands(Session& s);
void AddSceneCommands(Session& s);
void AddDialogCommands(Session& s);

// Splits a line into words, dropping a # comment.
std::vector<std::string> SplitWords(const std::string& line);

// Session text is shown on a terminal: these keep what it repeats from driving the terminal.
// TEXT with control characters and bytes that are not UTF-8 written as \xNN.
std::string Printable(std::string_view text);
// A word an error repeats: quoted and Printable, cut after 40 characters.
std::string QuoteWord(std::string_view word);
// UTF-8 text without control characters (C0, DEL, C1): what an object name may hold.
bool IsCleanText(std::string_view text);

}  // namespace tshost
