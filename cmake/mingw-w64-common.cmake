set(CMAKE_C_COMPILER ${EBOOK_MINGW_TRIPLET}-gcc-posix)
set(CMAKE_CXX_COMPILER ${EBOOK_MINGW_TRIPLET}-g++-posix)
set(CMAKE_RC_COMPILER ${EBOOK_MINGW_TRIPLET}-windres)
set(CMAKE_FIND_ROOT_PATH /usr/${EBOOK_MINGW_TRIPLET})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)
# No MinGW DLLs beside the programs: the C and C++ runtimes, winpthread and
# zlib are linked in.
set(CMAKE_EXE_LINKER_FLAGS_INIT "-static")
set(ZLIB_USE_STATIC_LIBS ON)
# GCC 12's -Wrestrict reports overlaps that cannot happen in std::string's
# operator+ when it inlines for a 32-bit target (GCC bug 105329).
set(CMAKE_CXX_FLAGS_INIT "-Wno-restrict")
# ctest runs the test programs under Wine.
set(CMAKE_CROSSCOMPILING_EMULATOR wine)
