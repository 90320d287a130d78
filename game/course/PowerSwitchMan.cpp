/*
 * Builds a hole's power switches from the course catalogue and holds the single power state they
 * share. Initialize creates and places the switches, then goes through TogglePowerState, the same
 * path a ball's hit takes later, so switches and hazards are told of the starting state too. A
 * toggle updates the power word first, then the switches, then the hazards, and lastly the sound
 * and score notification unless it is silent. The hazards manager must already exist when
 * Initialize runs, or the hazards are not told the starting state.
 */
#include "course/PowerSwitchMan.h"

#include <cstdint>

#include "XBase/Vezed.h"
#include "XBase/XTextStream.h"
#include "base/PlobsVAZUnit.h"
#include "course/HazardsMan.h"
#include "course/PowerSwitch.h"
#include "data/CommonGameData.h"
#include "data/RuvaCourseCatalogue.h"
#include "golf/Round.h"
#include "golf/WeaponsService.h"
#include "landscape/LandscapeMan.h"
#include "landscape/LandscapeService.h"
#include "scoring/RuvaScoringMan.h"
#include "scoring/StatsService.h"
#include "sound/SoundMan.h"
#include "tasks/SnapshotReader.h"
#include "tasks/SnapshotWriter.h"
#include "tasks/TaskMan.h"

ZYM_DEFINE_CLASS_FULL(PowerSwitchMan, XEntityClass, BaseManager, PlobsVAZ, kCategory_Entity, 0, nullptr, 0xFBF28671,
                      0x17F0, 0x4F72, 0x9C0A, 0xAF96C6F7238D);
ZYM_INTERFACE_MAP(PowerSwitchMan, ZYM_INTERFACE(IXSerializable));

PowerSwitchMan* PowerSwitchMan::c_pTheInstance = nullptr;

// The instance is registered on construction, ahead of Initialize, so switches can find their
// manager through it.
PowerSwitchMan::PowerSwitchMan() { c_pTheInstance = this; }

PowerSwitchMan::~PowerSwitchMan() {
  for (ZymPtr<PowerSwitch>& p : m_pSwitches) p = nullptr;
  // The pointer is cleared only while it still names this manager; if a newer one has been
  // constructed meanwhile, that one stays registered.
  if (c_pTheInstance == this) c_pTheInstance = nullptr;
}

void PowerSwitchMan::Initialize() {
  BaseManager::Initialize();
  m_uSwitchCount = 0;
  m_uPower = 0;
  if (CommonGameData::IsMultiplayerRuvaGame()) {
    // No switches: the magnets are powered for good and the power word,
    // which only switches flip, stays as it was made.
    if (HazardsMan* pHazards = HazardsMan::c_pTheInstance) pHazards->PowerOnHazards();
    return;
  }
  CommonGameData* pData = CommonGameData::c_pTheInstance;
  const uint32_t course = CommonGameData::GetCurrentCourse(), hole = CommonGameData::GetCurrentHole();
  // This stays 0 when the course or hole is out of range, so such a hole ends up with no switches
  // and its hazards powered off.
  uint32_t initialPower = 0;
  if (!pData || course >= RuvaCourseCatalogue::kNumCourses || hole >= RuvaCourseCatalogue::kNumHoleSlots) {
    g_PlobsVAZ_LogContext.Warning().PrintF("PowerSwitchMan: no course %u hole %u; no switches\n", (unsigned)course,
                                           (unsigned)hole);
  } else {
    const RuvaCourseCatalogue::CourseInfo* pCourse = pData->GetCourseInfo(course);
    uint32_t count = pCourse->m_NumPowerSwitches[hole];
    // AddSwitch stores at m_uSwitchCount without a bounds test, so the count has to be cut here: a
    // hole that asks for 12 switches gets its first 10.
    if (count > kMaxSwitches) {
      g_PlobsVAZ_LogContext.Warning().PrintF("PowerSwitchMan: course %u hole %u asks for %u switches; %u are made\n",
                                             (unsigned)course, (unsigned)hole, (unsigned)count, (unsigned)kMaxSwitches);
      count = kMaxSwitches;
    }
    for (uint32_t i = 0; i < count; ++i)
      AddSwitch(pCourse->m_PowerSwitches[hole][i].m_nX, pCourse->m_PowerSwitches[hole][i].m_nY);
    initialPower = pCourse->m_InitialPower[hole];
  }
  // The toggle brings the power to the hole's initial state and shows it.
  m_uPower = initialPower != 0 ? 0 : 1;
  // This must follow the AddSwitch calls, because the toggle reaches just the switches already
  // stored.
  TogglePowerState(true);
}

