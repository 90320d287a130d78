/*
 * Runs the animated backdrop of a level: its clips, tint, fog and clip-bound sounds, advanced one
 * logic step at a time by LogicUpdate. Events and random spots only place a clip in the single
 * queue slot; UpdateBackgroundAnims starts it once no one-shot is playing, and PlayAnim registers
 * the sounds bound to it. What must survive a snapshot lives in m_State, while clip ids, sound
 * entries and the mesh are set up by Initialize. A restore is checked against those, so Initialize
 * has to run before RestoreFrom.
 */
#include "backdrop/BaseBackground.h"

#include <cmath>
#include <cstdio>

#include "XApp/SSRandom.h"
#include "XBase/XLogContext.h"
#include "XBase/XTextStream.h"
#include "backdrop/BackgroundMan.h"
#include "backdrop/BlurMan.h"
#include "backdrop/MiniEmitterMan.h"
#include "base/PlobsVAZUnit.h"
#include "camera/CameraMan.h"
#include "camera/RuvaCamera.h"
#include "creatures/CreaturesService.h"
#include "creatures/Plob.h"
#include "data/CommonGameData.h"
#include "landscape/LandscapeService.h"
#include "online/api/INetwork.h"
#include "tasks/SnapshotReader.h"
#include "tasks/SnapshotWriter.h"
#include "tasks/TaskMan.h"
#include "visuals/BaseMesh.h"

ZYM_DEFINE_CLASS_FULL(BaseBackground, XEntityClass, BaseEntity, PlobsVAZ, kCategory_Entity, 0, nullptr, 0x4C2E8A17,
                      0x5D03, 0x4B9E, 0xA1C6, 0x37E0F25B8D94);
ZYM_INTERFACE_MAP(BaseBackground, ZYM_INTERFACE(IXSerializable));

namespace {

// State's default m_BlurColour repeats these numbers, but Initialize overwrites it from the table
// below.
constexpr XColor4ub kColourA{206, 206, 206, 206};
constexpr XColor4ub kColourB{255, 255, 255, 240};

// Without a live task manager the child is created but stays outside the task tree.
void AddBackgroundChild(TaskObject* pParent, TaskObject* pChild) {
  if (TaskMan* pMan = TaskMan::c_pTheInstance) {
    pMan->AddChild(pParent, pChild);
    pMan->m_bTreeChanged = 1;
  }
}

// Replay snapshots take the child, network snapshots leave it out.
void KeepOutOfNetworkSnapshots(TaskObject* pTask) {
  // The complement is computed as an int, hence the cast back; only the one bit is cleared and the
  // other snapshot kinds keep their setting.
  pTask->SetSnapshotMask(pTask->GetSnapshotMask() & (uint8_t)~TaskObject::kSnapshotKind2);
}

// Flags are stored as whole bytes, so a record could hold a value such as 2, which ReadState
// refuses.
bool IsFlag(uint8_t value) { return value <= 1; }

}  // namespace

const XColor4ub BaseBackground::kBackgroundColours[17][2] = {
    {kColourA, kColourB}, {kColourA, kColourB}, {kColourA, kColourB}, {kColourA, kColourB}, {kColourA, kColourB},
    {kColourA, kColourB}, {kColourA, kColourB}, {kColourA, kColourB}, {kColourA, kColourB}, {kColourA, kColourB},
    {kColourA, kColourB}, {kColourA, kColourB}, {kColourA, kColourB}, {kColourA, kColourB}, {kColourA, kColourB},
    {kColourA, kColourB}, {kColourA, kColourB}};

// The fog values are static, so one set serves the whole program. UpdateFog rewrites them, and
// while the backdrop is hidden they keep their last values.
bool BaseBackground::c_bFogEnabled = false;
float BaseBackground::c_fFogAmount = 0.0f;
uint32_t BaseBackground::c_uFogColour = 0x00C0C0C0;
float BaseBackground::c_fFogFront = 120.0f;
float BaseBackground::c_fFogBack = 2000.0f;
float BaseBackground::c_fFogPushBackDist = 2000.0f;

BaseBackground::BaseBackground() = default;

// This covers an object destroyed without CleanUp; after CleanUp the count is 0 and there is
// nothing left to forget.
BaseBackground::~BaseBackground() { BackdropCovers::Forget(m_apCovered, m_uNumCovered); }

