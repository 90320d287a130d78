// QuickMatchSetUp: the quick form of the online set-up: team, Ranked or
// Player, and search distance. Start searches the current session at once
// (as if the player had agreed), retrying while the session stays dead,
// and gives way to the player or ranked lobby once it is up. Back on the
// searching alert abandons the search. A network error ends the screen:
// the front end starts again from the profile task.
#pragma once

#include <cstdint>

#include "online/XboxLiveMatchSetUp.h"

ZYM_DECLARE_CLASS(QuickMatchSetUp);

class QuickMatchSetUp : public XboxLiveMatchSetUp {
  ZYM_CLASS_EX(QuickMatchSetUp, XEntityClass);

 public:
  static constexpr const char* kAskAlert = "cmsu";
  static constexpr const char* kSearchAlert = "wffgs";

  using Step = void (QuickMatchSetUp::*)();

  QuickMatchSetUp();
  ~QuickMatchSetUp() override;

  static void ScreenStackPush();

  void Initialize() override;
  int32_t LogicUpdate(uint32_t time) override;
  void CleanUp() override;
  void Start() override;

  void Update_Idle();
  void Update_Wait_SearchReq();
  void Update_Search();
  void Update_Wait_Session_1();
  void Update_Wait_Session_2();

  Step GetStep() const { return m_pStep; }
  uint32_t GetAttempts() const { return m_uAttempts; }
  bool IsErrorShown() const { return m_bErrorShown; }

 private:
  // Back on the searching alert: the search is given up.
  bool SearchAbandoned();

  uint32_t m_uAttempts = 0;
  Step m_pStep = &QuickMatchSetUp::Update_Idle;
  bool m_bErrorShown = false;
};
