# Cross-compiling for 64-bit Windows with Debian's MinGW-w64 (the posix thread model, which
# C++'s std::thread and Qt need). Used for Qt's own Windows build and for Quarvento's.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)

set(QUARVENTO_MINGW x86_64-w64-mingw32)
set(CMAKE_C_COMPILER ${QUARVENTO_MINGW}-gcc-posix)
set(CMAKE_CXX_COMPILER ${QUARVENTO_MINGW}-g++-posix)
set(CMAKE_RC_COMPILER ${QUARVENTO_MINGW}-windres)
set(CMAKE_AR ${QUARVENTO_MINGW}-gcc-ar-posix CACHE FILEPATH "")
set(CMAKE_RANLIB ${QUARVENTO_MINGW}-gcc-ranlib-posix CACHE FILEPATH "")

# Libraries and headers come from the MinGW sysroot and the prefixes given in
# CMAKE_PREFIX_PATH/CMAKE_FIND_ROOT_PATH; programs from the build machine.
list(APPEND CMAKE_FIND_ROOT_PATH /usr/${QUARVENTO_MINGW})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE BOTH)
