/*
 * Collects the profiles to delete and takes them out of the store in one go when the player saves.
 * Populate builds the menu and m_Listed side by side, so the digit in an item's identifier is an
 * index into m_Listed. Pressing a profile, or cancelling with marks set, raises an alert and puts
 * a step in m_pStep, which LogicUpdate runs until an answer clears it. Marks are plain pointers in
 * m_Marked, and the store stays untouched until OnSaveAndExit.
 */
#include "screens/profile/UserProfileDeleteScreen.h"

#include <algorithm>
#include <strings.h>
#include <utility>

#include "XBase/Vezed.h"
#include "XBase/XLogContext.h"
#include "XBase/XTextStream.h"
#include "base/PlobsVAZUnit.h"
#include "data/DataSource.h"
#include "data/UserProfileData.h"
#include "frontend/FEBind.h"
#include "frontend/FrontEndService.h"
#include "frontend/TextMan.h"
#include "profile/UserProfileMan.h"
#include "profile/UserProfileWiz.h"
#include "screens/profile/UserProfileChangeScreen.h"
#include "widgets/ListBox.h"
#include "widgets/ScrolledMenu.h"
#include "widgets/TextMenuItem.h"
#include "widgets/basescreens/GenericScreen.h"

ZYM_DEFINE_CLASS_FULL(UserProfileDeleteScreen, XEntityClass, BaseScreen, PlobsVAZ, kCategory_Entity, 0, nullptr,
                      0x7164062A, 0x07E7, 0x4EE9, 0xBE4D, 0x02F5F8CB68DD);
ZYM_INTERFACE_MAP(UserProfileDeleteScreen, ZYM_INTERFACE(IXSerializable));

namespace {
// Item identifiers by menu position.
const char* const l_DeleteIds[] = {"0", "1", "2", "3", "4", "5", "6", "7"};
}  // namespace

UserProfileDeleteScreen::UserProfileDeleteScreen() { m_iLayoutFile = kLayoutFileIndex; }

UserProfileDeleteScreen::~UserProfileDeleteScreen() = default;

void UserProfileDeleteScreen::ScreenStackPush() {
  BaseScreen::ScreenStackPushT(ClsInfo<UserProfileDeleteScreen>(), "Delete Profile");
}

void UserProfileDeleteScreen::Initialize() {
  BaseScreen::Initialize();
  m_pListBox = GetRootWindow() ? dynamic_cast<ListBox*>(GetRootWindow()->FindChild("UserProfileDelete")) : nullptr;
  // Without the list box or its menu m_pListBox is null, which turns Populate into a no-op: no
  // items and no cancel callback are set.
  if (!m_pListBox || !m_pListBox->pMenu()) {
    g_PlobsVAZ_LogContext.Warning().PrintF(
        "UserProfileDeleteScreen: the layout has no list box \"UserProfileDelete\"\n");
    m_pListBox = nullptr;
    return;
  }
  m_pListBox->SetCallbackOnCircle(FE::Bind(&UserProfileDeleteScreen::OnCancel, this));
  Populate();
}

void UserProfileDeleteScreen::Populate() {
  if (!m_pListBox) return;
  ScrolledMenu* pMenu = m_pListBox->pMenu();
  pMenu->ClearItems();
  std::vector<UserProfileChangeScreen::NamedProfile> profiles;
  UserProfileMan::ProfileIter it;
  while (UserProfileData* p = it.Next()) {
    // Profiles with the default source are skipped before the limit is checked, so they do not use
    // up one of the five places.
    if (p->GetDataSource() == kDataSource_Default) continue;
    if (profiles.size() >= kMaxProfiles) {
      g_PlobsVAZ_LogContext.Warning().PrintF(
          "UserProfileDeleteScreen: more than %u profiles; the rest are not listed\n", kMaxProfiles);
      break;
    }
    profiles.emplace_back(p, UserProfileChangeScreen::NameOf(p));
  }
  // The first of the store (the current profile) stays at the top; the rest
  // by name ignoring case, ties in store order.
  for (bool bSwapped = true; bSwapped;) {
    bSwapped = false;
    // Starting at 2 means index 0 is never compared or moved, and with fewer than three profiles
    // nothing happens. Store order Zoe, bob, Al, Cy becomes Zoe, Al, bob, Cy. The strict
    // comparison leaves equal names alone, without which the outer loop would never end.
    for (size_t i = 2; i < profiles.size(); ++i)
      if (strcasecmp(profiles[i - 1].second.c_str(), profiles[i].second.c_str()) > 0) {
        std::swap(profiles[i - 1], profiles[i]);
        bSwapped = true;
      }
  }
  m_Listed.clear();
  for (const auto& [pProfile, name] : profiles) {
    if (std::find(m_Marked.begin(), m_Marked.end(), pProfile) != m_Marked.end()) continue;
    // The identifier is taken before the push, so it equals the index the profile gets in
    // m_Listed. Skipped marks leave no gap: with three profiles and the second marked, the third
    // becomes "1".
    TextMenuItem* pItem = UserProfileChangeScreen::AddShownItem(pMenu, l_DeleteIds[m_Listed.size()], name,
                                                                FE::Bind(&UserProfileDeleteScreen::OnDelete, this));
    m_Listed.push_back(pProfile);
    if (pItem && pProfile->GetDataSource() != kDataSource_Shared) pItem->Disable();
  }
  pMenu->AddTextItem(kSaveAndExitId, "FEText.SaveAndExit", 15.0f,
                     FE::Bind(&UserProfileDeleteScreen::OnSaveAndExit, this));
  SetCursor(pMenu);
}

