/*
 * Fills the list box of a layout file with two entries that each push a career screen. Everything
 * hangs on that box: Initialize finds it by name, gives it the Circle callback and the entries,
 * and puts the cursor on it last.
 */
#include "screens/foyer/SinglePlayerScreen.h"

#include "XBase/Vezed.h"
#include "base/PlobsVAZUnit.h"
#include "frontend/FEBind.h"
#include "frontend/FrontEndService.h"
#include "screens/career/CampaignScreen.h"
#include "screens/career/TournamentScreen.h"
#include "widgets/ListBox.h"
#include "widgets/ScrolledMenu.h"

ZYM_DEFINE_CLASS_FULL(SinglePlayerScreen, XEntityClass, BaseScreen, PlobsVAZ, kCategory_Entity, 0, nullptr, 0x44F06BD6,
                      0xE3E3, 0x47F2, 0xA48C, 0x2AA6251985F6);
ZYM_INTERFACE_MAP(SinglePlayerScreen, ZYM_INTERFACE(IXSerializable));

bool SinglePlayerScreen::c_bQuickGameEntered = false;

// Chosen in the constructor so that the layout number is already in place when Initialize runs.
SinglePlayerScreen::SinglePlayerScreen() { m_iLayoutFile = kLayoutFileIndex; }

void SinglePlayerScreen::ScreenStackPush() {
  BaseScreen::ScreenStackPushT(ClsInfo<SinglePlayerScreen>(), "SinglePlayer");
}

void SinglePlayerScreen::Initialize() {
  BaseScreen::Initialize();
  // The cast yields null both for a missing child and for one of another type; either way the
  // screen stays without entries or cursor.
  ListBox* pBox = m_pRootWindow ? dynamic_cast<ListBox*>(m_pRootWindow->FindChild("SinglePlayer")) : nullptr;
  if (!pBox) return;
  // Running may give null, in which case the menu still works but Circle gets no callback here.
  if (FrontEndService* pMan = FrontEndService::Running()) pBox->SetCallbackOnCircle(pMan->PopScreenCallback());
  if (ScrolledMenu* pMenu = pBox->pMenu()) {
    pMenu->AddTextItem("Campaign", "FEText.Campaign", 15.0f, FE::Bind(&SinglePlayerScreen::OnCampaign, this));
    pMenu->AddTextItem("Tournament", "FEText.Tournament", 15.0f, FE::Bind(&SinglePlayerScreen::OnTournament, this));
  }
  SetCursor(pBox);
}

int32_t SinglePlayerScreen::LogicUpdate(uint32_t time) {
  BaseScreen::LogicUpdate(time);
  return 16;
}

void SinglePlayerScreen::CleanUp() { BaseScreen::CleanUp(); }

// Both screens belong to the golf campaign and tournament set of this area.
void SinglePlayerScreen::OnCampaign() { CampaignScreen::ScreenStackPush(); }
void SinglePlayerScreen::OnTournament() { TournamentScreen::ScreenStackPush(); }
