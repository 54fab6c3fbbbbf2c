# Runs at install time (from Packaging.cmake): writes the systemd user unit with
# the full path of the installed program, which only the install step knows
# (cmake --install --prefix, cpack and DESTDIR all change it).
# Input: QM_UNIT_TEMPLATE, QM_INSTALL_BINDIR and QM_INSTALL_DOCDIR (each relative
# to the prefix, or absolute).
foreach(dir BINDIR DOCDIR)
    if(IS_ABSOLUTE "${QM_INSTALL_${dir}}")
        set(QM_${dir} "${QM_INSTALL_${dir}}")
    else()
        set(QM_${dir} "${CMAKE_INSTALL_PREFIX}/${QM_INSTALL_${dir}}")
    endif()
endforeach()
set(QM_UNIT "${CMAKE_INSTALL_PREFIX}/lib/systemd/user/quellmark.service")
message(STATUS "Installing: $ENV{DESTDIR}${QM_UNIT}")
configure_file("${QM_UNIT_TEMPLATE}" "$ENV{DESTDIR}${QM_UNIT}" @ONLY)
list(APPEND CMAKE_INSTALL_MANIFEST_FILES "${QM_UNIT}")
