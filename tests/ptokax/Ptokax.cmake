# PtokaX, the real NMDC hub that one end-to-end test logs the bot in to. It is
# built once per machine from its source archive, kept beside the repository,
# into a folder of the user's cache named by the archive's hash, which every
# build tree and clone then shares; nothing of it goes into the program. It is
# built with the system's C++ compiler and without our compile options (no
# sanitizers): it is the other side of the wire, not code under test.
#
# When the archive or a package it needs is missing, the program still builds
# and the test fails with the reason, so a test run never passes without it.

set(VARNEK_PTOKAX_ARCHIVE "${CMAKE_SOURCE_DIR}/../shared/third_party/ptokax-0.5.2.2-src.tar.gz"
    CACHE FILEPATH "Source archive of the PtokaX hub for the end-to-end test")

if(DEFINED ENV{XDG_CACHE_HOME} AND NOT "$ENV{XDG_CACHE_HOME}" STREQUAL "")
  set(ptokax_cache_default "$ENV{XDG_CACHE_HOME}/varnek")
else()
  set(ptokax_cache_default "$ENV{HOME}/.cache/varnek")
endif()
set(VARNEK_PTOKAX_CACHE "${ptokax_cache_default}" CACHE PATH "Where the PtokaX hub is built, once per archive")

find_program(VARNEK_MAKE_PROGRAM NAMES make gmake)
find_program(VARNEK_PTOKAX_CXX NAMES g++ c++)
find_path(VARNEK_LUA53_INCLUDE_DIR lua.h PATHS /usr/include/lua5.3 NO_DEFAULT_PATH)
find_path(VARNEK_TINYXML_INCLUDE_DIR tinyxml.h)
find_path(VARNEK_ZLIB_INCLUDE_DIR zlib.h)

set(ptokax_missing "")
if(NOT EXISTS "${VARNEK_PTOKAX_ARCHIVE}")
  list(APPEND ptokax_missing "the source archive ${VARNEK_PTOKAX_ARCHIVE}")
endif()
foreach(need VARNEK_MAKE_PROGRAM VARNEK_PTOKAX_CXX VARNEK_LUA53_INCLUDE_DIR VARNEK_TINYXML_INCLUDE_DIR VARNEK_ZLIB_INCLUDE_DIR)
  if(NOT ${need})
    list(APPEND ptokax_missing ${need})
  endif()
endforeach()

if(ptokax_missing)
  list(JOIN ptokax_missing ", " ptokax_missing)
  message(WARNING "PtokaX cannot be built (missing: ${ptokax_missing}); its end-to-end test will fail. "
                  "scripts/deps.sh --test installs its packages; -DVARNEK_PTOKAX_ARCHIVE=FILE names the archive.")
  set(ptokax_environment "VARNEK_PTOKAX_MISSING=${ptokax_missing}")
else()
  file(SHA256 "${VARNEK_PTOKAX_ARCHIVE}" ptokax_archive_hash)
  file(SHA256 "${CMAKE_CURRENT_LIST_DIR}/build.mk" ptokax_makefile_hash)
  string(SUBSTRING "${ptokax_archive_hash}${ptokax_makefile_hash}" 0 80 ptokax_key)
  string(SHA256 ptokax_key "${ptokax_key}")
  string(SUBSTRING "${ptokax_key}" 0 16 ptokax_key)
  set(ptokax_dir "${VARNEK_PTOKAX_CACHE}/ptokax-${ptokax_key}")
  set(ptokax_binary ${ptokax_dir}/PtokaX)
  string(SHA256 ptokax_tree "${CMAKE_BINARY_DIR}")
  string(SUBSTRING "${ptokax_tree}" 0 12 ptokax_tree)
  # No file dependencies: the folder's name holds the hash of the archive and
  # of build.mk, whose time in a fresh clone says nothing; and the script
  # leaves a hub that another tree has built as it is.
  add_custom_command(
    OUTPUT ${ptokax_binary}
    COMMAND ${CMAKE_COMMAND} -DARCHIVE=${VARNEK_PTOKAX_ARCHIVE} -DMAKEFILE=${CMAKE_CURRENT_LIST_DIR}/build.mk
            -DWORK=${CMAKE_BINARY_DIR}/ptokax -DBINARY=${ptokax_binary} -DCXX=${VARNEK_PTOKAX_CXX}
            -DMAKE=${VARNEK_MAKE_PROGRAM} -DTREE=${ptokax_tree} -P ${CMAKE_CURRENT_LIST_DIR}/BuildPtokax.cmake
    COMMENT "Building the PtokaX hub for the end-to-end test (once per machine)"
    VERBATIM)
  add_custom_target(varnek_ptokax_hub ALL DEPENDS ${ptokax_binary})
  set(ptokax_environment "VARNEK_PTOKAX=${ptokax_binary}")
endif()

set_property(TEST e2e.test_ptokax APPEND PROPERTY ENVIRONMENT "${ptokax_environment}")
