# Runs the game headless with its text data and scripts, in a user folder of
# its own, and checks that the game flow brought the front end up and that
# the game then shut down in order with exit status 0 when asked to quit.
#
# The game is laid out as it is installed: the program, and beside it
# "Contents/Resources/CommonData" with "AllTxtFiles.bin" and "Scripts", and
# "Contents/Resources/Bundles" with the bundles the build made; the rest of
# the data the build laid out beside the program (the sounds, the particle
# data, the landscape packs, the flags, the pictures) is linked in. The
# log is polled until the front end has started; only then the quit request
# that a closed window gives (SIGTERM, which the window system turns into its
# quit event) is sent. The first start creates the user folder with an empty
# "local.cfg", the second leaves the file as it is.
#   cmake -DGAME=<plobs> -DHOME_DIR=<folder> -DTEXT_DATA=<AllTxtFiles.bin>
#         -DSCRIPTS=<data/scripts> -DSECONDS=<most seconds to wait>
#         -DUNREGISTERED=<game/shell/UnregisteredInterfaces.txt>
#         -DBUNDLES=<the built bundles' folder>
#         -DLANGUAGES=<the built string tables' folder> -P RunGame.cmake
set(user "${HOME_DIR}/Tarnik Software/Puttlewick")
set(install "${HOME_DIR}/game")
set(common "${install}/Contents/Resources/CommonData")
file(REMOVE_RECURSE ${HOME_DIR})
file(MAKE_DIRECTORY ${common})
# The program finds its data beside itself, so it runs from the layout.
file(CREATE_LINK ${GAME} ${install}/plobs COPY_ON_ERROR)
file(COPY_FILE ${TEXT_DATA} ${common}/AllTxtFiles.bin)
file(COPY ${SCRIPTS}/ DESTINATION ${common}/Scripts)
file(COPY ${BUNDLES}/ DESTINATION ${install}/Contents/Resources/Bundles)
file(COPY ${LANGUAGES}/ DESTINATION ${install}/Contents/Resources/LanguageBinaries)
get_filename_component(built "${GAME}" DIRECTORY)
set(built "${built}/Contents/Resources")
foreach(folder Audio CommonData)
  file(GLOB entries RELATIVE "${built}/${folder}" "${built}/${folder}/*")
  foreach(entry ${entries})
    if(NOT EXISTS "${install}/Contents/Resources/${folder}/${entry}")
      file(MAKE_DIRECTORY "${install}/Contents/Resources/${folder}")
      file(CREATE_LINK "${built}/${folder}/${entry}" "${install}/Contents/Resources/${folder}/${entry}" SYMBOLIC)
    endif()
  endforeach()
endforeach()
set(ENV{XDG_DATA_HOME} ${HOME_DIR})

# Starts the game, follows its log as it grows (tail sleeps until it does)
# for at most SECONDS until it shows the awaited line (the front end up, or
# a screen it builds) or the game's last, then asks it to quit and waits
# for it. Its output is line-buffered so that the log can be read while it
# runs. The shell's status is the game's, or 90 when the awaited line did
# not come in time.
set(driver [=[
: >"$2"
# stdbuf works by preloading a library; a sanitizer build must be told that
# its runtime does not come first then.
ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}verify_asan_link_order=0" stdbuf -oL -eL "$1" >"$2" 2>&1 &
pid=$!
found="$(grep -m 1 -e "$4" -e "Out OF iPhone Main startup" < <(timeout "$3" tail -n +1 -f --pid=$pid "$2"))"
case "$found" in
  "" | *"Out OF iPhone Main startup"*)
    kill -KILL $pid 2>/dev/null
    wait $pid
    exit 90
    ;;
esac
kill -TERM $pid
wait $pid
]=])

