// UserProfileChangeScreen: lists the stored profiles (those with a data
// source of their own first, then a guest, each part in name order ignoring
// letter case) and, after a confirmation, makes the chosen one the current
// profile. The current profile's own item is disabled.
#pragma once

#include <cstdint>
#include <utility>
#include <vector>

#include "XBase/XString.h"
#include "frontend/BaseScreen.h"

class FrontEndCallback;
class ListBox;
class ScrolledMenu;
class TextMenuItem;
class UserProfileData;

ZYM_DECLARE_CLASS(UserProfileChangeScreen);

class UserProfileChangeScreen : public BaseScreen {
  ZYM_CLASS_EX(UserProfileChangeScreen, XEntityClass);

 public:
  static constexpr int32_t kLayoutFileIndex = 65;
  static constexpr uint32_t kMaxProfiles = 5;
  static constexpr const char* kConfirmAlert = "upcsc";

  using NamedProfile = std::pair<UserProfileData*, XString>;

  UserProfileChangeScreen();
  ~UserProfileChangeScreen() override;

  // Pushes the descriptor "Change Profile".
  static void ScreenStackPush();

  // A profile's shown name: its title's text, looked up when the title is
  // marked translatable.
  static XString NameOf(const UserProfileData* pProfile);
  // The list order: by name ignoring case (ties keep their order), then the
  // profiles with a data source other than the built-in one moved to the
  // front, then the first guest behind them.
  static void Order(std::vector<NamedProfile>& profiles);
  // Appends a row that shows the text as it is (a name or a typed text,
  // never looked up as a key), text size 15.
  static TextMenuItem* AddShownItem(ScrolledMenu* pMenu, const char* pIdentifier, const XString& text,
                                    const ZymPtr<FrontEndCallback>& pCallback);

  int32_t LogicUpdate(uint32_t time) override;
  void Initialize() override;
  void CleanUp() override;

  void OnCancel();
  void OnChange(const char* pIdentifier);

  bool IsIdle() const { return m_pStep == nullptr; }
  UserProfileData* GetListed(uint32_t index) const { return index < m_Listed.size() ? m_Listed[index] : nullptr; }

 private:
  void Populate();
  void Update_Change_1();

  ListBox* m_pListBox = nullptr;
  void (UserProfileChangeScreen::*m_pStep)() = nullptr;
  std::vector<UserProfileData*> m_Listed;
  int32_t m_nChosen = -1;
};
