# SPDX-License-Identifier: MIT
# Sanitizers apply to every target of the build tree, so that library, hosts and
# tests are instrumented alike.
if(VU_SANITIZE AND VU_TSAN)
  message(FATAL_ERROR "VU_SANITIZE and VU_TSAN cannot be combined")
endif()
if(VU_SANITIZE)
  add_compile_options(-fsanitize=address,undefined -fno-sanitize-recover=all -fno-omit-frame-pointer)
  add_link_options(-fsanitize=address,undefined -fno-sanitize-recover=all)
endif()
if(VU_TSAN)
  add_compile_options(-fsanitize=thread -fno-omit-frame-pointer)
  add_link_options(-fsanitize=thread)
endif()
if(VU_FUZZ)
  if(NOT CMAKE_CXX_COMPILER_ID STREQUAL "Clang")
    message(FATAL_ERROR "VU_FUZZ needs clang (libFuzzer); configure with CXX=clang++ or the clang preset")
  endif()
  # Coverage for the fuzzer in everything it reaches; the fuzz targets link
  # libFuzzer's main (tests/fuzz).
  add_compile_options(-fsanitize=fuzzer-no-link)
  add_link_options(-fsanitize=fuzzer-no-link)
endif()
