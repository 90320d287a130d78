// Friends: the user's own name, the friend list, names, online states, the
// game and lobby each plays, and avatars.
#pragma once

#include <cstdint>

#include "steam/SteamTypes.h"

class ISteamFriends {
 public:
  virtual const char* GetPersonaName() = 0;
  virtual int GetFriendCount(int iFriendFlags) = 0;
  virtual uint64_t GetFriendByIndex(int iFriend, int iFriendFlags) = 0;
  virtual bool HasFriend(uint64_t steamIDFriend, int iFriendFlags) = 0;
  // The empty text for an unknown user.
  virtual const char* GetFriendPersonaName(uint64_t steamIDFriend) = 0;
  virtual EPersonaState GetFriendPersonaState(uint64_t steamIDFriend) = 0;
  virtual bool GetFriendGamePlayed(uint64_t steamIDFriend, FriendGameInfo_t* pFriendGameInfo) = 0;
  // An image handle for ISteamUtils (0 when the user is unknown).
  virtual int GetMediumFriendAvatar(uint64_t steamIDFriend) = 0;
  // Opens the web page in the overlay's browser. This layer has no overlay:
  // the address is recorded and no browser opens.
  virtual void ActivateGameOverlayToWebPage(const char* pchURL) = 0;
  // Opens the overlay's dialog (such as "steamid", the user's profile) on
  // the user. Recorded the same way: no overlay opens.
  virtual void ActivateGameOverlayToUser(const char* pchDialog, uint64_t steamID) = 0;

 protected:
  ~ISteamFriends() = default;
};
