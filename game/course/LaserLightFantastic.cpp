/*
 * Slides a fixed set of sprites along the x axis at the water level and brings each back on the
 * left once it has passed the right edge. Initialize draws a place and a speed for each beam and
 * sets the sprites' look once; after that LogicUpdate changes only positions. The beam arrays are
 * kept apart from the sprite set, so the movement runs even when the sprites could not be created.
 */
#include "course/LaserLightFantastic.h"

#include "XApp/SSRandom.h"
#include "XBase/Vezed.h"
#include "XBase/XTextStream.h"
#include "Xrm/GRM.h"
#include "Xrm/XSpriteSetInstance.h"
#include "backdrop/WaterMan.h"
#include "base/PlobsVAZUnit.h"
#include "landscape/LandscapeMan.h"
#include "landscape/LandscapeService.h"
#include "tasks/SnapshotReader.h"
#include "tasks/SnapshotWriter.h"

ZYM_DEFINE_CLASS_FULL(LaserLightFantastic, XEntityClass, BaseEntity, PlobsVAZ, kCategory_Entity, 0, nullptr, 0x5E2B9C41,
                      0x1F7A, 0x4E3D, 0x8C65, 0x90D3A7B24E18);
ZYM_INTERFACE_MAP(LaserLightFantastic, ZYM_INTERFACE(IXSerializable));

namespace {

float WorldWidth() {
  // With no landscape running the width is 0: the beams then start at x = 0 and wrap once past the
  // margin alone.
  LandscapeService* pLand = LandscapeService::Running();
  return pLand ? pLand->GetLandscape()->GetWorldWidth() : 0.0f;
}

}  // namespace

LaserLightFantastic::LaserLightFantastic() = default;

LaserLightFantastic::~LaserLightFantastic() { m_pSprites = nullptr; }

void LaserLightFantastic::Initialize() {
  BaseEntity::Initialize();
  m_pSprites = nullptr;
  ZymPtr<IXResourceInstance> pInstance;
  const ZRESULT r = GRM::CreateInstance("Laser", pInstance, 255, false);
  // The resource type is checked before the cast, since CreateInstance hands back a general
  // resource instance.
  if (ZYM_SUCCEEDED(r) && pInstance && pInstance->GetResourceType() == kResourceDescriptorType_SpriteSet) {
    m_pSprites = static_cast<XSpriteSetInstance*>(pInstance.Get());
    m_pSprites->SetNumSprites(kNumBeams);
  } else {
    g_PlobsVAZ_LogContext.Error().PrintF("LaserLightFantastic: no sprite-set instance of \"Laser\"\n");
  }
  const float width = WorldWidth();
  // Two numbers are drawn for each beam, place first, whether or not the sprites exist. The draws
  // come from the shared logic stream, so changing their number or order changes what later users
  // of that stream get. A draw of 0.5 gives a speed of 0.5 * 100 + 10 = 60.
  for (uint32_t i = 0; i < kNumBeams; ++i) {
    m_fBeamX[i] = XApp::SSRLogicalRandFloat() * width;
    m_fBeamSpeed[i] = XApp::SSRLogicalRandFloat() * kSpeedRange + kMinSpeed;
  }
  if (XSpriteSetInstance* p = m_pSprites.Get()) {
    for (uint32_t i = 0; i < kNumBeams; ++i) {
      p->EditSpriteVisibilities()[i] = 1;
      p->EditSpriteSizes()[i] = XVector2f{kBeamWidth, kBeamHeight};
      p->EditSpriteColors()[i] = XColor4ub{96, 64, 64, 255};
    }
  }
  LogicUpdate(0);
}

int32_t LaserLightFantastic::LogicUpdate(uint32_t) {
  const float width = WorldWidth();
  const float level = WaterMan::GetCurrentLevel();
  XSpriteSetInstance* p = m_pSprites.Get();
  for (uint32_t i = 0; i < kNumBeams; ++i) {
    // The speed is a distance per step, since the time argument is not used. With a width of 1000,
    // a beam of speed 60 wraps once it is past 1060, to -(60 + 60) = -120.
    m_fBeamX[i] += m_fBeamSpeed[i];
    if (m_fBeamX[i] > width + kMargin) m_fBeamX[i] = -(m_fBeamSpeed[i] + kMargin);
    if (p) p->EditSpritePositions()[i] = XCoord3f{m_fBeamX[i], level, 0.0f};
  }
  return 16;
}

uint32_t LaserLightFantastic::SnapshotTo(SnapshotWriter& out) {
  const uint32_t n = out.PutU8(m_uFlag);
  return n + BaseEntity::SnapshotTo(out);
}

uint32_t LaserLightFantastic::RestoreFrom(SnapshotReader& in) {
  uint8_t flag = 0;
  const uint32_t n = in.GetU8(flag);
  if (in.IsApplying() && !in.IsFailed()) m_uFlag = flag;
  return n + BaseEntity::RestoreFrom(in);
}
