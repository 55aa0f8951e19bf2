# What `cmake --install` puts where, and the Debian package CPack makes of it (make package).
#
# The game goes to games/ (/usr/games in a Debian package), the manual page to section 6 of the
# manual, and beside them a desktop entry that starts the game in a terminal, its icon, its
# AppStream description and the licence.
#
# games/ is only the default: a directory given on the command line (-DCMAKE_INSTALL_BINDIR=bin,
# with no type, as distributions' build tools pass it) is left for GNUInstallDirs, which keeps a
# relative one relative to the prefix. Setting a PATH cache entry over it would make it absolute,
# relative to the directory cmake was started in.
if(NOT DEFINED CMAKE_INSTALL_BINDIR)
  set(CMAKE_INSTALL_BINDIR games CACHE PATH "Where the game goes (games/, as Debian has it)")
endif()
include(GNUInstallDirs)
# Directories the install makes are 0755 under the umask 002 of Ubuntu's and Fedora's users too
# (a stricter umask such as 027 still takes its bits away, as with install -d); the files are
# installed with modes of their own. make package runs CPack under the umask 022 of Debian's
# own tools, so that the package's modes are the same whoever builds it.
set(CMAKE_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ
                                                GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)
# HARKIMUS_APP_ID, the maintainer and the home page are set at the top of CMakeLists.txt.
option(HARKIMUS_DEBIAN_DOCS "Install the copyright and changelog files a Debian package holds"
       OFF)
# Debian gathers every licence in its copyright file, and lintian flags a LICENSE installed
# beside it (extra-license-file): a package built with debhelper turns this off.
option(HARKIMUS_INSTALL_LICENSE "Install LICENSE with the documentation (without Debian docs)"
       ON)

