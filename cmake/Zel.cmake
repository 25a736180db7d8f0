# Helpers that turn a folder into a library or a test program. Sources are found by
# glob, so adding a file to a folder needs no change to the build files.

# zel_add_library(<name> <folder> [DEPS <targets...>])
# Every .cpp below <folder> goes into the static library <name>; a folder without
# sources yet gives an interface library that only forwards its dependencies.
function(zel_add_library name dir)
  cmake_parse_arguments(A "" "" "DEPS" ${ARGN})
  file(GLOB_RECURSE srcs CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/${dir}/*.cpp)
  if(srcs)
    add_library(${name} STATIC ${srcs})
    target_include_directories(${name} PUBLIC ${CMAKE_SOURCE_DIR})
    target_link_libraries(${name} PUBLIC ${A_DEPS})
  else()
    add_library(${name} INTERFACE)
    target_include_directories(${name} INTERFACE ${CMAKE_SOURCE_DIR})
    target_link_libraries(${name} INTERFACE ${A_DEPS})
  endif()
endfunction()

# zel_add_test(<name> <folder> [LIBS <targets...>])
# One GoogleTest program from every .cpp below <folder>, registered with CTest.
function(zel_add_test name dir)
  cmake_parse_arguments(A "" "SHARDS" "LIBS" ${ARGN})
  file(GLOB_RECURSE srcs CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/${dir}/*.cpp)
  if(NOT srcs)
    return()
  endif()
  add_executable(${name} ${srcs})
  target_link_libraries(${name} PRIVATE zel_testmain ${A_LIBS} GTest::gtest)
  set(env "QT_QPA_PLATFORM=offscreen:configfile=${ZEL_OFFSCREEN_CONFIG};SDL_AUDIODRIVER=dummy;ZEL_TEST_DATA=${CMAKE_BINARY_DIR}/testdata;LSAN_OPTIONS=suppressions=${CMAKE_SOURCE_DIR}/tests/lsan.supp:print_suppressions=0;UBSAN_OPTIONS=print_stacktrace=1")
  if(NOT A_SHARDS OR A_SHARDS LESS 2)
    add_test(NAME ${name} COMMAND ${name})
    set_tests_properties(${name} PROPERTIES ENVIRONMENT "${env}" TIMEOUT 600)
    return()
  endif()
  # A large program runs as several CTest entries, each a share of its tests (GoogleTest
  # sharding), so that they run side by side and each stays well inside the time limit on a
  # busy machine. GoogleTest deals the tests out in turn in the order the program lists them,
  # so the rows of one table spread over every shard and a new test file joins by itself;
  # a shard costs one more start of the program (about two seconds of CPU under the
  # sanitizers), where another program would cost another link.
  math(EXPR last "${A_SHARDS} - 1")
  foreach(i RANGE ${last})
    add_test(NAME ${name}_${i} COMMAND ${name})
    set_tests_properties(${name}_${i} PROPERTIES
      ENVIRONMENT "${env};GTEST_TOTAL_SHARDS=${A_SHARDS};GTEST_SHARD_INDEX=${i}" TIMEOUT 600)
  endforeach()
endfunction()
