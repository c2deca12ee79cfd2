# Cross-building the core, the tool and their tests for 32-bit Windows with
# Debian's MinGW-w64 (the POSIX-threads flavour: std::thread needs it).
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86)
set(EBOOK_MINGW_TRIPLET i686-w64-mingw32 CACHE STRING "")
include(${CMAKE_CURRENT_LIST_DIR}/mingw-w64-common.cmake)
# Room above 2 GiB on a 64-bit Windows, so that a book larger than about
# 1 GiB still finds space to be mapped while it is indexed.
string(APPEND CMAKE_EXE_LINKER_FLAGS_INIT " -Wl,--large-address-aware")
