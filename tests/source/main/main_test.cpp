/*
 * Starts the plug-in in the host, then expects a registered command and exactly one console line.
 */
#include "host_fixture.h"

namespace tstest {
namespace {

class Smoke : public HostFixture {};

TEST_F(Smoke, StartsAndRegistersTheCommand) {
    StartHost();
    ASSERT_NE(command(), nullptr);
    EXPECT_EQ(host().Console(), std::vector<std::string>{"Quorvane Software: Tap-Step successfully loaded."});
}

}  // namespace
}  // namespace tstest
