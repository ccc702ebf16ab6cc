# Installs a manual page compressed, as Debian has them: abc_install_manual(PAGE SECTION).
find_program(GZIP gzip REQUIRED)
function(abc_install_manual page section)
  get_filename_component(name ${page} NAME)
  set(compressed ${CMAKE_BINARY_DIR}/manuals/${name}.gz)
  add_custom_command(
    OUTPUT ${compressed}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_BINARY_DIR}/manuals
    COMMAND ${GZIP} -9 -n -c ${page} > ${compressed}
    DEPENDS ${page}
    COMMENT "Compressing the manual page ${name}")
  add_custom_target(manual_${name} ALL DEPENDS ${compressed})
  install(FILES ${compressed} DESTINATION ${CMAKE_INSTALL_MANDIR}/man${section})
endfunction()
