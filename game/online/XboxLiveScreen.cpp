/*
 * Puts the two online choices in a list and watches for a network error. Initialize fills the
 * menu, and each choice pushes its own set-up screen. LogicUpdate notes a running error and, once
 * it is over, drops the screen stack and starts the front end again, so nothing after that point
 * may use this object.
 */
#include "online/XboxLiveScreen.h"

#include "XBase/Vezed.h"
#include "XBase/XLogContext.h"
#include "XBase/XTextStream.h"
#include "base/PlobsVAZUnit.h"
#include "data/CommonGameData.h"
#include "frontend/FEBind.h"
#include "frontend/FrontEndService.h"
#include "match/WiFiError.h"
#include "online/CustomMatchSetUp.h"
#include "online/QuickMatchSetUp.h"
#include "screens/foyer/AttractScreen.h"
#include "widgets/ListBox.h"
#include "widgets/ScrolledMenu.h"

ZYM_DEFINE_CLASS_FULL(XboxLiveScreen, XEntityClass, BaseScreen, PlobsVAZ, kCategory_Entity, 0, nullptr, 0x76EC83BB,
                      0x48D5, 0x415F, 0x9560, 0x0889CBD96D7D);
ZYM_INTERFACE_MAP(XboxLiveScreen, ZYM_INTERFACE(IXSerializable));

namespace {

constexpr float kEntryTextSize = 15.0f;

void ClearEntryReturnScreen() {
  if (CommonGameData* pData = CommonGameData::c_pTheInstance) pData->SetReturnScreen(0);
}

}  // namespace

XboxLiveScreen::XboxLiveScreen() { m_iLayoutFile = kLayoutFileIndex; }

XboxLiveScreen::~XboxLiveScreen() = default;

void XboxLiveScreen::ScreenStackPush() { BaseScreen::ScreenStackPushT(ClsInfo<XboxLiveScreen>(), kDescriptorName); }

void XboxLiveScreen::Initialize() {
  BaseScreen::Initialize();
  m_pList = GetRootWindow() ? dynamic_cast<ListBox*>(GetRootWindow()->FindChild(kListName)) : nullptr;
  // Both the list box and its menu are needed; lacking either, the screen gets no entries and
  // m_pList ends as null.
  if (m_pList && m_pList->pMenu()) {
    ScrolledMenu* pMenu = m_pList->pMenu();
    m_pList->SetCallbackOnCircle(FE::Bind(&XboxLiveScreen::OnBack, this));
    pMenu->AddTextItem("Quick Match", "FEText.QuickMatch", kEntryTextSize,
                       FE::Bind(&XboxLiveScreen::OnQuickMatch, this));
    pMenu->AddTextItem("Custom Match", "FEText.CustomMatch", kEntryTextSize,
                       FE::Bind(&XboxLiveScreen::OnCustomMatch, this));
    SetCursor(pMenu);
  } else {
    g_PlobsVAZ_LogContext.Warning().PrintF("XboxLiveScreen: the layout has no list box \"%s\"\n", kListName);
    m_pList = nullptr;
  }
  m_bCustomMatch = false;
}

int32_t XboxLiveScreen::LogicUpdate(uint32_t time) {
  if (WiFiError::IsBusy()) {
    m_bErrorSeen = true;
    BaseScreen::LogicUpdate(time);
    return 16;
  }
  // The first update after the error has ended. The flag is cleared while this object still
  // exists, and the branch returns without the base class's update, which would run on a freed
  // screen.
  if (m_bErrorSeen) {
    m_bErrorSeen = false;
    ClearEntryReturnScreen();
    // The clear frees this screen: nothing of it after this.
    FrontEndService::Instance().ClearScreenStack();
    AttractScreen::SkipAndLeave();
    AttractScreen::ScreenStackPush();
    return 16;
  }
  BaseScreen::LogicUpdate(time);
  return 16;
}

void XboxLiveScreen::CleanUp() { BaseScreen::CleanUp(); }

void XboxLiveScreen::OnQuickMatch() { QuickMatchSetUp::ScreenStackPush(); }

void XboxLiveScreen::OnCustomMatch() {
  // A second press does nothing until Initialize clears the flag again, so the set-up is not
  // pushed twice.
  if (m_bCustomMatch) return;
  m_bCustomMatch = true;
  CustomMatchSetUp::ScreenStackPush();
}

void XboxLiveScreen::OnBack() {
  ClearEntryReturnScreen();
  FrontEndService* pMan = FrontEndService::Running();
  // With no manager running there is no stack to pop, though the return screen has already been
  // cleared.
  if (!pMan) return;
  // The first pop frees this screen: only the manager is used after it.
  pMan->ScreenStackPop(1);
  pMan->ScreenStackPop(1);
}
