# The installed package: headers under include/vexlang/, the static libraries,
# a CMake config package (find_package(Vexlang 0.2 CONFIG) gives Vexlang::rtl,
# Vexlang::engine, Vexlang::frontend, Vexlang::libraries and, when Qt was found,
# Vexlang::editor_model and Vexlang::editor), a pkg-config file, the programs
# and the manual page.
#
# Installed headers keep the tree's layout (engine/vx_script.h, rtl/vx_string.h)
# because they include one another by those paths; consumers get both
# include/ (for <vexlang/vexlang.h>) and include/vexlang/ on their path.
#
# The libraries register their modules from static initialisers that nothing
# refers to, so Vexlang::libraries links its archive whole: a consumer that
# links it sees the system and classes libraries in every global unit.
include(GNUInstallDirs)
include(CMakePackageConfigHelpers)

set(VX_INSTALL_CMAKEDIR ${CMAKE_INSTALL_LIBDIR}/cmake/Vexlang)
set(VX_INSTALL_INCLUDEDIR ${CMAKE_INSTALL_INCLUDEDIR}/vexlang)

# Every target of the package: the tree's name, the name consumers use after Vexlang::.
set(vx_package_targets vx_rtl=rtl vx_engine=engine vx_frontend=frontend vx_libraries=libraries_archive
    vx_libraries_whole=libraries)
if(TARGET vx_editor_model)
  list(APPEND vx_package_targets vx_editor_model=editor_model)
endif()
if(TARGET vx_editor)
  list(APPEND vx_package_targets vx_editor=editor)
endif()

set(vx_export_targets)
foreach(pair IN LISTS vx_package_targets)
  string(REPLACE "=" ";" pair "${pair}")
  list(GET pair 0 target)
  list(GET pair 1 name)
  set_target_properties(${target} PROPERTIES EXPORT_NAME ${name})
  get_target_property(type ${target} TYPE)
  if(NOT type STREQUAL "INTERFACE_LIBRARY")
    set_target_properties(${target} PROPERTIES OUTPUT_NAME vexlang_${name})
  endif()
  list(APPEND vx_export_targets ${target})
  add_library(Vexlang::${name} ALIAS ${target})
endforeach()
# The archive's own name, without the "_archive" the whole-archive wrapper needs.
set_target_properties(vx_libraries PROPERTIES OUTPUT_NAME vexlang_libraries)
# Installed, the whole-archive wrapper names the archive by its exported name.
set_property(TARGET vx_libraries_whole PROPERTY INTERFACE_LINK_LIBRARIES
  "$<BUILD_INTERFACE:$<LINK_LIBRARY:WHOLE_ARCHIVE,vx_libraries>>"
  "$<INSTALL_INTERFACE:$<LINK_LIBRARY:WHOLE_ARCHIVE,Vexlang::libraries_archive>>")

# Every library sees the version header and, once installed, the include folders.
target_include_directories(vx_rtl PUBLIC
  $<BUILD_INTERFACE:${PROJECT_SOURCE_DIR}/include>
  $<BUILD_INTERFACE:${PROJECT_BINARY_DIR}/include>
  $<INSTALL_INTERFACE:${CMAKE_INSTALL_INCLUDEDIR}>
  $<INSTALL_INTERFACE:${VX_INSTALL_INCLUDEDIR}>)
configure_file(${PROJECT_SOURCE_DIR}/include/vexlang/vx_version.h.in
               ${PROJECT_BINARY_DIR}/include/vexlang/vx_version.h @ONLY)

install(TARGETS ${vx_export_targets} EXPORT VexlangTargets
  ARCHIVE DESTINATION ${CMAKE_INSTALL_LIBDIR}
  LIBRARY DESTINATION ${CMAKE_INSTALL_LIBDIR})
install(EXPORT VexlangTargets NAMESPACE Vexlang:: DESTINATION ${VX_INSTALL_CMAKEDIR})

# Headers: the umbrella, the version, and every header of the installed layers.
install(FILES ${PROJECT_SOURCE_DIR}/include/vexlang/vexlang.h ${PROJECT_BINARY_DIR}/include/vexlang/vx_version.h
        DESTINATION ${VX_INSTALL_INCLUDEDIR})
set(vx_header_dirs rtl engine frontend libraries)
if(TARGET vx_editor_model)
  list(APPEND vx_header_dirs editor)
endif()
foreach(dir IN LISTS vx_header_dirs)
  install(DIRECTORY ${PROJECT_SOURCE_DIR}/${dir}/ DESTINATION ${VX_INSTALL_INCLUDEDIR}/${dir}
          FILES_MATCHING PATTERN "*.h" PATTERN "tools" EXCLUDE)
endforeach()

# The config package; its dependencies are found again in the consumer.
set(VX_PACKAGE_HAS_EDITOR OFF)
if(TARGET vx_editor)
  set(VX_PACKAGE_HAS_EDITOR ON)
endif()
configure_package_config_file(${PROJECT_SOURCE_DIR}/cmake/VexlangConfig.cmake.in
  ${PROJECT_BINARY_DIR}/VexlangConfig.cmake INSTALL_DESTINATION ${VX_INSTALL_CMAKEDIR})
write_basic_package_version_file(${PROJECT_BINARY_DIR}/VexlangConfigVersion.cmake
  COMPATIBILITY SameMinorVersion)
install(FILES ${PROJECT_BINARY_DIR}/VexlangConfig.cmake ${PROJECT_BINARY_DIR}/VexlangConfigVersion.cmake
        DESTINATION ${VX_INSTALL_CMAKEDIR})

# pkg-config, for builds without CMake. The file finds the prefix from its own
# folder (one ".." per component of lib/pkgconfig).
string(REGEX REPLACE "[^/]+" ".." VX_PC_UP "${CMAKE_INSTALL_LIBDIR}/pkgconfig")
configure_file(${PROJECT_SOURCE_DIR}/cmake/vexlang.pc.in ${PROJECT_BINARY_DIR}/vexlang.pc @ONLY)
install(FILES ${PROJECT_BINARY_DIR}/vexlang.pc DESTINATION ${CMAKE_INSTALL_LIBDIR}/pkgconfig)

# The programs and the manual page.
install(TARGETS vexlang RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
if(TARGET vexlang-host)
  install(TARGETS vexlang-host RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
endif()
install(FILES ${PROJECT_SOURCE_DIR}/docs/vexlang.1 DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
