/*
 * Runs one mesh instance through its life: named by InitialiseMesh, made by CreateMesh, posed at
 * each logic step and released by DestroyMesh. PlayAnim and StopAnim mostly change the fields for
 * the current and previous clip; AnimationStep then advances the time, poses the current clip and
 * takes the weight off the previous one. The created bit in the mesh state goes into the snapshot
 * in place of the instance, and the calls before and after a restore use it to make or release the
 * instance. InitialiseMesh has to come before CreateMesh, which looks the resource up by the
 * stored name.
 */
#include "visuals/BaseMesh.h"

#include <cmath>
#include <cstring>

#include "XBase/XLogContext.h"
#include "XBase/XTextStream.h"
#include "Xrm/GRM.h"
#include "Xrm/XGraphicalResourceManager.h"
#include "base/PlobsVAZUnit.h"
#include "tasks/SafeArea.h"
#include "tasks/SnapshotReader.h"
#include "tasks/SnapshotWriter.h"
#include "tasks/TaskMan.h"

ZYM_DEFINE_CLASS_FULL(BaseMesh, XEntityClass, BaseEntity, PlobsVAZ, kCategory_Entity, 0, nullptr, 0x10C34206, 0xD842,
                      0x46FF, 0xA900, 0x560F3A52BBBC);
ZYM_INTERFACE_MAP(BaseMesh, ZYM_INTERFACE(IXSerializable));

namespace {

// A looping clip wraps by repeated subtraction; a clip far shorter than the
// time that passed finishes the wrap by division after this many rounds.
constexpr uint32_t kMaxWrapRounds = 4096;

}  // namespace

BaseMesh::BaseMesh() = default;

BaseMesh::~BaseMesh() = default;

uint32_t BaseMesh::ClockNow(uint32_t gameTime) const {
  if (!m_bUseStepClock) return gameTime;
  // Without a task manager the step clock cannot be read, so the given game time stands in.
  return TaskMan::c_pTheInstance ? TaskMan::c_pTheInstance->m_uStepClock : gameTime;
}

void BaseMesh::InitialiseMesh(const char* pName) {
  m_uMeshState |= kMeshNamed;
  // Unknown makes the next PlayBaseAnim with an instance search for the clip again, since an index
  // found in one mesh means nothing in another.
  m_nBaseAnim = kBaseUnknown;
  m_bUseStepClock = 0;
  m_fOverallScale = 1.0f;
  // CreateMesh returns at once while an instance is held, so the old one has to go before the new
  // name can take effect.
  if (m_pMesh) DestroyMesh();
  // The terminator always fits: longer names are cut to 63 bytes.
  std::memset(m_Name, 0, sizeof(m_Name));
  if (pName) std::strncpy(m_Name, pName, kNameSize - 1);
  Suspend();
}

void BaseMesh::PemblesExtraSpecialSecretInitialiseMesh(const char* pName) { InitialiseMesh(pName); }

void BaseMesh::CreateMesh(unsigned char scene) {
  if (m_pMesh) return;
  ZymPtr<IXResourceInstance> pInstance;
  const char* pName = m_Name;
  // Without a working resource manager (a program without a display) there
  // is no mesh to make.
  const XGraphicalResourceManager* pGrm = XGraphicalResourceManager::c_pInstance;
  // A missing or uninitialised manager yields a failure code here, so it shares the error path
  // with a failed creation.
  ZRESULT r = pGrm && pGrm->IsInitialised() ? GRM::CreateInstance(pName, pInstance, scene, false) : ZYM_E_FAIL;
  // The type test guards the cast to XMeshInstance below; a resource of another type is refused
  // like a missing one.
  if (ZYM_FAILED(r) || !pInstance || pInstance->GetResourceType() != kResourceDescriptorType_Mesh) {
    g_PlobsVAZ_LogContext.Error().PrintF("BaseMesh: no mesh instance of \"%s\"\n", m_Name);
    m_uMeshState &= ~kMeshCreated;
    Suspend();
    return;
  }
  m_pMesh = static_cast<XMeshInstance*>(pInstance.Get());
  const XVector3 zero{0.0f, 0.0f, 0.0f};
  const float s = m_fOverallScale;
  m_pMesh->SetPosition(zero, false);
  m_pMesh->SetOrientation(zero, false);
  m_pMesh->SetScale(XVector3{s, s, s}, false);
  TaskMan* pTaskMan = TaskMan::c_pTheInstance;
  // The step measures elapsed time from this value. Starting at the current clock keeps the time
  // before the creation out of the first step.
  m_uLastUpdateTime = pTaskMan ? (m_bUseStepClock ? pTaskMan->m_uStepClock : pTaskMan->m_uGameClock) : 0;
  m_uMeshState |= kMeshCreated;
  PlayBaseAnim();
  Activate();
}

