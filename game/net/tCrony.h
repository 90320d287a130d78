// net::tCrony: one member of a clan, named after the member's gamer, with
// its membership level, the clan invitation and match invitations. A new
// invited member sends its clan invitation while it opens; the other
// operations complete in two steps, and rejecting or revoking ends it.
#pragma once

#include <cstdint>

#include "net/tCommunityTask.h"

namespace net {

class tString;

class tCrony final : public tCommunityTask {
 public:
  // Flags of the state word.
  static constexpr uint32_t kFlag_Online = 0x100;
  static constexpr uint32_t kFlag_SentCinvite = 0x200;
  static constexpr uint32_t kFlag_Accepted = 0x800;
  static constexpr uint32_t kFlag_SentMinvite = 0x1000;

  // Membership levels.
  enum eMembership : int32_t {
    kMembership_None = 0,
    kMembership_Invited = 1,
    kMembership_Member = 2,
    kMembership_Admin = 3,
    kMembership_Owner = 4,
  };

  // A closed member of that name (referenced), level, flags and gamer id;
  // null when no memory is left. `other` is a second value of the
  // service's record: a member with one is already known and opens at
  // once.
  static tCrony* Create(tString* pName, eMembership membership, uint32_t flags, uint64_t gamerId, uint64_t other);
  ~tCrony() override;

  tString* GetName() const { return m_pName; }
  uint64_t GetId() const { return m_gamerId; }
  eMembership GetMembership() const { return m_membership; }

  void AcceptCinvite();
  void RejectCinvite();
  void RevokeCinvite();
  // Neither changes the level: no server answers with a new one.
  void Promote();
  void Demote();
  void RejectMinvite();
  void CleanMinvites();

  tCrony* GetNext() const { return m_pNext; }
  void SetNext(tCrony* pNext);

 private:
  tCrony(tString* pName, eMembership membership, uint32_t flags, uint64_t gamerId, uint64_t other);

  // The member's guard: an operation needs it open; a closed member is
  // left as it is.
  void Start(const char* pFunction, void (tCrony::*first)());

  void OnOpenRequest() override;
  void Update_Init_Cinvite();
  void Update_Wait_Cinvite();
  // Accepting, promoting and demoting share their steps.
  void Update_Init_Caccept();
  void Update_Wait_Caccept();
  // Rejecting, revoking, removing and rejecting a match share theirs.
  void Update_Init_End();
  void Update_Wait_End();

  tString* m_pName;
  uint64_t m_gamerId;
  uint64_t m_other;
  eMembership m_membership;
  tCrony* m_pNext = nullptr;
};

}  // namespace net
