// OnlineFrontEndService: the online area's answers to the social operations
// and their screens (IOnlineFrontEnd): the networked match's reset, the hold of
// the network error sequence, the screens an accepted match invitation
// rebuilds, the published match schema, the match details pop-up and the
// intra-clan boards. The program's composition registers Instance() in
// g_OnlineFrontEnd.
#pragma once

#include "online/api/IOnlineFrontEnd.h"

class OnlineFrontEndService : public IOnlineFrontEnd {
 public:
  static OnlineFrontEndService& Instance();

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
