// libFuzzer target for the plug-in inside the host: the input is a sequence of host events
// (scenes, document modes, keys, command states, the dialog opened, edited, clicked and closed,
// undo, redo, restarts, prefs files, faults), and after each one the target checks what must
// always hold. Built only by the fuzz build (TAPSTEP_FUZZ); the unit-test program sees an
// empty file.
//
// With TAPSTEP_FUZZ_WRITE_SEEDS=DIR set, the target writes its seed sequences into DIR and exits.
#ifdef TAPSTEP_FUZZ
#include <bit>
#include <fuzzer/FuzzedDataProvider.h>

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <limits>
#include <map>
#include <optional>
#include <memory>
#include <string>
#include <vector>

#include "fuzz_util.h"
#include "host.h"
#include "readers/prefs_file.h"
#include "tapstep.h"
#include "views.h"

// Turns the fuzzer's bytes into at most 64 host events and replays them against a simulated host
// with the plug-in linked in. Decode and Encode share one walk over an event's fields, so the seed
// sequences go through the same format the fuzzer mutates. For each event the Driver takes a view
// of the scene, works out what should happen, sends the event and compares; Check then tests the
// invariants and resets the baselines the next press is measured against. Settings are followed in
// a separate model fed by the events, and mismatches end in Fail. A Driver starts its host when
// built and quits it when destroyed, where leftovers are counted.
extern "C" int32_t c4d_main(int32_t action, void* p1, void* p2, void* p3);
// Handed to LoadLinkedPlugin together with c4d_main at every start, so the plug-in runs inside
// this program.
extern "C" const TsModuleRecord g_maxon;

namespace fs = std::filesystem;
using tshost::Fault;
using tshost::Segment;

