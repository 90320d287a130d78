// net::tBuddy: one buddy in a local gamer's buddy list, named after the
// other gamer, with the buddy and match invitations between the two. A new
// buddy sends its buddy invitation while it opens; accepting, rejecting,
// revoking and the match invitations each complete in two steps. A
// rejected or revoked buddy ends and leaves its list.
#pragma once

#include <cstdint>

#include "net/tCommunityTask.h"

namespace net {

class tString;

class tBuddy final : public tCommunityTask {
 public:
  // Flags of the state word.
  static constexpr uint32_t kFlag_Online = 0x100;
  static constexpr uint32_t kFlag_SentBinvite = 0x200;
  static constexpr uint32_t kFlag_GotBinvite = 0x400;
  static constexpr uint32_t kFlag_Accepted = 0x800;
  static constexpr uint32_t kFlag_SentMinvite = 0x1000;

  // A closed buddy of that name (referenced) with the flags; null when no
  // memory is left.
  static tBuddy* Create(tString* pName, uint32_t flags);
  ~tBuddy() override;

  bool IsKindOf(eClassId id) const override;
  bool HandleMessage(bdLobbyMessage* pMessage) override;

  tString* GetName() const { return m_pName; }
  // No server tells the buddy's id: always 0.
  uint64_t GetId() const { return 0; }

  void AcceptBinvite();
  void RejectBinvite();
  void RevokeBinvite();
  void CreateMinvite();
  void AcceptMinvite();
  void RejectMinvite();
  // Forgets that a match invitation was sent.
  void CleanMinvites();

  tBuddy* GetNext() const { return m_pNext; }
  void SetNext(tBuddy* pNext);

 private:
  tBuddy(tString* pName, uint32_t flags);

  void OnOpenRequest() override;
  void Update_Init_Binvite();
  void Update_Wait_Binvite();
  void Update_Init_Baccept();
  void Update_Wait_Baccept();
  void Update_Init_Breject();
  void Update_Init_Brevoke();
  void Update_Init_Bremove();
  // The three ways out of the list share their second step.
  void Update_Wait_Bend();
  void Update_Init_Mcreate();
  void Update_Wait_Mcreate();
  void Update_Init_Manswer();
  void Update_Wait_Manswer();

  tString* m_pName;
  tBuddy* m_pNext = nullptr;
};

}  // namespace net
