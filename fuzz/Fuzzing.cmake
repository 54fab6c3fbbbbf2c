# The libFuzzer build (QUELLMARK_FUZZ=ON, clang only), configured by the preset
# "fuzz" (CMakePresets.json), which gives every library coverage feedback and the
# address and undefined-behaviour checks; the fuzz targets in this folder get
# libFuzzer's driver. The tests, the benchmarks and the program are not part of
# this build.
if(NOT CMAKE_CXX_COMPILER_ID MATCHES "Clang")
    message(FATAL_ERROR "QUELLMARK_FUZZ needs clang (libFuzzer): cmake --preset fuzz")
endif()
if(NOT CMAKE_CXX_FLAGS MATCHES "fuzzer-no-link")
    message(FATAL_ERROR "QUELLMARK_FUZZ needs the fuzzing flags: cmake --preset fuzz")
endif()

set(QUELLMARK_BUILD_TESTS OFF)
set(QUELLMARK_BUILD_BENCH OFF)

add_subdirectory(${CMAKE_CURRENT_LIST_DIR} ${CMAKE_BINARY_DIR}/fuzz)
