# Installing and packaging: the program with its man page, bash completion, changelog and
# copyright file, and a Debian package by `cpack -G DEB`.

# A build without debugging information is installed stripped, as a package holds it; one with
# debugging information keeps its symbols (`cmake --install --strip` strips that one too).
if(CMAKE_BUILD_TYPE MATCHES "^(Release|MinSizeRel)$")
  install(CODE "set(CMAKE_INSTALL_DO_STRIP TRUE)")
endif()
install(TARGETS lexbrio RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})

# The man page and the changelog are installed compressed as Debian wants them: gzip -9 without
# a name or time stamp, so the same sources give the same bytes.
find_program(LEXBRIO_GZIP gzip REQUIRED)
set(LEXBRIO_DOC_OUT ${CMAKE_BINARY_DIR}/doc)
set(LEXBRIO_MAN_PAGE_GZ ${LEXBRIO_DOC_OUT}/lexbrio.1.gz)
set(LEXBRIO_CHANGELOG_GZ ${LEXBRIO_DOC_OUT}/changelog.gz)
foreach(pair "lexbrio.1;${LEXBRIO_MAN_PAGE_GZ}" "changelog;${LEXBRIO_CHANGELOG_GZ}")
  list(GET pair 0 source)
  list(GET pair 1 output)
  add_custom_command(OUTPUT ${output}
                     COMMAND sh -c "mkdir -p \"$(dirname \"$2\")\" && \"$0\" -9nc \"$1\" > \"$2\""
                             ${LEXBRIO_GZIP} ${PROJECT_SOURCE_DIR}/doc/${source} ${output}
                     DEPENDS ${PROJECT_SOURCE_DIR}/doc/${source}
                     COMMENT "Compressing doc/${source}" VERBATIM)
endforeach()
add_custom_target(lexbrio_docs ALL DEPENDS ${LEXBRIO_MAN_PAGE_GZ} ${LEXBRIO_CHANGELOG_GZ})

# The copyright file in Debian's machine-readable format, its licence text taken from LICENSE.
# Debian calls the MIT licence of LICENSE "Expat".
file(READ ${PROJECT_SOURCE_DIR}/LICENSE LEXBRIO_LICENSE)
string(REGEX MATCH "Copyright \\(c\\) ([^\n]+)" LEXBRIO_COPYRIGHT_LINE "${LEXBRIO_LICENSE}")
set(LEXBRIO_COPYRIGHT_HOLDER "${CMAKE_MATCH_1}")
string(REGEX REPLACE "^.*\n(Permission )" "\\1" LEXBRIO_LICENSE_TEXT "${LEXBRIO_LICENSE}")
string(STRIP "${LEXBRIO_LICENSE_TEXT}" LEXBRIO_LICENSE_TEXT)
string(REPLACE "\n\n" "\n.\n" LEXBRIO_LICENSE_TEXT "${LEXBRIO_LICENSE_TEXT}")
string(REPLACE "\n" "\n " LEXBRIO_LICENSE_TEXT " ${LEXBRIO_LICENSE_TEXT}")
if(NOT LEXBRIO_COPYRIGHT_HOLDER OR NOT LEXBRIO_LICENSE_TEXT MATCHES "^ Permission is hereby")
  message(FATAL_ERROR "LICENSE has no copyright line or no licence text")
endif()
file(CONFIGURE OUTPUT ${LEXBRIO_DOC_OUT}/copyright @ONLY CONTENT
"Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/
Upstream-Name: Lexbrio
Upstream-Contact: Lexbrio developers <@LEXBRIO_CONTACT@>

Files: *
Copyright: @LEXBRIO_COPYRIGHT_HOLDER@
License: Expat
@LEXBRIO_LICENSE_TEXT@
")

install(FILES ${LEXBRIO_MAN_PAGE_GZ} DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
# Where bash-completion looks for a command's completion by its name.
install(FILES ${PROJECT_SOURCE_DIR}/completion/lexbrio.bash
        DESTINATION ${CMAKE_INSTALL_DATADIR}/bash-completion/completions RENAME lexbrio)
install(FILES ${LEXBRIO_CHANGELOG_GZ} ${LEXBRIO_DOC_OUT}/copyright
        DESTINATION ${CMAKE_INSTALL_DOCDIR})

set(CPACK_PACKAGE_NAME lexbrio)
set(CPACK_PACKAGE_VENDOR "Lexbrio")
set(CPACK_PACKAGE_CONTACT "Lexbrio developers <${LEXBRIO_CONTACT}>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "vocabulary drill for a colour text terminal")
# Lines of at most 80 columns; an empty line separates paragraphs.
set(CPACK_PACKAGE_DESCRIPTION
    "Lexbrio drills vocabulary on a full-screen colour text display. A word list
holds up to 50 words, each in three forms: the English word, the foreign word
and the foreign plural.

You type a new list into three side-by-side columns and save it as a .DAT
list file in the current directory, load a list file back, review the list
page by page, and test yourself on it for a score. List files you no longer
need are removed from the same menu.

It runs in any terminal of at least 80 columns and 25 rows, in the style of
the PC colour text screen it was designed for.")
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
  set(CPACK_DEBIAN_PACKAGE_DEPENDS "libc6, libgcc-s1, libstdc++6, libtinfo6, libutf8proc2")
endif()
include(CPack)
