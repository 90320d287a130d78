# Starts the game through the development launcher straight into one hole,
# headless, in a user folder of its own, and checks that the hole's first
# stroke came up (the turn logic's first in-turn state), that the game then
# shut down in order with exit status 0, and that no resource the road to
# the hole asked for was missing (no "could not be found" line) but those
# listed in MISSING: the resources the game's data does not hold yet, one
# name a line ("#" starts a comment). The list must name exactly what is
# missing, so it shrinks as the data grows; empty, every such line fails.
# No sound file the road played may be missing either.
#
# The launcher runs where it is built, beside the game and its installed
# data, with its log line-buffered; the run is awaited (a sleep, not a
# poll), and one that has not ended within SECONDS is killed and fails.
#   cmake -DLAUNCHER=<plobshole> -DHOME_DIR=<folder> -DCOURSE=<n> -DHOLE=<n>
#         -DSECONDS=<most seconds to wait> -DMISSING=<list> -DTEXT_DIR=<data/text>
#         -P RunHole.cmake
# TEXT_DIR holds the course and hole files: the hole's level, which the run
# must have opened, is the course's "CourseFolder" and the hole's "Level".
file(REMOVE_RECURSE ${HOME_DIR})
file(MAKE_DIRECTORY ${HOME_DIR})
set(ENV{XDG_DATA_HOME} ${HOME_DIR})
set(log "${HOME_DIR}/hole.log")

# The shell's status is the launcher's, or 90 when it did not end within
# the time (timeout kills it, and says so with 128 + 9).
set(driver [=[
ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}verify_asan_link_order=0" timeout -s KILL "$5" stdbuf -oL -eL "$1" --hole "$3" "$4" --quit-at-first-stroke >"$2" 2>&1
status=$?
[ $status -eq 137 ] && exit 90
exit $status
]=])

string(TIMESTAMP started "%s")
execute_process(COMMAND sh -c "${driver}" driver ${LAUNCHER} ${log} ${COURSE} ${HOLE} ${SECONDS}
                RESULT_VARIABLE status)
string(TIMESTAMP ended "%s")
math(EXPR took "${ended} - ${started}")
file(READ ${log} output)
set(label "course ${COURSE} hole ${HOLE}")
if(status EQUAL 90)
  message(FATAL_ERROR "${label}: the game did not end within ${SECONDS} s\n${output}")
endif()
if(NOT status EQUAL 0)
  message(FATAL_ERROR "${label}: the launcher exited with ${status}\n${output}")
endif()

# The hole's level file, from the course and hole files.
function(token_value file token out)
  file(STRINGS ${file} values REGEX "^${token} *= *")
  list(GET values 0 value)
  string(REGEX REPLACE "^${token} *= *([^ ]+) *$" "\\1" value "${value}")
  set(${out} ${value} PARENT_SCOPE)
endfunction()
token_value(${TEXT_DIR}/Course_${COURSE}_Data.txt CourseFolder folder)
token_value(${TEXT_DIR}/Course_${COURSE}_Hole_${HOLE}.txt Level level)
set(level_file "CommonData/Levels/PC/${folder}/${level}.qap")
if(output MATCHES "Unable to open file! \\([^)]*/Levels/PC/")
  message(FATAL_ERROR "${label}: the level file did not open\n${output}")
endif()

# In order: the game's start, the golf set-up of the chosen hole (the
# catalogue counts from 0), its level opened, the first stroke, the
# engine's end and the game thread's last line.
math(EXPR course_index "${COURSE} - 1")
math(EXPR hole_index "${HOLE} - 1")
set(last -1)
foreach(text "Puttlewick Steam Build No. 26" "Set Swapbuffers: true"
             "*** SetupRuvaGame - uCourse ${course_index}, uHole ${hole_index}, gametype = 1 ***"
             "${level_file}" "HoleLaunch: the first stroke of course ${COURSE} hole ${HOLE} is up" "VEZED is dying..."
             "Out OF iPhone Main startup")
  string(FIND "${output}" "${text}" at)
  if(at EQUAL -1)
    message(FATAL_ERROR "${label}: \"${text}\" was not printed\n${output}")
  endif()
  if(NOT at GREATER last)
    message(FATAL_ERROR "${label}: \"${text}\" was printed out of order\n${output}")
  endif()
  set(last ${at})
endforeach()

# Every sound the road to the first stroke played was there.
string(REGEX MATCHALL "Error opening file: [^\n]*/Audio/[^\n]*" sounds "${output}")
if(sounds)
  message(FATAL_ERROR "${label}: sounds missing on the way to the first stroke: ${sounds}\n${output}")
endif()

# Every picture loaded from a file on the way was there (the holes' intro
# pictures beside the help texts, say).
string(REGEX MATCHALL "Failed to load image[^\n]*" images "${output}")
if(images)
  message(FATAL_ERROR "${label}: pictures missing on the way to the first stroke: ${images}\n${output}")
endif()

# Every missing resource on the way is a failure unless the list names it;
# a listed one that was found is one too, so that the list is kept true.
string(REGEX MATCHALL "[^\n]*could not be found[^\n]*" lines "${output}")
set(missing)
foreach(line IN LISTS lines)
  if(line MATCHES "The specified resource could not be found : ([^ ]+) *$")
    list(APPEND missing ${CMAKE_MATCH_1})
  else()
    message(FATAL_ERROR "${label}: ${line}\n${output}")
  endif()
endforeach()
list(REMOVE_DUPLICATES missing)
file(STRINGS ${MISSING} listed REGEX "^[^#]")
list(TRANSFORM listed STRIP)
set(unlisted ${missing})
list(REMOVE_ITEM unlisted ${listed})
if(unlisted)
  message(FATAL_ERROR "${label}: missing on the way to the first stroke: ${unlisted}\n${output}")
endif()
set(found ${listed})
list(REMOVE_ITEM found ${missing})
if(found)
  message(FATAL_ERROR "${label}: found now, to be taken off ${MISSING}: ${found}")
endif()
if(listed)
  message(STATUS "${label}: still missing as listed: ${listed}")
endif()
message(STATUS "${label}: the first stroke came up, ${took} s from start to shut-down")