const XColor4ub* BaseBackground::ThemeColours() {
  // The comparison with 17 below keeps the index inside the table: theme 5 takes row 5, while 19
  // falls back to row 0.
  const uint32_t theme = CommonGameData::c_pTheInstance ? CommonGameData::GetTheme() : 19;
  // Every theme has the same pair; no theme (19) takes it too.
  return kBackgroundColours[theme < 17 ? theme : 0];
}

// The order matters: the mesh must exist before GetClip can resolve names, and the state must be
// reset before the theme's tint is stored in it.
void BaseBackground::Initialize() {
  BaseEntity::Initialize();
  m_uNumSpots = 0;
  m_uNumSoundEntries = 0;
  for (ZymPtr<SoundInstance>& pInstance : m_apSoundInstances) pInstance = nullptr;

  LandscapeService::Instance().LoadThemeResources(3);
  CreateBackgroundMesh();

  m_iHalfTime = GetClip("HalfTime");
  m_iSuddenDeath = GetClip("SD");
  m_iSuddenDeathLoop = GetClip("SDLoop");
  m_iPlobDeath = GetClip("PlobDeath");
  // Names the mesh lacks are skipped and the ids are packed: with only Spot1 and Spot3 present,
  // m_aSpots[0] and m_aSpots[1] are filled and m_uNumSpots is 2. LogicUpdate can therefore draw an
  // index below the count and hit a real clip.
  for (uint32_t n = 1; n <= kMaxSpots; ++n) {
    char name[32];
    std::snprintf(name, sizeof(name), "Spot%u", n);
    const int32_t clip = GetClip(name);
    if (clip != kNoClip) m_aSpots[m_uNumSpots++] = clip;
  }

  // The ambient particles' manager: in replay snapshots, not in network
  // ones.
  m_pMiniEmitterMan = ZymPtr<MiniEmitterMan>(ZymCreate<MiniEmitterMan>());
  if (m_pMiniEmitterMan) {
    m_pMiniEmitterMan->Initialize();
    AddBackgroundChild(this, m_pMiniEmitterMan.Get());
    KeepOutOfNetworkSnapshots(m_pMiniEmitterMan.Get());
  }
  // A subclass may override this hook. It runs before m_State is reset just below, so anything an
  // override writes into m_State here is lost.
  InitBackgroundParticles();

  const XColor4ub* pColours = ThemeColours();
  m_State = State{};
  m_State.m_BlurColour = pColours[0];
  LoadSoundScript();

  // The idle clip goes straight to the mesh instead of through PlayAnim, so it does not count as a
  // one-shot and starts no bound sounds.
  if (m_pMesh) m_pMesh->PlayAnim((uint32_t)GetClip("Idle"), 1.0f, true, false, 0.0f, false);

  if (BlurMan* pBlur = BlurMan::c_pTheInstance)
    pBlur->CreateBlurEffect(kBlurSlot, pColours[0], pColours[1], 1, kBlurScene);
}

// The mesh task is created and attached even when the course gives no name, but then it has no
// mesh loaded. This is why other methods test m_pMesh and the inner m_pMesh->m_pMesh separately.
void BaseBackground::CreateBackgroundMesh() {
  const char* pName = nullptr;
  if (CommonGameData* pData = CommonGameData::c_pTheInstance) {
    const uint32_t course = CommonGameData::GetCurrentCourse();
    // A course number outside the catalogue leaves pName null and ends in the error below rather
    // than in a bad lookup.
    if (course < RuvaCourseCatalogue::kNumCourses) pName = pData->GetCourseInfo(course)->m_CourseFolder.c_str();
  }
  m_pMesh = ZymPtr<BaseMesh>(ZymCreate<BaseMesh>());
  if (!m_pMesh) return;
  m_pMesh->Initialize();
  AddBackgroundChild(this, m_pMesh.Get());
  KeepOutOfNetworkSnapshots(m_pMesh.Get());
  if (!pName || !*pName) {
    g_PlobsVAZ_LogContext.Error().PrintF("BaseBackground: the current course names no backdrop\n");
    return;
  }
  m_pMesh->InitialiseMesh(pName);
  m_pMesh->CreateMesh(BaseMesh::kOwnScene);
  if (g_Network->IsMatchActive()) m_pMesh->m_bUseStepClock = 1;
  if (m_pMesh->m_pMesh) {
    // The far layers' rows behind the nearer layers' plain parts are not
    // drawn: a person never sees them.
    BackdropCovers::Forget(m_apCovered, m_uNumCovered);
    // Name fills the array afresh, so the shapes of an earlier mesh have to be forgotten first,
    // while the array still lists them.
    m_uNumCovered = BackdropCovers::Name(m_pMesh->m_pMesh->GetRoot(), m_apCovered);
    m_pMesh->m_pMesh->SetPosition(BackgroundMan::GetCurrentBackgroundOffset(), false);
    m_pMesh->m_pMesh->SetScale(XVector3{1.0f, 1.0f, 1.0f}, false);
  }
}

