/*
 * Shows the campaigns on an animated map and starts the chosen one. Static helpers read the
 * profile to decide which campaigns are open and where a step left or right lands; Initialize
 * builds the meshes from those answers, and Move and LogicUpdate then switch clips as the
 * selection changes. The last available campaign is worked out once, in Initialize, and reused
 * until the next one. Buttons and numbers take their size from the locators' animation on each
 * update. The static Play needs no screen instance, only a team and the common game data.
 */
#include "screens/modes/CampaignGameScreen.h"

#include "XBase/Vezed.h"
#include "Xrm/XMeshInstance.h"
#include "Xrm/XTextInstance.h"
#include "base/PlobsVAZUnit.h"
#include "data/CommonGameData.h"
#include "data/TeamData.h"
#include "frontend/FEBind.h"
#include "profile/Shop.h"
#include "profile/UserProfileMan.h"
#include "screens/ScreenText.h"
#include "screens/modes/MissionMap.h"
#include "screens/modes/ScriptGameStart.h"
#include "widgets/GridBox.h"
#include "widgets/GridMenu.h"
#include "widgets/MeshMenuItem.h"

ZYM_DEFINE_CLASS_FULL(CampaignGameScreen, XEntityClass, BaseScreen, PlobsVAZ, kCategory_Entity, 0, nullptr, 0x6C2A9F04,
                      0x5E83, 0x4D7B, 0x81A9, 0x3F6E0C2B94D1);
ZYM_INTERFACE_MAP(CampaignGameScreen, ZYM_INTERFACE(IXSerializable));

// Shared by all instances: ScreenStackPush stores it, and the static Play hands it to ResolveTeam
// along with the team it was given.
uint32_t CampaignGameScreen::c_uLastTeamIdent = 0;
bool CampaignGameScreen::c_bPlay = false;

CampaignGameScreen::CampaignGameScreen() {
  m_iLayoutFile = kLayoutFileIndex;
  // Each map position starts its own campaign number; the member Play looks the number up here.
  for (uint32_t c = 0; c < kNumCampaigns; ++c) m_Campaigns[c] = c;
}

CampaignGameScreen::~CampaignGameScreen() {
  for (auto& p : m_pNumbers) p = nullptr;
  for (auto& p : m_pLocators) p = nullptr;
  for (auto& p : m_pButtons) p = nullptr;
  m_pMap = nullptr;
}

void CampaignGameScreen::ScreenStackPush(uint32_t teamIdent) {
  if (teamIdent != kNoIdent) c_uLastTeamIdent = teamIdent;
  ScreenText::PushByClass<CampaignGameScreen>("CampaignGameScreen", CLSID_CampaignGameScreen);
}

// The profile's current campaign changes only after the team, game data and range checks pass. The
// profile gets the campaign number itself, while the script name takes the number Mapped returns,
// so the two may differ.
bool CampaignGameScreen::Play(uint8_t campaign, const TeamData* pTeam) {
  const TeamData* pUse = ScriptGameStart::ResolveTeam(pTeam, c_uLastTeamIdent);
  CommonGameData* pData = CommonGameData::c_pTheInstance;
  c_bPlay = false;
  if (!pUse || !pData || campaign >= kNumCampaigns) return false;
  UserProfileMan::SetCurrentCampaign(campaign);
  XString script;
  script.PrintF("Scenario%u.mss", ScriptGameStart::Mapped(pData->m_CampaignMissionMapping,
                                                          CommonGameData::kNumCampaignMissions, campaign));
  return ScriptGameStart::Start(script.c_str(), kReturnScreen, kMode, CommonGameData::kLogicType_SinglePlayer, pUse);
}

// Campaign 31 reads shop item 1. The lower bound is tested before the subtraction, which would
// wrap for a main campaign.
bool CampaignGameScreen::IsBonusUnlocked(uint32_t c) {
  if (c < kNumMainCampaigns || c >= kNumCampaigns || !UserProfileMan::GetCurrent()) return false;
  return UserProfileMan::GetIsUnlocked(Shop::kCampaignItems[c - kNumMainCampaigns].globalId);
}

// Campaign 0 is open even without a profile, and handling it first keeps c - 1 from wrapping.
bool CampaignGameScreen::IsCounted(uint32_t c) {
  if (c == 0) return true;
  if (c >= kNumCampaigns || !UserProfileMan::GetCurrent()) return false;
  return UserProfileMan::GetCampaignCompleted(uint8_t(c - 1));
}

// Counts the open main campaigns and takes one off: with 0, 1 and 2 completed, campaigns 0 to 3
// count, which gives 3. The result never exceeds 29.
uint32_t CampaignGameScreen::LastAvailable() {
  uint32_t count = 0;
  for (uint32_t c = 0; c < kNumMainCampaigns; ++c)
    if (IsCounted(c)) ++count;
  return count ? count - 1 : 0;
}

