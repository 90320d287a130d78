// WhatsNewScreen: the older front end's list of what is new, one entry per
// topic by its title; choosing one opens the topic's page.
#pragma once

#include <cstdint>

#include "frontend/BaseScreen.h"

ZYM_DECLARE_CLASS(WhatsNewScreen);

class WhatsNewScreen : public BaseScreen {
  ZYM_CLASS_EX(WhatsNewScreen, XEntityClass);

 public:
  static constexpr int32_t kLayoutFileIndex = 118;
  static constexpr uint32_t kNumTopics = 8;

  WhatsNewScreen();

  // Pushes the descriptor "WhatsNew".
  static void ScreenStackPush();

  void Initialize() override;
  int32_t LogicUpdate(uint32_t time) override;
  int32_t GraphicUpdate(uint32_t) override { return 0; }
  void CleanUp() override;

  // Opens the topic's page.
  void OnTopic(uint32_t topic);
};
