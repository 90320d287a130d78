// SteamLobbyService: the lobby service the network layer's session uses,
// served by the Steam service (NetSteam): lobby membership, kicking and
// the peer-to-peer packets of each member.
#pragma once

#include "steamservice/api/ILobbyService.h"

class NetSteam;

class SteamLobbyService final : public ILobbyService {
 public:
  static SteamLobbyService& Instance();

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

  // The lobby a private match joins (the online set-up's choice).
  void SetChosenLobby(uint64_t lobby) { m_chosenLobby = lobby; }
  // The Steam service served; null (the default) for the program's one
  // service (NetSteam::GetInstance).
  void SetSteam(NetSteam* pSteam) { m_pSteam = pSteam; }

 private:
  NetSteam* Steam() const;

  uint64_t m_chosenLobby = 0;
  NetSteam* m_pSteam = nullptr;
};
