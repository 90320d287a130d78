#include "backdrop/RevaruBackground.h"

#include <cmath>
#include <ctime>

#include "XBase/XLogContext.h"
#include "XBase/XTextStream.h"
#include "XMath/XMatrix43.h"
#include "base/PlobsVAZUnit.h"
#include "data/CommonGameData.h"
#include "tasks/IGameFlow.h"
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

bool InFrontEnd() {
  uint32_t state = 0;
  return g_Flow->GetState(state) && state == kRevaruFlowFrontend;
}

}  // namespace

RevaruBackground::RevaruBackground() = default;

RevaruBackground::~RevaruBackground() = default;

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

void RevaruBackground::InitBackgroundParticles() {
  if (InFrontEnd()) return;
  // The theme's ambient mini emitters go to the mini-emitter manager when
  // its class is built.
  if (!m_pMesh || !m_pMesh->m_pMesh) return;
  XMatrix43 locator;
  if (ZYM_FAILED(m_pMesh->m_pMesh->QueryNodeTransform("fireworklocator1", locator))) return;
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
  if (CommonGameData::c_pTheInstance && CommonGameData::GetTheme() == kLondonTheme) {
    // The clock shows this machine's own time; it changes no game state.
    const std::time_t t = std::time(nullptr);
    std::tm local{};
    if (localtime_r(&t, &local)) UpdateClock((uint32_t)local.tm_hour, (uint32_t)local.tm_min);
  }
  return 16;
}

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

uint32_t RevaruBackground::SnapshotTo(SnapshotWriter& out) {
  uint32_t n = out.PutU32(m_uSpecialEvent0);
  n += out.PutFloat(m_fSpecialEvent1);
  n += out.PutU32(m_uSpecialEvent2);
  return n + BaseBackground::SnapshotTo(out);
}

uint32_t RevaruBackground::RestoreFrom(SnapshotReader& in) {
  uint32_t word0, word2;
  float word1;
  uint32_t n = in.GetU32(word0);
  n += in.GetFloat(word1);
  n += in.GetU32(word2);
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
