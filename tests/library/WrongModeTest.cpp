// SPDX-License-Identifier: MIT
// The library's start-up in a video mode it cannot work in, in a real process:
// the message on standard output, status 2, and the program's main never runs.
#include <gtest/gtest.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

extern char** environ;

namespace {

struct Outcome {
  std::string out;
  int status = -1;  // exit status, -1 when the program did not exit normally
};

// Runs the program with `settings` in place of any VUPC_ variables of ours.
Outcome RunFirstStatement(const std::vector<std::string>& settings) {
  std::vector<std::string> env;
  for (char** e = environ; *e != nullptr; ++e) {
    if (!std::string_view(*e).starts_with("VUPC_")) env.emplace_back(*e);
  }
  env.insert(env.end(), settings.begin(), settings.end());
  std::vector<char*> envp;
  for (auto& s : env) envp.push_back(s.data());
  envp.push_back(nullptr);

  std::array<int, 2> pipeFds{};
  EXPECT_EQ(pipe(pipeFds.data()), 0);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, pipeFds[1], STDOUT_FILENO);
  posix_spawn_file_actions_addclose(&actions, pipeFds[0]);
  posix_spawn_file_actions_addclose(&actions, pipeFds[1]);
  std::string path = VU_FIRST_STATEMENT;
  std::array<char*, 2> argv{path.data(), nullptr};
  pid_t pid = 0;
  const int spawned = posix_spawn(&pid, path.c_str(), &actions, nullptr, argv.data(), envp.data());
  posix_spawn_file_actions_destroy(&actions);
  close(pipeFds[1]);
  Outcome run;
  if (spawned != 0) {
    ADD_FAILURE() << "cannot start " << path << ": " << std::strerror(spawned);
    close(pipeFds[0]);
    return run;
  }
  std::array<char, 256> buffer{};
  for (ssize_t n; (n = read(pipeFds[0], buffer.data(), buffer.size())) > 0;) {
    run.out.append(buffer.data(), static_cast<std::size_t>(n));
  }
  close(pipeFds[0]);
  int wstatus = 0;
  EXPECT_EQ(waitpid(pid, &wstatus, 0), pid);
  if (WIFEXITED(wstatus)) run.status = WEXITSTATUS(wstatus);
  return run;
}

TEST(WrongVideoMode, EndsTheProgramBeforeItsFirstStatement) {
  for (const char* mode : {"VUPC_MODE=1", "VUPC_MODE=4"}) {
    SCOPED_TRACE(mode);
    const Outcome run = RunFirstStatement({mode});
    EXPECT_EQ(run.out, "Wrong video mode\r\n");
    EXPECT_EQ(run.status, 2);
  }
}

TEST(WrongVideoMode, TextModesReachTheFirstStatement) {
  const Outcome colour = RunFirstStatement({"VUPC_MODE=3"});
  EXPECT_EQ(colour.out, "first statement in mode 3\n");
  EXPECT_EQ(colour.status, 0);
  const Outcome mono = RunFirstStatement({"VUPC_ADAPTER=mda"});
  EXPECT_EQ(mono.out, "first statement in mode 7\n");
  EXPECT_EQ(mono.status, 0);
}

}  // namespace