void BaseMesh::ClearCurrent() {
  // Remembering the clip lets the next step remove its weight. The animation flags stay as they
  // are, because that step still reads from them whether to restore the base pose.
  m_nPreviousAnim = m_nCurrentAnim;
  m_nCurrentAnim = kNoAnim;
  m_fAnimTime = 0.0f;
  m_fSpeed = 0.0f;
  m_fCurrentLength = 0.0f;
  m_bLooped = 0;
}

void BaseMesh::DestroyMesh() {
  if (!m_pMesh) return;
  ClearCurrent();
  m_pMesh = nullptr;
  m_uMeshState &= ~kMeshCreated;
  Suspend();
}

void BaseMesh::Pose(int32_t anim, float time, float weight) {
  // The negative test comes before the unsigned comparison, so kNoAnim can be passed in and is
  // ignored.
  if (!m_pMesh || anim < 0 || (uint32_t)anim >= m_pMesh->GetNumAnims()) return;
  m_pMesh->SetAnimTimeWeight((unsigned int)anim, time, weight);
}

void BaseMesh::ClearWeight(int32_t anim) {
  if (!m_pMesh || anim < 0 || (uint32_t)anim >= m_pMesh->GetNumAnims()) return;
  m_pMesh->SetAnimWeight((unsigned int)anim, 0.0f);
}

void BaseMesh::PlayAnim(uint32_t anim, float speed, bool bLoop, bool bRestoreBase, float startTime, bool bWithBase) {
  if (!m_pMesh || anim == 0xFFFFFFFFu || anim >= m_pMesh->GetNumAnims()) return;
  // A previous clip still noted here has not been cleared by a step yet. Its field is overwritten
  // below, so its weight must come off now or it would stay in the mix. The flags tested are still
  // those of the earlier PlayAnim.
  if (m_nPreviousAnim != kNoAnim) {
    ClearWeight(m_nPreviousAnim);
    if (m_uAnimFlags & (kAnimRestoreBase | kAnimBaseNext)) PlayBaseAnim();
  }
  m_nPreviousAnim = m_nCurrentAnim;
  m_nCurrentAnim = (int32_t)anim;
  m_fAnimTime = startTime;
  m_fSpeed = speed;
  // The length is kept so that the step can test for the end without asking the mesh again.
  m_fCurrentLength = m_pMesh->QueryAnimLength(anim);
  m_bLooped = 0;
  m_uAnimFlags = (bLoop ? kAnimLoop : 0u) | (bRestoreBase ? kAnimRestoreBase : 0u) | (bWithBase ? kAnimBaseNext : 0u);
}

void BaseMesh::PlayBaseAnim() {
  if (m_pMesh) {
    // The names are searched once for each InitialiseMesh; kBaseNone records a failed search so
    // that it is not repeated.
    if (m_nBaseAnim == kBaseUnknown) {
      unsigned int index = 0;
      if (ZYM_SUCCEEDED(m_pMesh->GetAnimIndex("Breathe", index)))
        m_nBaseAnim = (int32_t)index;
      else if (ZYM_SUCCEEDED(m_pMesh->GetAnimIndex("Base", index)))
        m_nBaseAnim = (int32_t)index;
      else
        m_nBaseAnim = kBaseNone;
    }
    if (m_nBaseAnim >= 0) Pose(m_nBaseAnim, 0.0f, 1.0f);
  }
  // The request is dropped even when there is no instance or base clip, so it is not tried again
  // at each step.
  m_uAnimFlags &= ~kAnimBaseNext;
}

