# Every layer of src/ is one static library. hv_layer() adds one from the sources below its folder,
# links the layers it may use, and compiles it with the project's warnings.

set(HV_WARNINGS -Wall -Wextra -Wpedantic -Werror -Wno-unused-parameter -Wno-missing-field-initializers
    -Wno-nested-anon-types -Wno-gnu-anonymous-struct -Wno-deprecated-declarations)

function(hv_warnings target)
  target_compile_options(${target} PRIVATE ${HV_WARNINGS})
endfunction()

# hv_layer(NAME engine_core DIR engine/core DEPS ... PRIVATE ... EXCLUDE main.cpp)
function(hv_layer)
  cmake_parse_arguments(L "" "NAME;DIR" "DEPS;PRIVATE;EXCLUDE" ${ARGN})
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS
       ${CMAKE_SOURCE_DIR}/src/${L_DIR}/*.cpp ${CMAKE_SOURCE_DIR}/src/${L_DIR}/*.c)
  foreach(name IN LISTS L_EXCLUDE)
    list(REMOVE_ITEM sources ${CMAKE_SOURCE_DIR}/src/${L_DIR}/${name})
  endforeach()
  if(NOT sources)
    set(stub ${CMAKE_BINARY_DIR}/stubs/${L_NAME}.cpp)
    file(WRITE ${stub} "// ${L_NAME} has no sources yet\n")
    set(sources ${stub})
  endif()
  add_library(${L_NAME} STATIC ${sources})
  target_include_directories(${L_NAME} PUBLIC ${CMAKE_SOURCE_DIR}/src)
  target_link_libraries(${L_NAME} PUBLIC ${L_DEPS} PRIVATE ${L_PRIVATE})
  hv_warnings(${L_NAME})
  add_dependencies(${L_NAME} hv_layer_check)
endfunction()

# Includes point down the list of layers and never up; the check fails the build otherwise.
add_custom_target(hv_layer_check
  COMMAND ${CMAKE_COMMAND} -DROOT=${CMAKE_SOURCE_DIR} -P ${CMAKE_SOURCE_DIR}/cmake/CheckLayers.cmake
  COMMENT "Checking that includes point down the layers"
  VERBATIM)
