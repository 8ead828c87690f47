# Installing and packaging: the headers under <prefix>/include/VUSCREEN, the
# libraries, the CMake package VUSCREEN (targets VUSCREEN::program and
# VUSCREEN::testing), pkg-config files (vuscreen, vuscreen-testing), VUDEMO,
# and a Debian package of all of it (cpack -G DEB).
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

install(TARGETS ${vu_targets} EXPORT VUSCREENTargets
  ARCHIVE DESTINATION ${CMAKE_INSTALL_LIBDIR}
  LIBRARY DESTINATION ${CMAKE_INSTALL_LIBDIR}
  RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR}
  INCLUDES DESTINATION ${VU_INCLUDE_DIR})
# The demonstration finds the shared libraries from where it is installed.
file(RELATIVE_PATH vu_bin_to_lib ${CMAKE_INSTALL_FULL_BINDIR} ${CMAKE_INSTALL_FULL_LIBDIR})
if(TARGET VUDEMO)
  set_target_properties(VUDEMO PROPERTIES INSTALL_RPATH "$ORIGIN/${vu_bin_to_lib};$ORIGIN/${vu_bin_to_lib}/vuscreen")
  install(TARGETS VUDEMO RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
endif()

# The window host's module (VUPC_HOST=window loads it), in a folder of its
# own; every program the package links gets that folder as a run path, so
# the module is found wherever the prefix lies.
if(VU_WINDOW_HOST)
  install(TARGETS window_module LIBRARY DESTINATION ${CMAKE_INSTALL_LIBDIR}/vuscreen)
  set_property(TARGET vuscreen_program APPEND PROPERTY INTERFACE_LINK_OPTIONS
    "$<INSTALL_INTERFACE:LINKER:-rpath,$<INSTALL_PREFIX>/${CMAKE_INSTALL_LIBDIR}/vuscreen>")
  set_property(TARGET machine_program PROPERTY INSTALL_RPATH "$ORIGIN;$ORIGIN/vuscreen")
endif()

# Headers: the chief header, the adapter interface, and what a test program
# needs to make a headless PC and look at it.
install(FILES ${PROJECT_SOURCE_DIR}/VUSCREEN/VUSCREEN DESTINATION ${VU_INCLUDE_DIR})
install(FILES ${PROJECT_BINARY_DIR}/include/vuscreen/Version.h DESTINATION ${VU_INCLUDE_DIR}/vuscreen)
install(DIRECTORY ${PROJECT_SOURCE_DIR}/adapter/include/adapter ${PROJECT_SOURCE_DIR}/pc/include/pc
  DESTINATION ${VU_INCLUDE_DIR} FILES_MATCHING PATTERN "*.h")
install(DIRECTORY ${PROJECT_SOURCE_DIR}/pictures/raster/include/pictures ${PROJECT_SOURCE_DIR}/pictures/png/include/pictures
  ${PROJECT_SOURCE_DIR}/pictures/text/include/pictures
  ${PROJECT_SOURCE_DIR}/hosts/headless/include/hosts
  ${PROJECT_SOURCE_DIR}/machine/include/machine
  DESTINATION ${VU_INCLUDE_DIR} FILES_MATCHING PATTERN "*.h")

install(EXPORT VUSCREENTargets NAMESPACE VUSCREEN:: DESTINATION ${VU_CMAKE_DIR})
configure_package_config_file(${CMAKE_CURRENT_LIST_DIR}/package/VUSCREENConfig.cmake.in
  ${PROJECT_BINARY_DIR}/package/VUSCREENConfig.cmake INSTALL_DESTINATION ${VU_CMAKE_DIR})
write_basic_package_version_file(${PROJECT_BINARY_DIR}/package/VUSCREENConfigVersion.cmake
  COMPATIBILITY SameMajorVersion)
install(FILES ${PROJECT_BINARY_DIR}/package/VUSCREENConfig.cmake
  ${PROJECT_BINARY_DIR}/package/VUSCREENConfigVersion.cmake DESTINATION ${VU_CMAKE_DIR})

# pkg-config files find the prefix from where they lie, so an installed tree
# can move (a scratch root, a Debian package unpacked anywhere).
string(REGEX REPLACE "[^/]+" ".." VU_PC_UP "${CMAKE_INSTALL_LIBDIR}/pkgconfig")
foreach(pc vuscreen vuscreen-testing)
  configure_file(${CMAKE_CURRENT_LIST_DIR}/package/${pc}.pc.in ${PROJECT_BINARY_DIR}/package/${pc}.pc @ONLY)
  install(FILES ${PROJECT_BINARY_DIR}/package/${pc}.pc DESTINATION ${CMAKE_INSTALL_LIBDIR}/pkgconfig)
endforeach()

# cpack -G DEB: one package with everything (a development package and the
# demonstration), installed under /usr.
set(CPACK_PACKAGE_NAME vuscreen)
set(CPACK_PACKAGE_VENDOR "VUSCREEN developers")
set(CPACK_PACKAGE_CONTACT "VUSCREEN developers <vuscreen@localhost>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "${PROJECT_DESCRIPTION}")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION libdevel)
# VUDEMO needs the run-time libraries; a program built on the static libraries
# links libpng, zlib and giflib itself. SDL2 only for the window host's
# module, which is loaded when VUPC_HOST=window asks.
set(CPACK_DEBIAN_PACKAGE_DEPENDS "libc6, libstdc++6, libgcc-s1, libpng16-16, zlib1g, libgif7, libpng-dev, zlib1g-dev, libgif-dev")
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "libsdl2-2.0-0")
set(CPACK_DEBIAN_PACKAGE_SUGGESTS "cmake, pkg-config")
install(FILES ${CMAKE_CURRENT_LIST_DIR}/package/debian/copyright DESTINATION ${CMAKE_INSTALL_DATADIR}/doc/vuscreen)
include(CPack)
