// What callers of IOnlineFrontEnd get while nothing is registered: there is
// no online area. Tests derive their fakes from it.
#pragma once

#include "online/api/IOnlineFrontEnd.h"

class OnlineFrontEndFallback : public IOnlineFrontEnd {
 public:
  void ResetMatch(int32_t mode) override;
  void SetHoldForFindGames(bool bHold) override;
  void PushConnectionChoice() override;
  void PushOnlineHub() override;
  void PushOpenLobby() override;
  void GetHostDataDesc(net::hDataDesc& desc) override;
  void OpenMatchDetails(BaseScreen* pScreen, const net::hMatch& match) override;
  bool IsMatchDetailsOpen() override;
  uint64_t GetIntraClanBoardId(int32_t mode) override;
  void GetBoardDataDesc(uint64_t board, net::hDataDesc& desc) override;
};
