# Debian's hardening for the Release build, as dpkg-buildflags gives it where it
# exists (fortify, stack protector, relro, bind now), on the target given. For
# Windows the linker's ELF options give way to the PE image's own: address
# space randomisation at a high base, and no execution from data pages. Its
# optimisation and debug flags are left out, the project has its own, and so is
# any flag that would let the compiler change the arithmetic.
option(RAYCASTER_DPKG_BUILDFLAGS "Build Release with the hardening flags of dpkg-buildflags" ON)
find_program(DPKG_BUILDFLAGS dpkg-buildflags)

function(raycaster_dpkg_buildflags target)
  # The page is no Debian binary: WebAssembly has no stack protector's guard.
  if(NOT RAYCASTER_DPKG_BUILDFLAGS OR NOT DPKG_BUILDFLAGS OR EMSCRIPTEN)
    return()
  endif()
  foreach(kind CPPFLAGS CXXFLAGS LDFLAGS)
    # Run in the source folder, whose path the file prefix map then replaces by ".".
    execute_process(COMMAND ${CMAKE_COMMAND} -E env
                            "DEB_BUILD_MAINT_OPTIONS=hardening=+all $ENV{DEB_BUILD_MAINT_OPTIONS}"
                            ${DPKG_BUILDFLAGS} --get ${kind}
                    WORKING_DIRECTORY ${PROJECT_SOURCE_DIR} RESULT_VARIABLE status
                    OUTPUT_VARIABLE flags OUTPUT_STRIP_TRAILING_WHITESPACE)
    if(NOT status EQUAL 0)
      message(WARNING "dpkg-buildflags --get ${kind} failed; the build goes without its flags")
      return()
    endif()
    separate_arguments(flags UNIX_COMMAND "${flags}")
    list(FILTER flags EXCLUDE REGEX "^-O|^-g")
    set(loose ${flags})
    list(FILTER loose INCLUDE REGEX
         "fast-math|unsafe-math|associative-math|reciprocal-math|finite-math|signed-zeros|trapping-math|fp-contract|excess-precision|limited-range|rounding-math")
    if(loose)
      message(WARNING "Left out of dpkg-buildflags' ${kind}, the arithmetic must stay exact: ${loose}")
      list(REMOVE_ITEM flags ${loose})
    endif()
    set(${kind} ${flags})
  endforeach()
  if(WIN32)
    list(FILTER LDFLAGS EXCLUDE REGEX "^-Wl,-z,")
    # MinGW links its stack protector's library only when told at link time.
    set(protector ${CXXFLAGS})
    list(FILTER protector INCLUDE REGEX "^-fstack-protector")
    list(APPEND LDFLAGS ${protector} -Wl,--dynamicbase,--nxcompat,--high-entropy-va)
  endif()
  list(JOIN CPPFLAGS " " cppflags)
  list(JOIN CXXFLAGS " " cxxflags)
  list(JOIN LDFLAGS " " ldflags)
  message(STATUS "Release flags from dpkg-buildflags: ${cppflags} ${cxxflags}; links with ${ldflags}")
  target_compile_options(${target} INTERFACE "$<$<CONFIG:Release>:${CPPFLAGS};${CXXFLAGS}>")
  target_link_options(${target} INTERFACE "$<$<CONFIG:Release>:${LDFLAGS}>")
endfunction()
