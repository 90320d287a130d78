#include "course/HazardsMan.h"

#include "XBase/XTextStream.h"
#include "base/PlobsVAZUnit.h"
#include "camera/CameraMan.h"
#include "camera/RuvaCamera.h"
#include "course/Hazard.h"
#include "data/CommonGameData.h"
#include "data/PickupDataCon.h"
#include "data/PickupDataCource.h"
#include "data/PickupDataHole.h"
#include "data/PickupDataPick.h"
#include "hud/IntroCameraMan.h"
#include "landscape/LandscapeMan.h"
#include "sound/SoundMan.h"
#include "tasks/IProfileService.h"
#include "tasks/SnapshotReader.h"
#include "tasks/SnapshotWriter.h"
#include "tasks/TaskMan.h"
#include "turns/TurnLogic.h"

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

}  // namespace

HazardsMan::HazardsMan() {
  m_bRoundCleared = false;
  m_uShowState = kShow_Idle;
  m_uShowDueTime = 0;
  c_pTheInstance = this;
}

HazardsMan::~HazardsMan() {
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
Hazard* HazardsMan::GetShown(uint32_t i) const { return i < kMaxShown ? m_Shown[i].Get() : nullptr; }
TaskObject* HazardsMan::GetGravestone(uint32_t i) const {
  return i < kMaxGravestones ? m_Gravestones[i].Get() : nullptr;
}

template <typename F>
bool HazardsMan::ForEachHazard(F&& f) const {
  const ZymPtr<Hazard>* pools[] = {m_Civilians, m_Sheep,   m_Magnets,       m_Mines,           m_Pickups,
                                   m_OldWomen,  m_Targets, m_Destructibles, m_MoleTransporters};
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
  PickupDataHole* pPicks = nullptr;
  if (PickupDataCon* pPickups = g_Profile->GetPickupData())
    if (course < pPickups->m_Courses.GetCount())
      if (PickupDataCource* pCourse = pPickups->m_Courses[course])
        if (hole < pCourse->m_Holes.GetCount()) pPicks = pCourse->m_Holes[hole];
  if (SoundMan* pSound = SoundMan::c_pTheInstance) pSound->LoadBank((SoundMan::BankID)0, false, nullptr, nullptr, 0);
  const bool bMultiplayer = CommonGameData::IsMultiplayerRuvaGame();
  const RuvaCourseCatalogue::CourseInfo* pCourse = pData->GetCourseInfo(course);
  const uint32_t count = pCourse->m_NumHazards[hole];
  if (count > RuvaCourseCatalogue::kMaxHazards)
    g_PlobsVAZ_LogContext.Warning().PrintF(
        "HazardsMan: course %u hole %u gives %u hazard records, a hole holds %u; the rest are skipped\n",
        (unsigned)course + 1, (unsigned)hole + 1, (unsigned)count, (unsigned)RuvaCourseCatalogue::kMaxHazards);
  const uint32_t n = count < RuvaCourseCatalogue::kMaxHazards ? count : RuvaCourseCatalogue::kMaxHazards;
  for (uint32_t k = 0; k < n; ++k) BuildHazard(course, hole, k, pPicks, bMultiplayer);
}

void HazardsMan::CleanUp() {
  if (SoundMan* pSound = SoundMan::c_pTheInstance) pSound->FreeBank((SoundMan::BankID)0);
}

void HazardsMan::BuildHazard(uint32_t course, uint32_t hole, uint32_t index, PickupDataHole* pPicks,
                             bool bMultiplayer) {
  (void)pPicks;
  (void)bMultiplayer;
  RuvaCourseCatalogue::HazardInfo& record =
      CommonGameData::c_pTheInstance->GetCourseInfo(course)->m_Hazards[hole][index];
  g_PlobsVAZ_LogContext.Warning().PrintF(
      "HazardsMan: course %u hole %u record %u (type %u): the hazard's class is not built; skipped\n",
      (unsigned)course + 1, (unsigned)hole + 1, (unsigned)index + 1, (unsigned)record.m_HazardType);
}

// ---- Steps ------------------------------------------------------------------

int32_t HazardsMan::LogicUpdate(uint32_t time) {
  BaseManager::LogicUpdate(time);
  RunShowSequence(time);
  CheckForAchievementUnlocks();
  return 16;
}

void HazardsMan::RunShowSequence(uint32_t time) { (void)time; }

void HazardsMan::CheckForAchievementUnlocks() {}

// ---- Snapshots ----------------------------------------------------------------

uint32_t HazardsMan::SnapshotTo(SnapshotWriter& out) {
  uint32_t n = 0;
  for (uint32_t count : m_Counts) n += out.PutU32(count);
  n += out.PutU8(m_bRoundCleared ? 1 : 0);
  n += out.PutU8(0);
  n += out.PutU8(0);
  n += out.PutU8(0);
  n += out.PutU32(m_uShowIndex);
  n += out.PutU32(m_uShowCount);
  n += out.PutU32(m_uShowState);
  n += out.PutU32(m_uShowDueTime);
  return n + BaseManager::SnapshotTo(out);
}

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
  return n + BaseManager::RestoreFrom(in);
}
