# Tests: one executable per room. Each tests/ folder of a room adds its *.cpp to the room's
# executable, so a new test file needs no CMake change and a build links few test programs (the
# sanitizer's links are slow). ctest runs each program in QOR_TEST_SHARDS shards, one process a
# shard: a test's own process would spend far longer starting than testing. A failing shard's output
# names the tests that failed.
#
#   qor_tests(ROOM [LIBS targets...] [DEPENDS targets...] [INCLUDES dirs...] [DEFINITIONS defs...])
#
# adds ${CMAKE_CURRENT_SOURCE_DIR}/tests/*.cpp to ROOM_tests, which runs on the test desktop and
# gtest_main. LIBS and INCLUDES serve the whole executable, DEFINITIONS only this folder's sources,
# DEPENDS names the modules its tests load, built before it runs.
set(QOR_TEST_SHARDS 4 CACHE STRING "Processes each room's test program is split into")

function(qor_tests room)
  cmake_parse_arguments(ARG "" "" "LIBS;DEPENDS;INCLUDES;DEFINITIONS" ${ARGN})
  set(target ${room}_tests)
  file(GLOB sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/tests/*.cpp)
  if(NOT TARGET ${target})
    add_executable(${target})
    target_link_libraries(${target} PRIVATE platform_testing GTest::gtest_main)
    foreach(shard RANGE 1 ${QOR_TEST_SHARDS})
      math(EXPR index "${shard} - 1")
      add_test(NAME ${target}/${shard} COMMAND ${target} --gtest_brief=1)
      set_tests_properties(${target}/${shard} PROPERTIES TIMEOUT 900
        ENVIRONMENT "GTEST_TOTAL_SHARDS=${QOR_TEST_SHARDS};GTEST_SHARD_INDEX=${index}")
    endforeach()
  endif()
  target_sources(${target} PRIVATE ${sources})
  target_include_directories(${target} PRIVATE ${CMAKE_CURRENT_SOURCE_DIR}/tests ${ARG_INCLUDES})
  if(ARG_LIBS)
    target_link_libraries(${target} PRIVATE ${ARG_LIBS})
  endif()
  if(ARG_DEPENDS)
    add_dependencies(${target} ${ARG_DEPENDS})
  endif()
  # Kept off the other sources: a definition holding a path of this clone would make all of them
  # miss the compiler cache in another clone.
  if(ARG_DEFINITIONS)
    set_source_files_properties(${sources} TARGET_DIRECTORY ${target}
      PROPERTIES COMPILE_DEFINITIONS "${ARG_DEFINITIONS}")
  endif()
endfunction()
