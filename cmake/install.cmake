# What `cmake --install` puts into a prefix: the library with its soname links, the public
# headers under include/render_engine, a CMake package (render_engineConfig.cmake, a version
# file, the imported target render_engine::render_engine) and render_engine.pc.
include(GNUInstallDirs)
include(CMakePackageConfigHelpers)

# The public headers: those declaring something exported, and every header they include.
function(collect_public_headers result)
  set(root ${CMAKE_SOURCE_DIR}/jni/filters)
  file(GLOB candidates ${root}/common/*.h ${root}/engine/*.h ${root}/cpu/*.h ${root}/gles/*.h ${root}/lattice/*.h
    ${root}/tables/*.h)
  set(queue)
  foreach(header ${candidates})
    file(STRINGS ${header} marks REGEX "RE_EXPORT")
    if(marks)
      list(APPEND queue ${header})
    endif()
  endforeach()
  set(found)
  while(queue)
    list(POP_FRONT queue header)
    if(header IN_LIST found)
      continue()
    endif()
    list(APPEND found ${header})
    file(STRINGS ${header} includes REGEX "^#include \"[^\"]+\"")
    foreach(line ${includes})
      string(REGEX REPLACE "^#include \"([^\"]+)\".*" "\\1" included "${line}")
      if(EXISTS ${root}/${included})
        list(APPEND queue ${root}/${included})
      endif()
    endforeach()
  endwhile()
  set(${result} ${found} PARENT_SCOPE)
endfunction()

collect_public_headers(RENDER_ENGINE_PUBLIC_HEADERS)
foreach(header ${RENDER_ENGINE_PUBLIC_HEADERS})
  file(RELATIVE_PATH relative ${CMAKE_SOURCE_DIR}/jni/filters ${header})
  get_filename_component(folder ${relative} DIRECTORY)
  install(FILES ${header} DESTINATION ${CMAKE_INSTALL_INCLUDEDIR}/render_engine/${folder})
endforeach()

target_include_directories(render_engine INTERFACE $<INSTALL_INTERFACE:${CMAKE_INSTALL_INCLUDEDIR}/render_engine>)
# The desktop stand-in for the platform services lies beside the library.
set_target_properties(render_engine PROPERTIES INSTALL_RPATH "$ORIGIN")
install(TARGETS render_engine EXPORT render_engineTargets
  LIBRARY DESTINATION ${CMAKE_INSTALL_LIBDIR})
if(TARGET render_engine_platform)
  install(TARGETS render_engine_platform LIBRARY DESTINATION ${CMAKE_INSTALL_LIBDIR})
endif()

set(config_dir ${CMAKE_INSTALL_LIBDIR}/cmake/render_engine)
install(EXPORT render_engineTargets NAMESPACE render_engine:: DESTINATION ${config_dir})
configure_package_config_file(${CMAKE_CURRENT_LIST_DIR}/render_engineConfig.cmake.in
  ${CMAKE_BINARY_DIR}/render_engineConfig.cmake INSTALL_DESTINATION ${config_dir})
write_basic_package_version_file(${CMAKE_BINARY_DIR}/render_engineConfigVersion.cmake
  COMPATIBILITY SameMajorVersion)
install(FILES ${CMAKE_BINARY_DIR}/render_engineConfig.cmake ${CMAKE_BINARY_DIR}/render_engineConfigVersion.cmake
  DESTINATION ${config_dir})

# The prefix as seen from the .pc file, so that the installed tree may move.
set(RENDER_ENGINE_PC_PREFIX "\${pcfiledir}")
string(REPLACE "/" ";" pc_dir_parts "${CMAKE_INSTALL_LIBDIR}/pkgconfig")
foreach(part ${pc_dir_parts})
  string(APPEND RENDER_ENGINE_PC_PREFIX "/..")
endforeach()
# The installed headers of a GL build include the GLES 2.0 headers.
set(RENDER_ENGINE_PC_REQUIRES "")
if(RENDER_ENGINE_GL)
  set(RENDER_ENGINE_PC_REQUIRES "Requires: glesv2")
endif()
configure_file(${CMAKE_CURRENT_LIST_DIR}/render_engine.pc.in ${CMAKE_BINARY_DIR}/render_engine.pc @ONLY)
install(FILES ${CMAKE_BINARY_DIR}/render_engine.pc DESTINATION ${CMAKE_INSTALL_LIBDIR}/pkgconfig)
