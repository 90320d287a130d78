// net::tBuddyList: a local gamer's buddy list. It opens in four steps, the
// first waiting for the class-wide buddy-list gate (there is no server, so
// it opens empty). It always steps its buddies and drops the ended ones; a
// new buddy goes to the head. Its revision grows with every change.
#pragma once

#include <cstdint>

#include "net/tCommunityTask.h"

namespace net {

class tBuddy;
class tString;

class tBuddyList final : public tCommunityTask {
 public:
  // A closed list of the named gamer; null when no memory is left.
  static tBuddyList* Make(tString* pGamerName);
  ~tBuddyList() override;

  bool IsKindOf(eClassId id) const override;
  // Steps the buddies (dropping the ended ones), then the list's step.
  void Update() override;

  // A new opened buddy of that name with the flags; null for a dead list,
  // a list not open (which then ends with kResult_InvalidAction), an empty
  // name or no memory. Two buddies of one name may exist.
  tBuddy* Create(tString* pName, uint32_t flags);
  // Whether a buddy's id is the given one.
  bool Holds(uint64_t id) const;
  void CleanMinvites();

  tBuddy* GetHead() const { return m_pHead; }
  uint32_t GetRevision() const { return m_revision; }

 private:
  explicit tBuddyList(tString* pGamerName);

  void OnOpenRequest() override;
  void Update_Init_Load1();
  void Update_Wait_Load1();
  void Update_Init_Load2();
  void Update_Wait_Load2();

  tBuddy* m_pHead = nullptr;
  uint32_t m_revision = 0;
};

}  // namespace net
