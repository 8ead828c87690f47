# SPDX-License-Identifier: MIT
# vu_warnings(<target>): the project's warning set, errors when VU_WARNINGS_AS_ERRORS is on.
function(vu_warnings target)
  target_compile_options(${target} PRIVATE
    -Wall -Wextra -Wpedantic -Wshadow -Wconversion -Wsign-conversion
    -Wnon-virtual-dtor -Wold-style-cast -Woverloaded-virtual -Wimplicit-fallthrough
    # Designated initializers that name only some fields are the point of them.
    -Wno-missing-field-initializers)
  if(VU_WARNINGS_AS_ERRORS)
    target_compile_options(${target} PRIVATE -Werror)
  endif()
endfunction()
