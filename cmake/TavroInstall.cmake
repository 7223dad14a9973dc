# SPDX-License-Identifier: MIT
# Install rules shared by both programs.

# tavro_install_desktop_entry(id entry icon_prefix [component]): the desktop entry as
# share/applications/<id>.desktop, the icons <icon_prefix>-<size>.png into the hicolor
# theme under the same id, and the AppStream metainfo packaging/<component>.metainfo.xml,
# where the component id is <id> unless given (AppStream wants it in lower case; the
# desktop entry's name, which the programs and the users' own entries use, stays).
function(tavro_install_desktop_entry id entry icon_prefix)
  set(component ${id})
  if(ARGC GREATER 3)
    set(component ${ARGV3})
  endif()
  install(FILES ${entry} DESTINATION ${CMAKE_INSTALL_DATADIR}/applications RENAME ${id}.desktop)
  foreach(size 16 32 48 64 128 256)
    install(FILES ${icon_prefix}-${size}.png
            DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps
            RENAME ${id}.png)
  endforeach()
  install(FILES ${CMAKE_SOURCE_DIR}/packaging/${component}.metainfo.xml DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
endfunction()