// "No clip" passes even without a mesh; any other id needs a loaded one. With 8 clips, 0 to 7 pass
// and 8 fails. The sign is tested before the cast, which would turn a negative id into a huge
// number.
bool BaseBackground::IsClip(int32_t clip) const {
  if (clip == kNoClip) return true;
  return clip >= 0 && m_pMesh && m_pMesh->m_pMesh && (uint32_t)clip < m_pMesh->m_pMesh->GetNumAnims();
}

int32_t BaseBackground::GetClip(const char* pName) const { return m_pMesh ? m_pMesh->GetAnimID(pName) : kNoClip; }

// The one-shot's time and the spot schedule advance on hidden steps too, but a one-shot is only
// ended, and a queued clip only started, on a visible step.
int32_t BaseBackground::LogicUpdate(uint32_t now) {
  BaseEntity::LogicUpdate(now);

  // The one-shot's time runs with the game's clock; a clock set back (a
  // game starting) counts nothing.
  const uint32_t elapsed = now > m_State.m_uLastStepTime ? now - m_State.m_uLastStepTime : 0;
  m_State.m_uLastStepTime = now;
  // The subtraction stops at 0 instead of wrapping: with 10 ms left and 16 elapsed, the result is
  // 0, which UpdateBackgroundAnims takes as the end.
  if (m_State.m_iOneShot != kNoClip)
    m_State.m_uOneShotLeft = elapsed < m_State.m_uOneShotLeft ? m_State.m_uOneShotLeft - elapsed : 0;

  // Spots are scheduled whether the backdrop shows or not; the draws come
  // from the logic stream, the time first, then the clip.
  if (m_State.m_uNextSpotTime == 0 && m_uNumSpots > 0)
    m_State.m_uNextSpotTime = now + 20000 + XApp::SSRLogicalRandUInt(70000);
  // A next time of 0 means nothing is scheduled. With no spots it stays 0, this branch runs each
  // step and nothing is drawn from the stream.
  if (m_State.m_uNextSpotTime < now) {
    if (m_State.m_bSuddenDeathLoop || m_uNumSpots == 0 || m_State.m_uSpecialEventId == 7 ||
        m_State.m_uSpecialEventId == 13) {
      // Where spots exist, the 0 makes the next step draw a new time, so the schedule keeps
      // running while the clips are held back.
      m_State.m_uNextSpotTime = 0;
    } else {
      // Both draws happen before the one-shot is looked at, so the logic stream advances equally
      // whether or not the clip is used. A spot that falls due during a one-shot is dropped, not
      // postponed.
      m_State.m_uNextSpotTime = now + 20000 + XApp::SSRLogicalRandUInt(70000);
      const uint32_t i = XApp::SSRLogicalRandUInt(m_uNumSpots);
      if (m_State.m_iOneShot == kNoClip && i < m_uNumSpots) m_State.m_iQueued = m_aSpots[i];
    }
  }

  if (m_State.m_bVisible) {
    // The attached particle table of this background is always empty.
    UpdateBackgroundAnims();
    UpdateBlend();
    UpdateFog();
    // The started flag keeps the hook to one call per event. It is set after the hook returns, so
    // an override that clears it itself has no effect.
    if (m_State.m_uSpecialEventId != 0 && m_State.m_bSpecialEventsEnabled && !m_State.m_bSpecialEventStarted) {
      StartSpecialEvent();
      m_State.m_bSpecialEventStarted = 1;
    }
  }
  UpdateSounds();
  return 16;
}