namespace {

using tsfuzz::Fail;

// The command to run and restore, and also the key of the plug-in's container in the world
// preferences.
constexpr int32_t kPluginId = 1026699;
constexpr int kMaxEvents = 64;
// Also sets the range of a selection entry: the byte 0 to 16 becomes -1 to 15.
constexpr int kMaxObjects = 16;
// Points of all meshes since the last start. Four meshes of the full 1024 points fit; a mesh that
// would pass the limit is left out and the event then has to change nothing.
constexpr size_t kMaxPoints = 4096;
constexpr int32_t kMaxMeshPoints = 1024;
// Holds as long as InitValuesRefused is the last fault and the values run from 0 without gaps. The
// count also has to stay within 32, since the Driver keeps one bit per fault in a uint32_t.
constexpr int kFaultCount = int(Fault::InitValuesRefused) + 1;

// ---- events ----------------------------------------------------------------------------------

enum class Kind : uint8_t {
    // The order is shared with the weights in KindTable and the names in Describe; a kind added or
    // moved here has to be added or moved in both.
    Object,
    Mesh,
    Select,
    DocMode,
    Keys,
    HostCommand,
    Run,
    Restore,
    Close,
    Set,
    Click,
    Undo,
    Redo,
    Restart,
    Fault,
    Prefs,
    Count
};

// One stored preference as it goes into the file. The values lie side by side and how picks the
// one written; "its own type" depends on the position in kPrefKeys: bool for 0 and 5, int32 for 4,
// float for 1 to 3.
struct PrefEntry {
    uint8_t how = 0;  // 0 absent, 1 its own type, 2 a bool, 3 an int32, 4 a float
    bool b = false;
    int32_t i = 0;
    double f = 0;
};

// One flat record for every kind. Walk touches just the fields its kind uses, so the others keep
// their defaults and carry nothing from one encoding to the next.
struct Event {
    Kind kind = Kind::Run;
    int32_t id = 0;       // gadget or menu ID, host command, fault, document mode, keys
    bool on = false;      // fault on, command enabled, mesh has a selection
    bool on2 = false;     // command checked; mesh: segments kept as given, not made a set
    double value = 0;     // a gadget's new value
    // A mesh uses the first six, an object all nine.
    double nums[9] = {};  // object: pos, scale, rot; mesh: first point and the step between points
    int32_t count = 0;    // mesh: points
    std::vector<Segment> segments;
    std::vector<int32_t> entries;  // select: -1 for a null entry, else an object's index
    // prefs: 0 remove the file, 1 write the six keys, 2 write them and damage the file
    uint8_t prefsMode = 0;
    PrefEntry prefs[6];
    std::vector<std::pair<uint16_t, uint8_t>> damage;  // (position, byte); position past the end cuts
};

// Each event is read and written by one walk over its fields, so the seed writer below makes
// exactly the bytes that FuzzedDataProvider turns back into the same events.
struct Reader {
    // Lets Num, Index and Id leave out, at compile time, the choice of a selector, which makes
    // sense only for a value that is already there.
    static constexpr bool kReading = true;
    FuzzedDataProvider& p;
    template <class T>
    void Int(T& v, T min, T max) {
        // When the input runs out the provider gives min, so an event cut short by the end of the
        // data is completed with the lowest values and stays valid.
        v = p.ConsumeIntegralInRange<T>(min, max);
    }
    bool More() const { return p.remaining_bytes() > 0; }
};

// The inverse of ConsumeIntegralInRange. A value has to lie within its range already, as nothing
// is clamped here; the read-back in WriteSeeds is there to catch a seed that does not keep to
// this.
struct Writer {
    static constexpr bool kReading = false;
    std::vector<uint8_t> stream;  // in the order the provider takes bytes: from the input's end
    template <class T>
    void Int(T& v, T min, T max) {
        // Taken in unsigned 64-bit arithmetic, so the full Int32 range gives 0xffffffff instead of
        // overflowing.
        const uint64_t range = uint64_t(max) - uint64_t(min);
        const uint64_t offset = uint64_t(v) - uint64_t(min);
        int n = 0;
        // Must count the same bytes the provider takes for this range, or everything after it
        // shifts. A range of 1100 needs two bytes, a range of 75 one, and INT32_MIN to INT32_MAX
        // four.
        for (size_t bit = 0; bit < sizeof(T) * 8 && (range >> bit) > 0; bit += 8) ++n;
        // High byte first, because the provider shifts what it has to the left before adding the
        // next byte: an offset of 258 goes out as 1, then 2.
        for (int i = n - 1; i >= 0; --i) stream.push_back(uint8_t(offset >> (8 * i)));
    }
    // The provider takes integers from the end of the input, so the stream is turned round: the
    // first byte written becomes the last one in the file.
    std::vector<uint8_t> Bytes() const { return {stream.rbegin(), stream.rend()}; }
};

// Goes through a whole byte, since Int works on integers; reading reduces any byte to 0 or 1.
template <class Io>
void Bool(Io& io, bool& b) {
    uint8_t v = b;
    io.Int(v, uint8_t(0), uint8_t(1));
    b = v != 0;
}

// Doubles are compared through their bits in this target: == would take -0.0 for 0.0 and would
// find a NaN different from itself.
uint64_t Bits(double d) { return std::bit_cast<uint64_t>(d); }
double FromBits(uint64_t u) { return std::bit_cast<double>(u); }

// A number is chosen by its position here, so reordering changes what existing inputs mean. A
// change of length does too, because the grid of halves starts right behind the table.
const double kNumbers[] = {
    0.0,
    -0.0,
    0.1,
    -0.1,
    1.0,
    -1.0,
    0.5,
    2.0,
    3.0,
    10.0,
    1000.0,
    -1000.0,
    1000.5,
    1e18,
    -1e18,
    1e300,
    DBL_MAX,
    -DBL_MAX,
    DBL_MIN,
    std::numeric_limits<double>::denorm_min(),
    std::numeric_limits<double>::infinity(),
    -std::numeric_limits<double>::infinity(),
    std::numeric_limits<double>::quiet_NaN(),
    -std::numeric_limits<double>::quiet_NaN(),
    FromBits(0x7ff0000000000001ull),  // a signalling NaN
    10002,
    10003,
    10004,
    10005,
    10006,
    10000,
    10001,
    0.0017453292519943296,
    3.141592653589793,
    2147483647.0,
    -2147483648.0,
    2147483648.0,
    1e-300,
    0.10000000000000002,
};
constexpr int kNumberCount = int(sizeof(kNumbers) / sizeof(kNumbers[0]));
// With the 39 numbers above, selectors 39 to 191 stand for -20 to 56 in steps of a half. Selectors
// from 192 on say that the eight bytes of a double follow.
constexpr int kGridEnd = 192;  // selectors from kNumberCount up to here: a grid of halves

// Writes or reads a double as a selector byte, followed by eight more bytes only if the value is
// neither in the table nor on the grid. Common and awkward values thus cost one byte and come up
// often under mutation.
template <class Io>
void Num(Io& io, double& v) {
    // Stays 255, the raw form, unless a shorter one is found below.
    uint8_t s = 255;
    if constexpr (!Io::kReading) {
        for (int i = 0; i < kNumberCount; ++i)
            if (Bits(kNumbers[i]) == Bits(v)) {
                s = uint8_t(i);
                break;
            }
        // The grid formula turned round: 1.5 gives 3 + 40 + 39 = 82, and (82 - 39 - 40) * 0.5 is
        // 1.5 again. A NaN drops out at the comparison with trunc, and the check of the bits keeps
        // out values that merely round onto the grid.
        const double k = v * 2 + 40 + kNumberCount;
        if (s == 255 && k == std::trunc(k) && k >= kNumberCount && k < kGridEnd &&
            Bits((k - kNumberCount - 40) * 0.5) == Bits(v))
            s = uint8_t(k);
    }
    // From here on both directions run the same code: the Writer leaves s as chosen, the Reader
    // replaces it.
    io.Int(s, uint8_t(0), uint8_t(255));
    if (s < kNumberCount) {
        v = kNumbers[s];
    } else if (s < kGridEnd) {
        v = (s - kNumberCount - 40) * 0.5;
    } else {
        uint64_t bits = Bits(v);
        // The full 64-bit range, so any bit pattern can arrive, NaN payloads included.
        io.Int(bits, uint64_t(0), std::numeric_limits<uint64_t>::max());
        v = FromBits(bits);
    }
}

// A point index: around the array's ends, the Int32 limits, small, or any.
template <class Io>
void Index(Io& io, int32_t& v, int32_t count) {
    // Selector 7 is the plain 32-bit value. When writing, 6 and 5 replace it where they fit;
    // selectors 0 to 4 come up only when reading, so a seed's index 0 goes out as selector 6 with
    // the value 0.
    uint8_t s = 7;
    if constexpr (!Io::kReading) {
        if (v >= 0 && v <= 1100) s = 6;
        if (v == INT32_MAX) s = 5;
    }
    io.Int(s, uint8_t(0), uint8_t(7));
    switch (s) {
        case 0: v = -1; break;
        case 1: v = 0; break;
        // Depends on the mesh's count, which Walk therefore reads before the segments. An empty
        // mesh gives -1 here and 0 in the next case.
        case 2: v = count - 1; break;
        case 3: v = count; break;
        case 4: v = INT32_MIN; break;
        case 5: v = INT32_MAX; break;
        case 6: {
            uint16_t k = uint16_t(v);
            io.Int(k, uint16_t(0), uint16_t(1100));
            v = k;
            break;
        }
        default: io.Int(v, INT32_MIN, INT32_MAX);
    }
}

// A gadget or menu ID: a button, the menu IDs and those around them, the gadgets and those
// around them, or any.
template <class Io>
void Id(Io& io, int32_t& id) {
    // Selector 3 is any 32-bit ID; the narrower groups keep the fuzzer near IDs the dialog reacts
    // to.
    uint8_t s = 3;
    if constexpr (!Io::kReading) {
        // Tested first, because 10011 to 10013 also lie in the wider group from 10000 to 10020.
        if (id >= 10011 && id <= 10013)
            s = 0;
        else if (id >= 5040 && id <= 5115)
            s = 1;
        else if (id >= 10000 && id <= 10020)
            s = 2;
    }
    io.Int(s, uint8_t(0), uint8_t(3));
    uint8_t k = 0;
    switch (s) {
        case 0:
            // Has a meaning only when writing. When reading, id is still 0 and the call below
            // replaces whatever comes out here; the same goes for the two cases after it.
            k = uint8_t(id - 10011);
            io.Int(k, uint8_t(0), uint8_t(2));
            id = 10011 + k;
            break;
        case 1:
            k = uint8_t(id - 5040);
            io.Int(k, uint8_t(0), uint8_t(75));
            id = 5040 + k;
            break;
        case 2:
            k = uint8_t(id - 10000);
            io.Int(k, uint8_t(0), uint8_t(20));
            id = 10000 + k;
            break;
        default: io.Int(id, INT32_MIN, INT32_MAX);
    }
}

// Event kinds by weight: the clicks and edits come most often.
struct KindTable {
    // One slot for each value of the kind byte, so a kind's share of the 256 slots is its chance
    // with a random byte.
    Kind of[256];
    KindTable() {
        // In the order of Kind, and with a sum of 256. Click has 85 slots, about a third. A weight
        // of 0 would leave a kind without a byte, and First would then encode it as 0, which reads
        // back as Object.
        const int weights[int(Kind::Count)] = {10, 10, 12, 10, 12, 10, 10, 5, 6, 30, 85, 12, 8, 8, 20, 8};
        int n = 0;
        for (int k = 0; k < int(Kind::Count); ++k)
            for (int i = 0; i < weights[k]; ++i) of[n++] = Kind(k);
        if (n != 256) Fail("event weights do not add up to 256");
    }
    // The start of the kind's run of slots, which is enough for writing: Mesh has the slots 10 to
    // 19 and is written as 10.
    uint8_t First(Kind k) const {
        for (int i = 0; i < 256; ++i)
            if (of[i] == k) return uint8_t(i);
        return 0;
    }
};
// Built at the first call and shared from then on by reading and writing.
const KindTable& Kinds() {
    static const KindTable t;
    return t;
}

// A press can step in two of these: 11 steps whole objects and 5 selected points. In the others it
// has to leave the scene alone.
const int32_t kDocModes[] = {5, 11, 6, 7, 0};
// Expect asks the host about 12425, which has to be enabled and checked before a press hands
// clones to autokeying.
const int32_t kHostCommands[] = {12425, 12417, 12418, 12419, 12421, 12422, 12420};
// The position counts as well as the key: Walk, Describe and WritePrefs take a value's own type
// from it. In order they are the undo option, the position, scale and rotation steps, the
// multiplier and the autokey option.
const int32_t kPrefKeys[6] = {5130, 5100, 5105, 5110, 5120, 5140};

// The order of the calls is the input format, so a changed, added or moved field gives existing
// corpus files another meaning. Lengths come before their elements; the resize fills the vector
// when reading and changes nothing when writing.
template <class Io>
void Walk(Io& io, Event& e) {
    // When reading, the event still has its default kind here, and the byte read replaces it.
    uint8_t k = Kinds().First(e.kind);
    io.Int(k, uint8_t(0), uint8_t(255));
    e.kind = Kinds().of[k];
    switch (e.kind) {
        case Kind::Object:
            for (double& d : e.nums) Num(io, d);
            break;
        case Kind::Mesh: {
            io.Int(e.count, int32_t(0), kMaxMeshPoints);
            for (int i = 0; i < 6; ++i) Num(io, e.nums[i]);
            Bool(io, e.on);
            Bool(io, e.on2);
            // A seed may have at most 8 segments, and further down at most 10 selection entries,
            // since the Writer would otherwise send a count out of range.
            uint8_t n = uint8_t(e.segments.size());
            io.Int(n, uint8_t(0), uint8_t(8));
            e.segments.resize(n);
            for (auto& s : e.segments) {
                Index(io, s.first, e.count);
                Index(io, s.last, e.count);
            }
            break;
        }
        case Kind::Select: {
            uint8_t n = uint8_t(e.entries.size());
            io.Int(n, uint8_t(0), uint8_t(10));
            e.entries.resize(n);
            for (int32_t& x : e.entries) {
                // Shifted by one so that -1, the null entry, fits into an unsigned byte as 0.
                uint8_t v = uint8_t(x + 1);
                io.Int(v, uint8_t(0), uint8_t(kMaxObjects));
                x = int32_t(v) - 1;
            }
            break;
        }
        case Kind::DocMode: {
            // Selector 5 means that the mode follows as a plain 32-bit number, which lets through
            // modes outside the table.
            uint8_t s = 5;
            for (uint8_t i = 0; i < 5; ++i)
                if (kDocModes[i] == e.id) s = i;
            io.Int(s, uint8_t(0), uint8_t(5));
            if (s < 5)
                e.id = kDocModes[s];
            else
                io.Int(e.id, INT32_MIN, INT32_MAX);
            break;
        }
        case Kind::Keys: {
            uint8_t bits = uint8_t(e.id);
            io.Int(bits, uint8_t(0), uint8_t(255));
            e.id = bits;
            break;
        }
        case Kind::HostCommand: {
            // There is no free form here: a command missing from the table would be written as the
            // first one, 12425.
            uint8_t s = 0;
            for (uint8_t i = 0; i < 7; ++i)
                if (kHostCommands[i] == e.id) s = i;
            io.Int(s, uint8_t(0), uint8_t(6));
            e.id = kHostCommands[s];
            Bool(io, e.on);
            Bool(io, e.on2);
            break;
        }
        case Kind::Set:
            Id(io, e.id);
            Num(io, e.value);
            break;
        case Kind::Click: Id(io, e.id); break;
        case Kind::Fault: {
            uint8_t f = uint8_t(e.id);
            io.Int(f, uint8_t(0), uint8_t(kFaultCount - 1));
            e.id = f;
            Bool(io, e.on);
            break;
        }
        case Kind::Prefs: {
            io.Int(e.prefsMode, uint8_t(0), uint8_t(2));
            // Removing the file needs no more fields, so none are read.
            if (e.prefsMode == 0) break;
            for (int k = 0; k < 6; ++k) {
                PrefEntry& p = e.prefs[k];
                io.Int(p.how, uint8_t(0), uint8_t(4));
                Bool(io, p.b);
                // The number is in the stream just when WritePrefs will use it. Index 4 is the
                // multiplier, whose own type is int32; the line below does the same for the three
                // float steps.
                if (p.how == 3 || (p.how == 1 && k == 4)) io.Int(p.i, INT32_MIN, INT32_MAX);
                if (p.how == 4 || (p.how == 1 && k >= 1 && k <= 3)) Num(io, p.f);
            }
            if (e.prefsMode == 2) {
                uint8_t n = uint8_t(e.damage.size());
                // At least one, so a damaged file has a non-empty damage list. WritePrefs goes by
                // that list, not by the mode, to tell whether the content is still known.
                io.Int(n, uint8_t(1), uint8_t(4));
                e.damage.resize(n);
                for (auto& d : e.damage) {
                    // May lie behind the end of the text, which WritePrefs takes as a cut.
                    io.Int(d.first, uint16_t(0), uint16_t(400));
                    io.Int(d.second, uint8_t(0), uint8_t(255));
                }
            }
            break;
        }
        // Run, restore, close, undo, redo and restart consist of their kind byte alone.
        default: break;
    }
}

std::vector<Event> Decode(const uint8_t* data, size_t size) {
    FuzzedDataProvider p(data, size);
    Reader r{p};
    std::vector<Event> events;
    // Each round takes at least the kind byte, so the loop ends; bytes after the 64th event are
    // ignored.
    while (r.More() && int(events.size()) < kMaxEvents) {
        Event e;
        Walk(r, e);
        events.push_back(std::move(e));
    }
    return events;
}

// Takes a copy because Walk needs events it may assign to, even when writing.
std::vector<uint8_t> Encode(std::vector<Event> events) {
    Writer w;
    for (Event& e : events) Walk(w, e);
    return w.Bytes();
}

// One line per event, for TAPSTEP_FUZZ_TRACE=1: what a failing input did, readable.
std::string Describe(const Event& e) {
    // In the order of Kind, as the value is used as the index.
    static const char* const names[] = {"object", "mesh",    "select", "docmode", "keys",  "hostcommand",
                                        "run",    "restore", "close",  "set",     "click", "undo",
                                        "redo",   "restart", "fault",  "prefs"};
    std::string s = names[int(e.kind)];
    auto num = [](double d) { return tshost::FormatNumber(d); };
    switch (e.kind) {
        case Kind::Object:
            for (double d : e.nums) s += " " + num(d);
            break;
        case Kind::Mesh:
            s += " points " + std::to_string(e.count) + " from " + num(e.nums[0]) + "," + num(e.nums[1]) + "," +
                num(e.nums[2]) + " by " + num(e.nums[3]) + "," + num(e.nums[4]) + "," + num(e.nums[5]);
            s += e.on ? " select" : " no-selection";
            s += e.on2 ? " as-given" : " as-set";
            for (const auto& g : e.segments) s += " " + std::to_string(g.first) + ".." + std::to_string(g.last);
            break;
        case Kind::Select:
            for (int32_t x : e.entries) s += x < 0 ? " null" : " #" + std::to_string(x);
            break;
        case Kind::HostCommand:
            s += " " + std::to_string(e.id) + (e.on ? " enabled" : " disabled") + (e.on2 ? " checked" : " unchecked");
            break;
        case Kind::Set: s += " " + std::to_string(e.id) + " " + num(e.value); break;
        case Kind::Fault: s += std::string(" ") + tshost::FaultName(Fault(e.id)) + (e.on ? " on" : " off"); break;
        case Kind::Prefs:
            s += e.prefsMode == 0 ? " removed" : e.prefsMode == 1 ? "" : " damaged";
            if (e.prefsMode)
                for (int k = 0; k < 6; ++k) {
                    const PrefEntry& p = e.prefs[k];
                    s += " " + std::to_string(kPrefKeys[k]) + "=";
                    s += p.how == 0  ? "absent"
                        : p.how == 2 ? (p.b ? "true" : "false")
                        : p.how == 3 ? std::to_string(p.i)
                        : p.how == 4 ? num(p.f)
                                     : "own";
                    if (p.how == 1)
                        s += k == 0 || k == 5 ? (p.b ? ":true" : ":false")
                            : k == 4          ? ":" + std::to_string(p.i)
                                              : ":" + num(p.f);
                }
            break;
        case Kind::DocMode:
        case Kind::Keys:
        case Kind::Click: s += " " + std::to_string(e.id); break;
        default: break;
    }
    return s;
}

// ---- what the scene holds ---------------------------------------------------------------------

struct ObjectView {
    // Identity only, compared by address. The rest are copies, so a view keeps its state while the
    // scene goes on changing.
    const TsObject* object;
    TsVector pos, scale, rot;
    std::vector<TsVector> points;
    std::vector<Segment> segments;
    bool pointObject, hasSelection;
    // A running total from the host, not the number for one event; Expect adds to it what a press
    // should send.
    long updates;
};
using SceneView = std::vector<ObjectView>;

SceneView View(const tshost::Scene& s) {
    SceneView v;
    for (const auto& o : s.Objects())
        v.push_back({o, o->pos, o->scale, o->rot, o->points, o->selection.Segments(), o->pointObject, o->hasSelection,
                     o->updates});
    return v;
}

// Bit for bit; where a NaN is expected, any NaN (which payload an addition keeps is the CPU's).
bool Same(double expected, double actual, bool anyNaN) {
    // With anyNaN off, as after undo and redo, a NaN has to come back with the very same bits.
    if (anyNaN && std::isnan(expected) && std::isnan(actual)) return true;
    return Bits(expected) == Bits(actual);
}
// 17 significant digits tell any two finite doubles apart; the bits show the difference between
// NaNs.
std::string Show(double d) {
    char buf[64];
    std::snprintf(buf, sizeof buf, "%.17g (0x%016llx)", d, (unsigned long long)Bits(d));
    return buf;
}
void Compare(const TsVector& want, const TsVector& got, bool anyNaN, const std::string& what) {
    const double w[3] = {want.x, want.y, want.z}, g[3] = {got.x, got.y, got.z};
    for (int c = 0; c < 3; ++c)
        if (!Same(w[c], g[c], anyNaN))
            Fail(what + " component " + "xyz"[c] + ": expected " + Show(w[c]) + ", found " + Show(g[c]));
}

// With updates off the message totals are left out, as they are for undo and redo, where only the
// contents have to match. Objects, points and segments are compared in order, so the same content
// in another order fails too.
void CompareScenes(const SceneView& want, const SceneView& got, bool anyNaN, bool updates, const std::string& when) {
    if (want.size() != got.size()) Fail(when + ": the number of objects changed");
    for (size_t i = 0; i < want.size(); ++i) {
        const ObjectView &w = want[i], &g = got[i];
        const std::string name = when + ": object " + std::to_string(i);
        if (w.object != g.object || w.pointObject != g.pointObject || w.hasSelection != g.hasSelection)
            Fail(name + " is not the same object any more");
        Compare(w.pos, g.pos, anyNaN, name + " position");
        Compare(w.scale, g.scale, anyNaN, name + " scale");
        Compare(w.rot, g.rot, anyNaN, name + " rotation");
        if (w.points.size() != g.points.size()) Fail(name + ": the number of points changed");
        for (size_t j = 0; j < w.points.size(); ++j)
            Compare(w.points[j], g.points[j], anyNaN, name + " point " + std::to_string(j));
        if (w.segments.size() != g.segments.size()) Fail(name + ": the point selection changed");
        for (size_t j = 0; j < w.segments.size(); ++j)
            if (w.segments[j].first != g.segments[j].first || w.segments[j].last != g.segments[j].last)
                Fail(name + ": the point selection changed");
        if (updates && w.updates != g.updates)
            Fail(name + ": " + std::to_string(g.updates) + " update messages in all, expected " +
                 std::to_string(w.updates));
    }
}

// ---- the settings, as the events sent make them ---------------------------------------------------

// The dialog's seven settings, kept apart from the plug-in's own fields.
struct Settings {
    // The settings of a start without stored preferences; the rotation step is 0.1 degrees in
    // radians.
    double pos = 0.1, scale = 0.1, rot = 0.0017453292519943296;
    int32_t mult = 10;
    bool undos = false, autokey = true;
    // 10003 steps positions, 10004 scales and 10005 rotations. It has no key in the stored
    // container.
    int32_t mode = 10003;
};

// The presets, by menu ID: 0.01 0.02 0.05 0.1 0.2 0.5 (the rotations in degrees, as radians).
const double kPresetSteps[6] = {0.01, 0.02, 0.05, 0.1, 0.2, 0.5};
// CheckModel compares these with the plug-in's values bit for bit, so a digit lost here makes
// every click on that preset fail.
const double kPresetRotations[6] = {0.00017453292519943296, 0.00034906585039886593, 0.0008726646259971648,
                                    0.0017453292519943296,  0.003490658503988659,   0.008726646259971648};

// What a stored container gives: each of the six keys, or its default.
Settings Loaded(const tshost::Container& c, int32_t mode) {
    Settings s;
    s.undos = c.GetBool(5130, false);
    s.pos = c.GetFloat(5100, 0.1);
    s.scale = c.GetFloat(5105, 0.1);
    s.rot = c.GetFloat(5110, 0.0017453292519943296);
    s.mult = c.GetInt32(5120, 10);
    s.autokey = c.GetBool(5140, true);
    // The caller decides: a start passes 10003, while loading from the menu keeps the current
    // mode.
    s.mode = mode;
    return s;
}

// The faults under which what a command does to the settings is left open.
bool SettingsOpen(const tshost::Host& h) {
    // While one of these is on, CheckModel copies the plug-in's settings into the model instead of
    // comparing them, and a save is not checked.
    return h.HasFault(Fault::NoMemory) || h.HasFault(Fault::NoStringMemory) || h.HasFault(Fault::NoAtomArray) ||
        h.HasFault(Fault::NoActiveDocument);
}

// A point selection as the event gave it.
struct GivenSelection {
    // True if the segments went in unmerged, so that overlapping ones step a point more than once.
    bool asGiven = false;
    std::vector<Segment> segments;
};

// ---- the host, driven --------------------------------------------------------------------------

class Driver {
public:
    Driver() : prefs_(tsfuzz::Scratch()) {
        std::error_code ec;
        // The folder may hold a preferences file from the previous input, and an input has to give
        // the same result every time it runs. The error code keeps a failed removal from throwing.
        for (const auto& entry : fs::directory_iterator(prefs_, ec)) fs::remove_all(entry.path(), ec);
        Start();
    }
    ~Driver() { Quit(); }

