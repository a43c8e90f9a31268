// The scene entries a press calls once an object or once a segment: their plain path (nothing
// watches the calls) refuses and counts every handle their full path does, and whatever watches
// the calls (recording, tracing, counting, a fault) sees each of them.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "host.h"
#include "host_fixture.h"

namespace tstest {
namespace {

// Calls the host's function table with bad and good handles and compares what comes back while
// something watches the calls and while nothing does. The first test runs a table of misuses
// twice, with the journal recording and without, and expects one violation from each run. The
// second collects the answers of seven good calls unwatched, then repeats them under the counter,
// the trace callback and a fault. Both work on the fixture's own host and scene, and vectors are
// turned into lists of doubles for comparing.
std::vector<double> V(const TsVector& v) { return {v.x, v.y, v.z}; }

// Each test gets a new fixture and so a new host. The closing check runs in TearDown because host_
// is still alive there.
class HotEntries : public ::testing::Test {
protected:
    HotEntries() : host_(tshost::Host::Options{}) {}
    void TearDown() override { ExpectNoViolations(host_); }
    tshost::Host& host() { return host_; }
    tshost::Scene& scene() { return host_.scene; }
    const TsHostTable& t() { return host_.Table(); }
    TsDocument* doc() { return host_.scene.Document(); }

    // A clone made, used and handed over: its handle was good a moment ago.
    TsObject* HandedOverClone(TsObject* of) {
        TsObject* c = t().atom_get_clone(&t(), of, TS_COPYFLAGS_NO_HIERARCHY, nullptr);
        TsVector v{};
        t().object_get_pos(&t(), c, &v);
        // This call is what hands the clone over. The position read just before makes c the last
        // handle seen to be good, and the cases below expect the same pointer to be refused
        // afterwards.
        t().doc_autokey(&t(), doc(), c, of, false, false, false, false, false, false);
        return c;
    }

