# Cross build for 64-bit Windows with Debian's MinGW-w64 (package g++-mingw-w64-x86-64-posix).
# The posix thread flavour is the one whose libstdc++ has std::thread and std::filesystem complete;
# its long double is the x87 80-bit type the geometry and the translation need.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)

set(MORVANE_MINGW_PREFIX x86_64-w64-mingw32)
set(CMAKE_C_COMPILER ${MORVANE_MINGW_PREFIX}-gcc-posix)
set(CMAKE_CXX_COMPILER ${MORVANE_MINGW_PREFIX}-g++-posix)
set(CMAKE_RC_COMPILER ${MORVANE_MINGW_PREFIX}-windres)

set(CMAKE_FIND_ROOT_PATH /usr/${MORVANE_MINGW_PREFIX})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

# Self-contained executables: no MinGW runtime DLLs to ship beside them.
set(CMAKE_EXE_LINKER_FLAGS_INIT "-static -static-libgcc -static-libstdc++")

# Lets ctest and gtest_discover_tests run the .exe files on this Linux host. Wine stays quiet and
# uses its own prefix (MORVANE_WINEPREFIX, set by the windows preset) instead of ~/.wine.
find_program(MORVANE_WINE NAMES wine64 PATHS /usr/lib/wine NO_DEFAULT_PATH)
if(NOT MORVANE_WINE)
  find_program(MORVANE_WINE NAMES wine64 wine)
endif()
if(MORVANE_WINE AND NOT DEFINED CMAKE_CROSSCOMPILING_EMULATOR)
  if(MORVANE_WINEPREFIX)
    set(CMAKE_CROSSCOMPILING_EMULATOR env WINEDEBUG=-all WINEPREFIX=${MORVANE_WINEPREFIX} ${MORVANE_WINE})
  else()
    set(CMAKE_CROSSCOMPILING_EMULATOR env WINEDEBUG=-all ${MORVANE_WINE})
  endif()
endif()
