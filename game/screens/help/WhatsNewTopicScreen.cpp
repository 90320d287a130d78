/*
 * Shows one what's-new topic as a scrolling list of text rows. ScreenStackPush stores the number
 * in a descriptor that calls SetTopic on the page, and Initialize makes the title and body keys
 * from it, then splits the body into rows. The number must therefore be set before Initialize
 * runs.
 */
#include "screens/help/WhatsNewTopicScreen.h"

#include <cstdio>

#include "XBase/Vezed.h"
#include "XBase/XLogContext.h"
#include "XBase/XTextStream.h"
#include "base/PlobsVAZUnit.h"
#include "frontend/FEBind.h"
#include "frontend/FrontEndService.h"
#include "frontend/ScreenDescriptor.h"
#include "frontend/ScreenStack.h"
#include "frontend/TextFlow.h"
#include "frontend/TextMan.h"
#include "tasks/TaskMan.h"
#include "widgets/ListBox.h"
#include "widgets/ScrolledMenu.h"
#include "widgets/TabularTextItem.h"
#include "widgets/TabularTextTemplate.h"

ZYM_DEFINE_CLASS_FULL(WhatsNewTopicScreen, XEntityClass, BaseScreen, PlobsVAZ, kCategory_Entity, 0, nullptr, 0x289BDF01,
                      0xF672, 0x4924, 0xB017, 0x5613CCBFFCFF);
ZYM_INTERFACE_MAP(WhatsNewTopicScreen, ZYM_INTERFACE(IXSerializable));

WhatsNewTopicScreen::WhatsNewTopicScreen() { m_iLayoutFile = kLayoutFileIndex; }

WhatsNewTopicScreen::~WhatsNewTopicScreen() = default;

void WhatsNewTopicScreen::ScreenStackPush(uint32_t topic) {
  // The descriptor keeps the topic until the page is made.
  BaseScreen::PushDescriptor(NewScreenDescriptor<WhatsNewTopicScreen>(
      "WhatsNewTopicScreen", [](WhatsNewTopicScreen& screen, uint32_t uTopic) { screen.SetTopic(uTopic); }, topic));
}

void WhatsNewTopicScreen::Initialize() {
  BaseScreen::Initialize();
  // Without a ListBox named "HelpTopic" in the layout, the page stays empty and Initialize ends
  // here.
  m_pHelpTopic = m_pRootWindow ? ZymPtr<ListBox>(dynamic_cast<ListBox*>(m_pRootWindow->FindChild("HelpTopic")))
                               : ZymPtr<ListBox>();
  if (!m_pHelpTopic) return;
  if (FrontEndService* pMan = FrontEndService::Running()) m_pHelpTopic->SetCallbackOnCircle(pMan->PopScreenCallback());
  ScrolledMenu* pMenu = m_pHelpTopic->pMenu();
  if (pMenu) pMenu->SetDefButtonText(XString("FEText.Back"), 1);
  char title[32];
  std::snprintf(title, sizeof title, "FEText.WhatsNewTitle%u", m_uTopic);
  // The box is given the key itself, whereas the body below is looked up first because it has to
  // be split.
  m_pHelpTopic->SetTitle(title);
  if (!pMenu) return;

  TabularTextTemplate layout(kTextWidth);
  layout.AddColumn(1.0f, static_cast<TextJustificationEnum>(4), kTextSize);
  // The key has 20 characters before the number, which leaves room for seven digits and the
  // closing zero.
  char body[28];
  std::snprintf(body, sizeof body, "FEText.WhatsNewTopic%u", m_uTopic);
  XString rest = TextMan::GetText(body);
  // Each pass moves one line from rest into a row. FirstLine must use the layout's width and text
  // size, so that a line that fits here also fits its row.
  for (uint32_t row = 0; !rest.IsEmpty() && row < kMaxRows; ++row) {
    XString line, after;
    FirstLine(rest, line, after, XVector2f{kTextWidth, 1000.0f}, kTextSize);
    // A split that takes nothing would never end the text.
    if (line.IsEmpty() && after == rest) break;
    // A blank line still needs a row to keep its gap, so a space stands in for the empty text.
    const char* columns[1] = {line.IsEmpty() ? " " : line.c_str()};
    if (TabularTextItem* pRow = pMenu->AddTabularTextItem("text", layout, columns, 1, nullptr)) {
      pRow->SetNavigable(false);
      pRow->SetColour(XColor4ub{170, 170, 170, 255});
    }
    rest = after;
  }
  SetCursor(pMenu);
}

int32_t WhatsNewTopicScreen::LogicUpdate(uint32_t time) {
  BaseScreen::LogicUpdate(time);
  return 16;
}

void WhatsNewTopicScreen::CleanUp() {
  // The list reference is dropped before the base class cleans up.
  m_pHelpTopic = nullptr;
  BaseScreen::CleanUp();
}
