/*
 * Adds theme emitters, fireworks and a working clock to the base background.
 * InitBackgroundParticles reads positions from named nodes of the backdrop mesh, so it needs the
 * mesh loaded; without one, theme emitters are placed around the origin and no fireworks are made.
 * LogicUpdate poses the clock on each step. The snapshot methods put three special-event values
 * ahead of the base class's record, and writing, reading and the reported size must agree on that
 * layout.
 */
#include "backdrop/RevaruBackground.h"

#include <cmath>
#include <ctime>

#include "XBase/XLogContext.h"
#include "XBase/XTextStream.h"
#include "XMath/XMatrix43.h"
#include "backdrop/MiniEmitter.h"
#include "backdrop/MiniEmitterMan.h"
#include "backdrop/ThemeEmitterRecord.h"
#include "base/PlobsVAZUnit.h"
#include "core/GameOptionFlags.h"
#include "data/CommonGameData.h"
#include "flow/api/IGameFlow.h"
#include "landscape/ThemeMan.h"
#include "tasks/SnapshotReader.h"
#include "tasks/SnapshotWriter.h"
#include "tasks/TaskMan.h"
#include "visuals/BaseMesh.h"
#include "visuals/BaseParticleEffect.h"

ZYM_DEFINE_CLASS_FULL(RevaruBackground, XEntityClass, BaseBackground, PlobsVAZ, kCategory_Entity, 0, nullptr,
                      0x8E7B2C61, 0x14FA, 0x4D35, 0x9C0E, 0x72B5A3D1E846);
ZYM_INTERFACE_MAP(RevaruBackground, ZYM_INTERFACE(IXSerializable));

namespace {

// The game flow's front-end state.
constexpr uint32_t kRevaruFlowFrontend = 3;

// A failed state query counts as not being in the front end, so the particles are then set up.
bool InFrontEnd() {
  uint32_t state = 0;
  return g_Flow->GetState(state) && state == kRevaruFlowFrontend;
}

}  // namespace

RevaruBackground::RevaruBackground() = default;

RevaruBackground::~RevaruBackground() = default;

// Maps a time to the clip in proportion: 15:30 becomes 3:30, which is 210 minutes, and 210 * 150 /
// 720 gives 43.75 seconds. Noon and midnight both give 0. Only one twelve-hour turn is removed, so
// hour must be below 24.
float RevaruBackground::ClockTime(uint32_t hour, uint32_t minute) {
  if (hour >= 12) hour -= 12;
  // The clip's first 150 seconds span twelve hours.
  return (float)(hour * 60 + minute) * 150.0f / 720.0f;
}

void RevaruBackground::Initialize() {
  BaseBackground::Initialize();
  m_uSpecialEvent0 = 0;
  m_fSpecialEvent1 = 10.0f;
  m_uSpecialEvent2 = 0;
  m_iEarthquake = GetClip("Earthquake");
}

ZymPtr<BaseParticleEffect> RevaruBackground::MakeFirework(const char* pName, bool bCreateEmitters) {
  ZymPtr<BaseParticleEffect> pEffect(ZymCreate<BaseParticleEffect>());
  if (!pEffect) return pEffect;
  pEffect->Initialize();
  // Without a task manager the effect is still set up and returned, but it is not a child of this
  // background.
  if (TaskMan* pMan = TaskMan::c_pTheInstance) {
    pMan->AddChild(this, pEffect.Get());
    pMan->m_bTreeChanged = 1;
  }
  pEffect->InitialiseEffect(pName);
  if (bCreateEmitters) pEffect->CreateEmitters(false, false);
  pEffect->SetOrientation(XVector3{(float)M_PI / 2.0f, 0.0f, 0.0f});
  // The effect keeps its emitters when they have finished.
  pEffect->SetReleaseWhenDone(false);
  return pEffect;
}

// Makes one emitter for each record of the current theme. A record's offsets are relative to its
// locator node, so the emitters follow the backdrop's layout.
void RevaruBackground::CreateThemeEmitters() {
  MiniEmitterMan* pMan = m_pMiniEmitterMan.Get();
  if (!pMan || g_eGraphicalPerformance <= 0) return;
  const uint32_t theme = ThemeMan::GetTheme();
  // The theme indexes both tables below, so it is checked against their size first.
  if (theme >= kNumThemes) return;
  const ThemeEmitterRecord* pRecords = g_pDefaultThemeEmitters[theme];
  const uint32_t count = g_NumEmittersInDefaultThemes[theme];
  for (uint32_t i = 0; i < count; ++i) {
    const ThemeEmitterRecord& r = pRecords[i];
    // Remains the origin when the record names no locator, the mesh is absent or the node is not
    // found; the offsets then act as plain positions.
    XVector3 base{0.0f, 0.0f, 0.0f};
    XMatrix43 locator;
    if (r.m_Locator[0] && m_pMesh && m_pMesh->m_pMesh &&
        ZYM_SUCCEEDED(m_pMesh->m_pMesh->QueryNodeTransform(r.m_Locator, locator)))
      base = locator.GetTranslation();
    MiniEmitter* pEmitter = pMan->CreateEmitter(r.m_uType);
    // A full list refuses only this record; later ones of another type may still find room.
    if (!pEmitter) continue;
    pEmitter->m_fMaxZ = base.z + r.m_fMaxZOffset;
    pEmitter->m_fMinZ = base.z + r.m_fMinZOffset;
    pEmitter->m_fMaxX = base.x + r.m_fMaxXOffset;
    pEmitter->m_fMinX = base.x + r.m_fMinXOffset;
    pEmitter->m_StartColour = r.m_StartColour;
    pEmitter->m_EndColour = r.m_EndColour;
    pEmitter->m_fStartY = base.y + r.m_fStartYOffset;
    // Unlike the start height, the upper limit is taken as it stands, without the locator's
    // height. With base.y at 50 and a start offset of 10, emission starts at 60 while the limit
    // stays the record's value.
    pEmitter->m_fMaxY = r.m_fMaxY;
    pEmitter->m_fStartSpeed = r.m_fStartSpeed;
    pEmitter->m_fWindFactor = r.m_fWindFactor;
    pEmitter->m_fEmissionInterval = r.m_fEmissionInterval;
    pEmitter->m_fStartSize = r.m_fStartSize;
    pEmitter->m_fSizeGrowth = r.m_fSizeGrowth;
    pEmitter->m_fMinSpin = r.m_fMinSpin;
    pEmitter->m_fMaxSpin = r.m_fMaxSpin;
    pEmitter->m_fMinAcceleration = r.m_fMinAcceleration;
    pEmitter->m_fMaxAcceleration = r.m_fMaxAcceleration;
    pEmitter->m_fColourRate = r.m_fColourRate;
    pEmitter->m_fFadeRate = r.m_fFadeRate;
    // The record holds degrees and the emitter takes radians: 90 becomes about 1.571.
    pEmitter->m_fSpread = r.m_fSpreadDegrees * (float)M_PI / 180.0f;
    pEmitter->m_fGravity = r.m_fGravity;
    pEmitter->m_fEmissionTime = r.m_fEmissionTime;
    pEmitter->m_SpriteSetName = XString(r.m_SpriteSet);
    // Comes last, once all the record's parameters, including the sprite set name, are in place.
    pEmitter->Initialize();
  }
}

