/*
 * Shows the war-zone missions as numbered buttons on an animated map and starts the one under the
 * cursor. Initialize works out which buttons are open from the profile, then builds a locator, a
 * button and a number for each. LogicUpdate moves button and number along with their locator, and
 * restarts the locator animations whenever a separate pacer mesh finishes its own. Left and Right
 * go through Move, which keeps the cursor among the open buttons. Cross reaches the static Play
 * directly, or by way of a light or dark prompt for the finale.
 */
#include "screens/modes/WarZoneMissionScreen.h"

#include "XBase/Vezed.h"
#include "Xrm/XMeshInstance.h"
#include "Xrm/XTextInstance.h"
#include "base/PlobsVAZUnit.h"
#include "data/CommonGameData.h"
#include "data/TeamData.h"
#include "frontend/FEBind.h"
#include "frontend/FrontEndService.h"
#include "profile/UserProfileMan.h"
#include "screens/ScreenText.h"
#include "screens/modes/MissionMap.h"
#include "screens/modes/ScriptGameStart.h"
#include "screens/modes/TeamSelectScreen.h"
#include "widgets/GridBox.h"
#include "widgets/GridMenu.h"
#include "widgets/MeshMenuItem.h"

ZYM_DEFINE_CLASS_FULL(WarZoneMissionScreen, XEntityClass, BaseScreen, PlobsVAZ, kCategory_Entity, 0, nullptr,
                      0x3A7D5E18, 0xC2B9, 0x4F61, 0x8B04, 0x1E92D7A6C53F);
ZYM_INTERFACE_MAP(WarZoneMissionScreen, ZYM_INTERFACE(IXSerializable));

uint32_t WarZoneMissionScreen::c_uLastTeamIdent = 0;

WarZoneMissionScreen::WarZoneMissionScreen() { m_iLayoutFile = kLayoutFileIndex; }

WarZoneMissionScreen::~WarZoneMissionScreen() {
  // The screen's references to the meshes are held until here, since CleanUp leaves them alone.
  // The map goes last, after everything placed on it.
  for (auto& p : m_pNumbers) p = nullptr;
  m_pPacer = nullptr;
  for (auto& p : m_pLocators) p = nullptr;
  for (auto& p : m_pButtons) p = nullptr;
  m_pMap = nullptr;
}

void WarZoneMissionScreen::ScreenStackPush() {
  ScreenText::PushByClass<WarZoneMissionScreen>("WarZoneMissionGameScreen", CLSID_WarZoneMissionScreen);
}

// The checks come before the profile's current mission is set, so a refused call leaves it
// unchanged. The profile keeps the plain mission index, while the script name uses the number it
// maps to.
bool WarZoneMissionScreen::Play(uint8_t mission, const TeamData* pTeam) {
  const TeamData* pUse = ScriptGameStart::ResolveTeam(pTeam, c_uLastTeamIdent);
  CommonGameData* pData = CommonGameData::c_pTheInstance;
  if (!pUse || !pData || mission >= kNumMissions) return false;
  UserProfileMan::SetCurrentWarZoneMission(mission);
  XString script;
  script.PrintF("Warzone%u.mss",
                ScriptGameStart::Mapped(pData->m_WarZoneMissionMapping, CommonGameData::kNumWarZoneMissions, mission));
  return ScriptGameStart::Start(script.c_str(), kReturnScreen, kMode, CommonGameData::kLogicType_SinglePlayer, pUse);
}

