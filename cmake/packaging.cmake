# Installing and packaging: install() rules for `cmake --install` and CPack's packages.
#
# Linux: the program in bin/, with what a desktop expects beside it (the desktop entry, the
# icon theme's PNG files, the AppStream metainfo, the man page, the licence as the package's
# copyright file), all named by PENTAGON_FRACTAL_APP_ID; CPack makes a .deb of it whose
# dependencies dpkg-shlibdeps works out from the binary.
#
# Windows: one folder holding the .exe, LICENSE.txt and a README.txt for its users (with
# Windows line ends); CPack makes pentagon-fractal-<version>-win32.zip of it, whose top folder
# has the same name. The .exe goes in as built and tested: the release build is stripped by
# the linker already.
include_guard(GLOBAL)
include(GNUInstallDirs)

set(PENTAGON_FRACTAL_PACKAGE pentagon-fractal)

if(NOT WIN32)
  set(_pentagon_linux_dir ${CMAKE_BINARY_DIR}/resources/linux)
  set(PENTAGON_FRACTAL_DESKTOP_ENTRY ${_pentagon_linux_dir}/${PENTAGON_FRACTAL_APP_ID}.desktop)
  set(PENTAGON_FRACTAL_METAINFO ${_pentagon_linux_dir}/${PENTAGON_FRACTAL_APP_ID}.metainfo.xml)
  configure_file(${PROJECT_SOURCE_DIR}/resources/linux/desktop-entry.desktop.in
                 ${PENTAGON_FRACTAL_DESKTOP_ENTRY} @ONLY)
  configure_file(${PROJECT_SOURCE_DIR}/resources/linux/metainfo.xml.in ${PENTAGON_FRACTAL_METAINFO}
                 @ONLY)

  # The man page and the Debian changelog go compressed, without a time stamp in the gzip
  # header, so that the same sources make the same package.
  execute_process(COMMAND date -u -R -d ${PENTAGON_FRACTAL_RELEASE_DATE}
                  OUTPUT_VARIABLE PENTAGON_FRACTAL_RELEASE_DATE_RFC2822
                  OUTPUT_STRIP_TRAILING_WHITESPACE COMMAND_ERROR_IS_FATAL ANY)
  configure_file(${PROJECT_SOURCE_DIR}/resources/linux/pentagon-fractal.1.in
                 ${_pentagon_linux_dir}/pentagon-fractal.1 @ONLY)
  configure_file(${PROJECT_SOURCE_DIR}/resources/linux/changelog.in
                 ${_pentagon_linux_dir}/changelog @ONLY)
  find_program(PENTAGON_GZIP gzip REQUIRED)
  set(_pentagon_compressed)
  foreach(file pentagon-fractal.1 changelog)
    add_custom_command(OUTPUT ${_pentagon_linux_dir}/${file}.gz
      COMMAND ${PENTAGON_GZIP} -9 -n -k -f ${_pentagon_linux_dir}/${file}
      DEPENDS ${_pentagon_linux_dir}/${file}
      VERBATIM)
    list(APPEND _pentagon_compressed ${_pentagon_linux_dir}/${file}.gz)
  endforeach()
  add_custom_target(pentagon_linux_documents ALL DEPENDS ${_pentagon_compressed})

  set(_pentagon_doc_dir ${CMAKE_INSTALL_DATADIR}/doc/${PENTAGON_FRACTAL_PACKAGE})
  install(TARGETS pentagon-fractal RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
  install(FILES ${PENTAGON_FRACTAL_DESKTOP_ENTRY}
          DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
  install(FILES ${PENTAGON_FRACTAL_METAINFO} DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
  install(DIRECTORY ${PENTAGON_FRACTAL_ICON_THEME}/
          DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor)
  install(FILES ${_pentagon_linux_dir}/pentagon-fractal.1.gz
          DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
  install(FILES ${PROJECT_SOURCE_DIR}/LICENSE DESTINATION ${_pentagon_doc_dir} RENAME copyright)
  install(FILES ${_pentagon_linux_dir}/changelog.gz DESTINATION ${_pentagon_doc_dir})
endif()

if(WIN32)
  # Not the tool chain's default, a path of the build machine that means nothing on Windows.
  if(CMAKE_INSTALL_PREFIX_INITIALIZED_TO_DEFAULT)
    set(CMAKE_INSTALL_PREFIX ${CMAKE_BINARY_DIR}/${PENTAGON_FRACTAL_PACKAGE}
        CACHE PATH "The folder that cmake --install fills" FORCE)
  endif()
  set(_pentagon_windows_dir ${CMAKE_BINARY_DIR}/resources/windows)
  configure_file(${PROJECT_SOURCE_DIR}/resources/windows/README.txt.in
                 ${_pentagon_windows_dir}/README.txt @ONLY NEWLINE_STYLE CRLF)
  configure_file(${PROJECT_SOURCE_DIR}/LICENSE ${_pentagon_windows_dir}/LICENSE.txt COPYONLY)
  install(TARGETS pentagon-fractal RUNTIME DESTINATION .)
  install(FILES ${_pentagon_windows_dir}/README.txt ${_pentagon_windows_dir}/LICENSE.txt
          DESTINATION .)
endif()

set(CPACK_PACKAGE_NAME ${PENTAGON_FRACTAL_PACKAGE})
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR "The pentagon-fractal authors")
set(CPACK_PACKAGE_CONTACT ${PENTAGON_FRACTAL_MAINTAINER})
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "draws a recursive figure of regular pentagons")
set(CPACK_RESOURCE_FILE_LICENSE ${PROJECT_SOURCE_DIR}/LICENSE)
set(CPACK_PACKAGE_DIRECTORY ${CMAKE_BINARY_DIR}/packages)
set(CPACK_STRIP_FILES ON)

if(NOT WIN32)
  set(CPACK_GENERATOR DEB)
  set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
  set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
  set(CPACK_DEBIAN_PACKAGE_SECTION graphics)
  set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
  set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
  # Loaded with dlopen, so dpkg-shlibdeps, which reads the libraries the binary is linked
  # with, does not find them: fontconfig and FreeType render the button's caption; the Wayland
  # client, cursor and xkbcommon libraries are the Wayland backend's; libX11 is the X11
  # backend's, the one the program falls back on where no compositor answers (1.7.0 has every
  # function it calls, as its symbols file says). libdecor draws the window's frame on
  # compositors that draw none; without it the window goes undecorated.
  # libsystemd's sd-bus speaks to screen readers over AT-SPI2; without it there is no
  # accessibility, and nothing else is missed. libXrender draws the figure again on X11 at
  # less cost to the server; without it the figure is drawn as the first time.
  string(JOIN ", " CPACK_DEBIAN_PACKAGE_DEPENDS libfontconfig1 libfreetype6 libwayland-client0
         libwayland-cursor0 libxkbcommon0 "libx11-6 (>= 2:1.7.0)")
  set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "libdecor-0-0, libsystemd0, libxrender1")
  # Below the synopsis, CPACK_PACKAGE_DESCRIPTION_SUMMARY.
  set(CPACK_DEBIAN_PACKAGE_DESCRIPTION
      "A small program for Wayland and X11 with one window holding a push button
and a drawing area. Pressing the button draws a recursive figure of regular
pentagons straight onto the window: 9330 pentagons outlined with one-pixel
lines.")
endif()

if(WIN32)
  set(CPACK_GENERATOR ZIP)
  set(CPACK_PACKAGE_FILE_NAME ${PENTAGON_FRACTAL_PACKAGE}-${PROJECT_VERSION}-win32)
  set(CPACK_STRIP_FILES OFF)
endif()

include(CPack)
