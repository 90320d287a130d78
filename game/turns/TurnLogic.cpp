/*
 * Runs a match as a state machine: LogicUpdate calls the handler of the state in m_eMainState, and
 * the StartMain_ methods enter a state and set up what it needs. A turn goes from PreTurn, which
 * sets the wind, drops crates and picks the creature, through HotSeat to InTurn, with StartEvents
 * in between for golf. TeamLogic, created here as a child, names the next creature. m_uFlags
 * carries what outlasts a single state, such as a pushed HUD or an untimed game, and the snapshot
 * methods carry the state from one instance to another.
 */
#include "turns/TurnLogic.h"

#include <cmath>

#include "XApp/SSRandom.h"
#include "XBase/XTextStream.h"
#include "XBase/ZymClock.h"
#include "ai/api/IComputerPlayer.h"
#include "backdrop/api/IBackdrop.h"
#include "base/PlayEvents.h"
#include "base/PlobsVAZUnit.h"
#include "battle/api/IPracticeRange.h"
#include "camera/Camera.h"
#include "camera/CameraMan.h"
#include "camera/RuvaCamera.h"
#include "course/api/IHazards.h"
#include "creatures/CreaturesService.h"
#include "creatures/Plob.h"
#include "creatures/PlobMan.h"
#include "data/CommonGameData.h"
#include "data/SchemeData.h"
#include "golf/Round.h"
#include "golf/RuvaFlag.h"
#include "golf/RuvaFlagMan.h"
#include "golf/Weapon.h"
#include "golf/WeaponData.h"
#include "golf/WeaponMan.h"
#include "golf/WeaponsService.h"
#include "hud/api/IHud.h"
#include "input/GameInputService.h"
#include "landscape/LandscapeMan.h"
#include "landscape/LandscapeService.h"
#include "online/api/INetwork.h"
#include "physics/CollisionMan.h"
#include "physics/CollisionsService.h"
#include "profile/UserProfileMan.h"
#include "scoring/EventsSFX.h"
#include "scoring/StatsService.h"
#include "sound/BaseSound.h"
#include "sound/SoundMan.h"
#include "tasks/ActivityMan.h"
#include "tasks/ClassFactory.h"
#include "tasks/SnapshotReader.h"
#include "tasks/SnapshotWriter.h"
#include "tasks/TaskMan.h"
#include "turns/GameKind.h"
#include "turns/TeamLogic.h"
#include "tutorials/api/ITutorials.h"

ZYM_DEFINE_CLASS_FULL(TurnLogic, XEntityClass, BaseEntity, PlobsVAZ, kCategory_Entity, 0, nullptr, 0x2F8B61D4, 0x7C3A,
                      0x4E95, 0xB20D, 0x6A14E9C3F7B2);
ZYM_INTERFACE_MAP(TurnLogic, ZYM_INTERFACE(IXSerializable));

TurnLogic* TurnLogic::c_pTheInstance = nullptr;

namespace {

using K = GameKind;

// The patch tweak that spaces random crates by the turns since the last.
constexpr uint32_t kCratePatchTweak = 51;

// Golf types 0 to 2, chip-in and keepie-uppies: the games whose hot seat and
// turn take their times from the scheme.
bool TakesSchemeTimes() {
  // The <= relies on the numbering of the golf types: a new type numbered below kStandard would
  // take the scheme's times too.
  const uint32_t t = K::RuvaGameType();
  return t <= K::kStandard || t == K::kChipIn || t == K::kKeepieUppies;
}

// The flag's wind animation follows the wind; the flag reads the game's
// wind itself, the one source the turn's wind comes from too.
void UpdateFlagWind() {
  if (RuvaFlag* pFlag = RuvaFlagMan::GetRunningFlag()) pFlag->UpdateWindAnim();
}

// The weapon manager's club in hand (0 driver to 4 none); a club number
// past none, from bad course data, changes nothing.
void SetCurrentClub(uint32_t club, bool bAnnounce) {
  if (WeaponsService* pWeapons = WeaponsService::Running(); pWeapons && club <= WeaponMan::kClubNone)
    pWeapons->SetCurrentClub(club, bAnnounce);
}

// The course's surface at the creature's position; false without a
// creature, a collision manager or a course.
bool SurfaceUnder(const Plob* pPlob, ICollisions::Surface& surface) {
  return pPlob && CollisionsService::Instance().GetSurfaceAt(pPlob->GetPosition(), surface);
}

// The collision areas of the current hole.
uint32_t HoleCollisionAreas() {
  // The per-hole arrays are indexed with hole only when HoleCourse returned a course; without one
  // the count is 0.
  uint32_t hole = 0;
  const RuvaCourseCatalogue::CourseInfo* pCourse = K::HoleCourse(hole);
  return pCourse ? pCourse->m_NumCollisionAreas[hole] : 0;
}

uint32_t GameClock() { return TaskMan::c_pTheInstance ? TaskMan::c_pTheInstance->m_uGameClock : 0; }

// Gate of the states that wait for the scene to come to rest. Without an activity manager nothing
// counts as live, so those states move on rather than wait for good.
bool AnyActivityLive() { return ActivityMan::c_pTheInstance && ActivityMan::c_pTheInstance->GetCount() != 0; }

// A random value in [0, 1) of the logic stream.
float LogicRandom() { return XApp::SSRLogicalRandFloat(); }

void Hud(uint32_t component, bool bOn) { g_Hud->EnableHudComponent(component, bOn); }

// The weapon ids the automatic choice passes over: they need a target or a
// special start.
bool IsSkippedWeapon(uint32_t id) {
  switch (id) {
    case 1:
    case 6:
    case 17:
    case 18:
    case 19:
    case 24:
    case 27:
    case 29:
    case 36:
    case 39:
    case 41:
    case 43:
    case 46:
    case 47:
    case 48:
      return true;
    default:
      return false;
  }
}
// Not a subset of the skipped ids: 25 is targeted yet may be chosen automatically, while 17, 18,
// 19, 39, 43, 47 and 48 are skipped without being targeted. A new weapon id has to be considered
// for both lists.
bool IsTargetedWeapon(uint32_t id) {
  switch (id) {
    case 1:
    case 6:
    case 24:
    case 25:
    case 27:
    case 29:
    case 36:
    case 41:
    case 46:
      return true;
    default:
      return false;
  }
}

}  // namespace

TurnLogic::TurnLogic() {
  m_VirtualPad.Clear();
  m_PhysicalPad.Clear();
  c_pTheInstance = this;
}

TurnLogic::~TurnLogic() {
  // Only the instance that the pointer still names clears it, so destroying an older TurnLogic
  // after a newer one was constructed leaves the newer one reachable.
  if (c_pTheInstance == this) c_pTheInstance = nullptr;
  // Balances a push made by the hot seat when the game ends before the turn could pop it.
  if (m_uFlags & kFlagHudPushed) g_Hud->PopHudState();
  for (ZymPtr<BaseSound>& p : m_pSounds) p = nullptr;
}

Plob* TurnLogic::CurrentPlob() const { return PlobMan::GetRunningCurrentPlob(); }

void TurnLogic::Say(Plob* pPlob, uint32_t speech) {
  if (pPlob) pPlob->PlaySound(speech, Plob::kNoSpeechBank, false);
}

void TurnLogic::SayFromList(Plob* pPlob, uint32_t speech) {
  const uint32_t list[1] = {speech};
  if (pPlob) pPlob->PlayRandomSound(list, 1, Plob::kNoSpeechBank, false);
}

// ---- Set-up ---------------------------------------------------------------

