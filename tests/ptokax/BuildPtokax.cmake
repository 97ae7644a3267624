# Builds the PtokaX hub into BINARY unless a build tree has done so before:
# cmake -DARCHIVE= -DMAKEFILE= -DWORK= -DBINARY= -DCXX= -DMAKE= -DTREE= -P BuildPtokax.cmake
# The folder of BINARY is named by the hash of the archive and the makefile,
# so a binary that is there is the one this build would make.
if(EXISTS "${BINARY}")
  return()
endif()

function(run)
  execute_process(COMMAND ${ARGN} RESULT_VARIABLE result)
  if(NOT result EQUAL 0)
    message(FATAL_ERROR "building PtokaX failed: ${ARGN}")
  endif()
endfunction()

set(source "${WORK}/src/ptokax")
file(REMOVE_RECURSE "${WORK}")
file(MAKE_DIRECTORY "${WORK}/src")
run(${CMAKE_COMMAND} -E chdir "${WORK}/src" ${CMAKE_COMMAND} -E tar xzf "${ARCHIVE}")
file(MAKE_DIRECTORY "${source}/obj")
run("${MAKE}" -s -j2 -C "${source}" -f "${MAKEFILE}" "CXX=${CXX}" ptokax)
# Copied next to its place and renamed into it, so that two trees building at
# the same time never see half a hub.
get_filename_component(folder "${BINARY}" DIRECTORY)
file(MAKE_DIRECTORY "${folder}")
file(COPY_FILE "${source}/PtokaX" "${BINARY}.${TREE}.new")
file(RENAME "${BINARY}.${TREE}.new" "${BINARY}")
file(REMOVE_RECURSE "${WORK}")
