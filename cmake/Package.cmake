# SPDX-License-Identifier: MIT
# Installing and packaging: the headers under <prefix>/include/VUSCREEN, the
# libraries, the CMake package VUSCREEN (targets VUSCREEN::program and
# VUSCREEN::testing), pkg-config files (vuscreen, vuscreen-testing), VUDEMO,
# the window host's module, and Debian packages of them (cpack -G DEB).
#
# Install components, one Debian package each:
#   dev     libvuscreen-dev: headers, libraries, CMake and pkg-config files
#   demo    vudemo: the demonstration
#   window  vuscreen-window: the window host's module (SDL2)
include(CMakePackageConfigHelpers)

set(VU_INCLUDE_DIR ${CMAKE_INSTALL_INCLUDEDIR}/VUSCREEN)
set(VU_CMAKE_DIR ${CMAKE_INSTALL_LIBDIR}/cmake/VUSCREEN)

# Installed name (lib<name>.a / .so) and exported name (VUSCREEN::<name>) of
# every target a program's link reaches (a library linked into one of these
# must be listed too, or the export is refused at configure time).
set(vu_installed
  vuscreen vuscreen library
  adapter_cp437 vuscreen_cp437 cp437
  emulated_pc vuscreen_pc pc
  host_headless vuscreen_headless headless_host
  pictures_raster vuscreen_raster raster
  pictures_fonts vuscreen_fonts fonts
  pictures_png vuscreen_png png
  pictures_gif vuscreen_gif gif
  pictures_text vuscreen_text text
  host_terminal_render vuscreen_terminal_render terminal_render
  host_terminal vuscreen_terminal terminal_host
  host_window_options vuscreen_window_options window_options
  machine_program vuscreen_program machine_program
  machine_testing vuscreen_testing machine_testing)
set(vu_targets adapter_interface vuscreen_program vuscreen_testing)
while(vu_installed)
  list(POP_FRONT vu_installed target output export)
  set_target_properties(${target} PROPERTIES
    OUTPUT_NAME ${output}
    EXPORT_NAME ${export}
    VERSION ${PROJECT_VERSION}
    SOVERSION ${PROJECT_VERSION_MAJOR}
    # Shared, each finds the others beside it, wherever the prefix is.
    INSTALL_RPATH $ORIGIN)
  list(APPEND vu_targets ${target})
endwhile()
set_target_properties(adapter_interface PROPERTIES EXPORT_NAME adapter)
set_target_properties(vuscreen_program PROPERTIES EXPORT_NAME program)
set_target_properties(vuscreen_testing PROPERTIES EXPORT_NAME testing)

install(TARGETS ${vu_targets} EXPORT VUSCREENTargets COMPONENT dev
  ARCHIVE DESTINATION ${CMAKE_INSTALL_LIBDIR}
  LIBRARY DESTINATION ${CMAKE_INSTALL_LIBDIR}
  RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR}
  INCLUDES DESTINATION ${VU_INCLUDE_DIR})
# The demonstration finds the shared libraries from where it is installed.
file(RELATIVE_PATH vu_bin_to_lib ${CMAKE_INSTALL_FULL_BINDIR} ${CMAKE_INSTALL_FULL_LIBDIR})
if(TARGET VUDEMO)
  set_target_properties(VUDEMO PROPERTIES INSTALL_RPATH "$ORIGIN/${vu_bin_to_lib};$ORIGIN/${vu_bin_to_lib}/vuscreen")
  install(TARGETS VUDEMO RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR} COMPONENT demo)
endif()

# The window host's module (VUPC_HOST=window loads it), in a folder of its
# own; every program the package links gets that folder as a run path, so
# the module is found wherever the prefix lies.
if(VU_WINDOW_HOST)
  install(TARGETS window_module LIBRARY DESTINATION ${CMAKE_INSTALL_LIBDIR}/vuscreen COMPONENT window)
  set_property(TARGET vuscreen_program APPEND PROPERTY INTERFACE_LINK_OPTIONS
    "$<INSTALL_INTERFACE:LINKER:-rpath,$<INSTALL_PREFIX>/${CMAKE_INSTALL_LIBDIR}/vuscreen>")
  set_property(TARGET machine_program PROPERTY INSTALL_RPATH "$ORIGIN;$ORIGIN/vuscreen")
endif()

# Headers: the chief header, the adapter interface, and what a test program
# needs to make a headless PC and look at it.
install(FILES ${PROJECT_SOURCE_DIR}/VUSCREEN/VUSCREEN DESTINATION ${VU_INCLUDE_DIR} COMPONENT dev)
install(FILES ${PROJECT_BINARY_DIR}/include/vuscreen/Version.h DESTINATION ${VU_INCLUDE_DIR}/vuscreen COMPONENT dev)
install(DIRECTORY ${PROJECT_SOURCE_DIR}/adapter/include/adapter ${PROJECT_SOURCE_DIR}/pc/include/pc
  DESTINATION ${VU_INCLUDE_DIR} COMPONENT dev FILES_MATCHING PATTERN "*.h")
install(DIRECTORY ${PROJECT_SOURCE_DIR}/pictures/raster/include/pictures ${PROJECT_SOURCE_DIR}/pictures/png/include/pictures
  ${PROJECT_SOURCE_DIR}/pictures/text/include/pictures
  ${PROJECT_SOURCE_DIR}/hosts/headless/include/hosts
  ${PROJECT_SOURCE_DIR}/machine/include/machine
  DESTINATION ${VU_INCLUDE_DIR} COMPONENT dev FILES_MATCHING PATTERN "*.h")

