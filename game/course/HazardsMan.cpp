/*
 * Builds a hole's hazards from its catalogue records and drives them as a group. Initialize passes
 * each record to BuildHazard, which has the class factory create a task, stores it in the pool of
 * its type, initializes it and then writes its position and zone. The pools fill from the front,
 * so a slot's count is also the next free index. Later calls walk the pools to forward turns, test
 * points, sum magnet forces and count achievements. UpdateSkillShotTargets fills the show list,
 * and RunShowSequence presents it one state at a time from LogicUpdate. Snapshots written here
 * carry the counts and the show's progress, not the pool pointers.
 */
#include "course/HazardsMan.h"

#include "XBase/XTextStream.h"
#include "base/PlobsVAZUnit.h"
#include "camera/CameraMan.h"
#include "camera/RuvaCamera.h"
#include "course/CivilianPlob.h"
#include "course/DestructibleHazard.h"
#include "course/Gravestone.h"
#include "course/Hazard.h"
#include "course/MagnetHazard.h"
#include "course/MineHazard.h"
#include "course/MoleTransporterHazard.h"
#include "course/OldWomanHazard.h"
#include "course/PickupHazard.h"
#include "course/SheepHazard.h"
#include "course/TargetHazard.h"
#include "data/CommonGameData.h"
#include "data/PickupDataCon.h"
#include "data/PickupDataCource.h"
#include "data/PickupDataHole.h"
#include "data/PickupDataPick.h"
#include "hud/HudService.h"
#include "landscape/LandscapeMan.h"
#include "landscape/LandscapeService.h"
#include "online/api/INetwork.h"
#include "profile/ProfileService.h"
#include "sound/SoundService.h"
#include "tasks/ClassFactory.h"
#include "tasks/SnapshotReader.h"
#include "tasks/SnapshotWriter.h"
#include "tasks/TaskMan.h"
#include "turns/TurnLogic.h"
#include "turns/TurnsService.h"

ZYM_DEFINE_CLASS_FULL(HazardsMan, XEntityClass, BaseManager, PlobsVAZ, kCategory_Entity, 0, nullptr, 0x3D8E5F21, 0xA6C4,
                      0x4B97, 0x8E15, 0x62C09D4B7F38);
ZYM_INTERFACE_MAP(HazardsMan, ZYM_INTERFACE(IXSerializable));

HazardsMan* HazardsMan::c_pTheInstance = nullptr;

namespace {

// The pool sizes by count slot (the gravestones last).
constexpr uint32_t kPoolSizes[HazardsMan::kNumCounts] = {HazardsMan::kMaxCivilians,        HazardsMan::kMaxSheep,
                                                         HazardsMan::kMaxMagnets,          HazardsMan::kMaxMines,
                                                         HazardsMan::kMaxPickups,          HazardsMan::kMaxOldWomen,
                                                         HazardsMan::kMaxDestructibles,    HazardsMan::kMaxTargets,
                                                         HazardsMan::kMaxMoleTransporters, HazardsMan::kMaxGravestones};

// The record types whose hazards stand on the ground.
bool IsGroundType(uint32_t type) {
  // The other types keep the row written in their record, so magnets, pickups, targets and
  // destructibles can hang in the air.
  return type == HazardsMan::kType_Civilian || type == HazardsMan::kType_Sheep || type == HazardsMan::kType_Mine ||
         type == HazardsMan::kType_OldWoman || type == HazardsMan::kType_MoleTransporter;
}

}  // namespace

HazardsMan::HazardsMan() {
  // Initialize resets the show index and count but not the state, so the idle state set here is
  // what keeps RunShowSequence from doing anything before the first show.
  m_bRoundCleared = false;
  m_uShowState = kShow_Idle;
  m_uShowDueTime = 0;
  c_pTheInstance = this;
}

HazardsMan::~HazardsMan() {
  // The pointer is cleared only while it still names this object; if another manager has been
  // constructed meanwhile, that one stays registered.
  if (c_pTheInstance == this) c_pTheInstance = nullptr;
}

// ---- Pools ------------------------------------------------------------------

Hazard* HazardsMan::GetSheep(uint32_t i) const { return i < kMaxSheep ? m_Sheep[i].Get() : nullptr; }
Hazard* HazardsMan::GetCivilian(uint32_t i) const { return i < kMaxCivilians ? m_Civilians[i].Get() : nullptr; }
Hazard* HazardsMan::GetOldWoman(uint32_t i) const { return i < kMaxOldWomen ? m_OldWomen[i].Get() : nullptr; }
Hazard* HazardsMan::GetDestructible(uint32_t i) const {
  return i < kMaxDestructibles ? m_Destructibles[i].Get() : nullptr;
}
Hazard* HazardsMan::GetTarget(uint32_t i) const { return i < kMaxTargets ? m_Targets[i].Get() : nullptr; }
Hazard* HazardsMan::GetMoleTransporter(uint32_t i) const {
  return i < kMaxMoleTransporters ? m_MoleTransporters[i].Get() : nullptr;
}
// The show list holds second references to hazards that also sit in the sheep or target pool,
// which is why entries of both classes can come back from here.
Hazard* HazardsMan::GetShown(uint32_t i) const { return i < kMaxShown ? m_Shown[i].Get() : nullptr; }
TaskObject* HazardsMan::GetGravestone(uint32_t i) const {
  return i < kMaxGravestones ? m_Gravestones[i].Get() : nullptr;
}

// Calls f on each hazard present and stops at the first one for which f returns false, returning
// false itself. With no hazards it returns true, so a yes-or-no question asked this way is
// answered yes on an empty hole. Gravestones are left out because their pool holds plain tasks,
// not hazards.
template <typename F>
bool HazardsMan::ForEachHazard(F&& f) const {
  const ZymPtr<Hazard>* pools[] = {m_Civilians, m_Sheep,   m_Magnets,       m_Mines,           m_Pickups,
                                   m_OldWomen,  m_Targets, m_Destructibles, m_MoleTransporters};
  // The sizes are matched to the pools by position, so a pool added to one array must be added at
  // the same place in the other.
  const uint32_t sizes[] = {kMaxCivilians, kMaxSheep,   kMaxMagnets,       kMaxMines,           kMaxPickups,
                            kMaxOldWomen,  kMaxTargets, kMaxDestructibles, kMaxMoleTransporters};
  for (uint32_t p = 0; p < sizeof(sizes) / sizeof(sizes[0]); ++p)
    for (uint32_t i = 0; i < sizes[p]; ++i)
      if (Hazard* pHazard = pools[p][i].Get())
        if (!f(pHazard)) return false;
  return true;
}

