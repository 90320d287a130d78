/*
 * Runs the landscape preview that comes before a match, a step at a time from LogicUpdate. Enable
 * picks the first theme, seed and mask and builds the first landscape. After that the set-up
 * screen writes a wanted theme, a seed or a race, and UpdateTheme runs under both seed generation
 * and race loading, so a theme change and a rebuild share one path. In a networked match the host
 * sends its result after such a build and ReadSetUpMessages replays it on the other peers. The
 * start flag rises once nothing is pending and the set-up screen has closed.
 */
#include "screens/landscape/LandscapeScreenWrapper.h"

#include "XApp/SSRandom.h"
#include "XBase/XTextStream.h"
#include "XBase/ZymClock.h"
#include "XMath/XColor4f.h"
#include "XRender/IXRenderManager.h"
#include "Xrm/XGraphicalResourceManager.h"
#include "backdrop/BackdropService.h"
#include "base/PlobsVAZUnit.h"
#include "camera/Camera.h"
#include "camera/CameraMan.h"
#include "camera/RuvaCamera.h"
#include "data/CommonGameData.h"
#include "data/LandRefData.h"
#include "data/SchemeData.h"
#include "flow/GameFlowService.h"
#include "landscape/LandscapeMan.h"
#include "landscape/LandscapeService.h"
#include "landscape/ThemeMan.h"
#include "online/api/INetwork.h"
#include "online/api/INetworkedMatch.h"
#include "screens/landscape/CustomLandscape.h"
#include "screens/landscape/NewLandscapeScreen.h"
#include "shell/api/IApplication.h"
#include "turns/GameKind.h"
#include "widgets/basescreens/GenericScreen.h"

ZYM_DEFINE_CLASS_FULL(LandscapeScreenWrapper, XEntityClass, BaseEntity, PlobsVAZ, kCategory_Entity, 0, nullptr,
                      0x3B7D21A6, 0x5E40, 0x4C1F, 0x9A83, 0x62D0F4B1C795);
ZYM_INTERFACE_MAP(LandscapeScreenWrapper, ZYM_INTERFACE(IXSerializable));

uint8_t g_uRopeRaceFannyLevel = LandscapeScreenWrapper::kNoRace;

LandscapeScreenWrapper* LandscapeScreenWrapper::c_pTheInstance = nullptr;
bool LandscapeScreenWrapper::g_bHostSwapFanny = false;
// The sweep state is static, so it outlives a single preview task: a new task carries on from the
// old height and direction unless ResetSweep runs first.
int32_t LandscapeScreenWrapper::s_iSweepY = 0;
bool LandscapeScreenWrapper::s_bSweepStarted = false;
uint32_t LandscapeScreenWrapper::s_uSweepNext = 0;
int8_t LandscapeScreenWrapper::s_iSweepDirection = 1;

namespace {

// Every theme resource group but the ambience (bit 3).
constexpr uint32_t kRandomThemeGroups = ~8u;
// The theme bundle alone.
constexpr uint32_t kThemeBundle = 1;
// The loading icon's mode.
constexpr uint32_t kLoadingIcon = 2;
// The scenes drawn while the first preview is built.
constexpr uint8_t kPreviewFirstScene = 38;
constexpr uint8_t kLastScene = 40;
// The game type of a rope race.
constexpr uint32_t kRopeRaceGameType = 2;
// The single-player mode of the practice range.
constexpr uint32_t kPracticeRange = 7;
// The logic type of survival games.
constexpr uint32_t kSurvivalLogic = 3;
// The camera's modes here.
constexpr uint32_t kCameraCentred = 2;
constexpr uint32_t kCameraLandscape = 3;
constexpr float kCameraDistance = 300.0f;
constexpr float kCameraLeftShift = 200.0f;

bool IsRopeRace() { return CommonGameData::c_pTheInstance && CommonGameData::GetGameType() == kRopeRaceGameType; }

// With no game data or no landscape reference the type falls back to kLandRefType_ElectRand, so
// callers treat that case as a random landscape.
uint32_t LandscapeType() {
  const LandRefData* p = CommonGameData::c_pTheInstance ? CommonGameData::GetLandRefData() : nullptr;
  return p ? uint32_t(p->GetLandscapeType()) : uint32_t(kLandRefType_ElectRand);
}

void ShowLoadingIcon(bool bOn) {
  if (bOn)
    GameFlowService::Instance().ShowLoadingIcon(kLoadingIcon);
  else
    GameFlowService::Instance().HideLoadingIcon();
}

void SetRenderRange(uint8_t first, uint8_t last) {
  if (XGraphicalResourceManager* pGrm = XGraphicalResourceManager::c_pInstance) pGrm->SetSceneRenderRange(first, last);
}

void SetWater(float level) { BackdropService::Instance().SetWaterLevel(level); }

}  // namespace