// Ending and starting are handled in that order, so a clip waiting in the queue can start in the
// same step in which the previous one-shot ends.
void BaseBackground::UpdateBackgroundAnims() {
  BaseMesh* pMesh = m_pMesh.Get();
  // A one-shot is over once its length of game time has passed (the
  // mesh's own clock is for the eye alone). The idle loop (or, behind
  // "SD", the sudden-death loop) then takes over.
  if (m_State.m_iOneShot != kNoClip && (!pMesh || m_State.m_uOneShotLeft == 0)) {
    m_State.m_iOneShot = kNoClip;
    if (pMesh) {
      const int32_t loop = m_State.m_iFollowLoop != kNoClip ? m_State.m_iFollowLoop : GetClip("Idle");
      pMesh->PlayAnim((uint32_t)loop, 1.0f, true, false, 0.0f, false);
    }
    // The follow loop is used up here, but m_bSuddenDeathLoop stays set and goes on blocking
    // events and spots.
    m_State.m_iFollowLoop = kNoClip;
  }
  if (m_State.m_iQueued != kNoClip && m_State.m_iOneShot == kNoClip) {
    const int32_t clip = m_State.m_iQueued;
    PlayAnim(clip, false, &m_State.m_iOneShot);
    // The flag is raised when "SD" starts, not when it is requested. From then on
    // TriggerBackgroundEvent and the spot schedule queue nothing, so the loop is not displaced.
    if (clip == m_iSuddenDeath) {
      m_State.m_iFollowLoop = m_iSuddenDeathLoop;
      m_State.m_bSuddenDeathLoop = 1;
    }
    // The slot is emptied whether or not the mesh accepted the clip, so a refused clip is not
    // tried again every step.
    m_State.m_iQueued = kNoClip;
  }
}

// A blend runs while its position lies between 0 and 1; -1 means none. Each channel is
// interpolated and truncated: from 206 to 255 at 0.5 gives 230.5, stored as 230.
void BaseBackground::UpdateBlend() {
  if (m_State.m_fBlendPosition < -0.00001f) return;
  const float t = m_State.m_fBlendPosition;
  const XColor4ub& a = m_State.m_BlendStart;
  const XColor4ub& b = m_State.m_BlendEnd;
  auto mix = [t](uint8_t from, uint8_t to) { return (uint8_t)(int32_t)((float)from + ((float)to - (float)from) * t); };
  m_State.m_BlurColour = XColor4ub{mix(a.r, b.r), mix(a.g, b.g), mix(a.b, b.b), mix(a.a, b.a)};
  if (BlurMan* pBlur = BlurMan::c_pTheInstance)
    pBlur->UpdateBlurEffect(kBlurSlot, m_State.m_BlurColour, ThemeColours()[1], 1);
  // The position is clamped to 1 so that one step shows exactly the end colour before the blend is
  // switched off. With a step of 0.25 from 0, the positions shown are 0, 0.25, 0.5, 0.75 and 1.
  if (m_State.m_fBlendPosition >= 1.0f)
    m_State.m_fBlendPosition = -1.0f;
  else
    m_State.m_fBlendPosition = std::fmin(m_State.m_fBlendPosition + m_State.m_fBlendStep, 1.0f);
}

// The amount moves by speed times 0.016 s per step: at the default speed of 0.5 that is 0.008, so
// a full fade takes about 125 steps. Fog is enabled at once when wanted, but stays enabled during
// the fade-out until the amount reaches 0.
void BaseBackground::UpdateFog() {
  State& s = m_State;
  if (s.m_bFogWanted) {
    c_bFogEnabled = true;
    s.m_fFogAmount = std::fmin(s.m_fFogAmount + s.m_fFogSpeed * 0.016f, 1.0f);
  } else {
    s.m_fFogAmount = std::fmax(s.m_fFogAmount - s.m_fFogSpeed * 0.016f, 0.0f);
    c_bFogEnabled = s.m_fFogAmount > 0.0f;
  }
  const RuvaCamera* pCamera = CameraMan::GetTheCamera();
  const float z = pCamera ? pCamera->GetCurrentPosition().z : 0.0f;
  c_fFogAmount = s.m_fFogAmount;
  c_uFogColour = s.m_uFogColour;
  // Front and back are stored relative to the camera and published as world depths: with the
  // camera at z = -600, a front of 20 becomes -580. The push-back distance is passed on unshifted.
  c_fFogFront = z + s.m_fFogFront;
  c_fFogBack = z + s.m_fFogBack;
  c_fFogPushBackDist = s.m_fFogPushBack;
}