// ---- Life cycle -------------------------------------------------------------

void HazardsMan::Initialize() {
  BaseManager::Initialize();
  // The counts are cleared before the early return below, so a hole without course data still
  // reports zero hazards in each slot.
  for (uint32_t& count : m_Counts) count = 0;
  m_uShowIndex = 0;
  m_uShowCount = 0;
  CommonGameData* pData = CommonGameData::c_pTheInstance;
  const uint32_t course = CommonGameData::GetCurrentCourse(), hole = CommonGameData::GetCurrentHole();
  if (!pData || course >= RuvaCourseCatalogue::kNumCourses || hole >= RuvaCourseCatalogue::kNumHoleSlots) {
    g_PlobsVAZ_LogContext.Warning().PrintF("HazardsMan: no course %u hole %u; the hole has no hazards\n",
                                           (unsigned)course, (unsigned)hole);
    return;
  }
  // Stays null when the profile has no pickup data for this course and hole. The pickups are then
  // still built, as available and with id 0.
  PickupDataHole* pPicks = nullptr;
  if (PickupDataCon* pPickups = ProfileService::Instance().GetPickupData())
    if (course < pPickups->m_Courses.GetCount())
      if (PickupDataCource* pCourse = pPickups->m_Courses[course])
        if (hole < pCourse->m_Holes.GetCount()) pPicks = pCourse->m_Holes[hole];
  // Bank 0 is held for the life of the hole; CleanUp frees it.
  if (SoundService* pSound = SoundService::Running()) pSound->LoadBank(0, false, nullptr);
  const bool bMultiplayer = CommonGameData::IsMultiplayerRuvaGame();
  const RuvaCourseCatalogue::CourseInfo* pCourse = pData->GetCourseInfo(course);
  const uint32_t count = pCourse->m_NumHazards[hole];
  if (count > RuvaCourseCatalogue::kMaxHazards)
    g_PlobsVAZ_LogContext.Warning().PrintF(
        "HazardsMan: course %u hole %u gives %u hazard records, a hole holds %u; the rest are skipped\n",
        (unsigned)course + 1, (unsigned)hole + 1, (unsigned)count, (unsigned)RuvaCourseCatalogue::kMaxHazards);
  // The record array has kMaxHazards places, so the count from the course data is cut to that
  // before it is used as a loop bound.
  const uint32_t n = count < RuvaCourseCatalogue::kMaxHazards ? count : RuvaCourseCatalogue::kMaxHazards;
  // Both tallies run across all the records of one hole, so they are reset here, before the loop,
  // and not inside BuildHazard. The order of the records therefore decides who gets the skill-shot
  // places and the mole points.
  m_uGroupsSeen = 0;
  m_uMolePointsTaken = 0;
  for (uint32_t k = 0; k < n; ++k) BuildHazard(course, hole, k, pPicks, bMultiplayer);
}

void HazardsMan::CleanUp() {
  if (SoundService* pSound = SoundService::Running()) pSound->FreeBank(0);
}