void TurnLogic::Initialize() {
  TaskObject::Initialize();
  m_uCollisionAreas = HoleCollisionAreas();
  m_eMainState = BeginGamePending;
  m_uSubState = 0;
  {
    // The teams are attached as a child before InitialiseTeams fills them. Later code finds them
    // through TeamLogic::c_pTheInstance, not through a member, and tests that pointer for null
    // first.
    ZymPtr<TeamLogic> pTeams(ZymCreate<TeamLogic>());
    pTeams->Initialize();
    if (TaskMan::c_pTheInstance) TaskMan::c_pTheInstance->AddChild(this, pTeams);
    pTeams->InitialiseTeams();
    pTeams->ResetTeamTimers();
  }
  m_bNameTags[0] = m_bNameTags[1] = 1;
  if (RuvaCamera* pCamera = CameraMan::GetTheCamera()) pCamera->SetCameraMode(Camera::kMode_Follow);
  if (K::LogicType() == K::kLogicGolf) {
    ZymPtr<TaskObject> pIntro;
    pIntro.Attach(ClassFactory::CreateTask("IntroCameraMan"));
    if (pIntro) {
      pIntro->Initialize();
      if (TaskMan::c_pTheInstance) TaskMan::c_pTheInstance->AddChild(this, pIntro);
    }
  }
  m_uTurnTimer = 0;
  m_uReplayStep = 0;
  m_bBriefingBoxActive = 0;
  const SchemeData* pScheme = K::Scheme();
  const uint32_t winCondition = pScheme ? pScheme->GetWinCondition() : 0;
  const uint32_t roundTime = pScheme ? pScheme->GetRoundTime() : 0;
  // Round time is kept in milliseconds, but the scheme's number changes its unit: seconds under
  // win conditions 5 and 6, minutes otherwise. A value of 20 becomes 20000 in the first case and
  // 1200000 in the last. Chip-in, unless one of those conditions holds, takes its own limit in
  // seconds.
  if (winCondition == 5 || winCondition == 6)
    m_fRoundTime = (float)(roundTime * 1000u);
  else if (K::RuvaGameType() == K::kChipIn)
    m_fRoundTime = (float)(ChallengeTime(K::kChipIn) * 1000u);
  else
    m_fRoundTime = (float)(roundTime * 60000u);
  m_pSounds[kSoundCountdownLoop] = BaseSound::Create(kCountdownLoopSound, kTimerBank, true, this);
  m_pSounds[kSoundCountdownTick] = BaseSound::Create(kCountdownTickSound, kTimerBank, false, this);
  m_pSounds[kSoundLightWind] = BaseSound::Create(kLightWindSound, kWindBank, true, this);
  m_pSounds[kSoundStrongWind] = BaseSound::Create(kStrongWindSound, kWindBank, true, this);
  m_fTrueRoundTime = 0.0f;
  if (K::LogicType() == K::kLogicSurvival) {
    // Steam keeps each survival theme's best score from statistic 25 on.
    const uint32_t theme = CommonGameData::c_pTheInstance ? CommonGameData::c_pTheInstance->GetSurvivalTheme() : 0;
    const int32_t best = g_Network->GetPlatformStat(theme + kSurvivalStatBase);
    StatsService::Instance().SetPreviousHighScore(best);
    // Survival counts its round time upwards in UpdateCurrentTimer, so the limit computed above is
    // dropped and the clock starts at 0.
    m_fRoundTime = 0.0f;
  }
  for (uint8_t& b : m_bSurvivalAnnounced) b = 0;
  // Stays set until the first StartMain_PreTurn; PostRestoreSnapshot uses it to recognise a match
  // in which no turn has started.
  m_uFlags |= kFlagNoTurnYet;
  m_bNoReplay = 0;
}

// ---- The state machine ----------------------------------------------------

int32_t TurnLogic::LogicUpdate(uint32_t time) {
  m_uLastTime = time;
  // A running replay advances beside the main state and before it, so the handler chosen below
  // already sees the new replay step.
  if (m_uReplayStep != 0) UpdateReplay();
  switch (m_eMainState) {
    case None:
      break;
    case EndingGame1:
      UpdateMain_EndingGame1();
      break;
    case EndingGame2:
      // A result screen owns the flow until one of its callbacks runs.
      break;
    case ExitingRound:
      UpdateMain_ExitRound();
      break;
    case BeginGamePending:
      StartMain_BeginGame();
      break;
    case BeginGame:
      UpdateMain_BeginGame();
      break;
    case PreTurn:
      UpdateMain_PreTurn();
      break;
    case HotSeat:
      UpdateMain_HotSeat();
      break;
    case InTurn:
      UpdateMain_InTurn();
      break;
    case Targeting:
      UpdateMain_Targeting();
      break;
    case UsingWeapon:
      UpdateMain_UsingWeapon();
      break;
    case RetreatTime:
      UpdateMain_RetreatTime();
      break;
    case ApplyingWeapon:
      UpdateMain_ApplyingWeapon();
      break;
    case EndingTurn:
      UpdateMain_EndingTurn();
      break;
    case ApplyingDamage1:
      UpdateMain_ApplyingDamage1();
      break;
    case WaitReactions:
      UpdateMain_WaitReactions();
      break;
    case RaisingWater:
      if (!AnyActivityLive()) m_eMainState = ApplyingDamage2;
      break;
    case ApplyingDamage2:
      UpdateMain_ApplyingDamage2();
      break;
    case SpecialEvent:
      // Holds until the game clock reaches the deadline, then ends the background event if it is
      // 1, 11 or 12. Any other event is left running here; StartMain_HotSeat finishes whatever is
      // still present at the next turn.
      if (GameClock() >= m_uSettleDeadline) {
        const uint32_t event = g_Backdrop->GetBackgroundEvent();
        if (event == 1 || event == 11 || event == 12) g_Backdrop->FinishBackgroundEvent();
        m_eMainState = Settle;
      }
      break;
    case Settle:
      if (!AnyActivityLive()) m_eMainState = ApplyingDamage3;
      break;
    case ApplyingDamage3:
      UpdateMain_ApplyingDamage3();
      break;
    case PostTurn:
      UpdateMain_PostTurn();
      break;
    case StartEvents:
      if (EventsSFX::AreBannersIdle()) StartMain_HotSeat();
      break;
    case EndEvents:
      UpdateMain_EndEvents();
      break;
    case Replay:
      UpdateMain_Replay();
      break;
    default:
      // No other state is ever held: a snapshot naming one is refused.
      break;
  }
  return 16;
}

// ---- Turn start -----------------------------------------------------------

void TurnLogic::MakeUntimed() {
  // Both timers get 1 rather than 0 because 0 means run out: UpdateMain_HotSeat ends the hot seat
  // on a turn timer of 0, and UpdateMain_PreTurn starts sudden death on a round time of 0.
  m_uFlags |= kFlagUntimed;
  m_uTurnTimer = 1;
  m_fRoundTime = 1.0f;
  Hud(kHudTimer, false);
}

