// Two hosts at once: each table leads to the host that made it, and neither sees the other's
// handles.
#include <gtest/gtest.h>

#include "host.h"
#include "host_fixture.h"

namespace tstest {
namespace {

TEST(Host, EachTableLeadsToItsOwnHost) {
    tshost::Host a({}), b({});
    const TsHostTable& ta = a.Table();
    const TsHostTable& tb = b.Table();
    EXPECT_EQ(&tshost::Host::Of(&ta), &a);
    EXPECT_EQ(&tshost::Host::Of(&tb), &b);

    TsString* s = ta.string_from_utf8(&ta, "a", 1);
    EXPECT_EQ(a.live.strings, 1);
    EXPECT_EQ(b.live.strings, 0);
    ASSERT_FALSE(a.journal.Entries().empty());
    EXPECT_TRUE(b.journal.Entries().empty());

    // Released through the other host's table: that host never made it, and says so; the
    // string stays the first host's.
    tb.string_free(&tb, s);
    ExpectViolations(b, 1, "a string was released twice or was never made");
    EXPECT_EQ(a.live.strings, 1);
    ta.string_free(&ta, s);
    EXPECT_EQ(a.live.Total(), 0) << a.live.Describe();
    ExpectNoViolations(a);
}

}  // namespace
}  // namespace tstest