void BaseMesh::StopAnim(bool bPlayBase) {
  ClearCurrent();
  if (bPlayBase) PlayBaseAnim();
}

void BaseMesh::SetAnimTime(float time, bool bFreeze) {
  m_fAnimTime = time;
  // At speed 0 the step's end test is skipped, so the clip is neither wrapped nor ended and keeps
  // being posed at this time.
  if (bFreeze) m_fSpeed = 0.0f;
}

int32_t BaseMesh::GetAnimID(const char* pName) {
  if (!m_pMesh || !pName) return kNoAnim;
  unsigned int index = 0;
  if (ZYM_FAILED(m_pMesh->GetAnimIndex(pName, index))) return kNoAnim;
  return (int32_t)index;
}

float BaseMesh::GetAnimLength(uint32_t anim) {
  if (!m_pMesh || anim >= m_pMesh->GetNumAnims()) return 0.0f;
  return m_pMesh->QueryAnimLength(anim);
}

bool BaseMesh::HasLooped() {
  if (!(m_uAnimFlags & kAnimLoop)) return false;
  bool bLooped = m_bLooped != 0;
  m_bLooped = 0;
  return bLooped;
}

void BaseMesh::SetOverallScale(float scale) {
  m_fOverallScale = scale;
  if (m_pMesh) m_pMesh->SetScale(XVector3{scale, scale, scale}, false);
}

XVector3 BaseMesh::GetLocatorPosition(const XString& name) {
  if (!m_pMesh) return XVector3{0.0f, 0.0f, 0.0f};
  ZymPtr<XMeshInstance> pHold(m_pMesh);
  XMatrix43 m = XMatrix43::Identity;
  // A name the mesh does not know, or a transform that cannot be read, falls through to the
  // instance's position, whose z is kept.
  if (pHold->FindNode(name.c_str()) && ZYM_SUCCEEDED(pHold->QueryNodeTransform(name.c_str(), m)))
    return XVector3{m.m41, m.m42, 0.0f};
  return pHold->GetPosition();
}

XSimpleShader* BaseMesh::GetPaperShader() {
  if (!m_pMesh || !m_pMesh->IsPaperMode()) return nullptr;
  return m_pMesh->GetPaperAnimShader();
}

void BaseMesh::SetPaperShader(XSimpleShader* pShader) {
  if (m_pMesh && m_pMesh->IsPaperMode()) m_pMesh->SetPaperAnimShader(pShader);
}

// ---- Animation step

