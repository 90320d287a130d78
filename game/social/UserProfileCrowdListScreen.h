// UserProfileCrowdListScreen: a list-shaped shell that only reports which
// button closed it: Triangle 2, "FEText.SaveAndExit" 3, back 4, written
// into a result slot its creator owns while the slot still holds 0. The
// creator reads the slot and pops the screen; the screen never pops
// itself. It holds a hidden password keyboard.
#pragma once

#include <cstdint>

#include "XBase/ZymPtr.h"
#include "social/UserProfileListScreen.h"

class SWKeyboard2;

ZYM_DECLARE_CLASS(UserProfileCrowdListScreen);

class UserProfileCrowdListScreen : public UserProfileListScreen {
  ZYM_CLASS_EX(UserProfileCrowdListScreen, XEntityClass);

 public:
  static constexpr int32_t kLayoutFileIndex = 35;
  static constexpr const char* kListId = "UserProfileCrowdList";
  enum eResult : int32_t { kResult_None = 0, kResult_Triangle = 2, kResult_SaveAndExit = 3, kResult_Cancel = 4 };

  UserProfileCrowdListScreen();
  ~UserProfileCrowdListScreen() override;

  void Initialize() override;
  void CleanUp() override;
  void Populate() override;

  // The creator's slot; it must outlive the screen (null: nothing written).
  void SetResultSlot(int32_t* pResult) { m_pResult = pResult; }

  void OnTriangle();
  void OnSaveAndExit();
  void OnCrowdCancel();

  SWKeyboard2* GetKeyboard() const { return m_pKeyboard.Get(); }

 private:
  void Answer(int32_t result);

  int32_t* m_pResult = nullptr;
  ZymPtr<SWKeyboard2> m_pKeyboard;
};
