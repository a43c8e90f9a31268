// Every table call a plug-in makes, in order, named as the platform names the operation.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "util/numfmt.h"

namespace tshost {

struct JournalEntry {
    std::string op;
    std::string args;
    std::string Line() const { return args.empty() ? op : op + " " + args; }
};

inline std::string JFormat(bool v) { return v ? "true" : "false"; }
inline std::string JFormat(int32_t v) { return std::to_string(v); }
inline std::string JFormat(int64_t v) { return std::to_string(v); }
inline std::string JFormat(uint64_t v) { return std::to_string(v); }
inline std::string JFormat(double v) { return FormatNumber(v); }
inline std::string JFormat(const char* v) { return v ? v : "null"; }
inline std::string JFormat(const std::string& v) { return v; }
// A text argument, quoted.
inline std::string Q(const std::string& s) { return "\"" + s + "\""; }

template <class... A>
std::string JArgs(const A&... a) {
    std::string out;
    ((out += (out.empty() ? "" : " ") + JFormat(a)), ...);
    return out;
}

class Journal {
public:
    bool enabled = true;
    uint64_t calls = 0;  // every call, also while recording is off
    std::function<void(const JournalEntry&)> onCall;

    bool Active() const { return enabled || onCall; }
    void Record(const char* op, std::string args) {
        JournalEntry e{op, std::move(args)};
        if (onCall) onCall(e);
        if (enabled) entries_.push_back(std::move(e));
    }
    const std::vector<JournalEntry>& Entries() const { return entries_; }
    std::vector<std::string> Lines() const {
        std::vector<std::string> v;
        for (auto& e : entries_) v.push_back(e.Line());
        return v;
    }
    size_t Count(const std::string& op) const {
        size_t n = 0;
        for (auto& e : entries_) n += e.op == op;
        return n;
    }
    void Clear() { entries_.clear(); calls = 0; }

private:
    std::vector<JournalEntry> entries_;
};

}  // namespace tshost

// Records one table call in JOURNAL (the called host's); the arguments are formatted only when
// something reads them.
#define TS_JOURNAL(journal, op, ...)                                          \
    do {                                                                      \
        ::tshost::Journal& j_ = (journal);                                    \
        ++j_.calls;                                                           \
        if (j_.Active()) j_.Record(op, ::tshost::JArgs(__VA_ARGS__));         \
    } while (0)
