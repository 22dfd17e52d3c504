# The Debian package's build (SCRIVONA_DEB_PACKAGE): for the prefix /usr, with
# the compiler and linker flags dpkg-buildflags gives, as Debian builds its
# packages: its hardening among them, all of it unless DEB_BUILD_MAINT_OPTIONS
# says otherwise. Only those flags: the build type is "None" unless one is
# given.
option(SCRIVONA_DEB_PACKAGE "Build for the Debian package: prefix /usr, flags from dpkg-buildflags" OFF)
if(NOT SCRIVONA_DEB_PACKAGE)
  return()
endif()

if(NOT CMAKE_INSTALL_PREFIX STREQUAL "/usr")
  message(FATAL_ERROR "The Debian package is built with -DCMAKE_INSTALL_PREFIX=/usr")
endif()
if(NOT CMAKE_BUILD_TYPE)
  set(CMAKE_BUILD_TYPE None)
endif()

find_program(DPKG_BUILDFLAGS dpkg-buildflags REQUIRED)
if(NOT DEFINED ENV{DEB_BUILD_MAINT_OPTIONS})
  set(ENV{DEB_BUILD_MAINT_OPTIONS} "hardening=+all")
endif()
foreach(kind CPPFLAGS CXXFLAGS LDFLAGS)
  # Run from the source folder, whose path its file-prefix map then keeps
  # out of the binaries.
  execute_process(COMMAND "${DPKG_BUILDFLAGS}" --get ${kind}
    WORKING_DIRECTORY "${CMAKE_SOURCE_DIR}"
    OUTPUT_VARIABLE deb_${kind}
    OUTPUT_STRIP_TRAILING_WHITESPACE
    COMMAND_ERROR_IS_FATAL ANY)
endforeach()
message(STATUS "Flags from dpkg-buildflags: ${deb_CPPFLAGS} ${deb_CXXFLAGS} | ${deb_LDFLAGS}")
string(APPEND CMAKE_CXX_FLAGS " ${deb_CPPFLAGS} ${deb_CXXFLAGS}")
foreach(target_kind EXE SHARED MODULE)
  string(APPEND CMAKE_${target_kind}_LINKER_FLAGS " ${deb_LDFLAGS}")
endforeach()
