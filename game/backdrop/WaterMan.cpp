/*
 * Keeps a current and a target height for the liquid and moves the first towards the second in
 * LogicUpdate. Each moving step keeps the matching sound going and rebuilds the water body;
 * arrival ends the raise's activity and stops the sounds. Initialize must run before splashes or
 * sounds can work, since it makes them and the surface. A splash slot is free while its BaseMesh
 * holds no inner mesh: AddSplash creates one and LogicUpdate destroys it when the clip is over.
 * Restored values are checked before any member changes.
 */
#include "backdrop/WaterMan.h"

#include <cmath>
#include <cstdio>

#include "XBase/XLogContext.h"
#include "XBase/XTextStream.h"
#include "XS/XTexturePlacement2D.h"
#include "XS/XTriangleStripSet.h"
#include "backdrop/BaseWater.h"
#include "backdrop/PCLava.h"
#include "backdrop/PCWater.h"
#include "base/PlobsVAZUnit.h"
#include "data/CommonGameData.h"
#include "landscape/ThemeMan.h"
#include "sound/BaseSound.h"
#include "tasks/ActivityMan.h"
#include "tasks/SnapshotReader.h"
#include "tasks/SnapshotWriter.h"
#include "tasks/TaskMan.h"
#include "visuals/BaseMesh.h"

ZYM_DEFINE_CLASS_FULL(WaterMan, XEntityClass, BaseManager, PlobsVAZ, kCategory_Entity, 0, nullptr, 0x6A1D93E4, 0x2B7C,
                      0x4E08, 0x9F35, 0xC41B7D2E8A60);
ZYM_INTERFACE_MAP(WaterMan, ZYM_INTERFACE(IXSerializable));

WaterMan* WaterMan::c_pTheInstance = nullptr;

namespace {

// A level a restore may take: finite and within the game's range.
bool IsSaneLevel(float level) { return std::isfinite(level) && std::fabs(level) <= WaterMan::kMaxLevel; }

void AddChildTask(TaskObject* pParent, TaskObject* pChild) {
  if (TaskMan* pMan = TaskMan::c_pTheInstance) {
    pMan->AddChild(pParent, pChild);
    pMan->m_bTreeChanged = 1;
  }
}

// Stops the sound when it is marked playing.
void StopSound(BaseSound* pSound) {
  // Tests the sound's own flag, and accepts null, so callers can pass a sound that was never
  // created.
  if (pSound && pSound->m_bPlaying) pSound->Stop();
}

}  // namespace

WaterMan::WaterMan() { c_pTheInstance = this; }

WaterMan::~WaterMan() {
  if (c_pTheInstance == this) c_pTheInstance = nullptr;
}

float WaterMan::GetCurrentLevel() { return c_pTheInstance ? c_pTheInstance->m_fWaterLevel : kStartLevel; }

// Unlike GetCurrentLevel, which answers kStartLevel without a manager, this lets the caller tell a
// missing manager from a real level.
bool WaterMan::GetRunningLevel(float& level) {
  if (!c_pTheInstance) return false;
  level = c_pTheInstance->m_fWaterLevel;
  return true;
}

void WaterMan::Initialize() {
  BaseManager::Initialize();
  m_fWaterLevel = CommonGameData::GetWaterLevel();
  // Equal levels mean that the first LogicUpdate finds nothing to move and plays no sound.
  m_fTargetLevel = m_fWaterLevel;
  m_bInitialised = 1;
  m_pRiseSound = BaseSound::Create(kRiseSound, kSoundBank, false, this);
  m_pFallSound = BaseSound::Create(kFallSound, kSoundBank, false, this);

  if (ThemeMan::IsThemeLava(CommonGameData::GetTheme()))
    m_pSurface = ZymPtr<TaskObject>(ZymCreate<PCLava>());
  else
    m_pSurface = ZymPtr<TaskObject>(ZymCreate<PCWater>());
  if (m_pSurface) {
    m_pSurface->Initialize();
    AddChildTask(this, m_pSurface.Get());
  }

  m_iSplashAnim = -1;
  m_bSplashActive = 0;
  char name[80];
  std::snprintf(name, sizeof(name), "Splash_%s", ThemeMan::GetThemeName(ThemeMan::GetTheme()));
  for (ZymPtr<BaseMesh>& pSplash : m_apSplash) {
    pSplash = ZymPtr<BaseMesh>(ZymCreate<BaseMesh>());
    // A slot whose creation failed stays null; AddSplash and LogicUpdate test for that.
    if (!pSplash) continue;
    pSplash->Initialize();
    AddChildTask(this, pSplash.Get());
    pSplash->InitialiseMesh(name);
    // Made once so that the clip can be looked up; the pool starts empty.
    pSplash->CreateMesh(BaseMesh::kOwnScene);
    // One number serves the whole pool because each slot is initialised from the same mesh name.
    m_iSplashAnim = pSplash->GetAnimID("Go");
    // Dropping the inner mesh is what marks the slot free for AddSplash.
    pSplash->DestroyMesh();
  }
}

