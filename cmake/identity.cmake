# Who the program is, stated once: the Linux desktop files, the package and the Windows
# version resource take their names from here. The version is PROJECT_VERSION, from project()
# in the top CMakeLists.txt.
#
#   PENTAGON_FRACTAL_APP_ID        reverse-DNS application id: the desktop entry, icon and
#                                  metainfo file names, and the X11 window class
#   PENTAGON_FRACTAL_NAME          the name shown to users
#   PENTAGON_FRACTAL_SUMMARY       one line on what it does
#   PENTAGON_FRACTAL_COPYRIGHT     the copyright line of LICENSE
#   PENTAGON_FRACTAL_RELEASE_DATE  the date of the release PROJECT_VERSION
#   PENTAGON_FRACTAL_MAINTAINER    the package's maintainer, as Debian writes it
include_guard(GLOBAL)

set(PENTAGON_FRACTAL_APP_ID org.pentagonfractal.PentagonFractal)
set(PENTAGON_FRACTAL_NAME "Pentagon Fractal")
set(PENTAGON_FRACTAL_SUMMARY "Draws a recursive figure of regular pentagons")
set(PENTAGON_FRACTAL_COPYRIGHT "Copyright (c) 2026 the pentagon-fractal authors")
set(PENTAGON_FRACTAL_RELEASE_DATE 2026-12-22)
set(PENTAGON_FRACTAL_MAINTAINER "The pentagon-fractal authors <pentagon-fractal@example.org>")
