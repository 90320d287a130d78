// The aim preview after a whole-game restore: a golfer aims on a flat hole
// with the real shot planner, camera and golf ball; a snapshot is taken
// mid-aim. The game steps on from it (A); a fresh game restored from the
// snapshot steps the same way (B). The restored golfer must decide about
// its preview as the other did: every task record (the golfer's, the
// camera's and the rest) is the same in A and B after every step, while
// the hazards' notes (A's only) and the restore fly the preview again for
// its dots.
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "XApp/SSRandom.h"
#include "XApp/TaskManager.h"
#include "ai/ComputerPlayerService.h"
#include "ai/ShotMan.h"
#include "camera/CameraMan.h"
#include "camera/PathDots.h"
#include "camera/RuvaCamera.h"
#include "core/GameOptions.h"
#include "creatures/Plob.h"
#include "creatures/PlobMan.h"
#include "data/CommonGameData.h"
#include "data/TeamData.h"
#include "game/ai/AimPreviewTestSupport.h"
#include "game/base/ScopedGameInterface.h"
#include "game/golf/GolfTestSupport.h"
#include "game/visuals/VisualsTestSupport.h"
#include "golf/RuvaBallRound.h"
#include "golf/WeaponMan.h"
#include "hud/HudService.h"
#include "landscape/LandscapeMan.h"
#include "physics/CollisionMan.h"
#include "scoring/EventsManager.h"
#include "tasks/ActivityMan.h"
#include "tasks/SnapshotWriter.h"
#include "tasks/TaskMan.h"
#include "turns/api/TurnsFallback.h"

namespace {

constexpr uint32_t kRestoredAimInTurn = 5;
constexpr uint32_t kRestoredAimEnding = 6;

// The turn logic's state as the test sets it.
class RestoredAimTurn : public TurnsFallback {
 public:
  uint32_t m_uTurnState = kRestoredAimInTurn;
  bool GetTurnLogicState(uint32_t& state) override {
    state = m_uTurnState;
    return true;
  }
};

// The golf world with the hazards' notes, as the dots drawn near a hazard
// give them: one peer may have them and the other not.
class RestoredAimWorld : public aimtest::PreviewWorld {
 public:
  bool m_bChanged = false;
  bool HaveHazardsChanged() override {
    const bool b = m_bChanged;
    m_bChanged = false;
    return b;
  }
};

// One game on a flat hole: its managers in the task tree, one golfer
// aiming with the golf ball.
struct RestoredAimGame {
  std::unique_ptr<CommonGameData> m_pData;
  ZymPtr<TeamData> m_pTeam;
  ZymPtr<ActivityMan> m_pActivities;
  ZymPtr<CollisionMan> m_pCollision;
  std::unique_ptr<RuvaCourseCatalogue::CourseInfo> m_pCourse;
  ZymPtr<LandscapeMan> m_pLand;
  ZymPtr<PlobMan> m_pPlobs;
  Plob* m_pPlob = nullptr;
  ZymPtr<EventsManager> m_pEvents;
  ZymPtr<aimtest::PreviewWeaponMan> m_pWeapons;
  ZymPtr<RuvaBallRound> m_pBall;
  ZymPtr<CameraMan> m_pCameras;
  std::unique_ptr<PathDots> m_pDots;
};

class AimPreviewRestoreTest : public vistest::VisualsFixture {
 protected:
  static constexpr uint32_t kSteps = 8;

  void SetUp() override {
    VisualsFixture::SetUp();
    m_uSavedLogicPhase = TaskManager::g_TaskManagerUpdateTypeShadow;
    TaskManager::g_TaskManagerUpdateTypeShadow = TaskManager::kPhaseTimedUpdate;
    LoadMesh("flimzo", {{"Base", 1.0f}, {"AimClub", 1.0f}});
    // The camera's zoom levels and the other tunables at their defaults.
    vistest::Logged([] { GameOptions::Reset(); });
    ShotMan::SetPreviewFlightsEnabled(true);
  }
  void TearDown() override {
    ShotMan::SetPreviewFlightsEnabled(true);
    TaskManager::g_TaskManagerUpdateTypeShadow = m_uSavedLogicPhase;
    VisualsFixture::TearDown();
  }

