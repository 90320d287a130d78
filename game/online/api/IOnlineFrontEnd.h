// IOnlineFrontEnd: what the social operations and their screens ask of the
// online front end above them (the networked match, its screens and its
// statistics): the networked match's reset and mode, the hold
// that keeps the network error sequence from tearing the screens down, the
// rebuilt screen stack of an accepted match invitation, the published match
// record's schema, the match details pop-up, and the intra-clan boards'
// ids and record schemas.
//
// Reached through g_OnlineFrontEnd; each method says what a caller gets while
// nothing is registered: no online area, so no match and no boards.
#pragma once

#include <cstdint>

#include "base/GameInterfaceSlot.h"

namespace net {
class hDataDesc;
class hMatch;
}  // namespace net

class BaseScreen;

class IOnlineFrontEnd {
 public:
  // WiFiGame::Reset with the mode. Unregistered: nothing.
  virtual void ResetMatch(int32_t mode) = 0;
  // WiFiError::SetHoldForFindGames. Unregistered: nothing.
  virtual void SetHoldForFindGames(bool bHold) = 0;
  // Pushes, in order, the connection choice, the online hub and the open
  // lobby (the older main menu below them is the caller's). Unregistered:
  // nothing is pushed.
  virtual void PushConnectionChoice() = 0;
  virtual void PushOnlineHub() = 0;
  virtual void PushOpenLobby() = 0;
  // Sets desc to WiFiData::GetHostDataDesc, the schema of a published match
  // record (the handle is passed in, so that this contract needs no more
  // than the handle's name). Unregistered: desc is left as given; callers
  // pass an empty schema.
  virtual void GetHostDataDesc(net::hDataDesc& desc) = 0;
  // WiFiMatchDetailsScreen::Create over the screen, and whether a details
  // pop-up is open. Unregistered: nothing opens; never open.
  virtual void OpenMatchDetails(BaseScreen* pScreen, const net::hMatch& match) = 0;
  virtual bool IsMatchDetailsOpen() = 0;
  // The intra-clan board of the mode (0 to 3) and its record schema
  // (WiFiStats::GetBoardId, GetDataDesc, set into desc). Unregistered: 0
  // and desc left as given (callers pass an empty schema), so no record is
  // written.
  virtual uint64_t GetIntraClanBoardId(int32_t mode) = 0;
  virtual void GetBoardDataDesc(uint64_t board, net::hDataDesc& desc) = 0;

 protected:
  ~IOnlineFrontEnd() = default;
};

extern GameInterfaceSlot<IOnlineFrontEnd> g_OnlineFrontEnd;