    // Sends one event and checks its effect. Everything to compare with is taken before the event
    // goes out. Events that rebuild or add to the scene return early through Check, as the
    // comparisons at the end assume the same host and the same objects.
    void Run(const Event& e) {
        const SceneView before = View(scene());
        const int eventsBefore = host_->EventCount();
        const size_t undoBefore = scene().UndoSteps();
        bool commandSent = false;
        bool sceneMayChange = false;
        bool checkedPress = false;
        // A recorded press can be checked by undo, and an undone one by redo, in the very next
        // event only. Taking both out here lets any other event in between drop them.
        auto pendingUndo = std::move(pendingUndo_);
        auto pendingRedo = std::move(pendingRedo_);
        pendingUndo_.reset();
        pendingRedo_.reset();

        switch (e.kind) {
            case Kind::Object:
                // Over the limit the event does nothing, and leaving by break has the code below
                // confirm that.
                if (int(scene().Objects().size()) >= kMaxObjects) break;
                scene().AddObject("o" + std::to_string(scene().Objects().size()), {e.nums[0], e.nums[1], e.nums[2]},
                                  {e.nums[3], e.nums[4], e.nums[5]}, {e.nums[6], e.nums[7], e.nums[8]});
                return Check();
            case Kind::Mesh: {
                if (int(scene().Objects().size()) >= kMaxObjects || points_ + size_t(e.count) > kMaxPoints) break;
                std::vector<TsVector> pts(size_t(e.count));
                // y goes down while x and z go up: a start of -1 with a step of 0.5 gives -1,
                // -1.5, -2.
                for (int32_t i = 0; i < e.count; ++i)
                    pts[size_t(i)] = {e.nums[0] + i * e.nums[3], e.nums[1] - i * e.nums[4], e.nums[2] + i * e.nums[5]};
                const std::string name = "m" + std::to_string(scene().Objects().size());
                // Two ways in: the host takes the segments as a set, or they are put in afterwards
                // exactly as given, with overlaps, reversed ends and indices out of range.
                TsObject* o = e.on2 ? scene().AddPointObject(name, std::move(pts))
                                    : scene().AddPointObject(name, std::move(pts), e.segments);
                if (e.on2) o->selection.SetSegmentsAsGiven(e.segments);
                // Set apart from the segments, so an object can have segments and still report no
                // selection; Expect then skips it.
                o->hasSelection = e.on;
                // Kept as the event gave it, because the host's own form no longer tells how the
                // segments were entered.
                selections_[o] = {e.on2, e.segments};
                points_ += size_t(e.count);
                return Check();
            }
            case Kind::Select: {
                std::vector<TsObject*> list;
                const auto& objects = scene().Objects();
                // Indices wrap round the number of objects: entry 5 among three objects is object
                // 2. Without objects every entry is null. Duplicates stay in the list, and a press
                // then steps that object once per entry.
                for (int32_t x : e.entries)
                    list.push_back(x < 0 || objects.empty() ? nullptr : objects[size_t(x) % objects.size()]);
                scene().SetActive(std::move(list));
                break;
            }
            case Kind::DocMode: scene().SetMode(e.id); break;
            case Kind::Keys: host_->SetQualifiers(e.id); break;
            case Kind::HostCommand:
                host_->SetCommandEnabled(e.id, e.on);
                host_->SetCommandChecked(e.id, e.on2);
                break;
            case Kind::Run: host_->RunCommand(kPluginId); break;
            case Kind::Restore: host_->RestoreCommandLayout(kPluginId); break;
            case Kind::Close: host_->dialogs.Close(); break;
            case Kind::Set: {
                // The value as the host then holds it: clamped into the field's limits.
                const tshost::Gadget* g = host_->dialogs.FindGadget(e.id);
                // The model has to hold what the field holds after its limits are applied, not the
                // number sent. For a checkbox anything but zero counts as 1, a NaN included.
                double held = e.value;
                if (g && g->kind == tshost::GadgetKind::Float)
                    held = tshost::DialogHost::ClampFloat(e.value, g->min, g->max);
                if (g && g->kind == tshost::GadgetKind::Int)
                    held = tshost::DialogHost::ClampInt(e.value, g->min, g->max);
                if (g && g->kind == tshost::GadgetKind::Check) held = e.value != 0 ? 1 : 0;
                std::string error;
                commandSent = host_->dialogs.Set(e.id, e.value, error);
                // The model follows only if the dialog got the command; without a window the
                // setting has to stay.
                if (commandSent) FieldCommand(e.id, held);
                break;
            }
            case Kind::Click: {
                // Has to come before the click, since it reads the scene, gadgets, keys and faults
                // as the press will find them.
                Press press = Expect(e.id, before);
                const Settings settingsBefore = model_;
                // Taken before the click too, because a save stores the gadgets as they stand at
                // that moment.
                const tshost::Container expectedSave = SaveExpected();
                std::string error;
                // A field clicked reads what it holds, as an edit does.
                if (const tshost::Gadget* g = host_->dialogs.FindGadget(e.id); g && host_->dialogs.Active())
                    held_ = g->kind == tshost::GadgetKind::Check ? (g->on ? 1 : 0) : g->value;
                commandSent = host_->dialogs.Click(e.id, error);
                if (commandSent) MenuCommand(e.id, settingsBefore, expectedSave);
                if (press.valid != commandSent) Fail("a click reached the dialog without a window, or missed it");
                if (press.valid) {
                    // Done for every click that reaches the dialog. For a menu item or a field the
                    // expected scene is the one before, so the click has to leave objects,
                    // hand-overs and undo steps alone.
                    CheckPress(press, before);
                    checkedPress = true;
                }
                break;
            }
            case Kind::Undo: {
                const bool undone = scene().Undo();
                if (pendingUndo) {
                    if (!undone) Fail("undo right after a press with undo steps did nothing");
                    // The message totals are not compared here, and NaNs have to match exactly,
                    // since the old values are to be put back and not computed again.
                    CompareScenes(pendingUndo->before, View(scene()), false, false, "undo after a press");
                    pendingRedo_ = std::move(pendingUndo);
                }
                // An undo without a recorded press may take back any earlier step, so the general
                // comparison below is skipped.
                sceneMayChange = true;
                break;
            }
            case Kind::Redo: {
                const bool redone = scene().Redo();
                if (pendingRedo) {
                    if (!redone) Fail("redo right after undoing a press did nothing");
                    CompareScenes(pendingRedo->after, View(scene()), false, false, "redo of a press");
                }
                sceneMayChange = true;
                break;
            }
            // The old host and its objects are gone, so neither the view nor the counts taken
            // above may be compared any more.
            case Kind::Restart: Restart(); return Check();
            case Kind::Fault:
                // Remembered beside the host, because a restart makes a new host and Start has to
                // set the faults on it again.
                faults_ = e.on ? faults_ | (1u << e.id) : faults_ & ~(1u << e.id);
                host_->SetFault(Fault(e.id), e.on);
                break;
            case Kind::Prefs:
                WritePrefs(e);
                // The new file takes effect at a start, so one follows at once.
                Restart();
                return Check();
            default: break;
        }

        // Covers selecting, modes, keys, edits, opening and closing, and events skipped at a
        // limit: no value may change and no update message may go out.
        if (!sceneMayChange && !checkedPress)
            CompareScenes(before, View(scene()), false, true, "an event that steps nothing");
        if (!checkedPress && scene().UndoSteps() != undoBefore && !sceneMayChange)
            Fail("an undo step appeared outside a button press");
        // One update event for a dialog command that got through, none for anything else that
        // reaches this point.
        if (host_->EventCount() != eventsBefore + (commandSent ? 1 : 0))
            Fail("a dialog command posted " + std::to_string(host_->EventCount() - eventsBefore) +
                 " update events, expected " + (commandSent ? "1" : "0"));
        Check();
    }

private:
    struct Snapshots {
        SceneView before, after;
    };

