// SPDX-License-Identifier: MIT
// The one place that decides how a program's PC is shown on Windows:
// VUPC_HOST names the host (headless: screen tests driven by VUPC_KEYS,
// VUPC_SNAPSHOTS, VUPC_EXPECT and VUPC_PNG) or terminal, the default: the
// console the program runs in.
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

#include "ScriptedHost.h"
#include "TerminalVtFrames.h"
#include "adapter/ExitStatus.h"
#include "hosts/console/ConsoleHost.h"
#include "machine/ProgramMachine.h"
#include "pc/SettingValue.h"

std::unique_ptr<pc::Host> hosts::CreateProgramHost() {
  const char* setting = std::getenv("VUPC_HOST");
  const std::string_view name = setting ? setting : "";
  if (name == "headless") return hosts::MakeScriptedHost();
  const std::string shown = pc::QuotedSetting(name);
  if (name.empty() || name == "terminal") return hosts::MakeConsoleHost(&hosts::MakeTerminalVtFrames);
  if (name == "window") {
    std::fprintf(stderr, "VUPC_HOST: the window host is not built for Windows (terminal or headless)\n");
  } else {
    std::fprintf(stderr, "VUPC_HOST: unknown host %s (terminal or headless)\n", shown.c_str());
  }
  std::exit(adapter::kExitBadSetting);
}
