# The Debian package, made by CPack's DEB generator from the install rules: the programs, the
# desktop entry, the icon, the software-centre entry, the manual page, and the copyright file
# and change log that every Debian package carries.

# vael_add_compressed_file(<target> <FILE>)
# Compresses FILE into FILE.gz at build time as Debian wants documents: gzip's best level,
# without the original's name and time, so the same text always gives the same bytes.
function(vael_add_compressed_file target file)
    add_custom_command(
        OUTPUT ${file}.gz
        COMMAND gzip -9 --no-name --force --keep ${file}
        DEPENDS ${file}
        VERBATIM)
    add_custom_target(${target} ALL DEPENDS ${file}.gz)
endfunction()

set(VAEL_PACKAGE_MAINTAINER "Vael downloader developers <vael-downloader@example.com>"
    CACHE STRING "Name and mail address of whoever publishes the package")

set(vael_doc_dir ${CMAKE_INSTALL_DATAROOTDIR}/doc/vael-downloader)
install(FILES ${PROJECT_SOURCE_DIR}/packaging/copyright DESTINATION ${vael_doc_dir})

# The change log in Debian's format: one entry, for this version on its release day.
execute_process(COMMAND date --utc --rfc-email --date ${VAEL_RELEASE_DATE}
    OUTPUT_VARIABLE VAEL_RELEASE_DATE_RFC_EMAIL OUTPUT_STRIP_TRAILING_WHITESPACE
    COMMAND_ERROR_IS_FATAL ANY)
configure_file(${PROJECT_SOURCE_DIR}/packaging/changelog.in ${PROJECT_BINARY_DIR}/packaging/changelog @ONLY)
vael_add_compressed_file(vael_changelog ${PROJECT_BINARY_DIR}/packaging/changelog)
install(FILES ${PROJECT_BINARY_DIR}/packaging/changelog.gz DESTINATION ${vael_doc_dir})

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME vael-downloader)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_CONTACT ${VAEL_PACKAGE_MAINTAINER})
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "downloader and installer for the Vael game client")
# Lines of at most 80 characters, as Debian's package tools show them.
string(JOIN "\n" CPACK_PACKAGE_DESCRIPTION
    "Vael Downloader shows one window with the news of the game Vael and a download"
    "button. It downloads the game client, resuming a download that was cut off,"
    "unpacks it into a Wine prefix, puts two launchers for the game on the desktop"
    "and starts the game with Wine."
    "The addresses of the client archive and of the news page are built in by"
    "whoever publishes the package.")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS
    OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)
# vael-downloader_<version>_<architecture>.deb
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
# Not "games": Debian keeps that section for games, whose programs are in /usr/games.
set(CPACK_DEBIAN_PACKAGE_SECTION net)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# The game is a Windows program; without Wine the launcher installs it but cannot start it.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS wine)
include(CPack)