    // What a click should do to the scene, worked out from what the host holds before it.
    struct Press {
        // Set whenever a window is there, whatever ID is clicked; stepping is narrower and means
        // that a button gets as far as its step.
        bool valid = false;  // the click reaches the dialog
        bool stepping = false;
        SceneView expected;
        size_t handOvers = 0;
        // One group for the whole press, however many objects it steps.
        bool undoRecorded = false;
        // The step and the two modes serve the trace output and are not compared.
        double step = 0;
        int32_t mode = 0, docMode = 0;
    };

    tshost::Scene& scene() { return host_->scene; }
    // Null when the host has no such command. The callers then leave out whatever needs the
    // plug-in's own fields.
    TapStepDialog* Dialog() {
        tshost::Command* c = host_->FindCommand(kPluginId);
        return c ? &static_cast<TapStep*>(static_cast<CommandData*>(c->object))->dialog : nullptr;
    }

    // Applies the step to a copy of the view before the press. The inputs come from the host and
    // the settings model, not from the plug-in's fields, so a wrong value in the plug-in shows up
    // as a difference. Each early return leaves the expected scene equal to the one before.
    Press Expect(int32_t id, const SceneView& before) {
        Press p;
        p.expected = before;
        p.valid = host_->dialogs.Active() != nullptr;
        TapStepDialog* dlg = Dialog();
        // The three buttons stand for x, y and z, in the order of their IDs.
        if (!p.valid || !dlg || id < 10011 || id > 10013) return p;
        if (host_->HasFault(Fault::NoActiveDocument) || host_->HasFault(Fault::NoAtomArray)) return p;
        // An unreadable mode counts as 0, which is neither 5 nor 11, so the press steps nothing.
        const int32_t docMode = host_->HasFault(Fault::ModeUnreadable) ? 0 : scene().Mode();
        if (docMode != 5 && docMode != 11) return p;

        // The multiplier and the mode as the host holds them at the press; the setting when the
        // gadget cannot be read.
        auto read = [&](int32_t gadget, int32_t fallback) {
            const tshost::Gadget* g = host_->dialogs.FindGadget(gadget);
            if (!g || host_->HasFault(Fault::GadgetReadFails)) return fallback;
            if (g->kind != tshost::GadgetKind::Int && g->kind != tshost::GadgetKind::Chooser) return fallback;
            return int32_t(g->value);
        };
        const int32_t multiplier = read(10009, model_.mult);
        const int32_t mode = read(10002, model_.mode);
        // Another mode gives 0.1, but nothing is added for it further down; its hand-overs still
        // count.
        double step = mode == 10003 ? model_.pos : mode == 10004 ? model_.scale : mode == 10005 ? model_.rot : 0.1;
        const int32_t keys = host_->Qualifiers();
        // Bits 1 and 2 together multiply first and then divide, with the rounding of both
        // operations. A multiplier below 1 is ignored. With a step of 0.1, a multiplier of 10 and
        // keys 6, the result is 0.1 / 10, turned to -0.01.
        if ((keys & 1) && multiplier >= 1) step = step * double(multiplier);
        if ((keys & 2) && multiplier >= 1) step = step / double(multiplier);
        if (keys & 4) step = -step;
        // All three have to agree: the host command enabled, the same command checked, and the
        // plug-in's own option.
        const bool autokey = host_->CommandEnabled(12425) && host_->CommandChecked(12425) && model_.autokey;
        const bool cloned = autokey && !host_->HasFault(Fault::CloneNull);
        const int c = id - 10011;
        p.stepping = true;
        p.step = step;
        p.mode = mode;
        p.docMode = docMode;

        // Finds the copy to change by the object's address, so an object listed twice takes its
        // second step on top of the first.
        auto viewOf = [&](const TsObject* o) -> ObjectView* {
            for (auto& v : p.expected)
                if (v.object == o) return &v;
            Fail("an active object is not in the scene");
        };
        auto add = [&](double& value) { value = step + value; };
        auto comp = [&](TsVector& v) -> double& { return c == 0 ? v.x : c == 1 ? v.y : v.z; };
        for (const TsObject* o : scene().Active()) {
            if (!o) continue;
            ObjectView& v = *viewOf(o);
            if (docMode == 11) {
                // Counted before the mode is looked at: a hand-over is expected even if the mode
                // then steps nothing.
                if (cloned) ++p.handOvers;
                if (mode < 10003 || mode > 10005) continue;
                add(comp(mode == 10003 ? v.pos : mode == 10004 ? v.scale : v.rot));
                ++v.updates;
                p.undoRecorded = p.undoRecorded || model_.undos;
                continue;
            }
            // A plain object has no entry and gets an empty one here, which the test below turns
            // away.
            const GivenSelection& given = selections_[o];
            // A segment with its ends reversed, such as 9 to 3, selects nothing. One that lies
            // wholly outside the points does count: the press then makes an update and, with undos
            // on, an undo group without moving a point.
            const bool anySelected = std::any_of(given.segments.begin(), given.segments.end(),
                                                 [](const Segment& s) { return s.first <= s.last; });
            if (!v.pointObject || v.points.empty() || !v.hasSelection || !anySelected) continue;
            if (cloned) ++p.handOvers;
            // Points have a position only, so the scale and rotation modes leave them alone.
            if (mode != 10003) continue;
            p.undoRecorded = p.undoRecorded || model_.undos;
            ++v.updates;
            // Without ranges no point moves, but the undo group and the update message above are
            // still expected.
            if (host_->HasFault(Fault::GetRangeFalse)) continue;
            const int64_t n = int64_t(v.points.size());
            if (given.asGiven) {
                // Segments kept as given reach the plug-in one by one: a point in two of them
                // takes the step twice.
                for (const Segment& s : given.segments) {
                    const int64_t last = std::min<int64_t>(s.last, INT32_MAX - 1);
                    // Clipped to the points that exist, in 64 bits so that neither end overflows.
                    // With ten points, -2 to 1 becomes 0 to 1, 8 to 100 becomes 8 to 9, and
                    // INT32_MIN to INT32_MAX would cover all ten.
                    for (int64_t j = std::max<int64_t>(s.first, 0); j <= std::min<int64_t>(last, n - 1); ++j)
                        add(comp(v.points[size_t(j)]));
                }
            } else {
                // A selection of the host is a set: each selected point takes the step once.
                std::vector<bool> selected(size_t(n), false);
                // Marking first and stepping afterwards removes the overlaps: 0-0, 0-0, 0-1, 6-7
                // and 7-7 on eight points step the points 0, 1, 6 and 7 once each.
                for (const Segment& s : given.segments)
                    for (int64_t j = std::max<int64_t>(s.first, 0); j <= std::min<int64_t>(s.last, n - 1); ++j)
                        selected[size_t(j)] = true;
                for (int64_t j = 0; j < n; ++j)
                    if (selected[size_t(j)]) add(comp(v.points[size_t(j)]));
            }
        }
        return p;
    }

