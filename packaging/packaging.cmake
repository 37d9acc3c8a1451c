# What an installation holds, and the Debian package made of it with CPack
# (cpack -G DEB in the build directory).

install(TARGETS quillmar RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(TARGETS quillmar-window LIBRARY DESTINATION ${CMAKE_INSTALL_LIBDIR}/quillmar)

set(packaging_source ${CMAKE_SOURCE_DIR}/packaging)
set(packaging_build ${CMAKE_BINARY_DIR}/packaging)
find_program(GZIP_PROGRAM gzip REQUIRED)

# Compressed as Debian wants them: best, and without the file's time and name
# (-n), so that a build makes the same bytes each time.
# The result is SOURCE.gz.
function(add_gzipped_file target source)
  add_custom_command(
    OUTPUT ${source}.gz
    COMMAND ${GZIP_PROGRAM} -9 -n -k -f ${source}
    # gzip gives the result the source's time, which would leave it never newer.
    COMMAND ${CMAKE_COMMAND} -E touch ${source}.gz
    DEPENDS ${source}
    COMMENT "Compressing ${source}"
    VERBATIM)
  add_custom_target(${target} ALL DEPENDS ${source}.gz)
endfunction()

set(MODULE_DIR_FROM_BINDIR ${module_dir_from_bindir})
configure_file(${packaging_source}/quillmar.1.in ${packaging_build}/quillmar.1 @ONLY)
add_gzipped_file(man_page ${packaging_build}/quillmar.1)
install(FILES ${packaging_build}/quillmar.1.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)

set(application_id org.quillmar.Quillmar)
install(FILES ${packaging_source}/${application_id}.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
configure_file(${packaging_source}/${application_id}.metainfo.xml.in
  ${packaging_build}/${application_id}.metainfo.xml @ONLY)
install(FILES ${packaging_build}/${application_id}.metainfo.xml DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
foreach(size ${icon_sizes})
  install(FILES ${icon_directory}/${size}x${size}.png
    DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps RENAME ${application_id}.png)
endforeach()

install(FILES ${packaging_source}/copyright DESTINATION ${CMAKE_INSTALL_DOCDIR})
configure_file(${packaging_source}/changelog.in ${packaging_build}/changelog @ONLY)
add_gzipped_file(changelog ${packaging_build}/changelog)
install(FILES ${packaging_build}/changelog.gz DESTINATION ${CMAKE_INSTALL_DOCDIR})

set(CPACK_PACKAGE_NAME quillmar)
set(CPACK_PACKAGE_VENDOR "The QUILLMAR developers")
set(CPACK_PACKAGE_CONTACT "The QUILLMAR developers <developers@quillmar.invalid>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "palette editor for 16-colour EGA pictures in PCX files")
# The extended description, below the summary.
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION "QUILLMAR shows a 16-colour EGA picture stored in a ZSoft PCX file exactly
as an EGA showed it, 640 by 350 pixels on a 4:3 screen, with a grid of its
16 palette registers. Flipping a bit of a register recolours the picture at
once; Enter writes the palette back into the file's header, in place.")
set(CPACK_DEBIAN_PACKAGE_SECTION graphics)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
# The program loads libpng by name for a screenshot without a window, but
# the window module links it, so the dependency search finds it there: named
# here as well, it was listed twice.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# SDL draws a Wayland window's title bar and borders through libdecor, whose
# drawing is a plugin no library depends on.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS libdecor-0-plugin-1-cairo)
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
set(CPACK_STRIP_FILES ON)
include(CPack)