// There is one queue slot, so a later request replaces a waiting one. An event whose clip the mesh
// lacks queues kNoClip, which empties the slot.
void BaseBackground::TriggerBackgroundEvent(BackgroundEvent event) {
  if (m_State.m_bSuddenDeathLoop || m_State.m_uSpecialEventId == 7 || m_State.m_uSpecialEventId == 13) return;
  switch (event) {
    case kEvent_HalfTime:
      m_State.m_iQueued = m_iHalfTime;
      // The request is recorded even when the mesh has no half-time clip.
      m_State.m_bHalfTimeRequested = 1;
      break;
    case kEvent_SuddenDeath:
      m_State.m_iQueued = m_iSuddenDeath;
      break;
    case kEvent_PlobDeath:
      m_State.m_iQueued = m_iPlobDeath;
      break;
    default:
      break;
  }
}

// This only ends the special event; the sudden-death clip is queued separately through
// TriggerBackgroundEvent.
void BaseBackground::ActivateSuddenDeath(uint32_t) { EndSpecialEvent(); }

// Creatures already moving count towards the limit: with 8 creatures and 2 moving, at most 4 are
// kicked. With 3 creatures the limit is 3.
void BaseBackground::EarthquakeTurbulenceShakePlobs(float strength) {
  CreaturesService* pPlobs = CreaturesService::Running();
  const uint32_t n = pPlobs ? pPlobs->GetNumPlobs() : 0;
  if (n == 0) return;
  const uint32_t limit = n < 6 ? n : 6;
  uint32_t moving = 0;
  for (uint32_t i = 0; i < n; ++i) {
    const Plob* p = pPlobs->GetPlob(i);
    if (p && p->IsActive() && !p->IsAtRest()) ++moving;
  }
  // The cap on draws is needed because the limit counts inactive creatures as well, so it may be
  // out of reach. A pick costs one draw, and a second for the angle if the creature qualifies.
  for (uint32_t draws = 0; moving < limit && draws < 100; ++draws) {
    Plob* p = pPlobs->GetPlob(XApp::SSRLogicalRandUInt(n));
    if (!p || !p->IsActive() || !p->IsAtRest()) continue;
    // Upward, up to a quarter turn either side of vertical.
    const float a = XApp::SSRLogicalRandFloat() * (float)M_PI - (float)M_PI / 2.0f;
    // The blast leaves the velocity to its caller: the kick throws it.
    const XVector3 kick{-std::sin(a) * strength, std::cos(a) * strength, 0.0f};
    // An angle of 0 gives a kick of (0, strength, 0); a quarter turn gives (-strength, 0, 0),
    // apart from rounding.
    p->SetVelocity(kick, true);
    p->BlastPlob(kick, true);
    ++moving;
  }
}

void BaseBackground::PlayAnim(int32_t clip, bool bLoop, int32_t* pHandle) {
  // Clearing the handle first means that every early return below reports "nothing playing".
  if (pHandle) *pHandle = kNoClip;
  if (clip == kNoClip || !m_pMesh || !m_pMesh->m_pMesh) return;
  m_pMesh->PlayAnim((uint32_t)clip, 1.0f, bLoop, false, 0.0f, false);
  // The mesh is asked what it really plays, so a refused clip neither occupies the one-shot nor
  // starts sounds.
  if (m_pMesh->GetCurrentAnim() != clip) return;
  if (pHandle) {
    *pHandle = clip;
    // At least one step, so that a clip without length still ends.
    const float ms = m_pMesh->GetAnimLength((uint32_t)clip) * 1000.0f;
    // A length of 2.5 s gives 2500. The upper bound keeps the value within 32 bits, and a length
    // that is not a number fails both comparisons and gives 1.
    m_State.m_uOneShotLeft = ms >= 1.0f && ms < 4.0e9f ? (uint32_t)ms : 1;
  }

  const float now = TaskMan::c_pTheInstance ? (float)TaskMan::c_pTheInstance->m_uGameClock / 1000.0f : 0.0f;
  // Entries are walked from last to first, and running sounds fill the slots without gaps from 0.
  // If 11 of the 12 slots are taken and three entries match, only the last of them gets a slot.
  for (uint32_t e = m_uNumSoundEntries; e-- > 0;) {
    if (m_SoundEntries[e].m_iClip != clip) continue;
    if (m_State.m_iActiveSounds >= (int32_t)kMaxRunningSounds) break;
    const uint32_t slot = (uint32_t)m_State.m_iActiveSounds++;
    // The sound begins in phase 0 with no instance; only its entry and start time, in seconds of
    // the game clock, are noted here.
    m_State.m_Sounds[slot] = RunningSound{0, e, now, 0};
    m_apSoundInstances[slot] = nullptr;
  }
}