    // Compares a click with its expectation. Has to run before Check, which moves the baselines
    // for hand-overs and undo steps up to the present.
    void CheckPress(const Press& p, const SceneView& before) {
        const SceneView after = View(scene());
        // Any NaN will do where one is expected, as the values were computed; the update messages
        // have to match exactly.
        CompareScenes(p.expected, after, true, true, "a button press");
        if (std::getenv("TAPSTEP_FUZZ_TRACE") && p.stepping) {
            size_t changed = 0;
            // Position, scale and rotation are compared as one block of three vectors, so they
            // have to stay next to each other in ObjectView.
            for (size_t i = 0; i < after.size(); ++i)
                changed += std::memcmp(&before[i].pos, &after[i].pos, 3 * sizeof(TsVector)) != 0 ||
                    before[i].points.size() != after[i].points.size() ||
                    (!after[i].points.empty() &&
                     std::memcmp(before[i].points.data(), after[i].points.data(),
                                 after[i].points.size() * sizeof(TsVector)) != 0);
            std::fprintf(stderr, "  press: document mode %d, mode %d, step %s: %zu objects changed, %zu hand-overs%s\n",
                         p.docMode, p.mode, tshost::FormatNumber(p.step).c_str(), changed, p.handOvers,
                         p.undoRecorded ? ", an undo group" : "");
        }
        const size_t handOvers = scene().HandOvers().size() - handOversSeen_;
        if (handOvers != p.handOvers)
            Fail("a button press handed " + std::to_string(handOvers) + " clones to autokeying, expected " +
                 std::to_string(p.handOvers));
        // Unsigned, so a press that lost undo steps would give a huge number here and fail as
        // well.
        const size_t groups = scene().UndoSteps() - undoSteps_;
        if (groups != (p.undoRecorded ? 1u : 0u))
            Fail("a button press left " + std::to_string(groups) + " new undo groups, expected " +
                 (p.undoRecorded ? "1" : "0"));
        // Kept only if a group was recorded; otherwise the next undo would take back something
        // older than this press.
        if (p.undoRecorded) pendingUndo_ = std::make_unique<Snapshots>(Snapshots{before, after});
    }

