# Run by `cmake --install`: the command's link and the desktop entry, for the prefix installed to.
# DESTDIR is left out of what they name and added where they are written; nothing is written
# into the build tree.

# bin/orvane, a relative link to the program, so the installation can be moved as a whole.
file(RELATIVE_PATH program "/${ORVANE_INSTALL_BINDIR}" "/${ORVANE_INSTALL_PROGRAM_DIR}/orvane")
set(command "${CMAKE_INSTALL_PREFIX}/${ORVANE_INSTALL_BINDIR}/orvane")
message(STATUS "Installing: $ENV{DESTDIR}${command} -> ${program}")
file(MAKE_DIRECTORY "$ENV{DESTDIR}${CMAKE_INSTALL_PREFIX}/${ORVANE_INSTALL_BINDIR}")
file(CREATE_LINK "${program}" "$ENV{DESTDIR}${command}" SYMBOLIC)
# The manifest lists what was installed without DESTDIR, as file(INSTALL) does.
list(APPEND CMAKE_INSTALL_MANIFEST_FILES "${command}")

# The entry, written where it is installed: its Exec names the installed command.
file(READ "${ORVANE_DESKTOP_TEMPLATE}" entry)
string(REPLACE "@ORVANE_EXEC@" "${command}" entry "${entry}")
set(installed "${CMAKE_INSTALL_PREFIX}/${ORVANE_INSTALL_DATADIR}/applications/${ORVANE_APP_ID}.desktop")
message(STATUS "Installing: $ENV{DESTDIR}${installed}")
file(WRITE "$ENV{DESTDIR}${installed}" "${entry}")
list(APPEND CMAKE_INSTALL_MANIFEST_FILES "${installed}")
