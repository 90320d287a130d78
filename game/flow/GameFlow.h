// GameFlow: the root of the game task tree and the game's top-level state
// machine. It loads the big bundles, the language and the landscape packs
// at start, brings up the front end, loads and starts a game, returns to the
// front end, runs the credits, chains single-player games, and quits.
//
// Nobody else changes the phase: a screen or the game logic sends a request
// (ChangeStateRequest) and the game flow carries it out in its next logic
// step, dropping requests that do not fit the current state. Between
// phases it kills all its children; each phase creates its own. It also
// decides when the in-game home menu opens, hands every logic step's input
// to its children, and restarts a running game on request.
//
// Loads wait 100 logic steps (1.6 s) before they go on, so the loading
// screen is up while the previous phase's tasks are freed.
#pragma once

#include <cstdint>

#include "XBase/ZymPtr.h"
#include "Xrm/IXResourceInstance.h"
#include "input/GamePad.h"
#include "tasks/BaseManager.h"

ZYM_DECLARE_CLASS(GameFlow);

class GameFlow : public BaseManager {
  ZYM_CLASS_EX(GameFlow, XEntityClass);

 public:
  // The most network updates quitting waits for the match maker to stop.
  static constexpr uint32_t kNetShutdownUpdates = 600;
  enum State : uint32_t {
    kState_None = 0,
    kState_Initialising = 1,
    kState_LoadingFrontend = 2,
    kState_Frontend = 3,
    kState_LoadingGame = 4,
    kState_InGame = 5,
    kState_TestArea = 6,
    kState_ParticleViewer = 7,
    kState_Credits = 9,
    kState_Gameshare = 10,
    kState_NextSinglePlayerGame = 11,
    kState_Quitting = 12,
  };

  enum StateRequest : uint32_t {
    kRequest_None = 0,
    kRequest_Frontend = 1,
    kRequest_LoadGame = 2,
    kRequest_TestArea = 3,
    kRequest_DebugLoadGame = 4,
    kRequest_ParticleViewer = 5,
    kRequest_Credits = 7,
    kRequest_Gameshare = 8,
    kRequest_NextSinglePlayerGame = 9,
    kRequest_Quit = 10,
  };

  // Bits of the loaded-bundles mask.
  enum : uint32_t {
    kSuperBundle = 2,
    kFrontendBundle = 4,
    kTempBundle = 8,
    kRuvaFrontendScreensBundle = 32,
  };

  // Home state: no home menu wanted, wanted, to be opened next step.
  enum : uint32_t { kHome_None = 0, kHome_Wanted = 1, kHome_Open = 2 };

  // Logic steps a pending load waits.
  static constexpr uint32_t kLoadWaitSteps = 100;
  // The select button of a pad.
  static constexpr uint32_t kButtonSelect = 0x8000;
  // The alert whose option 1 the game flow dismisses.
  static constexpr const char* kCantJoinRankedAlert = "FEText.CantJoinRankedGame";
  // The scripted test game started when the front end is not wanted.
  static constexpr const char* kTestScript = "MissionTest.mss";

  static GameFlow* c_pTheInstance;
  static int32_t c_iInputBlockCount;

  GameFlow();
  ~GameFlow() override;

