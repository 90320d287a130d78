// UserProfileClanScreen: the local gamer's clan page. Its items follow the
// gamer's membership level: create a clan (typed on the on-screen keyboard,
// cleaned to letters and digits and checked for length), view the members,
// leave (the owner hands the clan to a member and leaves, or disbands it)
// and give the clan a new owner. Every action is a chain of "upcs" alerts
// and clan requests run by the screen's own step machine, one step per
// logic update.
#pragma once

#include <cstdint>

#include "XBase/XString.h"
#include "XBase/ZymPtr.h"
#include "frontend/BaseScreen.h"
#include "net/hClan.h"
#include "net/hStatsEditor.h"

class ListBox;
class SWKeyboard2;

ZYM_DECLARE_CLASS(UserProfileClanScreen);

class UserProfileClanScreen : public BaseScreen {
  ZYM_CLASS_EX(UserProfileClanScreen, XEntityClass);

 public:
  static constexpr int32_t kLayoutFileIndex = 94;
  static constexpr const char* kListId = "UserProfileClan";
  static constexpr const char* kAlert = "upcs";
  // A clan name holds 6 to 12 letters and digits.
  static constexpr uint32_t kMinNameLength = 6;
  static constexpr uint32_t kMaxNameLength = 12;
  // What the keyboard takes: room for a name with blanks and punctuation
  // that cleaning shortens.
  static constexpr uint32_t kMaxTypedLength = 24;
  static constexpr uint32_t kNumStatsModes = 4;

  UserProfileClanScreen();
  ~UserProfileClanScreen() override;

  int32_t LogicUpdate(uint32_t time) override;
  void Initialize() override;
  void CleanUp() override;

  void Populate();
  void OnCancel();
  void OnNewClan();
  void OnViewClan();
  void OnLeaveClan();
  void OnDisbandClan();
  void OnNewOwner();
  // Zeroes the local gamer's intra-clan statistics of every period.
  void CleanStats();

  // The name entry's answers: the typed text, or the entry abandoned.
  void OnNameEntered();
  void OnNameCancelled();

  bool IsIdle() const { return m_pStep == nullptr; }
  const net::hClan& GetClan() const { return m_Clan; }
  const XString& GetWorkingName() const { return m_WorkingName; }
  SWKeyboard2* GetKeyboard() const { return m_pKeyboard.Get(); }
  ListBox* GetListBox() const { return m_pListBox; }

 private:
  bool ShowsClan() const;
  void ShowAlert(const char* pText);
  void HideAlert();
  // Populate, then no step.
  void BackToIdle();
  // Opens the keyboard; its answer sets the next step.
  void EnterName();
  void CloseKeyboard();
  // The text of the key with %CLAN% (and %GAMER% for the chosen member).
  XString ClanText(const char* pKey, bool bGamer = false) const;
  void StartCreation(bool bStatsFirst);

  void Update_Wait_Name() {}
  void Update_Okay_EnterName();
  void Update_Okay_Reenter();
  void Update_Okay_Replace();
  void Update_Wait_NewClan();
  void Update_Okay_LeaveClan();
  void Update_Wait_LeaveClan();
  void Update_Okay_DisbandClan1();
  void Update_Okay_DisbandClan2();
  void Update_Okay_DisbandClan3();
  void Update_Wait_DisbandClan();
  void Update_Okay_NewOwner1();
  void Update_Okay_NewOwner2();
  void Update_Wait_NewOwner();
  void Update_Wait_User();

  ListBox* m_pListBox = nullptr;
  void (UserProfileClanScreen::*m_pStep)() = nullptr;
  XString m_WorkingName;
  XString m_EnteredName;
  net::hClan m_Clan;
  net::hStatsEditor m_Editors[kNumStatsModes];
  ZymPtr<SWKeyboard2> m_pKeyboard;
};
