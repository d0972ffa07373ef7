# Writes haRulesVersion.h: a digest of the rules' sources, so two builds play online together
# only when their rules are the same to the byte. Run at build time whenever a source changes.
#   cmake -DOUT=file -DSOURCES=a;b;c -P rules-version.cmake
set(text "")
foreach(source ${SOURCES})
  file(READ ${source} content)
  get_filename_component(name ${source} NAME)
  string(APPEND text "${name}\n${content}\n")
endforeach()
string(SHA256 digest "${text}")
string(SUBSTRING ${digest} 0 16 version)
set(header "#pragma once\n// Made by rules-version.cmake from the rules' sources.\n#define HA_RULES_VERSION \"${version}\"\n")
if(EXISTS ${OUT})
  file(READ ${OUT} old)
endif()
if(NOT "${old}" STREQUAL "${header}")
  file(WRITE ${OUT} "${header}")
endif()