void TurnLogic::StartMain_BeginGame() {
  m_uTurnsSinceCrate = 0;
  m_uCollisionAreas = HoleCollisionAreas();
  m_eMainState = BeginGame;
  m_uSubState = 0;
  StatsService::Instance().ResetHoleEvents();
  if (WeaponsService* pWeapons = WeaponsService::Running())
    pWeapons->PlaceLandscapeWeapons(K::Scheme() ? K::Scheme()->GetNumMines() : 0);
  m_uFlags &= ~(kFlagHalfTime | kFlagDeathStarted | kFlagDeathEventSent);
  m_fReserved = 0.0f;
  if (K::SinglePlayerMode() != 0 && CommonGameData::c_pTheInstance && !CommonGameData::GetBriefingText().IsEmpty())
    ShowBriefingBox();
  if (K::SchemeTurnTime() == 0) m_uFlags |= kFlagUntimed;
  if (K::SinglePlayerMode() == 2) CountPuzzleAttempt();
  UserProfileMan::AwardCredits(0);
  if (CommonGameData::c_pTheInstance) CommonGameData::c_pTheInstance->GetGameData().m_bSinglePlayerWon = 0;
  g_Network->BeginGame();
  const uint32_t golfType = K::RuvaGameType();
  // MakeUntimed writes 1 to the turn timer, so the challenge limits in the switch below have to be
  // set after it; the other way round they would be lost.
  if (golfType != K::kChipIn) MakeUntimed();
  switch (golfType) {
    case K::kSkillShot:
    case K::kTimeAttack:
    case K::kTargets:
      m_uTurnTimer = ChallengeTime(golfType);
      break;
    case K::kKeepieUppies:
      MakeUntimed();
      break;
    default:
      break;
  }
  if (golfType == K::kSkillShot) g_Hazards->HideSkillShotTargets();
}

// Gives 0 without game data and for a type other than the four listed. StartMain_InTurn_Once_Only
// takes a chip-in time of 0 as a turn without a limit.
uint32_t TurnLogic::ChallengeTime(uint32_t golfType) {
  const CommonGameData* pData = CommonGameData::c_pTheInstance;
  if (!pData) return 0;
  switch (golfType) {
    case K::kChipIn:
      return pData->m_ChipIn_InitialTime;
    case K::kSkillShot:
      return pData->m_SkillShot_ScoreMaxTime;
    case K::kTimeAttack:
      return pData->m_TimeAttack_ScoreMaxTime;
    case K::kTargets:
      return pData->m_Target_ScoreMaxTime;
    default:
      return 0;
  }
}

void TurnLogic::CountPuzzleAttempt() {
  // Without a profile there is nowhere to count; the count stops at 255
  // rather than wrap to "never tried".
  if (!UserProfileMan::GetCurrent()) return;
  const uint8_t puzzle = UserProfileMan::GetCurrentPuzzle();
  const uint8_t attempts = UserProfileMan::GetNumAttempts(puzzle);
  if (attempts < 255) UserProfileMan::SetNumAttempts((uint8_t)(attempts + 1), puzzle);
}

// Waits for the briefing box and the tutorial, then follows the intro camera: state 1 starts the
// fly-over, state 2 waits while it runs, and any other state goes on to the first pre-turn. The
// first-turn bits are cleared on each of these updates, so each team starts the match with its bit
// unset.
void TurnLogic::UpdateMain_BeginGame() {
  m_uFlags &= ~kFlagFirstTurnAll;
  if (BriefingBoxVisible() || g_Tutorials->IsTutorialWaiting()) return;
  switch (g_Hud->GetIntroCameraState()) {
    case 1:
      // The wind is set before the fly-over so that the flag can already show it.
      // StartMain_PreTurn sets it again, so with a random strength or direction the first turn's
      // wind may differ from the one seen here.
      SetupWind();
      UpdateFlagWind();
      g_Hud->BeginIntroFlyOver();
      return;
    case 2:
      return;
    default:
      break;
  }
  if (K::RuvaGameType() == K::kSkillShot) g_Hazards->UpdateSkillShotTargets();
  StartMain_PreTurn();
}

// Sets the signed golf wind from the hole's data, negative for leftward. Strengths 1 to 4 are
// quarters, so 3 with direction 0 gives -0.75; a higher strength draws a random one. Direction 1
// is rightward and anything above it tosses a coin. The number of draws from the logic stream
// depends on the hole, and adding or reordering one changes the random values that follow.
void TurnLogic::SetupWind() {
  uint32_t hole = 0;
  const RuvaCourseCatalogue::CourseInfo* pCourse = K::HoleCourse(hole);
  const uint32_t strength = pCourse ? pCourse->m_WindStrength[hole] : 0;
  const uint32_t direction = pCourse ? pCourse->m_WindDirection[hole] : 0;
  if (strength == 0) {
    m_fWind = 0.0f;
    return;
  }
  const float s = strength <= 4 ? (float)strength * 0.25f : LogicRandom();
  if (direction == 0)
    m_fWind = -s;
  else if (direction == 1)
    m_fWind = s;
  else
    m_fWind = LogicRandom() > 0.5f ? -s : s;
}

// Sets the wind of the other games from the scheme, whose codes differ from the course's. Speed 0
// is random, 1 is calm, and from 2 on each step adds a quarter: speed 4 gives 0.75. Direction 0
// picks a random side, 1 is rightward and 2 leftward, so speed 4 with direction 2 gives -0.75.
// Without a scheme both codes are 0 and the wind is fully random.
void TurnLogic::SetupSchemeWind() {
  const SchemeData* pScheme = K::Scheme();
  const uint32_t speed = pScheme ? pScheme->GetWindSpeed() : 0;
  const uint32_t direction = pScheme ? pScheme->GetWindDirection() : 0;
  float strength = 0.0f;
  if (speed == 0)
    strength = LogicRandom();
  else if (speed >= 2)
    strength = (float)(speed - 1) * 0.25f;
  float factor = (float)direction;
  if (direction == 0)
    factor = LogicRandom() > 0.5f ? 1.0f : -1.0f;
  else if (direction == 2)
    factor = -1.0f;
  m_fWind = factor * strength;
}

// Turns a wind into a level from 0 to 4, one per quarter of strength: -0.6 gives floor(2.4) = 2.
// The cap is tested on the float, before the conversion, so a large value never reaches the cast.
uint32_t TurnLogic::WindSoundLevel(float wind) {
  // A leftward wind sounds by its strength as a rightward one does.
  const float level = std::floor(4.0f * std::fabs(wind));
  return level >= 4.0f ? 4u : (uint32_t)level;
}

void TurnLogic::UpdateWindSound() {
  BaseSound* pLight = m_pSounds[kSoundLightWind];
  BaseSound* pStrong = m_pSounds[kSoundStrongWind];
  if (!pLight || !pStrong) return;
  const uint32_t level = WindSoundLevel(m_fWind);
  // Level 0 is silence, 1 and 2 play the light loop, 3 and 4 the strong one, and the volume tells
  // the two levels of a pair apart. The loop not wanted is stopped first. The IsPlaying tests keep
  // a loop that already runs from being started again each turn.
  switch (level) {
    case 0:
      if (pLight->IsPlaying()) pLight->Stop();
      if (pStrong->IsPlaying()) pStrong->Stop();
      break;
    case 1:
    case 2:
      if (pStrong->IsPlaying()) pStrong->Stop();
      pLight->SetVolume(level == 1 ? 0.2f : 0.5f);
      if (!pLight->IsPlaying()) pLight->Play(false);
      break;
    default:
      if (pLight->IsPlaying()) pLight->Stop();
      pStrong->SetVolume(level == 3 ? 0.5f : 1.0f);
      if (!pStrong->IsPlaying()) pStrong->Play(false);
      break;
  }
}