// Falls back to 0 without a profile, or when the stored campaign is out of range or not counted.
uint32_t CampaignGameScreen::InitialSelection() {
  const uint32_t k = UserProfileMan::GetCurrent() ? UserProfileMan::GetCurrentCampaign() : 0;
  return k < kNumCampaigns && IsCounted(k) ? k : 0;
}

// The last available campaign is at most 29, so a bonus campaign is always past it and depends on
// its purchase alone.
bool CampaignGameScreen::IsInactive(uint32_t c, uint32_t last) {
  return c > last && (c < kNumMainCampaigns || !IsBonusUnlocked(c));
}

// With last 4 and bonus campaigns 31 and 33 bought, Right goes 3, 4, 31, 33 and round to 0. While
// only campaign 0 is open, the highlight stays there, even if bonus campaigns are bought.
uint32_t CampaignGameScreen::StepRight(uint32_t s, uint32_t last) {
  if (last == 0) return 0;
  if (s < last) return s + 1;
  for (uint32_t b = kNumMainCampaigns; b < kNumCampaigns; ++b)
    if (b > s && IsBonusUnlocked(b)) return b;
  return 0;
}

// The reverse of StepRight: with last 4 and 31 and 33 bought, Left goes 0, 33, 31, 4, 3.
uint32_t CampaignGameScreen::StepLeft(uint32_t s, uint32_t last) {
  if (last == 0) return 0;
  if (s >= 1 && s < kNumMainCampaigns) return s - 1;
  // From 0, or from a bonus campaign: the highest bought bonus campaign
  // below (any, from 0), else the last main campaign.
  const uint32_t limit = s == 0 ? kNumCampaigns : s;
  // The comparison sees b before the decrement, so from 0 the body tests 34 down to 30, and from
  // 30 it doesn't run at all.
  for (uint32_t b = limit; b-- > kNumMainCampaigns;)
    if (IsBonusUnlocked(b)) return b;
  return last;
}

// Availability and selection are set before the early return, so they hold even when the layout
// has no grid. The meshes then stay null, which LogicUpdate tolerates.
void CampaignGameScreen::Initialize() {
  BaseScreen::Initialize();
  c_bPlay = false;
  m_uLastAvailable = LastAvailable();
  m_uSelection = InitialSelection();
  m_pGrid = m_pRootWindow ? dynamic_cast<GridBox*>(m_pRootWindow->FindChild("CampaignMeshes")) : nullptr;
  if (!m_pGrid || !m_pGrid->GetMenu()) return;
  m_pGrid->SetCallbackOnCircle(FE::Bind(&BaseScreen::PopScreen, static_cast<BaseScreen*>(this)));
  m_pGrid->SetCallbackOnLeft(FE::Bind(&CampaignGameScreen::OnChangeCampaignLeft, this));
  m_pGrid->SetCallbackOnUp(FE::Bind(&CampaignGameScreen::OnChangeCampaignLeft, this));
  m_pGrid->SetCallbackOnRight(FE::Bind(&CampaignGameScreen::OnChangeCampaignRight, this));
  m_pGrid->SetCallbackOnDown(FE::Bind(&CampaignGameScreen::OnChangeCampaignRight, this));
  // The cast picks the member Play without arguments over the static overload.
  m_pGrid->SetCallbackOnCross(FE::Bind(static_cast<void (CampaignGameScreen::*)()>(&CampaignGameScreen::Play), this));
  const uint8_t scene = GetFirstLayer();
  m_pMap = MissionMap::CreateMesh("AdventureScreenAnimated", scene);
  if (MeshMenuItem* pItem =
          m_pGrid->GetMenu()->AddMeshItem("AdventureScreenAnimated", "AdventureScreenAnimated", m_pMap,
                                          XVector2f{200.0f, 165.0f}, 30.0f, nullptr, nullptr, true))
    pItem->SetMeshOffset(XVector3{0.0f, 120.0f, 0.0f});
  if (m_pMap) {
    MissionMap::Play(m_pMap.Get(), "Base", 0.0f, true);
    const uint32_t l = m_uLastAvailable;
    // A further clip for every six campaigns: last available 0 to 5 adds none, 6 to 11 "Two", 12
    // to 17 "Three", 18 to 23 "Four" and 24 to 29 "Five".
    const char* pWeight = l > 23 ? "Five" : l > 17 ? "Four" : l > 11 ? "Three" : l > 5 ? "Two" : nullptr;
    if (pWeight) MissionMap::SetTimeWeight(m_pMap.Get(), pWeight, 1.0f, 1.0f);
  }
  SetCursor(m_pGrid);
  // The buttons stand on the map's nodes as the laid-out grid holds it.
  MissionMap::LayOutGrid(m_pGrid);
  for (uint32_t c = 0; c < kNumCampaigns; ++c) {
    // Map nodes are numbered from 1, so campaign 0 stands on node 1.
    const XVector3 place = MissionMap::NodePlace(m_pMap.Get(), c + 1, 170.0f - MissionMap::kLateLayoutDrop);
    m_pLocators[c] = MissionMap::CreateMesh("AnimatedLocator", scene);
    if (m_pLocators[c]) {
      m_pLocators[c]->SetScale(XVector3{16.0f, 16.0f, 1.0f}, true);
      // The delays make the locators appear one after another; the last, campaign 34, starts at
      // 2.04, just before the timing locator's 2.1.
      m_uLocatorAnims[c] = MissionMap::Play(m_pLocators[c].Get(), "On", 0.06f * float(c), false);
    }
    const bool bCompleted = UserProfileMan::GetCurrent() && UserProfileMan::GetCampaignCompleted(uint8_t(c));
    m_pButtons[c] = MissionMap::CreateMesh(bCompleted ? "AdventureCompletedButtons" : "AdventureButtons", scene);
    const bool bInactive = IsInactive(c, m_uLastAvailable);
    if (m_pButtons[c]) {
      m_pButtons[c]->SetPosition(place, true);
      // Buttons start at zero size and grow once LogicUpdate copies the locator's scale to them.
      m_pButtons[c]->SetScale(XVector3{0.0f, 0.0f, 1.0f}, true);
      // The selection is tested first, so a selected campaign shows as highlighted even if it is
      // inactive.
      MissionMap::Play(m_pButtons[c].Get(),
                       c == m_uSelection ? "Highlighted"
                       : bInactive       ? "Inactive"
                                         : "Active",
                       0.0f, false);
    }
    m_pNumbers[c] = MissionMap::CreateNumber(c + 1, bInactive, place, scene);
  }
  // The extra locator has no button or number; its clip is the clock that LogicUpdate waits on.
  m_pLocators[kNumCampaigns] = MissionMap::CreateMesh("AnimatedLocator", scene);
  m_uTimingAnim = MissionMap::Play(m_pLocators[kNumCampaigns].Get(), "On", 2.1f, false);
}

