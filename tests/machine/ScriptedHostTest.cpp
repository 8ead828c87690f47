// The headless program host ends a program that keeps polling for a key after
// the script's last, as it ends one that reads past it: one line, status 66.
#include <gtest/gtest.h>

#include <string>

#include "../support/RunCommand.h"

namespace {

TEST(ScriptedHost, ProgramPollingPastTheScriptEnds) {
  const auto run = vu_test::RunCommand(std::string("env VUPC_HOST=headless VUPC_KEYS=a '") + VU_POLLING_CHILD + "'");
  EXPECT_EQ(run.status, 66);
  EXPECT_EQ(run.output,
            "VUPC_KEYS: the key script ran out: the program keeps looking for key 2 (1000000 times) and the script "
            "has 1 key\n");
}

}  // namespace
