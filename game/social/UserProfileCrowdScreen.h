// UserProfileCrowdScreen: a list-shaped shell titled with the profile's
// name that only reports back: 2 into its creator's result slot while the
// slot still holds 0. The creator reads the slot and pops the screen.
#pragma once

#include <cstdint>

#include "social/UserProfileListScreen.h"

ZYM_DECLARE_CLASS(UserProfileCrowdScreen);

class UserProfileCrowdScreen : public UserProfileListScreen {
  ZYM_CLASS_EX(UserProfileCrowdScreen, XEntityClass);

 public:
  static constexpr int32_t kLayoutFileIndex = 36;
  static constexpr const char* kListId = "UserProfileCrowd";
  static constexpr int32_t kResult_Cancel = 2;

  UserProfileCrowdScreen();
  ~UserProfileCrowdScreen() override;

  void Initialize() override;
  int32_t LogicUpdate(uint32_t time) override;
  void Populate() override;

  void SetResultSlot(int32_t* pResult) { m_pResult = pResult; }
  void OnCrowdCancel();

 private:
  // The screen has no work of its own: its step stays idle.
  void Update_Idle() {}

  void (UserProfileCrowdScreen::*m_pStep)() = &UserProfileCrowdScreen::Update_Idle;
  int32_t* m_pResult = nullptr;
};