int32_t CampaignGameScreen::LogicUpdate(uint32_t time) {
  BaseScreen::LogicUpdate(time);
  XMeshInstance* pTiming = m_pLocators[kNumCampaigns].Get();
  // Each time the timing clip ends it is started again and the other locators get their next clip
  // together, which keeps them in step.
  if (pTiming && m_uTimingAnim != MissionMap::kNoAnim && pTiming->QueryAnimComplete(m_uTimingAnim)) {
    m_uTimingAnim = MissionMap::Play(pTiming, "Available", 0.0f, false);
    for (uint32_t c = 0; c < kNumCampaigns; ++c) {
      XMeshInstance* pLocator = m_pLocators[c].Get();
      if (!pLocator) continue;
      if (c == m_uSelection) {
        // The highlight starts only when the locator's previous clip is over, so one that Move has
        // already started isn't cut short.
        if (m_uLocatorAnims[c] == MissionMap::kNoAnim || pLocator->QueryAnimComplete(m_uLocatorAnims[c]))
          m_uLocatorAnims[c] = MissionMap::Play(pLocator, "Highlight", 0.0f, true);
      } else if (IsInactive(c, m_uLastAvailable)) {
        m_uLocatorAnims[c] = MissionMap::Play(pLocator, "Unavailable", 0.0f, true);
      } else {
        m_uLocatorAnims[c] = MissionMap::Play(pLocator, "Available", 0.0f, false);
      }
    }
  }
  for (uint32_t c = 0; c < kNumCampaigns; ++c)
    MissionMap::FollowLocator(m_pLocators[c].Get(), m_pButtons[c].Get(), m_pNumbers[c].Get());
  return 16;
}

// The old selection must be put back to its plain clips before m_uSelection is overwritten. The
// value passed in indexes the arrays unchecked; both step functions return less than
// kNumCampaigns.
void CampaignGameScreen::Move(uint32_t next) {
  if (m_uLastAvailable == 0) {
    m_uSelection = 0;
    return;
  }
  MissionMap::Play(m_pButtons[m_uSelection].Get(), "Active", 0.0f, false);
  m_uLocatorAnims[m_uSelection] = MissionMap::Play(m_pLocators[m_uSelection].Get(), "Available", 0.0f, false);
  m_uSelection = next;
  MissionMap::Play(m_pButtons[m_uSelection].Get(), "Highlighted", 0.0f, false);
  m_uLocatorAnims[m_uSelection] = MissionMap::Play(m_pLocators[m_uSelection].Get(), "Highlight", 0.0f, true);
}

void CampaignGameScreen::OnChangeCampaignRight() { Move(StepRight(m_uSelection, m_uLastAvailable)); }

void CampaignGameScreen::OnChangeCampaignLeft() { Move(StepLeft(m_uSelection, m_uLastAvailable)); }

// The null team makes the static Play rely on the stored team identifier.
void CampaignGameScreen::Play() {
  c_bPlay = true;
  Play(uint8_t(m_Campaigns[m_uSelection < kNumCampaigns ? m_uSelection : 0]), nullptr);
}

// The grid pointer was looked up in the window tree and isn't owned, so it is cleared before the
// base class cleans up.
void CampaignGameScreen::CleanUp() {
  m_pGrid = nullptr;
  BaseScreen::CleanUp();
}
