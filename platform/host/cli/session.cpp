/*
 * Runs a session: reads lines, splits them into words and hands each to the handler registered
 * under its first word, with a Host behind them. Start must come before Run, because the handlers
 * and the trace command use the host it creates. Restart swaps in a new Host within the same
 * Session, so the trace setting and the tally of contract violations live in the Session and
 * outlast any one Host. Text taken from the input is made printable before it is echoed or quoted
 * in an error.
 */
#include "session.h"

#include <algorithm>
#include <iostream>
#include <sstream>
#include <unordered_set>

#include "util/numfmt.h"
#include "util/text_util.h"

namespace tshost {

// Everything from the first # is dropped, even inside a word: `select a#b c` gives select and a.
// There is no quoting, so a word cannot hold a space.
std::vector<std::string> SplitWords(const std::string& line) {
    std::string text = line.substr(0, line.find('#'));
    std::istringstream in(text);
    std::vector<std::string> words;
    for (std::string w; in >> w;) words.push_back(w);
    return words;
}

namespace {

bool IsControl(uint32_t cp) { return cp < 0x20 || (cp >= 0x7f && cp <= 0x9f); }

// Appends the character at s[i] as Printable shows it; the answer is the bytes it took.
size_t AppendPrintable(std::string& out, std::string_view s, size_t i) {
    static const char hex[] = "0123456789abcdef";
    uint32_t cp = 0;
    const size_t n = text::Utf8At(s, i, cp);
    // Tab is the one control character passed through. Others are written byte by byte in hex, so
    // U+0085 becomes \xc2\x85, and a byte that starts no valid character is escaped alone, which
    // keeps the caller's loop moving.
    if (n != 0 && (!IsControl(cp) || cp == '\t')) {
        out.append(s.substr(i, n));
        return n;
    }
    for (size_t k = 0; k < (n ? n : 1); ++k) {
        const unsigned char c = static_cast<unsigned char>(s[i + k]);
        out += "\\x";
        out += hex[c >> 4];
        out += hex[c & 15];
    }
    return n ? n : 1;
}

// "error: line N: WHAT", cut to stay under 200 bytes.
std::string ErrorLine(int lineNo, const std::string& what) {
    constexpr size_t kMax = 199;
    std::string line = "error: line " + std::to_string(lineNo) + ": " + Printable(what);
    if (line.size() > kMax) {
        // Leaves room for the three dots, then backs up over UTF-8 continuation bytes so that the
        // cut never splits a character.
        size_t cut = kMax - 3;
        while (cut > 0 && (static_cast<unsigned char>(line[cut]) & 0xc0) == 0x80) --cut;
        line = line.substr(0, cut) + "...";
    }
    return line;
}

}  // namespace

std::string Printable(std::string_view text) {
    std::string out;
    for (size_t i = 0; i < text.size();) i += AppendPrintable(out, text, i);
    return out;
}

// Shows at most 40 characters of the word, counted before escaping, so the result can be longer
// than that. Quotes and backslashes get a backslash, and dots inside the closing quote mark a
// shortened word.
std::string QuoteWord(std::string_view word) {
    constexpr size_t kShown = 40;
    std::string q = "\"";
    size_t shown = 0, i = 0;
    for (; i < word.size() && shown < kShown; ++shown) {
        if (word[i] == '"' || word[i] == '\\') {
            q += '\\';
            q += word[i++];
        } else {
            i += AppendPrintable(q, word, i);
        }
    }
    if (i < word.size()) q += "...";
    return q + "\"";
}

// Stricter than Printable: a tab fails here as well. Empty text passes.
bool IsCleanText(std::string_view text) {
    for (size_t i = 0; i < text.size();) {
        uint32_t cp = 0;
        const size_t n = text::Utf8At(text, i, cp);
        if (n == 0 || IsControl(cp)) return false;
        i += n;
    }
    return true;
}

Session::Session(SessionOptions options, std::ostream& out, std::ostream& err)
    : options_(std::move(options)), out_(out), err_(err) {
    AddCoreCommands(*this);
    AddSceneCommands(*this);
    AddDialogCommands(*this);
}

// Destroys the host while the members its output and trace callbacks reach through this still
// exist. Violations are not gathered here, so Quit has to run first for them to be reported.
Session::~Session() { host_.reset(); }

void Session::StartHost() {
    Host::Options o;
    o.prefsFolder = options_.prefsDir;
    o.journal = false;
    o.onOutput = [this](const std::string& line) { out_ << line << "\n"; };
    host_ = std::make_unique<Host>(o);
    host_->openFilesForReal = options_.openFilesForReal;
    // Each Host has its own journal, so a trace switched on before a restart must be hooked up
    // again.
    if (trace_) host_->journal.SetOnCall([this](const JournalEntry& e) { out_ << "call: " << e.Line() << "\n"; });
}

// A load that succeeds but yields no plug-in also answers false, without an error line from here.
bool Session::Start() {
    StartHost();
    std::string error;
    const bool ok = host_->LoadPluginsIn(options_.pluginsDir, error);
    if (!ok) err_ << "error: " << error << "\n";
    return ok && !host_->Plugins().empty();
}

void Session::QuitHost() {
    if (!host_) return;
    host_->Quit();  // end action, commands destroyed, libraries unloaded
    // Read after Quit, so that violations made while the plug-ins shut down count too, and before
    // reset, which ends the reference's life.
    const ContractViolations& v = host_->Violations();
    // Only the first host with violations sets the text: 2 in one host and 3 after a restart
    // report 5, with the first host's message.
    if (v.count && !past_.count) past_.first = v.first;
    past_.count += v.count;
    host_.reset();
}

void Session::Restart() {
    QuitHost();
    Start();
}

int Session::Quit() {
    QuitHost();
    if (!past_.count) return 0;
    err_ << "host: " << past_.count << (past_.count == 1 ? " contract violation" : " contract violations")
         << "; first: " << past_.first << "\n";
    past_ = {};  // reported once
    return kContractViolated;
}

// The first registered command stands for the plug-in; 0 means that none is registered.
int32_t Session::CommandId() {
    const auto& c = host_->Commands();
    return c.empty() ? 0 : c.front().id;
}

bool Session::RunLine(const std::string& line, int lineNo) {
    std::vector<std::string> words = SplitWords(line);
    if (words.empty()) return true;
    std::string error;
    const std::string name = words.front();
    words.erase(words.begin());
    bool ok = false;
    if (name == "trace") {
        if (words.size() == 1 && (words[0] == "on" || words[0] == "off")) {
            trace_ = words[0] == "on";
            if (trace_)
                host_->journal.SetOnCall([this](const JournalEntry& e) { out_ << "call: " << e.Line() << "\n"; });
            else
                host_->journal.SetOnCall(nullptr);
            ok = true;
        } else {
            error = "trace takes on or off";
        }
    } else if (name == "show") {
        // A wrong number of words is treated like an unknown name, so both get the list of known
        // ones.
        auto it = words.size() == 1 ? shows_.find(words[0]) : shows_.end();
        if (it != shows_.end()) {
            it->second(*this);
            ok = true;
        } else {
            std::string known;
            for (auto& s : shows_) known += (known.empty() ? "" : "|") + s.first;
            error = "show takes one of " + known;
        }
    } else {
        auto it = handlers_.find(name);
        if (it == handlers_.end())
            error = "unknown command " + QuoteWord(name);
        else
            ok = it->second(*this, words, error);
    }
    if (!ok) err_ << ErrorLine(lineNo, error) << "\n";
    out_.flush();
    return ok;
}

int Session::Run(std::istream& in) {
    int status = 0;
    int lineNo = 0;
    for (std::string line; std::getline(in, line);) {
        // Blank and comment lines count too, so the number in an error matches the line in the
        // file.
        ++lineNo;
        // getline leaves the carriage return of a CRLF file in place, and it would show up as \x0d
        // in the echo.
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (options_.echo) out_ << (line.empty() ? "" : "> " + Printable(line)) << "\n";
        if (!RunLine(line, lineNo)) status = 1;
    }
    return status;
}

// ---- the commands that stand on the host's core

namespace {

const char* TypeName(Value::Type t) {
    switch (t) {
        case Value::Type::Bool: return "bool";
        case Value::Type::Int32: return "int32";
        default: return "float";
    }
}

void ShowPrefs(Session& s) {
    // The commands' IDs first, then every other stored ID; one pass over each, so the time
    // grows with what is stored, not with its square.
    std::vector<std::pair<int32_t, const Container*>> ids;
    // Filled by the first loop and only consulted by the second, so a command's ID is not listed
    // again among the stored ones.
    std::unordered_set<int32_t> seen;
    for (const auto& c : s.host().Commands())
        if (seen.insert(c.id).second) ids.emplace_back(c.id, s.host().WorldData(c.id));
    for (const auto& [id, c] : s.host().Preferences())
        if (!seen.count(id)) ids.emplace_back(id, &c);
    for (const auto& [id, c] : ids) {
        // A registered command without stored data still gets a line; the IDs from the second loop
        // always carry a container.
        if (!c) {
            s.out() << "prefs " << id << " nothing stored\n";
            continue;
        }
        for (const auto& e : c->Entries()) {
            s.out() << "pref " << id << " " << e.key << " " << TypeName(e.value.type) << " ";
            if (e.value.type == Value::Type::Bool)
                s.out() << (e.value.b ? "true" : "false");
            else if (e.value.type == Value::Type::Int32)
                s.out() << e.value.i;
            else
                s.out() << FormatNumber(e.value.f);
            s.out() << "\n";
        }
    }
}

bool NoArgs(const std::vector<std::string>& args, const char* name, std::string& error) {
    if (args.empty()) return true;
    error = std::string(name) + " takes no arguments";
    return false;
}

}  // namespace

void AddCoreCommands(Session& s) {
    s.Add("run", [](Session& s, const std::vector<std::string>& a, std::string& e) {
        if (!NoArgs(a, "run", e)) return false;
        if (!s.CommandId()) {
            e = "no plug-in command is registered";
            return false;
        }
        // A dialog that does not open is printed as the host's output, not as an error, so the
        // line still succeeds and the exit status is unaffected.
        if (!s.host().RunCommand(s.CommandId())) s.host().Print("host: the command did not open its dialog");
        return true;
    });
    s.Add("restore", [](Session& s, const std::vector<std::string>& a, std::string& e) {
        if (!NoArgs(a, "restore", e)) return false;
        if (!s.CommandId()) {
            e = "no plug-in command is registered";
            return false;
        }
        if (!s.host().RestoreCommandLayout(s.CommandId()))
            s.host().Print("host: the saved layout did not restore the dialog");
        return true;
    });
    s.Add("restart", [](Session& s, const std::vector<std::string>& a, std::string& e) {
        if (!NoArgs(a, "restart", e)) return false;
        s.Restart();
        return true;
    });
    s.AddShow("prefs", ShowPrefs);
}

}  // namespace tshost
