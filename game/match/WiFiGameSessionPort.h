// WiFiGameSessionPort: the networked match's port in the running game: the
// network layer's session and its players, the engine's system clock, the
// task manager's game clock and snapshots, the common game data, the turn
// logic and the game flow.
#pragma once

#include "XBase/XString.h"
#include "XBase/ZymPtr.h"
#include "match/WiFiGamePort.h"
#include "net/hStatsEditor.h"

class IXResourceInstance;

class WiFiGameSessionPort : public WiFiGamePort {
 public:
  static WiFiGameSessionPort& Instance();

  // The game slot control of a team played on this machine, and the winner
  // given for a draw.
  static constexpr uint32_t kLocalControl = 0;
  static constexpr uint32_t kNoWinner = 0xFFFFFFFFu;

  bool IsOnline() override;
  void Send(const net::hMessage& message) override;
  net::hMessage Recv(uint8_t low, uint8_t high) override;
  uint32_t GetMembers(uint64_t* pIds, bool* pLocal, uint32_t capacity) override;
  uint64_t GetStarterId() override;
  bool IsSessionHost() override;
  void EnterSessionPlay() override;
  void SetPauseMode(uint32_t mode) override;
  bool EndSession(bool bAll) override;
  void TellBeat(const ILobbyService::Beat& beat) override;
  ILobbyService::Beat GetMemberBeat(uint64_t member) override;
  uint32_t GetSystemTime() override;
  uint32_t GetGameClock() override;
  void SetGameClock(uint32_t time) override;
  uint32_t SaveGameData(uint8_t* pBuffer, uint32_t capacity) override;
  bool LoadGameData(const uint8_t* pBytes, uint32_t size) override;
  uint32_t GetGameSlotCount() override;
  TeamData* GetGameSlotTeam(uint32_t slot) override;
  void ClearGameTeams() override;
  bool AppendGameSlot(TeamData* pTeam, uint32_t control, uint64_t id) override;
  int32_t GetCurrentPlayerID() override;
  uint32_t GetTotalEnemyStrength(int32_t team) override;
  void LoadGame() override;
  void TakeSnapshot(DataSnapshot& snapshot) override;
  void RestoreSnapshot(DataSnapshot& snapshot, uint32_t tag) override;
  void ShowError(const char* pText) override;
  // The stall display: the text "Font" and the sprite set "HUD3D" with
  // eight dots in scene 21, centred at (240, 136).
  void ShowStall(const WiFiGame::Stall& stall, uint32_t now) override;
  void HideStall() override;
  // The alert "wfg", blocking game input and offering no choice.
  void InitPopUp(const char* pKey, int32_t progress) override;
  void DonePopUp() override;
  // The stall text: the key's text, and for a statistics board its
  // "STAT" placeholder filled with the board's name and "CLAN" with the
  // name of the player's clan (empty without one).
  static XString StallText(const WiFiGame::Stall& stall);
  // The statistics go through the network layer's statistics editor, on
  // the local gamer or the gamer of the session's local player.
  bool IsInfrastructure() override;
  void PostStats(const WiFiGame::StatsPost& post) override;
  bool HasLocalPlayer() override;
  bool IsStatsBusy() override;
  void KillStats() override;
  // From the team logic and the common game data.
  WiFiGame::Outcome GetOutcome() override;
  // The team logic's winner to the ranked statistics: the pot goes to a
  // winner played here; every member counts the game.
  void MatchEnded() override;

 private:
  ZymPtr<IXResourceInstance> m_pWaitText;
  ZymPtr<IXResourceInstance> m_pWaitDots;
  net::hStatsEditor m_editor;
};
