// SPDX-License-Identifier: MIT
// The headless program host ends a program that keeps polling for a key after
// the script's last, as it ends one that reads past it: one line, status 66.
// A program that waits by polling the clock goes on as on a PC.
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

// The clock moves on as the program reads it: its wait ends, and the run
// goes on to the next key, or to the end of the script.
TEST(ScriptedHost, ProgramPollingTheClockGoesOn) {
  struct Case {
    const char* keys;
    int status;
    const char* output;
  };
  for (const Case& c :
       {Case{"a", 66, "VUPC_KEYS: the key script ran out: the program asks for key 2 and the script has 1 key\n"},
        Case{"a b", 0, ""}}) {
    const auto run = vu_test::RunCommand(std::string("timeout 30 env VUPC_HOST=headless VUPC_KEYS='") + c.keys + "' '" +
                                         VU_POLLING_CHILD + "' clock");
    EXPECT_EQ(run.status, c.status) << c.keys;
    EXPECT_EQ(run.output, c.output) << c.keys;
  }
}

}  // namespace
