# Runs at install time (from Packaging.cmake): writes the systemd user unit with
# the full path of the installed program, which only the install step knows
# (cmake --install --prefix, cpack and DESTDIR all change it).
# Input: QM_UNIT_TEMPLATE, QM_INSTALL_BINDIR (relative to the prefix, or absolute).
if(IS_ABSOLUTE "${QM_INSTALL_BINDIR}")
    set(QM_BINDIR "${QM_INSTALL_BINDIR}")
else()
    set(QM_BINDIR "${CMAKE_INSTALL_PREFIX}/${QM_INSTALL_BINDIR}")
endif()
set(QM_UNIT "${CMAKE_INSTALL_PREFIX}/lib/systemd/user/quellmark.service")
message(STATUS "Installing: $ENV{DESTDIR}${QM_UNIT}")
configure_file("${QM_UNIT_TEMPLATE}" "$ENV{DESTDIR}${QM_UNIT}" @ONLY)
list(APPEND CMAKE_INSTALL_MANIFEST_FILES "${QM_UNIT}")