    // Holds after every event.
    void Check() {
        // The plug-in sees the host through this table alone, so it has to lead back to the host
        // of this Driver and not to an earlier one.
        if (&tshost::Host::Of(&host_->Table()) != host_.get()) Fail("the table leads to another host");
        if (scene().OpenUndoGroups() != 0) Fail(std::to_string(scene().OpenUndoGroups()) + " undo groups left open");
        if (scene().LiveClones() != 0 || host_->live.clones != 0) Fail("a clone was not handed over");
        for (const auto& o : scene().Objects())
            if (o->isClone) Fail("a clone shows up in the scene");
        for (const TsObject* o : scene().Active())
            if (o && o->isClone) Fail("a clone shows up in the active list");
        for (const auto& box : host_->MessageBoxes())
            if (box.flags != 48) Fail("a message box with flags " + std::to_string(box.flags));
        CheckConsole();
        CheckModel();
        // Last, so the next press is measured from the state after this event, whatever kind it
        // was.
        handOversSeen_ = scene().HandOvers().size();
        undoSteps_ = scene().UndoSteps();
    }

    void CheckConsole() {
        const auto& lines = host_->Console();
        // Goes on where the last call stopped, so a line is looked at once.
        for (; consoleSeen_ < lines.size(); ++consoleSeen_) {
            const std::string& l = lines[consoleSeen_];
            if (l.rfind("host: ", 0) == 0) {
                // The one host message allowed: a damaged preferences file may be refused.
                if (l.rfind("host: preferences not read: ", 0) == 0) continue;
                Fail("the host complained: " + l);
            }
            if (l.find("released twice") != std::string::npos || l.find("never made") != std::string::npos ||
                l.find("does not know") != std::string::npos)
                Fail("the host complained: " + l);
        }
    }

    // Makes a new host on the same preferences folder and loads the plug-in into it. Faults and
    // stored preferences carry over; the scene, the selections and the settings model start anew.
    void Start() {
        tshost::Host::Options o;
        o.prefsFolder = prefs_;
        o.journal = false;
        host_ = std::make_unique<tshost::Host>(o);
        // Before the plug-in is loaded, so that the faults also strike while it starts and
        // registers.
        for (int f = 0; f < kFaultCount; ++f)
            if (faults_ & (1u << f)) host_->SetFault(Fault(f), true);
        std::string error;
        if (!host_->LoadLinkedPlugin(TAPSTEP_PLUGIN_DIR, c4d_main, &g_maxon, error)) Fail("no start: " + error);
        consoleSeen_ = 0;
        points_ = 0;
        // The keys are addresses of the old scene's objects, which a new object could happen to
        // reuse.
        selections_.clear();
        if (storedByReader_) {
            // A damaged file: what it still holds is the reader's to say.
            const tshost::Container* c = host_->WorldData(kPluginId);
            // If the host read nothing for the plug-in, this stays empty and the defaults below
            // apply.
            stored_.reset();
            if (c) stored_ = *c;
            storedByReader_ = false;
        }
        // A start holds the defaults, or what was stored, and is in move mode.
        model_ = stored_ ? Loaded(*stored_, 10003) : Settings{};
        Check();
    }

    // ---- the settings model: fed only by the events sent

    const tshost::Gadget* Readable(int32_t id, tshost::GadgetKind kind) {
        // Null for a failed read, a missing gadget or one of another kind; the callers then use
        // the setting instead.
        const tshost::Gadget* g = host_->dialogs.FindGadget(id);
        return !host_->HasFault(Fault::GadgetReadFails) && g && g->kind == kind ? g : nullptr;
    }

    // A field's command reads what the field holds into its setting; a read without an answer
    // leaves the setting as it was.
    void FieldCommand(int32_t id, double held) {
        using K = tshost::GadgetKind;
        // The float kind is what is left over, so the next line has to turn away the IDs that are
        // no fields.
        const K kind = id == 10002 ? K::Chooser : id == 10009 ? K::Int : id == 10010 ? K::Check : K::Float;
        if (id != 10002 && (id < 10006 || id > 10010)) return;
        if (!Readable(id, kind)) return;
        switch (id) {
            case 10002: model_.mode = int32_t(held); break;
            case 10006: model_.pos = held; break;
            case 10007: model_.scale = held; break;
            case 10008: model_.rot = held; break;
            case 10009: model_.mult = int32_t(held); break;
            case 10010: model_.undos = held != 0; break;
        }
    }

    // Repeats in the model what a menu item does. Presets count up from the first ID of their
    // group: 5083 sets the position step to 0.05. An item whose condition fails, such as loading
    // with nothing stored, ends in FieldCommand, which ignores IDs that are no fields.
    void MenuCommand(int32_t id, const Settings& before, const tshost::Container& expectedSave) {
        if (id >= 5081 && id <= 5086)
            model_.pos = kPresetSteps[id - 5081];
        else if (id >= 5091 && id <= 5096)
            model_.scale = kPresetSteps[id - 5091];
        else if (id >= 5101 && id <= 5106)
            model_.rot = kPresetRotations[id - 5101];
        else if (id == 5057)
            model_.autokey = !before.autokey;
        else if (id == 5060)
            model_.undos = !before.undos;
        else if (id == 5055 && stored_)
            model_ = Loaded(*stored_, before.mode);
        else if (id == 5050 && !host_->HasFault(Fault::PrefsNotStored) && Dialog() && !SettingsOpen(*host_)) {
            // The expectation from before the click becomes the stored state at once, and the
            // host's container is then held against it.
            stored_ = expectedSave;
            CheckStored();
        } else
            FieldCommand(id, held_);
    }

    // What Save Settings stores: five gadgets as they stand (the setting where a read gets no
    // answer) and the autokey option.
    tshost::Container SaveExpected() {
        using K = tshost::GadgetKind;
        auto value = [&](int32_t id, double setting) {
            const tshost::Gadget* g = Readable(id, id == 10009 ? K::Int : K::Float);
            return g ? g->value : setting;
        };
        const tshost::Gadget* undos = Readable(10010, K::Check);
        tshost::Container c;
        // The order matters: CheckStored compares the entries by position as well as by key.
        c.Set(5130, tshost::Value::Bool(undos ? undos->on : model_.undos));
        c.Set(5100, tshost::Value::Float(value(10006, model_.pos)));
        c.Set(5105, tshost::Value::Float(value(10007, model_.scale)));
        c.Set(5110, tshost::Value::Float(value(10008, model_.rot)));
        c.Set(5120, tshost::Value::Int32(int32_t(value(10009, model_.mult))));
        c.Set(5140, tshost::Value::Bool(model_.autokey));
        return c;
    }

