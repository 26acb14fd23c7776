# The Debian package, made by CPack from the install rules:
#   cmake -S . -B build -DCMAKE_BUILD_TYPE=Release && cmake --build build
#   cpack -G DEB --config build/CPackConfig.cmake
# Build it from a Release tree: a sanitizer build would put ASan binaries in it.
set(TARN_PACKAGE_MAINTAINER "The Tarn Project"
  CACHE STRING "Maintainer field of the Debian package")

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME tarn-suite)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR "The Tarn Project")
set(CPACK_PACKAGE_CONTACT ${TARN_PACKAGE_MAINTAINER})
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY
  "colour directory lister and companion programs for the PC text screen")
set(CPACK_STRIP_FILES ON)
set(CPACK_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS
  OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)

set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_MAINTAINER ${TARN_PACKAGE_MAINTAINER})
set(CPACK_DEBIAN_PACKAGE_SECTION utils)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
# The libraries the programs link (C and C++ run-time, terminfo) become the
# package's Depends, worked out by dpkg-shlibdeps from the binaries themselves.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# The summary is the Description's first line; this is the text below it.
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION
  "Eight text-mode programs made for the PC's 80-column colour text screen,
running natively in a Unix terminal: tarn, a directory lister in one to six
colour columns with headers, totals, disk figures and a tree of directory
sizes; tarnsetup and tarnupd, which edit the lister's compiled-in settings
and carry them into a new build; scrubber, which deletes backup and empty
files from whole directory trees; and the cellular-automaton demonstrations
cyclic, vallbyc, vallby and torus. Host directories are presented as DOS
drives (DOSDRIVES) and the terminal as the PC text screen.")

include(CPack)