// Rolls for crates once per crate the scheme allows per turn. The three percentages become chances
// w, u and h, and t is the chance still to be spent. Without the patch tweak a total above 1 is
// spent over several passes: 50, 40 and 30 percent make t = 1.2, so the first pass is scaled to a
// sum of 1 and is sure to pick a kind, and the second has a chance of 0.2.
void TurnLogic::DropRandomCrates() {
  const SchemeData* pScheme = K::Scheme();
  if (!pScheme || !g_Hazards->HasCrateMan() || pScheme->GetDisableCrates()) return;
  const bool bPatch = UserProfileMan::GetPatchTweak(pScheme, kCratePatchTweak, false) != 0;
  for (uint32_t k = 0; k < pScheme->GetCratesPerTurn(); ++k) {
    float w = (float)pScheme->GetWeaponCrateChancePC() / 100.0f;
    float u = (float)pScheme->GetUtilityCrateChancePC() / 100.0f;
    float h = (float)pScheme->GetHealthCrateChancePC() / 100.0f;
    float t = w + u + h;
    while (t > 0.0f) {
      float r = LogicRandom();
      if (bPatch) {
        // With the tweak the roll depends on the turns since the last crate. For 1 to 3 turns a
        // roll of 100 lies above the usual sums, so no crate comes. At 4 turns the roll is spread
        // over 3t, a chance of one in three; at 5 over 1.5t, two in three. Otherwise it stays
        // below t and a kind is picked. That last case includes 0, left by a crate placed earlier
        // in this same call.
        if (m_uTurnsSinceCrate >= 1 && m_uTurnsSinceCrate <= 3)
          r = 100.0f;
        else if (m_uTurnsSinceCrate == 4)
          r *= 3.0f * t;
        else if (m_uTurnsSinceCrate == 5)
          r *= 1.5f * t;
        else
          r *= t;
        t = 0.0f;
      } else if (t > 1.0f) {
        w /= t;
        u /= t;
        h /= t;
        t -= 1.0f;
      } else {
        const float sum = w + u + h;
        // The last pass rescales the chances that remain so that they add up to t. The sum may be
        // 0 when each kind with a chance has already been placed, and the test then avoids a
        // division by zero.
        if (sum > 0.0f) {
          w = w * t / sum;
          u = u * t / sum;
          h = h * t / sum;
        }
        t = 0.0f;
      }
      int32_t kind = -1;
      // One roll is tested against running sums in the order utility, weapon, health. With u =
      // 0.2, w = 0.3 and h = 0.1, a roll of 0.1 gives a utility crate, 0.4 a weapon crate, 0.55 a
      // health crate and 0.7 none.
      if (u > r)
        kind = 1;
      else if (u + w > r)
        kind = 0;
      else if (u + w + h > r)
        kind = 2;
      // A missed roll or a refused crate still uses up the pass: t was lowered above, so the loop
      // ends whatever happens here. After a success the placed kind's chance is set to 0, so a
      // later pass of this while loop cannot pick it again.
      if (kind < 0 || !g_Hazards->AddNewCrate((uint32_t)kind)) continue;
      (kind == 0 ? w : kind == 1 ? u : h) = 0.0f;
      m_uTurnsSinceCrate = 0;
      uint32_t commentary = 17;
      if (kind != 2) {
        if (CreaturesService* pPlobs = CreaturesService::Running()) Say(pPlobs->GetCurrentPlobOrPhantom(), 9);
        commentary = 15;
        if (kind == 0 && LogicRandom() < 0.5f) commentary = 16;
      }
      const uint32_t now = ZymGetSystemTime();
      // The signed difference keeps the comparison right when the 32-bit clock wraps. Crates that
      // land less than 10000 clock units after the last announced one get no commentary.
      if ((int32_t)(now - m_uNextCrateCommentary) >= 0) {
        PlayEvents::CommentaryNumber(commentary);
        m_uNextCrateCommentary = now + 10000;
      }
    }
  }
}

// Prepares everything that depends on whose turn it is. The order matters: the next creature comes
// from TeamLogic, CreaturesService is told of it, and only then do the calls to CurrentPlob below
// return the new creature, whose weapon, team modifiers and shot events are reset.
void TurnLogic::StartMain_PreTurn() {
  m_uFlags &= ~kFlagNoTurnYet;
  if (LandscapeService* pLand = LandscapeService::Running()) pLand->GetLandscape()->UpdateRestartSnaphot();
  m_VirtualPad.Clear();
  StatsService::Instance().ScoringPreTurn();
  StatsService::Instance().StartTurnStats();
  if (CommonGameData::c_pTheInstance)
    for (uint32_t i = 0; i < CommonGameData::GetNumCrateDrops(); ++i) {
      const CommonGameData::CrateDrop* pDrop = CommonGameData::GetCrateDrop(i);
      // Compared before m_uTurnCounter goes up below: a drop with spawn turn 2 is placed while the
      // counter still reads 3, during the set-up of the turn that becomes number 4.
      if (pDrop && pDrop->m_nSpawnTurn + 1 == m_uTurnCounter) g_Hazards->PlaceCrateDrop(i);
    }
  if (K::SinglePlayerMode() == 0)
    if (RuvaCamera* pCamera = CameraMan::GetTheCamera()) pCamera->StopTracking();
  // Counted before the roll, so DropRandomCrates sees at least 1 on entry, and 1 on the first turn
  // of a game.
  ++m_uTurnsSinceCrate;
  DropRandomCrates();
  if (K::LogicType() == K::kLogicGolf)
    SetupWind();
  else
    SetupSchemeWind();
  UpdateFlagWind();
  UpdateWindSound();
  ++m_uTurnCounter;
  TeamLogic* pTeams = TeamLogic::c_pTheInstance;
  // Without teams the creature is -1 and the player id all ones. The id is read after GetNextPlob
  // because that call makes the creature's team the current one.
  m_iCurrentPlob = pTeams ? pTeams->GetNextPlob(false) : -1;
  m_uPlayerId = pTeams ? (uint32_t)pTeams->GetCurrentPlayerID() : 0xFFFFFFFFu;
  GameInputService::Instance()->SetCurrentPlayer(m_uPlayerId);
  if (m_iCurrentPlob >= 0 && CreaturesService::Running()) {
    CreaturesService::Instance().SetCurrentPlob((uint32_t)m_iCurrentPlob);
    if (Plob* pPlob = CurrentPlob()) pPlob->ResetHeldWeapon();
  }
  if (g_Network->IsMatchActive()) g_Network->EnterTurn();
  if (WeaponsService* pWeapons = WeaponsService::Running())
    if (const Plob* pPlob = CurrentPlob()) pWeapons->ApplyRuvaTeamModifiers(pPlob->m_uTeam);
  PlayEvents::TurnBegan();
  if (K::SchemeGameType() == K::kGolfSchemeType) {
    Hud(kHudClubBag, true);
    Hud(kHudPowerBar, true);
    Hud(kHudBallControl, true);
  } else {
    for (uint32_t c :
         {kHudTimer, kHudPowerBar, kHudWind, kHudBallControl, kHudHoleInfo, kHudClubBag, kHudScore, kHudHelp})
      Hud(c, false);
  }
  Hud(kHudHotSeatBanner, false);
  Hud(kHudReplayPrompt, false);
  m_eMainState = PreTurn;
  if (WeaponsService* pWeapons = WeaponsService::Running()) pWeapons->TurnStarted();
  WeaponsService::Instance().CheckpointsTurnStarted();
  g_Hazards->HazardsTurnStarted();
  if (StatsService* pEvents = StatsService::Events())
    if (const Plob* pPlob = CurrentPlob()) pEvents->ResetShotEvents(pPlob->m_uTeam);
  PlayEvents::BallPanel(PlayEventListener::kBallPanel_LayOfLand);
  m_bReplayRequested = 0;
}

// Golf shows its start banners first, and StartEvents opens the hot seat once they are idle. The
// other games wait here for live activities to end.
void TurnLogic::UpdateMain_PreTurn() {
  if (K::LogicType() == K::kLogicGolf) {
    StatsService::Instance().CheckForStartEvents();
    m_eMainState = StartEvents;
    return;
  }
  // The exact test against 0 works because UpdateCurrentTimer clamps the round time to 0 and
  // SetTurnTimerSeconds rounds it down to whole seconds. Survival is left out because its clock
  // starts at 0 and counts up.
  if (m_fRoundTime == 0.0f && K::LogicType() != K::kLogicSurvival) ActivateSuddenDeath();
  if (!AnyActivityLive()) StartMain_HotSeat();
}

