/*
 * Awards newly earned medals once per session, lists them and saves the profile on Continue.
 * Initialize runs the check only while no session is open; the static members carry its result to
 * a screen made later, which lists the same medals again. A started upload sets a pending flag,
 * which LogicUpdate clears when the public profile is no longer busy and OnContinue reads before
 * saving.
 */
#include "screens/profile/MedalNotifyScreen.h"

#include <cstdio>
#include <string>
#include <vector>

#include "XBase/Vezed.h"
#include "XBase/XLogContext.h"
#include "XBase/XTextStream.h"
#include "base/PlobsVAZUnit.h"
#include "frontend/FEBind.h"
#include "frontend/TextMan.h"
#include "online/api/INetwork.h"
#include "profile/Medals.h"
#include "profile/UserProfileMan.h"
#include "profile/UserProfileWiz.h"
#include "social/api/IGamerProfiles.h"
#include "widgets/ListBox.h"
#include "widgets/ScrolledMenu.h"
#include "widgets/TabularTextTemplate.h"
#include "widgets/basescreens/GenericScreen.h"

ZYM_DEFINE_CLASS_FULL(MedalNotifyScreen, XEntityClass, BaseScreen, PlobsVAZ, kCategory_Entity, 0, nullptr, 0xFE69BE74,
                      0x35D7, 0x44EE, 0xBF77, 0x2C64E035B613);
ZYM_INTERFACE_MAP(MedalNotifyScreen, ZYM_INTERFACE(IXSerializable));

bool MedalNotifyScreen::c_bSessionOpen = false;
bool MedalNotifyScreen::c_bMedalsWon[MedalNotifyScreen::kNumMedals] = {};

MedalNotifyScreen::MedalNotifyScreen() {
  m_iLayoutFile = kLayoutFileIndex;
  // The lock is tied to the object's life: entered here and left in the destructor, so g_Network
  // must be valid at both points.
  g_Network->EnterMatchLock();
}

MedalNotifyScreen::~MedalNotifyScreen() { g_Network->LeaveMatchLock(); }

void MedalNotifyScreen::CheckMedals() {
  m_uGamer = g_GamerProfiles->GetLocalGamer();
  uint32_t offlineBits = 0;
  uint32_t networkBits = 0;
  bool bAwarded = false;
  for (uint32_t id = 0; id < kNumMedals; ++id) {
    // Cleared before the tests, so the list holds only what this check awards and nothing from an
    // earlier session.
    c_bMedalsWon[id] = false;
    // A medal already recorded is never tested or shown again.
    if (UserProfileMan::GetIsMedalAwarded(id) || !Medals::CheckForMedal(uint8_t(id))) continue;
    UserProfileMan::SetIsMedalAwarded(id, true);
    c_bMedalsWon[id] = true;
    // Each group has its own mask starting at bit 0. Earning medals 2 and 8 gives offlineBits 4
    // (bit 2) and networkBits 4 (bit 8 - 6 = 2).
    if (Medals::IsOffline(uint8_t(id))) {
      offlineBits |= 1u << id;
    } else {
      networkBits |= 1u << (id - kFirstNetworkMedal);
    }
    bAwarded = true;
  }
  // With gamer 0 the new medals stay recorded in the profile, but nothing is uploaded.
  if (!bAwarded || m_uGamer == 0) return;
  // If the upload does not start, no notice is shown and the first Continue saves at once.
  if (g_GamerProfiles->UploadPublicMedals(m_uGamer, offlineBits, networkBits)) {
    m_bUploadPending = true;
    GenericScreen::ShowAlertEx(kUploadAlert, TextMan::GetText("FEText.SaveProfile").c_str(), "FEText.Yes", "FEText.No",
                               "", "", true);
  }
}

void MedalNotifyScreen::Initialize() {
  BaseScreen::Initialize();
  // Reset before the check, which may set it again.
  m_bUploadPending = false;
  if (!c_bSessionOpen) CheckMedals();
  c_bSessionOpen = true;
  ListBox* pList = GetRootWindow() ? dynamic_cast<ListBox*>(GetRootWindow()->FindChild("MedalNotify")) : nullptr;
  ScrolledMenu* pMenu = pList ? pList->pMenu() : nullptr;
  // The check has already run here, so a missing list box loses the display but not the awards.
  if (!pMenu) {
    g_PlobsVAZ_LogContext.Warning().PrintF("MedalNotifyScreen: the layout has no list box \"MedalNotify\"\n");
    return;
  }
  pList->SetCallbackOnCross(FE::Bind(&MedalNotifyScreen::OnContinue, this));
  pList->SetDefButtonText(XString("FEText.ContinueCross"), 1);
  std::vector<std::string> keys;
  char key[32];
  for (uint32_t id = 0; id < kNumMedals; ++id) {
    if (!c_bMedalsWon[id]) continue;
    // Medal numbers start at 0 and text keys at 1: medal 0 reads "FEText.MedalName1", medal 11
    // "FEText.MedalName12".
    std::snprintf(key, sizeof key, "FEText.MedalName%u", id + 1);
    keys.emplace_back(key);
  }
  if (!keys.empty()) {
    pList->SetJustify(kTextJustification_Left);
    pMenu->AddWrappedTextItem("Pre", "FEText.MedalAwarded1", 15.0f, 300.0f, nullptr);
    pMenu->AddTextItem("", "", 15.0f, nullptr);
    TabularTextTemplate layout(300.0f);
    layout.AddColumn(0.2f, kTextJustification_Left, 15.0f);
    layout.AddColumn(0.8f, kTextJustification_Left, 15.0f);
    for (const std::string& k : keys) {
      // Kept in a local because columns points into its characters until the item is added.
      const XString text = TextMan::GetText(k.c_str());
      const char* columns[2] = {"", text.c_str()};
      pMenu->AddTabularTextItem(k.c_str(), layout, columns, 2, nullptr);
    }
    pMenu->AddTextItem("", "", 15.0f, nullptr);
    pMenu->AddWrappedTextItem("Post", "FEText.MedalAwarded2", 15.0f, 300.0f, nullptr);
  }
  SetCursor(pList);
}

void MedalNotifyScreen::OnContinue() {
  c_bSessionOpen = false;
  // While the upload runs Continue only ends the session; the save waits
  // for a later Continue.
  if (!m_bUploadPending) UserProfileWiz::Save(1, 1);
}

int32_t MedalNotifyScreen::LogicUpdate(uint32_t time) {
  BaseScreen::LogicUpdate(time);
  if (m_bUploadPending && !g_GamerProfiles->IsPublicProfileBusy(m_uGamer)) {
    m_bUploadPending = false;
    GenericScreen::HideAlertEx(kUploadAlert);
  }
  return 16;
}

void MedalNotifyScreen::CleanUp() { BaseScreen::CleanUp(); }
