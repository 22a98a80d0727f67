# Tests write only below their own temporary folders, never into the source tree. The first step
# of the test run notes what git sees changed or new there, the last fails when that listing
# changed meanwhile and names the paths (the tests run with the source tree as their current
# folder, so that a file written relative to it shows too). Without git, or outside a checkout,
# the check says so and passes.
#   cmake -DSOURCE_DIR=<tree> -DLISTING=<file> -DSTEP=before|after -P SourceTreeCheck.cmake
find_program(WZH_GIT git)
if(WZH_GIT)
  execute_process(COMMAND ${WZH_GIT} -C ${SOURCE_DIR} status --porcelain=v1 --untracked-files=all --no-renames
                  RESULT_VARIABLE status_result OUTPUT_VARIABLE listing ERROR_QUIET)
endif()
if(NOT WZH_GIT OR NOT status_result EQUAL 0)
  message(STATUS "${SOURCE_DIR} is no git checkout: writes into it are not checked")
  file(REMOVE ${LISTING})
  return()
endif()
if(STEP STREQUAL "before")
  file(WRITE ${LISTING} "${listing}")
  return()
endif()
if(NOT EXISTS ${LISTING})
  return()
endif()
file(READ ${LISTING} before)
if(listing STREQUAL before)
  return()
endif()
string(REPLACE "\n" ";" after_lines "${listing}")
string(REPLACE "\n" ";" before_lines "${before}")
set(added ${after_lines})
set(gone ${before_lines})
if(before_lines)
  list(REMOVE_ITEM added ${before_lines})
endif()
if(after_lines)
  list(REMOVE_ITEM gone ${after_lines})
endif()
list(JOIN added "\n  " added_text)
list(JOIN gone "\n  " gone_text)
message(FATAL_ERROR "The tests changed the source tree ${SOURCE_DIR} (a test must write only below its "
                    "own temporary folder; or a file was edited while they ran):\n"
                    "now:\n  ${added_text}\nbefore:\n  ${gone_text}")
