# The parts of the build that a newcomer's machine may lack the packages for: the tests and
# the benchmarks. Their options take ON (the packages are required), OFF, or AUTO (built when
# the packages are there; a line says so when they are not).
#
#   pentagon_find_optional_packages(<found> PACKAGES <package>... [LINUX_MODULES <module>...])
#     Looks for the CMake packages, and on Linux the pkg-config modules, without failing;
#     sets <found> to whether all are there. The packages' targets are then defined.
#
#   pentagon_decide_optional_part(<result> <option> <found> <what is missing>)
#     Sets <result> to ON when the part that <option> (ON or AUTO) names is built: when
#     <found> is true. ON without it fails the configuration. Callers handle OFF before
#     looking for any package.

include_guard(GLOBAL)

function(pentagon_find_optional_packages found)
  cmake_parse_arguments(PARSE_ARGV 1 arg "" "" "PACKAGES;LINUX_MODULES")
  set(all ON)
  foreach(package IN LISTS arg_PACKAGES)
    find_package(${package} QUIET)
    if(NOT ${package}_FOUND)
      set(all OFF)
    endif()
  endforeach()
  if(arg_LINUX_MODULES AND NOT WIN32)
    find_package(PkgConfig REQUIRED)
    pkg_check_modules(${found}_MODULES QUIET ${arg_LINUX_MODULES})
    if(NOT ${found}_MODULES_FOUND)
      set(all OFF)
    endif()
  endif()
  set(${found} ${all} PARENT_SCOPE)
endfunction()

function(pentagon_decide_optional_part result option found missing)
  set(build OFF)
  if(found)
    set(build ON)
  elseif(${option} STREQUAL "AUTO")
    message(STATUS "${missing}: ${option} is off")
  else()
    message(FATAL_ERROR "${missing}, and ${option} is ${${option}}")
  endif()
  set(${result} ${build} PARENT_SCOPE)
endfunction()