// Turns one catalogue record into a hazard, or returns without one when the record can't be used.
// The checks on the record come before the task is created, so a rejected record leaves neither a
// task nor a raised count behind.
void HazardsMan::BuildHazard(uint32_t course, uint32_t hole, uint32_t index, PickupDataHole* pPicks,
                             bool bMultiplayer) {
  CommonGameData* pData = CommonGameData::c_pTheInstance;
  RuvaCourseCatalogue::CourseInfo* pCourse = pData->GetCourseInfo(course);
  // A writable reference, because the magnet case below stores its adjusted strength back into the
  // record.
  RuvaCourseCatalogue::HazardInfo& record = pCourse->m_Hazards[hole][index];
  const uint32_t type = record.m_HazardType;
  if (bMultiplayer && (type == kType_Pickup || type == kType_Destructible)) return;
  if (type > kType_Last) {
    // A record the course text left without a type, or a type no pool
    // holds: the hole builds without it.
    g_PlobsVAZ_LogContext.Warning().PrintF(
        "Not all hazards specified are filled in! Course %u hole %u record %u has type %d; skipped\n",
        (unsigned)course + 1, (unsigned)hole + 1, (unsigned)index + 1, (int)type);
    return;
  }
  // Group 0 means the hazard belongs to no skill-shot group, so it takes no place in the show
  // list.
  if ((type == kType_Sheep || type == kType_Target) && record.m_HazardSkillShotRound != 0 &&
      !TakeSkillShotPlace(record.m_HazardSkillShotRound)) {
    // The show list holds a group's members: the hole builds without the
    // ones it has no room for.
    g_PlobsVAZ_LogContext.Warning().PrintF(
        "HazardsMan: course %u hole %u record %u: more than %u sheep and targets in skill-shot group %u; "
        "skipped\n",
        (unsigned)course + 1, (unsigned)hole + 1, (unsigned)index + 1, (unsigned)kMaxShown,
        (unsigned)record.m_HazardSkillShotRound);
    return;
  }
  ZymPtr<Hazard>* pPool = nullptr;
  uint32_t size = 0;
  eCount slot = kCount_Civilians;
  const char* pClassName = nullptr;
  // Picks the pool, its size, its count slot and the factory name together. The four must agree:
  // the getters cast a pool's entries to the class named here without checking.
  switch (type) {
    case kType_Civilian:
      pPool = m_Civilians, size = kMaxCivilians, slot = kCount_Civilians, pClassName = "CivilianPlob";
      break;
    case kType_Sheep:
      pPool = m_Sheep, size = kMaxSheep, slot = kCount_Sheep, pClassName = "SheepHazard";
      break;
    case kType_Magnet:
      pPool = m_Magnets, size = kMaxMagnets, slot = kCount_Magnets, pClassName = "MagnetHazard";
      break;
    case kType_Mine:
      pPool = m_Mines, size = kMaxMines, slot = kCount_Mines, pClassName = "MineHazard";
      break;
    case kType_Pickup:
      pPool = m_Pickups, size = kMaxPickups, slot = kCount_Pickups, pClassName = "PickupHazard";
      break;
    case kType_OldWoman:
      pPool = m_OldWomen, size = kMaxOldWomen, slot = kCount_OldWomen, pClassName = "OldWomanHazard";
      break;
    case kType_Target:
      pPool = m_Targets, size = kMaxTargets, slot = kCount_Targets, pClassName = "TargetHazard";
      break;
    case kType_Destructible:
      pPool = m_Destructibles, size = kMaxDestructibles, slot = kCount_Destructibles, pClassName = "DestructibleHazard";
      break;
    case kType_MoleTransporter:
      pPool = m_MoleTransporters, size = kMaxMoleTransporters, slot = kCount_MoleTransporters,
      pClassName = "MoleTransporterHazard";
      break;
    default:
      // Every type up to the last has its case above.
      return;
  }
  const uint32_t n = m_Counts[slot];
  // A full pool drops the record without a warning.
  if (n >= size) return;
  if (type == kType_Pickup && !PickupHazard::IsValidKind(record.m_HazardSubType)) {
    g_PlobsVAZ_LogContext.Warning().PrintF("HazardsMan: course %u hole %u record %u: a pickup of kind %u; skipped\n",
                                           (unsigned)course + 1, (unsigned)hole + 1, (unsigned)index + 1,
                                           (unsigned)record.m_HazardSubType);
    return;
  }
  ZymPtr<TaskObject> pTask;
  pTask.Attach(ClassFactory::CreateTask(pClassName));
  Hazard* pHazard = pTask ? ZymFromPrimaryInterface<Hazard>(pTask.Get()) : nullptr;
  // When the factory gives no hazard, the count has not been raised yet, so the next record of
  // this type uses the same slot.
  if (!pHazard) return;
  pPool[n] = ZymPtr<Hazard>(pHazard);
  m_Counts[slot] = n + 1;

  // Values of a particular class are handed over before Initialize. The shared zone parameters
  // have to wait until after it, because Hazard::Initialize zeroes them.
  switch (type) {
    case kType_Sheep:
      static_cast<SheepHazard*>(pHazard)->SetNumLives(record.m_HazardValue);
      break;
    case kType_Magnet: {
      // Only the sign of the authored strength matters: negative attracts, zero or positive
      // repels. The size is replaced by kMagnetStrength, so records of -3 and -50 both give
      // -kMagnetStrength. SetStrength below reads the value back from the record.
      const bool bAttracting = record.m_HazardStrength < 0.0f;
      static_cast<MagnetHazard*>(pHazard)->SetKind(bAttracting ? MagnetHazard::kAttracting : MagnetHazard::kRepelling);
      record.m_HazardStrength = bAttracting ? -kMagnetStrength : kMagnetStrength;
      break;
    }
    case kType_Pickup: {
      // A pickup is paired with its saved entry by its index in the pickup pool. SortOutPickups
      // relies on the same pairing, so changing the order in which pickups are built would attach
      // saved states to the wrong ones.
      PickupDataPick* pPick = (pPicks && n < pPicks->m_Picks.GetCount()) ? pPicks->m_Picks[n] : nullptr;
      uint32_t id = 0;
      bool bAvailable = true;
      if (pPick) {
        id = pPick->Getid();
        // An id of 0 means none has been given yet. The id is built from the zero-based course,
        // hole and pickup index: the third pickup (n = 2) of course 1, hole 4 gets 2 +
        // kPickupIdPerCourse + 4 * kPickupIdPerHole + kPickupIdBase. It is stored in the profile
        // entry, so later builds reuse it.
        if (id == 0) {
          id = n + course * kPickupIdPerCourse + hole * kPickupIdPerHole + kPickupIdBase;
          pPick->Setid(id);
        }
        bAvailable = pPick->GetStatus() == kNotCollected;
      }
      static_cast<PickupHazard*>(pHazard)->SetPickupData(record.m_HazardSubType, bAvailable, id, record.m_HazardValue);
      break;
    }
    case kType_Target:
      // The hit radius is the record's total range taken as world units.
      static_cast<TargetHazard*>(pHazard)->SetupTargetHazard(record.m_HazardSubType, (float)record.m_HazardTotalRange,
                                                             record.m_HazardValue);
      break;
    default:
      break;
  }

  // Initialize parks the hazard at (-999, -999) and clears its fields, so the position, home,
  // ranges, direction and facing must all be written after this call.
  pHazard->Initialize();
  if (TaskMan::c_pTheInstance) TaskMan::c_pTheInstance->AddChild(this, pHazard);

  // Without a landscape there is nowhere to put the hazard: it stays
  // parked, with no zone.
  if (LandscapeService* pLandMan = LandscapeService::Running()) {
    const BaseLandscape& land = *pLandMan->GetLandscape();
    const float across = land.GetWorldUnitsPerPixelAcross();
    const float down = land.GetWorldUnitsPerPixelDown();
    const uint32_t column = record.m_HazardX;
    // Held in 64 bits so that subtracting any 32-bit row from the image height below can't wrap; a
    // row beyond the image gives a negative y instead.
    int64_t row = record.m_HazardY;
    // The catalogue keeps the authored row, so that the hole builds the
    // same way every time it is played.
    if (IsGroundType(type) && column <= (uint32_t)INT32_MAX && record.m_HazardY <= (uint32_t)INT32_MAX) {
      // Searches for ground from the authored pixel. The result -1 means none was found, and the
      // authored row then stands. The INT32_MAX tests above keep the casts from turning negative.
      const int32_t g = land.GetGroundLevel((int32_t)column, (int32_t)record.m_HazardY, kGroundSearchRows);
      if (g != -1) row = g;
    }
    // Image rows count downwards while world y grows upwards, so the row is subtracted from the
    // height. With an image 700 rows high, row 500 and 2 units per pixel down, y is (700 - 500) *
    // 2 = 400.
    const XVector3 at = {(float)column * across, (float)((int64_t)land.GetImageHeight() - row) * down, 0.0f};
    pHazard->SetPosition(at, true);
    pHazard->SetHome(at);
    // A destructible keeps the zero ranges that Initialize left.
    if (type != kType_Destructible) {
      // Ranges are authored in pixels and scaled by the horizontal pixel size: 40 pixels at 0.5
      // units each become a range of 20.
      pHazard->SetTotalRange((float)record.m_HazardTotalRange * across);
      pHazard->SetScanRange((float)record.m_HazardScanRange * across);
    }
  }
  pHazard->SetStrength(record.m_HazardStrength);
  pHazard->SetDirection(record.m_HazardAngle);
  pHazard->SetTimer(record.m_HazardTimer);
  pHazard->SetSkillShotRound(record.m_HazardSkillShotRound);
  // In multiplayer a magnet authored without a timer gets a default one; a timer set in the record
  // is kept.
  if (bMultiplayer && type == kType_Magnet && pHazard->GetTimer() == 0) pHazard->SetTimer(kMultiplayerMagnetTimer);
  // The spectator is turned towards the tee. A tee in the same column as the spectator counts as
  // being on the right.
  if (type == kType_Civilian)
    SetUpCivilian(static_cast<CivilianPlob*>(pHazard), pCourse->m_GolferX[hole] >= record.m_HazardX);
  // Comes last because it uses up entries of the hole's shared mole list, which must happen only
  // for a mole that was really built.
  if (type == kType_MoleTransporter)
    GiveMolePoints(course, hole, index, *static_cast<MoleTransporterHazard*>(pHazard), record);
}

