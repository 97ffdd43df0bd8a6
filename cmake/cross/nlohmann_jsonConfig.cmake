# nlohmann/json for cross builds. Debian's nlohmann-json3-dev is header-only and so fits any
# target, but its own package file points at /usr/include, which must not be searched when
# compiling for another system (the host's C library headers are there). So the headers are
# offered through a folder in the build tree that holds nothing but a link to
# /usr/include/nlohmann.
set(_morvane_json_source /usr/include/nlohmann)
if(NOT EXISTS ${_morvane_json_source}/json.hpp)
  set(nlohmann_json_FOUND FALSE)
  set(nlohmann_json_NOT_FOUND_MESSAGE
      "nlohmann/json headers not found in ${_morvane_json_source} (package nlohmann-json3-dev)")
  return()
endif()

set(_morvane_json_include ${CMAKE_BINARY_DIR}/cross-headers/nlohmann_json)
file(MAKE_DIRECTORY ${_morvane_json_include})
file(CREATE_LINK ${_morvane_json_source} ${_morvane_json_include}/nlohmann SYMBOLIC)

file(STRINGS ${_morvane_json_source}/detail/abi_macros.hpp _morvane_json_version_lines
     REGEX "define NLOHMANN_JSON_VERSION_(MAJOR|MINOR|PATCH) ")
set(nlohmann_json_VERSION "")
foreach(_morvane_json_line ${_morvane_json_version_lines})
  string(REGEX REPLACE ".* ([0-9]+).*" "\\1" _morvane_json_part "${_morvane_json_line}")
  string(APPEND nlohmann_json_VERSION "${_morvane_json_part}.")
endforeach()
string(REGEX REPLACE "\\.$" "" nlohmann_json_VERSION "${nlohmann_json_VERSION}")

if(NOT TARGET nlohmann_json::nlohmann_json)
  add_library(nlohmann_json::nlohmann_json INTERFACE IMPORTED)
  set_target_properties(nlohmann_json::nlohmann_json PROPERTIES INTERFACE_INCLUDE_DIRECTORIES ${_morvane_json_include})
  # Marked as a system folder so the warnings-as-errors build judges only the project's code.
  set_target_properties(nlohmann_json::nlohmann_json PROPERTIES
                        INTERFACE_SYSTEM_INCLUDE_DIRECTORIES ${_morvane_json_include})
endif()
set(nlohmann_json_FOUND TRUE)