LandscapeScreenWrapper::LandscapeScreenWrapper() { c_pTheInstance = this; }

LandscapeScreenWrapper::~LandscapeScreenWrapper() {
  // A newer task may already have registered itself, so the pointer is cleared just when it still
  // names this one.
  if (c_pTheInstance == this) c_pTheInstance = nullptr;
}

void LandscapeScreenWrapper::Initialize() {
  BaseEntity::Initialize();
  // Zero makes the next LogicUpdate that reaches Enable do the whole set-up again.
  m_uEnabled = 0;
  m_bGotSetUp = false;
  CustomLandscape::g_update = &CustomLandscape::Update_Idle;
}

void LandscapeScreenWrapper::CleanUp() {
  m_bGotSetUp = false;
  LandscapeService::Instance().CleanUpRandomLandscape();
  BaseEntity::CleanUp();
}

// The limit itself passes unchanged, since the test is "greater than": 999999999 stays, while
// 1000000005 becomes 1000000005 % 999999999 = 6.
uint32_t LandscapeScreenWrapper::ReduceSeed(uint32_t seed) { return seed > kMaxSeed ? seed % kMaxSeed : seed; }

void LandscapeScreenWrapper::ResetSweep() {
  s_iSweepY = 0;
  s_bSweepStarted = false;
  s_uSweepNext = 0;
  s_iSweepDirection = 1;
}

void LandscapeScreenWrapper::MakeScreenLandRefCurrent() {
  if (!NewLandscapeScreen::c_pLandRef || !CommonGameData::c_pTheInstance) return;
  // The practice range keeps the landscape reference it already has; the screen's working copy
  // must not replace it.
  if (GameKind::SinglePlayerMode() == kPracticeRange) return;
  NewLandscapeScreen::MakeLandRefCurrent();
}

// ---- Enable -----------------------------------------------------------------

