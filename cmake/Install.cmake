# Installation and the Debian package. The package carries the program, the data tool and
# the sample register (share/vadem/sample, read-only); the pharmacy's register lives in
# /var/lib/vadem/data, which the maintainer scripts make for the group vadem and which is no
# file of the package (packaging/debian; up to 12.1 the package held the register itself as
# share/vadem/data, which its preinst carries over). The desktop entry starts the program in
# share/vadem, where no data folder is, so the program reads the installed register.
include(GNUInstallDirs)

set(VADEM_INSTALL_DATA_DIR "${CMAKE_BINARY_DIR}/data" CACHE PATH
    "Folder with the ten files of the sample register to install")

if(TARGET vadem)
    install(TARGETS vadem RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
endif()
if(TARGET vadem-data)
    install(TARGETS vadem-data RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
endif()

install(DIRECTORY "${VADEM_INSTALL_DATA_DIR}/" DESTINATION ${CMAKE_INSTALL_DATADIR}/vadem/sample
        FILES_MATCHING PATTERN "GX" PATTERN "TX" PATTERN "PX" PATTERN "RX" PATTERN "PakX"
                       PATTERN "COLX" PATTERN "LicTypeX" PATTERN "ID" PATTERN "UT" PATTERN "CX")

# Exec= and Path= name the folders of the prefix the files are installed under, which
# for the package is only known at install time (CPack installs under /usr).
install(CODE "
    set(VADEM_DESKTOP_EXEC \"\${CMAKE_INSTALL_PREFIX}/${CMAKE_INSTALL_BINDIR}/vadem\")
    set(VADEM_DESKTOP_PATH \"\${CMAKE_INSTALL_PREFIX}/${CMAKE_INSTALL_DATADIR}/vadem\")
    configure_file(\"${PROJECT_SOURCE_DIR}/packaging/vadem.desktop.in\"
                   \"${CMAKE_BINARY_DIR}/install-desktop/vadem.desktop\" @ONLY)
    file(INSTALL \"${CMAKE_BINARY_DIR}/install-desktop/vadem.desktop\"
         DESTINATION \"\${CMAKE_INSTALL_PREFIX}/${CMAKE_INSTALL_DATADIR}/applications\")
")

# The icon at the usual theme sizes, rendered from its SVG source at build time.
find_program(RSVG_CONVERT rsvg-convert REQUIRED)
set(icon_pngs "")
foreach(size 16 24 32 48 64 128 256)
    set(png ${CMAKE_BINARY_DIR}/icons/${size}/vadem.png)
    add_custom_command(OUTPUT ${png}
        COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_BINARY_DIR}/icons/${size}
        COMMAND ${RSVG_CONVERT} -w ${size} -h ${size} -o ${png} ${PROJECT_SOURCE_DIR}/resources/art/icon.svg
        DEPENDS ${PROJECT_SOURCE_DIR}/resources/art/icon.svg VERBATIM)
    list(APPEND icon_pngs ${png})
    install(FILES ${png} DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps)
endforeach()
add_custom_target(icons ALL DEPENDS ${icon_pngs})
install(FILES ${PROJECT_SOURCE_DIR}/resources/art/icon.svg
        DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps RENAME vadem.svg)

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME vadem)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_CONTACT "Vadem maintainers <maintainers@example.org>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "Registered medicines index for pharmacists")
set(CPACK_PACKAGE_DESCRIPTION
    "Finds registered medicines as you type by trade name, scientific name, price, company, dosage form and year, shows their registration details and alternatives, and carries the texts of the campaign for prescribing by scientific name.")
set(CPACK_DEBIAN_PACKAGE_SECTION science)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_DEPENDS
    "adduser, libqt6core6 (>= 6.4), libqt6gui6 (>= 6.4), libqt6widgets6 (>= 6.4), libqt6svg6 (>= 6.4), qt6-qpa-plugins, libxlsxwriter4 (>= 1.1), libzip4 (>= 1.7), libexpat1 (>= 2.5), libstdc++6 (>= 12), libc6 (>= 2.36), fonts-noto-ui-core, fonts-liberation2, fonts-dejavu-core")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_DEBIAN_PACKAGE_CONTROL_EXTRA ${PROJECT_SOURCE_DIR}/packaging/debian/preinst
                                       ${PROJECT_SOURCE_DIR}/packaging/debian/postinst
                                       ${PROJECT_SOURCE_DIR}/packaging/debian/postrm)
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION TRUE)
set(CPACK_OUTPUT_FILE_PREFIX ${CMAKE_BINARY_DIR}/package)
include(CPack)