// Sets the facing and pairs the spectator with a gravestone of its own, made in advance so that
// CreateGravestone merely has to show and place it.
void HazardsMan::SetUpCivilian(CivilianPlob* pCivilian, bool bTeeOnRight) {
  pCivilian->SetFacingDirection(bTeeOnRight ? Hazard::kFacingRight : Hazard::kFacingLeft);
  const uint32_t n = m_Counts[kCount_Gravestones];
  // With the gravestone pool full, the spectator stays in the hole but is given no gravestone
  // number.
  if (n >= kMaxGravestones) return;
  ZymPtr<TaskObject> pTask;
  pTask.Attach(ClassFactory::CreateTask("Gravestone"));
  Gravestone* pGrave = pTask ? ZymFromPrimaryInterface<Gravestone>(pTask.Get()) : nullptr;
  if (!pGrave) return;
  pGrave->Initialize();
  if (TaskMan::c_pTheInstance) TaskMan::c_pTheInstance->AddChild(this, pGrave);
  m_Gravestones[n] = ZymPtr<TaskObject>(pGrave);
  m_Counts[kCount_Gravestones] = n + 1;
  // Both sides get the pool index, the same number that CreateGravestone takes.
  pGrave->SetNumber((int32_t)n);
  pCivilian->SetGravestoneNumber((int32_t)n);
}

// Hands the mole the next points of the hole's list, as many as its record's value asks for. The
// position in the list carries over from mole to mole: with 6 points listed and two moles asking
// for 4 each, the first takes points 0 to 3 and the second gets 4 and 5.
void HazardsMan::GiveMolePoints(uint32_t course, uint32_t hole, uint32_t index, MoleTransporterHazard& mole,
                                const RuvaCourseCatalogue::HazardInfo& record) {
  // For a mole the sub-type is a flag: any value but zero makes it visit its points in random
  // order.
  mole.SetRandomOrder(record.m_HazardSubType != 0);
  const RuvaCourseCatalogue::CourseInfo* pCourse = CommonGameData::c_pTheInstance->GetCourseInfo(course);
  // The listed count comes from the course data and is cut to the size of the point array before
  // it bounds the loop.
  const uint32_t listed = pCourse->m_NumMolePoints[hole] < RuvaCourseCatalogue::kMaxMolePoints
                              ? pCourse->m_NumMolePoints[hole]
                              : RuvaCourseCatalogue::kMaxMolePoints;
  LandscapeService* pLandMan = LandscapeService::Running();
  uint32_t ignored = 0;
  for (uint32_t k = 0; k < record.m_HazardValue && m_uMolePointsTaken < listed; ++k) {
    // The point counts as taken as soon as it is read, so the moles that follow get the same
    // points whether or not this one can be placed.
    const RuvaCourseCatalogue::HolePoint& point = pCourse->m_MolePoints[hole][m_uMolePointsTaken++];
    if (!pLandMan) continue;
    const BaseLandscape& land = *pLandMan->GetLandscape();
    int64_t row = point.m_nY;
    if (point.m_nX <= (uint32_t)INT32_MAX && point.m_nY <= (uint32_t)INT32_MAX) {
      const int32_t g = land.GetGroundLevel((int32_t)point.m_nX, (int32_t)point.m_nY, kMoleGroundSearchRows);
      // Without ground in reach the authored row is used, as for the hazards themselves.
      if (g != -1) row = g;
    }
    const float x = (float)point.m_nX * land.GetWorldUnitsPerPixelAcross();
    const float y = (float)((int64_t)land.GetImageHeight() - row) * land.GetWorldUnitsPerPixelDown();
    if (!mole.AddSurfaceLocation(x, y)) ++ignored;
  }
  // A mole visits at most four points: the points it was given beyond
  // those are still used up from the hole's list.
  if (ignored != 0)
    g_PlobsVAZ_LogContext.Warning().PrintF(
        "HazardsMan: course %u hole %u record %u: a mole visits at most %u surface points; %u more ignored\n",
        (unsigned)course + 1, (unsigned)hole + 1, (unsigned)index + 1,
        (unsigned)MoleTransporterHazard::kMaxSurfacePoints, (unsigned)ignored);
}

// Reserves a place in the show list for one more member of the group, and returns false once the
// group has kMaxShown members. The tally is kept while the hole is being built, since a group's
// sheep and targets may be scattered among the records.
bool HazardsMan::TakeSkillShotPlace(uint32_t group) {
  for (uint32_t i = 0; i < m_uGroupsSeen; ++i) {
    if (m_GroupMembers[i].m_uGroup != group) continue;
    if (m_GroupMembers[i].m_uCount >= kMaxShown) return false;
    ++m_GroupMembers[i].m_uCount;
    return true;
  }
  // A hole holds no more records than groups could be named.
  if (m_uGroupsSeen >= RuvaCourseCatalogue::kMaxHazards) return false;
  // A new group starts at 1, which counts the record now asking.
  m_GroupMembers[m_uGroupsSeen++] = {group, 1};
  return true;
}

// ---- Steps ------------------------------------------------------------------

