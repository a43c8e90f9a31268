# macOS x86-64 cross build of the plug-in library only (tapstep.xlib).
#
#   cmake -S . -B build-mac -G Ninja -DCMAKE_TOOLCHAIN_FILE=cmake/toolchain-macos.cmake
#
# No macOS SDK exists here. The plug-in is freestanding, so clang's own
# stddef.h/stdint.h/float.h are all it includes, and it links against our
# text stub cmake/macos/libSystem.tbd. Programs (host, tests) cannot be built
# in this configuration: there is no libc and no C++ library for them.
#
# CMake's Darwin platform files are used as they are: the clang driver links
# a MODULE library with -bundle, and with -fuse-ld=lld it runs ld64.lld,
# which finds -lSystem as libSystem.tbd in the stub folder. Set
#   set_target_properties(tapstep PROPERTIES PREFIX "" SUFFIX ".xlib")
# on the target (CMAKE_SHARED_MODULE_SUFFIX here would be overwritten by
# Darwin.cmake).

set(CMAKE_SYSTEM_NAME Darwin)
set(CMAKE_SYSTEM_PROCESSOR x86_64)
# Keeps Darwin-Initialize.cmake from asking sw_vers/xcrun for a host SDK.
set(CMAKE_SYSTEM_VERSION 19.0)
set(CMAKE_OSX_ARCHITECTURES x86_64 CACHE STRING "")
set(CMAKE_OSX_DEPLOYMENT_TARGET 10.15 CACHE STRING "")
set(CMAKE_OSX_SYSROOT "" CACHE PATH "")

set(TAPSTEP_MACOS_TARGET x86_64-apple-macos10.15)
set(CMAKE_C_COMPILER   clang-14)
set(CMAKE_CXX_COMPILER clang++-14)
set(CMAKE_C_COMPILER_TARGET   ${TAPSTEP_MACOS_TARGET})
set(CMAKE_CXX_COMPILER_TARGET ${TAPSTEP_MACOS_TARGET})
set(CMAKE_AR     /usr/bin/llvm-ar-14 CACHE FILEPATH "")
set(CMAKE_RANLIB /usr/bin/llvm-ranlib-14 CACHE FILEPATH "")
# Only used by install(); there is no Mac tool here and nothing is installed.
set(CMAKE_INSTALL_NAME_TOOL /bin/true CACHE FILEPATH "")

# The compiler checks would link a program, which needs a real libSystem.
set(CMAKE_TRY_COMPILE_TARGET_TYPE STATIC_LIBRARY)

set(TAPSTEP_MACOS_STUBS "${CMAKE_CURRENT_LIST_DIR}/macos")
set(CMAKE_MODULE_LINKER_FLAGS_INIT
    "-fuse-ld=lld -nostdlib++ -L${TAPSTEP_MACOS_STUBS} -Wl,-undefined,error -Wl,-dead_strip")
set(CMAKE_SHARED_LINKER_FLAGS_INIT "${CMAKE_MODULE_LINKER_FLAGS_INIT}")

# Nothing of the build machine may leak in.
set(CMAKE_FIND_ROOT_PATH "${TAPSTEP_MACOS_STUBS}")
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)
