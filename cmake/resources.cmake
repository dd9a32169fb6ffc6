# Build-time resources: the main window's layout converted from its text form to the binary
# component stream, and resource tables that embed files in an executable.
#
#   pentagon_convert_layout(<target> <text layout> <stream file>)
#     Adds the target <target>, which writes <stream file> from <text layout> with
#     layout-converter, again whenever the text changes.
#
#   pentagon_embed_resources(<target> FUNCTION <qualified name> <NAME> <file> [<NAME> <file>...])
#     Generates a .cpp that defines `std::span<const platform::EmbeddedResource> <name>()`
#     (platform/resources/embedded_resources.h) holding the files' bytes verbatim, and adds it
#     to <target>. The program uses FUNCTION platform::ProgramResources; a test may generate a
#     table of its own under another name.
#
# PENTAGON_FRACTAL_LAYOUT_STREAM is the file of the main window's layout, the resource TFORM1;
# the target pentagon_layout_stream builds it. PENTAGON_FRACTAL_ICON is the application icon,
# the resource MAINICON; the target pentagon_icon draws it with icon-maker, together with the
# same picture as PNG files for the Linux icon theme, in PENTAGON_FRACTAL_ICON_THEME
# (<size>x<size>/apps/<application id>.png, laid out as share/icons/hicolor is), and as
# PENTAGON_FRACTAL_X11_ICON, the X11 program's resource MAINICON: the icon as _NET_WM_ICON
# holds it, so that the program has nothing to decode.
#
# The tools run on the build machine. A native build makes them targets of this project
# (tools/). A cross build cannot run what it compiles, so it builds them a second time with the
# build machine's own compiler, as the external project cmake/host_tools; nothing needs to be
# built or passed in beforehand.

include_guard(GLOBAL)

if(CMAKE_CROSSCOMPILING)
  include(ExternalProject)
  set(_pentagon_host_tools_dir ${CMAKE_BINARY_DIR}/host_tools)
  if(CMAKE_HOST_WIN32)
    set(_pentagon_host_suffix .exe)
  endif()
  set(PENTAGON_LAYOUT_CONVERTER ${_pentagon_host_tools_dir}/bin/layout-converter${_pentagon_host_suffix})
  set(PENTAGON_RESOURCE_EMBEDDER ${_pentagon_host_tools_dir}/bin/resource-embedder${_pentagon_host_suffix})
  set(PENTAGON_ICON_MAKER ${_pentagon_host_tools_dir}/bin/icon-maker${_pentagon_host_suffix})
  # BUILD_ALWAYS lets the host build notice edits of the tools; it is a no-op otherwise.
  ExternalProject_Add(pentagon_host_tools
    SOURCE_DIR ${PROJECT_SOURCE_DIR}/cmake/host_tools
    BINARY_DIR ${_pentagon_host_tools_dir}
    CMAKE_ARGS -DCMAKE_BUILD_TYPE=Release
    BUILD_ALWAYS ON
    INSTALL_COMMAND ""
    BUILD_BYPRODUCTS ${PENTAGON_LAYOUT_CONVERTER} ${PENTAGON_RESOURCE_EMBEDDER} ${PENTAGON_ICON_MAKER})
  set(_pentagon_converter_depends ${PENTAGON_LAYOUT_CONVERTER} pentagon_host_tools)
  set(_pentagon_embedder_depends ${PENTAGON_RESOURCE_EMBEDDER} pentagon_host_tools)
  set(_pentagon_icon_maker_depends ${PENTAGON_ICON_MAKER} pentagon_host_tools)
else()
  set(PENTAGON_LAYOUT_CONVERTER $<TARGET_FILE:layout-converter>)
  set(PENTAGON_RESOURCE_EMBEDDER $<TARGET_FILE:resource-embedder>)
  set(_pentagon_converter_depends layout-converter)
  set(_pentagon_embedder_depends resource-embedder)
  set(PENTAGON_ICON_MAKER $<TARGET_FILE:icon-maker>)
  set(_pentagon_icon_maker_depends icon-maker)
endif()

function(pentagon_convert_layout target text_layout stream_file)
  cmake_path(ABSOLUTE_PATH text_layout BASE_DIRECTORY ${CMAKE_CURRENT_SOURCE_DIR})
  cmake_path(ABSOLUTE_PATH stream_file BASE_DIRECTORY ${CMAKE_CURRENT_BINARY_DIR})
  cmake_path(GET stream_file PARENT_PATH stream_dir)
  file(MAKE_DIRECTORY ${stream_dir})
  add_custom_command(OUTPUT ${stream_file}
    COMMAND ${PENTAGON_LAYOUT_CONVERTER} ${text_layout} ${stream_file}
    DEPENDS ${text_layout} ${_pentagon_converter_depends}
    COMMENT "Converting the layout ${text_layout}"
    VERBATIM)
  add_custom_target(${target} ALL DEPENDS ${stream_file})
  # Lets pentagon_embed_resources order any target that embeds the file after this one.
  set_property(GLOBAL PROPERTY "_pentagon_producer:${stream_file}" ${target})