void WaterMan::CleanUp() {
  StopSound(m_pFallSound.Get());
  StopSound(m_pRiseSound.Get());
  BaseManager::CleanUp();
}

void WaterMan::RebuildBody() {
  if (BaseWater* pWater = BaseWater::c_pTheInstance) pWater->UpdateBodyGeometry();
}

// LogicUpdate calls this on every step without movement, so it must be harmless to repeat: the
// handle goes back to -1 even without an ActivityMan, and the next call returns at once.
void WaterMan::EndRaiseActivity() {
  if (m_iRaiseActivity == -1) return;
  if (ActivityMan* pActivities = ActivityMan::c_pTheInstance) pActivities->Unregister((uint32_t)m_iRaiseActivity);
  m_iRaiseActivity = -1;
}

// Setting both levels leaves no distance to cover, so a move under way ends here, and the next
// LogicUpdate releases a raise's activity.
void WaterMan::SetWaterLevel(float level) {
  m_fWaterLevel = level;
  m_fTargetLevel = level;
  RebuildBody();
}

void WaterMan::RaiseWater() {
  // kRise is 0, so a raise from level 20 gets target 20; the next LogicUpdate sees no distance and
  // ends the activity registered below.
  m_fTargetLevel = m_fWaterLevel + kRise;
  // A full registry answers -1, which is kept: unregistering it removes
  // nothing.
  ActivityMan* pActivities = ActivityMan::c_pTheInstance;
  m_iRaiseActivity = pActivities ? pActivities->Register("Raising water", 1, nullptr) : -1;
}

void WaterMan::AddSplash(const XVector3& position) {
  // The height comes from the liquid, not from the caller: at level 20 the splash sits at y 25
  // whatever position.y is.
  const XVector3 at{position.x, m_fWaterLevel + 5.0f, position.z};
  BaseMesh* pFree = nullptr;
  for (const ZymPtr<BaseMesh>& pSplash : m_apSplash)
    if (pSplash && !pSplash->m_pMesh) {
      pFree = pSplash.Get();
      break;
    }
  if (!pFree) return;
  pFree->CreateMesh(kSplashScene);
  if (pFree->m_pMesh) {
    pFree->m_pMesh->SetPosition(at, false);
    pFree->m_pMesh->SetScale(XVector3{0.5f, 0.5f, 0.5f}, false);
  }
  pFree->PlayAnim((uint32_t)m_iSplashAnim, 1.0f, false, false, 0.0f, false);
  // Makes LogicUpdate look through the pool; without it a finished splash would keep its slot.
  m_bSplashActive = 1;
}