void WarZoneMissionScreen::Initialize() {
  BaseScreen::Initialize();
  // The open buttons: the first, and each one after a completed mission.
  const bool bProfile = UserProfileMan::GetCurrent() != nullptr;
  const uint32_t current = bProfile ? UserProfileMan::GetCurrentWarZoneMission() : 0;
  m_uCursor = 0;
  uint32_t count = 0;
  for (uint32_t m = 0; m < kNumButtons; ++m) {
    m_Missions[m] = m;
    // Mission 0 is open even without a profile; each other one needs its predecessor completed. A
    // current mission that is not open is skipped here, so the cursor stays on 0.
    if (m != 0 && !(bProfile && UserProfileMan::GetWarZoneMissionCompleted(uint8_t(m - 1)))) continue;
    ++count;
    if (m == current) m_uCursor = m;
  }
  // Never below zero, as mission 0 is always counted. The count gives the last open index because
  // missions are completed in an unbroken run: with 0 to 4 completed, six are open and the result
  // is 5.
  m_uLastOpen = count - 1;

  m_pGrid = m_pRootWindow ? dynamic_cast<GridBox*>(m_pRootWindow->FindChild("CampaignMeshes")) : nullptr;
  if (!m_pGrid || !m_pGrid->GetMenu()) return;
  m_pGrid->SetCallbackOnCircle(FE::Bind(&BaseScreen::PopScreen, static_cast<BaseScreen*>(this)));
  m_pGrid->SetCallbackOnLeft(FE::Bind(&WarZoneMissionScreen::OnChangeWarZoneMissionLeft, this));
  m_pGrid->SetCallbackOnRight(FE::Bind(&WarZoneMissionScreen::OnChangeWarZoneMissionRight, this));
  // The cast selects the Play without arguments from the two overloads.
  m_pGrid->SetCallbackOnCross(
      FE::Bind(static_cast<void (WarZoneMissionScreen::*)()>(&WarZoneMissionScreen::Play), this));
  const uint8_t scene = GetFirstLayer();
  m_pMap = MissionMap::CreateMesh("AdventureWarzoneScreenAnimated", scene);
  if (MeshMenuItem* pItem =
          m_pGrid->GetMenu()->AddMeshItem("AdventureScreenAnimated", "AdventureScreenAnimated", m_pMap,
                                          XVector2f{200.0f, 165.0f}, 30.0f, nullptr, nullptr, true))
    pItem->SetMeshOffset(XVector3{0.0f, 120.0f, 0.0f});
  if (m_pMap) {
    MissionMap::Play(m_pMap.Get(), "Base", 0.0f, true);
    const uint32_t l = m_uLastOpen;
    // Each six further missions opened select the next animation: up to 5 none, 6 to 11 "Two", 12
    // to 17 "Three", 18 to 23 "Four", above that "Five". For example, 13 fails the tests against
    // 23 and 17, passes the one against 11 and gives "Three".
    const char* pWeight = l > 23 ? "Five" : l > 17 ? "Four" : l > 11 ? "Three" : l > 5 ? "Two" : nullptr;
    if (pWeight) MissionMap::SetTimeWeight(m_pMap.Get(), pWeight, 1.0f, 1.0f);
  }
  SetCursor(m_pGrid);
  // The buttons stand on the map's nodes as the laid-out grid holds it.
  MissionMap::LayOutGrid(m_pGrid);
  for (uint32_t m = 0; m < kNumButtons; ++m) {
    // Map nodes are numbered from one and missions from zero, hence m + 1.
    const XVector3 place = MissionMap::NodePlace(m_pMap.Get(), m + 1, 165.0f - MissionMap::kLateLayoutDrop);
    m_pLocators[m] = MissionMap::CreateMesh("AnimatedLocator", scene);
    if (m_pLocators[m]) {
      m_pLocators[m]->SetScale(XVector3{16.0f, 16.0f, 1.0f}, true);
      // The start value grows by 0.03 per button, 0.3 for button 10, so the locators do not all
      // begin alike.
      m_uLocatorAnims[m] = MissionMap::Play(m_pLocators[m].Get(), "On", 0.03f * float(m), false);
    }
    bool bCompleted = false;
    if (bProfile)
      bCompleted = m == kLightFinale ? UserProfileMan::GetWarZoneMissionCompleted(uint8_t(kLightFinale)) &&
                                           UserProfileMan::GetWarZoneMissionCompleted(uint8_t(kDarkFinale))
                                     : UserProfileMan::GetWarZoneMissionCompleted(uint8_t(m));
    m_pButtons[m] = MissionMap::CreateMesh(bCompleted ? "AdventureCompletedButtons" : "AdventureButtons", scene);
    if (m_pButtons[m]) {
      m_pButtons[m]->SetPosition(place, true);
      // The button begins with no width or height; LogicUpdate then passes it with its locator to
      // FollowLocator.
      m_pButtons[m]->SetScale(XVector3{0.0f, 0.0f, 1.0f}, true);
      // The cursor is tested first, so its button is highlighted rather than merely active.
      MissionMap::Play(m_pButtons[m].Get(),
                       m == m_uCursor    ? "Highlighted"
                       : m > m_uLastOpen ? "Inactive"
                                         : "Active",
                       0.0f, false);
    }
    m_pNumbers[m] = MissionMap::CreateNumber(m + 1, m > m_uLastOpen, place, scene);
  }
  // This extra locator carries no button. LogicUpdate uses the end of its animation as the beat on
  // which the others are restarted.
  m_pPacer = MissionMap::CreateMesh("AnimatedLocator", scene);
  m_uPacerAnim = MissionMap::Play(m_pPacer.Get(), "On", -0.07f, false);
}

