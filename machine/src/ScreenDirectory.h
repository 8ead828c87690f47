// SPDX-License-Identifier: MIT
// The directories a scripted run writes its screens into (VUPC_SNAPSHOTS,
// VUPC_PNG). Only the run's own files are written there, and nothing a name
// there points to is reached: a link is removed as a link, every screen is
// created anew (never opened where something already stands), and a name
// that is neither a file nor a link is refused, so a FIFO cannot block the run.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace hosts {

// "007.txt" for prompt 7 and extension "txt".
std::string ScreenName(std::size_t prompt, const char* extension);

// The prompt number a screen file's name starts with ("007-help.txt": 7), or 0.
std::size_t PromptOfName(std::string_view name);

struct ScreenDirectory {
  std::string error;                         // empty, or why the directory cannot take screens
  std::vector<std::filesystem::path> stale;  // an earlier run's screens there (files or links)
};

// Makes `dir` if missing and finds the names NNN.<extension> there, which
// this run's screens would take. Removes nothing: the caller does, once every
// setting has been checked.
ScreenDirectory FindScreenDirectory(const std::string& dir, const char* extension);

// Writes `bytes` as the new file `path`. False when anything stands at
// `path` already (a link too, dangling or not) or the bytes cannot all be
// written.
bool WriteNewFile(const std::filesystem::path& path, std::string_view bytes);

}  // namespace hosts
