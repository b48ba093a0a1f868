# Run by cpack once the package's files are staged: the package's dependencies, computed from its binaries
# by dpkg-shlibdeps. (CPack's own run would add ldconfig calls as maintainer scripts for the libraries,
# which a private folder does not need.)
set(root ${CPACK_TEMPORARY_DIRECTORY})
file(GLOB_RECURSE staged LIST_DIRECTORIES false ${root}/*)
set(binaries)
foreach(file IN LISTS staged)
  if(NOT IS_SYMLINK ${file})
    file(READ ${file} magic LIMIT 4 HEX)
    if(magic STREQUAL "7f454c46")
      list(APPEND binaries ${file})
    endif()
  endif()
endforeach()

# dpkg-shlibdeps wants a source package's control file, and DEBIAN/ marks the package root for $ORIGIN.
file(MAKE_DIRECTORY ${root}/debian ${root}/DEBIAN)
file(WRITE ${root}/debian/control "")
execute_process(COMMAND dpkg-shlibdeps -O ${binaries}
                WORKING_DIRECTORY ${root} OUTPUT_VARIABLE found ERROR_VARIABLE problems RESULT_VARIABLE status
                OUTPUT_STRIP_TRAILING_WHITESPACE)
file(REMOVE_RECURSE ${root}/debian ${root}/DEBIAN)
if(NOT status EQUAL 0 OR NOT found MATCHES "^shlibs:Depends=(.+)$")
  message(FATAL_ERROR "dpkg-shlibdeps: ${problems}")
endif()
set(CPACK_DEBIAN_PACKAGE_DEPENDS ${CMAKE_MATCH_1})
message(STATUS "Depends: ${CPACK_DEBIAN_PACKAGE_DEPENDS}")
