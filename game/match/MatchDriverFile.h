// MatchDriverFile: the settings and pad script of the match driver, the
// test harness that lets a plobs process play a networked match on its
// own. Read from a small text file, one entry a line ("#" starts a
// comment):
//   role host|join            publish the session through the finder, or
//                             discover one and join it
//   session NAME              the session name published or looked for
//                             (letters, digits, '_' and '-')
//   trace PATH                the file the trace of every turn-end check is
//                             written to (required)
//   observe                   only observe and trace a match started
//                             elsewhere (then no role, shot or fault)
//   shot TURN BUTTONS STEPS   on the match's turn TURN, when this process's
//                             team plays it, the pad buttons BUTTONS (names
//                             joined by '+', or "none") held for STEPS logic
//                             steps; a turn's shots follow one another
//   fault TURN landscape|task BYTE BIT
//                             at the end of turn TURN, when this process
//                             did not lead it, flips bit BIT of byte BYTE
//                             of that snapshot part before the check
//   strokes auto              the turns this process's team leads are
//                             played by the driver's own golfer
//                             (StrokeChooser) until the hole ends (then
//                             no shot)
//   style ranked|fun          the game style the host publishes (fun,
//                             the default: the match plays on after the
//                             hole; ranked: the hole's end ends the match)
//   signin again              once a lost match (or, observing, a lost
//                             connection) has taken the game back to the
//                             menus, waits there until the game has signed
//                             in to the hub again by itself, then opens
//                             the multiplayer menu and waits until it
//                             offers the network game
//   limit STEPS               gives up after STEPS logic steps
//   hole COURSE HOLE          the golf hole the host sets up (1 1 when
//                             not given)
//   checks COUNT              quits the game once COUNT turn-end checks
//                             are traced (0, the default: plays on until
//                             the match ends)
//   lobby open                once the session is open, puts the open
//                             lobby on the screen stack and lets its
//                             hand-shake start the match (the ready
//                             request, and on the host the confirmation,
//                             pressed on the pad) instead of entering
//                             play itself
//   stepped DRAW              runs the process on a stepped clock (read
//                             before anything reads the clock): every
//                             clock the game reads is the logic steps run
//                             x 16 ms, the frame loop runs one logic step
//                             a pass as fast as the logic goes and draws
//                             every DRAW-th pass only (1 to 1000)
//   lockstep WINDOW           with "stepped": the process steps together
//                             with the hub's other stepping processes,
//                             running at most WINDOW steps (1 to 64) past
//                             the last go of the hub; a hub that refuses,
//                             or a lost hub, leaves the clock running free
//   menu host|search          walks the online menus as a player would
//                             (connection choice, sign-in, hub, then the
//                             host set-up into the open lobby, or the
//                             game search and its answer) and traces each
//                             step (then no role, session, observe, hole,
//                             checks, lobby, shot or fault)
// The text is treated as hostile: a bad line fails with its number and
// nothing is kept.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "steam/SteamTypes.h"

class MatchDriverFile {
 public:
  enum Role : uint8_t { kRole_None, kRole_Host, kRole_Join };
  enum Part : uint8_t { kPart_Landscape, kPart_Task };
  enum Menu : uint8_t { kMenu_None, kMenu_Host, kMenu_Search };
  enum Style : uint8_t { kStyle_Ranked, kStyle_Fun };

  // Pad buttons held on one of this process's turns.
  struct Shot {
    uint32_t m_uTurn = 0;
    uint32_t m_uButtons = 0;
    uint32_t m_uSteps = 0;
    uint32_t m_uLine = 0;
  };
  // A forced fault in this process's snapshot before a check.
  struct Fault {
    uint32_t m_uTurn = 0;
    Part m_ePart = kPart_Landscape;
    uint32_t m_uByte = 0;
    uint8_t m_uBit = 0;
    uint32_t m_uLine = 0;
  };

  static constexpr uint32_t kMaxBytes = 1u << 16;
  static constexpr uint32_t kMaxShots = 1024;
  static constexpr uint32_t kMaxFaults = 16;
  static constexpr uint32_t kMaxTurn = 10000;
  static constexpr uint32_t kMaxSteps = 100000;
  static constexpr uint32_t kMaxLimit = 10000000;
  static constexpr uint32_t kDefaultLimit = 600000;
  static constexpr uint32_t kMaxByte = 1u << 24;
  static constexpr uint32_t kMaxName = 32;
  static constexpr uint32_t kMaxPath = 1024;
  static constexpr uint32_t kMaxCourse = 64;
  static constexpr uint32_t kMaxHole = 64;
  static constexpr uint32_t kMaxChecks = 10000;
  static constexpr uint32_t kMaxDrawEvery = 1000;
  static constexpr uint32_t kMaxWindow = SteamLimits::kMaxStepWindow;
  // The environment variable that names the driver file.
  static constexpr const char* kEnvName = "PLOBS_MATCH_DRIVER";

  // Reads the text; false with a message naming the line when it is bad,
  // and then nothing is kept.
  bool Parse(const std::string& text, std::string& error);
  // Reads a file; false with a message when it cannot be read or is bad.
  bool Load(const char* pPath, std::string& error);

  Role GetRole() const { return m_eRole; }
  bool IsObserver() const { return m_bObserve; }
  const std::string& GetSession() const { return m_Session; }
  const std::string& GetTrace() const { return m_Trace; }
  uint32_t GetLimit() const { return m_uLimit; }
  uint32_t GetCourse() const { return m_uCourse; }
  uint32_t GetHole() const { return m_uHole; }
  uint32_t GetChecks() const { return m_uChecks; }
  bool UsesOpenLobby() const { return m_bOpenLobby; }
  Menu GetMenu() const { return m_eMenu; }
  bool PlaysStrokes() const { return m_bAutoStrokes; }
  bool SignsInAgain() const { return m_bSignInAgain; }
  Style GetStyle() const { return m_eStyle; }
  // The passes between two drawn frames on a stepped clock; 0 for the
  // wall clock.
  uint32_t GetDrawEvery() const { return m_uDrawEvery; }
  // The lockstep window; 0 for no lockstep.
  uint32_t GetWindow() const { return m_uWindow; }
  const std::vector<Shot>& GetShots() const { return m_Shots; }
  const std::vector<Fault>& GetFaults() const { return m_Faults; }

  // The pad buttons of a '+'-joined list of button names ("none" for no
  // button); false when a name is unknown, repeated or empty.
  static bool ButtonsOf(const std::string& names, uint32_t& buttons);
  // A decimal count from 0 to the most, no sign, no leading zeros; false
  // otherwise.
  static bool ParseNumber(const std::string& text, uint32_t most, uint32_t& value);

 private:
  bool ParseLines(const std::string& text, std::string& error);
  void Clear();

  Role m_eRole = kRole_None;
  bool m_bObserve = false;
  std::string m_Session;
  std::string m_Trace;
  uint32_t m_uLimit = kDefaultLimit;
  uint32_t m_uCourse = 1;
  uint32_t m_uHole = 1;
  uint32_t m_uChecks = 0;
  bool m_bOpenLobby = false;
  Menu m_eMenu = kMenu_None;
  bool m_bAutoStrokes = false;
  bool m_bSignInAgain = false;
  Style m_eStyle = kStyle_Fun;
  uint32_t m_uDrawEvery = 0;
  uint32_t m_uWindow = 0;
  std::vector<Shot> m_Shots;
  std::vector<Fault> m_Faults;
};
