# SPDX-License-Identifier: MIT
# Install rules shared by both programs.

# tavro_install_desktop_entry(id entry icon_prefix): the desktop entry as
# share/applications/<id>.desktop, the icons <icon_prefix>-<size>.png into the hicolor
# theme under the same id, and the AppStream metainfo packaging/<id>.metainfo.xml.
function(tavro_install_desktop_entry id entry icon_prefix)
  install(FILES ${entry} DESTINATION ${CMAKE_INSTALL_DATADIR}/applications RENAME ${id}.desktop)
  foreach(size 16 32 48 64 128 256)
    install(FILES ${icon_prefix}-${size}.png
            DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps
            RENAME ${id}.png)
  endforeach()
  install(FILES ${CMAKE_SOURCE_DIR}/packaging/${id}.metainfo.xml DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
endfunction()
