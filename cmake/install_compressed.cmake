# Files installed compressed, as Debian has manual pages and changelogs: gzip -9 -n, so that
# every build gives the same bytes.
find_program(GZIP gzip REQUIRED)

# abc_install_compressed(FILE DESTINATION): FILE, as FILE's name with .gz, into DESTINATION.
function(abc_install_compressed file destination)
  get_filename_component(name ${file} NAME)
  set(folder ${CMAKE_BINARY_DIR}/compressed)
  add_custom_command(
    OUTPUT ${folder}/${name}.gz
    COMMAND ${CMAKE_COMMAND} -E make_directory ${folder}
    COMMAND ${GZIP} -9 -n -c ${file} > ${folder}/${name}.gz
    DEPENDS ${file}
    COMMENT "Compressing ${name}")
  add_custom_target(compressed_${name} ALL DEPENDS ${folder}/${name}.gz)
  install(FILES ${folder}/${name}.gz DESTINATION ${destination})
endfunction()

# A manual page: abc_install_manual(PAGE SECTION).
function(abc_install_manual page section)
  abc_install_compressed(${page} ${CMAKE_INSTALL_MANDIR}/man${section})
endfunction()
