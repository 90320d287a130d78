// Tutorial3: the third lesson of the artillery mode. Not a BaseTutorial: a
// small manager that shows four pages of pop-up text before an ordinary
// game, run by the turn logic, begins. The turn logic waits while the pages
// show (done flag clear); opening the pause menu on a page counts as
// answering it. A won game pays the lesson's credits through the turn
// logic.
#pragma once

#include <cstdint>

#include "tasks/BaseManager.h"

ZYM_DECLARE_CLASS(Tutorial3);

class Tutorial3 : public BaseManager {
  ZYM_CLASS_EX(Tutorial3, XEntityClass);

 public:
  static constexpr uint32_t kPages = 4;
  static constexpr uint32_t kCredits = 60;

  static Tutorial3* GetInstance() { return c_pTheInstance; }

  Tutorial3();
  ~Tutorial3() override;

  void Initialize() override;
  void CleanUp() override {}
  int32_t LogicUpdate(uint32_t time) override;

  // The page alert answered with select: the dismiss sound, the alert gone.
  static bool WaitPopup();
  // Before the pause menu opens: the page shown is hidden and counts as
  // answered.
  void HidePopup();

  uint32_t GetPage() const { return m_uPage; }
  bool IsDone() const { return m_bDone != 0; }
  bool IsHidden() const { return m_bHidden != 0; }

 private:
  void ShowPage(uint32_t page);

  static Tutorial3* c_pTheInstance;
  uint32_t m_uPage = 0;
  uint8_t m_bDone = 0;
  uint8_t m_bHidden = 0;
};
