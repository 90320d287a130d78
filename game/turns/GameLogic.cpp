/*
 * Takes a game from the choice of landscape into play. Initialize creates the landscape managers
 * and, where wanted, a set-up screen; LogicUpdate waits for that screen and then calls StartGame,
 * which creates the remaining managers according to GameKind and enters kState_InGame. Managers
 * are initialised and attached as child tasks through AddManager. The round tallies kept here
 * decide IsMatchWon in ordinary games and travel in the snapshot with the state.
 */
#include "turns/GameLogic.h"

#include "XApp/SSRandom.h"
#include "XApp/TaskManager.h"
#include "XBase/XTextStream.h"
#include "XBase/ZymClock.h"
#include "ZymHelp/ZymAppBase.h"
#include "base/PlobsVAZUnit.h"
#include "battle/api/IPracticeRange.h"
#include "camera/CameraMan.h"
#include "camera/RuvaCamera.h"
#include "core/GameOptions.h"
#include "creatures/PlobMan.h"
#include "data/CommonGameData.h"
#include "data/LandRefData.h"
#include "data/SchemeData.h"
#include "flow/api/IGameFlow.h"
#include "input/GameInputService.h"
#include "landscape/LandscapeMan.h"
#include "landscape/LandscapeService.h"
#include "online/api/INetwork.h"
#include "screens/api/ISetUpScreens.h"
#include "sound/SoundService.h"
#include "tasks/ClassFactory.h"
#include "tasks/SafeArea.h"
#include "tasks/SnapshotReader.h"
#include "tasks/SnapshotWriter.h"
#include "tasks/TaskMan.h"
#include "turns/GameKind.h"
#include "turns/TurnLogic.h"
#include "tutorials/api/ITutorials.h"

ZYM_DEFINE_CLASS_FULL(GameLogic, XEntityClass, BaseEntity, PlobsVAZ, kCategory_Entity, 0, nullptr, 0x6A1C93E5, 0x2B7F,
                      0x4D08, 0xA61E, 0x3F92C07B5E14);
ZYM_INTERFACE_MAP(GameLogic, ZYM_INTERFACE(IXSerializable));

GameLogic* GameLogic::c_pTheInstance = nullptr;

namespace {

// Theme resource groups: every group, and every group but group 4.
constexpr uint32_t kAllThemeGroups = 0xFFFFFFFFu;
// Clears bit 4, value 0x10, from the full mask: 0xFF - 0x10 = 0xEF in the lowest byte.
constexpr uint32_t kGameThemeGroups = 0xFFFFFFEFu;
// The game's own sound banks, loaded once per game logic.
constexpr uint32_t kTimerSoundBank = 18;
constexpr uint32_t kWindSoundBank = 19;

}  // namespace

GameLogic::GameLogic() { c_pTheInstance = this; }

GameLogic::~GameLogic() {
  // A game logic constructed later may have taken the pointer over, and must then keep it.
  if (c_pTheInstance == this) c_pTheInstance = nullptr;
}

void GameLogic::Initialize() {
  TaskObject::Initialize();
  for (auto& tally : m_Tallies)
    for (uint32_t& w : tally) w = 0;
  StartLandscapeSelect();
  m_bSpeechBanksLoaded = 0;
}

// Initialises the task before it joins the task tree. Null passes straight through, so a class
// that the factory cannot make is skipped without stopping the set-up.
TaskObject* GameLogic::AddManager(TaskObject* pTask) {
  if (!pTask) return nullptr;
  pTask->Initialize();
  if (TaskMan::c_pTheInstance) TaskMan::c_pTheInstance->AddChild(this, pTask);
  return pTask;
}

TaskObject* GameLogic::CreateManager(const char* pClassName) {
  ZymPtr<TaskObject> pTask;
  // Attach takes over the reference that the factory hands out; the returned plain pointer holds
  // none of its own.
  pTask.Attach(ClassFactory::CreateTask(pClassName));
  return AddManager(pTask);
}

