# Content that ships as it is written: copied into the data folder at build time.
# Generated content (meshes, textures, sounds, chapters) comes from the forge instead.

set(HV_DATA_DIR ${CMAKE_BINARY_DIR}/data)

# hv_copy_content(NAME target SOURCE content/sub DEST data/sub)
function(hv_copy_content)
  cmake_parse_arguments(C "" "NAME;SOURCE;DEST" "" ${ARGN})
  if(NOT IS_DIRECTORY ${CMAKE_SOURCE_DIR}/${C_SOURCE})
    return()
  endif()
  file(GLOB_RECURSE inputs CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/${C_SOURCE}/*)
  set(stamp ${CMAKE_BINARY_DIR}/stamps/${C_NAME}.stamp)
  add_custom_command(OUTPUT ${stamp}
    COMMAND ${CMAKE_COMMAND} -E rm -rf ${HV_DATA_DIR}/${C_DEST}
    COMMAND ${CMAKE_COMMAND} -E copy_directory ${CMAKE_SOURCE_DIR}/${C_SOURCE} ${HV_DATA_DIR}/${C_DEST}
    COMMAND ${CMAKE_COMMAND} -E touch ${stamp}
    DEPENDS ${inputs}
    COMMENT "Copying ${C_SOURCE}"
    VERBATIM)
  add_custom_target(${C_NAME} ALL DEPENDS ${stamp})
  set_property(GLOBAL APPEND PROPERTY HV_DATA_TARGETS ${C_NAME})
endfunction()

hv_copy_content(NAME content_shaders SOURCE content/shaders DEST shaders)
hv_copy_content(NAME content_backend SOURCE content/backend DEST backend)
hv_copy_content(NAME content_localization SOURCE content/localization DEST Localization)
hv_copy_content(NAME content_settings SOURCE content/settings DEST Settings)
hv_copy_content(NAME content_config SOURCE content/config DEST Config)
hv_copy_content(NAME content_catalogue SOURCE content/catalogue DEST Catalogue)

hv_copy_content(NAME content_customization SOURCE content/customization DEST Customization)
hv_copy_content(NAME content_human SOURCE content/human DEST Human)
