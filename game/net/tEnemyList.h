// net::tEnemyList: a local gamer's blocked-player list. It opens in two
// steps (there is no server, so it opens empty); while open it steps its
// entries and drops the ended ones. Blocking a name already blocked gives
// the existing entry. Its revision grows with every change.
#pragma once

#include <cstdint>

#include "net/tCommunityTask.h"

namespace net {

class tEnemy;
class tString;

class tEnemyList final : public tCommunityTask {
 public:
  // A closed list of the named gamer; null when no memory is left.
  static tEnemyList* Make(tString* pGamerName);
  ~tEnemyList() override;

  bool IsKindOf(eClassId id) const override;
  bool HandleMessage(bdLobbyMessage* pMessage) override;

  // The entry of that name (the existing one when the name, ignoring case,
  // is blocked already; otherwise a new one, started blocking); null for a
  // dead list, a list not open (which then ends with
  // kResult_InvalidAction), an empty name or no memory.
  tEnemy* Create(tString* pName);
  // Whether an entry has that name (lengths equal, case ignored).
  bool Holds(tString* pName) const;

  tEnemy* GetHead() const { return m_pHead; }
  uint32_t GetRevision() const { return m_revision; }

 private:
  explicit tEnemyList(tString* pGamerName);

  void OnOpenRequest() override;
  void Update_Init_Load();
  void Update_Wait_Load();
  // The open step: a kill request starts the clean-up; otherwise the
  // entries are stepped and the ended ones dropped.
  void Update_Open_Entries();

  tEnemy* m_pHead = nullptr;
  uint32_t m_revision = 0;
};

}  // namespace net