void UserProfileDeleteScreen::OnDelete(const char* pIdentifier) {
  // "3" gives 3, an empty identifier gives -48 and a null one gives -1; the range check below
  // turns away the last two.
  const int32_t index = pIdentifier ? int32_t(pIdentifier[0]) - '0' : -1;
  if (index < 0 || uint32_t(index) >= m_Listed.size()) {
    g_PlobsVAZ_LogContext.Warning().PrintF("UserProfileDeleteScreen: no listed profile \"%s\"\n",
                                           pIdentifier ? pIdentifier : "");
    return;
  }
  m_nChosen = index;
  const XString text = TextMan::SearchReplace(TextMan::GetText("Net.Req.Delete"), "PROFILE",
                                              UserProfileChangeScreen::NameOf(m_Listed[index]).c_str());
  GenericScreen::ShowAlertEx(kAlert, text.c_str(), "FEText.Yes", "FEText.No", nullptr, nullptr, true);
  m_pStep = &UserProfileDeleteScreen::Update_Delete;
}

void UserProfileDeleteScreen::Update_Delete() {
  // 1 is Yes and 2 is No. Any other value leaves the alert and the step in place for the next
  // update.
  const int32_t answer = GenericScreen::GetOptionEx(kAlert);
  if (answer == 1) {
    GenericScreen::HideAlertEx(kAlert);
    // The pointer is fetched before Populate, which rebuilds m_Listed and may give the same index
    // to another profile.
    UserProfileData* pChosen = GetListed(uint32_t(m_nChosen));
    if (pChosen && m_Marked.size() < kMaxProfiles &&
        std::find(m_Marked.begin(), m_Marked.end(), pChosen) == m_Marked.end())
      m_Marked.push_back(pChosen);
    Populate();
    m_pStep = nullptr;
  } else if (answer == 2) {
    GenericScreen::HideAlertEx(kAlert);
    m_pStep = nullptr;
  }
}

void UserProfileDeleteScreen::OnSaveAndExit() {
  // The marks are taken before the pop, which may free the screen.
  const std::vector<UserProfileData*> marked = m_Marked;
  m_Marked.clear();
  // The marked profiles are held while they leave the store.
  std::vector<ZymPtr<UserProfileData>> held(marked.begin(), marked.end());
  FrontEndService::Instance().ScreenStackPop(1);
  // From the pop on only locals are used. Without marks nothing is removed, so nothing is saved
  // either.
  if (held.empty()) return;
  for (const ZymPtr<UserProfileData>& p : held) UserProfileMan::RemoveProfile(p.Get());
  UserProfileWiz::Save(0, 0);
}

void UserProfileDeleteScreen::OnCancel() {
  if (m_Marked.empty()) {
    FrontEndService::Instance().ScreenStackPop(1);
    return;
  }
  GenericScreen::ShowAlertEx(kAlert, TextMan::GetText("FEText.DiscardReq").c_str(), "FEText.Yes", "FEText.No", nullptr,
                             nullptr, true);
  m_pStep = &UserProfileDeleteScreen::Update_Cancel;
}

void UserProfileDeleteScreen::Update_Cancel() {
  const int32_t answer = GenericScreen::GetOptionEx(kAlert);
  if (answer == 1) {
    GenericScreen::HideAlertEx(kAlert);
    m_pStep = nullptr;
    m_Marked.clear();
    FrontEndService::Instance().ScreenStackPop(1);
  } else if (answer == 2) {
    GenericScreen::HideAlertEx(kAlert);
    m_pStep = nullptr;
  }
}

int32_t UserProfileDeleteScreen::LogicUpdate(uint32_t time) {
  BaseScreen::LogicUpdate(time);
  // A step may pop the screen, so nothing of it is touched after the step.
  if (m_pStep) (this->*m_pStep)();
  return 16;
}

void UserProfileDeleteScreen::CleanUp() {
  // Whatever is still marked here is forgotten, not deleted. The raw pointers are dropped before
  // the base class cleans up.
  m_pStep = nullptr;
  m_Marked.clear();
  m_Listed.clear();
  m_pListBox = nullptr;
  BaseScreen::CleanUp();
}
