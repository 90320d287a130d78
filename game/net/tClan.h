// net::tClan: a clan a local gamer belongs to, kept in the gamer's clan
// list. A clan made here has id 0 and opens in two steps; leaving (with or
// without handing over ownership) ends it in two steps and a change of
// owner completes in two. There is no server to load a clan by id from:
// such a clan ends failed. Every step that waits obeys a kill request, so
// the clean-ups of the list, the gamer and the layer always finish.
#pragma once

#include <cstdint>

#include "net/tCommunityTask.h"

namespace net {

class tCrony;
class tString;

class tClan final : public tCommunityTask {
 public:
  // A closed clan of that name (referenced) and id; null when no memory is
  // left.
  static tClan* Make(tString* pName, uint64_t id);
  ~tClan() override;

  bool IsKindOf(eClassId id) const override;
  bool HandleMessage(bdLobbyMessage* pMessage) override;

  uint64_t GetId() const { return m_id; }
  tString* GetName() const { return m_pName; }
  // The first member, or null.
  tCrony* GetHead() const { return m_pMembers; }
  // Asks for a new member: without a server none is made (null, nothing
  // changes).
  tCrony* Create(tString* pName, int32_t membership, uint32_t flags, uint64_t gamerId);
  // Links a member that was made elsewhere at the head (what a server's
  // member list would bring; tests use it).
  void Insert(tCrony* pMember);
  // Whether a member has that name (case ignored).
  bool HasMember(tString* pName) const;
  // Forgets the match invitations sent to members.
  void CleanMinvites();
  // Steps the members (dropping the ended ones), then the clan's step.
  void Update() override;

  // The gamer id a change of owner names (0 after a plain Leave).
  uint64_t GetNewOwner() const { return m_newOwner; }

  // Not while busy: the clan ends after two steps and leaves its list.
  void Leave();
  void SetOwnerAndLeave(uint64_t memberId);
  // Not while busy: Open again after two steps.
  void SetOwner(uint64_t memberId);

  tClan* GetNext() const { return m_pNext; }
  void SetNext(tClan* pNext);

 private:
  tClan(tString* pName, uint64_t id);

  // Starts one of the ownership operations (the guard without an open
  // test: only a busy clan refuses).
  bool StartOwnership(const char* pFunction, uint64_t newOwner, void (tClan::*first)());

  void OnOpenRequest() override;
  void Update_Init_Create();
  void Update_Wait_Create();
  void Update_Init_Load1();
  void Update_Wait_Load1();
  void Update_Init_Leave();
  void Update_Wait_Leave();
  void Update_Init_SetOwner();
  void Update_Wait_SetOwner();

  uint64_t m_id;
  tString* m_pName;
  uint64_t m_newOwner = 0;
  tCrony* m_pMembers = nullptr;
  tClan* m_pNext = nullptr;
};

}  // namespace net
