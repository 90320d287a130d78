/*
 * Settles the current profile through five slots and a pending flag. Initialize sorts the stored
 * profiles into the slots, OnSelect only notes a slot number, and LogicUpdate completes a noted
 * choice through Update_Okay_Select, which pops the screen. Splitting the choice from its
 * completion keeps the pop out of OnSelect. The intro-wizard flag and the shortcut counter are
 * static, so they carry over from one screen object to the next.
 */
#include "screens/profile/UserProfileSelectScreen.h"

#include <cctype>
#include <cstring>
#include <string>
#include <utility>

#include "XBase/Vezed.h"
#include "XBase/XLogContext.h"
#include "XBase/XTextStream.h"
#include "base/PlobsVAZUnit.h"
#include "core/GameOptionFlags.h"
#include "data/StringName.h"
#include "data/UserProfileData.h"
#include "frontend/ClsInfo.h"
#include "frontend/FrontEndService.h"
#include "frontend/TextMan.h"
#include "profile/MemStickUtil.h"
#include "profile/UserProfileMan.h"
#include "screens/intro/IntroWizard.h"
#include "widgets/basescreens/GenericScreen.h"

ZYM_DEFINE_CLASS_FULL(UserProfileSelectScreen, XEntityClass, BaseScreen, PlobsVAZ, kCategory_Entity, 0, nullptr,
                      0x51C7E0A3, 0x6D29, 0x4B15, 0x8F3C, 0x2A90D4E7B168);
ZYM_INTERFACE_MAP(UserProfileSelectScreen, ZYM_INTERFACE(IXSerializable));

bool UserProfileSelectScreen::c_bRunIntroWiz = true;
uint32_t UserProfileSelectScreen::c_uShortcutCountDown = UserProfileSelectScreen::kShortcutSteps;

UserProfileSelectScreen::UserProfileSelectScreen() = default;

UserProfileSelectScreen::~UserProfileSelectScreen() {
  // Without a current profile there is no setting to read, and automatic saving is left as it is.
  if (UserProfileMan::GetCurrent()) MemStickUtil::EnableAuto(UserProfileMan::GetIsAutoSave());
}

void UserProfileSelectScreen::ScreenStackPush() {
  BaseScreen::ScreenStackPushT(ClsInfo<UserProfileSelectScreen>(), "Select Profile");
}

// A null profile also gives an empty key, which sorts ahead of every non-empty one.
XString UserProfileSelectScreen::SortKey(const UserProfileData* pProfile) {
  const StringName* pTitle = pProfile ? pProfile->GetTitle() : nullptr;
  if (!pTitle) return XString();
  return pTitle->GetTranslatable() ? TextMan::GetText(pTitle->GetName().c_str()) : pTitle->GetName();
}

void UserProfileSelectScreen::Order(std::vector<UserProfileData*>& profiles) {
  std::vector<std::pair<UserProfileData*, XString>> keyed;
  keyed.reserve(profiles.size());
  // Each key is built once here, so the sort does not look up localised texts again for each
  // comparison.
  for (UserProfileData* p : profiles) keyed.emplace_back(p, SortKey(p));
  // A bubble sort: neighbours swap while the left key is greater, so equal
  // keys keep their order.
  for (size_t pass = 0; pass + 1 < keyed.size(); ++pass)
    for (size_t i = 0; i + 1 < keyed.size() - pass; ++i)
      if (std::strcmp(keyed[i].second.c_str(), keyed[i + 1].second.c_str()) > 0) std::swap(keyed[i], keyed[i + 1]);
  // Profiles from another data source to the front.
  size_t front = 0;
  // Everything before front is already a moved profile, so those keep their order among
  // themselves. With B and C from another source, A B C becomes B A C and then B C A.
  for (size_t i = 0; i < keyed.size(); ++i) {
    UserProfileData* p = keyed[i].first;
    if (p && p->GetDataSource() != kDataSource_Default) std::swap(keyed[i], keyed[front++]);
  }
  // The first guest of the rest leads the rest.
  for (size_t i = front; i < keyed.size(); ++i) {
    UserProfileData* p = keyed[i].first;
    if (!p || !p->GetIsGuest()) continue;
    std::swap(keyed[i], keyed[front]);
    break;
  }
  for (size_t i = 0; i < keyed.size(); ++i) profiles[i] = keyed[i].first;
}

