# SPDX-License-Identifier: MIT
# Read by cpack for each generator. For the Debian packages: only from a
# build for /usr (libraries in the multiarch directory), and with the shared
# libraries of a second build (-D VU_SHARED_BUILD=<dir>, a build of this tree
# with BUILD_SHARED_LIBS=ON) in the development package beside the static
# ones. From that build only the development files are taken: the demo and
# the window module stay the static build's, which need no libvuscreen.
if(CPACK_GENERATOR STREQUAL "DEB")
  if(NOT CPACK_VU_INSTALL_PREFIX STREQUAL "/usr")
    message(FATAL_ERROR "The Debian packages need a build configured with -DCMAKE_INSTALL_PREFIX=/usr "
      "(this one is for ${CPACK_VU_INSTALL_PREFIX}), which puts the libraries in ${CPACK_VU_LIBDIR}")
  endif()
  if(NOT VU_SHARED_BUILD)
    message(FATAL_ERROR "The development package has the shared libraries too: "
      "cpack -G DEB -D VU_SHARED_BUILD=<a build of this tree with -DBUILD_SHARED_LIBS=ON>")
  endif()
  set(vu_cache "${VU_SHARED_BUILD}/CMakeCache.txt")
  if(EXISTS "${vu_cache}")
    file(STRINGS "${vu_cache}" vu_shared REGEX "^BUILD_SHARED_LIBS:BOOL=ON$")
    file(STRINGS "${vu_cache}" vu_prefix REGEX "^CMAKE_INSTALL_PREFIX:PATH=")
  endif()
  if(NOT vu_shared OR NOT vu_prefix STREQUAL "CMAKE_INSTALL_PREFIX:PATH=/usr")
    message(FATAL_ERROR "VU_SHARED_BUILD=${VU_SHARED_BUILD} is not a build with -DBUILD_SHARED_LIBS=ON "
      "and -DCMAKE_INSTALL_PREFIX=/usr")
  endif()
  set(CPACK_COMPONENTS_VUSHAREDLIBS dev)
  list(PREPEND CPACK_INSTALL_CMAKE_PROJECTS "${VU_SHARED_BUILD}" VUSCREEN VuSharedLibs /)
endif()