int32_t WaterMan::LogicUpdate(uint32_t) {
  const float d = m_fTargetLevel - m_fWaterLevel;
  // The tolerance treats a tiny float difference as arrived.
  if (std::fabs(d) > 1e-5f) {
    bool bArrived;
    if (d > 0.0f) {
      // Tested on every step, so a sound that ends before the level arrives is started again.
      if (m_pRiseSound && !m_pRiseSound->IsPlaying()) m_pRiseSound->Play(false);
      m_fWaterLevel += 1.0f;
      // The level may step past a target that is not a whole number of units away. From 20 to 22.5
      // it goes 21, 22, 23, counts as arrived and is set back to 22.5.
      bArrived = m_fWaterLevel >= m_fTargetLevel;
    } else {
      if (m_pFallSound && !m_pFallSound->IsPlaying()) m_pFallSound->Play(false);
      m_fWaterLevel -= 1.0f;
      bArrived = m_fWaterLevel <= m_fTargetLevel;
    }
    if (bArrived) {
      m_fWaterLevel = m_fTargetLevel;
      EndRaiseActivity();
      StopSound(m_pRiseSound.Get());
      StopSound(m_pFallSound.Get());
    }
    // Comes after the snap to the target, so the body is built from the final level on the last
    // step.
    RebuildBody();
  } else {
    // A raise that asks for no movement ends at once.
    EndRaiseActivity();
  }

  if (m_bSplashActive) {
    bool bAlive = false;
    for (const ZymPtr<BaseMesh>& pSplash : m_apSplash) {
      if (!pSplash || !pSplash->m_pMesh) continue;
      // The splash clip does not loop, so no current clip means it has finished and the slot can
      // be reused.
      if (pSplash->GetCurrentAnim() == BaseMesh::kNoAnim)
        pSplash->DestroyMesh();
      else
        bAlive = true;
    }
    // Cleared once no splash is left, which spares later steps the scan until the next AddSplash.
    m_bSplashActive = bAlive ? 1 : 0;
  }
  return 16;
}

int32_t WaterMan::GraphicUpdate(uint32_t) { return 0; }

int32_t WaterMan::GetUpdateType() { return 6; }

// The fields add up to kOwnDataSize: three of 4 bytes, four of 1 and one of 4 make 20. RestoreFrom
// must read them in this same order.
uint32_t WaterMan::SnapshotTo(SnapshotWriter& out) {
  uint32_t n = out.PutFloat(m_fWaterLevel);
  n += out.PutFloat(m_fTargetLevel);
  n += out.PutS32(m_iRaiseActivity);
  n += out.PutU8(m_bInitialised);
  n += out.PutU8(m_uReserved0);
  n += out.PutU8(m_bSplashActive);
  n += out.PutU8(m_uReserved1);
  n += out.PutU32(m_uReserved2);
  return n + BaseManager::SnapshotTo(out);
}

uint32_t WaterMan::RestoreFrom(SnapshotReader& in) {
  float level, target;
  int32_t activity;
  uint8_t initialised, reserved0, splashActive, reserved1;
  uint32_t reserved2;
  uint32_t n = in.GetFloat(level);
  n += in.GetFloat(target);
  n += in.GetS32(activity);
  n += in.GetU8(initialised);
  n += in.GetU8(reserved0);
  n += in.GetU8(splashActive);
  n += in.GetU8(reserved1);
  n += in.GetU32(reserved2);
  // IsSaneLevel turns away NaN and infinity as well as levels beyond kMaxLevel; exactly 65536
  // still passes. The two flags must be 0 or 1.
  if (!IsSaneLevel(level) || !IsSaneLevel(target) || initialised > 1 || splashActive > 1) {
    // A reader that had already failed gets no second message here.
    if (!in.IsFailed())
      g_PlobsVAZ_LogContext.Warning().PrintF("WaterMan: a snapshot record with levels %g and %g is refused\n",
                                             (double)level, (double)target);
    in.Fail();
  }
  // Values go from locals to members only now, so a refused record, or a reader that is not
  // applying, leaves the manager as it was.
  if (in.IsApplying() && !in.IsFailed()) {
    m_fWaterLevel = level;
    m_fTargetLevel = target;
    m_iRaiseActivity = activity;
    m_bInitialised = initialised;
    m_uReserved0 = reserved0;
    m_bSplashActive = splashActive;
    m_uReserved1 = reserved1;
    m_uReserved2 = reserved2;
  }
  // The base part is read even after a refusal, and its size is added to the returned count.
  return n + BaseManager::RestoreFrom(in);
}

uint32_t WaterMan::GetDataSize() { return kOwnDataSize + BaseManager::GetDataSize(); }

void WaterMan::CustomSnapshot() {}

void WaterMan::CustomRestore() {}
