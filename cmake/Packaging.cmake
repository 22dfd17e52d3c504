# The Debian package, made by CPack from the install rules beside each target.
# Built for it with -DCMAKE_INSTALL_PREFIX=/usr -DSCRIVONA_DEB_PACKAGE=ON
# (cmake/DebianBuildFlags.cmake), then `cpack -G DEB`; tests/package checks
# it as Debian's maintainers do.

# Who answers for the program: the package's maintainer and the upstream
# contact of its copyright file.
set(SCRIVONA_CONTACT "Scrivona <support@scrivona.example>")

# The package's own files in share/doc/scrivona, installed by every install:
# the machine-readable copyright and, as a native package, the changelog.
configure_file("${CMAKE_CURRENT_LIST_DIR}/debian/copyright.in"
               "${CMAKE_CURRENT_BINARY_DIR}/debian/copyright" @ONLY)
install(FILES "${CMAKE_CURRENT_BINARY_DIR}/debian/copyright" DESTINATION "${CMAKE_INSTALL_DOCDIR}")
scrivona_install_gzipped("${CMAKE_CURRENT_LIST_DIR}/debian/changelog" "${CMAKE_INSTALL_DOCDIR}")

# Only a build for the package makes it: any other would have other flags,
# and with another prefix than /usr the module would sit right below lib/,
# where CPack adds ldconfig scripts.
if(NOT SCRIVONA_DEB_PACKAGE)
  return()
endif()

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME scrivona)
set(CPACK_PACKAGE_VENDOR "Scrivona")
set(CPACK_PACKAGE_CONTACT "${SCRIVONA_CONTACT}")
set(CPACK_PACKAGE_VERSION "${PROJECT_VERSION}")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "${PROJECT_DESCRIPTION}")
set(CPACK_PACKAGE_INSTALL_DIRECTORY scrivona)
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS
    OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
# Its licence is not a free one (cmake/debian/copyright.in).
set(CPACK_DEBIAN_PACKAGE_SECTION non-free/editors)
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE "${SCRIVONA_SITE_URL}")
# The summary comes first; this is the text below it.
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION
    "Scrivona turns a filled-in form into a job-application cover letter,\ncomposed in a hidden LibreOffice Writer and saved as a Word document,\na PDF document, or both.")
# Qt, libzip and the engine's own libraries come from the binaries' needs;
# the engine's private libraries (in its program folder) are LibreOffice's.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS_PRIVATE_DIRS "${LO_PROGRAM_DIR}")
# The word processor, and the fonts the letter is set in.
set(CPACK_DEBIAN_PACKAGE_DEPENDS
    "libreoffice-writer | libreoffice-writer-nogui, fonts-liberation2")
# What the program is better with but runs without, one entry each:
# Wine's Tahoma, the window's font (a wider sans-serif stands in), and
# DejaVu Sans Condensed for its captions' bold, which Wine's lacks; Qt's own
# texts (the save dialog's, the boxes' buttons) in the user's language; the
# spell checker's dictionaries (English, unless one is there already); fonts
# for Chinese, Japanese and Korean text and for emoji, which the PDF
# otherwise shows as boxes (the emoji in one the word processor draws into
# PDFs: LibreOffice 7.4 leaves a colour font's glyphs out); Qt's Wayland
# platform, so that the window is native on a Wayland desktop (under
# XWayland it is blurred by fractional scaling).
set(SCRIVONA_DEB_RECOMMENDS fonts-wine fonts-dejavu-extra qt6-translations-l10n "hunspell-en-us | hunspell-dictionary"
    fonts-noto-cjk fonts-symbola qt6-wayland)
list(JOIN SCRIVONA_DEB_RECOMMENDS ", " CPACK_DEBIAN_PACKAGE_RECOMMENDS)
# No maintainer scripts: the only ones CPack would add are ldconfig's, for
# libraries right in /usr/lib or one folder below it, and the module is in
# its own folder under the multiarch one with the prefix /usr (tests/package
# checks that).

include(CPack)
