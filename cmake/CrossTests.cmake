# SPDX-License-Identifier: MIT
# A build for another machine runs its tests through an emulator (Wine for
# Windows), whose start costs far more than a test: there each test program
# is one ctest test, run whole, instead of one per test case.
if(CMAKE_CROSSCOMPILING)
  function(gtest_discover_tests target)
    add_test(NAME ${target} COMMAND ${target})
  endfunction()
endif()
