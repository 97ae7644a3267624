# Common warning and sanitizer flags for every target of the project, and the
# linker.
add_library(varnek_warnings INTERFACE)
target_compile_options(varnek_warnings INTERFACE -Wall -Wextra -Wpedantic -Wnon-virtual-dtor
  # Designated initializers leave the fields they do not name at their defaults.
  -Wno-missing-field-initializers
  # Clang's -Wshadow has no "local" level; the sanitizer build is clang's.
  $<$<CXX_COMPILER_ID:GNU>:-Wshadow=local>
  # GCC 12 warns falsely about std::string concatenation at -O3.
  $<$<CXX_COMPILER_ID:GNU>:-Wno-restrict>)
if(VARNEK_WERROR)
  target_compile_options(varnek_warnings INTERFACE -Werror)
endif()
# The sanitizer build is also the fuzzing build: with VARNEK_FUZZ every object
# carries libFuzzer's coverage as well, so that one compile of the core serves
# the tests under the sanitizers and the fuzz targets (the coverage hooks are
# no-ops in a program without libFuzzer).
if(VARNEK_SANITIZE OR VARNEK_FUZZ)
  set(VARNEK_SANITIZERS address,undefined)
  if(VARNEK_FUZZ)
    set(VARNEK_SANITIZERS fuzzer-no-link,${VARNEK_SANITIZERS})
  endif()
  add_compile_options(-fsanitize=${VARNEK_SANITIZERS} -fno-omit-frame-pointer -fno-sanitize-recover=undefined)
  add_link_options(-fsanitize=address,undefined)
endif()

# Release builds (those the packages are made from) get the hardening that
# Debian's build flags give its packages: fortified libc calls, a stack
# protector, and relocations resolved and made read-only at start. Debug and
# sanitizer builds stay without them: fortification needs optimisation, and
# the sanitizers check more than it does.
if(NOT VARNEK_SANITIZE AND NOT VARNEK_FUZZ)
  set(VARNEK_RELEASE_CONFIG $<CONFIG:Release,RelWithDebInfo>)
  add_compile_options($<${VARNEK_RELEASE_CONFIG}:-D_FORTIFY_SOURCE=2> $<${VARNEK_RELEASE_CONFIG}:-fstack-protector-strong>)
  add_link_options($<${VARNEK_RELEASE_CONFIG}:LINKER:-z,relro,-z,now>)
endif()

# The test command's builds keep line tables only; the packages are stripped,
# and full debug information cost a fifth of every compile.
if(VARNEK_LINE_TABLES)
  add_compile_options($<$<CONFIG:Debug,RelWithDebInfo>:-g1>)
endif()

# LLVM's linker where it is installed (scripts/deps.sh installs it): it links
# the test programs several times faster than the default one, which matters
# as every change to the core relinks about twenty programs.
find_program(VARNEK_LLD ld.lld)
if(VARNEK_LLD)
  add_link_options(-fuse-ld=lld)
endif()