// The state is cleared even without a mesh. A spot time of 0 makes the next LogicUpdate draw a new
// one if the mesh has spots.
void BaseBackground::ResetBackgroundAnims() {
  m_State.m_iOneShot = kNoClip;
  m_State.m_iQueued = kNoClip;
  m_State.m_iFollowLoop = kNoClip;
  m_State.m_uOneShotLeft = 0;
  m_State.m_uLastStepTime = 0;
  m_State.m_uNextSpotTime = 0;
  ResetRunningSounds();
  if (!m_pMesh || !m_pMesh->m_pMesh) return;
  m_pMesh->StopAnim(false);
  m_pMesh->PlayAnim((uint32_t)GetClip("Idle"), 1.0f, true, false, 0.0f, false);
}

// The flag changes only together with a real mesh instance, so a call made without one leaves the
// backdrop marked as it was.
void BaseBackground::SetBackgroundVisibility(bool bVisible) {
  if (!m_pMesh || !m_pMesh->m_pMesh) return;
  m_pMesh->m_pMesh->SetVisibility(bVisible);
  m_State.m_bVisible = bVisible ? 1 : 0;
}

bool BaseBackground::IsInsideFlakCloud(float, float, float) { return false; }

void BaseBackground::InitBackgroundParticles() {}

// LogicUpdate calls this hook for subclasses to fill in; it does not call UpdateSpecialEvent.
void BaseBackground::StartSpecialEvent() {}

void BaseBackground::EndSpecialEvent() {}

void BaseBackground::UpdateSpecialEvent() {}

void BaseBackground::CleanUp() {
  if (BlurMan* pBlur = BlurMan::c_pTheInstance) {
    pBlur->DestroyBlurEffect(0);
    pBlur->DestroyBlurEffect(1);
  }
  // The covered shapes belong to the mesh, so they are forgotten before DestroyMesh. Zeroing the
  // count leaves the destructor nothing to forget again.
  BackdropCovers::Forget(m_apCovered, m_uNumCovered);
  m_uNumCovered = 0;
  if (m_pMesh) m_pMesh->DestroyMesh();
  // Each sound is stopped before its handle is dropped.
  for (uint32_t slot = kMaxRunningSounds; slot-- > 0;) {
    StopSoundInstance(slot);
    m_apSoundInstances[slot] = nullptr;
  }
  m_uNumSoundEntries = 0;
  m_pMesh = nullptr;
  m_pMiniEmitterMan = nullptr;
  BaseEntity::CleanUp();
}

