# SPDX-License-Identifier: MIT
# The WebAssembly build, with Debian's emscripten:
#   cmake --preset wasm && cmake --build build/wasm
# (or -DCMAKE_TOOLCHAIN_FILE=cmake/WasmToolchain.cmake in a build dir of its own).
set(VU_EMSCRIPTEN_ROOT "/usr/share/emscripten" CACHE PATH "Where emscripten is installed")
include(${VU_EMSCRIPTEN_ROOT}/cmake/Modules/Platform/Emscripten.cmake)

# emscripten's JavaScript optimizer, run at link time, needs Debian's acorn,
# which a node not from Debian finds only on this path.
set(CMAKE_CXX_LINKER_LAUNCHER ${CMAKE_COMMAND} -E env "NODE_PATH=/usr/share/nodejs:$ENV{NODE_PATH}")

# The preset builds without -Werror: the native GCC and clang builds hold the
# line on warnings, and emscripten's older clang would stop the page's build
# on warnings they do not give.
