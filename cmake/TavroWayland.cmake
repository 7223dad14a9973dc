# SPDX-License-Identifier: MIT
# Client code of Wayland protocols, made from their descriptions by wayland-scanner.
find_program(WAYLAND_SCANNER wayland-scanner REQUIRED)
pkg_get_variable(WAYLAND_PROTOCOLS_DIR wayland-protocols pkgdatadir)
if(NOT WAYLAND_PROTOCOLS_DIR)
  message(FATAL_ERROR "wayland-protocols is missing: run scripts/install-deps.sh")
endif()
# The interface tables wayland-scanner writes are C.
enable_language(C)

# tavro_wayland_client_code(VAR xml...): VAR lists the headers (<name>-client-protocol.h)
# and the interface tables (<name>-protocol.c) made in the current binary folder.
function(tavro_wayland_client_code var)
  set(sources)
  foreach(xml ${ARGN})
    get_filename_component(protocol ${xml} NAME_WE)
    set(header ${CMAKE_CURRENT_BINARY_DIR}/${protocol}-client-protocol.h)
    set(code ${CMAKE_CURRENT_BINARY_DIR}/${protocol}-protocol.c)
    add_custom_command(OUTPUT ${header} ${code}
      COMMAND ${WAYLAND_SCANNER} client-header ${xml} ${header}
      COMMAND ${WAYLAND_SCANNER} private-code ${xml} ${code}
      DEPENDS ${xml} VERBATIM)
    list(APPEND sources ${header} ${code})
  endforeach()
  set(${var} ${sources} PARENT_SCOPE)
endfunction()
