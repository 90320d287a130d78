// SinglePlayerScreen: the older front end's single-player menu. A list of
// two entries, the golf campaign and the golf tournament; Circle goes back.
#pragma once

#include <cstdint>

#include "frontend/BaseScreen.h"

ZYM_DECLARE_CLASS(SinglePlayerScreen);

class SinglePlayerScreen : public BaseScreen {
  ZYM_CLASS_EX(SinglePlayerScreen, XEntityClass);

 public:
  static constexpr int32_t kLayoutFileIndex = 51;
  // Set when a quick game (single-player mode 1) starts.
  static bool c_bQuickGameEntered;

  SinglePlayerScreen();

  // Pushes the descriptor "SinglePlayer".
  static void ScreenStackPush();

  void Initialize() override;
  int32_t LogicUpdate(uint32_t time) override;
  void CleanUp() override;

  void OnCampaign();
  void OnTournament();
};
