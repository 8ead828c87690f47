// SPDX-License-Identifier: MIT
// The one place that decides how a program's PC is shown: VUPC_HOST names the
// host (terminal, the default; window, the PC in a window of its own; or
// headless: screen tests driven by VUPC_KEYS, VUPC_SNAPSHOTS, VUPC_EXPECT and
// VUPC_PNG). Every host's settings are checked first, whichever runs.
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

#include "HostSettings.h"
#include "ScriptedHost.h"
#include "WindowLoader.h"
#include "adapter/ExitStatus.h"
#include "hosts/terminal/TerminalHost.h"
#include "machine/ProgramMachine.h"
#include "pc/SettingValue.h"

std::unique_ptr<pc::Host> hosts::CreateProgramHost() {
  const char* setting = std::getenv("VUPC_HOST");
  const std::string_view name = setting ? setting : "";
  if (name.empty() || name == "terminal" || name == "window" || name == "headless") {
    if (const std::string error = HostSettingsError(); !error.empty()) {
      std::fprintf(stderr, "VUPC: %s\n", error.c_str());  // as the hosts word it
      std::exit(adapter::kExitBadSetting);
    }
  }
  if (name == "headless") return hosts::MakeScriptedHost();
  if (name.empty() || name == "terminal") return hosts::MakeTerminalHost();
  if (name == "window") return hosts::LoadWindowHost();
  const std::string shown = pc::QuotedSetting(name);
  std::fprintf(stderr, "VUPC_HOST: unknown host %s (terminal, window or headless)\n", shown.c_str());
  std::exit(adapter::kExitBadSetting);
}