// ReadState must mirror this order exactly. A single flag byte is followed by three zero bytes, so
// the next field starts at a multiple of four; the numbers in the reserved fields' names are their
// offsets in the record.
uint32_t BaseBackground::WriteState(SnapshotWriter& out) {
  const State& s = m_State;
  uint32_t n = out.PutU8(s.m_bVisible);
  for (int i = 0; i < 3; ++i) n += out.PutU8(0);
  n += out.PutU32(s.m_uSpecialEventId);
  n += out.PutU32(s.m_uSpecialEventTurn);
  n += out.PutU32(s.m_uSpecialEventRepeats);
  n += out.PutS32(s.m_iReserved16);
  n += out.PutU32(s.m_uNextSpotTime);
  n += out.PutU8(s.m_bSuddenDeathLoop);
  for (int i = 0; i < 3; ++i) n += out.PutU8(0);
  n += out.PutS32(s.m_iActiveSounds);
  n += out.PutFloat(s.m_fBlendPosition);
  n += out.PutFloat(s.m_fBlendStep);
  for (const XColor4ub* c : {&s.m_BlendStart, &s.m_BlendEnd, &s.m_BlurColour}) {
    n += out.PutU8(c->r);
    n += out.PutU8(c->g);
    n += out.PutU8(c->b);
    n += out.PutU8(c->a);
  }
  n += out.PutU8(s.m_bFogWanted);
  for (int i = 0; i < 3; ++i) n += out.PutU8(0);
  n += out.PutFloat(s.m_fFogAmount);
  n += out.PutU32(s.m_uFogColour);
  n += out.PutFloat(s.m_fFogFront);
  n += out.PutFloat(s.m_fFogBack);
  n += out.PutFloat(s.m_fFogSpeed);
  n += out.PutFloat(s.m_fFogPushBack);
  n += out.PutU8(s.m_uReserved80);
  for (int i = 0; i < 3; ++i) n += out.PutU8(0);
  for (float f : s.m_fReserved84) n += out.PutFloat(f);
  n += out.PutU32(s.m_uOneShotLeft);
  n += out.PutU32(s.m_uLastStepTime);
  for (uint32_t u : s.m_uReserved100) n += out.PutU32(u);
  n += out.PutS32(s.m_iOneShot);
  n += out.PutS32(s.m_iQueued);
  n += out.PutS32(s.m_iFollowLoop);
  for (uint8_t b : s.m_uReserved124) n += out.PutU8(b);
  n += out.PutS32(s.m_iReserved136);
  // The trackable record: its id and sixteen zero bytes.
  n += out.PutU32(m_Trackable.GetID());
  for (int i = 0; i < 4; ++i) n += out.PutU32(0);
  n += out.PutFloat(s.m_fLastWind);
  n += out.PutU8(s.m_bSpecialEventsEnabled);
  n += out.PutU8(s.m_bSpecialEventStarted);
  n += out.PutU8(s.m_bHalfTimeRequested);
  n += out.PutU8(s.m_uReserved167);
  // All twelve slots are written, running or not, which keeps the size fixed: 168 bytes before
  // them plus 12 times 16 makes 360.
  for (const RunningSound& r : s.m_Sounds) {
    n += out.PutU32(r.m_uPhase);
    n += out.PutU32(r.m_uEntry);
    n += out.PutFloat(r.m_fStartTime);
    n += out.PutU32(r.m_uReserved);
  }
  return n;
}