int32_t HazardsMan::LogicUpdate(uint32_t time) {
  BaseManager::LogicUpdate(time);
  // A show advances at most one state per step, so its pace is tied to these calls as well as to
  // its due times.
  RunShowSequence(time);
  CheckForAchievementUnlocks();
  return 16;
}

// ---- Turns and safety ---------------------------------------------------------

void HazardsMan::TurnStarted() {
  // The function always returns true here, because a false would end the walk and leave the
  // remaining hazards untold.
  ForEachHazard([](Hazard* p) {
    p->TurnStarted();
    return true;
  });
}

void HazardsMan::TurnEnded() {
  ForEachHazard([](Hazard* p) {
    p->TurnEnded();
    return true;
  });
}

// A point is safe when no hazard objects to it; the first objection ends the search.
bool HazardsMan::IsSafeHere(XVector3 point) {
  return ForEachHazard([&point](Hazard* p) { return p->IsRoundSafeHere(point, false); });
}

// The same question with the walk test on, so a hazard can answer differently for a creature on
// foot than for a ball.
bool HazardsMan::CanPlobWalkHere(XVector3 point) {
  return ForEachHazard([&point](Hazard* p) { return p->IsRoundSafeHere(point, true); });
}

// Clears the marks that CheckForAchievementUnlocks counts for sheep, mines and targets. Spectators
// are not touched, since they are counted by being out of play and not by a hit mark.
void HazardsMan::ResetAchievementHits() {
  for (uint32_t i = 0; i < kMaxSheep; ++i)
    if (Hazard* pSheep = GetSheep(i)) static_cast<SheepHazard*>(pSheep)->ResetHits();
  for (uint32_t i = 0; i < kMaxMines; ++i)
    if (MineHazard* pMine = GetMine(i)) pMine->ResetHits();
  for (uint32_t i = 0; i < kMaxTargets; ++i)
    if (Hazard* p = GetTarget(i)) static_cast<TargetHazard*>(p)->ResetHits();
}

// ---- Magnets --------------------------------------------------------------------

MagnetHazard* HazardsMan::GetMagnet(uint32_t i) const {
  // The cast relies on BuildHazard, which puts nothing but MagnetHazard tasks in this pool; an
  // empty slot comes back as null.
  return i < kMaxMagnets ? static_cast<MagnetHazard*>(m_Magnets[i].Get()) : nullptr;
}
MineHazard* HazardsMan::GetMine(uint32_t i) const {
  return i < kMaxMines ? static_cast<MineHazard*>(m_Mines[i].Get()) : nullptr;
}
PickupHazard* HazardsMan::GetPickup(uint32_t i) const {
  return i < kMaxPickups ? static_cast<PickupHazard*>(m_Pickups[i].Get()) : nullptr;
}

// Adds up the force of each magnet at the point; without magnets the result is the zero vector.
// The sum is kept in a local and written at the end, so the caller may pass the same vector as
// point and force.
void HazardsMan::GetCombinedMagneticForceAtPoint(const XVector3& point, XVector3& force) {
  XVector3 sum = {0.0f, 0.0f, 0.0f};
  for (uint32_t i = 0; i < kMaxMagnets; ++i) {
    if (const MagnetHazard* pMagnet = GetMagnet(i)) {
      const XVector3 f = pMagnet->GetForceAtPoint(point);
      sum.x = sum.x + f.x;
      sum.y = sum.y + f.y;
      sum.z = sum.z + f.z;
    }
  }
  force = sum;
}

// Steps the magnets for a simulated shot. The simulating flag is raised just around the step, and
// must be lowered again so that the next normal step is not taken for a simulated one.
void HazardsMan::SimulateHazards(uint32_t time) {
  for (uint32_t i = 0; i < kMaxMagnets; ++i) {
    if (MagnetHazard* pMagnet = GetMagnet(i)) {
      pMagnet->SetSimulating(true);
      pMagnet->LogicUpdate(time);
      pMagnet->SetSimulating(false);
    }
  }
}

void HazardsMan::PowerOnHazards() {
  for (uint32_t i = 0; i < kMaxMagnets; ++i)
    if (MagnetHazard* pMagnet = GetMagnet(i)) pMagnet->PowerOn();
}

void HazardsMan::PowerOffHazards() {
  for (uint32_t i = 0; i < kMaxMagnets; ++i)
    if (MagnetHazard* pMagnet = GetMagnet(i)) pMagnet->PowerOff();
}

// Tells whether a hazard has changed since it was last asked. HasChanged clears the flag it reads
// and the search stops at the first hit, so other flags stay set: if two magnets changed, this
// call and the next both return true.
bool HazardsMan::CheckForChange() {
  const ZymPtr<Hazard>* pools[] = {m_Magnets, m_Sheep, m_Targets, m_MoleTransporters, m_OldWomen};
  const uint32_t sizes[] = {kMaxMagnets, kMaxSheep, kMaxTargets, kMaxMoleTransporters, kMaxOldWomen};
  // The bound 5 is the length of both arrays above and has to grow with them.
  for (uint32_t p = 0; p < 5; ++p)
    for (uint32_t i = 0; i < sizes[p]; ++i)
      if (Hazard* pHazard = pools[p][i].Get())
        if (pHazard->HasChanged()) return true;
  return false;
}

// ---- Spectators -------------------------------------------------------------------

void HazardsMan::TriggerCivilianApplause() {
  for (uint32_t i = 0; i < kMaxCivilians; ++i)
    if (Hazard* p = GetCivilian(i)) static_cast<CivilianPlob*>(p)->SetState(CivilianPlob::kApplauding);
}

void HazardsMan::TriggerCivilianDisappointment() {
  for (uint32_t i = 0; i < kMaxCivilians; ++i)
    if (Hazard* p = GetCivilian(i)) static_cast<CivilianPlob*>(p)->SetState(CivilianPlob::kDisappointed);
}

void HazardsMan::CreateGravestone(uint32_t n, XVector3 position) {
  // The pointer is tested as well as the count, because RestoreFrom takes the count from a
  // snapshot without filling the pool itself.
  if (n >= m_Counts[kCount_Gravestones] || n >= kMaxGravestones || !m_Gravestones[n]) return;
  Gravestone* pGrave = static_cast<Gravestone*>(m_Gravestones[n].Get());
  // A spectator has no team, so no grave type.
  pGrave->SetGraveType(0xFFFFFFFFu);
  pGrave->CreateGravestone();
  pGrave->SetPosition(position, true);
}