void LandscapeScreenWrapper::Enable() {
  const bool bHost = g_NetworkedMatch->AmWeHost();
  // g_bHostSwapFanny still holds the role from the last full run. A peer that was a member then
  // and is host now gets its enabled mark cleared and sets up again; losing the host role does not
  // trigger this.
  if (!g_bHostSwapFanny && bHost) m_uEnabled = 0;
  if (m_uEnabled) return;
  // Scenes 38 to 40 alone are drawn while the first preview is built; the full range from 0 comes
  // back at the end of this method, so an early return added in between would leave the rest of
  // the picture hidden.
  SetRenderRange(kPreviewFirstScene, kLastScene);
  if (IXRenderManager* pRender = ZymGetRenderManager()) {
    const XColor4f clear = {0.0f, 0.0f, 0.0f, 0.0f};
    pRender->SetClearColorBuffer(false, &clear);
  }
  m_uEnabled = 1;

  uint32_t theme = CommonGameData::c_pTheInstance ? CommonGameData::GetTheme() : 0;
  // kThemeArmageddon is swapped for a randomly chosen theme here, and that theme's resources are
  // loaded at once. The other themes are just made current.
  if (theme == kThemeArmageddon) {
    theme = ThemeMan::ChooseRandomTheme(false);
    ThemeMan::SetTheme(theme);
    LandscapeService::Instance().LoadThemeResources(kRandomThemeGroups);
  } else {
    ThemeMan::SetTheme(theme);
  }
  m_uWantedTheme = uint8_t(theme);
  // Wanted and applied start out equal, so the first generation finds no theme change to make and
  // LogicUpdate does not start its delay.
  m_uAppliedTheme = m_uWantedTheme;
  m_uThemeCounter = 0;
  m_uRopeRace = kNoRace;

  const uint32_t mode = g_NetworkedMatch->GetMatchMode();
  const uint32_t type = LandscapeType();
  // The set-up screen is for the host alone, in three match modes, and not when a ready-made
  // landscape was received or the landscape type leaves nothing to choose.
  m_bShowScreen = bHost && (mode == 0 || mode == kModeOffline || mode == 4) && !m_bHasCustomLandscape &&
                  (type == kLandRefType_ElectRand || type == kLandRefType_MaskChooseTheme);
  g_bHostSwapFanny = bHost;

  const uint32_t now = ZymGetSystemTime();
  // The low three bits of the seed are cleared to carry the mask, which is 0 to 5 and so fits in
  // them. With a clock of 1234567 the seed is 1234560, the mask is 1234567 % 6 = 1, and generation
  // gets 1234561.
  m_uSeed = now & ~7u;
  m_uMask = uint8_t(now % kNumMasks);

  if (m_bShowScreen) {
    NewLandscapeScreen::g_auto_complete = g_Network->IsMatchActive() ? now + kNetAutoStart : NewLandscapeScreen::kNever;
    NewLandscapeScreen::ScreenStackPush();
  } else {
    NewLandscapeScreen::g_auto_complete = NewLandscapeScreen::kNever;
  }

  if (!m_bHasCustomLandscape) {
    if (type != kLandRefType_MaskChooseTheme) GenerateLandscapeFromSeed(m_uSeed | m_uMask);
    if (IsRopeRace()) {
      // The draw is made in every case, so the logic stream moves alike on
      // every peer.
      uint8_t race = uint8_t(XApp::SSRLogicalRand() % CustomLandscape::kNumRaces);
      // A fixed level is a position in the order table, not a race number: level 2 gives race 5,
      // which loads "Race6.mss". kNoRace fails the range test and leaves the random draw standing.
      if (g_Network->IsMatchActive() && g_uRopeRaceFannyLevel < NewLandscapeScreen::kNumRaces)
        race = NewLandscapeScreen::g_uRopeRaceFannyOrder[g_uRopeRaceFannyLevel];
      LoadRopeRace(race);
    }
  } else {
    const uint8_t* pData = nullptr;
    uint32_t size = 0;
    if (g_NetworkedMatch->GetLandData(pData, size) && LandscapeService::Instance().IsRunning()) {
      if (LandscapeService::Instance().LoadLandscape(pData, size, true))
        LandscapeService::Instance().PreviewRandomLandscape();
      // Set whether or not the load call succeeded, because UpdateLoading reads the final status
      // and finishes the theme and alert work.
      m_bLoading = true;
    }
  }
  ResetCamera();
  SetRenderRange(0, kLastScene);
  g_App->ResetClearColour();
}

// ---- Update -----------------------------------------------------------------

