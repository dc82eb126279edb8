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

# The change set of the version line is the source revision, read when the build is configured.
execute_process(COMMAND git -C ${CMAKE_SOURCE_DIR} rev-parse --short HEAD
  OUTPUT_VARIABLE HV_CHANGESET OUTPUT_STRIP_TRAILING_WHITESPACE ERROR_QUIET RESULT_VARIABLE HV_GIT_RESULT)
if(NOT HV_GIT_RESULT EQUAL 0 OR NOT HV_CHANGESET)
  set(HV_CHANGESET "source")
endif()
set(HV_CHANGESET_STAMP ${CMAKE_BINARY_DIR}/stamps/content_changeset_${HV_CHANGESET}.stamp)
add_custom_command(OUTPUT ${HV_CHANGESET_STAMP}
  COMMAND ${CMAKE_COMMAND} -DFILE=${HV_DATA_DIR}/Settings/BuildSettings.json -DCHANGESET=${HV_CHANGESET}
          -P ${CMAKE_SOURCE_DIR}/cmake/StampChangeSet.cmake
  COMMAND ${CMAKE_COMMAND} -E touch ${HV_CHANGESET_STAMP}
  DEPENDS ${CMAKE_BINARY_DIR}/stamps/content_settings.stamp ${CMAKE_SOURCE_DIR}/cmake/StampChangeSet.cmake
  COMMENT "Stamping the change set ${HV_CHANGESET}"
  VERBATIM)
add_custom_target(content_changeset ALL DEPENDS ${HV_CHANGESET_STAMP})
add_dependencies(content_changeset content_settings)
set_property(GLOBAL APPEND PROPERTY HV_DATA_TARGETS content_changeset)
hv_copy_content(NAME content_config SOURCE content/config DEST Config)
hv_copy_content(NAME content_catalogue SOURCE content/catalogue DEST Catalogue)

hv_copy_content(NAME content_customization SOURCE content/customization DEST Customization)
hv_copy_content(NAME content_human SOURCE content/human DEST Human)
