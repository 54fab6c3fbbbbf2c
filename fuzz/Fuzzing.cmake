# The libFuzzer build (QUELLMARK_FUZZ=ON, clang only): every library is built with
# coverage feedback and the address and undefined-behaviour checks, and the fuzz
# targets in this folder get libFuzzer's driver. Included from the top CMakeLists
# before the libraries are defined, so the flags reach them. The tests, the
# benchmarks and the program are not part of this build.
if(NOT CMAKE_CXX_COMPILER_ID MATCHES "Clang")
    message(FATAL_ERROR "QUELLMARK_FUZZ needs clang (libFuzzer): -DCMAKE_CXX_COMPILER=clang++")
endif()

set(QM_SANITIZERS -fsanitize=address,undefined -fno-sanitize-recover=all -fno-omit-frame-pointer)
add_compile_options(-fsanitize=fuzzer-no-link ${QM_SANITIZERS})
add_link_options(${QM_SANITIZERS})

set(QUELLMARK_BUILD_TESTS OFF)
set(QUELLMARK_BUILD_BENCH OFF)

add_subdirectory(${CMAKE_CURRENT_LIST_DIR} ${CMAKE_BINARY_DIR}/fuzz)