// ---- Skill-shot groups ------------------------------------------------------------

bool HazardsMan::IsSheepAlive(const Hazard* pSheep) {
  return pSheep && static_cast<const SheepHazard*>(pSheep)->IsSheepAlive();
}
TargetHazard* HazardsMan::AsTarget(Hazard* pHazard) {
  // The show list mixes sheep and targets, so the class is checked at run time before the cast;
  // null and sheep both give null.
  return pHazard && pHazard->GetClass()->IsA(&TargetHazard::c_class) ? static_cast<TargetHazard*>(pHazard) : nullptr;
}

// Standing asks for more than not being disabled: a target without lives left no longer counts
// either. The pointer must not be null, and the callers test it first.
bool HazardsMan::IsTargetStanding(const Hazard* pTarget) {
  const TargetHazard* p = static_cast<const TargetHazard*>(pTarget);
  return !p->IsDisabled() && p->GetLives() > 0;
}
bool HazardsMan::IsTargetDisabled(const Hazard* pTarget) {
  return static_cast<const TargetHazard*>(pTarget)->IsDisabled();
}

// Moves the skill-shot challenge on and starts a show when there is a group to present. At stage
// -1 it begins with group 1. At a later stage it waits until the current group has no living sheep
// or standing target, then presents the next one. It returns true when a group was cleared and its
// successor is about to be shown.
bool HazardsMan::UpdateSkillShotTargets() {
  TurnsService* pTurn = TurnsService::Running();
  int32_t group = pTurn ? pTurn->GetChallengeStage() : -1;
  bool bFirst = false;
  // Stage -1 means the challenge has not begun. Each sheep and target outside group 1, including
  // those in group 0, is taken out of play until its show activates it.
  if (group == -1) {
    for (uint32_t i = 0; i < kMaxSheep; ++i)
      if (Hazard* p = GetSheep(i); p && p->GetSkillShotRound() != 1) p->Deactivate();
    for (uint32_t i = 0; i < kMaxTargets; ++i)
      if (Hazard* p = GetTarget(i); p && p->GetSkillShotRound() != 1) p->Deactivate();
    group = 1;
    if (pTurn) pTurn->SetChallengeStage(group);
    bFirst = true;
  }
  if ((uint32_t)group >= m_Counts[kCount_Sheep] + m_Counts[kCount_Targets]) return false;
  // Assumes the group is cleared until a living member is found, so a group without members counts
  // as cleared.
  bool bCleared = true;
  for (uint32_t i = 0; i < kMaxSheep; ++i)
    if (Hazard* p = GetSheep(i); p && p->GetSkillShotRound() == (uint32_t)group && IsSheepAlive(p)) bCleared = false;
  for (uint32_t i = 0; i < kMaxTargets; ++i)
    if (Hazard* p = GetTarget(i); p && p->GetSkillShotRound() == (uint32_t)group && IsTargetStanding(p))
      bCleared = false;
  // On the first call group 1 is still alive, yet it has to be shown, so this exit is skipped.
  if (!bCleared && !bFirst) {
    m_bRoundCleared = false;
    return false;
  }
  // With stage 2 cleared, group 3 is shown; the first call shows group 1 itself.
  const uint32_t shown = bFirst ? 1 : (uint32_t)group + 1;
  // The references of the previous show are dropped first, so no old entry is left behind a
  // shorter new list.
  for (ZymPtr<Hazard>& p : m_Shown) p = nullptr;
  m_uShowCount = 0;
  m_uShowIndex = 0;
  auto add = [this, shown](const ZymPtr<Hazard>& p) {
    if (p && p->GetSkillShotRound() == shown && m_uShowCount < kMaxShown) m_Shown[m_uShowCount++] = p;
  };
  for (const ZymPtr<Hazard>& p : m_Sheep) add(p);
  for (const ZymPtr<Hazard>& p : m_Targets) add(p);
  // No members means there is no further group. The stage is left unchanged, so group numbers must
  // be consecutive: with groups 1 and 3 alone, the sequence ends after group 1. This exit also
  // keeps the division by the count below from dividing by zero.
  if (m_uShowCount == 0) {
    m_bRoundCleared = false;
    return false;
  }
  // The stage moves on only once the next group is known to have members.
  if (!bFirst && pTurn) pTurn->SetChallengeStage(group + 1);
  m_uShowState = kShow_Appear;
  // The show opens on the average position of the group: members at x = 10 and x = 30 give 20.
  // Later entries are shown at their own positions by RunShowSequence.
  XVector3 sum = {0.0f, 0.0f, 0.0f};
  for (uint32_t i = 0; i < m_uShowCount; ++i) {
    const XVector3& at = m_Shown[i]->GetPosition();
    sum.x = sum.x + at.x;
    sum.y = sum.y + at.y;
    sum.z = sum.z + at.z;
  }
  const float count = (float)m_uShowCount;
  HudService::Instance().BeginIntroShowPoint(XVector3{sum.x / count, sum.y / count, sum.z / count});
  if (RuvaCamera* pCamera = CameraMan::GetTheCamera()) pCamera->SetGraphicalZoomLevelPercent(1.0f);
  // The first call presents group 1 without anything having been cleared, so it reports false.
  m_bRoundCleared = bCleared && !bFirst;
  return m_bRoundCleared;
}

// Takes each sheep and target out of play whatever its group, group 0 included.
void HazardsMan::HideAllSkillShotTargets() {
  for (uint32_t i = 0; i < kMaxSheep; ++i)
    if (Hazard* p = GetSheep(i)) p->Deactivate();
  for (uint32_t i = 0; i < kMaxTargets; ++i)
    if (Hazard* p = GetTarget(i)) p->Deactivate();
}

bool HazardsMan::CheckAliveSkillShotTargets() {
  TurnsService* pTurn = TurnsService::Running();
  // Without a turns service the stage is taken as -1. The comparisons below widen both sides to 64
  // bits, so -1 matches no group; in 32 bits it would equal a round of 4294967295.
  const int32_t group = pTurn ? pTurn->GetChallengeStage() : -1;
  for (uint32_t i = 0; i < kMaxSheep; ++i)
    if (Hazard* p = GetSheep(i); p && (int64_t)p->GetSkillShotRound() == group && IsSheepAlive(p)) return true;
  for (uint32_t i = 0; i < kMaxTargets; ++i)
    if (Hazard* p = GetTarget(i); p && (int64_t)p->GetSkillShotRound() == group && IsTargetStanding(p)) return true;
  return false;
}

