// RuvaSinglePlayerScreen: the golf single-player menu, above the foyer:
// a column of three text buttons laid out as the foyer's (career, golf
// challenges, trophy room) over the "Lobby" backdrop idling on
// "SingleplayerIdle", with a back button. Going back plays
// "SingleplayerDeactivate" and pops to the foyer.
#pragma once

#include <cstdint>

#include "widgets/basescreens/RuvaBaseScreen.h"

ZYM_DECLARE_CLASS(RuvaSinglePlayerScreen);

class RuvaSinglePlayerScreen : public RuvaBaseScreen {
  ZYM_CLASS_EX(RuvaSinglePlayerScreen, XEntityClass);

 public:
  static constexpr uint32_t kNumButtons = 3;
  static constexpr float kButtonTextSize = 18.0f;
  static constexpr const char* kGridName = "RuvaSinglePlayerSelect";

  struct Button {
    const char* m_pIdentifier;
    const char* m_pKey;
  };
  static const Button kButtons[kNumButtons];

  RuvaSinglePlayerScreen();
  ~RuvaSinglePlayerScreen() override;

  static void ScreenStackPush();

  void Initialize() override;
  int32_t LogicUpdate(uint32_t time) override;

  // Plays the backdrop's deactivation clip, then pops to the foyer.
  void PopScreen();
  void OnCareer();
  void OnChallenges();
  void OnTrophyRoom();
};