void BaseMesh::AnimationStep(uint32_t time) {
  const uint32_t now = ClockNow(time);
  if (!m_pMesh) {
    // The clock is followed even with nothing to animate. Otherwise the first step with a clip
    // would count the whole idle time: idle at 1000 and playing at 1016 must advance by 16 ms.
    m_uLastUpdateTime = now;
    return;
  }
  bool bAdvance = false;
  if (m_nPreviousAnim != kNoAnim) {
    // The same index in both fields means the clip was started again while it played. Clearing the
    // previous weight would then switch off the clip being shown, so the step goes straight on to
    // advancing it.
    if (m_nPreviousAnim == m_nCurrentAnim) {
      bAdvance = true;
    } else {
      ClearWeight(m_nPreviousAnim);
      m_nPreviousAnim = kNoAnim;
      if (m_uAnimFlags & (kAnimRestoreBase | kAnimBaseNext)) PlayBaseAnim();
    }
  }
  if (!bAdvance && m_nCurrentAnim == kNoAnim) {
    m_uLastUpdateTime = now;
    return;
  }
  if (m_uAnimFlags & kAnimBaseNext) PlayBaseAnim();
  // Milliseconds become seconds. A clock at or behind the last update gives 0, which also keeps
  // the unsigned subtraction from wrapping. From 1000 to 1016 at speed 2 the clip moves 0.032
  // seconds.
  const float elapsed = m_uLastUpdateTime < now ? (float)(now - m_uLastUpdateTime) / 1000.0f : 0.0f;
  m_fAnimTime += elapsed * m_fSpeed;
  // Only forward play can reach the end; with a negative speed the time runs on below 0 without
  // wrapping or ending.
  if (m_fSpeed > 0.0f && m_fAnimTime >= m_fCurrentLength) {
    if (m_uAnimFlags & kAnimLoop) {
      if (m_fCurrentLength > 0.0f) {
        uint32_t rounds = 0;
        do {
          // Subtracting keeps the overshoot, so the loop runs smoothly: with length 0.5, a time of
          // 1.2 goes to 0.7 and then to 0.2. However many rounds it takes, HasLooped reports them
          // as one wrap.
          m_fAnimTime -= m_fCurrentLength;
          m_bLooped = 1;
        } while (m_fAnimTime >= m_fCurrentLength && ++rounds < kMaxWrapRounds);
        // Reached above the length only when the round limit stopped the loop; the remainder is
        // the same position in the clip.
        if (m_fAnimTime >= m_fCurrentLength) m_fAnimTime = std::fmod(m_fAnimTime, m_fCurrentLength);
      } else {
        // A clip without length holds at its start.
        m_fAnimTime = 0.0f;
      }
      Pose(m_nCurrentAnim, m_fAnimTime, 1.0f);
    } else {
      // The finished clip keeps its last pose for this step; the next step
      // clears its weight.
      Pose(m_nCurrentAnim, m_fCurrentLength, 1.0f);
      ClearCurrent();
    }
  } else {
    Pose(m_nCurrentAnim, m_fAnimTime, 1.0f);
  }
  m_uLastUpdateTime = now;
}

// ---- Task operations

int32_t BaseMesh::LogicUpdate(uint32_t time) {
  if (m_pMesh) {
    ZymPtr<XMeshInstance> pHold(m_pMesh);
    AnimationStep(time);
  }
  return 16;
}

int32_t BaseMesh::GraphicUpdate(uint32_t) { return 0; }

int32_t BaseMesh::GetUpdateType() { return 6; }

void BaseMesh::Initialize() {
  std::memset(m_Name, 0, sizeof(m_Name));
  m_uMeshState = 0;
  m_uAnimFlags = 0;
  m_nCurrentAnim = kNoAnim;
  m_nPreviousAnim = kNoAnim;
  m_fAnimTime = 0.0f;
  m_fSpeed = 0.0f;
  m_uLastUpdateTime = 0;
  m_bLooped = 0;
  m_bUseStepClock = 0;
  // Index 0 counts as a known base clip. The search by name depends on InitialiseMesh setting
  // kBaseUnknown before CreateMesh.
  m_nBaseAnim = 0;
  m_fOverallScale = 1.0f;
  m_bExistedBeforeRestore = 0;
}

void BaseMesh::CleanUp() {}
void BaseMesh::CompareSnaps(const uint8_t*, const uint8_t*) {}
void BaseMesh::CustomSnapshot() {}
void BaseMesh::CustomRestore() {}

// The order and widths must match RestoreFrom field by field. The own part is nine four-byte
// values, two flags, 64 name bytes and two padding bytes: 36 + 2 + 64 + 2 = 104, which is
// kOwnDataSize. The previous clip is not in the record; PreRestoreSnapshot sets it.
uint32_t BaseMesh::SnapshotTo(SnapshotWriter& out) {
  uint32_t n = out.PutU32(m_uMeshState);
  n += out.PutU32(m_uAnimFlags);
  n += out.PutS32(m_nCurrentAnim);
  n += out.PutFloat(m_fAnimTime);
  n += out.PutFloat(m_fSpeed);
  n += out.PutFloat(m_fCurrentLength);
  n += out.PutU32(m_uLastUpdateTime);
  n += out.PutU8(m_bLooped);
  n += out.PutU8(m_bUseStepClock);
  for (char c : m_Name) n += out.PutU8((uint8_t)c);
  n += out.PutU8(m_Padding[0]);
  n += out.PutU8(m_Padding[1]);
  n += out.PutS32(m_nBaseAnim);
  n += out.PutFloat(m_fOverallScale);
  return n + BaseEntity::SnapshotTo(out);
}

