// UserProfileMessageScreen: the pop-up over a screen that shows one event
// of the local gamer's inbox with the answers it allows: accept or reject
// a received buddy, clan or match invitation (with the match's details for
// a match invitation, whose match it searches first), delete for any other
// event. An answer starts the social operation that fits; the pop-up closes
// once that operation has run.
#pragma once

#include <cstdint>

#include "XBase/ZymPtr.h"
#include "net/hEvent.h"
#include "net/hMatch.h"
#include "widgets/PopUpListBox.h"

class BaseScreen;

ZYM_DECLARE_CLASS(UserProfileMessageScreen);

class UserProfileMessageScreen : public PopUpListBox {
  ZYM_CLASS_EX(UserProfileMessageScreen, XEntityClass);

 public:
  static constexpr const char* kAlert = "upms";
  static constexpr float kRowWidth = 300.0f;
  static constexpr float kTextSize = 15.0f;

  // Set while an event pop-up exists: the screens that open it hold back
  // their rebuilds meanwhile.
  static bool g_another_fe_workaround;

  UserProfileMessageScreen();
  ~UserProfileMessageScreen() override;

  // Opens the pop-up over the screen for the event; null when the screen
  // has no window tree. The window tree owns it: it closes itself.
  static UserProfileMessageScreen* Create(BaseScreen* pScreen, const net::hEvent& event);

  int32_t LogicUpdate(uint32_t time) override;
  void Initialize() override;
  void CleanUp() override;

  void Populate();

  void OnBaccept();
  void OnBreject();
  void OnCaccept();
  void OnCreject();
  void OnMaccept();
  void OnMreject();
  void OnDelete();
  void OnViewDetails();
  void OnCancel();

  const net::hEvent& GetEvent() const { return m_event; }
  const net::hMatch& GetMatch() const { return m_match; }
  bool IsSearching() const { return m_pStep == &UserProfileMessageScreen::Update_Wait_Finder; }

 private:
  void Update_Wait_Finder();
  void Update_Wait_User();

  void (UserProfileMessageScreen::*m_pStep)() = nullptr;
  net::hEvent m_event;
  net::hMatch m_match;
  bool m_bBusySeen = false;
};