function(run_game label awaited)
  set(log "${HOME_DIR}/${label}.log")
  execute_process(COMMAND bash -c "${driver}" driver ${install}/plobs ${log} ${SECONDS} "${awaited}"
                  RESULT_VARIABLE status)
  file(READ ${log} output)
  if(status EQUAL 90)
    message(FATAL_ERROR "${label}: \"${awaited}\" was not logged within ${SECONDS} s\n${output}")
  endif()
  if(NOT status EQUAL 0)
    message(FATAL_ERROR "${label}: the game exited with ${status}\n${output}")
  endif()
  # In order: the build line, the start-up service with its services (the
  # mouse is its last), the front end's start (swapping off while its tasks
  # are made, on again once they are), then the engine's end and the game
  # thread's last line.
  set(last -1)
  foreach(text "Puttlewick Steam Build No. 26" "TASK Created @ 0 : StartUp" "TASK Created @ 0 : TaskMan"
               "TASK Created @ 0 : Mouse" "Set Swapbuffers: false" "Set Swapbuffers: true" "VEZED is dying..."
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
  # The program's composition reports the interfaces it leaves unregistered,
  # one line each in name order; the list is the one checked in beside the
  # composition, which shrinks as the areas serving them land.
  string(REGEX MATCHALL "Interface [A-Za-z]+ is not registered\n" reported "${output}")
  string(REPLACE "\n" "" reported "${reported}")
  string(REGEX REPLACE "Interface ([A-Za-z]+) is not registered" "\\1" reported "${reported}")
  file(STRINGS ${UNREGISTERED} expected REGEX "^[A-Za-z]+$")
  if(NOT reported STREQUAL expected)
    message(FATAL_ERROR "${label}: unregistered interfaces ${reported}, expected ${expected}\n${output}")
  endif()
  # The start-up and front-end bundles go through the resource manager,
  # each with its outcome in the log: all of them are loaded.
  foreach(bundle Startup StartupTemp Temp SuperBundle FrontEnd RuvaFrontendScreens)
    if(NOT output MATCHES "The bundle bundles:/${bundle}\\.bdl is loaded")
      message(FATAL_ERROR "${label}: ${bundle}.bdl was not logged as loaded\n${output}")
    endif()
  endforeach()
  # The language's text table is laid out beside the game and usable.
  if(output MATCHES "The text table [^\n]*(could not|is not usable)")
    message(FATAL_ERROR "${label}: the language's text table was not loaded\n${output}")
  endif()
  # The string tables hold every scene and callback the game registers.
  if(output MATCHES "ERROR! [^\n]*(bundle string tables|Bundle string tables)")
    message(FATAL_ERROR "${label}: the bundle string tables lack what the game registers\n${output}")
  endif()
  # Every file of the game's own data the game opens is there. A packed
  # ".zym" file that is missing is the loader's cue to open the plain file,
  # which must then be there.
  string(REGEX MATCHALL "Unable to open file! \\([^)\n]*\\)" failed "${output}")
  foreach(line ${failed})
    string(REGEX REPLACE "^Unable to open file! \\((.*)\\)$" "\\1" path "${line}")
    string(REGEX REPLACE "^/+" "/" path "${path}")
    string(FIND "${path}" "${install}/Contents/" inGame)
    if(inGame EQUAL 0)
      if(path MATCHES "\\.zym$")
        string(REGEX REPLACE "\\.zym$" "" plain "${path}")
        if(NOT EXISTS "${plain}")
          message(FATAL_ERROR "${label}: neither ${path} nor the plain file is there\n${output}")
        endif()
      else()
        message(FATAL_ERROR "${label}: the game could not open ${path}\n${output}")
      endif()
    endif()
  endforeach()
  # The game data was read: the text data, not the scripted test game that
  # the flow starts when the "Frontend" option is missing.
  string(FIND "${output}" "MissionTest.mss" at)
  if(NOT at EQUAL -1)
    message(FATAL_ERROR "${label}: the scripted test game was started instead of the front end\n${output}")
  endif()
endfunction()

# The first start waits on the attract screen for a key: it is asked to
# quit once the front end is up.
run_game("first start" "Set Swapbuffers: true")
if(NOT EXISTS "${user}/local.cfg")
  message(FATAL_ERROR "the first start made no local.cfg in ${user}")
endif()
file(SIZE "${user}/local.cfg" size)
if(NOT size EQUAL 0)
  message(FATAL_ERROR "the new local.cfg is not empty")
endif()

# Options of the user's own stay where they are. With "/SKIPLOGO" the
# attract screen leaves on its own: the profile storage reads the profile
# and the front end rebuilds its stack on the golf foyer, with the profile
# choice over it until it pops.
file(WRITE "${user}/local.cfg" "/SKIPLOGO /SHOWFEGRID\n")
run_game("second start" "Front end builds screen RuvaFoyerScreen")
file(READ "${HOME_DIR}/second start.log" output)
set(last -1)
foreach(screen "AttractScreen" "Select Profile" "RuvaFoyerScreen")
  string(FIND "${output}" "Front end builds screen ${screen}\n" at)
  if(at EQUAL -1 OR NOT at GREATER last)
    message(FATAL_ERROR "second start: the screen ${screen} was not built in its turn\n${output}")
  endif()
  set(last ${at})
endforeach()
file(READ "${user}/local.cfg" kept)
if(NOT kept STREQUAL "/SKIPLOGO /SHOWFEGRID\n")
  message(FATAL_ERROR "the second start changed local.cfg: ${kept}")
endif()
