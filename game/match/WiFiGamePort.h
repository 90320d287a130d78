// WiFiGamePort: what the networked match's state machine needs from the
// world around it: the session's messages and members, the clocks, the
// common game data's slots, the turn logic's playing slot, the snapshot
// requests and the game flow. The running game uses WiFiGameSessionPort;
// a test can run several machines side by side over ports of its own.
#pragma once

#include <cstdint>

#include "XBase/ZymPtr.h"
#include "net/hMessage.h"
#include "steamservice/api/ILobbyService.h"

class DataSnapshot;
class TeamData;
namespace WiFiGame {
struct Stall;
struct StatsPost;
struct Outcome;
}  // namespace WiFiGame

class WiFiGamePort {
 public:
  virtual ~WiFiGamePort() = default;

  // ---- Session ---------------------------------------------------------
  // Whether the match may run: the network layer is up (infrastructure or
  // ad-hoc), its connection to the online service is not lost (a loss
  // starts the network error) and no network error sequence runs (one that
  // runs is taking the player out of the match; the machine resets without
  // a new error).
  virtual bool IsOnline() = 0;
  // Sends to every member, this one included.
  virtual void Send(const net::hMessage& message) = 0;
  // The oldest received message with a type in [low, high]; its read
  // position is past the type byte and its sender is recorded.
  virtual net::hMessage Recv(uint8_t low, uint8_t high) = 0;
  // The members present: identifiers and local flags, at most `capacity`;
  // the number of members (which may exceed capacity).
  virtual uint32_t GetMembers(uint64_t* pIds, bool* pLocal, uint32_t capacity) = 0;
  // The member that started the lobby (0 unknown).
  virtual uint64_t GetStarterId() = 0;
  // Whether this machine hosts the session.
  virtual bool IsSessionHost() = 0;
  // The pause mode: 0 a pause stops the game's tasks only (a match), 1
  // the whole game.
  virtual void SetPauseMode(uint32_t mode) = 0;
  // Marks the session as in play.
  virtual void EnterSessionPlay() = 0;
  // Ends the session: kills it and, once it is no longer busy, lets it go
  // (true then). With bAll the finder and the ad-hoc services stop too.
  virtual bool EndSession(bool bAll) = 0;

  // ---- Progress ----------------------------------------------------------
  // This machine's progress beat, told to the other members about once a
  // second beside the session's messages (a peer that tells none is judged
  // by the clock alone), and the last beat taken from a member (steps 0:
  // none).
  virtual void TellBeat(const ILobbyService::Beat& beat) = 0;
  virtual ILobbyService::Beat GetMemberBeat(uint64_t member) = 0;

  // ---- Clocks ----------------------------------------------------------
  virtual uint32_t GetSystemTime() = 0;
  virtual uint32_t GetGameClock() = 0;
  virtual void SetGameClock(uint32_t time) = 0;

  // ---- Game data and teams ---------------------------------------------
  // The common game data written into the buffer (bytes, 0 on failure),
  // and read back (false on failure).
  virtual uint32_t SaveGameData(uint8_t* pBuffer, uint32_t capacity) = 0;
  virtual bool LoadGameData(const uint8_t* pBytes, uint32_t size) = 0;
  virtual uint32_t GetGameSlotCount() = 0;
  virtual TeamData* GetGameSlotTeam(uint32_t slot) = 0;
  virtual void ClearGameTeams() = 0;
  virtual bool AppendGameSlot(TeamData* pTeam, uint32_t control, uint64_t id) = 0;
  // The game slot of the team to play (-1 none).
  virtual int32_t GetCurrentPlayerID() = 0;
  // The enemies' strength of a team (0 without turn logic).
  virtual uint32_t GetTotalEnemyStrength(int32_t team) = 0;
  // The game flow is asked to load the game.
  virtual void LoadGame() = 0;

  // ---- Snapshot --------------------------------------------------------
  // Requests the whole-game snapshot with both CRC-32s, and its restore
  // with the landscape tag.
  virtual void TakeSnapshot(DataSnapshot& snapshot) = 0;
  virtual void RestoreSnapshot(DataSnapshot& snapshot, uint32_t tag) = 0;

  // ---- Front end -------------------------------------------------------
  // The match cannot go on: the error pop-up with the text.
  virtual void ShowError(const char* pText) = 0;

  // ---- Waiting -----------------------------------------------------------
  // The stall display at the time: its text and eight dots are created on
  // the first call and follow the stall's text and colour on every call.
  virtual void ShowStall(const WiFiGame::Stall& stall, uint32_t now) = 0;
  // The stall display released (it shows again from scratch).
  virtual void HideStall() = 0;
  // The modal wait pop-up "wfg" with the key's text, its "PROGRESS"
  // placeholder filled with the percentage when progress is not negative;
  // and its removal.
  virtual void InitPopUp(const char* pKey, int32_t progress) = 0;
  virtual void DonePopUp() = 0;

  // ---- Statistics ----------------------------------------------------------
  // Whether the session runs over the infrastructure (statistics are
  // posted only then).
  virtual bool IsInfrastructure() = 0;
  // Opens the editor for the post, writes its rating and fields and saves
  // it; the editor in use before is let go.
  virtual void PostStats(const WiFiGame::StatsPost& post) = 0;
  // Whether a local peer record has a player (its gamer takes the end of
  // game's completion record).
  virtual bool HasLocalPlayer() = 0;
  virtual bool IsStatsBusy() = 0;
  virtual void KillStats() = 0;
  // The end of the game as the team logic and the common game data see it.
  virtual WiFiGame::Outcome GetOutcome() = 0;

  // ---- Results -----------------------------------------------------------
  // The match has been played to its end (once per match, on every
  // member): the result of a ranked match is recorded.
  virtual void MatchEnded() = 0;
};