// With the flag set, hazards of group 0 are ignored. Targets must be disabled here, not merely out
// of lives, which is stricter than the test in UpdateSkillShotTargets. With nothing to destroy the
// result is true.
bool HazardsMan::TargetHazardsAllDestroyed(bool bSkillShotOnly) {
  for (uint32_t i = 0; i < kMaxTargets; ++i)
    if (Hazard* p = GetTarget(i); p && (!bSkillShotOnly || p->GetSkillShotRound() != 0) && !IsTargetDisabled(p))
      return false;
  for (uint32_t i = 0; i < kMaxSheep; ++i)
    if (Hazard* p = GetSheep(i); p && (!bSkillShotOnly || p->GetSkillShotRound() != 0) && IsSheepAlive(p)) return false;
  return true;
}

// Presents the listed hazards one after another: wait for the HUD, activate the hazard and play
// its effect, play the effect again on the next step, hold, then go on to the next entry or
// finish.
void HazardsMan::RunShowSequence(uint32_t time) {
  if (m_uShowState == kShow_Idle) return;
  // Set again on each step of the show, so the zoom stays at this level until the state returns to
  // idle.
  if (RuvaCamera* pCamera = CameraMan::GetTheCamera()) pCamera->SetGraphicalZoomLevelPercent(1.0f);
  HudService& hud = HudService::Instance();
  // May be null, for example after a restore, since the record holds the index and count but not
  // the list. The states still advance without an entry, so the show can end.
  Hazard* pEntry = m_uShowIndex < m_uShowCount ? m_Shown[m_uShowIndex].Get() : nullptr;
  switch (m_uShowState) {
    case kShow_Appear:
      // The hazard must not appear before the HUD has dealt with the show point, so the state
      // stays as it is until then.
      if (hud.IsIntroShowPointPending()) return;
      // Activation comes before the effects, because members of later groups were deactivated and
      // have no mesh instance until now.
      if (pEntry) pEntry->Activate();
      if (pEntry && pEntry->GetClass()->IsA(&SheepHazard::c_class)) {
        static_cast<SheepHazard*>(pEntry)->SetIdle(false);
        static_cast<SheepHazard*>(pEntry)->DoSpawnInEffect();
      }
      if (TargetHazard* pTarget = AsTarget(pEntry)) pTarget->DoSpawnInEffect();
      m_uShowState = kShow_AppearAgain;
      break;
    case kShow_AppearAgain:
      if (pEntry && pEntry->GetClass()->IsA(&SheepHazard::c_class))
        static_cast<SheepHazard*>(pEntry)->DoSpawnInEffect();
      if (TargetHazard* pTarget = AsTarget(pEntry)) pTarget->DoSpawnInEffect();
      m_uShowState = kShow_Hold;
      // The hold is measured from the second effect, not from the moment the hazard was activated.
      m_uShowDueTime = time + kuShowSpawnedHazardTime;
      break;
    case kShow_Hold:
      if (time < m_uShowDueTime) return;
      if (m_uShowIndex + 1 < m_uShowCount) {
        ++m_uShowIndex;
        // An empty entry requests no new point but still passes through the states.
        if (m_Shown[m_uShowIndex]) hud.BeginIntroShowPoint(m_Shown[m_uShowIndex]->GetPosition());
        m_uShowState = kShow_Appear;
      } else {
        m_uShowState = kShow_End;
        // The last entry waits a second time before the intro ends, so it stays in view for about
        // twice kuShowSpawnedHazardTime, while the earlier ones get it once.
        m_uShowDueTime = time + kuShowSpawnedHazardTime;
      }
      break;
    case kShow_End:
      if (time < m_uShowDueTime) return;
      hud.FinishIntro();
      m_uShowState = kShow_Idle;
      break;
    default:
      m_uShowState = kShow_Idle;
      break;
  }
}

// ---- Achievements -----------------------------------------------------------------

void HazardsMan::CheckForAchievementUnlocks() {
  uint32_t sheep = 0;
  for (uint32_t i = 0; i < kMaxSheep; ++i)
    if (const Hazard* p = GetSheep(i); p && static_cast<const SheepHazard*>(p)->IsHitThisShot()) ++sheep;
  // The comparison is strict: it takes kAchievementHits + 1 sheep. Mines, barrels and bats follow
  // the same rule, while the spectator count further down needs to reach its limit and no more.
  if (sheep > kAchievementHits) g_Network->AwardAchievement(kAchPoorFluffy);
  uint32_t mines = 0;
  for (uint32_t i = 0; i < kMaxMines; ++i)
    if (const MineHazard* pMine = GetMine(i); pMine && pMine->IsHitThisShot()) ++mines;
  if (mines > kAchievementHits) g_Network->AwardAchievement(kAchMineAllMine);
  uint32_t barrels = 0, bats = 0;
  for (uint32_t i = 0; i < kMaxTargets; ++i) {
    const TargetHazard* p = static_cast<const TargetHazard*>(GetTarget(i));
    if (!p || !p->IsHit()) continue;
    if (p->GetSubType() == TargetHazard::kTNT) ++barrels;
    if (p->GetSubType() == TargetHazard::kBat) ++bats;
  }
  if (barrels > kAchievementHits) g_Network->AwardAchievement(kAchBarrelDoNicely);
  if (bats > kAchievementHits) g_Network->AwardAchievement(kAchBatsYourLot);
  // Spectators count for as long as they are out of play, so this total can build up over several
  // shots.
  uint32_t outOfPlay = 0;
  for (uint32_t i = 0; i < kMaxCivilians; ++i)
    if (const Hazard* p = GetCivilian(i); p && static_cast<const CivilianPlob*>(p)->IsOutOfPlay()) ++outOfPlay;
  if (outOfPlay >= kAchFairGameSpectators) g_Network->AwardAchievement(kAchFairGame);
}

// ---- Pickups ----------------------------------------------------------------------