void RevaruBackground::InitBackgroundParticles() {
  if (InFrontEnd()) return;
  CreateThemeEmitters();
  if (!m_pMesh || !m_pMesh->m_pMesh) return;
  XMatrix43 locator;
  if (ZYM_FAILED(m_pMesh->m_pMesh->QueryNodeTransform("fireworklocator1", locator))) return;
  // Effects that already exist are kept, so a repeated call does not add them to the task tree
  // again. Only the blue one gets its emitters at once, being the one made current below.
  if (!m_pFireworkWhite) m_pFireworkWhite = MakeFirework("fireworkwhite", false);
  if (!m_pFireworkRed) m_pFireworkRed = MakeFirework("fireworkred", false);
  if (!m_pFireworkBlue) m_pFireworkBlue = MakeFirework("fireworkblue", true);
  m_pCurrentFirework = m_pFireworkBlue;
  if (m_pCurrentFirework) m_pCurrentFirework->SetPosition(locator.GetTranslation());
}

void RevaruBackground::UpdateClock(uint32_t hour, uint32_t minute) {
  if (!m_pMesh || !m_pMesh->m_pMesh) return;
  m_pMesh->m_pMesh->SetAnimTimeWeight("Time", ClockTime(hour, minute), 1.0f);
}

int32_t RevaruBackground::LogicUpdate(uint32_t now) {
  BaseBackground::LogicUpdate(now);
  // The instance is tested first because the theme is asked for through a static call that has no
  // object to check.
  if (CommonGameData::c_pTheInstance && CommonGameData::GetTheme() == kLondonTheme) {
    // The clock shows this machine's own time; it changes no game state.
    const std::time_t t = std::time(nullptr);
    std::tm local{};
    if (localtime_r(&t, &local)) UpdateClock((uint32_t)local.tm_hour, (uint32_t)local.tm_min);
  }
  return 16;
}

// The current firework is a second reference to the blue effect, so clearing the blue member alone
// would keep that effect alive.
void RevaruBackground::CleanUp() {
  m_pFireworkWhite = nullptr;
  m_pFireworkRed = nullptr;
  m_pFireworkBlue = nullptr;
  m_pCurrentFirework = nullptr;
  BaseBackground::CleanUp();
}

void RevaruBackground::StartSpecialEvent() {}

void RevaruBackground::EndSpecialEvent() {}

void RevaruBackground::UpdateSpecialEvent() {}

// Writes three four-byte values, 12 bytes, before the base record. RestoreFrom must read them in
// the same order, and GetDataSize counts the same 12.
uint32_t RevaruBackground::SnapshotTo(SnapshotWriter& out) {
  uint32_t n = out.PutU32(m_uSpecialEvent0);
  n += out.PutFloat(m_fSpecialEvent1);
  n += out.PutU32(m_uSpecialEvent2);
  return n + BaseBackground::SnapshotTo(out);
}

// Reads into locals first, so a failed read, or a pass that is not applying, leaves the members
// unchanged. The base class is called in every case.
uint32_t RevaruBackground::RestoreFrom(SnapshotReader& in) {
  uint32_t word0, word2;
  float word1;
  uint32_t n = in.GetU32(word0);
  n += in.GetFloat(word1);
  n += in.GetU32(word2);
  // Infinity and NaN are refused. The warning is given only if the reader had not failed earlier,
  // so one bad snapshot is not reported here for a second reason.
  if (!std::isfinite(word1)) {
    if (!in.IsFailed())
      g_PlobsVAZ_LogContext.Warning().PrintF(
          "RevaruBackground: a snapshot record with values never written is refused\n");
    in.Fail();
  }
  if (in.IsApplying() && !in.IsFailed()) {
    m_uSpecialEvent0 = word0;
    m_fSpecialEvent1 = word1;
    m_uSpecialEvent2 = word2;
  }
  return n + BaseBackground::RestoreFrom(in);
}

void RevaruBackground::CustomSnapshot() {}

void RevaruBackground::CustomRestore() {}

uint32_t RevaruBackground::GetDataSize() { return 12 + BaseBackground::GetDataSize(); }
