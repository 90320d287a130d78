// net::tEnemy: one blocked player in a local gamer's blocked-player list,
// named after the blocked gamer. Blocking and revoking each complete in
// two steps; a revoked entry ends and leaves its list.
#pragma once

#include <cstdint>

#include "net/tCommunityTask.h"

namespace net {

class tString;

class tEnemy final : public tCommunityTask {
 public:
  // A closed entry of that name (referenced); null when no memory is left.
  static tEnemy* Make(tString* pName);
  ~tEnemy() override;

  bool IsKindOf(eClassId id) const override;

  tString* GetName() const { return m_pName; }
  // No server tells the blocked gamer's id: always 0.
  uint64_t GetGamerId() const { return 0; }

  // Closed only: blocks the gamer (Open after two steps).
  void Create();
  // Open only: the entry ends after two steps.
  void Revoke();

  tEnemy* GetNext() const { return m_pNext; }
  void SetNext(tEnemy* pNext);

 private:
  explicit tEnemy(tString* pName);

  void OnOpenRequest() override;
  void Update_Init_Create();
  void Update_Wait_Create();
  void Update_Init_Revoke();
  void Update_Wait_Revoke();

  tString* m_pName;
  tEnemy* m_pNext = nullptr;
};

}  // namespace net
