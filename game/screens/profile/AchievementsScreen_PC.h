// AchievementsScreen_PC: lists the Steam achievements, one row each, in a
// scrolling list inside the layout's "Achievements" window.
#pragma once

#include <cstdint>

#include "XBase/ZymPtr.h"
#include "XMath/XVector3.h"
#include "frontend/BaseScreen.h"

class ScrolledMenu;

ZYM_DECLARE_CLASS(AchievementsScreen_PC);

class AchievementsScreen_PC : public BaseScreen {
  ZYM_CLASS_EX(AchievementsScreen_PC, XEntityClass);

 public:
  static constexpr int32_t kLayoutFileIndex = 111;
  // The list's place inside its window.
  static constexpr XVector3 kvRelPos = {10.0f, -13.0f, 0.0f};

  AchievementsScreen_PC();
  ~AchievementsScreen_PC() override;

  void Initialize() override;
  int32_t LogicUpdate(uint32_t time) override;
  void CleanUp() override;

  ScrolledMenu* GetList() const { return m_pList.Get(); }

 private:
  ZymPtr<ScrolledMenu> m_pList;
};