endfunction()

function(pentagon_embed_resources target)
  cmake_parse_arguments(PARSE_ARGV 1 arg "" "FUNCTION" "")
  if(NOT arg_FUNCTION)
    message(FATAL_ERROR "pentagon_embed_resources(${target}): FUNCTION <qualified name> is missing")
  endif()
  list(LENGTH arg_UNPARSED_ARGUMENTS count)
  math(EXPR odd "${count} % 2")
  if(count EQUAL 0 OR odd)
    message(FATAL_ERROR "pentagon_embed_resources(${target}): expected <NAME> <file> pairs")
  endif()

  set(embedder_args)
  set(files)
  set(producers)
  math(EXPR last "${count} - 1")
  foreach(i RANGE 0 ${last} 2)
    math(EXPR file_index "${i} + 1")
    list(GET arg_UNPARSED_ARGUMENTS ${i} name)
    list(GET arg_UNPARSED_ARGUMENTS ${file_index} file)
    cmake_path(ABSOLUTE_PATH file BASE_DIRECTORY ${CMAKE_CURRENT_SOURCE_DIR})
    list(APPEND embedder_args ${name} ${file})
    list(APPEND files ${file})
    get_property(producer GLOBAL PROPERTY "_pentagon_producer:${file}")
    list(APPEND producers ${producer})
  endforeach()

  set(output ${CMAKE_CURRENT_BINARY_DIR}/${target}_resources.cpp)
  add_custom_command(OUTPUT ${output}
    COMMAND ${PENTAGON_RESOURCE_EMBEDDER} ${output} ${arg_FUNCTION} ${embedder_args}
    DEPENDS ${files} ${_pentagon_embedder_depends}
    COMMENT "Embedding the resources of ${target}"
    VERBATIM)
  target_sources(${target} PRIVATE ${output})
  target_include_directories(${target} PRIVATE ${PENTAGON_SOURCE_ROOT})
  if(producers)
    add_dependencies(${target} ${producers})
  endif()
endfunction()

set(PENTAGON_FRACTAL_LAYOUT_STREAM ${CMAKE_BINARY_DIR}/resources/TFORM1.bin)
pentagon_convert_layout(pentagon_layout_stream ${PROJECT_SOURCE_DIR}/resources/unit1.layout
                        ${PENTAGON_FRACTAL_LAYOUT_STREAM})

set(PENTAGON_FRACTAL_ICON ${CMAKE_BINARY_DIR}/resources/mainicon.ico)
set(PENTAGON_FRACTAL_X11_ICON ${CMAKE_BINARY_DIR}/resources/mainicon.x11)
set(PENTAGON_FRACTAL_ICON_THEME ${CMAKE_BINARY_DIR}/resources/hicolor)
set(_pentagon_theme_icons)
foreach(size 16 32 48 64 128 256)
  list(APPEND _pentagon_theme_icons
       ${PENTAGON_FRACTAL_ICON_THEME}/${size}x${size}/apps/${PENTAGON_FRACTAL_APP_ID}.png)
endforeach()
add_custom_command(OUTPUT ${PENTAGON_FRACTAL_ICON} ${_pentagon_theme_icons} ${PENTAGON_FRACTAL_X11_ICON}
  COMMAND ${PENTAGON_ICON_MAKER} ${PENTAGON_FRACTAL_ICON} ${PENTAGON_FRACTAL_ICON_THEME}
          ${PENTAGON_FRACTAL_APP_ID} ${PENTAGON_FRACTAL_X11_ICON}
  DEPENDS ${_pentagon_icon_maker_depends}
  COMMENT "Drawing the application icon"
  VERBATIM)
add_custom_target(pentagon_icon ALL
                  DEPENDS ${PENTAGON_FRACTAL_ICON} ${_pentagon_theme_icons} ${PENTAGON_FRACTAL_X11_ICON})
set_property(GLOBAL PROPERTY "_pentagon_producer:${PENTAGON_FRACTAL_ICON}" pentagon_icon)
set_property(GLOBAL PROPERTY "_pentagon_producer:${PENTAGON_FRACTAL_X11_ICON}" pentagon_icon)