void UserProfileSelectScreen::Initialize() {
  BaseScreen::Initialize();
  m_aSlots.fill(nullptr);
  m_bPending = false;
  m_bAutoChosen = false;
  std::vector<UserProfileData*> profiles;
  UserProfileMan::ProfileIter it;
  while (UserProfileData* p = it.Next()) profiles.push_back(p);
  Order(profiles);
  // Five slots: profiles past the fifth are not offered.
  for (size_t i = 0; i < profiles.size() && i < kNumSlots; ++i) m_aSlots[i] = profiles[i];
  if (profiles.size() > kNumSlots)
    g_PlobsVAZ_LogContext.Warning().PrintF("Profile choice: %zu profiles stored, the first %u are offered\n",
                                           profiles.size(), kNumSlots);

  // On the first Initialize of the run a lone profile does not move the wizard on. The flag is
  // cleared only after this test. The break lets StepOn run at most once.
  if (UserProfileMan::GetProfileCount() > 1 || !c_bRunIntroWiz) {
    const uint32_t state = IntroWizard::c_uCurrentState;
    for (uint32_t s : kWizardStates)
      if (state == s) {
        IntroWizard::StepOn();
        break;
      }
  }
  c_bRunIntroWiz = false;
  if (m_pRootWindow) m_pRootWindow->SetDefButtonText(XString(" "));
}

// A pending choice ends the update early, before the base class runs, because completing it pops
// the screen.
int32_t UserProfileSelectScreen::LogicUpdate(uint32_t time) {
  if (g_pszForceProfile[0] != 0) {
    --c_uShortcutCountDown;
    if (c_uShortcutCountDown == 0) {
      for (uint32_t slot = 0; slot < kNumSlots; ++slot) {
        const StringName* pTitle = m_aSlots[slot] ? m_aSlots[slot]->GetTitle() : nullptr;
        if (!pTitle) continue;
        XString upper = pTitle->GetName();
        std::string name(upper.c_str());
        // Only the title is put in upper case, so the text in g_pszForceProfile must itself be in
        // upper case to match.
        for (char& c : name) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
        if (name != g_pszForceProfile) continue;
        const char digit[2] = {static_cast<char>('0' + slot), 0};
        OnSelect(digit);
        g_pszForceProfile[0] = 0;
        break;
      }
    }
  }
  if (m_bPending) {
    // The choice pops the screen: nothing more of it runs.
    Update_Okay_Select();
    return 16;
  }
  // This choice is completed on the next update, as the pending test lies above. The flag limits
  // it to once per Initialize.
  if (!IntroWizard::IsInProgress() && !m_bAutoChosen) {
    OnSelect("0");
    m_bAutoChosen = true;
  }
  BaseScreen::LogicUpdate(time);
  return 16;
}

// Only the first character counts: "3" gives slot 3, "7" is out of range, and an empty text gives
// a negative number and is refused. Whether the slot holds a profile is checked later.
void UserProfileSelectScreen::OnSelect(const char* pSlot) {
  if (m_bPending || !pSlot) return;
  const int slot = pSlot[0] - '0';
  if (slot < 0 || slot >= int(kNumSlots)) return;
  m_uSelected = uint32_t(slot);
  m_bPending = true;
}

// The profile is selected before the back-up is made, so the copy is of the chosen one. The
// back-up and the pop also follow when no profile was selected.
void UserProfileSelectScreen::Update_Okay_Select() {
  GenericScreen::HideAlertEx(kAlert);
  m_bPending = false;
  // An empty slot leaves the current profile as it is.
  if (!IntroWizard::IsWizardDeclined() && m_uSelected < kNumSlots && m_aSlots[m_uSelected])
    UserProfileMan::SelectProfile(m_aSlots[m_uSelected]);
  UserProfileMan::CreateBackUp();
  FrontEndService::Instance().ScreenStackPop(1);
}
