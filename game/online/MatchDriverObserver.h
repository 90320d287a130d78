// MatchDriverObserver: the match driver's observing role. It presses
// nothing: the game's own menus (walked by the start-up options) and the
// lobby start the match. It says on the standard output what a watcher of
// the screen would see change: the screen on top of the front end, the
// Steam lobby entered (as its owner or a member) and its member count, the
// ready states of the lobby's player table, and the Steam information
// overlay's networked-match state line while the overlay is shown. It ends
// the game once the driver file's count of checks is traced (and the match
// waits for a turn), when the match is played out, or at the step limit.
// The network error pop-up it answers as a player would, and says so; the
// game ends once the error has taken the game back to the menus (signed in
// again first, when the driver file asks for it).
#pragma once

#include <cstdint>
#include <string>

class MatchDriverFile;
namespace WiFiGame {
struct Match;
}

class MatchDriverObserver {
 public:
  // What the observer saw at one look; compared with the last look, each
  // change is said once.
  struct Sight {
    std::string m_Screen;
    bool m_bInLobby = false;
    bool m_bOwner = false;
    uint32_t m_uMembers = 0;
    std::string m_Ready;
    std::string m_Overlay;
    // The text key of the network error pop-up while it is up.
    std::string m_Alert;
    // Signed in to the online service.
    bool m_bSignedIn = false;
  };

  // One look, from the game's state, before a step of the match machine.
  // The reason to end the game, or empty to go on.
  std::string Look(const MatchDriverFile& file, uint32_t now);

  // The lines a change from one sight to the next says, in a fixed order
  // (screen, lobby, members, ready states, overlay, network error pop-up,
  // sign-in).
  static std::string Changes(const Sight& before, const Sight& after);
  // The ready states of the lobby table's used rows, e.g. "0 3".
  static std::string ReadyStates();
  // Why the observed match lets the game end: its turn-end checks counted
  // (waiting for a turn), or its end; empty to go on.
  static std::string WhyEnd(const WiFiGame::Match& match, uint32_t checks);

 private:
  static Sight See();

  Sight m_last;
  uint32_t m_uStarted = 0;
  // A network error pop-up has been answered.
  bool m_bAnswered = false;
};
