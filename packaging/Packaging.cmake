# Installation and packages: `cmake --install` lays the program out in the usual
# places (GNUInstallDirs), and CPack turns the same layout into a Debian package
# (Linux) or a zip archive (Windows, after windeployqt: see the README).
include(GNUInstallDirs)
# The documentation folder is named after the package (share/doc/quellmark).
if("$CACHE{CMAKE_INSTALL_DOCDIR}" STREQUAL "")
    set(CMAKE_INSTALL_DOCDIR ${CMAKE_INSTALL_DATAROOTDIR}/doc/quellmark)
endif()

set(QM_PACKAGING_DIR ${CMAKE_CURRENT_LIST_DIR})
set(QM_DOC_EXAMPLES ${CMAKE_INSTALL_DOCDIR}/examples)

install(TARGETS quellmark RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
if(TARGET quellmark-circuit)
    install(TARGETS quellmark-circuit RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
endif()

install(FILES ${CMAKE_SOURCE_DIR}/README.md ${QM_PACKAGING_DIR}/copyright
        DESTINATION ${CMAKE_INSTALL_DOCDIR})
install(DIRECTORY ${CMAKE_SOURCE_DIR}/demo/QUELMARK DESTINATION ${QM_DOC_EXAMPLES})

if(WIN32 AND TARGET Qt6::windeployqt)
    # Qt's own libraries and plugins (platform, serial port, print support) next
    # to quellmark.exe, so the installed folder runs on a machine without Qt.
    install(CODE "
        execute_process(COMMAND \"$<TARGET_FILE:Qt6::windeployqt>\" --no-translations
                                --$<IF:$<CONFIG:Debug>,debug,release>
                                \"\${CMAKE_INSTALL_PREFIX}/${CMAKE_INSTALL_BINDIR}/quellmark.exe\"
                        COMMAND_ERROR_IS_FATAL ANY)")
endif()

if(UNIX AND NOT APPLE)
    # The launcher reads the plant's command line from quellmark.conf, so the menu
    # entry, the session autostart and the systemd unit all start the same way.
    install(PROGRAMS ${QM_PACKAGING_DIR}/quellmark-launch DESTINATION ${CMAKE_INSTALL_BINDIR})
    install(FILES ${QM_PACKAGING_DIR}/quellmark.desktop
            DESTINATION ${CMAKE_INSTALL_DATAROOTDIR}/applications)
    install(FILES ${QM_PACKAGING_DIR}/quellmark.svg
            DESTINATION ${CMAKE_INSTALL_DATAROOTDIR}/icons/hicolor/scalable/apps)
    # Examples only: nothing starts by itself until the operator enables it.
    install(FILES ${QM_PACKAGING_DIR}/quellmark-autostart.desktop
                  ${QM_PACKAGING_DIR}/quellmark.conf
            DESTINATION ${QM_DOC_EXAMPLES})

    # The user unit names the installed program by its full path, which is only
    # known at install time (cpack and DESTDIR installs change the prefix).
    install(CODE "
        set(QM_UNIT_TEMPLATE \"${QM_PACKAGING_DIR}/quellmark.service\")
        set(QM_INSTALL_BINDIR \"${CMAKE_INSTALL_BINDIR}\")
        set(QM_INSTALL_DOCDIR \"${CMAKE_INSTALL_DOCDIR}\")
        include(\"${QM_PACKAGING_DIR}/InstallUserUnit.cmake\")")
endif()

# ---- CPack ------------------------------------------------------------------
set(CPACK_PACKAGE_NAME quellmark)
set(CPACK_PACKAGE_VENDOR "Orrindale Limited")
set(CPACK_PACKAGE_CONTACT "Orrindale Limited <info@orrindale.example.com>")
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "Shift buzzer and aux relay scheduler for a serial alarm circuit")
set(CPACK_PACKAGE_DESCRIPTION
    "Quellmark runs unattended on a plant computer and sounds the factory's shift buzzer and switches one aux relay on a weekly schedule, by writing command letters to a small alarm circuit on a serial port. Includes quellmark-circuit, a virtual alarm circuit on a pseudo-terminal for trying it without hardware.")
set(CPACK_RESOURCE_FILE_README ${CMAKE_SOURCE_DIR}/README.md)
set(CPACK_STRIP_FILES ON)

if(WIN32)
    set(CPACK_GENERATOR ZIP)
else()
    set(CPACK_GENERATOR DEB)
    set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
    set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
    set(CPACK_DEBIAN_PACKAGE_SECTION misc)
    set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
    # dpkg-shlibdeps (dpkg-dev) works out the Qt runtime libraries from the
    # binaries: libqt6core6, libqt6gui6, libqt6widgets6, libqt6serialport6,
    # libqt6printsupport6, libqt6network6 (the status server). The window system plugins are only recommended by
    # libqt6gui6, but the program shows no window without them.
    set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
    set(CPACK_DEBIAN_PACKAGE_DEPENDS "qt6-qpa-plugins")
    set(CPACK_DEBIAN_PACKAGE_SUGGESTS "cups, systemd")
    set(CPACK_DEBIAN_PACKAGE_DESCRIPTION "${CPACK_PACKAGE_DESCRIPTION}")
endif()

include(CPack)
