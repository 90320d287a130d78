// What the session gets from the lobby service while nothing is
// registered: a machine that is in no lobby, has no members and receives
// nothing. Tests derive their fakes from it.
#pragma once

#include "steamservice/api/ILobbyService.h"

class LobbyServiceFallback : public ILobbyService {
 public:
  bool IsInLobby() override;
  bool HasLostHub() override;
  void SetLocalBeat(const Beat& beat) override;
  Beat GetMemberBeat(uint64_t member) override;
  bool IsThisMyLobby() override;
  bool AreConnectionsReady() override;
  uint32_t GetLobbyMemberCount() override;
  uint64_t GetLobbyPlayerID(uint32_t index) override;
  uint64_t GetLocalPlayerID() override;
  const char* GetLocalPlayerName() override;
  const char* GetLobbyPlayerName(uint64_t member) override;
  uint64_t GetLobbyOwnerID() override;
  void KickPlayer(uint64_t member) override;
  void SendMessage(uint64_t member, const void* pData, uint32_t size) override;
  bool IsDataAvailable(uint64_t member) override;
  bool ReceiveMessage(uint64_t member, void* pBuffer, uint32_t& size) override;
  void DropMessage(uint64_t member) override;
  void SetMaxPlayers(uint32_t count) override;
  void SetSchemeMode(int32_t mode) override;
  void SetGameMode(int32_t mode) override;
  void SetGameStyle(int32_t style) override;
  void SetRank(const char* pText) override;
  void SetRankIntValue(int32_t value) override;
  void FindLobby() override;
  bool NoLobbiesAvailable() override;
  uint32_t GetLobbyCount() override;
  void ForceLobbyFound(uint64_t lobby) override;
  uint64_t GetChosenLobby() override;
  void CreateLobby() override;
  int32_t GetLobbyCreatedState() override;
  int32_t GetLobbyEnteredState() override;
};