int32_t LandscapeScreenWrapper::LogicUpdate(uint32_t time) {
  BaseEntity::LogicUpdate(time);
  if (m_bLoading) UpdateLoading();
  // The transfer is a state machine held in one function pointer, and this call advances it by one
  // state function per update.
  if (CustomLandscape::g_update) CustomLandscape::g_update();
  if (GenericScreen::IsOnScreen()) {
    const int32_t option = GenericScreen::GetOptionEx(NewLandscapeScreen::kPopupWin);
    if (option == 1 || option == 2) GenericScreen::HideAlertEx(NewLandscapeScreen::kPopupWin);
  }
  if (g_Network->IsMatchActive()) {
    const uint8_t* pData = nullptr;
    uint32_t size = 0;
    // Until the match can say whether there is landscape data, the update stops here. Enable must
    // not run earlier, since it chooses between the seed path and the received landscape by
    // m_bHasCustomLandscape.
    if (!g_NetworkedMatch->GetLandData(pData, size)) return 16;
    m_bHasCustomLandscape = size != 0;
  }
  Enable();
  if (m_uWantedTheme != m_uAppliedTheme) {
    // Each theme press sets the counter back to 0, so quick presses cost one rebuild. Counting
    // from 0, sixteen updates pass with the counter at 0 to 15, and the seventeenth sees 16 and
    // applies the theme.
    if (m_uThemeCounter > kThemeDelay) {
      if (IsRopeRace()) {
        LoadRopeRace(m_uRopeRace);
      } else {
        MakeScreenLandRefCurrent();
        // A full image is not generated from a seed, so it gets the new theme without a rebuild.
        if (LandscapeType() == kLandRefType_ImageFull)
          UpdateTheme(false);
        else
          GenerateLandscapeFromSeed(m_uSeed);
      }
    }
    ++m_uThemeCounter;
  }
  ReadSetUpMessages();
  if (uint32_t state = 0; GameFlowService::Instance().GetState(state) && state == kFlowQuitting) return 1;
  if (!LandscapeService::Instance().IsRandomLandscapePending()) {
    // A pending theme counts as unsettled, which holds back both the camera sweep and the start
    // flag until the preview shows the chosen theme.
    m_bSettled = m_uWantedTheme == m_uAppliedTheme;
    if (m_bSettled) UpdateVerticalCamera(time);
    if (m_bSettled && !m_bShowScreen) {
      if (g_Network->IsMatchInPlay()) {
        if (g_NetworkedMatch->AmWeHost()) {
          g_NetworkedMatch->EnterRound();
          m_bStart = g_NetworkedMatch->IsInRound();
        } else if (m_bGotSetUp || (NewLandscapeScreen::c_bIsUsingCustomLandscape && CustomLandscape::g_land_done)) {
          m_bStart = g_NetworkedMatch->IsInRound();
        } else {
          m_bStart = false;
        }
      } else {
        m_bStart = true;
      }
    }
  } else {
    m_bSettled = false;
  }
  return 16;
}

void LandscapeScreenWrapper::ReadSetUpMessages() {
  SessionMessage m;
  bool bSetUp = false;
  CustomLandscape::SetUp setUp;
  // The queue is drained and each readable message overwrites the last, so the newest one wins; a
  // message that fails to parse is skipped and leaves the earlier good one in place. The host
  // drains its queue too but applies nothing.
  while (CustomLandscape::RecvFromHost(CustomLandscape::kMsgSetUp, CustomLandscape::kMsgSetUp, m)) {
    CustomLandscape::SetUp s;
    if (CustomLandscape::ReadSetUp(m.m_Bytes, s)) {
      setUp = s;
      bSetUp = true;
    }
  }
  bool bRace = false;
  CustomLandscape::Race race;
  while (CustomLandscape::RecvFromHost(CustomLandscape::kMsgRace, CustomLandscape::kMsgRace, m)) {
    CustomLandscape::Race r;
    if (CustomLandscape::ReadRace(m.m_Bytes, r)) {
      race = r;
      bRace = true;
    }
  }
  const bool bHost = g_NetworkedMatch->AmWeHost();
  if (bSetUp && !bHost && CommonGameData::c_pTheInstance) {
    // The host's game type, landscape type and counts go in before generation, because
    // GenerateLandscapeFromSeed branches on them.
    CommonGameData::SetGameType(setUp.m_uGameType);
    CommonGameData::SetLandscapeType(LandRefType(setUp.m_uLandscapeType));
    CommonGameData::SetLandRefNumPlacedObjects(setUp.m_uNumObjects);
    ApplyHostCounts(setUp);
    m_bGotSetUp = true;
    // The host's seed already has its mask in the low bits, as m_uSeed is stored after the two are
    // combined, so no separate mask is kept here.
    m_uMask = 0;
    m_uWantedTheme = setUp.m_uTheme;
    m_uThemeCounter = kApplyAtOnce;
    MakeScreenLandRefCurrent();
    if (LandscapeType() == kLandRefType_ImageFull)
      UpdateTheme(false);
    else
      GenerateLandscapeFromSeed(setUp.m_uSeed);
  }
  if (bRace && !bHost) {
    m_uWantedTheme = race.m_uTheme;
    m_uThemeCounter = kApplyAtOnce;
    LoadRopeRace(race.m_uRace);
  }
}