void TurnLogic::ActivateSuddenDeath() {
  // Runs once per match, as the flag set below blocks a second start. A scheme without a turn time
  // never gets sudden death.
  if (IsSuddenDeath() || K::SchemeTurnTime() == 0) return;
  PlayEvents::CommentaryNumber(4);
  SoundMan::StartSuddenDeath();
  const SchemeData* pScheme = K::Scheme();
  if (pScheme && pScheme->GetSuddenDeathType() <= 1) CreaturesService::Instance().ActivateSuddenDeath();
  m_uFlags |= kFlagSuddenDeath;
  g_Backdrop->StartBackgroundSuddenDeath(m_uLastTime);
}

// Opens the pause before a turn: starts its timer, settles the weapon in hand, switches the HUD,
// counts the drowned and places the golf ball, club and facing. UpdateMain_HotSeat then decides
// when the turn itself begins.
void TurnLogic::StartMain_HotSeat() {
  m_uFlags &= ~kFlagWeaponUsed;
  m_eMainState = HotSeat;
  m_uSubState = 0;
  if (TakesSchemeTimes()) SetTurnTimerSeconds(K::Scheme() ? K::Scheme()->GetHotSeatTime() : 0);
  if (K::Scheme() && K::Scheme()->GetPlobSelect()) m_uFlags |= kFlagPlobSwitch;
  Plob* pPlob = CurrentPlob();
  if (pPlob) pPlob->ClearWalked();
  if (WeaponsService* pWeapons = WeaponsService::Running()) {
    pWeapons->SetWeaponFired(false);
    pWeapons->ResetMagnetAndAirstrikeSettings();
  }
  const uint32_t team = pPlob ? pPlob->m_uTeam : 0;
  // One flag bit per team, where team 2 uses kFlagFirstTurnTeam0 shifted by 2. A team number of 4
  // or more gets no bit, since the shift would run into other flags.
  const uint32_t firstTurnBit = team < 4 ? kFlagFirstTurnTeam0 << team : 0;
  const uint32_t schemeType = K::SchemeGameType();
  // A human team outside golf and scheme type 2 keeps its weapon as it is on its first turn and
  // only has its bit set. From the second turn on, the weapon is checked and replaced if it cannot
  // fire.
  if (schemeType == 2 || schemeType == K::kGolfSchemeType || (pPlob && pPlob->IsAI()) || (m_uFlags & firstTurnBit))
    SelectAvailableWeapon();
  else
    m_uFlags |= firstTurnBit;
  if (pPlob && pPlob->IsAI()) g_ComputerPlayer->StartComputerPlayer(pPlob);
  if (schemeType == K::kGolfSchemeType) {
    const bool bBanner = K::RuvaGameType() == K::kStandard ||
                         (K::RuvaGameType() == K::kSkillShot && g_Hazards->AreSkillShotTargetsOpening());
    Hud(kHudHotSeatBanner, bBanner);
    if (bBanner)
      for (uint32_t c :
           {kHudClubBag, kHudScore, kHudHelp, kHudHoleInfo, kHudBallControl, kHudPowerBar, kHudWind, kHudReplayPrompt})
        Hud(c, false);
  } else {
    for (uint32_t c : {kHudTimer, kHudPowerBar, kHudWind, kHudTracker, kHudReticle}) Hud(c, false);
    const uint32_t weapon = pPlob ? pPlob->m_uWeapon : 0;
    Hud(kHudWeaponIcon, weapon == 40 || weapon == 45);
    for (uint32_t c = 8; c <= 18; ++c)
      if (c != 10 && c != 11) Hud(c, false);
  }
  // The flag allows one push at a time, however often the hot seat is entered. StartMain_InTurn,
  // DisenpushifyHudState or the destructor makes the matching pop.
  if (!(m_uFlags & kFlagHudPushed)) {
    g_Hud->PushHudState();
    m_uFlags |= kFlagHudPushed;
  }
  if (g_Backdrop->GetBackgroundEvent() != 0) g_Backdrop->FinishBackgroundEvent();
  if (CreaturesService* pPlobs = CreaturesService::Running()) pPlobs->ProcessMarkedForDeath();
  CountDrowned();
  // The golf ball goes; the creature shows its own ball at its feet, in its
  // team's skin, and takes its team's golf utility, which the bag shows.
  if (WeaponsService* pWeapons = WeaponsService::Running())
    if (Round* pBall = pWeapons->GetSingleRound(kWeaponId_RuvaBall)) pBall->SetVisibility(false);
  if (pPlob) {
    pPlob->SkinDummyRuvaRound();
    pPlob->SetDummyRuvaRoundVisibility(true, false);
    if (CommonGameData::c_pTheInstance) pPlob->TakeTeamRuvaUtility(CommonGameData::GetCurrentTeamUtility());
  }
  PlayEvents::UtilityChanged();
  if (pPlob) HotSeatClubAndFacing(pPlob);
  g_Hazards->ResetHazardHits();
  // A camera already in its aim stage is left alone, so its aim is not restarted.
  if (K::RuvaGameType() == K::kStandard)
    if (RuvaCamera* pCamera = CameraMan::GetTheCamera(); pCamera && pCamera->GetStage() != RuvaCamera::kStage_Aim)
      pCamera->SetAimNewPreview();
}

void TurnLogic::CountDrowned() {
  // The creatures drowned this round, per side: the teams of the current
  // team's allied group are the own side, every other team the other side.
  m_uDrownedOther = 0;
  m_uDrownedOwn = 0;
  const TeamLogic* pTeams = TeamLogic::c_pTheInstance;
  if (!pTeams) return;
  // The second bound keeps the loop inside the team records even if the team count were larger.
  // Both totals start from 0 at each hot seat, so nothing is added twice.
  for (uint32_t team = 0; team < pTeams->m_uNumTeams && team < TeamLogic::kMaxTeams; ++team) {
    const uint32_t drowned = pTeams->GetNumDrownedPlobs(team);
    if (pTeams->m_Teams[team].m_uAlliedGroup == pTeams->m_uCurrentGroup)
      m_uDrownedOwn += drowned;
    else
      m_uDrownedOther += drowned;
  }
}