void HazardsMan::GetCurrentPickups(uint32_t& coins, uint32_t& gifts) {
  coins = 0;
  gifts = 0;
  for (uint32_t i = 0; i < kMaxPickups; ++i) {
    const PickupHazard* p = GetPickup(i);
    if (!p) continue;
    if ((p->GetKind() == PickupHazard::kCoin && p->IsNew()) || p->IsGhostCoin()) ++coins;
    if (p->GetKind() == PickupHazard::kGift && p->IsCollected()) ++gifts;
  }
}

// Writes the outcome of the hole's pickups into the profile's entries, then logs what was gained.
// The cash, score and shop item totals are gathered here for the log alone.
void HazardsMan::SortOutPickups() {
  CommonGameData* pData = CommonGameData::c_pTheInstance;
  const uint32_t course = CommonGameData::GetCurrentCourse(), hole = CommonGameData::GetCurrentHole();
  PickupDataHole* pPicks = nullptr;
  if (pData)
    if (PickupDataCon* pPickups = ProfileService::Instance().GetPickupData())
      if (course < pPickups->m_Courses.GetCount())
        if (PickupDataCource* pCourse = pPickups->m_Courses[course])
          if (hole < pCourse->m_Holes.GetCount()) pPicks = pCourse->m_Holes[hole];
  if (!pPicks || m_Counts[kCount_Pickups] == 0) return;
  int32_t cash = 0, scoreMods = 0;
  uint32_t collected = 0, items = 0;
  // Each pickup adds at most one shop item, so kMaxPickups places are enough.
  int32_t shopItems[kMaxPickups] = {};
  for (uint32_t n = 0; n < kMaxPickups; ++n) {
    const PickupHazard* p = GetPickup(n);
    // A ghost coin is passed over, so its saved entry keeps the status it had.
    if (!p || p->IsGhostCoin()) continue;
    PickupDataPick* pPick = n < pPicks->m_Picks.GetCount() ? pPicks->m_Picks[n] : nullptr;
    if (pPick) {
      // A pickup still in the hole is saved as not collected. One that is gone becomes recently
      // collected only if its entry said not collected, so a pickup collected earlier is not
      // marked as recent again.
      if (p->IsPresent())
        pPick->SetStatus(kNotCollected);
      else if (pPick->GetStatus() == kNotCollected)
        pPick->SetStatus(kRecentlyCollected);
    }
    if (!p->IsNew()) continue;
    ++collected;
    int32_t c = 0, item = 0, mod = 0;
    p->GetGoodies(c, item, mod);
    cash += c;
    scoreMods += mod;
    if (item != 0) shopItems[items++] = item;
  }
  // Returning here skips the log alone; the statuses have already been written.
  if (collected == 0) return;
  XTextStream& log = g_PlobsVAZ_LogContext.Message();
  log.PrintF(" *******************  PICKUP    NEWS ************************\n");
  log.PrintF(" **  Cash  %d  ****  Score Mod  %d\n", (int)cash, (int)scoreMods);
  if (items == 0)
    log.PrintF(" **  No new Shop  Items\n");
  else
    for (uint32_t i = 0; i < items; ++i) log.PrintF(" **  Shop Item %d\n", (int)shopItems[i]);
  log.PrintF(" ************************************************************\n");
}

// ---- Snapshots ----------------------------------------------------------------

uint32_t HazardsMan::SnapshotTo(SnapshotWriter& out) {
  uint32_t n = 0;
  for (uint32_t count : m_Counts) n += out.PutU32(count);
  n += out.PutU8(m_bRoundCleared ? 1 : 0);
  // Three zero bytes fill the flag up to four bytes. RestoreFrom refuses a record in which they
  // are not zero.
  n += out.PutU8(0);
  n += out.PutU8(0);
  n += out.PutU8(0);
  n += out.PutU32(m_uShowIndex);
  n += out.PutU32(m_uShowCount);
  n += out.PutU32(m_uShowState);
  n += out.PutU32(m_uShowDueTime);
  return n + BaseManager::SnapshotTo(out);
}

// Reads into locals, checks them, and copies them to the members only when the reader is applying
// and has not failed. A refused record or a mere check therefore leaves this class's members as
// they were.
uint32_t HazardsMan::RestoreFrom(SnapshotReader& in) {
  uint32_t counts[kNumCounts] = {};
  uint8_t cleared = 0, pad[3] = {0, 0, 0};
  uint32_t showIndex = 0, showCount = 0, showState = 0, showDue = 0;
  uint32_t n = 0;
  for (uint32_t& count : counts) n += in.GetU32(count);
  n += in.GetU8(cleared);
  n += in.GetU8(pad[0]);
  n += in.GetU8(pad[1]);
  n += in.GetU8(pad[2]);
  n += in.GetU32(showIndex);
  n += in.GetU32(showCount);
  n += in.GetU32(showState);
  n += in.GetU32(showDue);
  if (!in.IsFailed()) {
    bool bCounts = true;
    // The counts serve as pool indices in BuildHazard and as a limit in CreateGravestone, so one
    // above its pool's size must not get in.
    for (uint32_t i = 0; i < kNumCounts; ++i) bCounts = bCounts && counts[i] <= kPoolSizes[i];
    // The show index points into the show list while a show runs; it may
    // equal the count only when the list is empty.
    const bool bShow = showState <= kShow_Last && showCount <= kMaxShown &&
                       (showIndex < showCount || (showIndex == 0 && showCount == 0));
    if (!bCounts || cleared > 1 || (pad[0] | pad[1] | pad[2]) != 0 || !bShow) {
      g_PlobsVAZ_LogContext.Error().PrintF(
          "HazardsMan: snapshot refused (counts %s, cleared %u, show state %u index %u count %u)\n",
          bCounts ? "in range" : "beyond their pools", (unsigned)cleared, (unsigned)showState, (unsigned)showIndex,
          (unsigned)showCount);
      // Failing the reader blocks the copy below and tells the caller that the record was refused.
      in.Fail();
    }
  }
  if (in.IsApplying() && !in.IsFailed()) {
    for (uint32_t i = 0; i < kNumCounts; ++i) m_Counts[i] = counts[i];
    m_bRoundCleared = cleared != 0;
    m_uShowIndex = showIndex;
    m_uShowCount = showCount;
    m_uShowState = showState;
    m_uShowDueTime = showDue;
  }
  // The base record is read even after a refusal, so the returned size covers both parts.
  return n + BaseManager::RestoreFrom(in);
}
