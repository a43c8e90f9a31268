#include "session.h"

#include <algorithm>
#include <iostream>
#include <sstream>
#include <unordered_set>

#include "numfmt.h"

namespace tshost {

std::vector<std::string> SplitWords(const std::string& line) {
    std::string text = line.substr(0, line.find('#'));
    std::istringstream in(text);
    std::vector<std::string> words;
    for (std::string w; in >> w;) words.push_back(w);
    return words;
}

Session::Session(SessionOptions options, std::ostream& out, std::ostream& err)
    : options_(std::move(options)), out_(out), err_(err) {
    AddCoreCommands(*this);
    AddSceneCommands(*this);
    AddDialogCommands(*this);
}

Session::~Session() { host_.reset(); }

void Session::StartHost() {
    Host::Options o;
    o.prefsFolder = options_.prefsDir;
    o.journal = false;
    o.onOutput = [this](const std::string& line) { out_ << line << "\n"; };
    host_ = std::make_unique<Host>(o);
    host_->openFilesForReal = options_.openFilesForReal;
    if (trace_)
        host_->journal.onCall = [this](const JournalEntry& e) { out_ << "call: " << e.Line() << "\n"; };
}

bool Session::Start() {
    StartHost();
    std::string error;
    const bool ok = host_->LoadPluginsIn(options_.pluginsDir, error);
    if (!ok) err_ << "error: " << error << "\n";
    return ok && !host_->Plugins().empty();
}

void Session::Restart() {
    host_.reset();  // quits: end action, commands destroyed, libraries unloaded
    Start();
}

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
                host_->journal.onCall = [this](const JournalEntry& e) { out_ << "call: " << e.Line() << "\n"; };
            else
                host_->journal.onCall = nullptr;
            ok = true;
        } else {
            error = "trace takes on or off";
        }
    } else if (name == "show") {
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
            error = "unknown command \"" + name + "\"";
        else
            ok = it->second(*this, words, error);
    }
    if (!ok) err_ << "error: line " << lineNo << ": " << error << "\n";
    out_.flush();
    return ok;
}

int Session::Run(std::istream& in) {
    int status = 0;
    int lineNo = 0;
    for (std::string line; std::getline(in, line);) {
        ++lineNo;
        if (!line.empty() && line.back() == '\r') line.pop_back();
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
    std::unordered_set<int32_t> seen;
    for (const auto& c : s.host().Commands())
        if (seen.insert(c.id).second) ids.emplace_back(c.id, s.host().WorldData(c.id));
    for (const auto& [id, c] : s.host().Preferences())
        if (!seen.count(id)) ids.emplace_back(id, &c);
    for (const auto& [id, c] : ids) {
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
