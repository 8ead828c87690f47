// SPDX-License-Identifier: MIT
#include "WindowLoader.h"

#include <dlfcn.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "adapter/ExitStatus.h"

namespace hosts {

namespace {

[[noreturn]] void Unavailable(const std::string& why) {
  std::fprintf(stderr, "VUPC_HOST=window: no window host: %s\n", why.c_str());
  std::exit(adapter::kExitNoTerminal);
}

}  // namespace

std::unique_ptr<pc::Host> LoadWindowHost() {
#if VU_WINDOW_HOST
  // First by name, through the run paths of the program (or of the shared
  // library holding this code), which the installed package gives every
  // program it links; then where this build put it, then where it installs.
  const char* const places[] = {VU_WINDOW_MODULE_NAME, VU_WINDOW_MODULE_BUILT, VU_WINDOW_MODULE_INSTALLED};
  std::string why;
  for (const char* place : places) {
    void* module = ::dlopen(place, RTLD_NOW | RTLD_LOCAL);
    if (module == nullptr) {
      // A module found that cannot load (SDL2 missing, say) says the most.
      const std::string error = ::dlerror();
      const bool absent = error == std::string(place) + ": cannot open shared object file: No such file or directory";
      if (why.empty() || !absent) why = error;
      if (!absent) break;
      continue;
    }
    using Make = pc::Host* (*)();
    // Never closed: the host's code runs until the program ends.
    if (auto make = reinterpret_cast<Make>(::dlsym(module, "vuscreen_make_window_host"))) {
      return std::unique_ptr<pc::Host>(make());
    }
    why = std::string(place) + " has no window host";
  }
  Unavailable(why);
#else
  Unavailable("this build has none (SDL2 was not found when it was made)");
#endif
}

}  // namespace hosts
