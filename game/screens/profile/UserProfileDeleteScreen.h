// UserProfileDeleteScreen: the player marks stored profiles for deletion,
// one confirmation each; save and exit removes the marked profiles and
// saves the profile file once, back with marks asks whether to drop them.
// Only shared profiles can be marked: the current profile stays listed at
// the top, disabled.
#pragma once

#include <cstdint>
#include <vector>

#include "XBase/XString.h"
#include "frontend/BaseScreen.h"

class ListBox;
class UserProfileData;

ZYM_DECLARE_CLASS(UserProfileDeleteScreen);

class UserProfileDeleteScreen : public BaseScreen {
  ZYM_CLASS_EX(UserProfileDeleteScreen, XEntityClass);

 public:
  static constexpr int32_t kLayoutFileIndex = 27;
  static constexpr uint32_t kMaxProfiles = 5;
  static constexpr const char* kAlert = "upds";
  static constexpr const char* kSaveAndExitId = "q";

  UserProfileDeleteScreen();
  ~UserProfileDeleteScreen() override;

  // Pushes the descriptor "Delete Profile".
  static void ScreenStackPush();

  int32_t LogicUpdate(uint32_t time) override;
  void Initialize() override;
  void CleanUp() override;

  void OnCancel();
  void OnDelete(const char* pIdentifier);
  void OnSaveAndExit();

  bool IsIdle() const { return m_pStep == nullptr; }
  const std::vector<UserProfileData*>& GetMarked() const { return m_Marked; }
  UserProfileData* GetListed(uint32_t index) const { return index < m_Listed.size() ? m_Listed[index] : nullptr; }

 private:
  void Populate();
  void Update_Delete();
  void Update_Cancel();

  void (UserProfileDeleteScreen::*m_pStep)() = nullptr;
  ListBox* m_pListBox = nullptr;
  std::vector<UserProfileData*> m_Marked;
  std::vector<UserProfileData*> m_Listed;
  int32_t m_nChosen = -1;
};
