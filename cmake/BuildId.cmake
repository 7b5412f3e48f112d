# The build id that replays carry: the version label and a digest of everything that decides how
# a game plays (the game's sources, the build configuration, the compiler and its options), so a
# replay is played only by a build that plays it the same.
#
# Included: ufocat_build_id(target dirs...) adds a target that brings generated/BuildId.h up to
# date before every build. As a script (-P): computes the id and rewrites the header only when it
# changed, so nothing is rebuilt for nothing.
if(CMAKE_SCRIPT_MODE_FILE)
  file(STRINGS ${LIST_FILE} _files)
  set(_all "${SALT}")
  foreach(_f ${_files})
    file(SHA256 ${_f} _h)
    string(APPEND _all "${_f}=${_h};")
  endforeach()
  string(SHA256 _digest "${_all}")
  string(SUBSTRING ${_digest} 0 12 _short)
  set(_text "// Made by cmake/BuildId.cmake at every build. Do not edit.\n#pragma once\n\nnamespace buildconfig {\ninline constexpr const char* kBuildId = \"${VERSION}-${_short}\";\n}  // namespace buildconfig\n")
  if(EXISTS ${OUT})
    file(READ ${OUT} _old)
  else()
    set(_old "")
  endif()
  if(NOT _old STREQUAL _text)
    file(WRITE ${OUT} "${_text}")
  endif()
  return()
endif()

function(ufocat_build_id target root)
  set(_files)
  foreach(dir ${ARGN})
    file(GLOB_RECURSE _d CONFIGURE_DEPENDS ${root}/${dir}/*.cpp ${root}/${dir}/*.h)
    list(APPEND _files ${_d})
  endforeach()
  list(SORT _files)
  # The configuration's own header holds the flags and texts of the build.
  list(APPEND _files ${CMAKE_BINARY_DIR}/generated/BuildConfig.h)
  string(REPLACE ";" "\n" _lines "${_files}")
  set(_list ${CMAKE_BINARY_DIR}/generated/BuildIdSources.txt)
  file(WRITE ${_list}.new "${_lines}\n")
  configure_file(${_list}.new ${_list} COPYONLY)
  set(_salt "${CMAKE_CXX_COMPILER_ID} ${CMAKE_CXX_COMPILER_VERSION} ${CMAKE_BUILD_TYPE} ${CMAKE_CXX_FLAGS} sanitize=${UFOCAT_SANITIZE}")
  add_custom_target(${target}
    COMMAND ${CMAKE_COMMAND} -DLIST_FILE=${_list} -DOUT=${CMAKE_BINARY_DIR}/generated/BuildId.h
            "-DSALT=${_salt}" -DVERSION=${UFOCAT_VERSION_STRING} -P ${root}/cmake/BuildId.cmake
    BYPRODUCTS ${CMAKE_BINARY_DIR}/generated/BuildId.h
    COMMENT "Build id"
    VERBATIM)
endfunction()