uint32_t BaseMesh::RestoreFrom(SnapshotReader& in) {
  // Everything is read into locals first, so a record refused by the checks below leaves the
  // entity's own fields unchanged.
  uint32_t state = 0, flags = 0, last = 0;
  int32_t current = 0, base = 0;
  float time = 0.0f, speed = 0.0f, length = 0.0f, scale = 0.0f;
  uint8_t looped = 0, clock = 0;
  uint8_t name[kNameSize];
  uint8_t padding[2];
  uint32_t n = in.GetU32(state);
  n += in.GetU32(flags);
  n += in.GetS32(current);
  n += in.GetFloat(time);
  n += in.GetFloat(speed);
  n += in.GetFloat(length);
  n += in.GetU32(last);
  n += in.GetU8(looped);
  n += in.GetU8(clock);
  for (uint8_t& c : name) n += in.GetU8(c);
  n += in.GetU8(padding[0]);
  n += in.GetU8(padding[1]);
  n += in.GetS32(base);
  n += in.GetFloat(scale);
  // Values the entity never writes: unknown state or flag bits, a clip
  // below -1, a base clip below -2, a looped flag other than 0 and 1, and a
  // name without its terminator.
  if (state > (kMeshNamed | kMeshCreated) || flags > (kAnimLoop | kAnimRestoreBase | kAnimBaseNext) ||
      current < kNoAnim || base < kBaseNone || looped > 1 || name[kNameSize - 1] != 0)
    in.Fail();
  // A reader that is not applying still walks through and checks the whole record, and the byte
  // count is returned either way.
  if (in.IsApplying() && !in.IsFailed()) {
    m_uMeshState = state;
    m_uAnimFlags = flags;
    m_nCurrentAnim = current;
    m_fAnimTime = time;
    m_fSpeed = speed;
    m_fCurrentLength = length;
    m_uLastUpdateTime = last;
    m_bLooped = looped;
    m_bUseStepClock = clock;
    std::memcpy(m_Name, name, sizeof(m_Name));
    m_Padding[0] = padding[0];
    m_Padding[1] = padding[1];
    m_nBaseAnim = base;
    m_fOverallScale = scale;
  }
  return n + BaseEntity::RestoreFrom(in);
}

uint32_t BaseMesh::GetDataSize() { return kOwnDataSize + BaseEntity::GetDataSize(); }

void BaseMesh::PreRestoreSnapshot() {
  // Must run before RestoreFrom overwrites the fields. The clip playing now becomes the previous
  // one, so the next step clears its weight if the restored clip is another.
  m_nPreviousAnim = m_nCurrentAnim;
  m_bExistedBeforeRestore = (m_uMeshState & kMeshCreated) ? 1 : 0;
}

void BaseMesh::PostRestoreSnapshot() {
  SafeAreaStart();
  // The state bit now comes from the record, while m_pMesh is still as it was before the restore;
  // the two branches bring them back together.
  const bool bRestoredExists = (m_uMeshState & kMeshCreated) != 0;
  if (bRestoredExists && !m_bExistedBeforeRestore) {
    // CreateMesh sets the bit again when it succeeds, so after a failure the state does not claim
    // an instance. It uses the restored name and scale, and replaces the restored update time with
    // the current clock.
    m_uMeshState &= ~kMeshCreated;
    CreateMesh(kOwnScene);
    m_bExistedBeforeRestore = 1;
  } else if (!bRestoredExists && m_bExistedBeforeRestore) {
    m_uMeshState |= kMeshCreated;
    // Releases the instance left from before the restore and clears the bit again; the restored
    // current clip is ended as well.
    DestroyMesh();
    m_bExistedBeforeRestore = 0;
  }
  SafeAreaEnd();
}