// The whole block is read before anything is judged, and it goes into the caller's copy, so a
// refused record leaves m_State as it was.
uint32_t BaseBackground::ReadState(SnapshotReader& in, State& s) {
  uint8_t pad;
  uint32_t unused;
  uint32_t n = in.GetU8(s.m_bVisible);
  for (int i = 0; i < 3; ++i) n += in.GetU8(pad);
  n += in.GetU32(s.m_uSpecialEventId);
  n += in.GetU32(s.m_uSpecialEventTurn);
  n += in.GetU32(s.m_uSpecialEventRepeats);
  n += in.GetS32(s.m_iReserved16);
  n += in.GetU32(s.m_uNextSpotTime);
  n += in.GetU8(s.m_bSuddenDeathLoop);
  for (int i = 0; i < 3; ++i) n += in.GetU8(pad);
  n += in.GetS32(s.m_iActiveSounds);
  n += in.GetFloat(s.m_fBlendPosition);
  n += in.GetFloat(s.m_fBlendStep);
  for (XColor4ub* c : {&s.m_BlendStart, &s.m_BlendEnd, &s.m_BlurColour}) {
    n += in.GetU8(c->r);
    n += in.GetU8(c->g);
    n += in.GetU8(c->b);
    n += in.GetU8(c->a);
  }
  n += in.GetU8(s.m_bFogWanted);
  for (int i = 0; i < 3; ++i) n += in.GetU8(pad);
  n += in.GetFloat(s.m_fFogAmount);
  n += in.GetU32(s.m_uFogColour);
  n += in.GetFloat(s.m_fFogFront);
  n += in.GetFloat(s.m_fFogBack);
  n += in.GetFloat(s.m_fFogSpeed);
  n += in.GetFloat(s.m_fFogPushBack);
  n += in.GetU8(s.m_uReserved80);
  for (int i = 0; i < 3; ++i) n += in.GetU8(pad);
  for (float& f : s.m_fReserved84) n += in.GetFloat(f);
  n += in.GetU32(s.m_uOneShotLeft);
  n += in.GetU32(s.m_uLastStepTime);
  for (uint32_t& u : s.m_uReserved100) n += in.GetU32(u);
  n += in.GetS32(s.m_iOneShot);
  n += in.GetS32(s.m_iQueued);
  n += in.GetS32(s.m_iFollowLoop);
  for (uint8_t& b : s.m_uReserved124) n += in.GetU8(b);
  n += in.GetS32(s.m_iReserved136);
  // The trackable record names the object that wrote it; this object keeps
  // its own.
  for (int i = 0; i < 5; ++i) n += in.GetU32(unused);
  n += in.GetFloat(s.m_fLastWind);
  n += in.GetU8(s.m_bSpecialEventsEnabled);
  n += in.GetU8(s.m_bSpecialEventStarted);
  n += in.GetU8(s.m_bHalfTimeRequested);
  n += in.GetU8(s.m_uReserved167);
  for (RunningSound& r : s.m_Sounds) {
    n += in.GetU32(r.m_uPhase);
    n += in.GetU32(r.m_uEntry);
    n += in.GetFloat(r.m_fStartTime);
    n += in.GetU32(r.m_uReserved);
  }

  bool bSane = IsFlag(s.m_bVisible) && IsFlag(s.m_bSuddenDeathLoop) && IsFlag(s.m_bFogWanted) &&
               IsFlag(s.m_bSpecialEventsEnabled) && IsFlag(s.m_bSpecialEventStarted) &&
               IsFlag(s.m_bHalfTimeRequested) && s.m_iActiveSounds >= 0 &&
               s.m_iActiveSounds <= (int32_t)kMaxRunningSounds && std::isfinite(s.m_fBlendPosition) &&
               s.m_fBlendPosition <= 1.0f && std::isfinite(s.m_fBlendStep) && std::isfinite(s.m_fFogAmount) &&
               s.m_fFogAmount >= 0.0f && s.m_fFogAmount <= 1.0f && std::isfinite(s.m_fFogSpeed) &&
               std::isfinite(s.m_fFogFront) && std::isfinite(s.m_fFogBack) && std::isfinite(s.m_fFogPushBack) &&
               std::isfinite(s.m_fLastWind) && IsClip(s.m_iOneShot) && IsClip(s.m_iQueued) && IsClip(s.m_iFollowLoop);
  // Only slots in use are checked. The loop depends on bSane because a count above 12 would
  // otherwise run past the array. Entries are compared with the loaded sound script, which must
  // therefore be in place before a restore.
  for (int32_t i = 0; bSane && i < s.m_iActiveSounds; ++i) {
    const RunningSound& r = s.m_Sounds[i];
    bSane = r.m_uPhase <= 3 && r.m_uEntry < m_uNumSoundEntries && std::isfinite(r.m_fStartTime);
  }
  if (!bSane) {
    // A reader that had already failed gets no second message.
    if (!in.IsFailed())
      g_PlobsVAZ_LogContext.Warning().PrintF(
          "BaseBackground: a snapshot record with values never written is refused\n");
    in.Fail();
  }
  return n;
}

// The base class's byte follows the block; RestoreFrom reads in the same order.
uint32_t BaseBackground::SnapshotTo(SnapshotWriter& out) {
  const uint32_t n = WriteState(out);
  return n + BaseEntity::SnapshotTo(out);
}

uint32_t BaseBackground::RestoreFrom(SnapshotReader& in) {
  State state;
  const uint32_t n = ReadState(in, state);
  // The state is replaced as a whole, and only when the reader is applying and has not failed;
  // otherwise the bytes are merely consumed and counted.
  if (in.IsApplying() && !in.IsFailed()) m_State = state;
  return n + BaseEntity::RestoreFrom(in);
}

void BaseBackground::PreRestoreSnapshot() {}

// The record holds the tint but not the blur effect itself, so the blur manager has to be given
// the restored colour here.
void BaseBackground::PostRestoreSnapshot() {
  BaseEntity::PostRestoreSnapshot();
  ReplaySounds();
  if (BlurMan* pBlur = BlurMan::c_pTheInstance)
    pBlur->UpdateBlurEffect(kBlurSlot, m_State.m_BlurColour, ThemeColours()[1], 1);
}

void BaseBackground::CustomSnapshot() {}

void BaseBackground::CustomRestore() {}

uint32_t BaseBackground::GetDataSize() { return kStateSize + BaseEntity::GetDataSize(); }
