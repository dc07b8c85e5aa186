# The -posix compilers: the plain ones have no std::thread or std::mutex.
set(CMAKE_C_COMPILER ${BVIEW_TRIPLE}-gcc-posix)
set(CMAKE_CXX_COMPILER ${BVIEW_TRIPLE}-g++-posix)
set(CMAKE_RC_COMPILER ${BVIEW_TRIPLE}-windres)
set(CMAKE_FIND_ROOT_PATH /usr/${BVIEW_TRIPLE})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
# Tests run under Wine, in the prefix that tools/run-tests.sh prepares.
set(CMAKE_CROSSCOMPILING_EMULATOR ${CMAKE_CURRENT_LIST_DIR}/../tools/wine-run.sh)