# The static and the shared libraries install side by side (the Debian
# package has both), each kind with targets of its own; VUSCREENConfig picks.
if(BUILD_SHARED_LIBS)
  set(vu_kind shared)
else()
  set(vu_kind static)
endif()
install(EXPORT VUSCREENTargets NAMESPACE VUSCREEN:: DESTINATION ${VU_CMAKE_DIR}
  FILE VUSCREENTargets-${vu_kind}.cmake COMPONENT dev)
configure_package_config_file(${CMAKE_CURRENT_LIST_DIR}/package/VUSCREENConfig.cmake.in
  ${PROJECT_BINARY_DIR}/package/VUSCREENConfig.cmake INSTALL_DESTINATION ${VU_CMAKE_DIR})
write_basic_package_version_file(${PROJECT_BINARY_DIR}/package/VUSCREENConfigVersion.cmake
  COMPATIBILITY SameMajorVersion)
install(FILES ${PROJECT_BINARY_DIR}/package/VUSCREENConfig.cmake
  ${PROJECT_BINARY_DIR}/package/VUSCREENConfigVersion.cmake DESTINATION ${VU_CMAKE_DIR} COMPONENT dev)

# pkg-config files find the prefix from where they lie, so an installed tree
# can move (a scratch root, a Debian package unpacked anywhere).
string(REGEX REPLACE "[^/]+" ".." VU_PC_UP "${CMAKE_INSTALL_LIBDIR}/pkgconfig")
foreach(pc vuscreen vuscreen-testing)
  configure_file(${CMAKE_CURRENT_LIST_DIR}/package/${pc}.pc.in ${PROJECT_BINARY_DIR}/package/${pc}.pc @ONLY)
  install(FILES ${PROJECT_BINARY_DIR}/package/${pc}.pc DESTINATION ${CMAKE_INSTALL_LIBDIR}/pkgconfig COMPONENT dev)
endforeach()

# cpack -G DEB: the three packages, installed under /usr, from a build
# configured with CMAKE_INSTALL_PREFIX=/usr (so the libraries go into the
# multiarch directory, lib/x86_64-linux-gnu) and a second, shared-libraries
# build of the same tree that adds its libraries to the development package:
#   cpack -G DEB -D VU_SHARED_BUILD=<that build>
# (cmake/package/CPackDebian.cmake checks both). Each package's Depends are
# what dpkg-shlibdeps finds its files link, and for the development package
# the -dev packages a program's link needs (libpng and zlib: the static
# libraries and the CMake package ask for them). A program loads the window
# host only when VUPC_HOST=window asks, so only vuscreen-window needs SDL2.
set(CPACK_PACKAGE_NAME vuscreen)
set(CPACK_PACKAGE_VENDOR "VUSCREEN developers")
set(CPACK_PACKAGE_CONTACT "VUSCREEN developers <vuscreen@localhost>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "${PROJECT_DESCRIPTION}")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_DEB_COMPONENT_INSTALL ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_PROJECT_CONFIG_FILE ${CMAKE_CURRENT_LIST_DIR}/package/CPackDebian.cmake)
set(CPACK_VU_INSTALL_PREFIX ${CMAKE_INSTALL_PREFIX})
set(CPACK_VU_LIBDIR ${CMAKE_INSTALL_LIBDIR})

set(CPACK_DEBIAN_DEV_PACKAGE_NAME libvuscreen-dev)
set(CPACK_DEBIAN_DEV_PACKAGE_SECTION libdevel)
set(CPACK_DEBIAN_DEV_PACKAGE_DEPENDS "libpng-dev, zlib1g-dev, libgif-dev")
set(CPACK_DEBIAN_DEV_PACKAGE_SUGGESTS "vuscreen-window (= ${PROJECT_VERSION}), cmake, pkg-config")
set(CPACK_COMPONENT_DEV_DESCRIPTION "${PROJECT_DESCRIPTION}: development files
 The VUSCREEN headers, static and shared libraries, CMake package and
 pkg-config files.")
set(CPACK_DEBIAN_DEMO_PACKAGE_NAME vudemo)
set(CPACK_DEBIAN_DEMO_PACKAGE_SECTION misc)
set(CPACK_DEBIAN_DEMO_PACKAGE_SUGGESTS "vuscreen-window (= ${PROJECT_VERSION})")
set(CPACK_COMPONENT_DEMO_DESCRIPTION "${PROJECT_DESCRIPTION}: the demonstration
 VUDEMO, the library's routines page by page, in a terminal (or a window
 with vuscreen-window).")
set(CPACK_DEBIAN_WINDOW_PACKAGE_NAME vuscreen-window)
set(CPACK_DEBIAN_WINDOW_PACKAGE_SECTION libs)
set(CPACK_COMPONENT_WINDOW_DESCRIPTION "${PROJECT_DESCRIPTION}: the window host
 The module VUSCREEN programs load for VUPC_HOST=window: the emulated PC's
 screen in a window of its own (SDL2).")
set(vu_components dev)
if(TARGET VUDEMO)
  list(APPEND vu_components demo)
endif()
if(VU_WINDOW_HOST)
  list(APPEND vu_components window)
endif()
foreach(component ${vu_components})
  string(TOUPPER ${component} upper)
  install(FILES ${CMAKE_CURRENT_LIST_DIR}/package/debian/copyright
    DESTINATION ${CMAKE_INSTALL_DATADIR}/doc/${CPACK_DEBIAN_${upper}_PACKAGE_NAME} COMPONENT ${component})
endforeach()
include(CPack)
