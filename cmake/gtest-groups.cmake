# GoogleTest programs as CTest tests of several tests each: a Wine process costs about as much
# as a whole group of unit tests, so one process runs a group of whole suites. The tests are
# listed when CTest starts (again only after the program changed), grouped in the listing's
# order and run by tools/gtest-group.sh, which reports every failing test by its name and goes on
# with the rest of a group after a test that crashed.
#
# bview_gtest_groups(TARGET [WINE] [SIZE n] [LOCKED_SUITES suite...] [LOCK name]
#                    [PROPERTIES name value...])
#   WINE: the program runs under tools/wine-run.sh. SIZE: tests a group reaches before it is
#   closed (a larger suite is cut into parts of that size). LOCKED_SUITES ("*" for all) go into
#   groups of their own that take the resource LOCK in turns with every other test holding it.
function(bview_gtest_groups target)
  cmake_parse_arguments(PARSE_ARGV 1 arg "WINE" "SIZE;LOCK" "LOCKED_SUITES;PROPERTIES")
  if(NOT arg_SIZE)
    set(arg_SIZE 40)
  endif()
  set(include_file ${CMAKE_CURRENT_BINARY_DIR}/${target}_groups.cmake)
  file(GENERATE OUTPUT ${include_file} CONTENT
"set(gtg_target [==[${target}]==])
set(gtg_exe [==[$<TARGET_FILE:${target}>]==])
set(gtg_wine [==[${arg_WINE}]==])
set(gtg_size [==[${arg_SIZE}]==])
set(gtg_lock [==[${arg_LOCK}]==])
set(gtg_locked_suites [==[${arg_LOCKED_SUITES}]==])
set(gtg_properties [==[${arg_PROPERTIES}]==])
set(gtg_tools [==[${CMAKE_SOURCE_DIR}/tools]==])
set(gtg_lists [==[${CMAKE_BINARY_DIR}/gtest-lists]==])
include([==[${CMAKE_SOURCE_DIR}/cmake/gtest-groups-ctest.cmake]==])
")
  set_property(DIRECTORY APPEND PROPERTY TEST_INCLUDE_FILES ${include_file})
endfunction()
