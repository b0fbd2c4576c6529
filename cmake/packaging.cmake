# Installing and packaging: the man page beside the program, and a Debian package by
# `cpack -G DEB`.

install(TARGETS lexbrio RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(FILES ${PROJECT_SOURCE_DIR}/doc/lexbrio.1 DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)

set(CPACK_PACKAGE_NAME lexbrio)
set(CPACK_PACKAGE_VENDOR "Lexbrio")
set(CPACK_PACKAGE_CONTACT "Lexbrio developers <${LEXBRIO_CONTACT}>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "vocabulary drill for a colour text terminal")
set(CPACK_PACKAGE_DESCRIPTION
    "Lexbrio keeps word lists of up to 50 words, each in three forms (English, foreign and \
foreign plural), in list files of the current directory. You type new lists into three \
columns, load and review them page by page, test yourself and get a score, and remove lists. \
It runs in any terminal of at least 80x25 in the style of the PC colour text screen.")
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION education)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
# dpkg-shlibdeps (from dpkg-dev) derives the dependencies with their versions from the binary;
# without it the libraries the program links are named by hand.
find_program(LEXBRIO_DPKG_SHLIBDEPS dpkg-shlibdeps)
find_program(LEXBRIO_FILE_PROGRAM file)
if(LEXBRIO_DPKG_SHLIBDEPS AND LEXBRIO_FILE_PROGRAM)
  set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
else()
  set(CPACK_DEBIAN_PACKAGE_DEPENDS "libc6, libgcc-s1, libncursesw6, libstdc++6, libtinfo6")
endif()
include(CPack)

if(LEXBRIO_BUILD_TESTS)
  # The man page renders without a single warning.
  add_test(NAME man_page_renders
           COMMAND sh -c "out=$(groff -man -Tutf8 -ww -z \"$1\" 2>&1) && [ -z \"$out\" ] || \
{ echo \"$out\"; exit 1; }" sh ${PROJECT_SOURCE_DIR}/doc/lexbrio.1)
  # The package builds, installs into a scratch root and its program runs from there.
  add_test(NAME debian_package
           COMMAND ${PROJECT_SOURCE_DIR}/tests/package/check_package.sh ${CMAKE_BINARY_DIR})
  set_tests_properties(debian_package PROPERTIES TIMEOUT 120 LABELS package)
endif()
