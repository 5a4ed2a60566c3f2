# Run by cpack on the staged files of the Debian package, before it is made:
# what Debian asks of a package beyond the plain install. Manual pages
# compressed and the changelog of a native package.

if(NOT CPACK_GENERATOR STREQUAL "DEB")
  return()
endif()

if(CPACK_PACKAGE_CONTACT STREQUAL "")
  message(FATAL_ERROR "A Debian package names its maintainer: configure with "
    "-DCPACK_PACKAGE_CONTACT=\"Name <address>\" (or set DEBFULLNAME and DEBEMAIL).")
endif()

set(root "${CPACK_TEMPORARY_INSTALL_DIRECTORY}${CPACK_PACKAGING_INSTALL_PREFIX}")
find_program(GZIP gzip REQUIRED)

# gzip -9n: best compression and no name or time stamp, so that the same
# sources make the same package.
function(koroda_gzip file)
  execute_process(COMMAND ${GZIP} -9nf "${file}" COMMAND_ERROR_IS_FATAL ANY)
endfunction()

file(GLOB_RECURSE manual_pages "${root}/share/man/*.[1-9]")
foreach(page ${manual_pages})
  koroda_gzip("${page}")
endforeach()

set(doc "${root}/share/doc/${CPACK_PACKAGE_NAME}")
file(MAKE_DIRECTORY "${doc}")
string(TIMESTAMP date "%a, %d %b %Y %H:%M:%S +0000" UTC)
file(WRITE "${doc}/changelog"
  "${CPACK_PACKAGE_NAME} (${CPACK_PACKAGE_VERSION}) unstable; urgency=medium\n\n"
  "  * Release ${CPACK_PACKAGE_VERSION}.\n\n"
  " -- ${CPACK_PACKAGE_CONTACT}  ${date}\n")
koroda_gzip("${doc}/changelog")
