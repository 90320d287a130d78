// HelpIndexScreen: the how-to-play index. A column of the topics' titles,
// as wide as the widest title and with its left side kept at x = 30;
// choosing one opens its page. The cursor comes back to the topic last
// opened.
#pragma once

#include <cstdint>

#include "XBase/XString.h"
#include "widgets/basescreens/RuvaBaseScreen.h"

ZYM_DECLARE_CLASS(HelpIndexScreen);

class HelpIndexScreen : public RuvaBaseScreen {
  ZYM_CLASS_EX(HelpIndexScreen, XEntityClass);

 public:
  // The topics in list order, ending with 0.
  static const uint32_t HelpLists[];
  // The list position of the topic last opened.
  static uint32_t c_uCurrentIndex;

  HelpIndexScreen();
  ~HelpIndexScreen() override;

  // Pushes the descriptor "HelpIndex".
  static void ScreenStackPush();
  // The number of topics in the list.
  static uint32_t TopicCount();
  // The localised title and text of the topic at the list position; topic
  // 6 takes its text from its "Mac" key.
  static XString TopicTitle(uint32_t index);
  static XString TopicText(uint32_t index);

  int32_t LogicUpdate(uint32_t time) override;
  void Initialize() override;
  void CleanUp() override;

  // The title and the topic grid.
  void PopulateList(bool bUnused);
  // Opens the topic at the list position.
  void OnTopic(int32_t index);
};
