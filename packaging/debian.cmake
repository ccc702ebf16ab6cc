# The Debian package, made by CPack: `make deb` gives abc-corner_VERSION_ARCH.deb in the build
# folder. Its runtime dependencies are read from the program's shared libraries
# (dpkg-shlibdeps), with those it loads at run time rather than links, which dpkg-shlibdeps
# cannot see; nothing needed only to build or test it is named.

set(ABC_CORNER_MAINTAINER "abc-corner developers <abc-corner@example.org>"
    CACHE STRING "The package's maintainer, name and mail address")

# What Debian asks of every package's documentation folder: its copyright and a changelog,
# compressed.
install(FILES packaging/copyright DESTINATION ${CMAKE_INSTALL_DOCDIR})
abc_install_compressed(${CMAKE_CURRENT_SOURCE_DIR}/packaging/changelog ${CMAKE_INSTALL_DOCDIR})

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME abc-corner)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_CONTACT ${ABC_CORNER_MAINTAINER})
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "letters, numbers, shapes, colours and songs for a young child")
set(CPACK_PACKAGE_DESCRIPTION "ABC Corner is a picture-and-sound learning program for a young child with a
parent beside them: an ABC board with an alphabet song, a number board with a
counting rhyme, a shapes lesson, a colours lesson and a sing-along corner, all
driven by single keystrokes, with music played as a PC speaker plays it.

A parent can put their own pictures on the cards, and an optional child lock
keeps a small child from leaving the program by accident.")
# (Debian's section "games" is for programs in /usr/games.)
set(CPACK_DEBIAN_PACKAGE_SECTION education)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE ${ABC_CORNER_HOMEPAGE})
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# Besides the libraries: the window's title bar and borders on a Wayland desktop that leaves
# them to the program (GNOME), which SDL draws through libdecor's plugin; and the libraries the
# program opens only when a run first needs them (platform/services/run_time_library.h): libcups
# for printing, at the version that has every call the printer makes (httpConnect2 came with
# 1.7), and libpng for the harness's shots, as its package's shlibs file asks.
set(CPACK_DEBIAN_PACKAGE_DEPENDS "libdecor-0-plugin-1-cairo, libcups2 (>= 1.7.0), libpng16-16 (>= 1.6.2-1)")
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
set(CPACK_STRIP_FILES ON)
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_INSTALL_PREFIX /usr)
# Installed through DESTDIR, so that what is written at install time (the menu entry's program)
# names /usr, not the folder the package is put together in.
set(CPACK_SET_DESTDIR ON)
include(CPack)