    // The host holds what the model last stored, key by key in order, bit for bit.
    void CheckStored() {
        const tshost::Container* c = host_->WorldData(kPluginId);
        if (!c) Fail("save settings stored nothing");
        const auto &got = c->Entries(), &want = stored_->Entries();
        if (got.size() != want.size()) Fail("save settings stored " + std::to_string(got.size()) + " keys");
        // Types and all value members have to agree; the float is compared by its bits, so a
        // stored NaN matches itself.
        for (size_t k = 0; k < want.size(); ++k) {
            const tshost::Value &g = got[k].value, &w = want[k].value;
            if (got[k].key != want[k].key || g.type != w.type || g.b != w.b || g.i != w.i || Bits(g.f) != Bits(w.f))
                Fail("save settings stored the wrong value under " + std::to_string(want[k].key));
        }
    }

    // The plug-in's settings are the model's.
    void CheckModel() {
        const TapStepDialog* d = Dialog();
        if (!d) return;
        if (SettingsOpen(*host_)) {
            // What the plug-in does under these faults is its own choice: follow it.
            model_ = {d->positionStep, d->scaleStep,      d->rotationStep, d->stepMultiplier,
                      d->addUndos,     d->supportAutokey, d->stepMode};
            const tshost::Container* c = host_->WorldData(kPluginId);
            // The stored container is taken over as well, since a save under these faults may or
            // may not have gone through.
            stored_.reset();
            if (c) stored_ = *c;
            return;
        }
        // Int32 and bool values convert to double exactly, so one comparison of bits serves all
        // seven settings.
        auto differ = [](const char* what, double want, double got) {
            if (Bits(want) != Bits(got))
                Fail(std::string("the setting ") + what + " is " + Show(got) + ", the events made it " + Show(want));
        };
        differ("positionStep", model_.pos, d->positionStep);
        differ("scaleStep", model_.scale, d->scaleStep);
        differ("rotationStep", model_.rot, d->rotationStep);
        differ("stepMultiplier", model_.mult, d->stepMultiplier);
        differ("addUndos", model_.undos, d->addUndos);
        differ("supportAutokey", model_.autokey, d->supportAutokey);
        differ("stepMode", model_.mode, d->stepMode);
    }

    // Checks the end of a run, in a fixed order: the window is described while it still exists,
    // the host quits, its last console lines are read, and only then must the count of live things
    // be zero. Without a host it does nothing.
    void Quit() {
        if (!host_) return;
        // What the host shows of the window as it was left: one line each, whatever it holds.
        for (const auto& lines :
             {DescribeGadgets(host_->dialogs), DescribeMenu(host_->dialogs), DescribeWindow(host_->dialogs)})
            for (const auto& l : lines)
                if (l.find('\n') != std::string::npos) Fail("a shown line of more than one line: " + l);
        host_->Quit();
        CheckConsole();
        if (host_->live.Total() != 0) Fail("after quitting, the plug-in still holds " + host_->live.Describe());
        host_.reset();
    }

    void Restart() {
        Quit();
        Start();
    }

    void WritePrefs(const Event& e) {
        // Writes the file the next start will read and sets stored_ to what the plug-in should
        // find in it.
        const std::string path = prefs_ + "/world.prefs";
        std::error_code ec;
        if (e.prefsMode == 0) {
            fs::remove(path, ec);
            stored_.reset();
            return;
        }
        tshost::Container c;
        for (int k = 0; k < 6; ++k) {
            const PrefEntry& p = e.prefs[k];
            // The type codes are those of PrefEntry::how, so "its own type" turns into 2, 3 or 4
            // before the switch. An absent entry matches no case and its key is left out.
            const int own = k == 0 || k == 5 ? 2 : k == 4 ? 3 : 4;
            switch (p.how == 1 ? own : p.how) {
                case 2: c.Set(kPrefKeys[k], tshost::Value::Bool(p.b)); break;
                case 3: c.Set(kPrefKeys[k], tshost::Value::Int32(p.i)); break;
                case 4: c.Set(kPrefKeys[k], tshost::Value::Float(p.f)); break;
                default: break;
            }
        }
        tshost::PrefsStore store;
        store[kPluginId] = c;
        std::string text = tshost::FormatPrefs(store);
        // Applied one after another, so a cut changes what later positions hit. Position 400 in a
        // text of 300 bytes leaves the first 150.
        for (const auto& [pos, byte] : e.damage) {
            if (pos >= text.size())
                text.resize(text.size() / 2);
            else
                text[pos] = char(byte);
        }
        std::ofstream(path, std::ios::binary | std::ios::trunc) << text;
        // Without damage the file has to read back as exactly this container, since the settings
        // loaded from it are compared bit for bit.
        stored_ = c;
        // Start then asks the host what could still be read and takes that as the stored state.
        storedByReader_ = !e.damage.empty();
    }

