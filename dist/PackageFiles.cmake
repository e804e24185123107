# SPDX-FileCopyrightText: 2003-2026 Marvolden Group
# SPDX-License-Identifier: GPL-3.0-or-later

# Run by cpack: once as its project configuration file, and once more, before the archives are
# made, on the installed tree it packs. Whoever builds the package, wherever and whenever:
# - every time stamp in it is the release's (SOURCE_DATE_EPOCH, from dist/changelog);
# - every folder is 0755, whatever the builder's umask made of the folders cpack created.
set(ENV{SOURCE_DATE_EPOCH} "${CPACK_ZELKOR_SOURCE_DATE_EPOCH}")
if(DEFINED CPACK_TEMPORARY_INSTALL_DIRECTORY AND IS_DIRECTORY "${CPACK_TEMPORARY_INSTALL_DIRECTORY}")
  file(GLOB_RECURSE folders LIST_DIRECTORIES true "${CPACK_TEMPORARY_INSTALL_DIRECTORY}/*")
  list(FILTER folders INCLUDE REGEX ".")
  foreach(path IN LISTS folders)
    if(IS_DIRECTORY "${path}" AND NOT IS_SYMLINK "${path}")
      file(CHMOD "${path}" PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ
                                       GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)
    endif()
  endforeach()
endif()
