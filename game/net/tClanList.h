// net::tClanList: the clans a local gamer belongs to. It opens in two
// steps, the first waiting for the class-wide clan-list gate (there is no
// server, so it opens empty). It always steps its clans and drops the
// ended ones; its clean-up kills every clan and ends once the list is
// empty. Its revision grows with every change.
#pragma once

#include <cstdint>

#include "net/tCommunityTask.h"

namespace net {

class tClan;
class tString;

class tClanList final : public tCommunityTask {
 public:
  // A closed list of the named gamer; null when no memory is left.
  static tClanList* Make(tString* pGamerName);
  ~tClanList() override;

  bool IsKindOf(eClassId id) const override;
  // Steps the clans (dropping the ended ones), then the list's step.
  void Update() override;

  // A new opened clan of that name and id at the head; null for a dead
  // list, a list not open (which then ends with kResult_InvalidAction),
  // an empty name or no memory.
  tClan* Create(tString* pName, uint64_t id);
  void CleanMinvites();
  // The first clan that lists a member of that name (case ignored), or
  // null.
  const tClan* FindMemberClan(tString* pName) const;

  tClan* GetHead() const { return m_pHead; }
  uint32_t GetRevision() const { return m_revision; }

 private:
  explicit tClanList(tString* pGamerName);

  void OnOpenRequest() override;
  void Update_Init_Load();
  void Update_Wait_Load();
  // Kills every clan; ends once none is left.
  void Update_CleanUp1() override;

  tClan* m_pHead = nullptr;
  uint32_t m_revision = 0;
};

}  // namespace net
