# GoogleTest for the Windows cross build.
#
# Debian ships GoogleTest only as Linux libraries, plus its source in
# /usr/src/googletest (package "googletest"). For the mingw build we compile
# that source as static libraries inside our build tree and give them the
# same names find_package(GTest) gives natively, so the test suite in the
# top CMakeLists.txt links GTest::gtest and GTest::gtest_main either way.

if(TARGET GTest::gtest)
  return()
endif()

if(NOT CMAKE_CROSSCOMPILING)
  find_package(GTest REQUIRED)
  return()
endif()

set(TAPSTEP_GOOGLETEST_SOURCE /usr/src/googletest CACHE PATH
    "GoogleTest sources to build for the cross target")
if(NOT EXISTS "${TAPSTEP_GOOGLETEST_SOURCE}/CMakeLists.txt")
  message(FATAL_ERROR
    "GoogleTest sources not found in ${TAPSTEP_GOOGLETEST_SOURCE} (apt-get install googletest)")
endif()

# Static libraries, no install rules, no gtest self-tests. The shared-CRT
# switch only means something to MSVC; it is set so a later MSVC build links
# the same runtime as our code. A function keeps BUILD_SHARED_LIBS local.
function(tapstep_add_googletest)
  set(BUILD_SHARED_LIBS OFF)
  set(BUILD_GMOCK ON CACHE BOOL "" FORCE)
  set(INSTALL_GTEST OFF CACHE BOOL "" FORCE)
  set(gtest_force_shared_crt ON CACHE BOOL "" FORCE)
  set(gtest_build_tests OFF CACHE BOOL "" FORCE)
  set(gtest_build_samples OFF CACHE BOOL "" FORCE)
  set(gmock_build_tests OFF CACHE BOOL "" FORCE)
  add_subdirectory("${TAPSTEP_GOOGLETEST_SOURCE}"
                   "${CMAKE_BINARY_DIR}/_deps/googletest" EXCLUDE_FROM_ALL SYSTEM)
endfunction()
tapstep_add_googletest()

# GoogleTest 1.12 makes these aliases itself; older sources do not.
foreach(lib gtest gtest_main gmock gmock_main)
  if(NOT TARGET GTest::${lib})
    add_library(GTest::${lib} ALIAS ${lib})
  endif()
endforeach()
