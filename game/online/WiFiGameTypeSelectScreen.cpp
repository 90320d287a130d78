/*
 * Shows a pop-up list of three game types and keeps the player's choice in m_iResult. Create makes
 * and opens the box, Initialize clears the forts flag and fills the menu, and the handlers record
 * the answer. The first answer stands, whether it is a game type or a cancel.
 */
#include "online/WiFiGameTypeSelectScreen.h"

#include "XBase/Vezed.h"
#include "XBase/XLogContext.h"
#include "XBase/XTextStream.h"
#include "base/PlobsVAZUnit.h"
#include "flow/api/IGameFlow.h"
#include "frontend/BaseScreen.h"
#include "frontend/FEBind.h"
#include "frontend/TextMan.h"
#include "match/LobbyHandshake.h"
#include "widgets/ScrolledMenu.h"

ZYM_DEFINE_CLASS_FULL(WiFiGameTypeSelectScreen, XEntityClass, PopUpListBox, PlobsVAZ, kCategory_Entity, 0, nullptr,
                      0xFE4D777D, 0x9808, 0x4507, 0x9BAD, 0x83DF39C1BE30);
ZYM_INTERFACE_MAP(WiFiGameTypeSelectScreen, ZYM_INTERFACE(IXSerializable));

WiFiGameTypeSelectScreen::WiFiGameTypeSelectScreen() {
  SetIdentifier("WiFiGameTypeSelect");
  PlaceOver(XVector3{240.0f, 136.0f, 0.0f});
  SetSize(XVector2f{0.0f, 0.0f});
  SetJustify(TextJustificationEnum(0));
  SetScrollable(false);
  SetTitle(TextMan::GetText("WiFi.Hdr.GameTypeSelect").c_str());
}

WiFiGameTypeSelectScreen::~WiFiGameTypeSelectScreen() = default;

WiFiGameTypeSelectScreen* WiFiGameTypeSelectScreen::Create(BaseScreen* pScreen) {
  ZymPtr<WiFiGameTypeSelectScreen> pBox =
      Make<WiFiGameTypeSelectScreen>(pScreen, CLSID_WiFiGameTypeSelectScreen, "WiFiGameTypeSelectScreen");
  if (!pBox) return nullptr;
  pBox->Open(pScreen);
  // The screen's window tree holds the pop-up from here.
  return pBox.Get();
}

void WiFiGameTypeSelectScreen::Initialize() {
  PopUpListBox::Initialize();
  SetBackground("border");
  SetCallbackOnCircle(FE::Bind(&WiFiGameTypeSelectScreen::OnCancel, this));
  // Cleared on each opening so that an earlier fort choice does not carry over; the other two
  // handlers leave the flag alone.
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
  // A result already recorded is kept, so a second press cannot change it.
  if (m_iResult == kResult_None) m_iResult = kResult_Deathmatch;
}

void WiFiGameTypeSelectScreen::OnFort() {
  // Leaves before the flag is touched, so that forts mode is never switched on after another type
  // or a cancel was recorded.
  if (m_iResult != kResult_None) return;
  m_iResult = kResult_Fort;
  g_WifiFortsMode = 1;
}

void WiFiGameTypeSelectScreen::OnRopeRace() {
  if (m_iResult == kResult_None) m_iResult = kResult_RopeRace;
}

void WiFiGameTypeSelectScreen::OnCancel() {
  // Cancel counts as an answer too: it cannot undo a choice already made, and no choice is
  // accepted after it.
  if (m_iResult == kResult_None) m_iResult = kResult_Cancel;
}
