# SPDX-FileCopyrightText: 2003-2026 Marvolden Group
# SPDX-License-Identifier: GPL-3.0-or-later

# Run by cpack on the package it made: the outer ar archive's members get mode 0644, as
# dpkg-deb writes them, instead of what the builder's umask gave the files cpack packed.
foreach(deb IN LISTS CPACK_PACKAGE_FILES)
  file(SIZE "${deb}" size)
  file(READ "${deb}" magic LIMIT 8)
  if(NOT magic STREQUAL "!<arch>\n")
    message(FATAL_ERROR "${deb} is not an ar archive")
  endif()
  # Each member: a 60-byte header (name 16, time 12, owner 6, group 6, mode 8, size 10, end 2)
  # and its data, padded to an even length.
  set(offset 8)
  while(offset LESS size)
    math(EXPR size_at "${offset} + 48")
    file(READ "${deb}" member_size OFFSET ${size_at} LIMIT 10)
    string(STRIP "${member_size}" member_size)
    if(NOT member_size MATCHES "^[0-9]+$")
      message(FATAL_ERROR "${deb}: no member at ${offset}")
    endif()
    math(EXPR mode_at "${offset} + 40")
    execute_process(COMMAND printf "%-8s" 100644
                    COMMAND dd "of=${deb}" bs=1 seek=${mode_at} conv=notrunc status=none
                    COMMAND_ERROR_IS_FATAL ANY)
    math(EXPR offset "${offset} + 60 + ${member_size} + ${member_size} % 2")
  endwhile()
endforeach()
