// UserProfileMessageListScreen: the local gamer's inbox, one row per event
// in the inbox's order: an unread mark, the icon of a received invitation,
// and the event's text with the sender's and the clan's names. Choosing a
// row marks the event read and opens the event pop-up on it. The list
// rebuilds when the local gamer's revision changes while no pop-up is open.
#pragma once

#include <cstdint>
#include <vector>

#include "net/hEvent.h"
#include "social/UserProfileListScreen.h"

ZYM_DECLARE_CLASS(UserProfileMessageListScreen);

class UserProfileMessageListScreen : public UserProfileListScreen {
  ZYM_CLASS_EX(UserProfileMessageListScreen, XEntityClass);

 public:
  static constexpr int32_t kLayoutFileIndex = 95;
  static constexpr const char* kListId = "UserProfileMessageList";
  // Event codes with a message text: 1 to 16.
  static constexpr uint32_t kLastCode = 16;
  // French, German and Spanish texts run longer: their rows are smaller.
  static constexpr float kSmallTextSize = 13.0f;

  static bool front_end_hack_the_umpteenth;

  UserProfileMessageListScreen();
  ~UserProfileMessageListScreen() override;

  int32_t LogicUpdate(uint32_t time) override;
  void Populate() override;
  bool* LeavingFlag() override { return &front_end_hack_the_umpteenth; }

  void OnMessage(const char* pId);

  uint32_t GetCount() const { return m_uCount; }
  // The message text key of an event code ("" outside 1 to 16).
  static const char* MessageKey(uint32_t code);

 private:
  uint32_t m_uCount = 0;
  std::vector<net::hEvent> m_Events;
  uint32_t m_uRevision = 0;
};
