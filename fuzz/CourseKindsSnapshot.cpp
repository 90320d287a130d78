// Whole-game snapshots received from outside, restored into the course's
// magnets, mines, pickups, power switches, sheep, spectators, gravestones,
// targets, rock blocks, old women, moles, sentry guns and the laser light: a
// tree holding the collision manager, the power-switch manager with two
// switches standing on a small landscape, and under a plain manager a
// pulling and a pushing magnet, a mine with a fuse and one without, a coin,
// a ghost coin and a gift, a sheep with two lives, a thrown and a standing
// spectator, a gravestone put up, a balloon, a bat and a barrel, a rock
// block, an old woman with a strike, a mole with three surface points, a
// sentry gun standing on the ground and a laser light. The first byte of an
// input chooses the snapshot kind (bit 0: kind 2, else kind 1); the rest is
// the task part. A restore either takes or leaves the whole input; after it
// the tree is stepped, each kind is asked its force, danger zone and
// goodies, the sheep loses a life, the spectators are asked to applaud and
// are thrown, the gravestone is taken down, the targets are hit, the mole is
// asked its next surface point, the sentry gun searches, tests its fire,
// changes sides and is taken down, the power is flipped twice, and the tree
// is written again. The tree is brought back as built for the next input.
//
// With the environment variable ZYM_COURSE_KINDS_SNAPSHOT_SEEDS set to a
// folder, the program writes snapshots of the tree there as seeds and exits.
#include <cstddef>
#include <cstdint>
#include <memory>

#include "FuzzSupport.h"
#include "XBase/ZymPtr.h"
#include "core/GameOptions.h"
#include "course/CivilianPlob.h"
#include "course/DestructibleHazard.h"
#include "course/Gravestone.h"
#include "course/LaserLightFantastic.h"
#include "course/MagnetHazard.h"
#include "course/MineHazard.h"
#include "course/MoleTransporterHazard.h"
#include "course/OldWomanHazard.h"
#include "course/PickupHazard.h"
#include "course/PowerSwitch.h"
#include "course/PowerSwitchMan.h"
#include "course/SentryGun.h"
#include "course/SheepHazard.h"
#include "course/TargetHazard.h"
#include "data/CommonGameData.h"
#include "landscape/LandscapeMan.h"
#include "physics/CollisionMan.h"
#include "tasks/BaseManager.h"
#include "tasks/DataSnapshot.h"
#include "tasks/TaskMan.h"
#include "tasks/Trackable.h"

