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

// Why a table call must take its full path (journal line, faults, counters) instead of the plain
// one: a journal that records, traces or counts, or a fault that is set. The hot entries test this
// one word and nothing else before they do their work.
struct CallWatch {
    enum : uint32_t { Recording = 1, Tracing = 2, Counting = 4, Faults = 8 };
    uint32_t bits = 0;
    void Set(uint32_t bit, bool on) { bits = on ? bits | bit : bits & ~bit; }
};

class Journal {
public:
    // WATCH is the host's, and outlives the journal.
    explicit Journal(CallWatch& watch) : watch_(watch) { watch_.Set(CallWatch::Recording, true); }
    Journal(const Journal&) = delete;
    Journal& operator=(const Journal&) = delete;

    // Every call, while the journal records, traces or counts; none else.
    uint64_t calls = 0;

    // Entries are kept while recording (the default).
    bool Recording() const { return watch_.bits & CallWatch::Recording; }
    void SetRecording(bool on) { watch_.Set(CallWatch::Recording, on); }
    // Sees each call as it is made; empty for none.
    void SetOnCall(std::function<void(const JournalEntry&)> f) {
        onCall_ = std::move(f);
        watch_.Set(CallWatch::Tracing, bool(onCall_));
    }
    // Counts the calls with nothing recorded or traced (the benchmark's host calls).
    void SetCounting(bool on) { watch_.Set(CallWatch::Counting, on); }

    // Watched: each call is counted. Active: its line is also made.
    bool Watched() const { return watch_.bits & (CallWatch::Recording | CallWatch::Tracing | CallWatch::Counting); }
    bool Active() const { return watch_.bits & (CallWatch::Recording | CallWatch::Tracing); }
    void Record(const char* op, std::string args) {
        JournalEntry e{op, std::move(args)};
        if (onCall_) onCall_(e);
        if (Recording()) entries_.push_back(std::move(e));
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
    void Clear() {
        entries_.clear();
        calls = 0;
    }

private:
    CallWatch& watch_;
    std::function<void(const JournalEntry&)> onCall_;
    std::vector<JournalEntry> entries_;
};

}  // namespace tshost

// Records one table call in JOURNAL (the called host's); the arguments are formatted only when
// something reads them.
#define TS_JOURNAL(journal, op, ...)                                      \
    do {                                                                  \
        ::tshost::Journal& j_ = (journal);                                \
        if (j_.Watched()) {                                               \
            ++j_.calls;                                                   \
            if (j_.Active()) j_.Record(op, ::tshost::JArgs(__VA_ARGS__)); \
        }                                                                 \
    } while (0)
