// UserProfileGamerScreen: the screen of one other gamer, named by a text:
// its title shows the gamer's status icons and name, its list the actions
// the social operations allow on that gamer right now and the invitations
// from that gamer that wait in the local gamer's inbox. An action starts
// its social operation; a waiting invitation opens the event pop-up. The
// list is kept in step whenever an operation ends, the pop-up closes or the
// local gamer's data change.
#pragma once

#include <cstdint>

#include "frontend/BaseScreen.h"
#include "net/hEvent.h"
#include "net/hString.h"

class ListBox;

ZYM_DECLARE_CLASS(UserProfileGamerScreen);

class UserProfileGamerScreen : public BaseScreen {
  ZYM_CLASS_EX(UserProfileGamerScreen, XEntityClass);

 public:
  static constexpr int32_t kLayoutFileIndex = 32;
  static constexpr const char* kListBox = "UserProfileGamer";
  // Pop-up seen starts as neither open (1) nor closed (0).
  static constexpr uint8_t kUnseen = 2;

  // Set as the screen leaves: no rebuild while it pans away.
  static bool front_end_hack_the_umpteenth;

  UserProfileGamerScreen();
  ~UserProfileGamerScreen() override;

  // Pushes the descriptor "Gamer Profile" holding a copy of the name.
  static void ScreenStackPush(const net::hString& name);

  int32_t LogicUpdate(uint32_t time) override;
  void Initialize() override;
  void CleanUp() override;

  void SetName(const net::hString& name) { m_name = name; }
  void Populate();

  void OnCancel();
  void OnProfile();
  void OnUnblock();
  void OnBinvite();
  void OnBrevoke();
  void OnBremove();
  void OnCinvite();
  void OnCrevoke();
  void OnCremove();
  void OnCpromote();
  void OnCdemote();
  void OnMinvite();
  void OnBlock();
  void OnBevent();
  void OnCevent();
  void OnMevent();

  ListBox* GetListBox() const { return m_pListBox; }
  const net::hString& GetName() const { return m_name; }
  const net::hEvent& GetBuddyInvitation() const { return m_bevent; }

 private:
  ListBox* m_pListBox = nullptr;
  net::hString m_name;
  uint32_t m_revision = 0;
  uint8_t m_popupSeen = kUnseen;
  uint8_t m_busySeen = 0;
  net::hEvent m_bevent;
  net::hEvent m_cevent;
  net::hEvent m_mevent;
};
