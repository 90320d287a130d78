// MatchDriver: the test harness that plays and traces a networked match
// from inside a plobs process. It does nothing unless the environment
// variable PLOBS_MATCH_DRIVER names a driver file (MatchDriverFile); then
// every turn-end check the match makes is written to the file's trace
// (MatchDriverTrace), with the hunks the repair after it received, so
// that the traces two processes wrote of one match can be compared.
// With a role it also does what the lobby screens will do: it starts the
// network layer, publishes or discovers a session through the finder and
// opens it, sets up a golf hole with its own team in slot 0, resets the
// match and, on the host, enters play once both peers are in; or, when the
// file asks for the open lobby, puts that lobby on the screen stack and
// answers its hand-shake on the pad (the ready request on both peers, the
// start confirmed on the host), so that the lobby enters play. In play it
// clicks through the hole's intro, presses the pads of its shots when its
// own team leads a turn, and forces the faults the file names into its
// snapshot before a check; or, when the file asks for it, lets its own
// golfer (StrokeChooser) play those turns until the hole ends. Once the
// hole has ended and the match has settled it traces the end states,
// leaves the course on the scorecard as a player would, and traces them
// again when the game is back at the front end. A match that is lost (the
// network error sequence takes the player out: a lost hub, a peer given up)
// is traced as it is noticed; the driver answers the error pop-up as a
// player would and traces the end again once the game is back at the front
// end. A file that asks for a
// menu walk has the walk
// (MatchDriverMenuWalk) go through the online menus instead, and ends the
// game when it is over. An observing driver presses nothing
// (MatchDriverObserver): it traces, says what changes on the screen and
// ends the game once its checks are traced. On a stepped clock in lockstep,
// a driver whose game only waits for another process to come (it hosts,
// alone in its lobby, before play) tells the hub it is idle, so that its
// clock is held, without a step run, until another process steps.
#pragma once

#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>

#include "match/MatchDriverTrace.h"
#include "match/StrokeChooser.h"
#include "match/WiFiGameMachine.h"
#include "online/MatchDriverObserver.h"

class DataSnapshot;
class MatchDriverFile;
class MatchDriverMenuWalk;
namespace WiFiGame {
struct Match;
}

class MatchDriver {
 public:
  MatchDriver();
  ~MatchDriver();
  MatchDriver(const MatchDriver&) = delete;
  MatchDriver& operator=(const MatchDriver&) = delete;

  // Opens the file's trace for writing; false, with a log line, when it
  // cannot be.
  bool Open(const MatchDriverFile& file);
  // Called after every step of the machine: a new check is held until the
  // next one, or Close, so that its record counts the hunks its repair
  // received.
  void Note(const WiFiGame::Match& match);
  // Writes the check still held and closes the trace.
  void Close();
  bool IsOpen() const { return m_pTrace != nullptr; }

  // The game's driver: read once from the environment at the first call,
  // then given every step of the running machine. Nothing without the
  // variable; a driver file that cannot be read leaves a log line and no
  // driver.
  static void Step(const WiFiGame::Match& match);
  // The game's driver playing its role, before every step of the machine
  // (whatever its mode).
  static void Tick();
  // The game's driver, once the check's snapshot is processed and before
  // its summary goes out: the fault the file names for this check, when
  // this peer did not lead the turn that has ended.
  static void BeforeSummary(WiFiGame::Match& match);

  // The fault of a check applied to a processed snapshot: one bit of the
  // part flipped and both CRC-32s taken anew. False, with nothing changed,
  // for a byte past the part's end.
  static bool ApplyFault(const MatchDriverFile& file, uint32_t check, DataSnapshot& snapshot);
  // The match's turn number (from 1) once a turn has started: the
  // lead-turn counter past the peers counted after the player data.
  static uint32_t TurnOf(const WiFiGame::Match& match);
  // The pad buttons the file's shots hold on a turn, given the game-clock
  // steps since the turn started; 0 past its last shot.
  static uint32_t ButtonsAt(const MatchDriverFile& file, uint32_t turn, uint32_t step);
  // The steps the file's shots of a turn take together.
  static uint32_t StepsOf(const MatchDriverFile& file, uint32_t turn);
  // Whether the match has settled after its hole ended: the turn logic has
  // ended the game (turn state) and the machine has finished the hole's
  // last check, waiting for another round (a match that plays on) or done
  // with the session (one that left play).
  static bool HoleSettled(uint32_t turnState, const WiFiGame::Match& match);

 private:
  enum eStep : uint8_t {
    kStep_WaitFrontend,
    kStep_WaitLayer,
    kStep_WaitFound,
    kStep_WaitSession,
    kStep_WaitPeer,
    kStep_Lobby,
    kStep_Playing,
    kStep_Leaving,
    kStep_Lost,
    kStep_Done,
  };

  static MatchDriver* Game();
  void Flush(uint32_t hunksTaken);
  void Play();
  void StartFinder();
  void SetUpHole();
  void PlayStep(const WiFiGame::Match& match);
  void LobbyStep(uint32_t now);
  void SetButtons(uint32_t buttons);
  void Quit(const char* pWhy);
  void WalkStep();
  void TraceEnd(const char* pStage, const WiFiGame::Match& match);
  void LeaveStep(const WiFiGame::Match& match);
  void LostStep(const WiFiGame::Match& match);
  void SayStates(const WiFiGame::Match& match);
  // Whether the game only waits for another process to come: hosting,
  // alone in its own lobby, before play.
  bool WaitsAlone() const;
  void SetIdle(bool idle);
  static StrokeChooser::View SeeStroke(uint32_t turnState);

  std::unique_ptr<MatchDriverFile> m_pFile;
  std::unique_ptr<MatchDriverMenuWalk> m_pWalk;
  MatchDriverObserver m_observer;
  eStep m_eStep = kStep_WaitFrontend;
  uint32_t m_uStarted = 0;
  uint32_t m_uRetryAt = 0;
  bool m_bHadClock = false;
  uint32_t m_uLastClock = 0;
  bool m_bClickDown = false;
  uint32_t m_uButtons = 0;
  uint32_t m_uTurn = 0;
  uint32_t m_uTurnStep = 0;
  bool m_bAiming = false;
  bool m_bBannerDown = false;
  uint32_t m_uBannerStep = 0;
  uint32_t m_uPulseAt = 0;
  StrokeChooser m_chooser;
  bool m_bLeftCourse = false;
  bool m_bOut = false;
  bool m_bIdle = false;
  // After a lost match: the game signed in again and the multiplayer menu
  // was opened to see it offer the network game.
  bool m_bMenuOpened = false;
  // The states last said.
  WiFiGame::eState m_eSaidMatch = WiFiGame::kState_Idle;
  uint32_t m_uSaidMode = ~0u;
  uint32_t m_uSaidTurn = ~0u;
  int32_t m_iSaidFlow = -2;

  std::FILE* m_pTrace = nullptr;
  uint32_t m_checks = 0;
  bool m_bHeld = false;
  MatchDriverTrace::Check m_held;
  uint32_t m_hunksAtHeld = 0;
  uint32_t m_hunksNow = 0;
};
