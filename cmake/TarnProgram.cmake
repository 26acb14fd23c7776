# The suite's programs: what `cmake --install` and the package carry.
#
# Each program folder calls tarn_program(<target>) once, after add_executable:
# that installs the program into bin/ and its manual page man/<target>.1
# (compressed by man/) into share/man/man1/. Tests, drivers and benchmarks
# never call it, so they are never installed.
#
# The target tarn_programs builds every program and nothing else, and lists
# them in its property TARN_PROGRAMS (read by the install checks through
# $<TARGET_PROPERTY:tarn_programs,TARN_PROGRAMS>, so program folders read in
# any order count).
include(GNUInstallDirs)

add_custom_target(tarn_programs)
set_property(TARGET tarn_programs PROPERTY TARN_PROGRAMS "")

function(tarn_program name)
  install(TARGETS ${name} RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
  set(page ${PROJECT_SOURCE_DIR}/man/${name}.1)
  if(WIN32)
    # The Windows build carries the pages as text in its release archive.
  elseif(EXISTS ${page})
    install(FILES ${PROJECT_BINARY_DIR}/man/${name}.1.gz
      DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
  else()
    message(WARNING "${name} has no manual page: write man/${name}.1")
  endif()
  add_dependencies(tarn_programs ${name})
  set_property(TARGET tarn_programs APPEND PROPERTY TARN_PROGRAMS ${name})
endfunction()