void TurnLogic::HotSeatClubAndFacing(Plob* pPlob) {
  uint32_t hole = 0;
  const RuvaCourseCatalogue::CourseInfo* pCourse = K::HoleCourse(hole);
  TeamLogic* pTeams = TeamLogic::c_pTheInstance;
  const uint32_t team = pPlob->m_uTeam;
  // Turns that ended as a forfeit do not count as strokes: after 3 turns with 2 forfeits the
  // difference is 1 and the creature still tees off. On a first stroke the course gives club and
  // facing; later the ground under the creature gives the club. Facing 1 is rightward and 0
  // leftward.
  const bool bFirstStroke = pTeams && pTeams->GetNumTurns(team) - pTeams->GetNumShotsEndedAsForfeit(team) == 1;
  XVector3 flag;
  const bool bFlag = RuvaFlagMan::GetRunningFlagPosition(flag);
  const XVector3& at = pPlob->GetPosition();
  if (bFirstStroke) {
    SetCurrentClub(kClubNone, false);
    SetCurrentClub(pCourse ? pCourse->m_TeeOffClub[hole] : kClubDriver, true);
    pPlob->SetFacing(pCourse && pCourse->m_TeeOffFacingLeft[hole] ? 0 : 1, false);
  } else {
    if (K::IsChallenge() && bFlag) pPlob->SetFacing(flag.x > at.x ? 1 : 0, false);
    SetCurrentClub(SurfaceDefaultClub(pPlob), true);
  }
  const uint32_t golfType = K::RuvaGameType();
  // On the green the facing chosen above is replaced. Campaign games turn the creature towards the
  // first computer creature found, or towards x = 0 if there is none; the other types turn it
  // towards the flag, if one is up.
  if (golfType <= K::kStandard && SurfaceKind(pPlob) == CollisionMan::kGreen) {
    if (golfType != K::kCampaign) {
      if (bFlag) pPlob->SetFacing(flag.x > at.x ? 1 : 0, false);
    } else {
      float x = 0.0f;
      CreaturesService* pPlobs = CreaturesService::Running();
      for (uint32_t i = 0; pPlobs && i < pPlobs->GetNumPlobs(); ++i) {
        Plob* p = pPlobs->GetPlob(i);
        if (p && p->IsAI()) {
          x = p->GetPosition().x;
          break;
        }
      }
      pPlob->SetFacing(x > at.x ? 1 : 0, false);
    }
  }
}

// Without a surface to ask, the answer is no club, and SurfaceKind falls back to fairway, so a
// missing course never counts as green.
uint32_t TurnLogic::SurfaceDefaultClub(const Plob* pPlob) {
  ICollisions::Surface surface;
  return SurfaceUnder(pPlob, surface) ? surface.defaultClub : kClubNone;
}

uint32_t TurnLogic::SurfaceKind(const Plob* pPlob) {
  ICollisions::Surface surface;
  return SurfaceUnder(pPlob, surface) ? surface.kind : CollisionMan::kFairway;
}

void TurnLogic::UpdateMain_HotSeat() {
  // The timer stands still while the targets of a skill shot are opening, but only in challenge
  // stages -1 and 1.
  const bool bSkillShotOpening = K::RuvaGameType() == K::kSkillShot &&
                                 (m_iChallengeStage == -1 || m_iChallengeStage == 1) &&
                                 g_Hazards->AreSkillShotTargetsOpening();
  if (!bSkillShotOpening) UpdateCurrentTimer();
  TrackCurrentPlob();
  const uint32_t golfType = K::RuvaGameType();
  if (golfType == K::kChipIn) {
    StartMain_InTurn_Once_Only();
    return;
  }
  if (golfType == K::kSkillShot) {
    if (!g_Hazards->AreSkillShotTargetsOpening()) StartMain_InTurn_Once_Only();
    return;
  }
  Plob* pPlob = CurrentPlob();
  // Standard games leave the hot seat only through input. In a networked
  // match a team whose peer has left gives none: its hot seat goes on into
  // the turn, where its creature surrenders.
  if (golfType == K::kStandard) {
    if (pPlob && g_Network->IsMatchActive() && !g_Network->IsTeamPresent(pPlob->m_uTeam)) StartMain_InTurn_Once_Only();
    return;
  }
  // The remaining types begin the turn when their hot seat time has run out, or at once when the
  // creature's turn is already over, the game is untimed, a practice range is in use or the
  // single-player mode is 5.
  const bool bTurnOver = pPlob && (pPlob->m_uFlags & Plob::kFlagTurnOver);
  if (bTurnOver || IsUntimed() || g_PracticeRange->HasPracticeRange() || m_uTurnTimer == 0 ||
      K::SinglePlayerMode() == 5)
    StartMain_InTurn_Once_Only();
}

void TurnLogic::SelectAvailableWeapon() {
  CreaturesService* pPlobs = CreaturesService::Running();
  Plob* pPlob = CurrentPlob();
  if (!pPlobs || !pPlob) return;
  // Without a weapon manager nothing says the selection cannot fire.
  WeaponsService* pWeapons = WeaponsService::Running();
  // A selection that can still fire is applied again and kept. Otherwise the ids are tried in
  // rising order until one is accepted, which makes the lowest usable id win.
  if (!pWeapons || pWeapons->CurrentPlobCanFire(pPlob->m_uSelected)) {
    pPlobs->SetPendingWeaponUtility((int32_t)pPlob->m_uSelected);
    pPlobs->ApplyPendingWeaponUtility();
    return;
  }
  for (uint32_t id = 0; id < kNumWeaponIds; ++id) {
    if (IsSkippedWeapon(id)) continue;
    pPlobs->SetPendingWeaponUtility((int32_t)id);
    if (pPlobs->ApplyPendingWeaponUtility()) return;
  }
  // Nothing else was accepted, so the creature is left with the choice to skip its go.
  pPlobs->SetPendingWeaponUtility((int32_t)kSkipGo);
  pPlobs->ApplyPendingWeaponUtility();
}

// Enters the turn from the hot seat and gives it its time. StartMain_InTurn by itself resets the
// turn's state but leaves the timer running, so entering through this method again would hand out
// a fresh turn time.
void TurnLogic::StartMain_InTurn_Once_Only() {
  StartMain_InTurn();
  Camera::SetCameraZoomHack(false);
  const SchemeData* pScheme = K::Scheme();
  const uint32_t golfType = K::RuvaGameType();
  if (TakesSchemeTimes()) {
    uint32_t seconds = pScheme ? pScheme->GetTurnTime() : 0;
    if (golfType == K::kChipIn) seconds = ChallengeTime(K::kChipIn);
    if (golfType == K::kKeepieUppies) seconds = kKeepieUppiesTurnTime;
    const uint32_t winCondition = pScheme ? pScheme->GetWinCondition() : 0;
    // Here the turn may not outlast the round. With 42700 ms of round left and a turn of 60 s, the
    // round time becomes 42000 and the timer 41 s, which GetCurrentTimer reports as 42 because it
    // adds 1. At 1 s or less the timer is 0, since subtracting would give a negative number to the
    // unsigned cast.
    if (winCondition == 5 || winCondition == 6) {
      const float roundSeconds = std::floor(m_fRoundTime / 1000.0f);
      const float smaller = roundSeconds < (float)seconds ? roundSeconds : (float)seconds;
      m_fRoundTime = roundSeconds * 1000.0f;
      SetTurnTimerSeconds(smaller > 1.0f ? (uint32_t)(smaller - 1.0f) : 0);
    } else {
      SetTurnTimerSeconds(seconds);
    }
    // Has to come last: it overwrites the timers just set with the placeholder 1.
    if (seconds == 0) MakeUntimed();
  }
  Plob* pPlob = CurrentPlob();
  const bool bIdleHuman = pPlob && !pPlob->IsAI() && pPlob->m_eState == Plob::Idle;
  if (pPlob && IsTargetedWeapon(pPlob->m_uWeapon) && bIdleHuman)
    m_uFlags |= kFlagTargetPending;
  else
    m_uFlags &= ~kFlagTargetPending;
  // Runs the first turn step in this same update rather than one update later.
  UpdateMain_InTurn();
}

