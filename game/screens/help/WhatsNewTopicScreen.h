// WhatsNewTopicScreen: one what's-new topic: its title over its text, the
// text wrapped into rows that cannot be selected; Circle goes back.
#pragma once

#include <cstdint>

#include "XBase/ZymPtr.h"
#include "frontend/BaseScreen.h"

class ListBox;

ZYM_DECLARE_CLASS(WhatsNewTopicScreen);

class WhatsNewTopicScreen : public BaseScreen {
  ZYM_CLASS_EX(WhatsNewTopicScreen, XEntityClass);

 public:
  static constexpr int32_t kLayoutFileIndex = 77;
  static constexpr float kTextWidth = 230.0f;
  static constexpr float kTextSize = 15.0f;
  // Bounds the rows of a page, so a body that never shrinks cannot loop.
  static constexpr uint32_t kMaxRows = 400;

  WhatsNewTopicScreen();
  ~WhatsNewTopicScreen() override;

  // Pushes the descriptor "WhatsNewTopicScreen" carrying the topic.
  static void ScreenStackPush(uint32_t topic);

  void Initialize() override;
  int32_t LogicUpdate(uint32_t time) override;
  void CleanUp() override;

  void SetTopic(uint32_t topic) { m_uTopic = topic; }
  uint32_t GetTopic() const { return m_uTopic; }

 private:
  uint32_t m_uTopic = 0;
  ZymPtr<ListBox> m_pHelpTopic;
};
