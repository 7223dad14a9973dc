# SPDX-License-Identifier: MIT
# The Debian package of both programs, made by CPack's DEB generator
# (scripts/package.sh): tavro_<version>_<arch>.deb.

# A native package: its changelog is changelog.gz; both files gzip'd without a time stamp.
set(tavro_doc_dir ${CMAKE_INSTALL_DATADIR}/doc/tavro)
set(tavro_changelog ${CMAKE_BINARY_DIR}/packaging/changelog.gz)
add_custom_command(OUTPUT ${tavro_changelog}
  COMMAND ${CMAKE_COMMAND} -E copy ${CMAKE_SOURCE_DIR}/packaging/changelog ${CMAKE_BINARY_DIR}/packaging/changelog
  COMMAND gzip -9nf ${CMAKE_BINARY_DIR}/packaging/changelog
  DEPENDS ${CMAKE_SOURCE_DIR}/packaging/changelog
  VERBATIM)
add_custom_target(tavro_changelog ALL DEPENDS ${tavro_changelog})
install(FILES ${tavro_changelog} packaging/copyright DESTINATION ${tavro_doc_dir})

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME tavro)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_CONTACT "The Tavro developers <tavro@users.noreply.github.com>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "floating desktop helper with web search and reminders")
set(CPACK_PACKAGE_DESCRIPTION
  "TavroHelper shows a cloud near the right edge of the screen, always on top.
Its search panel opens typed web addresses or searches Baidu or Taobao; its
tool strip adds reminders, lists them and starts lapsa, a stopwatch that logs
each lap to a text file. Reminders are kept in an SQLite database in the
user's data folder and come up in a dialog when due.")
set(CPACK_RESOURCE_FILE_LICENSE ${CMAKE_SOURCE_DIR}/LICENSE)
set(CPACK_STRIP_FILES ON)
set(CPACK_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS
  OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)

set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION utils)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE ${PROJECT_HOMEPAGE_URL})
# Library dependencies come from the binaries. Beside them: the Chinese interface needs a
# CJK font and Qt's own catalogues (its buttons are English without them), a native Wayland
# session the Wayland platform plugin, and the reminder's sound the library the helper loads
# only when it rings (so no binary names it) and the sound theme it plays from.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS
  "fonts-noto-cjk, qt6-translations-l10n, qt6-wayland, libcanberra0, sound-theme-freedesktop")
set(CPACK_DEBIAN_PACKAGE_GENERATE_SHLIBS OFF)
# tavro's completion is a script that only bash-completion loads; reminder texts often hold
# emoji (🌱), which are empty boxes without a colour emoji font.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "bash-completion, fonts-noto-color-emoji")

include(CPack)