int32_t WarZoneMissionScreen::LogicUpdate(uint32_t time) {
  BaseScreen::LogicUpdate(time);
  if (m_pPacer && m_uPacerAnim != MissionMap::kNoAnim && m_pPacer->QueryAnimComplete(m_uPacerAnim)) {
    m_uPacerAnim = MissionMap::Play(m_pPacer.Get(), "Available", 0.0f, false);
    for (uint32_t m = 0; m < kNumButtons; ++m) {
      XMeshInstance* pLocator = m_pLocators[m].Get();
      if (!pLocator) continue;
      if (m == m_uCursor) {
        // The highlight is restarted only when none is recorded or the last has finished, so a
        // beat does not cut short one that Move has just begun. The other locators are restarted
        // on every beat.
        if (m_uLocatorAnims[m] == MissionMap::kNoAnim || pLocator->QueryAnimComplete(m_uLocatorAnims[m]))
          m_uLocatorAnims[m] = MissionMap::Play(pLocator, "Highlight", 0.0f, true);
      } else if (m > m_uLastOpen) {
        m_uLocatorAnims[m] = MissionMap::Play(pLocator, "Unavailable", 0.0f, true);
      } else {
        m_uLocatorAnims[m] = MissionMap::Play(pLocator, "Available", 0.0f, false);
      }
    }
  }
  // Done on every update, not just on the beat, so buttons and numbers follow their locators
  // smoothly.
  for (uint32_t m = 0; m < kNumButtons; ++m)
    MissionMap::FollowLocator(m_pLocators[m].Get(), m_pButtons[m].Get(), m_pNumbers[m].Get());
  return 16;
}

// Returns the old button to its active look before the cursor changes, then highlights the new
// one. With a single open mission there is nowhere to go, so its highlight is left running. The
// next index must be an open button, which both handlers below ensure by wrapping.
void WarZoneMissionScreen::Move(uint32_t next) {
  if (m_uLastOpen == 0) return;
  MissionMap::Play(m_pButtons[m_uCursor].Get(), "Active", 0.0f, false);
  m_uLocatorAnims[m_uCursor] = MissionMap::Play(m_pLocators[m_uCursor].Get(), "Available", 0.0f, false);
  m_uCursor = next;
  MissionMap::Play(m_pButtons[m_uCursor].Get(), "Highlighted", 0.0f, false);
  m_uLocatorAnims[m_uCursor] = MissionMap::Play(m_pLocators[m_uCursor].Get(), "Highlight", 0.0f, true);
}

// Wraps at the last open button: with m_uLastOpen 5, Right from 5 goes to 0, and Left from 0 goes
// to 5.
void WarZoneMissionScreen::OnChangeWarZoneMissionRight() { Move(m_uCursor < m_uLastOpen ? m_uCursor + 1 : 0); }

void WarZoneMissionScreen::OnChangeWarZoneMissionLeft() { Move(m_uCursor > 0 ? m_uCursor - 1 : m_uLastOpen); }

void WarZoneMissionScreen::Play() {
  const uint32_t mission = m_Missions[m_uCursor < kNumButtons ? m_uCursor : 0];
  if (mission != kLightFinale) {
    // With no team listed on the team choice nothing starts.
    if (TeamData* pTeam = TeamSelectScreen::GetSelectedTeam()) Play(uint8_t(mission), pTeam);
    return;
  }
  // The finale is not started here. The two answers call DoLastMissionLight and DoLastMissionDark,
  // while the third has no callback; without a running front end no prompt appears.
  if (FrontEndService* pMan = FrontEndService::Running())
    pMan->ShowPrompt("LightDark", XString("Prompt.LightDark"), XString("Text.Lightside"), XString("Text.Darkside"),
                     XString("FEText.ReturnCampaign"), FE::Bind(&WarZoneMissionScreen::DoLastMissionLight, this),
                     FE::Bind(&WarZoneMissionScreen::DoLastMissionDark, this), nullptr);
}

void WarZoneMissionScreen::DoLastMissionLight() {
  m_uCursor = kLightFinale;
  // The team is looked up again when the prompt is answered, and without one nothing starts.
  if (TeamData* pTeam = TeamSelectScreen::GetSelectedTeam()) Play(uint8_t(kLightFinale), pTeam);
}

void WarZoneMissionScreen::DoLastMissionDark() {
  m_uCursor = kDarkFinale;
  if (TeamData* pTeam = TeamSelectScreen::GetSelectedTeam()) Play(uint8_t(kDarkFinale), pTeam);
}

void WarZoneMissionScreen::CleanUp() {
  m_pGrid = nullptr;
  BaseScreen::CleanUp();
}
