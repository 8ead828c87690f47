// The headless program host ends a program that keeps polling for a key after
// the script's last, as it ends one that reads past it: one line, status 66.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <array>
#include <cstdio>
#include <string>

namespace {

TEST(ScriptedHost, ProgramPollingPastTheScriptEnds) {
  const std::string command =
      std::string("env VUPC_HOST=headless VUPC_KEYS=a '") + VU_POLLING_CHILD + "' 2>&1 </dev/null";
  FILE* pipe = popen(command.c_str(), "r");
  ASSERT_NE(pipe, nullptr);
  std::string out;
  std::array<char, 256> buf{};
  while (std::fgets(buf.data(), static_cast<int>(buf.size()), pipe) != nullptr) out += buf.data();
  const int status = pclose(pipe);
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 66);
  EXPECT_EQ(out,
            "VUPC_KEYS: the key script ran out: the program keeps looking for key 2 (1000000 times) and the script "
            "has 1 keys\n");
}

}  // namespace