install(TARGETS harkimus RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
if(HARKIMUS_DEBIAN_DOCS)
  # The package's game stripped as Debian's tools strip it, its debugging information kept in
  # harkimus.debug in the build tree, which the stripped game names (a debug link; gdb also
  # finds it by the build id under /usr/lib/debug/.build-id).
  install(CODE "
    set(game \"${CMAKE_INSTALL_BINDIR}/harkimus\")
    if(NOT IS_ABSOLUTE \${game})
      set(game \"\${CMAKE_INSTALL_PREFIX}/\${game}\")
    endif()
    set(game \"\$ENV{DESTDIR}\${game}\")
    execute_process(COMMAND ${CMAKE_OBJCOPY} --only-keep-debug \${game}
                            ${PROJECT_BINARY_DIR}/harkimus.debug COMMAND_ERROR_IS_FATAL ANY)
    execute_process(COMMAND ${CMAKE_STRIP} --remove-section=.comment --remove-section=.note
                            \${game} COMMAND_ERROR_IS_FATAL ANY)
    execute_process(COMMAND ${CMAKE_OBJCOPY} --add-gnu-debuglink=harkimus.debug \${game}
                    WORKING_DIRECTORY ${PROJECT_BINARY_DIR} COMMAND_ERROR_IS_FATAL ANY)")
endif()

# Compresses SOURCE to OUTPUT at install, as Debian's policy asks of manual pages and
# documentation, without gzip's time stamp so that the same sources give the same package.
function(harkimus_gzip_at_install source output)
  install(CODE "execute_process(COMMAND gzip -9nc ${source} OUTPUT_FILE ${output}
                                COMMAND_ERROR_IS_FATAL ANY)")
endfunction()

# The manual page compressed.
harkimus_gzip_at_install(${PROJECT_BINARY_DIR}/harkimus.6 ${PROJECT_BINARY_DIR}/harkimus.6.gz)
install(FILES ${PROJECT_BINARY_DIR}/harkimus.6.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man6)
# The Finnish one, where man -L fi (or a Finnish locale) finds it.
harkimus_gzip_at_install(${PROJECT_BINARY_DIR}/fi/harkimus.6 ${PROJECT_BINARY_DIR}/fi/harkimus.6.gz)
install(FILES ${PROJECT_BINARY_DIR}/fi/harkimus.6.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/fi/man6)

# The desktop entry names the game by its installed path: Debian's /usr/games is not in every
# session's PATH (nor is another distribution's choice of directory).
set(HARKIMUS_GAME ${CMAKE_INSTALL_FULL_BINDIR}/harkimus)
configure_file(${CMAKE_CURRENT_LIST_DIR}/harkimus.desktop.in
               ${PROJECT_BINARY_DIR}/${HARKIMUS_APP_ID}.desktop @ONLY)
install(FILES ${PROJECT_BINARY_DIR}/${HARKIMUS_APP_ID}.desktop
        DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
configure_file(${CMAKE_CURRENT_LIST_DIR}/metainfo.xml.in
               ${PROJECT_BINARY_DIR}/${HARKIMUS_APP_ID}.metainfo.xml @ONLY)
install(FILES ${PROJECT_BINARY_DIR}/${HARKIMUS_APP_ID}.metainfo.xml
        DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)

# The icon, in the hicolor theme at the sizes desktops look for: the project's own drawing
# (icon.txt), drawn as PNG files at build time by a small program of its own, so that every
# build installs the icon its desktop entry and AppStream file name.
add_executable(harkimus_icon ${CMAKE_CURRENT_LIST_DIR}/icon.cpp)
set(icon_dir ${PROJECT_BINARY_DIR}/icons)
set(icon_sizes 48 64 128 256 512)
set(icon_outputs)
foreach(size IN LISTS icon_sizes)
  list(APPEND icon_outputs ${icon_dir}/icon-${size}.png)
  install(FILES ${icon_dir}/icon-${size}.png
          DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps
          RENAME ${HARKIMUS_APP_ID}.png)
endforeach()
add_custom_command(
  OUTPUT ${icon_outputs}
  COMMAND ${CMAKE_COMMAND} -E make_directory ${icon_dir}
  COMMAND harkimus_icon ${CMAKE_CURRENT_LIST_DIR}/icon.txt ${icon_dir} ${icon_sizes}
  DEPENDS harkimus_icon ${CMAKE_CURRENT_LIST_DIR}/icon.txt
  COMMENT "Drawing the desktop icon")
add_custom_target(harkimus_icons ALL DEPENDS ${icon_outputs})

if(HARKIMUS_DEBIAN_DOCS)
  # Debian's copyright file (machine-readable) and its changelog, one entry for the release.
  execute_process(COMMAND date -u -R -d "${HARKIMUS_RELEASE_DATE}"
                  OUTPUT_VARIABLE HARKIMUS_RELEASE_DATE_RFC2822 OUTPUT_STRIP_TRAILING_WHITESPACE
                  COMMAND_ERROR_IS_FATAL ANY)
  configure_file(${CMAKE_CURRENT_LIST_DIR}/changelog.in ${PROJECT_BINARY_DIR}/changelog @ONLY)
  harkimus_gzip_at_install(${PROJECT_BINARY_DIR}/changelog ${PROJECT_BINARY_DIR}/changelog.gz)
  # Beside them a short README for the package instead of the developers' one, and the
  # project's changelog, compressed.
  harkimus_gzip_at_install(${PROJECT_SOURCE_DIR}/CHANGELOG.md
                           ${PROJECT_BINARY_DIR}/CHANGELOG.md.gz)
  install(FILES ${CMAKE_CURRENT_LIST_DIR}/copyright ${PROJECT_BINARY_DIR}/changelog.gz
                ${PROJECT_BINARY_DIR}/CHANGELOG.md.gz ${CMAKE_CURRENT_LIST_DIR}/README.Debian
          DESTINATION ${CMAKE_INSTALL_DOCDIR})
else()
  # The changelog and the licence; README.md is the developers' (players have the manual page).
  install(FILES ${PROJECT_SOURCE_DIR}/CHANGELOG.md DESTINATION ${CMAKE_INSTALL_DOCDIR})
  if(HARKIMUS_INSTALL_LICENSE)
    install(FILES ${PROJECT_SOURCE_DIR}/LICENSE DESTINATION ${CMAKE_INSTALL_DOCDIR})
  endif()
endif()

# The recipe for offering the game over SSH, which the manual page points to: the files a host
# installs, and its README (compressed in the package, as Debian's policy asks of a document
# over 4 kB).
set(ssh_recipe ${CMAKE_CURRENT_LIST_DIR}/ssh)
install(DIRECTORY ${ssh_recipe}/ DESTINATION ${CMAKE_INSTALL_DOCDIR}/ssh
        PATTERN README.md EXCLUDE)
if(HARKIMUS_DEBIAN_DOCS)
  harkimus_gzip_at_install(${ssh_recipe}/README.md ${PROJECT_BINARY_DIR}/ssh-README.md.gz)
  install(FILES ${PROJECT_BINARY_DIR}/ssh-README.md.gz DESTINATION ${CMAKE_INSTALL_DOCDIR}/ssh
          RENAME README.md.gz)
else()
  install(FILES ${ssh_recipe}/README.md DESTINATION ${CMAKE_INSTALL_DOCDIR}/ssh)
endif()

# The Debian package: cpack -G DEB in the build tree (make package configures one for it, with
# Debian's build flags).
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME harkimus)
set(CPACK_PACKAGE_VENDOR "${HARKIMUS_MAINTAINER}")
set(CPACK_PACKAGE_CONTACT "${HARKIMUS_MAINTAINER} <${HARKIMUS_MAINTAINER_EMAIL}>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "Finnish text adventure from 1998 on a colour text screen")
set(CPACK_PACKAGE_DESCRIPTION
    "Harkimus - Tekstiseikkailusarja OSA II is the second episode of a small
comic text-adventure series in Finnish, which plays in English too. Your boss
wants proof that the dictator Sulhaf wears a bra, and you are the agent who
must get it: draw money from the bank, catch the plane, survive the hotel,
rent a camel and cross the desert.

The game runs in a terminal on an emulated 80x25 colour text screen with
the glyphs of code page 437, or as plain text for screen readers and
scripts.")
set(CPACK_PACKAGE_HOMEPAGE_URL ${HARKIMUS_HOME_PAGE})
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
# The package's game is stripped at install (above), not by CPack.
set(CPACK_STRIP_FILES OFF)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
# The libraries' packages as dpkg-shlibdeps finds them: libc6, libstdc++6, libgcc-s1.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_OUTPUT_FILE_PREFIX ${PROJECT_BINARY_DIR}/packages)
include(CPack)