void GameLogic::StartLandscapeSelect() {
  m_bLandscapeSetUpWanted = 0;
  LandRefData* pLand = CommonGameData::c_pTheInstance ? CommonGameData::GetLandRefData() : nullptr;
  const bool bNetMatch = g_Network->IsMatchActive();
  // Applies to local games outside the single-player modes, unless the type is already
  // kLandRefType_QuickRand or the golf type is 2 (kStandard). It is settled before the landscape
  // managers below are created.
  if (pLand && !bNetMatch && GameKind::SinglePlayerMode() == 0 && pLand->GetLandscapeType() != kLandRefType_QuickRand &&
      GameKind::RuvaGameType() != 2)
    CommonGameData::SetLandscapeType(kLandRefType_ElectRand);
  CreateManager("ActivityMan");
  CreateManager("CollisionMan");
  CreateManager("LandscapeMan");
  // The background manager sets up the theme's backdrop and water when it
  // starts.
  CreateManager("BackgroundMan");
  // The camera manager takes the application's game camera when it starts.
  CreateManager("CameraMan");
  m_uState = kState_ChoosingLandscape;
  if (pLand) {
    // These overrides run in order and a later one wins. A loaded replay with scheme type 2,
    // outside single-player mode 5, first gets kLandRefType_FixedRand and then, unless the type
    // reads kLandRefType_ImageFull, kLandRefType_MaskChooseTheme.
    if (GameOptions::GetLoadReplay()) CommonGameData::SetLandscapeType(kLandRefType_FixedRand);
    const uint32_t schemeType = GameKind::SchemeGameType();
    if (schemeType == 1 || schemeType == 4) CommonGameData::SetLandscapeType(kLandRefType_FixedRand);
    if (schemeType == 2 && GameKind::SinglePlayerMode() != 5 && pLand->GetLandscapeType() != kLandRefType_ImageFull)
      CommonGameData::SetLandscapeType(kLandRefType_MaskChooseTheme);
    // The type is read again here because the overrides above may have changed it. Only the quick
    // random type takes a new seed from the system time; types not listed go without the set-up
    // screen.
    switch (pLand->GetLandscapeType()) {
      case kLandRefType_QuickRand:
        CommonGameData::SetLandscapeSeed(ZymGetSystemTime());
        m_bLandscapeSetUpWanted = 1;
        break;
      case kLandRefType_ElectRand:
      case kLandRefType_FixedRand:
      case kLandRefType_MaskChooseTheme:
        m_bLandscapeSetUpWanted = 1;
        break;
      default:
        break;
    }
  }
  // A networked match wants the set-up whatever the landscape type, and even without landscape
  // data.
  if (bNetMatch) m_bLandscapeSetUpWanted = 1;
  if (m_bLandscapeSetUpWanted) {
    m_pLandscapeSetUp = nullptr;
    m_pLandscapeSetUp.Attach(ClassFactory::CreateTask("LandscapeScreenWrapper"));
    AddManager(m_pLandscapeSetUp);
    // The set-up is shown over the loaded landscape.
    g_Flow->HideLoadingIcon();
  }
}

int32_t GameLogic::LogicUpdate(uint32_t) {
  // Once StartGame has set kState_InGame this returns at once, so the game is not started a second
  // time.
  if (m_uState != kState_ChoosingLandscape) return 16;
  // The wait needs an existing screen: if the factory returned none, the game starts on this
  // update instead of waiting for ever.
  if (m_bLandscapeSetUpWanted && m_pLandscapeSetUp && !g_SetUpScreens->IsLandscapeSetUpDone(m_pLandscapeSetUp))
    return 16;
  if (m_pLandscapeSetUp) {
    // The screen leaves the task tree before StartGame adds the game's own managers.
    if (TaskMan::c_pTheInstance) TaskMan::c_pTheInstance->KillChild(this, m_pLandscapeSetUp);
    m_pLandscapeSetUp = nullptr;
  }
  StartGame();
  return 16;
}