// ---- Landscape --------------------------------------------------------------

void LandscapeScreenWrapper::GenerateLandscapeFromSeed(uint32_t seed) {
  const bool bNet = g_Network->IsMatchActive();
  // In a networked match the logic random stream restarts from the seed, so the draws that follow
  // depend on the seed and not on what this peer drew before. It uses the value as passed in,
  // before ReduceSeed.
  if (bNet) XApp::SSRCreateLogicalState(seed);
  if (CommonGameData::c_pTheInstance) {
    if (CommonGameData::GetLogicType() != kSurvivalLogic) CommonGameData::SetNumObjectPlacements(0);
    if (seed != CommonGameData::GetLandscapeSeed()) CommonGameData::SetLandscapeSeed(seed);
  }
  seed = ReduceSeed(seed);
  m_uSeed = seed;
  // UpdateTheme has to stay first in this expression. Placed after bNet, it would be skipped by
  // short-circuiting in a networked match and the wanted theme would never be applied here.
  const bool bForce = UpdateTheme(true) || bNet || NewLandscapeScreen::c_bChangingNumObjects;
  if (LandscapeService& land = LandscapeService::Instance(); land.HasRandomLandscape()) {
    const uint32_t type = LandscapeType();
    // These two types have a fixed mask, so the existing landscape is restored and previewed again
    // and the seed has no effect on its shape.
    if (type == kLandRefType_MaskChooseTheme || type == kLandRefType_ImageMask) {
      land.RestoreRandomLandscape();
      land.PreviewRandomLandscape();
    } else if (CommonGameData::c_pTheInstance && CommonGameData::IsLandscapeAMask()) {
      land.GenerateRandomLandscape(seed, bForce, false);
      if (LandRefData* pRef = CommonGameData::GetLandRefData()) {
        LandscapeService* pLand = LandscapeService::Running();
        // The reference stores the outcome as 1 for a cavern and 2 for an open landscape, which is
        // known just after generation.
        pRef->SetCavernLandscape(pLand && pLand->GetLandscape()->IsCavern() ? 1 : 2);
      }
    }
  }
  // Sent after m_uSeed and the theme have been updated, since SendSetUp reads both from the
  // members.
  if (g_NetworkedMatch->AmWeHost()) SendSetUp();
  SetCameraForLandscape();
}

uint8_t LandscapeScreenWrapper::WaterLevelByte(float level) {
  // Written as a negated test so that a NaN level also gives 0. Below the cap, adding a half
  // before the cast rounds to nearest: 7.4 gives 7 and 7.5 gives 8.
  if (!(level > 0.0f)) return 0;
  if (level >= float(CustomLandscape::kMaxWaterLevel)) return CustomLandscape::kMaxWaterLevel;
  return uint8_t(level + 0.5f);
}

void LandscapeScreenWrapper::ApplyHostCounts(const CustomLandscape::SetUp& setUp) {
  // A copy of the scheme takes the host's counts: the scheme itself may be
  // one of the profile's.
  if (const SchemeData* pScheme = CommonGameData::GetScheme()) {
    ZymPtr<SchemeData> pCopy(static_cast<SchemeData*>(pScheme->CreateClone()));
    if (pCopy) {
      pCopy->SetNumMines(setUp.m_uNumMines);
      pCopy->SetNumBarrels(setUp.m_uNumBarrels);
      CommonGameData::SetScheme(pCopy.Get());
    }
  }
  SetWater(float(setUp.m_uWaterLevel));
}

