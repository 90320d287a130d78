// Peer-to-peer packets between users, ordered per pair, and their sessions.
#pragma once

#include <cstdint>

#include "steam/SteamTypes.h"

class ISteamNetworking {
 public:
  // False over 1 MiB or without the hub.
  virtual bool SendP2PPacket(uint64_t steamIDRemote, const void* pubData, uint32_t cubData, EP2PSend eP2PSendType,
                             int nChannel = 0) = 0;
  virtual bool IsP2PPacketAvailable(uint32_t* pcubMsgSize, int nChannel = 0) = 0;
  // Takes the oldest packet of the channel; a packet larger than cubDest is
  // cut to cubDest bytes (pcubMsgSize tells what was copied).
  virtual bool ReadP2PPacket(void* pubDest, uint32_t cubDest, uint32_t* pcubMsgSize, uint64_t* psteamIDRemote,
                             int nChannel = 0) = 0;
  virtual bool AcceptP2PSessionWithUser(uint64_t steamIDRemote) = 0;
  virtual bool CloseP2PSessionWithUser(uint64_t steamIDRemote) = 0;
  virtual bool GetP2PSessionState(uint64_t steamIDRemote, P2PSessionState_t* pConnectionState) = 0;
  virtual bool DestroySocket(SNetSocket_t hSocket, bool bNotifyRemoteEnd) = 0;

 protected:
  ~ISteamNetworking() = default;
};
