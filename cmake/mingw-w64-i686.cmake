# Cross-building the core, the tool and their tests for 32-bit Windows with
# Debian's MinGW-w64 (the POSIX-threads flavour: std::thread needs it).
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86)
set(EBOOK_MINGW_TRIPLET i686-w64-mingw32 CACHE STRING "")
include(${CMAKE_CURRENT_LIST_DIR}/mingw-w64-common.cmake)
