# The LibreOffice SDK: its C++ UNO headers are generated into the build tree
# from the office's own type libraries, and its libraries are linked only by
# the word-processor module (never by the program itself).
set(LO_PROGRAM_DIR "/usr/lib/libreoffice/program" CACHE PATH "LibreOffice's program folder")
set(LO_SDK_DIR "/usr/lib/libreoffice/sdk" CACHE PATH "LibreOffice's SDK folder")

find_program(LO_CPPUMAKER cppumaker PATHS "${LO_SDK_DIR}/bin" NO_DEFAULT_PATH REQUIRED)
find_path(LO_SDK_INCLUDE_DIR cppu/macros.hxx PATH_SUFFIXES libreoffice REQUIRED)

set(LO_TYPE_LIBRARIES "${LO_PROGRAM_DIR}/types.rdb" "${LO_PROGRAM_DIR}/types/offapi.rdb")
set(LO_GENERATED_DIR "${CMAKE_BINARY_DIR}/uno-headers")
set(LO_GENERATED_STAMP "${LO_GENERATED_DIR}/.generated")

add_custom_command(
  OUTPUT "${LO_GENERATED_STAMP}"
  COMMAND "${CMAKE_COMMAND}" -E make_directory "${LO_GENERATED_DIR}"
  COMMAND "${LO_CPPUMAKER}" -Gc "-O${LO_GENERATED_DIR}" ${LO_TYPE_LIBRARIES}
  COMMAND "${CMAKE_COMMAND}" -E touch "${LO_GENERATED_STAMP}"
  DEPENDS ${LO_TYPE_LIBRARIES}
  COMMENT "Generating the UNO C++ headers"
  VERBATIM)
add_custom_target(uno_headers DEPENDS "${LO_GENERATED_STAMP}")

add_library(lo_sdk INTERFACE)
add_dependencies(lo_sdk uno_headers)
target_include_directories(lo_sdk SYSTEM INTERFACE "${LO_SDK_INCLUDE_DIR}" "${LO_GENERATED_DIR}")
target_compile_definitions(lo_sdk INTERFACE LINUX UNX CPPU_ENV=gcc3)
target_link_directories(lo_sdk INTERFACE "${LO_SDK_DIR}/lib" "${LO_PROGRAM_DIR}")
set(LO_SDK_LIBRARIES uno_cppu uno_cppuhelpergcc3 uno_sal uno_salhelpergcc3)
# The C++ runtime is named ahead of them: dpkg-shlibdeps takes a symbol
# version that several libraries define (GLIBCXX_3.4) from the first needed
# library that lists it, and libuno_cppu's symbols file would add a second,
# older libstdc++6 dependency beside the real one (Debian 13's dpkg).
target_link_libraries(lo_sdk INTERFACE stdc++ ${LO_SDK_LIBRARIES})
# Their own needs are the office's private libraries, in its program folder.
# The linker looks for them there; in the build tree, binaries find them
# through the run path CMake gives them from the link folders, which
# installing drops: installed files carry no run path.
target_link_options(lo_sdk INTERFACE "LINKER:-rpath-link,${LO_PROGRAM_DIR}")

# The files those libraries are at run time, in the program folder, where the
# SDK's link names lead. The program loads them from there before the module
# (src/wordauto/libreoffice/ModuleFiles.cpp).
set(LO_RUNTIME_LIBRARIES "")
foreach(library IN LISTS LO_SDK_LIBRARIES)
  file(REAL_PATH "${LO_SDK_DIR}/lib/lib${library}.so" runtime)
  if(NOT EXISTS "${runtime}")
    message(FATAL_ERROR "The SDK's lib${library}.so leads to no file")
  endif()
  list(APPEND LO_RUNTIME_LIBRARIES "${runtime}")
endforeach()