void LandscapeScreenWrapper::SendSetUp() {
  if (!g_Network->IsMatchActive()) return;
  CustomLandscape::SetUp s;
  s.m_uSeed = m_uSeed;
  s.m_uTheme = m_uWantedTheme;
  if (CommonGameData::c_pTheInstance) {
    s.m_uGameType = uint8_t(CommonGameData::GetGameType());
    s.m_uLandscapeType = uint8_t(LandscapeType());
    s.m_uNumObjects = CommonGameData::GetLandRefNumPlacedObjects();
    if (const SchemeData* pScheme = CommonGameData::GetScheme()) {
      s.m_uNumMines = pScheme->GetNumMines();
      s.m_uNumBarrels = pScheme->GetNumBarrels();
    }
  }
  // Without a level from the backdrop the message keeps the default of its own field.
  if (float water = 0.0f; BackdropService::Instance().GetWaterLevel(water)) s.m_uWaterLevel = WaterLevelByte(water);
  CustomLandscape::Send(CustomLandscape::WriteSetUp(s));
}

bool LandscapeScreenWrapper::UpdateTheme(bool bRegenerate) {
  if (m_uAppliedTheme == m_uWantedTheme) {
    // The camera is centred again even when the theme is unchanged, so callers can rely on that in
    // both cases.
    ResetCamera();
    return false;
  }
  ShowLoadingIcon(true);
  bool bMustRegenerate = false;
  if (bRegenerate && CommonGameData::c_pTheInstance && CommonGameData::IsLandscapeAMask()) {
    // A mask landscape is cleared before the theme changes. The true result then makes
    // GenerateLandscapeFromSeed force a fresh build; ignoring it after a clear could leave the
    // level empty.
    if (LandscapeService* pLand = LandscapeService::Running()) pLand->GetLandscape()->ClearLevel();
    bMustRegenerate = true;
  }
  ThemeMan::SetTheme(m_uWantedTheme);
  LandscapeService::Instance().LoadThemeResources(kThemeBundle);
  if (bRegenerate) LandscapeService::Instance().ReloadRandomLandscapeTextures();
  ShowLoadingIcon(false);
  // Marked as applied after the resources are in, which ends the wait in LogicUpdate.
  m_uAppliedTheme = m_uWantedTheme;
  ResetCamera();
  return bMustRegenerate;
}

void LandscapeScreenWrapper::LoadRopeRace(uint8_t race) {
  if (race >= CustomLandscape::kNumRaces) {
    g_PlobsVAZ_LogContext.Warning().PrintF("Landscape preview: no rope race %u\n", unsigned(race));
    return;
  }
  UpdateTheme(true);
  // The script, mask and water are loaded for a new race alone. Asking for the same race again, as
  // a theme change does, just refreshes the theme and the preview. Script names count from 1, so
  // race 4 loads "Race5.mss".
  if (race != m_uRopeRace) {
    ShowLoadingIcon(true);
    char name[32];
    std::snprintf(name, sizeof(name), "Race%d.mss", int(race) + 1);
    if (CommonGameData::c_pTheInstance) CommonGameData::c_pTheInstance->LoadScript(name, false);
    m_uAppliedTheme = m_uWantedTheme;
    if (LandscapeService* pLand = LandscapeService::Running()) {
      pLand->LoadMaskOnDisc();
      pLand->SetCavern(true);
    }
    ShowLoadingIcon(false);
    SetCameraForLandscape();
    if (CommonGameData::c_pTheInstance) SetWater(CommonGameData::GetWaterLevel());
  }
  m_uRopeRace = race;
  if (LandscapeService& land = LandscapeService::Instance(); land.HasRandomLandscape()) {
    land.RestoreRandomLandscape();
    land.PreviewRandomLandscape();
  }
  // Members reach this method from ReadSetUpMessages, so the host test keeps them from sending the
  // race back out.
  if (g_NetworkedMatch->AmWeHost() && g_Network->IsMatchActive()) {
    CustomLandscape::Race r;
    r.m_uRace = race;
    r.m_uTheme = m_uAppliedTheme;
    CustomLandscape::Send(CustomLandscape::WriteRace(r));
  }
}