  void Build(RestoredAimGame& g) {
    Trackable::ResetIDs();
    XApp::SSRCreateLogicalState(3);
    m_pTaskMan->m_uGameClock = 0;
    m_pTaskMan->SetRootTask(ZymCreate<TaskObject>());
    TaskObject* pRoot = m_pTaskMan->GetRootTask();
    g.m_pData = std::make_unique<CommonGameData>();
    g.m_pTeam = ZymCreate<TeamData>();
    g.m_pData->AppendGameSlot(g.m_pTeam.Get(), 0, XString("Team"));
    g.m_pActivities = ZymCreate<ActivityMan>();
    g.m_pActivities->Initialize();
    m_pTaskMan->AddChild(pRoot, g.m_pActivities.Get());
    golftest::Quiet([&] {
      g.m_pCollision = ZymCreate<CollisionMan>();
      g.m_pCollision->Initialize();
    });
    m_pTaskMan->AddChild(pRoot, g.m_pCollision.Get());
    g.m_pCourse = std::make_unique<RuvaCourseCatalogue::CourseInfo>();
    g.m_pCourse->m_NumCollisionTypes = 1;
    g.m_pCourse->m_CollisionTypes[0].m_LandscapeType = 0;
    g.m_pCollision->SetCourseInfo(g.m_pCourse.get());
    g.m_pLand = ZymCreate<LandscapeMan>();
    BaseLandscape& land = g.m_pLand->GetLandscape();
    ASSERT_TRUE(aimtest::MakeFlatGround(land));
    g.m_pPlobs = ZymCreate<PlobMan>();
    m_pTaskMan->AddChild(pRoot, g.m_pPlobs.Get());
    golftest::Quiet([&] {
      g.m_pPlobs->Initialize();
      g.m_pPlob = g.m_pPlobs->CreateDummyPlob();
    });
    ASSERT_TRUE(g.m_pPlob);
    g.m_pPlobs->SetCurrentPlob((uint32_t)g.m_pPlobs->GetPlobIndex(g.m_pPlob));
    g.m_pPlob->SetActive(true);
    g.m_pPlob->SetPosition(20.0f, land.PixelToWorldY(480), true);
    g.m_pPlob->SetAtRest(true);
    g.m_pPlob->ChangePlobState(Plob::Idle);
    g.m_pPlob->m_uFlags |= Plob::kFlagOnGround;
    g.m_pPlob->m_eFacing = 1;
    g.m_pPlob->m_fAimAngle = 40.0f;
    g.m_pPlob->m_fFingerPowerLevel = 0.6f;
    m_World.m_pPlob = g.m_pPlob;
    g.m_pEvents = ZymCreate<EventsManager>();
    g.m_pEvents->Initialize();
    m_pTaskMan->AddChild(pRoot, g.m_pEvents.Get());
    g.m_pWeapons = ZymCreate<aimtest::PreviewWeaponMan>();
    golftest::Quiet([&] { g.m_pWeapons->Initialize(); });
    aimtest::SetPreviewBall(*g.m_pWeapons);
    g.m_pBall = ZymCreate<RuvaBallRound>();
    golftest::Quiet([&] { g.m_pBall->Initialize(); });
    g.m_pWeapons->Place(aimtest::PreviewWeaponMan::kRuvaBallPlace, g.m_pBall.Get());
    golftest::Quiet([&] {
      g.m_pWeapons->SetCurrentClub(RuvaClubs::kClubIron, false);
      g.m_pWeapons->SelectWeapon(kWeaponId_RuvaBall);
    });
    g.m_pPlob->m_uWeapon = kWeaponId_RuvaBall;
    m_pTaskMan->AddChild(pRoot, g.m_pWeapons.Get());
    m_pTaskMan->AddChild(pRoot, g.m_pBall.Get());
    g.m_pCameras = ZymCreate<CameraMan>();
    m_pTaskMan->AddChild(pRoot, g.m_pCameras.Get());
    golftest::Quiet([&] { g.m_pCameras->Initialize(); });
    ASSERT_TRUE(CameraMan::GetTheCamera());
    golftest::Quiet([&] { g.m_pDots = std::make_unique<PathDots>(); });
  }
  void Destroy(RestoredAimGame& g) {
    m_pTaskMan->SetRootTask(ZymCreate<TaskObject>());
    g.m_pDots.reset();
    golftest::Quiet([&] {
      g.m_pCameras->CleanUp();
      g.m_pCameras = nullptr;
      g.m_pBall->CleanUp();
      g.m_pBall = nullptr;
      g.m_pWeapons->CleanUp();
      g.m_pWeapons = nullptr;
      g.m_pEvents->CleanUp();
      g.m_pEvents = nullptr;
      g.m_pPlobs->CleanUp();
      g.m_pPlobs = nullptr;
      g.m_pPlob = nullptr;
      g.m_pCollision->SetCourseInfo(nullptr);
      g.m_pCollision = nullptr;
      g.m_pLand = nullptr;
      g.m_pActivities = nullptr;
    });
    m_World.m_pPlob = nullptr;
    g.m_pData.reset();
    g.m_pTeam = nullptr;
  }

