# SPDX-License-Identifier: MIT
# The Windows zip (cpack -G ZIP in a build for Windows): the static libraries,
# the headers under include/VUSCREEN, the CMake package VUSCREEN (targets
# VUSCREEN::program and VUSCREEN::testing) and VUDEMO.exe. A MinGW-w64 project
# takes it in with CMAKE_PREFIX_PATH naming the unpacked folder.
if(NOT VU_INSTALL)
  return()
endif()
include(CMakePackageConfigHelpers)

set(VU_INCLUDE_DIR ${CMAKE_INSTALL_INCLUDEDIR}/VUSCREEN)
set(VU_CMAKE_DIR ${CMAKE_INSTALL_LIBDIR}/cmake/VUSCREEN)

# Installed name (lib<name>.a) and exported name (VUSCREEN::<name>) of every
# target a program's link reaches.
set(vu_installed
  vuscreen vuscreen library
  adapter_cp437 vuscreen_cp437 cp437
  emulated_pc vuscreen_pc pc
  host_headless vuscreen_headless headless_host
  host_console vuscreen_console console_host
  host_console_core vuscreen_console_core console_core
  host_terminal_render vuscreen_terminal_render terminal_render
  pictures_raster vuscreen_raster raster
  pictures_fonts vuscreen_fonts fonts
  pictures_png vuscreen_png png
  pictures_gif vuscreen_gif gif
  pictures_text vuscreen_text text
  machine_program vuscreen_program machine_program
  machine_testing vuscreen_testing machine_testing)
set(vu_targets adapter_interface vuscreen_program vuscreen_testing)
while(vu_installed)
  list(POP_FRONT vu_installed target output export)
  set_target_properties(${target} PROPERTIES OUTPUT_NAME ${output} EXPORT_NAME ${export})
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
if(TARGET VUDEMO)
  install(TARGETS VUDEMO RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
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
configure_package_config_file(${CMAKE_CURRENT_LIST_DIR}/package/VUSCREENWindowsConfig.cmake.in
  ${PROJECT_BINARY_DIR}/package/VUSCREENConfig.cmake INSTALL_DESTINATION ${VU_CMAKE_DIR})
write_basic_package_version_file(${PROJECT_BINARY_DIR}/package/VUSCREENConfigVersion.cmake
  COMPATIBILITY SameMajorVersion)
install(FILES ${PROJECT_BINARY_DIR}/package/VUSCREENConfig.cmake
  ${PROJECT_BINARY_DIR}/package/VUSCREENConfigVersion.cmake DESTINATION ${VU_CMAKE_DIR})
install(FILES ${PROJECT_SOURCE_DIR}/LICENSE DESTINATION share/doc/vuscreen)

set(CPACK_GENERATOR ZIP)
set(CPACK_PACKAGE_NAME vuscreen)
set(CPACK_PACKAGE_VENDOR "VUSCREEN developers")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "${PROJECT_DESCRIPTION}")
set(CPACK_SYSTEM_NAME windows-x86_64)
include(CPack)
