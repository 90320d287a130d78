// HelpTopicScreen: one how-to-play page: the topic's picture in a framed
// panel above its text, laid out in rows of a list that can be scrolled
// (from the back button with Up) when it does not all fit.
#pragma once

#include <cstdint>

#include "XBase/XString.h"
#include "XBase/ZymPtr.h"
#include "Xrm/IXResourceInstance.h"
#include "widgets/ListBox.h"
#include "widgets/MenuBox.h"
#include "widgets/basescreens/RuvaBaseScreen.h"

ZYM_DECLARE_CLASS(HelpTopicScreen);

class HelpTopicScreen : public RuvaBaseScreen {
  ZYM_CLASS_EX(HelpTopicScreen, XEntityClass);

 public:
  static constexpr float kTextWidth = 380.0f;
  static constexpr float kTextSize = 15.0f;

  HelpTopicScreen();
  ~HelpTopicScreen() override;

  // Pushes the descriptor "HelpTopicScreen", which keeps the title, the
  // text and the list position for every build of the page.
  static void ScreenStackPush(const XString& title, const XString& text, uint32_t index);
  // The picture of the topic at the list position.
  static XString PicturePath(uint32_t index);

  void SetTopic(const XString& title, const XString& text, uint32_t index);

  int32_t LogicUpdate(uint32_t time) override;
  void Initialize() override;
  void CleanUp() override;

  // The cursor into the text's rows.
  void FocusOnList();
  void PopStack();

  const XString& GetTitle() const { return m_strTitle; }
  const XString& GetText() const { return m_strText; }
  uint32_t GetTopicIndex() const { return m_uTopic; }
  IXResourceInstance* GetPicture() const { return m_pPicture.Get(); }
  ListBox* GetTextList() const { return m_pTextList.Get(); }

 private:
  XString m_strTitle;
  XString m_strText;
  uint32_t m_uTopic = 0;
  ZymPtr<IXResourceInstance> m_pPicture;
  ZymPtr<ListBox> m_pTextList;
  ZymPtr<MenuBox> m_pPanel;
};