void TurnLogic::StartMain_InTurn() {
  m_eMainState = InTurn;
  m_uSubState = 0;
  TrackCurrentPlob();
  m_uIdleTime = 0;
  const uint32_t turnTime = K::SchemeTurnTime();
  // A random moment within the turn: with 45 s it lies between 0 and 45000 ms. Without a turn time
  // nothing is drawn and the old value stays.
  if (turnTime != 0) m_uImpatienceTime = (uint32_t)(LogicRandom() * (float)(turnTime * 1000u));
  // Speeches, countdown loop and ticks play once per flag or count, so these are cleared together
  // with m_uTicksPlayed to let the next countdown sound in full.
  m_uFlags &= ~(kFlagBoredSpeech | kFlag15SecondSpeech | kFlag5SecondSpeech | kFlagCountdownLoop | kFlagCountdownTick |
                kFlagIdle2Seconds);
  StopCountdownTimerSounds();
  m_uTicksPlayed = 0;
  // The pop precedes the switches below so that they act on the turn's own HUD state and not on
  // the one pushed for the hot seat.
  if (m_uFlags & kFlagHudPushed) {
    g_Hud->PopHudState();
    m_uFlags &= ~kFlagHudPushed;
  }
  WeaponsService* pWeapons = WeaponsService::Running();
  if (!IsUntimed() && !(pWeapons && pWeapons->GetWeaponHasFired())) PlayEvents::CommentaryNumber(20);
  const uint32_t golfType = K::RuvaGameType();
  Hud(kHudTimer, K::IsChallenge());
  for (uint32_t c : {kHudWind, kHudPowerBar, kHudTracker, kHudCommentary, kHudBallControl, kHudHoleInfo, kHudClubBag})
    Hud(c, true);
  Hud(kHudScore, golfType != K::kStandard);
  Hud(kHudReplayPrompt, golfType <= K::kStandard);
  Hud(kHudHelp, false);
  Hud(kHudHotSeatBanner, false);
  if (Weapon* pHeld = pWeapons ? pWeapons->GetWeapon() : nullptr) pHeld->ShowReticle();
  if (m_uTurnCounter == 1 && CommonGameData::c_pTheInstance) {
    const XString intro = CommonGameData::GetIntroText();
    if (!intro.IsEmpty()) PlayEvents::Commentary(intro);
  }
}

// ---- Timers and sounds ----------------------------------------------------

void TurnLogic::SetTurnTimerSeconds(uint32_t seconds) {
  const uint32_t ms = seconds * 1000u;
  // An untimed challenge still shows and counts its limit, so it gets the real milliseconds. Any
  // other untimed game gets the placeholder 1 in both timers, as in MakeUntimed.
  if (IsUntimed()) {
    m_uTurnTimer = K::IsChallenge() ? ms : 1;
    if (!K::IsChallenge()) m_fRoundTime = 1.0f;
    return;
  }
  m_uTurnTimer = ms;
  // Both clocks move to whole seconds, in opposite directions: 83450 ms of round time becomes
  // 83000, while 12300 ms of true round time becomes 13000.
  m_fRoundTime = std::floor(m_fRoundTime / 1000.0f) * 1000.0f;
  m_fTrueRoundTime = std::ceil(m_fTrueRoundTime / 1000.0f) * 1000.0f;
}

float TurnLogic::GetCurrentTimer() const {
  if (IsUntimed() && K::RuvaGameType() <= K::kStandard) return kUntimed;
  // The added second makes the whole part the number of seconds begun: 4200 ms gives 5.2, read as
  // 5. A timer at 0 therefore gives 1, not 0.
  return (float)m_uTurnTimer / 1000.0f + 1.0f;
}

void TurnLogic::UpdateCurrentTimer() {
  // The timers are unsigned, so a step larger than what is left has to stop at 0 instead of
  // wrapping to a huge time.
  const auto countDown = [this]() { m_uTurnTimer = m_uTurnTimer > kStep ? m_uTurnTimer - kStep : 0; };
  if (K::SinglePlayerMode() == 5) {
    if (m_eMainState == HotSeat) countDown();
    return;
  }
  // Keepie-uppies freezes its clock while an interactive object runs.
  if (K::RuvaGameType() == K::kKeepieUppies && g_Hazards->IsInteractiveObjectRunning()) return;
  if (!IsUntimed()) {
    countDown();
    // The hot seat uses up only the turn timer. Round time, true round time and the human play
    // times move only outside it.
    if (m_eMainState == HotSeat) return;
    if (K::LogicType() == K::kLogicSurvival)
      m_fRoundTime += (float)kStep;
    else
      m_fRoundTime = m_fRoundTime > (float)kStep ? m_fRoundTime - (float)kStep : 0.0f;
    Plob* pPlob = CurrentPlob();
    if (pPlob && !pPlob->IsAI() && CommonGameData::c_pTheInstance) {
      CommonGameData::c_pTheInstance->m_nKillTimer += kStep;
      CommonGameData::c_pTheInstance->m_nHumanTime += kStep;
    }
    // The true round time counts up in each kind of timed game, but pauses during replay step 5.
    if (m_uReplayStep != 5) m_fTrueRoundTime += (float)kStep;
    return;
  }
  if (!K::IsChallenge()) return;
  // Untimed challenges also charge the current team's own clock, except during InTurn and in
  // keepie-uppies, while the turn timer goes down in either case.
  if (m_eMainState != InTurn && K::RuvaGameType() != K::kKeepieUppies && TeamLogic::c_pTheInstance)
    TeamLogic::c_pTheInstance->UpdateCurrentTeamTimer();
  countDown();
}

// Works from the seconds left, with each flag letting its sound start once. The else-if chain
// starts at most one of the three per call: entered with 4 s left, it gives the 15-second speech,
// then the loop, then the 5-second speech on successive calls. An untimed game gets a value far
// above each limit and stays silent.
void TurnLogic::PlayCountdownTimerSounds() {
  float seconds = 0.0f;
  const uint32_t golfType = K::RuvaGameType();
  if (golfType == K::kChipIn)
    seconds = m_fRoundTime / 1000.0f;
  else if (golfType == K::kKeepieUppies)
    return;
  else if (IsUntimed() && !K::IsChallenge())
    seconds = 99998.0f;
  else
    seconds = (float)m_uTurnTimer / 1000.0f;
  Plob* pPlob = CurrentPlob();
  if (seconds < 15.0f && !(m_uFlags & kFlag15SecondSpeech)) {
    SayFromList(pPlob, 6);
    m_uFlags |= kFlag15SecondSpeech;
  } else if (seconds <= 10.0f && !(m_uFlags & kFlagCountdownLoop)) {
    if (BaseSound* pLoop = m_pSounds[kSoundCountdownLoop]) pLoop->Play(false);
    m_uFlags |= kFlagCountdownLoop;
  } else if (seconds <= 5.0f && !(m_uFlags & kFlag5SecondSpeech)) {
    SayFromList(pPlob, 20);
    m_uFlags |= kFlag5SecondSpeech;
  }
  // The limit falls by one with each tick, so ticks come at 5, 4, 3, 2 and 1 s. After the fifth
  // the limit is 0, and the test against 0 prevents a tick at the very end.
  if (seconds <= 5.0f - (float)m_uTicksPlayed && seconds != 0.0f) {
    if (BaseSound* pTick = m_pSounds[kSoundCountdownTick]) pTick->Play(true);
    ++m_uTicksPlayed;
    m_uFlags |= kFlagCountdownTick;
  }
}

void TurnLogic::StopCountdownTimerSounds() {
  for (uint32_t i : {kSoundCountdownLoop, kSoundCountdownTick})
    if (BaseSound* p = m_pSounds[i])
      if (p->IsPlaying()) p->Stop();
}

// Leaves the hot seat's or turn's presentation behind: the countdown falls silent and a pushed HUD
// state is popped once, the flag making a repeated call harmless.
void TurnLogic::DisenpushifyHudState() {
  StopCountdownTimerSounds();
  if (m_uFlags & kFlagHudPushed) {
    g_Hud->PopHudState();
    m_uFlags &= ~kFlagHudPushed;
  }
}

void TurnLogic::AddPlobDamage(int32_t amount, bool bOwn) {
  if (bOwn)
    m_iOwnDamage += amount;
  else
    m_iOtherDamage += amount;
}

