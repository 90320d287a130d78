/*
 * Lists the eight what's-new topics by title and opens the chosen one. Initialize fills the
 * layout's "WhatsNew" box, binding each item to its number, and OnTopic passes that number on to
 * WhatsNewTopicScreen, which builds its own keys from it.
 */
#include "screens/help/WhatsNewScreen.h"

#include <cstdio>

#include "XBase/Vezed.h"
#include "base/PlobsVAZUnit.h"
#include "frontend/FEBind.h"
#include "frontend/FrontEndService.h"
#include "screens/help/WhatsNewTopicScreen.h"
#include "widgets/ListBox.h"
#include "widgets/ScrolledMenu.h"

ZYM_DEFINE_CLASS_FULL(WhatsNewScreen, XEntityClass, BaseScreen, PlobsVAZ, kCategory_Entity, 0, nullptr, 0xB54CC298,
                      0x4A0D, 0x478F, 0x8482, 0x4377D466AD40);
ZYM_INTERFACE_MAP(WhatsNewScreen, ZYM_INTERFACE(IXSerializable));

WhatsNewScreen::WhatsNewScreen() { m_iLayoutFile = kLayoutFileIndex; }

void WhatsNewScreen::ScreenStackPush() { BaseScreen::ScreenStackPushT(ClsInfo<WhatsNewScreen>(), "WhatsNew"); }

void WhatsNewScreen::Initialize() {
  BaseScreen::Initialize();
  ListBox* pBox = m_pRootWindow ? dynamic_cast<ListBox*>(m_pRootWindow->FindChild("WhatsNew")) : nullptr;
  if (!pBox) return;
  if (FrontEndService* pMan = FrontEndService::Running()) pBox->SetCallbackOnCircle(pMan->PopScreenCallback());
  ScrolledMenu* pMenu = pBox->pMenu();
  if (!pMenu) return;
  // Topic 3 becomes item "Topic3" with the key "FEText.WhatsNewTitle3". Numbers run from 0 to 7,
  // so raising kNumTopics needs a title and a text key for each new number.
  for (uint32_t n = 0; n < kNumTopics; ++n) {
    char name[16];
    char key[32];
    std::snprintf(name, sizeof name, "Topic%u", n);
    std::snprintf(key, sizeof key, "FEText.WhatsNewTitle%u", n);
    pMenu->AddTextItem(name, key, 15.0f, FE::Bind(&WhatsNewScreen::OnTopic, this, n), ScrolledMenu::kAppend, 280.0f);
  }
  SetCursor(pMenu);
}

int32_t WhatsNewScreen::LogicUpdate(uint32_t time) {
  BaseScreen::LogicUpdate(time);
  return 16;
}

void WhatsNewScreen::CleanUp() { BaseScreen::CleanUp(); }

void WhatsNewScreen::OnTopic(uint32_t topic) {
  // The topic page makes its keys from the number without checking it, so the range is held here.
  if (topic >= kNumTopics) return;
  WhatsNewTopicScreen::ScreenStackPush(topic);
}
