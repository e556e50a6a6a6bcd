# fern_add_plugin(<Name> DESCRIPTION <text> SOURCES <class sources...>)
#
# <Name>_core: the plug-in class as an object library, for the library and the
# unit tests; whatever links it also gets the objects of the framework, of the
# equalisers' shared code and of the editor, and links a window layer of its
# own (the tests a headless one). <Name>: the VST 2.4 plug-in library, <Name>.so
# or <Name>.dll, exporting VSTPluginMain and main and nothing else, with the
# images of <Name>.rc embedded. The DLL also carries version information: the
# project's version, company fernhollow and the description as what the file is.
include(Resources)
set(FERN_IPLUG_DIR ${CMAKE_CURRENT_LIST_DIR}/../IPlug)

function(fern_add_plugin name)
  cmake_parse_arguments(ARG "" "DESCRIPTION" "SOURCES" ${ARGN})
  add_library(${name}_core OBJECT ${ARG_SOURCES})
  target_include_directories(${name}_core PUBLIC ${CMAKE_CURRENT_SOURCE_DIR})
  target_link_libraries(${name}_core PUBLIC fern_equaliser fern_graphics)
  target_sources(${name}_core INTERFACE $<TARGET_OBJECTS:fern_equaliser> $<TARGET_OBJECTS:fern_iplug>
                                        $<TARGET_OBJECTS:fern_graphics>)

  add_library(${name} SHARED ${name}Entry.cpp ${FERN_IPLUG_DIR}/IPlugVSTEntry.cpp)
  target_link_libraries(${name} PRIVATE ${name}_core fern_window_layer)
  set_target_properties(${name} PROPERTIES PREFIX "" OUTPUT_NAME ${name})
  if(WIN32)
    target_sources(${name} PRIVATE ${FERN_IPLUG_DIR}/platform/vstplugin_win32.def)
    set(FERN_VI_NAME ${name})
    set(FERN_VI_DESCRIPTION "${ARG_DESCRIPTION}")
    set(FERN_VI_VERSION ${PROJECT_VERSION})
    string(REPLACE "." "," FERN_VI_COMMAS "${PROJECT_VERSION},0")
    set(version_rc ${CMAKE_CURRENT_BINARY_DIR}/${name}_version.rc)
    configure_file(${CMAKE_CURRENT_FUNCTION_LIST_DIR}/VersionInfo.rc.in ${version_rc} @ONLY)
    target_sources(${name} PRIVATE ${version_rc})
  else()
    set(map ${FERN_IPLUG_DIR}/platform/vstplugin_linux.map)
    target_sources(${name} PRIVATE ${FERN_IPLUG_DIR}/platform/VSTMainAlias_linux.cpp)
    target_link_options(${name} PRIVATE -Wl,--version-script=${map} -Wl,--no-undefined)
    set_property(TARGET ${name} APPEND PROPERTY LINK_DEPENDS ${map})
  endif()
  fern_embed_resources(${name} ${CMAKE_CURRENT_SOURCE_DIR}/${name}.rc)
endfunction()