  // The whole-game snapshot's task part of the kind that holds the camera.
  std::vector<uint8_t> Snapshot() {
    std::vector<uint8_t> bytes(m_pTaskMan->GetSnapshotDataSize(TaskObject::kSnapshotKind1));
    EXPECT_TRUE(
        m_pTaskMan->Snapshot(TaskObject::kSnapshotKind1, bytes.data(), (uint32_t)bytes.size(), nullptr, nullptr));
    EXPECT_EQ(m_pTaskMan->CreateDataSnapshot(), bytes.size());
    return bytes;
  }
  void Restore(const std::vector<uint8_t>& bytes) {
    ASSERT_TRUE(
        m_pTaskMan->Restore(TaskObject::kSnapshotKind1, bytes.data(), (uint32_t)bytes.size(), nullptr, nullptr));
    golftest::Quiet([&] { ASSERT_EQ(m_pTaskMan->RestoreDataSnapshot(), bytes.size()); });
  }

  // Every task's record, by class name, in tree order.
  struct Record {
    std::string m_sTask;
    std::vector<uint8_t> m_Bytes;
  };
  static void Collect(TaskObject* pTask, std::vector<Record>& out) {
    for (; pTask; pTask = pTask->GetNextSibling()) {
      if (pTask->IsSelectedForSnapshot(TaskObject::kSnapshotKind1)) {
        Record r{pTask->GetClass()->GetName(), std::vector<uint8_t>(pTask->GetDataSize())};
        SnapshotWriter writer(r.m_Bytes.data(), (uint32_t)r.m_Bytes.size());
        pTask->SnapshotTo(writer);
        out.push_back(std::move(r));
      }
      Collect(pTask->GetFirstChild(), out);
    }
  }
  std::vector<Record> Records() {
    std::vector<Record> records;
    Collect(m_pTaskMan->GetRootTask(), records);
    return records;
  }

  // The golfer's logic step, with the turn logic's state and the hazards'
  // note of the step.
  struct Step {
    uint32_t turnState;
    bool bNote;
  };
  static constexpr Step kPlay[kSteps] = {{kRestoredAimInTurn, false}, {kRestoredAimInTurn, true},
                                         {kRestoredAimInTurn, false}, {kRestoredAimEnding, true},
                                         {kRestoredAimEnding, false}, {kRestoredAimInTurn, false},
                                         {kRestoredAimInTurn, true},  {kRestoredAimInTurn, false}};
  void Play(RestoredAimGame& g, uint32_t step, bool bNotes) {
    m_Turn.m_uTurnState = kPlay[step].turnState;
    m_World.m_bChanged = bNotes && kPlay[step].bNote;
    m_pTaskMan->m_uGameClock += TaskMan::kLogicStep;
    g.m_pPlob->m_Pad.Clear();
    golftest::Quiet([&] { g.m_pPlob->LogicUpdate(m_pTaskMan->m_uGameClock); });
  }

