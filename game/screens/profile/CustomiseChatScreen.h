// CustomiseChatScreen: edits the eight quick-chat phrases of a profile on a
// working copy. Each phrase is retyped on the on-screen keyboard; Accept
// writes the phrases back and marks the profile modified, leaving without
// accepting asks before dropping the changes. Saving the profile is left to
// the screens that own it.
#pragma once

#include <cstdint>

#include "XBase/XString.h"
#include "XBase/ZymPtr.h"
#include "frontend/BaseScreen.h"

class DualListBox;
class ScrolledMenu;
class SWKeyboard2;
class UserProfileData;

ZYM_DECLARE_CLASS(CustomiseChatScreen);

class CustomiseChatScreen : public BaseScreen {
  ZYM_CLASS_EX(CustomiseChatScreen, XEntityClass);

 public:
  static constexpr int32_t kLayoutFileIndex = 80;
  static constexpr uint32_t kNumPhrases = 8;
  static constexpr const char* kDiscardAlert = "ccs";

  CustomiseChatScreen();
  ~CustomiseChatScreen() override;

  // Pushes the descriptor "CustomiseChat", which holds the profile until
  // the screen is made on it and a working copy of it.
  static void ScreenStackPush(UserProfileData* pProfile);

  int32_t LogicUpdate(uint32_t time) override;
  void Initialize() override;
  void CleanUp() override;

  void SetProfile(UserProfileData* pProfile, UserProfileData* pCopy);
  UserProfileData* GetWorkingCopy() const { return m_pCopy.Get(); }
  SWKeyboard2* GetKeyboard() const { return m_pKeyboard.Get(); }

  // A phrase as shown: its text, looked up when it is translatable.
  static XString PhraseText(const UserProfileData* pProfile, uint32_t index);

  void PopulateChatStrings(ScrolledMenu* pMenu);
  void OnEditString(const char* pIdentifier);
  void OnEditStringDone();
  void EditCancelled();
  void Accept();
  void Discard();

 private:
  void OpenKeyboard(const char* pTitle, const char* pText);
  void CloseKeyboard(XString* pText);

  uint32_t m_uEdited = 0;
  ZymPtr<UserProfileData> m_pProfile;
  ZymPtr<UserProfileData> m_pCopy;
  ZymPtr<SWKeyboard2> m_pKeyboard;
  DualListBox* m_pList = nullptr;
};
