# Cross-building the core, the tool and their tests for 64-bit Windows.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR AMD64)
set(EBOOK_MINGW_TRIPLET x86_64-w64-mingw32 CACHE STRING "")
include(${CMAKE_CURRENT_LIST_DIR}/mingw-w64-common.cmake)
