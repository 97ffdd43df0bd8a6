# CLI11 for cross builds. Debian's libcli11-dev is header-only and so fits any target, but its own
# package file points at /usr/include, which must not be searched when compiling for another
# system (the host's C library headers are there). So the headers are offered through a folder
# in the build tree that holds nothing but a link to /usr/include/CLI.
set(_morvane_cli11_source /usr/include/CLI)
if(NOT EXISTS ${_morvane_cli11_source}/CLI.hpp)
  set(CLI11_FOUND FALSE)
  set(CLI11_NOT_FOUND_MESSAGE "CLI11 headers not found in ${_morvane_cli11_source} (package libcli11-dev)")
  return()
endif()

set(_morvane_cli11_include ${CMAKE_BINARY_DIR}/cross-headers/cli11)
file(MAKE_DIRECTORY ${_morvane_cli11_include})
file(CREATE_LINK ${_morvane_cli11_source} ${_morvane_cli11_include}/CLI SYMBOLIC)

file(STRINGS ${_morvane_cli11_source}/Version.hpp _morvane_cli11_version_line REGEX "define CLI11_VERSION ")
string(REGEX REPLACE ".*\"([0-9.]+)\".*" "\\1" CLI11_VERSION "${_morvane_cli11_version_line}")

if(NOT TARGET CLI11::CLI11)
  add_library(CLI11::CLI11 INTERFACE IMPORTED)
  set_target_properties(CLI11::CLI11 PROPERTIES INTERFACE_INCLUDE_DIRECTORIES ${_morvane_cli11_include})
  # Marked as a system folder so the warnings-as-errors build judges only the project's code.
  set_target_properties(CLI11::CLI11 PROPERTIES INTERFACE_SYSTEM_INCLUDE_DIRECTORIES ${_morvane_cli11_include})
endif()
set(CLI11_FOUND TRUE)
