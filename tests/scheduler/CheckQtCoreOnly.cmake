# Fails when one of PROGRAMS (separated by ":") needs Qt Gui or Qt Widgets.
#   cmake -DOBJDUMP=<objdump> -DPROGRAMS=<a:b> -P CheckQtCoreOnly.cmake
string(REPLACE ":" ";" programs "${PROGRAMS}")
foreach(program ${programs})
    execute_process(COMMAND ${OBJDUMP} -p ${program} OUTPUT_VARIABLE headers
                    RESULT_VARIABLE result)
    if(NOT result EQUAL 0)
        message(FATAL_ERROR "cannot read ${program}")
    endif()
    string(REGEX MATCHALL "NEEDED +libQt6[A-Za-z]+" needed "${headers}")
    if(needed MATCHES "Qt6(Gui|Widgets)")
        message(FATAL_ERROR "${program} needs more than Qt Core: ${needed}")
    endif()
    message("${program}: ${needed}")
endforeach()
