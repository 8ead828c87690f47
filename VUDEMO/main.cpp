// SPDX-License-Identifier: MIT
// VUDEMO: the library's demonstration. The library has started up before main.
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "vudemo/VuDemo.h"
#include "vuscreen/Version.h"

namespace {

// `VUDEMO --version` answers without a screen. The library starts before main
// (and with it the terminal host), so the option is looked at earlier still:
// glibc passes the arguments to constructors, and priority 101 runs this one
// before every C++ static initialiser of the program. (In a build with shared
// libraries the library's own start-up comes first.)
// Other C libraries (the WebAssembly build's) pass none: no option there.
#if defined(__GLIBC__)
[[gnu::constructor(101)]] void AnswerVersion(int argc, char** argv, char**) {
  if (argc == 2 && std::strcmp(argv[1], "--version") == 0) {
    std::printf("VUDEMO %s (VUSCREEN %s)\n", VUSCREEN_VERSION, VUSCREEN_VERSION);
    std::exit(0);
  }
}
#endif

}  // namespace

int main() { vudemo::VuDemoMain(); }