  RestoredAimWorld m_World;
  aimtest::DotsToLine m_Dots;
  RestoredAimTurn m_Turn;
  golftest::UseFakeWorld m_UseWorld{m_World};
  ScopedGameInterface<ICameras> m_UseDots{g_Cameras, &m_Dots};
  ScopedGameInterface<ITurns> m_UseTurn{g_Turns, &m_Turn};
  // The shot planner's preview and the HUD, as the program composes them.
  ScopedGameInterface<IComputerPlayer> m_UsePlanners{g_ComputerPlayer, &ComputerPlayerService::Instance()};
  ScopedGameInterface<IHud> m_UseHud{g_Hud, &HudService::Instance()};
  uint32_t m_uSavedLogicPhase = 0;
};

TEST_F(AimPreviewRestoreTest, ARestoredGolferDecidesItsPreviewAsTheOneThatDidNotRestore) {
  ShotMan* pShots = ShotMan::GetInstance();
  RestoredAimGame a;
  Build(a);
  ASSERT_FALSE(HasFatalFailure());
  RuvaCamera* pCamera = CameraMan::GetTheCamera();
  // The golfer's first step previews its aim: the camera enters its aim
  // stage. The player then holds zoom out for a while, which leaves the
  // distance between two levels.
  uint32_t flights = pShots->GetPreviewFlights();
  m_pTaskMan->m_uGameClock += TaskMan::kLogicStep;
  golftest::Quiet([&] { a.m_pPlob->LogicUpdate(m_pTaskMan->m_uGameClock); });
  ASSERT_EQ(pShots->GetPreviewFlights(), flights + 1);
  ASSERT_GT(a.m_pDots->GetDotCount(PathDots::kShotType_Preview), 0u);
  ASSERT_EQ(pCamera->GetStage(), (uint32_t)RuvaCamera::kStage_Aim);
  pCamera->m_Pad.m_uHeld = Camera::kPad_ZoomOut;
  for (uint32_t t = 0; t < 3; ++t) pCamera->UpdateZoom(1000 + 16 * t);
  pCamera->m_Pad.Clear();
  const float zoom = pCamera->m_fZoomDistance;
  ASSERT_NE(zoom, Camera::LevelDistance(pCamera->m_uChosenZoomLevel));

  const std::vector<uint8_t> saved = Snapshot();
  ASSERT_FALSE(saved.empty());
  // A: the game steps on, its hazards noting changes now and then.
  std::vector<std::vector<Record>> played;
  flights = pShots->GetPreviewFlights();
  for (uint32_t step = 0; step < kSteps; ++step) {
    Play(a, step, true);
    played.push_back(Records());
  }
  // The notes in the turn flew the same aim again; nothing else did.
  EXPECT_EQ(pShots->GetPreviewFlights(), flights + 2);
  EXPECT_EQ(pCamera->m_fZoomDistance, zoom);
  Destroy(a);

  // B: a fresh game, its camera never aimed, restored from the snapshot,
  // steps the same way without the notes.
  RestoredAimGame b;
  Build(b);
  ASSERT_FALSE(HasFatalFailure());
  pCamera = CameraMan::GetTheCamera();
  EXPECT_NE(pCamera->GetStage(), (uint32_t)RuvaCamera::kStage_Aim);
  Restore(saved);
  ASSERT_FALSE(HasFatalFailure());
  flights = pShots->GetPreviewFlights();
  for (uint32_t step = 0; step < kSteps; ++step) {
    SCOPED_TRACE(step);
    Play(b, step, false);
    const std::vector<Record> records = Records();
    ASSERT_EQ(records.size(), played[step].size());
    for (size_t i = 0; i < records.size(); ++i) {
      EXPECT_EQ(records[i].m_sTask, played[step][i].m_sTask);
      EXPECT_EQ(records[i].m_Bytes, played[step][i].m_Bytes) << records[i].m_sTask;
    }
  }
  // The restore flew the aim once again for its dots, and the camera was
  // not told of a new aim.
  EXPECT_EQ(pShots->GetPreviewFlights(), flights + 1);
  EXPECT_GT(b.m_pDots->GetDotCount(PathDots::kShotType_Preview), 0u);
  EXPECT_EQ(pCamera->m_fZoomDistance, zoom);
  Destroy(b);
}

}  // namespace