  // Stores the request unless a quit is pending, which nothing replaces.
  GameFlow* ChangeStateRequest(StateRequest request);
  // The logic step; returns 16.
  int32_t LogicUpdate(uint32_t time) override;
  // Once per logic step, from the input players' manager.
  void ProcessInput(uint32_t time, uint32_t mode, uint32_t id) override;
  // Starts the loading: the misc sound bank, the temp bundle, the language
  // and the landscape packs; state 1.
  void Initialize() override;
  // Frees the language and unloads the super and temp bundles.
  void CleanUp() override;
  // At the start of every logic step: opens the home menu when it is due.
  static void UpdateHomeScreen();
  // A pending opening of the home menu is dropped (an alert has come up).
  static void CancelHomeMenuRequest();
  // The input-block count: each blocking alert raises it, hiding one lowers
  // it (never below 0), and it is 0 once the last alert goes.
  static void RaiseInputBlock() { ++c_iInputBlockCount; }
  static void LowerInputBlock() {
    if (c_iInputBlockCount > 0) --c_iInputBlockCount;
  }
  static void ResetInputBlock() { c_iInputBlockCount = 0; }
  static int32_t GetInputBlockCount() { return c_iInputBlockCount; }
  // The scorecard's retry and the home menu's restart.
  void RestartGame();
  // Handed unchanged to the fade service.
  void StartFade(uint32_t a, float b, bool c, bool d);
  // Loads (unloads) the bundle unless its bit says it is (is not) loaded.
  void LoadBundle(const char* pName, uint32_t bit);
  void UnloadBundle(const char* pName, uint32_t bit);

  // The modal-count bookkeeping of alerts and the home menu; the count
  // never goes below 0.
  void AddModal() { ++m_nModalCount; }
  void RemoveModal() {
    if (m_nModalCount > 0) --m_nModalCount;
  }

  TaskObject* GetFrontendMan() const { return m_pFrontendMan; }
  TaskObject* GetTestArea() const { return m_pTestArea; }
  TaskObject* GetGameshareScreen() const { return m_pGameshare; }
  IXResourceInstance* GetTVNoise() const { return m_pTVNoise; }

  // Read and written directly by the rest of the game (game thread only).
  uint32_t m_nState = kState_None;
  uint32_t m_nRequest = kRequest_None;
  uint32_t m_nLoadedBundles = 0;
  uint32_t m_nStateToLeave = 0;
  int32_t m_nModalCount = 0;
  uint32_t m_nStepCount = 0;
  uint32_t m_nWaitUntil = 0;
  int32_t m_nPendingMovie = -1;
  uint32_t m_nHomeState = kHome_None;
  uint8_t m_bReplaySkip = 0;
  // Whether the test area of the test-area state has been started.
  static bool s_bStarted;

 private:
  void InitialiseAll();
  void InitialiseAllUpdate();
  void LoadFrontend();
  void LoadFrontendUpdate();
  void StartFrontend();
  void StartGame();
  void FreeFrontend();
  void FreeGame();
  void ProcessStateRequest();
  void StartCredits();
  // The game-share pages: the return screen, their theme resource set, and the
  // pages' screen (of the online area, made by class) as a child.
  void StartGameshareScreen();
  void StartParticleViewer();
  void TestAreaUpdate();
  void NextSinglePlayerGameUpdate();
  void QuitUpdate();
  // Quitting's network steps: kill the match maker, update the layer until
  // it reports itself dead but at most kNetShutdownUpdates times, then shut
  // it down. Returns whether it died.
  bool ShutdownNetwork();
  void CheckForHomeMenu();
  // A pending movie goes to the start-up service and is forgotten.
  void PlayPendingMovie();
  // Creates a child of the named class (of an area above the game flow),
  // initialises and appends it; null when the class is not built.
  TaskObject* CreateChild(const char* pClassName);
  TaskObject* AddChildTask(TaskObject* pTask);
  // The input players' manager, as a child.
  void CreateInputPlayers();
  // Kills every child and forgets the children held.
  void KillChildren();
  // The particle service's emitters, updated with the engine's current time
  // or with 0.
  void KillEmitters(bool bAtZero);
  // A computer team plays in one of the game's slots.
  static bool HasComputerTeam();

  // The state a quit was accepted in, until its front end or game is freed.
  uint32_t m_nQuitFrom = kState_None;
  GamePad m_Pad;
  ZymPtr<IXResourceInstance> m_pTVNoise;
  ZymPtr<TaskObject> m_pFrontendMan;
  ZymPtr<TaskObject> m_pTestArea;
  ZymPtr<TaskObject> m_pGameshare;
};
