#include "online/WiFiGameTypeSelectScreen.h"

#include "XBase/Vezed.h"
#include "XBase/XLogContext.h"
#include "XBase/XTextStream.h"
#include "base/PlobsVAZUnit.h"
#include "frontend/BaseScreen.h"
#include "frontend/FEBind.h"
#include "frontend/FrontendMan.h"
#include "frontend/TextMan.h"
#include "tasks/IGameFlow.h"
#include "widgets/ScrolledMenu.h"

ZYM_DEFINE_CLASS_FULL(WiFiGameTypeSelectScreen, XEntityClass, ListBox, PlobsVAZ, kCategory_Entity, 0, nullptr,
                      0xFE4D777D, 0x9808, 0x4507, 0x9BAD, 0x83DF39C1BE30);
ZYM_INTERFACE_MAP(WiFiGameTypeSelectScreen, ZYM_INTERFACE(IXSerializable));

int32_t g_WifiFortsMode = 0;

WiFiGameTypeSelectScreen::WiFiGameTypeSelectScreen() {
  SetIdentifier("WiFiGameTypeSelect");
  uint32_t state = 0;
  const bool bInGame = g_Flow->GetState(state) && state == kInGameState;
  WindowBox::SetRelativePosition(bInGame ? XVector3{240.0f, 136.0f, 0.0f} : XVector3{0.0f, 0.0f, 0.0f}, false);
  SetSize(XVector2f{0.0f, 0.0f});
  SetJustify(TextJustificationEnum(0));
  SetScrollable(false);
  SetTitle(TextMan::GetText("WiFi.Hdr.GameTypeSelect").c_str());
}

WiFiGameTypeSelectScreen::~WiFiGameTypeSelectScreen() = default;

WiFiGameTypeSelectScreen* WiFiGameTypeSelectScreen::Create(BaseScreen* pScreen) {
  BaseWindow* pRoot = pScreen ? pScreen->GetRootWindow() : nullptr;
  if (!pRoot) {
    g_PlobsVAZ_LogContext.Error().PrintF("WiFiGameTypeSelectScreen: no screen to open over\n");
    return nullptr;
  }
  pRoot->Deactivate();
  ZymPtr<IUnknown> pObject = ZymInternalCreateInstance(CLSID_WiFiGameTypeSelectScreen);
  ZymPtr<WiFiGameTypeSelectScreen> pBox(pObject ? ZymFromPrimaryInterface<WiFiGameTypeSelectScreen>(pObject.Get())
                                                : nullptr);
  if (!pBox) {
    g_PlobsVAZ_LogContext.Error().PrintF("WiFiGameTypeSelectScreen: the class made no pop-up\n");
    return nullptr;
  }
  if (FrontendMan* pMan = FrontendMan::c_pTheInstance) pBox->m_pPrevFocus = pMan->GetFocusHelper().GetFocusedWindow();
  pBox->SetScreen(pScreen);
  pRoot->AddChildWindow(pBox.Get());
  pBox->Show();
  // The screen's window tree holds the pop-up from here.
  return pBox.Get();
}

void WiFiGameTypeSelectScreen::Initialize() {
  ListBox::Initialize();
  SetBackground("border");
  SetCallbackOnCircle(FE::Bind(&WiFiGameTypeSelectScreen::OnCancel, this));
  g_WifiFortsMode = 0;
  Populate();
}

void WiFiGameTypeSelectScreen::Populate() {
  ScrolledMenu* pMenu = this->pMenu();
  if (!pMenu) return;
  pMenu->ClearItems();
  pMenu->AddTextItem("", "WiFi.Opt.Deathmatch", 15.0f, FE::Bind(&WiFiGameTypeSelectScreen::OnDeathmatch, this));
  pMenu->AddTextItem("", "WiFi.Opt.Fort", 15.0f, FE::Bind(&WiFiGameTypeSelectScreen::OnFort, this));
  pMenu->AddTextItem("", "WiFi.Opt.RopeRace", 15.0f, FE::Bind(&WiFiGameTypeSelectScreen::OnRopeRace, this));
  pMenu->OnCursorOver();
  pMenu->SetCursor(0);
}

void WiFiGameTypeSelectScreen::OnDeathmatch() {
  if (m_iResult == kResult_None) m_iResult = kResult_Deathmatch;
}

void WiFiGameTypeSelectScreen::OnFort() {
  if (m_iResult != kResult_None) return;
  m_iResult = kResult_Fort;
  g_WifiFortsMode = 1;
}

void WiFiGameTypeSelectScreen::OnRopeRace() {
  if (m_iResult == kResult_None) m_iResult = kResult_RopeRace;
}

void WiFiGameTypeSelectScreen::OnCancel() {
  if (m_iResult == kResult_None) m_iResult = kResult_Cancel;
}

void WiFiGameTypeSelectScreen::Delete() {
  // Held until the close is over: the close drops the tree's reference.
  ZymPtr<WiFiGameTypeSelectScreen> pSelf(this);
  Hide();
  OnCursorOut();
  if (m_pPrevFocus) m_pPrevFocus->OnCursorOver();
  m_pPrevFocus = nullptr;
  if (IXResourceInstance* pInstance = pResource()) pInstance->SetVisibility(false);
  Close();
}

int32_t WiFiGameTypeSelectScreen::LogicUpdate(uint32_t time) {
  ListBox::LogicUpdate(time);
  return 16;
}

void WiFiGameTypeSelectScreen::CleanUp() {
  m_pPrevFocus = nullptr;
  ListBox::CleanUp();
}
