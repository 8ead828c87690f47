# SPDX-License-Identifier: MIT
# The web page (WebAssembly builds): the programs as .js + .wasm beside the
# page's own files in one folder, VU_WEB_DIR, served as it is.
set(VU_WEB_DIR "${CMAKE_BINARY_DIR}/web" CACHE PATH "Where the web page is assembled")

# A program that runs on the page: suspends through Asyncify where it blocks
# (key reads, waits) and loads as a factory the page calls (VuProgram). The
# page starts main itself, as an async call, so that an exit from a resumed
# program reaches it as the call's end rather than as an uncaught error; it
# then ends a main that returned through exit, which runs the destructors.
function(vu_web_program target)
  set_target_properties(${target} PROPERTIES SUFFIX ".js" RUNTIME_OUTPUT_DIRECTORY "${VU_WEB_DIR}")
  target_link_options(${target} PRIVATE
    -sASYNCIFY
    -sENVIRONMENT=web
    -sMODULARIZE
    -sEXPORT_NAME=VuProgram
    -sEXIT_RUNTIME
    -sINVOKE_RUN=0
    -sALLOW_MEMORY_GROWTH
    -sEXPORTED_FUNCTIONS=_main,_exit
    -sEXPORTED_RUNTIME_METHODS=ENV,ccall)
endfunction()

# The executables of `dir` and the directories below it.
function(vu_programs_below dir out)
  set(found "")
  get_property(targets DIRECTORY ${dir} PROPERTY BUILDSYSTEM_TARGETS)
  foreach(t IN LISTS targets)
    get_target_property(type ${t} TYPE)
    if(type STREQUAL "EXECUTABLE")
      list(APPEND found ${t})
    endif()
  endforeach()
  get_property(subdirs DIRECTORY ${dir} PROPERTY SUBDIRECTORIES)
  foreach(sub IN LISTS subdirs)
    vu_programs_below(${sub} more)
    list(APPEND found ${more})
  endforeach()
  set(${out} ${found} PARENT_SCOPE)
endfunction()

# Every program of these directories (and those below them) goes on the
# page; the page's list of them is programs.js.
function(vu_web_page)
  set(names "")
  foreach(dir IN LISTS ARGN)
    vu_programs_below(${dir} programs)
    foreach(t IN LISTS programs)
      vu_web_program(${t})
      list(APPEND names "\"${t}\"")
    endforeach()
  endforeach()
  list(JOIN names ", " list)
  file(WRITE "${CMAKE_BINARY_DIR}/programs.js.in" "// The programs this page runs (made by the build).\nwindow.vuPrograms = [${list}];\n")
  configure_file("${CMAKE_BINARY_DIR}/programs.js.in" "${VU_WEB_DIR}/programs.js" COPYONLY)
  file(GLOB files "${PROJECT_SOURCE_DIR}/hosts/web/page/*")
  foreach(f IN LISTS files)
    get_filename_component(name ${f} NAME)
    configure_file(${f} "${VU_WEB_DIR}/${name}" COPYONLY)
  endforeach()
endfunction()
