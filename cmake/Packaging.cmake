# The Debian package, made by CPack from the install rules beside each target.

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME scrivona)
set(CPACK_PACKAGE_VENDOR "Scrivona")
set(CPACK_PACKAGE_CONTACT "Scrivona <support@scrivona.example>")
set(CPACK_PACKAGE_VERSION "${PROJECT_VERSION}")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "${PROJECT_DESCRIPTION}")
set(CPACK_PACKAGE_INSTALL_DIRECTORY scrivona)
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION editors)
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE "${SCRIVONA_SITE_URL}")
# The summary comes first; this is the text below it.
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION
    "Scrivona turns a filled-in form into a job-application cover letter,\ncomposed in a hidden LibreOffice Writer and saved as a Word document,\na PDF document, or both.")
# Qt and the engine's own libraries come from the binaries' needs; the
# engine's private libraries (in its program folder) are LibreOffice's.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS_PRIVATE_DIRS "${LO_PROGRAM_DIR}")
# The word processor, and the fonts the window and the letter are set in.
set(CPACK_DEBIAN_PACKAGE_DEPENDS
    "libreoffice-writer | libreoffice-writer-nogui, fonts-wine, fonts-liberation2")
# The spell checker's dictionaries: English unless one is there already.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "hunspell-en-us | hunspell-dictionary")
include(CPack)