    tshost::Host host_;
};

// Each misuse on both paths: with the journal recording (the full path) and with nothing watching
// (the plain path). The handle checked just before is a good one, so that no check is skipped
// because the last handle seen is remembered.
TEST_F(HotEntries, BadHandlesAreRefusedOnBothPaths) {
    // Real storage that the host never handed out, so its address is valid memory but not a known
    // handle.
    int fake[8] = {};
    // A misuse must cause exactly one violation and make all it needs itself, since it runs once
    // on each path and the scene is cleared after it.
    struct Case {
        const char* what;
        std::function<void()> misuse;
        std::string line;
    } cases[] = {
        {"an object never made",
         [&] {
             // Starts at 1 so that the zeros below can only come from the refused call, which has
             // to write its output.
             TsVector v{1, 1, 1};
             t().object_get_pos(&t(), reinterpret_cast<TsObject*>(fake), &v);
             EXPECT_EQ(V(v), V({0, 0, 0}));
         },
         "BaseObject::GetPos was given an object the host does not know"},
        {"a clone handed over, then set",
         [&] {
             TsObject* o = scene().AddObject("O");
             TsObject* c = HandedOverClone(o);
             const TsVector v{5, 5, 5};
             t().object_set_pos(&t(), c, &v);
             // The clone was made from this object, so the refused position must not reach the
             // original either.
             EXPECT_EQ(V(o->pos), V({0, 0, 0}));
         },
         "BaseObject::SetPos was given an object the host does not know"},
        {"a clone handed over, then sent a message",
         [&] {
             TsObject* o = scene().AddObject("O");
             EXPECT_FALSE(t().atom_message(&t(), HandedOverClone(o), TS_MSG_UPDATE, nullptr));
         },
         "C4DAtom::Message was given an object the host does not know"},
        {"an object's selection given as the object",
         [&] {
             TsObject* m = scene().AddPointObject("M", {{0, 0, 0}}, {{0, 0}});
             // Makes m the last good handle before the address of a member inside it is tried.
             // Only this message may count, which is why updates is 1 below.
             t().atom_message(&t(), m, TS_MSG_UPDATE, nullptr);
             EXPECT_FALSE(t().atom_message(&t(), reinterpret_cast<TsObject*>(&m->selection), TS_MSG_UPDATE, nullptr));
             EXPECT_EQ(m->updates, 1);
         },
         "C4DAtom::Message was given an object the host does not know"},
        {"an atom array given as an object",
         [&] {
             // The array is still alive during the call, so it has to be refused for its kind and
             // not because it is gone. It is freed afterwards to keep the live count at the end of
             // the test at zero.
             TsAtomArray* a = t().atomarray_alloc(&t());
             TsVector v{1, 1, 1};
             t().object_get_rot(&t(), reinterpret_cast<TsObject*>(a), &v);
             t().atomarray_free(&t(), a);
             EXPECT_EQ(V(v), V({0, 0, 0}));
         },
         "BaseObject::GetRot was given an object the host does not know"},
        {"an object of a cleared scene",
         [&] {
             TsObject* o = scene().AddObject("O");
             TsVector v{};
             // A good call on o just before the clear, so that a remembered handle would still
             // match when the scale is set.
             t().object_get_scale(&t(), o, &v);
             scene().Clear();
             const TsVector s{2, 2, 2};
             t().object_set_scale(&t(), o, &s);
         },
         "BaseObject::SetScale was given an object the host does not know"},
        {"a freed atom array asked for an entry",
         [&] {
             TsObject* o = scene().AddObject("O");
             scene().SetActive({o});
             TsAtomArray* a = t().atomarray_alloc(&t());
             t().doc_get_active_objects(&t(), doc(), a, 0);
             // The same call on the same pointer answers the object before the free and null after
             // it.
             EXPECT_EQ(t().atomarray_get_index(&t(), a, 0), o);
             t().atomarray_free(&t(), a);
             EXPECT_EQ(t().atomarray_get_index(&t(), a, 0), nullptr);
         },
         "AtomArray::GetIndex was given an atom array the host does not know"},
        {"an object given as a selection",
         [&] {
             TsObject* m = scene().AddPointObject("M", {{0, 0, 0}}, {{0, 0}});
             int32_t a = 0, b = 0;
             // The good selection goes first, then the object that owns it: the reverse of the
             // case that gives a selection as the object.
             EXPECT_TRUE(t().select_get_range(&t(), &m->selection, 0, 10, &a, &b));
             EXPECT_FALSE(t().select_get_range(&t(), reinterpret_cast<TsSelect*>(m), 0, 10, &a, &b));
         },
         "BaseSelect::GetRange was given a selection the host does not know"},
        {"the selection of a clone handed over",
         [&] {
             TsObject* m = scene().AddPointObject("M", {{0, 0, 0}}, {{0, 0}});
             TsObject* c = t().atom_get_clone(&t(), m, TS_COPYFLAGS_NO_HIERARCHY, nullptr);
             TsSelect* s = t().point_get_s(&t(), c);
             int32_t a = 0, b = 0;
             EXPECT_TRUE(t().select_get_range(&t(), s, 0, 10, &a, &b));
             // Only the clone is named here, yet its selection must stop being a good handle along
             // with it.
             t().doc_autokey(&t(), doc(), c, m, false, false, false, false, false, false);
             EXPECT_FALSE(t().select_get_range(&t(), s, 0, 10, &a, &b));
         },
         "BaseSelect::GetRange was given a selection the host does not know"},
    };
    for (bool recording : {true, false}) {
        host().journal.SetRecording(recording);
        // Proves that the round really takes the path it is meant for; otherwise both rounds could
        // run the same one unnoticed.
        EXPECT_EQ(host().Watched(), recording);
        for (const auto& c : cases) {
            SCOPED_TRACE(std::string(c.what) + (recording ? ", journal recording" : ", nothing watching"));
            c.misuse();
            ExpectViolations(host(), 1, c.line);
            EXPECT_EQ(host().Console().back(), "host: " + c.line);
            // Drops the objects a case left in the scene, so the next case does not start with
            // them.
            scene().Clear();
        }
    }
    // After both rounds, nothing the cases made may still be counted as live, clones and atom
    // arrays included.
    EXPECT_EQ(host().live.Total(), 0);
}

// With the journal recording nothing, each hot call still reaches what watches the calls: the
// counter while counting, the trace callback while tracing, a fault while it is set. While nothing
// watches, nothing is counted, and the answers are the same.
TEST_F(HotEntries, WatchersSeeEveryHotCall) {
    TsObject* o = scene().AddObject("O", {1, 2, 3});
    TsObject* m = scene().AddPointObject("M", {{0, 0, 0}, {1, 1, 1}}, {{0, 1}});
    scene().SetActive({o});
    TsAtomArray* array = t().atomarray_alloc(&t());
    t().doc_get_active_objects(&t(), doc(), array, 0);
    struct Call {
        // Must be spelled as the journal spells it, since the traced names are compared with
        // these.
        const char* op;
        std::function<std::string()> make;  // makes the call, answers what it answered
    } calls[] = {
        {"AtomArray::GetIndex", [&] { return t().atomarray_get_index(&t(), array, 0) == o ? "O" : "other"; }},
        {"BaseObject::GetPos",
         [&] {
             TsVector v{};
             t().object_get_pos(&t(), o, &v);
             return std::to_string(v.x);
         }},
        {"BaseObject::SetPos",
         [&] {
             // Writes the position o already has, so the calls can be repeated in every round with
             // the same answers.
             const TsVector v{1, 2, 3};
             t().object_set_pos(&t(), o, &v);
             return std::to_string(o->pos.y);
         }},
        {"BaseObject::GetScale",
         [&] {
             TsVector v{};
             t().object_get_scale(&t(), o, &v);
             return std::to_string(v.z);
         }},
        {"BaseObject::SetRot",
         [&] {
             const TsVector v{0, 0, 0};
             t().object_set_rot(&t(), o, &v);
             return std::to_string(o->rot.x);
         }},
        {"C4DAtom::Message", [&] { return std::to_string(t().atom_message(&t(), o, TS_MSG_UPDATE, nullptr)); }},
        {"BaseSelect::GetRange",
         [&] {
             // The -1 values show whether the call wrote its outputs: when the fault refuses it,
             // the answer reads "0 -1 -1".
             int32_t a = -1, b = -1;
             const bool ok = t().select_get_range(&t(), &m->selection, 0, 2147483647, &a, &b);
             return std::to_string(ok) + " " + std::to_string(a) + " " + std::to_string(b);
         }},
    };
    // Recording off and the journal cleared, so that a call count of 0 after the first round means
    // that no call was counted.
    host().journal.SetRecording(false);
    host().journal.Clear();
    std::vector<std::string> plain;
    for (const auto& c : calls) plain.push_back(c.make());
    EXPECT_EQ(host().journal.calls, 0u) << "counted while nothing watched";

    host().journal.SetCounting(true);
    for (size_t k = 0; k < std::size(calls); ++k) {
        SCOPED_TRACE(calls[k].op);
        // Taken anew for each call, so that each has to add exactly one and a double count cannot
        // make up for a missed one.
        const uint64_t before = host().journal.calls;
        EXPECT_EQ(calls[k].make(), plain[k]);
        EXPECT_EQ(host().journal.calls, before + 1);
    }
    // Counting ends before tracing starts, so the callback is the only watcher in the next round.
    host().journal.SetCounting(false);

    std::vector<std::string> traced;
    host().journal.SetOnCall([&](const tshost::JournalEntry& e) { traced.push_back(e.op); });
    for (size_t k = 0; k < std::size(calls); ++k) EXPECT_EQ(calls[k].make(), plain[k]) << calls[k].op;
    host().journal.SetOnCall(nullptr);
    std::vector<std::string> ops;
    for (const auto& c : calls) ops.push_back(c.op);
    // Comparing whole lists checks the order too, and that no call was reported twice or left out.
    EXPECT_EQ(traced, ops);
    EXPECT_TRUE(host().journal.Entries().empty()) << "recorded while not recording";

    // A fault alone must make the host watched, with recording, counting and tracing all off.
    // GetRange has to stay the last entry of calls, as the lines below reach it by that position.
    host().SetFault(tshost::Fault::GetRangeFalse, true);
    EXPECT_TRUE(host().Watched());
    EXPECT_EQ(calls[std::size(calls) - 1].make(), "0 -1 -1") << "the fault is asked with the journal off";
    host().SetFault(tshost::Fault::GetRangeFalse, false);
    EXPECT_FALSE(host().Watched());
    EXPECT_EQ(calls[std::size(calls) - 1].make(), plain.back());
    // The update message was sent once in each of the plain, counted and traced rounds, which
    // makes 3. The fault checks repeat only GetRange.
    EXPECT_EQ(o->updates, 3);
    t().atomarray_free(&t(), array);
}

}  // namespace
}  // namespace tstest
