# cmake --install: the game, its resources, a desktop entry and icons in the
# usual places below the prefix. The installed program finds its resources
# relative to its own file (Resources::InstalledRoot), so the prefix can move.
include(GNUInstallDirs)

set(SKYLOOP_INSTALLED_RESOURCES "${CMAKE_INSTALL_DATADIR}/skyloop/resources")
file(RELATIVE_PATH SKYLOOP_RESOURCES_FROM_BINARY "/prefix/${CMAKE_INSTALL_BINDIR}" "/prefix/${SKYLOOP_INSTALLED_RESOURCES}")
set_property(SOURCE engine/Resources.cpp APPEND PROPERTY COMPILE_DEFINITIONS
  SKYLOOP_RESOURCES_FROM_BINARY="${SKYLOOP_RESOURCES_FROM_BINARY}")

install(TARGETS skyloop RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(DIRECTORY resources/ DESTINATION ${SKYLOOP_INSTALLED_RESOURCES})
# The fonts cut for these resources' texts; the game checks they match before using them.
install(DIRECTORY ${SKYLOOP_CUT_FONTS}/ DESTINATION ${CMAKE_INSTALL_DATADIR}/skyloop/fonts)
install(FILES packaging/skyloop.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)

# The icon is drawn from the game's own picture recipes at build time.
file(GLOB_RECURSE SKYLOOP_ART_RECIPES CONFIGURE_DEPENDS resources/art/*.art)
set(SKYLOOP_ICONS)
foreach(size 48 64 128 256 512)
  set(icon "${CMAKE_BINARY_DIR}/icons/${size}/skyloop.png")
  add_custom_command(OUTPUT "${icon}"
    COMMAND ${CMAKE_COMMAND} -E make_directory "${CMAKE_BINARY_DIR}/icons/${size}"
    COMMAND skyloop-art "${CMAKE_SOURCE_DIR}/resources/icons/skyloop.art" "${icon}" ${size}
            "${CMAKE_SOURCE_DIR}/resources/art"
    DEPENDS skyloop-art "${CMAKE_SOURCE_DIR}/resources/icons/skyloop.art" ${SKYLOOP_ART_RECIPES}
    COMMENT "Drawing the ${size} px icon")
  list(APPEND SKYLOOP_ICONS "${icon}")
  install(FILES "${icon}" DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps)
endforeach()
add_custom_target(skyloop_icons ALL DEPENDS ${SKYLOOP_ICONS})