    std::string prefs_;
    std::unique_ptr<tshost::Host> host_;
    // One bit per fault, by its number; outlives the host so that a restart keeps the faults.
    uint32_t faults_ = 0;
    size_t consoleSeen_ = 0;
    size_t points_ = 0;
    // The totals at the last Check, from which CheckPress takes the number belonging to a single
    // press.
    size_t handOversSeen_ = 0;
    size_t undoSteps_ = 0;
    // Set for the one event that follows a recorded press, or the undo of one.
    std::unique_ptr<Snapshots> pendingUndo_, pendingRedo_;
    Settings model_;
    std::optional<tshost::Container> stored_;  // what the model last stored, or wrote as the file
    // Set by WritePrefs for a damaged file and cleared by the next Start.
    bool storedByReader_ = false;
    double held_ = 0;  // what the gadget clicked holds
    // By object address, valid until the next start.
    std::map<const TsObject*, GivenSelection> selections_;
};

// ---- seeds ---------------------------------------------------------------------------------------

Event Ev(Kind k, int32_t id = 0, double value = 0) {
    Event e;
    e.kind = k;
    e.id = id;
    e.value = value;
    return e;
}
Event Obj(double x, double y, double z) {
    Event e = Ev(Kind::Object);
    // Position from the caller, scale 1, and a rotation that differs per axis so that a mixed-up
    // component would show.
    const double n[9] = {x, y, z, 1, 1, 1, 0, 0.5, -0.5};
    std::copy(n, n + 9, e.nums);
    return e;
}
Event Mesh(int32_t count, std::vector<Segment> segments, bool hasSelection = true, bool asGiven = false) {
    Event e = Ev(Kind::Mesh);
    e.on2 = asGiven;
    e.count = count;
    // Starts at (0.5, -1, 2), so the second point is (0.75, -1.5, 3). The values are exact in
    // binary, which keeps rounding out of the starting points.
    const double n[6] = {0.5, -1, 2, 0.25, 0.5, 1};
    std::copy(n, n + 6, e.nums);
    e.segments = std::move(segments);
    e.on = hasSelection;
    return e;
}
Event Select(std::vector<int32_t> entries) {
    Event e = Ev(Kind::Select);
    e.entries = std::move(entries);
    return e;
}
Event HostCmd(int32_t id, bool enabled, bool checked) {
    Event e = Ev(Kind::HostCommand, id);
    e.on = enabled;
    e.on2 = checked;
    return e;
}
Event FaultEv(Fault f, bool on) {
    Event e = Ev(Kind::Fault, int32_t(f));
    e.on = on;
    return e;
}
Event Prefs(int32_t multiplier, double position, double scale, double rotation, bool damaged = false) {
    Event e = Ev(Kind::Prefs);
    e.prefsMode = damaged ? 2 : 1;
    // All six values in their own types, with both options on.
    for (auto& p : e.prefs) p.how = 1;
    e.prefs[0].b = true;
    e.prefs[1].f = position;
    e.prefs[2].f = scale;
    e.prefs[3].f = rotation;
    e.prefs[4].i = multiplier;
    e.prefs[5].b = true;
    // One changed byte, then a position that cuts the text in half if it has 400 bytes or fewer.
    if (damaged) e.damage = {{30, '#'}, {400, 0}};
    return e;
}

// Encodes the named sequences below into one file each, named after the sequence. Each is a
// scenario the fuzzer would take long to find from nothing, and is checked by reading it back
// before it is written.
void WriteSeeds(const std::string& dir) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    const Kind run = Kind::Run, click = Kind::Click, set = Kind::Set, keys = Kind::Keys;
    const std::vector<std::pair<std::string, std::vector<Event>>> seeds = {
        {"objects-keys-undo",
         {Obj(0, 0, 0),     Obj(1, 2, 3),          Obj(-4, 0.5, 1e18),    Select({0, -1, 2}), Ev(Kind::DocMode, 11),
          Ev(run),          Ev(click, 10011),      Ev(keys, 1),           Ev(click, 10012),   Ev(keys, 6),
          Ev(click, 10013), Ev(click, 5060),       Ev(set, 10002, 10004), Ev(click, 10011),   Ev(Kind::Undo),
          Ev(Kind::Redo),   Ev(set, 10002, 10005), Ev(keys, 3),           Ev(click, 10013),   Ev(Kind::Undo),
          Ev(click, 10010), Ev(click, 10014)}},
        {"points-segments",
         {Mesh(10, {{2, 4}, {7, 7}, {9, 3}, {-2, 1}, {8, 100}}, true, true),
          Mesh(0, {{0, 3}}),
          Mesh(4, {}, false),
          Mesh(6, {{INT32_MIN, INT32_MAX}, {5, 5}}, true, true),
          Obj(1, 1, 1),
          Mesh(8, {{0, 0}, {0, 0}, {0, 1}, {6, 7}, {7, 7}}),
          Select({0, 1, 2, 3, 4, -1, 0, 5}),
          Ev(Kind::DocMode, 5),
          Ev(run),
          Ev(click, 10011),
          Ev(click, 5060),
          Ev(keys, 4),
          Ev(click, 10012),
          Ev(Kind::Undo),
          Ev(Kind::Redo),
          Ev(Kind::Close),
          Ev(Kind::Restore),
          Ev(click, 10013),
          Ev(set, 10002, 10004),
          Ev(click, 10011),
          Ev(Kind::DocMode, 6),
          Ev(click, 10011)}},
        {"settings-edits", {Obj(0, 0, 0),          Select({0}),       Ev(run),
                            Ev(set, 10006, nan),   Ev(click, 10011),  Ev(set, 10006, inf),
                            Ev(click, 10011),      Ev(set, 10009, 0), Ev(set, 10009, -5),
                            Ev(keys, 3),           Ev(click, 10012),  Ev(set, 10007, -0.5),
                            Ev(click, 5093),       Ev(click, 5104),   Ev(click, 5050),
                            Ev(Kind::Restart),     Ev(run),           Ev(click, 5055),
                            Ev(set, 10009, 10000), Ev(keys, 1),       Ev(click, 10011),
                            Ev(set, 10010, 1),     Ev(click, 5057),   Ev(click, 5070),
                            Ev(click, 5080),       Ev(click, 5051),   Ev(click, 10003)}},
        {"presets-fields",
         {Ev(run),
          Ev(click, 5081),
          Ev(click, 5082),
          Ev(click, 5083),
          Ev(click, 5084),
          Ev(click, 5085),
          Ev(click, 5086),
          Ev(click, 5091),
          Ev(click, 5092),
          Ev(click, 5093),
          Ev(click, 5094),
          Ev(click, 5095),
          Ev(click, 5096),
          Ev(click, 5101),
          Ev(click, 5102),
          Ev(click, 5103),
          Ev(click, 5104),
          Ev(click, 5105),
          Ev(click, 5106),
          Ev(set, 10002, 10004),
          Ev(set, 10007, 0.25),
          Ev(set, 10002, 10005),
          Ev(set, 10008, 0.5),
          Ev(set, 10002, 10003),
          Ev(set, 10006, 2),
          Ev(set, 10009, 3),
          Ev(set, 10010, 1),
          Ev(click, 5057),
          Ev(click, 5050),
          Ev(click, 5060),
          Ev(click, 5081),
          Ev(click, 5055),
          Ev(Kind::Restart),
          Ev(run),
          Ev(click, 5091),
          Ev(click, 5055)}},
        {"faults-restart",
         {FaultEv(Fault::NoMemory, true),
          Ev(Kind::Restart),
          Ev(run),
          FaultEv(Fault::NoMemory, false),
          FaultEv(Fault::NoStringMemory, true),
          Ev(Kind::Restart),
          Ev(run),
          Ev(click, 5080),
          Ev(click, 5070),
          FaultEv(Fault::NoStringMemory, false),
          FaultEv(Fault::RegistrationRefused, true),
          Ev(Kind::Restart),
          FaultEv(Fault::RegistrationRefused, false),
          FaultEv(Fault::LayoutMissing, true),
          Ev(Kind::Restart),
          Ev(run),
          Obj(1, 1, 1),
          Select({0}),
          Ev(click, 10011),
          Ev(Kind::Close),
          FaultEv(Fault::LayoutMissing, false),
          FaultEv(Fault::GadgetReadFails, true),
          Ev(run),
          Ev(keys, 1),
          Ev(click, 10011),
          Ev(click, 5050),
          FaultEv(Fault::PrefsNotStored, true),
          Ev(click, 5050)}},
        {"prefs-odd-values",
         {Prefs(0, nan, -inf, 1e300), Obj(0, 0, 0), Select({0}), Ev(run), Ev(click, 5050), Ev(keys, 3),
          Ev(click, 10011), FaultEv(Fault::GadgetReadFails, true), Ev(click, 10012),
          FaultEv(Fault::GadgetReadFails, false), Prefs(-7, 0.25, 0.5, -0.5), Ev(Kind::Restore), Ev(keys, 2),
          Ev(click, 10011), Prefs(10, 0.1, 0.1, 0.1, true), Ev(run), Ev(click, 5055)}},
        {"autokey",
         {HostCmd(12425, true, true),
          HostCmd(12421, true, true),
          HostCmd(12422, true, true),
          Mesh(8, {{0, 7}}),
          Obj(0, 0, 0),
          Select({0, 1}),
          Ev(Kind::DocMode, 5),
          Ev(run),
          Ev(click, 10011),
          FaultEv(Fault::CloneNull, true),
          Ev(click, 10012),
          FaultEv(Fault::CloneNull, false),
          FaultEv(Fault::GetRangeFalse, true),
          Ev(click, 10013),
          FaultEv(Fault::GetRangeFalse, false),
          Ev(Kind::DocMode, 11),
          Ev(set, 10002, 10005),
          Ev(click, 10013),
          Ev(click, 5057),
          Ev(click, 10013),
          FaultEv(Fault::NoActiveDocument, true),
          Ev(click, 10011),
          FaultEv(Fault::NoActiveDocument, false),
          FaultEv(Fault::ModeUnreadable, true),
          Ev(click, 10011),
          FaultEv(Fault::NoAtomArray, true),
          Ev(click, 10012)}},
    };
    std::error_code ec;
    fs::create_directories(dir, ec);
    for (const auto& [name, events] : seeds) {
        // Decode stops at this number, so later events of a longer seed would be lost.
        if (int(events.size()) > kMaxEvents) Fail("seed " + name + " is too long");
        const std::vector<uint8_t> bytes = Encode(events);
        // What the fuzzer reads back must be what was written.
        const std::vector<Event> again = Decode(bytes.data(), bytes.size());
        // Events have no comparison of their own, so they are encoded once more and the bytes
        // compared.
        if (again.size() != events.size() || Encode(again) != bytes) Fail("seed " + name + " does not read back");
        std::ofstream(dir + "/" + name, std::ios::binary | std::ios::trunc)
            .write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
        std::printf("fuzz_host: wrote %s/%s (%zu events, %zu bytes)\n", dir.c_str(), name.c_str(), events.size(),
                    bytes.size());
    }
}

}  // namespace

// libFuzzer calls this once before the first input, so writing seeds ends the process without any
// fuzzing.
extern "C" int LLVMFuzzerInitialize(int*, char***) {
    if (const char* dir = std::getenv("TAPSTEP_FUZZ_WRITE_SEEDS")) {
        WriteSeeds(dir);
        std::exit(0);
    }
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::vector<Event> events = Decode(data, size);
    // Read from the environment once per process, not for each input.
    static const bool trace = std::getenv("TAPSTEP_FUZZ_TRACE") != nullptr;
    // A new Driver for each input, so nothing carries over to the next one. Its destructor quits
    // the host after the last event, and the checks for leftovers run there.
    Driver driver;
    for (const Event& e : events) {
        // Printed before the event runs, so the last line of a failing trace names the event that
        // failed.
        if (trace) std::fprintf(stderr, "event: %s\n", Describe(e).c_str());
        driver.Run(e);
    }
    return 0;
}
#endif