namespace CourseKindsSnapshotFuzz {

namespace {

TaskMan* s_pTaskMan = nullptr;
std::unique_ptr<CommonGameData> s_pData;
ZymPtr<LandscapeMan> s_pLand;

void MakeWorld() {
  if (s_pData) return;
  GameOptions::Reset();
  s_pData = std::make_unique<CommonGameData>();
  s_pData->GetGameData().m_nLogicType = CommonGameData::kLogicType_Golf;
  s_pData->GetGameData().m_nCurrentCourse = 0;
  s_pData->GetGameData().m_nCurrentHole = 0;
  RuvaCourseCatalogue::CourseInfo* pCourse = s_pData->GetCourseInfo(0);
  pCourse->m_NumPowerSwitches[0] = 2;
  pCourse->m_PowerSwitches[0][0] = {40, 20};
  pCourse->m_PowerSwitches[0][1] = {200, 20};
  pCourse->m_InitialPower[0] = 1;
  s_pLand = ZymCreate<LandscapeMan>();
  BaseLandscape& land = s_pLand->GetLandscape();
  land.SetBaseWorldUnitsPerPixel(0.5f);
  land.CreateBlankLandscape(256, 128, false, XColor4ub{0, 0, 0, 0});
  for (int32_t row = 60; row < 128; ++row)
    for (int32_t x = 0; x < 256; ++x) land.SetPixel(x, row, XColor4ub{90, 60, 30, 255});
  for (int i = 0; i < 9; ++i) land.UpdateCollisionMap();
}

// The hazard made as its manager makes it: set up before its start, hung
// under the parent, then placed with its zone.
template <class T, class Setup>
T* AddHazard(TaskObject* pParent, float x, Setup setup) {
  T* p = ZymCreate<T>();
  setup(*p);
  p->Initialize();
  s_pTaskMan->AddChild(pParent, p);
  p->SetPosition(x, 30.0f, true);
  p->SetHome(XVector3{x, 30.0f, 0.0f});
  p->SetTotalRange(8.0f);
  p->SetScanRange(20.0f);
  return p;
}

void BuildTree() {
  MakeWorld();
  s_pTaskMan = Fuzz::SnapshotTaskMan();
  Trackable::ResetIDs();
  s_pTaskMan->SetRootTask(ZymCreate<BaseManager>());
  TaskObject* pRoot = s_pTaskMan->GetRootTask();
  Fuzz::AddTask<CollisionMan>(pRoot);
  Fuzz::AddTask<PowerSwitchMan>(pRoot);
  BaseManager* pKinds = Fuzz::AddTask<BaseManager>(pRoot);
  for (uint32_t kind : {MagnetHazard::kAttracting, MagnetHazard::kRepelling}) {
    MagnetHazard* p =
        AddHazard<MagnetHazard>(pKinds, 20.0f + 30.0f * (float)kind, [&](MagnetHazard& m) { m.SetKind(kind); });
    p->SetStrength(kind == MagnetHazard::kAttracting ? -500.0f : 500.0f);
    p->SetTimer(2000 * kind);
    p->PowerOn();
  }
  for (uint32_t fuse : {0u, 3000u}) {
    MineHazard* p = AddHazard<MineHazard>(pKinds, 80.0f + (float)fuse / 100.0f, [](MineHazard&) {});
    p->SetStrength(300.0f);
    p->SetTimer(fuse);
    p->TurnStarted();
  }
  const struct {
    uint32_t kind;
    bool bAvailable;
  } pickups[] = {{PickupHazard::kCoin, true}, {PickupHazard::kCoin, false}, {PickupHazard::kGift, true}};
  float x = 120.0f;
  for (const auto& k : pickups) {
    AddHazard<PickupHazard>(pKinds, x, [&](PickupHazard& p) { p.SetPickupData(k.kind, k.bAvailable, 1000, 5); });
    x += 10.0f;
  }
  // A sheep with two lives, a spectator thrown by an explosion and one
  // standing, and a gravestone put up.
  AddHazard<SheepHazard>(pKinds, 170.0f, [](SheepHazard& p) { p.SetNumLives(2); });
  CivilianPlob* pThrown = AddHazard<CivilianPlob>(pKinds, 190.0f, [](CivilianPlob&) {});
  pThrown->TurnStarted();
  pThrown->BlastCivilian(XVector3{0.0f, 150.75f, 0.0f}, true);
  AddHazard<CivilianPlob>(pKinds, 200.0f, [](CivilianPlob& p) { p.SetGravestoneNumber(0); });
  Gravestone* pGrave = Fuzz::AddTask<Gravestone>(pKinds);
  pGrave->SetNumber(0);
  pGrave->SetGraveType(0);
  pGrave->CreateGravestone();
  pGrave->SetPosition(210.0f, 40.0f, true);
  for (uint32_t sub = TargetHazard::kBalloon; sub <= TargetHazard::kSubType_Last; ++sub)
    AddHazard<TargetHazard>(pKinds, 160.0f + 12.0f * (float)sub, [&](TargetHazard& t) {
      t.SetupTargetHazard(sub, 5.0f, sub == TargetHazard::kBat ? 2 : 0);
    });
  AddHazard<DestructibleHazard>(pKinds, 200.0f, [](DestructibleHazard&) {});
  AddHazard<OldWomanHazard>(pKinds, 220.0f, [](OldWomanHazard&) {})->TurnStarted();
  MoleTransporterHazard* pMole = AddHazard<MoleTransporterHazard>(pKinds, 240.0f, [](MoleTransporterHazard&) {});
  for (float at : {30.0f, 90.0f, 230.0f}) pMole->AddSurfaceLocation(at, 34.0f);
  pMole->SetTimer(100);
  pMole->SetStrength(50.0f);
  SentryGun* pGun = Fuzz::AddTask<SentryGun>(pKinds);
  pGun->Reset(0, XVector3{226.0f, 36.5f, 0.0f}, 1);
  pGun->SetAlliedGroupIndex(1, false);
  Fuzz::AddTask<LaserLightFantastic>(pKinds);
}

Fuzz::SeedList MakeSeeds() {
  BuildTree();
  return Fuzz::SnapshotSeeds(s_pTaskMan);
}

template <class T>
void ForEachKind(T fn) {
  TaskObject* pRoot = s_pTaskMan->GetRootTask();
  for (TaskObject* pChild = pRoot ? pRoot->GetFirstChild() : nullptr; pChild; pChild = pChild->GetNextSibling())
    for (TaskObject* p = pChild->GetFirstChild(); p; p = p->GetNextSibling()) fn(p);
}

}  // namespace

int Initialize(int*, char***) {
  Fuzz::StartSnapshotTarget(Fuzz::ClassInit::kAll, "ZYM_COURSE_KINDS_SNAPSHOT_SEEDS", &MakeSeeds);
  return 0;
}

int TestOneInput(const uint8_t* pData, size_t size) {
  if (size < 1 || size > 65536) return 0;
  if (Fuzz::RestoreIntoTree(&BuildTree, pData, size)) {
    for (int step = 0; step < 3; ++step) s_pTaskMan->LogicUpdate(0);
    const XVector3 probe = {60.0f, 32.0f, 0.0f};
    ForEachKind([&](TaskObject* p) {
      const ZymClass* c = p->GetClass();
      if (c->IsA(&MagnetHazard::c_class)) {
        static_cast<MagnetHazard*>(p)->GetForceAtPoint(probe);
      } else if (c->IsA(&MineHazard::c_class)) {
        static_cast<MineHazard*>(p)->IsRoundSafeHere(probe, true);
      } else if (c->IsA(&PickupHazard::c_class)) {
        int32_t cash = 0, item = 0, mods = 0;
        static_cast<PickupHazard*>(p)->GetGoodies(cash, item, mods);
        static_cast<PickupHazard*>(p)->IsRoundSafeHere(probe, false);
      } else if (c->IsA(&SheepHazard::c_class)) {
        SheepHazard* pSheep = static_cast<SheepHazard*>(p);
        pSheep->IsRoundSafeHere(probe, false);
        pSheep->LoseALife();
        pSheep->SetIdle(false);
      } else if (c->IsA(&CivilianPlob::c_class)) {
        CivilianPlob* pCivilian = static_cast<CivilianPlob*>(p);
        pCivilian->TurnStarted();
        pCivilian->SetState(CivilianPlob::kApplauding);
        pCivilian->BlastCivilian(XVector3{0.0f, 150.75f, 0.0f}, true);
      } else if (c->IsA(&Gravestone::c_class)) {
        Gravestone* pGrave = static_cast<Gravestone*>(p);
        if (pGrave->IsCreated()) pGrave->RemoveGravestone();
      } else if (c->IsA(&TargetHazard::c_class)) {
        TargetHazard* pTarget = static_cast<TargetHazard*>(p);
        pTarget->IsRoundSafeHere(probe, false);
        pTarget->DoExplosion();
      } else if (c->IsA(&DestructibleHazard::c_class)) {
        static_cast<DestructibleHazard*>(p)->IsRoundSafeHere(probe, false);
      } else if (c->IsA(&OldWomanHazard::c_class)) {
        static_cast<OldWomanHazard*>(p)->IsRoundSafeHere(probe, false);
        static_cast<OldWomanHazard*>(p)->StrikeDirection();
      } else if (c->IsA(&MoleTransporterHazard::c_class)) {
        MoleTransporterHazard* pMole = static_cast<MoleTransporterHazard*>(p);
        pMole->IsRoundSafeHere(probe, false);
        XVector3 at = {0.0f, 0.0f, 0.0f};
        pMole->GetNextSurfaceLocation(at);
        pMole->ThrowDirection();
      } else if (c->IsA(&SentryGun::c_class)) {
        SentryGun* pGun = static_cast<SentryGun*>(p);
        pGun->CheckForTargets();
        pGun->TestFireAtPosition(probe, nullptr);
        pGun->FireSentryGun();
        pGun->SetAlliedGroupIndex(0, false);
        pGun->Deactivate();
      }
    });
    if (PowerSwitchMan* pMan = PowerSwitchMan::c_pTheInstance) {
      pMan->TogglePowerState(true);
      pMan->TogglePowerState(true);
    }
    DataSnapshot again;
    again.Snapshot(DataSnapshot::kFlagKind1 | DataSnapshot::kFlagCalcCrcs, 0);
    s_pTaskMan->LogicUpdate(0);
  }
  return 0;
}

}  // namespace CourseKindsSnapshotFuzz

ZYM_FUZZ_TARGET(CourseKindsSnapshot, CourseKindsSnapshotFuzz::TestOneInput, CourseKindsSnapshotFuzz::Initialize);
