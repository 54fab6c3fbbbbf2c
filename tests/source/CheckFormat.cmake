# The formatting check: clang-format --dry-run -Werror (the repository's
# .clang-format) over every C++ file of the source tree.
#   cmake -DSOURCE_DIR=<root> [-DCLANG_FORMAT=<program>] -P CheckFormat.cmake
if(NOT CLANG_FORMAT)
    find_program(CLANG_FORMAT clang-format)
endif()
if(NOT CLANG_FORMAT)
    message("clang-format not found: formatting not checked")
    return()
endif()

set(files)
foreach(top src tools tests fuzz bench)
    file(GLOB_RECURSE found ${SOURCE_DIR}/${top}/*.cpp ${SOURCE_DIR}/${top}/*.h)
    list(APPEND files ${found})
endforeach()
list(LENGTH files count)
execute_process(COMMAND ${CLANG_FORMAT} --dry-run -Werror ${files}
                WORKING_DIRECTORY ${SOURCE_DIR} RESULT_VARIABLE result)
if(NOT result EQUAL 0)
    message(FATAL_ERROR "files above are not formatted as .clang-format says: "
                        "run clang-format -i on them")
endif()
message("${count} C++ files formatted as .clang-format says")
