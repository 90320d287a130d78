// net::tFinder: the task through which the game looks for a match to join
// (Discover) or announces one it hosts (Publish). It owns the record of the
// match being set up and maps the requests onto the lobby service: the
// match's settings become the lobby settings, then a search starts, a
// chosen lobby is taken, or a lobby is created. The session waits for the
// finder before it follows the lobby's members.
#pragma once

#include <cstdint>

#include "net/tTask.h"

namespace net {

class tDataDesc;
class tMatch;
class tObject;

class tFinder final : public tTask {
 public:
  // A closed finder owning a new match of the schema (none without a
  // schema), with the number and the search schema; null when no memory is
  // left.
  static tFinder* Create(tDataDesc* pMatchDesc, uint32_t number, tDataDesc* pSearchDesc, tObject* pEvent);
  ~tFinder() override;

  bool IsKindOf(eClassId id) const override;
  void Update() override;

  void Discover();
  void Publish();
  void SetOpenPubSlots(int32_t count);
  void SetOpenPriSlots(int32_t count);
  void SetUsedPubSlots(int32_t count);
  void SetUsedPriSlots(int32_t count);

  // Appends a found match, taking a reference (what a server's answer to
  // a search would bring; nothing in this system does, tests use it).
  void DeliverFound(tMatch* pMatch);

  tMatch* GetSetup() const { return m_pMatch; }
  tMatch* GetHead() const { return m_pFound; }
  bool IsDirty() const { return m_bDirty; }
  uint32_t GetNumber() const { return m_number; }

 private:
  tFinder(tMatch* pMatch, uint32_t number, tDataDesc* pSearchDesc, tObject* pEvent);

  void BeginCleanUp(int32_t code);
  void EndCleanUp();
  // Copies the match's settings into the lobby settings; the private-match
  // flag.
  bool ApplySettings(bool bPublish);
  void Fail();

  void Update_Closed();
  void Update_Init_Discover();
  void Update_Iwait_Discover();
  void Update_Iwait_Private();
  void Update_Init_Publish();
  void Update_Iwait_Publish();
  void Update_Init_FindSession();
  void Update_Open();
  void Update_Update();
  void Update_Uwait();
  void Update_Delete();
  void Update_CleanUp();

  tMatch* m_pMatch;
  uint32_t m_number;
  tObject* m_pEvent;
  tDataDesc* m_pSearchDesc;
  tMatch* m_pFound = nullptr;
  bool m_bDirty = false;
  void (tFinder::*m_step)() = &tFinder::Update_Closed;
};

}  // namespace net