void LandscapeScreenWrapper::UpdateLoading() {
  LandscapeService* pLand = LandscapeService::Running();
  if (pLand && pLand->IsLoadPending()) return;
  // With no landscape service running there is nothing to wait for, and the load counts as
  // finished.
  const int32_t status = pLand ? pLand->GetLoadStatus() : LandscapeMan::kLoaded;
  if (status == LandscapeMan::kNoExitPoint)
    GenericScreen::ShowAlertEx(NewLandscapeScreen::kPopupWin, "Text.LandCantRace", "FEText.Yes", "FEText.No", nullptr,
                               nullptr, true);
  m_bLoading = false;
  // The theme in the game data replaces any choice still waiting, and the dirty mark below tells
  // the set-up screen to redraw its theme button.
  m_uWantedTheme = uint8_t(CommonGameData::c_pTheInstance ? CommonGameData::GetTheme() : m_uWantedTheme);
  m_uThemeCounter = kApplyAtOnce;
  UpdateTheme(false);
  m_bThemeFrameDirty = true;
}

// ---- Camera -----------------------------------------------------------------

void LandscapeScreenWrapper::ResetCamera() {
  RuvaCamera* pCamera = CameraMan::GetTheCamera();
  if (!pCamera) return;
  pCamera->SetCameraMode(kCameraCentred);
  LandscapeService* pLand = LandscapeService::Running();
  const float w = pLand ? pLand->GetLandscape()->GetWorldWidth() : 0.0f;
  const float h = pLand ? pLand->GetLandscape()->GetWorldHeight() : 0.0f;
  // Aims at the middle of the world: a landscape 1920 wide and 696 high gives (960, 348, 300).
  // With no landscape the target is (0, 0, 300).
  pCamera->SetTarget(XVector3{w * 0.5f, h * 0.5f, kCameraDistance});
  pCamera->LogicUpdate(0);
}

void LandscapeScreenWrapper::SetCameraForLandscape() {
  RuvaCamera* pCamera = CameraMan::GetTheCamera();
  if (!pCamera) return;
  pCamera->SetCameraMode(kCameraLandscape);
  const XVector3& target = pCamera->m_vTarget;
  pCamera->SetTarget(XVector3{target.x - kCameraLeftShift, target.y, target.z});
  pCamera->LogicUpdate(0);
  // ResetCamera has the last word, so the camera ends up in centred mode on the middle of the
  // landscape.
  ResetCamera();
}

void LandscapeScreenWrapper::UpdateVerticalCamera(uint32_t time) {
  LandscapeService* pLand = LandscapeService::Running();
  if (!pLand) return;
  const int32_t width = pLand->GetLandscape()->GetImageWidth();
  const int32_t height = pLand->GetLandscape()->GetImageHeight();
  // A landscape at least as wide as it is high gets no sweep.
  if (height <= width) return;
  if (!s_bSweepStarted) {
    s_bSweepStarted = true;
    s_iSweepY = height / 2;
    s_uSweepNext = time;
  }
  if (time < s_uSweepNext) return;
  s_uSweepNext = time + kSweepInterval;
  // The turn is checked before the step. At a height of 1000 the sweep starts at 500 and its first
  // step gives 510; it climbs to 570, turns, and falls in tens to 140, the first value not above
  // 143, where it turns up again.
  if (s_iSweepDirection > 0 && s_iSweepY >= kSweepTop) s_iSweepDirection = -1;
  if (s_iSweepDirection < 0 && s_iSweepY <= kSweepBottom) s_iSweepDirection = 1;
  s_iSweepY += s_iSweepDirection * kSweepStep;
  if (RuvaCamera* pCamera = CameraMan::GetTheCamera()) pCamera->SetOffset(XVector3{0.0f, float(s_iSweepY), 0.0f});
}