void GameLogic::StartGame() {
  // Paired with SafeAreaEnd near the end of this method. There is no early return in between, and
  // one added there would leave the safe area open.
  SafeAreaStart();
  if (TaskMan::c_pTheInstance) {
    // Both clocks restart at 0, so time spent in the landscape set-up does not count towards the
    // game.
    TaskMan::c_pTheInstance->m_uGameClock = 0;
    TaskMan::c_pTheInstance->m_uGraphicClock = 0;
  }
  // The peers of a networked match leave the landscape set-up after
  // different numbers of steps: each starts the game's logic random stream
  // afresh from the game's seed, which the host handed out with the game
  // data, so that the game begins alike on every peer.
  // The safe area has set the scheduler idle: the seeding runs as the
  // timed update it is part of.
  if (g_Network->IsMatchActive() && CommonGameData::c_pTheInstance) {
    // The phase is swapped only around the seeding and put back directly afterwards.
    const uint32_t saved = TaskManager::g_TaskManagerUpdateTypeShadow;
    TaskManager::g_TaskManagerUpdateTypeShadow = TaskManager::kPhaseTimedUpdate;
    XApp::SSRCreateLogicalState(CommonGameData::c_pTheInstance->GetGameData().m_nRandomSeed);
    TaskManager::g_TaskManagerUpdateTypeShadow = saved;
    // The backdrop ran through the set-up as well: its spots and clips
    // start afresh with the game's clock.
    LandscapeService::Instance().ResetBackgroundAnims();
  }
  if (RuvaCamera* pCamera = CameraMan::GetTheCamera()) pCamera->SetZoomLevelIndex(0);
  // The landscape draws from its own copy: there is no separate video
  // memory to copy it to here.
  LandscapeService::Instance().LoadThemeResources(kGameThemeGroups);
  if (!m_bSpeechBanksLoaded) {
    if (SoundService* pSound = SoundService::Running()) {
      pSound->LoadSpeechBanks();
      pSound->LoadBank(kTimerSoundBank, false, nullptr);
      pSound->LoadBank(kWindSoundBank, false, nullptr);
    }
    // Set even when no sound service runs, so loading is not tried again until CleanUp or
    // Initialize clears the flag.
    m_bSpeechBanksLoaded = 1;
  }
  // The managers' set-up draws from the logic stream (the teams' order of
  // play), which only logic phases may touch; the safe area has set the
  // scheduler idle, so their creation runs as the timed update it was
  // called from.
  const uint32_t savedPhase = TaskManager::g_TaskManagerUpdateTypeShadow;
  // Everything created until savedPhase is put back runs under this phase, so a new manager whose
  // set-up draws logic random numbers belongs inside this span. Because the stream is shared,
  // changing the order of creation can change what each manager draws.
  TaskManager::g_TaskManagerUpdateTypeShadow = TaskManager::kPhaseTimedUpdate;
  CreateManager("ExitPointMan");
  AddManager(ZymPtr<PlobMan>(ZymCreate<PlobMan>()));
  CreateManager("WeaponMan");
  CreateManager("StatsMan");
  CreateManager("CrateMan");
  CreateManager("ExplosionMan");
  const uint32_t logicType = GameKind::LogicType();
  // Types 0, 2, 3 and 4 all play with the ordinary turn logic. Type 1, training, picks a tutorial
  // instead.
  switch (logicType) {
    case 0:
    case 2:
    case 3:
    case 4:
      AddManager(ZymPtr<TurnLogic>(ZymCreate<TurnLogic>()));
      break;
    case 1: {
      const LandRefData* pLand = CommonGameData::c_pTheInstance ? CommonGameData::GetLandRefData() : nullptr;
      // In training the landscape seed selects the tutorial: 0, 1 and 2000 have classes of their
      // own, and another value such as 7 gets BaseTutorial. Missing landscape data counts as seed
      // 0 and so gives Tutorial1. Only 2000 creates a turn logic as well.
      const uint32_t seed = pLand ? pLand->GetLandscapeSeed() : 0;
      if (seed == 0) {
        CreateManager("Tutorial1");
      } else if (seed == 1) {
        CreateManager("Tutorial2");
      } else if (seed == 2000) {
        CreateManager("Tutorial3");
        AddManager(ZymPtr<TurnLogic>(ZymCreate<TurnLogic>()));
      } else {
        CreateManager("BaseTutorial");
      }
      break;
    }
    default:
      break;
  }
  if (logicType == 4) {
    const uint32_t golfType = GameKind::RuvaGameType();
    // By GameKind's values these are kCareer, kStandard, kChipIn and kTargets. The remaining golf
    // types go without a flag manager but still get the managers below.
    if (golfType == 1 || golfType == 2 || golfType == 5 || golfType == 6) CreateManager("RuvaFlagMan");
    CreateManager("HazardsMan");
    CreateManager("PowerSwitchMan");
    CreateManager("IncidentalsMan");
    CreateManager("CheckpointMan");
    CreateManager("EventsManager");
    CreateManager("EventsSFX");
    CreateManager("InteractiveObjMan");
    CreateManager("RuvaScoringMan");
  }
  if (GameKind::SinglePlayerMode() == 7) CreateManager("FiringRange");
  CreateManager("TargetMan");
  CreateManager("HudMan2");
  // Ends the span opened before ExitPointMan was created; what follows runs under the phase the
  // safe area had set.
  TaskManager::g_TaskManagerUpdateTypeShadow = savedPhase;
  const SchemeData* pScheme = GameKind::Scheme();
  const bool bMultiplayerGolf = logicType == 4 && GameKind::SinglePlayerMode() == 0;
  if (bMultiplayerGolf || (pScheme && pScheme->GetLandscapeIndestructible()))
    if (LandscapeService* pLand = LandscapeService::Running()) {
      BaseLandscape& land = *pLand->GetLandscape();
      // The bit is added to the flags already set, so the landscape's other flags survive.
      land.SetFlags(land.GetFlags() | BaseLandscape::kFlagNoCut);
    }
  if (SoundService* pSound = SoundService::Running()) pSound->PlayMusic();
  LandscapeService::Instance().PlayThemeAmbience();
  if (GameInputService* pReplay = GameInputService::Replays()) {
    // Taken once the managers exist and before replaying or recording begins, so the snapshot can
    // cover the whole set of tasks. A loaded replay takes precedence over recording, and training
    // games are not recorded.
    pReplay->CreateReplaySnapshot(0);
    if (GameOptions::GetLoadReplay())
      pReplay->StartReplaying();
    else if (logicType != 1)
      pReplay->StartReplayRecording(true);
  }
  // From here on LogicUpdate has nothing left to do.
  m_uState = kState_InGame;
  g_Flow->HideLoadingIcon();
  if (SoundService* pSound = SoundService::Running()) pSound->FreezeBankLoading(false);
  SafeAreaEnd();
  if (GameKind::SinglePlayerMode() == 1) g_SetUpScreens->MarkQuickGameEntered();
  g_SetUpScreens->SetReturnedAfterGame();
}