void TurnLogic::RestartPlobNames() {
  for (uint32_t i = 0; i < PlobMan::kMaxPlobs; ++i) g_Hud->EnablePlobNameTags(i);
}

// ---- Snapshot -------------------------------------------------------------

uint32_t TurnLogic::GetDataSize() { return kRecordSize + TaskObject::GetDataSize(); }

// The order of these writes is the format. RestoreFrom reads 17 words, 11 pad words, the axes, the
// mouse values and 8 words by position, so a new field changes its array sizes, its indexes and
// kRecordSize together. The physical pad, the sounds and the replay step are not carried. The
// result is the number of bytes written.
uint32_t TurnLogic::SnapshotTo(SnapshotWriter& out) {
  uint32_t n = out.PutU32(m_eMainState);
  n += out.PutU32(m_uSubState);
  n += out.PutU32(m_uDamageStep);
  n += out.PutU32(m_uLastTime);
  n += out.PutU32(m_uReserved1);
  n += out.PutFloat(m_fWind);
  n += out.PutU32(m_uReserved2);
  n += out.PutFloat(m_fRoundTime);
  n += out.PutS32(m_iOwnDamage);
  n += out.PutS32(m_iOtherDamage);
  n += out.PutU32(m_uTurnTimer);
  n += out.PutU32(m_uPlayerId);
  n += out.PutS32(m_iCurrentPlob);
  n += out.PutS32(m_iFirstNewlyKilled);
  n += out.PutU32(m_uTurnCounter);
  n += out.PutU32(m_uIdleTime);
  n += out.PutU32(m_uImpatienceTime);
  const GamePad& pad = m_VirtualPad;
  const uint32_t padWords[11] = {pad.m_uLast,     pad.m_uHeld,      pad.m_uReleased, pad.m_uPressed,
                                 pad.m_uLatched,  pad.m_uLast2,     pad.m_uHeld2,    pad.m_uPressed2,
                                 pad.m_uLatched2, pad.m_uReleased2, pad.m_uStamp};
  for (uint32_t w : padWords) n += out.PutU32(w);
  for (int8_t axis : pad.m_Axes) n += out.PutU8((uint8_t)axis);
  n += out.PutS16(pad.m_nMouseX);
  n += out.PutS16(pad.m_nMouseY);
  n += out.PutU8((uint8_t)pad.m_nMouseDX);
  n += out.PutU8((uint8_t)pad.m_nMouseDY);
  n += out.PutU32(m_uSettleDeadline);
  n += out.PutU32(m_uTurnsSinceCrate);
  n += out.PutU32(m_uDrownedOther);
  n += out.PutU32(m_uDrownedOwn);
  n += out.PutFloat(m_fTrueRoundTime);
  n += out.PutU32(m_uCollisionAreas);
  n += out.PutS32(m_iChallengeStage);
  n += out.PutU32(m_uFlags);
  return n + TaskObject::SnapshotTo(out);
}

uint32_t TurnLogic::RestoreFrom(SnapshotReader& in) {
  uint32_t head[17];
  uint32_t pad[11];
  uint8_t axes[VPadStatus::kNumAxes];
  uint16_t mouse[2];
  uint8_t mouseDelta[2];
  uint32_t tail[8];
  uint32_t n = 0;
  // Everything is read into locals first, so the members change only after the checks have passed.
  for (uint32_t& w : head) n += in.GetU32(w);
  for (uint32_t& w : pad) n += in.GetU32(w);
  for (uint8_t& a : axes) n += in.GetU8(a);
  for (uint16_t& m : mouse) n += in.GetU16(m);
  for (uint8_t& m : mouseDelta) n += in.GetU8(m);
  for (uint32_t& w : tail) n += in.GetU32(w);
  const uint32_t state = head[0], damageStep = head[2];
  const int32_t plob = (int32_t)head[12];
  // Limits the state to values the machine can hold, the damage step to 2, 3 or 5, and the
  // creature to -1 for none or an id below kMaxPlobs. A creature id equal to kMaxPlobs is already
  // refused.
  const bool bStateOk = state <= EndEvents && state != 23;
  const bool bStepOk = damageStep == 2 || damageStep == 3 || damageStep == 5;
  const bool bPlobOk = plob >= -1 && plob < (int32_t)PlobMan::kMaxPlobs;
  if (!bStateOk || !bStepOk || !bPlobOk) {
    g_PlobsVAZ_LogContext.Error().PrintF("TurnLogic: snapshot refused (state %u, damage step %u, creature %d)\n",
                                         (unsigned)state, (unsigned)damageStep, (int)plob);
    in.Fail();
  }
  n += TaskObject::RestoreFrom(in);
  // A reader that is not applying, or has failed here or in the base class, leaves the members
  // above the base class as they were; the byte count is still returned.
  if (!in.IsApplying() || in.IsFailed()) return n;
  // Copies the bits, since a cast would convert the integer's value instead of recovering the
  // float that was written.
  const auto asFloat = [](uint32_t w) {
    float f;
    static_assert(sizeof f == sizeof w);
    __builtin_memcpy(&f, &w, sizeof f);
    return f;
  };
  m_eMainState = head[0];
  m_uSubState = head[1];
  m_uDamageStep = head[2];
  m_uLastTime = head[3];
  m_uReserved1 = head[4];
  m_fWind = asFloat(head[5]);
  m_uReserved2 = head[6];
  m_fRoundTime = asFloat(head[7]);
  m_iOwnDamage = (int32_t)head[8];
  m_iOtherDamage = (int32_t)head[9];
  m_uTurnTimer = head[10];
  m_uPlayerId = head[11];
  m_iCurrentPlob = (int32_t)head[12];
  m_iFirstNewlyKilled = (int32_t)head[13];
  m_uTurnCounter = head[14];
  m_uIdleTime = head[15];
  m_uImpatienceTime = head[16];
  GamePad& p = m_VirtualPad;
  // Must list the pad's words in the same order as padWords in SnapshotTo; a swap would go
  // unnoticed, as the words have the same size.
  uint32_t* padWords[11] = {&p.m_uLast,  &p.m_uHeld,     &p.m_uReleased, &p.m_uPressed,   &p.m_uLatched, &p.m_uLast2,
                            &p.m_uHeld2, &p.m_uPressed2, &p.m_uLatched2, &p.m_uReleased2, &p.m_uStamp};
  for (uint32_t i = 0; i < 11; ++i) *padWords[i] = pad[i];
  for (uint32_t i = 0; i < VPadStatus::kNumAxes; ++i) p.m_Axes[i] = (int8_t)axes[i];
  p.m_nMouseX = (int16_t)mouse[0];
  p.m_nMouseY = (int16_t)mouse[1];
  p.m_nMouseDX = (int8_t)mouseDelta[0];
  p.m_nMouseDY = (int8_t)mouseDelta[1];
  m_uSettleDeadline = tail[0];
  m_uTurnsSinceCrate = tail[1];
  m_uDrownedOther = tail[2];
  m_uDrownedOwn = tail[3];
  m_fTrueRoundTime = asFloat(tail[4]);
  m_uCollisionAreas = tail[5];
  m_iChallengeStage = (int32_t)tail[6];
  m_uFlags = tail[7];
  return n;
}

void TurnLogic::PostRestoreSnapshot() {
  // Tests the flag as just restored, so the bonus scores are reset only when the snapshot dates
  // from before the first turn.
  if ((m_uFlags & kFlagNoTurnYet) && CommonGameData::c_pTheInstance) CommonGameData::c_pTheInstance->ResetBonusScores();
}
