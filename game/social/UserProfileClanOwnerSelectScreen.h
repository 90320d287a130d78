// UserProfileClanOwnerSelectScreen: the pop-up list over the clan screen
// in which the clan's owner picks the member who takes the clan over. Full
// members are offered, the owner listed but not choosable. The choice goes
// back through the class-wide g_crony; g_another_fe_workaround holds from
// the pop-up's construction until its destruction, so the clan screen
// waits for the pop-up object to be gone before it reads the choice.
#pragma once

#include <cstdint>
#include <vector>

#include "XBase/ZymPtr.h"
#include "net/hClan.h"
#include "net/hCrony.h"
#include "widgets/PopUpListBox.h"

class BaseScreen;

ZYM_DECLARE_CLASS(UserProfileClanOwnerSelectScreen);

class UserProfileClanOwnerSelectScreen : public PopUpListBox {
  ZYM_CLASS_EX(UserProfileClanOwnerSelectScreen, XEntityClass);

 public:
  static constexpr const char* kIdentifier = "UserProfileClanOwnerSelect";

  // The member chosen by the latest pop-up (empty: none).
  static net::hCrony g_crony;
  // Lets go of the latest choice (the network's shut-down).
  static void ForgetChoice() { g_crony.Done(); }
  // A pop-up object exists.
  static bool g_another_fe_workaround;

  UserProfileClanOwnerSelectScreen();
  ~UserProfileClanOwnerSelectScreen() override;

  // Opens the pop-up over the screen, whose root window is deactivated;
  // the screen's window tree holds it. Null, with a log line, without the
  // screen's root window.
  static UserProfileClanOwnerSelectScreen* Create(BaseScreen* pScreen, const net::hClan& clan);

  void Initialize() override;

  void Populate();
  void OnCrony(const char* pId);
  void OnCancel();

  uint32_t GetCount() const { return (uint32_t)m_iCount; }

 private:
  net::hClan m_Clan;
  int32_t m_iCount = 0;
  std::vector<net::hCrony> m_Members;
};