void GameLogic::ProcessInput(uint32_t time, uint32_t mask, uint32_t player) {
  // Forces the bit of value 4 on for all the receivers below, so a mask of 1 arrives as 5. A
  // suspended turn logic gets no input, but the tutorial and the practice range are still offered
  // it.
  mask |= 4;
  if (TurnLogic* pTurn = TurnLogic::c_pTheInstance)
    if (!pTurn->IsSuspended()) pTurn->ProcessInput(time, mask, player);
  g_Tutorials->ForwardInputToTutorial(time, mask, player);
  g_PracticeRange->ForwardInputToPracticeRange(time, mask, player);
}

void GameLogic::CleanUp() {
  if (SoundService* pSound = SoundService::Running()) {
    // While bank loading is frozen the theme resources stay loaded. Otherwise all groups go,
    // including group 4, which StartGame leaves out of its own load.
    if (!pSound->IsBankLoadingFrozen()) LandscapeService::Instance().UnloadThemeResources(kAllThemeGroups);
    pSound->FreeBank(kTimerSoundBank);
    pSound->FreeBank(kWindSoundBank);
    pSound->FreeSpeechBanks();
  }
  // Lets a later StartGame load again the banks freed here.
  m_bSpeechBanksLoaded = 0;
}

bool GameLogic::IsMatchWon() {
  const uint32_t mode = GameKind::SinglePlayerMode();
  // Modes 2 to 8 count as won without a look at the tallies. Beyond them, only logic type 0 with a
  // game logic present can be won.
  if (mode >= 2 && mode <= 8) return true;
  if (GameKind::LogicType() != 0 || !c_pTheInstance) return false;
  const SchemeData* pScheme = GameKind::Scheme();
  const uint32_t rounds = pScheme ? pScheme->GetRoundsToWin() : 0;
  const uint32_t slots = CommonGameData::GetGameSlotCount();
  // The second bound keeps the index inside m_Tallies should the game report more slots than the
  // array has. With two rounds to win and tallies of 1 and 2, the second slot ends the search with
  // true.
  for (uint32_t s = 0; s < slots && s < kNumSlots; ++s)
    if (c_pTheInstance->m_Tallies[s][kTally_Won] >= rounds) return true;
  return false;
}