void PowerSwitchMan::AddSwitch(uint32_t px, uint32_t py) {
  ZymPtr<IUnknown> pObject = ZymInternalCreateInstance(CLSID_PowerSwitch);
  ZymPtr<PowerSwitch> pSwitch(pObject ? ZymFromPrimaryInterface<PowerSwitch>(pObject.Get()) : nullptr);
  // A switch that could not be made is left out of the count, so the stored switches fill the
  // array from slot 0 without gaps.
  if (!pSwitch) return;
  pSwitch->Initialize();
  if (TaskMan::c_pTheInstance) TaskMan::c_pTheInstance->AddChild(this, pSwitch.Get());
  // The switch is stored before the landscape is looked up. Without a landscape it stays parked,
  // yet it still follows the power and counts in the snapshot.
  m_pSwitches[m_uSwitchCount++] = pSwitch;
  LandscapeService* pLandMan = LandscapeService::Running();
  if (!pLandMan) return;
  const BaseLandscape& land = *pLandMan->GetLandscape();
  // A point beyond any landscape finds no ground.
  int64_t row = -1;
  // The search takes signed coordinates, so a larger value would turn negative in the cast.
  // Skipping the search leaves row at -1.
  if (px <= (uint32_t)INT32_MAX && py <= (uint32_t)INT32_MAX)
    row = land.GetGroundLevel((int32_t)px, (int32_t)py, kGroundSearchRange);
  // With no ground found, the catalogue's own row is used and the switch stands at that height.
  if (row == -1) row = py;
  // Image rows count downwards from the top while world height grows upwards. With an image 600
  // rows high, ground at row 450 lies 150 rows up, which at 0.5 units a row is a height of 75. The
  // signed 64-bit sum lets a row below the image give a negative height and not wrap round.
  const int64_t rows = (int64_t)land.GetImageHeight() - row;
  pSwitch->SetPosition((float)px * land.GetWorldUnitsPerPixelAcross(), (float)rows * land.GetWorldUnitsPerPixelDown(),
                       true);
  pSwitch->SetAtRest(true);
}

int32_t PowerSwitchMan::LogicUpdate(uint32_t time) {
  BaseManager::LogicUpdate(time);
  return 16;
}

int32_t PowerSwitchMan::GraphicUpdate(uint32_t time) {
  TaskObject::GraphicUpdate(time);
  return 0;
}

void PowerSwitchMan::TogglePowerState(bool bSilent) {
  m_uPower = m_uPower != 0 ? 0 : 1;
  const bool bOn = m_uPower != 0;
  for (ZymPtr<PowerSwitch>& p : m_pSwitches) {
    if (!p) continue;
    if (bOn)
      p->PowerOn();
    else
      p->PowerOff();
  }
  if (HazardsMan* pHazards = HazardsMan::c_pTheInstance) {
    if (bOn)
      pHazards->PowerOnHazards();
    else
      pHazards->PowerOffHazards();
  }
  if (bSilent) return;
  SoundMan::PlaySound(SoundMan::kBank_RuvaGame, bOn ? kSoundOn : kSoundOff);
  if (StatsService* pScoring = StatsService::Scoring()) {
    const Round* pRound = WeaponsService::Instance().GetCurrentActiveRound();
    XVector3 at = {0.0f, 0.0f, 0.0f};
    if (pRound) at = pRound->GetPosition();
    // With no active round a null position is passed, so the zero vector above is not mistaken for
    // a real place.
    pScoring->PushScoreNotification(RuvaScoringMan::kPowerSwitch, pRound ? &at : nullptr);
  }
}

uint32_t PowerSwitchMan::SnapshotTo(SnapshotWriter& out) {
  uint32_t n = out.PutU32(m_uSwitchCount);
  n += out.PutU32(m_uPower);
  return n + BaseManager::SnapshotTo(out);
}

// The count must equal the number of switches already held, since restoring creates none and each
// switch reads its own record. The fields are set after the base part has been read, so a failure
// there leaves them unchanged too. The power word is stored without a toggle, so restoring starts
// no clip, effect or sound from here.
uint32_t PowerSwitchMan::RestoreFrom(SnapshotReader& in) {
  uint32_t count = 0, power = 0;
  uint32_t n = in.GetU32(count);
  n += in.GetU32(power);
  uint32_t held = 0;
  for (const ZymPtr<PowerSwitch>& p : m_pSwitches)
    if (p) ++held;
  if (!in.IsFailed() && (count != held || power > 1)) {
    g_PlobsVAZ_LogContext.Error().PrintF("PowerSwitchMan: snapshot refused (count %u of %u switches, power %u)\n",
                                         (unsigned)count, (unsigned)held, (unsigned)power);
    in.Fail();
  }
  n += BaseManager::RestoreFrom(in);
  if (in.IsApplying() && !in.IsFailed()) {
    m_uSwitchCount = count;
    m_uPower = power;
  }
  return n;
}
