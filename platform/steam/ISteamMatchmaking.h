// Lobbies: search with filters, creation, joining and leaving, members,
// owner-written data, member limits, chat and invitations.
#pragma once

#include <cstdint>

#include "steam/SteamTypes.h"

class ISteamMatchmaking {
 public:
  // Filters collect until the next RequestLobbyList, which sends them.
  virtual void AddRequestLobbyListStringFilter(const char* pchKey, const char* pchValue,
                                               ELobbyComparison eComparison) = 0;
  virtual void AddRequestLobbyListNumericalFilter(const char* pchKey, int nValue, ELobbyComparison eComparison) = 0;
  virtual void AddRequestLobbyListNearValueFilter(const char* pchKey, int nValue) = 0;
  virtual void AddRequestLobbyListFilterSlotsAvailable(int nSlots) = 0;
  virtual void AddRequestLobbyListDistanceFilter(ELobbyDistanceFilter eFilter) = 0;
  virtual void AddRequestLobbyListResultCountFilter(int cMaxResults) = 0;
  // Result: LobbyMatchList_t.
  virtual SteamAPICall_t RequestLobbyList() = 0;
  virtual uint64_t GetLobbyByIndex(int iLobby) = 0;
  // Result: LobbyCreated_t, then LobbyEnter_t.
  virtual SteamAPICall_t CreateLobby(ELobbyType eType, int cMaxMembers) = 0;
  // Result: LobbyEnter_t.
  virtual SteamAPICall_t JoinLobby(uint64_t steamIDLobby) = 0;
  virtual void LeaveLobby(uint64_t steamIDLobby) = 0;
  virtual bool InviteUserToLobby(uint64_t steamIDLobby, uint64_t steamIDInvitee) = 0;
  virtual int GetNumLobbyMembers(uint64_t steamIDLobby) = 0;
  virtual uint64_t GetLobbyMemberByIndex(uint64_t steamIDLobby, int iMember) = 0;
  // The empty text for an unknown lobby or key.
  virtual const char* GetLobbyData(uint64_t steamIDLobby, const char* pchKey) = 0;
  // Owner only; false for everyone else and over the caps.
  virtual bool SetLobbyData(uint64_t steamIDLobby, const char* pchKey, const char* pchValue) = 0;
  virtual bool DeleteLobbyData(uint64_t steamIDLobby, const char* pchKey) = 0;
  virtual bool SendLobbyChatMsg(uint64_t steamIDLobby, const void* pvMsgBody, int cubMsgBody) = 0;
  // Copies chat entry iChatID; returns its size (0 when unknown).
  virtual int GetLobbyChatEntry(uint64_t steamIDLobby, int iChatID, uint64_t* pSteamIDUser, void* pvData, int cubData,
                                EChatEntryType* peChatEntryType) = 0;
  // Result: LobbyDataUpdate_t.
  virtual bool RequestLobbyData(uint64_t steamIDLobby) = 0;
  virtual bool SetLobbyMemberLimit(uint64_t steamIDLobby, int cMaxMembers) = 0;
  virtual int GetLobbyMemberLimit(uint64_t steamIDLobby) = 0;
  virtual uint64_t GetLobbyOwner(uint64_t steamIDLobby) = 0;

 protected:
  ~ISteamMatchmaking() = default;
};
