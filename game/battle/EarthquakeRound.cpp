/*
 * Shakes the camera and the background for a set time and holds the turn meanwhile. ResetRound
 * sets the end time, saves and changes the camera zoom and registers an activity; LogicUpdate
 * keeps the shake going and, once the end time is reached, gives the camera back, deactivates the
 * round and drops the activity. The activity handle is -1 while none is held.
 */
#include "battle/EarthquakeRound.h"

#include "XBase/XTextStream.h"
#include "backdrop/BackdropService.h"
#include "base/PlobsVAZUnit.h"
#include "battle/BattleRoundLooks.h"
#include "camera/CameraMan.h"
#include "camera/RuvaCamera.h"
#include "core/GameOptions.h"
#include "sound/BaseSound.h"
#include "tasks/ActivityMan.h"
#include "tasks/SnapshotReader.h"
#include "tasks/SnapshotWriter.h"

ZYM_DEFINE_CLASS_FULL(EarthquakeRound, XEntityClass, Round, PlobsVAZ, kCategory_Entity, 0, nullptr, 0x3D71C0B8, 0x8F42,
                      0x47A6, 0x9C1E, 0x64B2D0F3A817);
ZYM_INTERFACE_MAP(EarthquakeRound, ZYM_INTERFACE(IXSerializable));

EarthquakeRound::EarthquakeRound() = default;

EarthquakeRound::~EarthquakeRound() = default;

void EarthquakeRound::Initialize() {
  Round::Initialize();
  BattleRoundLooks::BindWeapon(*this, kWeaponId, false);
  m_bShaking = 0;
  m_uEndTime = 0;
  m_iActivity = -1;
}

void EarthquakeRound::CleanUp() {
  Round::CleanUp();
  m_pFlightSound = nullptr;
}

// The handle goes back to -1 even when no manager is running, so a second call does nothing.
void EarthquakeRound::UnregisterActivity() {
  if (m_iActivity != -1)
    if (ActivityMan* pActivities = ActivityMan::c_pTheInstance) pActivities->Unregister((uint32_t)m_iActivity);
  m_iActivity = -1;
}

void EarthquakeRound::ResetRound(uint32_t time, XVector3& start, bool bIgnore, bool bSub) {
  Round::ResetRound(time, start, bIgnore, bSub);
  // The quake has no body in play: the volume the base switched on would
  // stand in the shaken creatures' way at the weapon.
  SetVolumeActive(false);
  m_bShaking = 0;
  // With a reset at 1000 and a duration of 5000, the first step at 6000 or later ends the quake.
  m_uEndTime = time + GameOptions::GetEarthquakeDuration();
  if (RuvaCamera* pCamera = CameraMan::GetTheCamera()) {
    m_uSavedZoom = pCamera->m_uZoomLevel;
    pCamera->SetZoomLevelIndex(kQuakeZoomLevel);
    pCamera->StopTracking();
  }
  // Releases an activity still held from an earlier quake: Register below overwrites the handle,
  // and nobody could release the old one afterwards.
  UnregisterActivity();
  if (ActivityMan* pActivities = ActivityMan::c_pTheInstance)
    m_iActivity = pActivities->Register("Earthquake", kActivityLevel, nullptr);
}

int32_t EarthquakeRound::LogicUpdate(uint32_t time) {
  m_uLastUpdateTime = time;
  RuvaCamera* pCamera = CameraMan::GetTheCamera();
  if (IsInFlight()) {
    // A new shake starts only when the last has died down to 1e-5 or less, so shakes follow one
    // another instead of piling up.
    if (pCamera && pCamera->m_fShake <= kShakeSettled) pCamera->ApplyShake(GameOptions::GetEarthquakeCameraShake());
    BackdropService::Instance().ShakeBackgroundEarthquake(GameOptions::GetEarthquakeForce());
    // If the round leaves flight early, this flag keeps the end-time check below running, so the
    // camera and the activity are still released.
    m_bShaking = 1;
  } else if (!m_bShaking) {
    return 16;
  }
  if (m_uEndTime != 0 && time >= m_uEndTime) {
    m_bShaking = 0;
    if (pCamera) {
      pCamera->SetZoomLevelIndex(m_uSavedZoom);
      pCamera->StartTracking();
    }
    DeactivateRound(kResultBattleEnded);
    UnregisterActivity();
  }
  return 16;
}

int32_t EarthquakeRound::GraphicUpdate(uint32_t) { return 0; }

// ---- Snapshot -------------------------------------------------------------------

uint32_t EarthquakeRound::GetDataSize() { return kOwnRecordSize + Round::GetDataSize(); }

void EarthquakeRound::CompareSnaps(const uint8_t* pFirst, const uint8_t* pSecond) {
  Round::CompareSnaps(pFirst, pSecond);
}
void EarthquakeRound::CustomSnapshot() {}
void EarthquakeRound::CustomRestore() {}

uint32_t EarthquakeRound::SnapshotTo(SnapshotWriter& out) {
  // Flag and three zero bytes, end time and handle make 4 + 4 + 4 = 12 bytes, kOwnRecordSize.
  // RestoreFrom reads them in the same order.
  uint32_t n = out.PutU8(m_bShaking) + out.PutU8(0) + out.PutU8(0) + out.PutU8(0);
  n += out.PutU32(m_uEndTime);
  n += out.PutS32(m_iActivity);
  return n + Round::SnapshotTo(out);
}

uint32_t EarthquakeRound::RestoreFrom(SnapshotReader& in) {
  uint8_t shaking = 0, pad[3] = {};
  uint32_t end = 0;
  int32_t activity = -1;
  uint32_t n = in.GetU8(shaking) + in.GetU8(pad[0]) + in.GetU8(pad[1]) + in.GetU8(pad[2]);
  n += in.GetU32(end);
  n += in.GetS32(activity);
  if (!in.IsFailed() && (shaking > 1 || activity < -1)) {
    g_PlobsVAZ_LogContext.Error().PrintF("EarthquakeRound: snapshot refused (shaking %u, activity %d)\n",
                                         (unsigned)shaking, (int)activity);
    in.Fail();
  }
  n += Round::RestoreFrom(in);
  // The members are written only when the reader is applying and neither this part nor the base's
  // has failed, so a refused record leaves them as they were.
  if (!in.IsApplying() || in.IsFailed()) return n;
  m_bShaking = shaking;
  m_uEndTime = end;
  m_iActivity = activity;
  return n;
}