// The first source with an answer wins: practice range, turn logic, then tutorial. A tutorial that
// runs with a turn logic therefore gets the turn logic's wind.
float GameLogic::GetWindSpeed() {
  float wind = 0.0f;
  if (g_PracticeRange->GetPracticeRangeWind(wind)) return wind;
  if (TurnLogic::c_pTheInstance) return TurnLogic::c_pTheInstance->GetWind();
  if (g_Tutorials->GetTutorialWind(wind)) return wind;
  // Returns a literal zero, so nothing that a refusing source may have left in the variable is
  // passed on.
  return 0.0f;
}

void GameLogic::SetSlowMo(bool bOn) {
  m_bSlowMo = bOn ? 1 : 0;
  float scale = m_fSlowMoScale;
  if (!bOn) {
    // Leaving slow motion during a replay goes back to the replay's own scale, not to normal
    // speed.
    scale = GameInputService::Instance()->IsReplaying() ? kReplayScale : 1.0f;
  }
  if (ZymHelp::ZymAppBase* pApp = ZymHelp::ZymAppBase::c_pTheInstance) pApp->SetTimeScale(scale);
}

// ---- Snapshot -------------------------------------------------------------

uint32_t GameLogic::GetDataSize() { return kRecordSize + TaskObject::GetDataSize(); }

// Writes the state, the tallies slot by slot, then the base part. RestoreFrom reads in this same
// order, so a field added here needs the same place there and its size in GetDataSize.
uint32_t GameLogic::SnapshotTo(SnapshotWriter& out) {
  uint32_t n = out.PutU32(m_uState);
  for (const auto& tally : m_Tallies)
    for (uint32_t w : tally) n += out.PutU32(w);
  return n + TaskObject::SnapshotTo(out);
}

uint32_t GameLogic::RestoreFrom(SnapshotReader& in) {
  // Read into locals so that a refused snapshot changes neither the state nor the tallies.
  uint32_t state = 0;
  uint32_t tallies[kNumSlots][kTallyWords];
  uint32_t n = in.GetU32(state);
  for (auto& tally : tallies)
    for (uint32_t& w : tally) n += in.GetU32(w);
  // A value outside the three known states would match no test in LogicUpdate, and the game would
  // never start.
  if (state != kState_Created && state != kState_ChoosingLandscape && state != kState_InGame) {
    g_PlobsVAZ_LogContext.Error().PrintF("GameLogic: snapshot refused (state %u)\n", (unsigned)state);
    in.Fail();
  }
  n += TaskObject::RestoreFrom(in);
  // The base part has been read by now, so a pass that only checks the data still goes through the
  // whole record before leaving here.
  if (!in.IsApplying() || in.IsFailed()) return n;
  m_uState = state;
  for (uint32_t s = 0; s < kNumSlots; ++s)
    for (uint32_t w = 0; w < kTallyWords; ++w) m_Tallies[s][w] = tallies[s][w];
  return n;
}
