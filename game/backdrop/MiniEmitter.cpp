/*
 * Moves and draws the particles of one emitter. Initialize must run first, since it allocates the
 * particles and sets the clock; GraphicUpdate then finds the camera and hands over to Step. Step
 * measures the elapsed time, emits what is due, moves each live particle, removes the finished
 * ones and writes the survivors to the sprites. Live particles are packed at the front of the
 * array and particle i uses sprite i. The smoothed wind is static, so every emitter's step
 * advances the same value.
 */
#include "backdrop/MiniEmitter.h"

#include <cmath>

#include "XApp/SSRandom.h"
#include "XBase/XLogContext.h"
#include "XBase/XTextStream.h"
#include "XMath/FastTrig.h"
#include "XS/IXCamera.h"
#include "Xrm/GRM.h"
#include "Xrm/XSpriteSetInstance.h"
#include "ZymHelp/Zym3dAppBase.h"
#include "backdrop/WaterMan.h"
#include "base/PlobsVAZUnit.h"
#include "tasks/TaskMan.h"
#include "turns/GameLogic.h"

float MiniEmitter::fCurrentWindSpeed = 0.0f;

namespace {

constexpr float kFullTurn = 6.28318530717958647692f;

// Linear blend, truncated: from 0 to 255 at t = 0.5 gives 127. t must not pass 1 or the result
// could leave the byte range; Step caps m_fColour at 1 and removes particles whose m_fFade exceeds
// 1 before mixing.
uint8_t Mix(uint8_t from, uint8_t to, float t) { return (uint8_t)(int32_t)((float)from * (1.0f - t) + (float)to * t); }

}  // namespace

MiniEmitter::MiniEmitter(unsigned char type) : m_uScene(type) {}

MiniEmitter::~MiniEmitter() = default;

void MiniEmitter::Initialize() {
  m_pSpriteSet = nullptr;
  ZymPtr<IXResourceInstance> pInstance;
  const char* pName = m_SpriteSetName.c_str();
  const ZRESULT r = GRM::CreateInstance(pName, pInstance, (unsigned char)m_uScene, false);
  if (ZYM_SUCCEEDED(r) && pInstance && pInstance->GetResourceType() == kResourceDescriptorType_SpriteSet)
    m_pSpriteSet = static_cast<XSpriteSetInstance*>(pInstance.Get());
  else
    g_PlobsVAZ_LogContext.Error().PrintF("MiniEmitter: no sprite set \"%s\"; the emitter draws nothing\n", pName);

  if (XSpriteSetInstance* pSet = m_pSpriteSet.Get()) {
    pSet->SetNumSprites(kMaxParticles);
    XVector2f* pSizes = pSet->EditSpriteSizes();
    uint8_t* pVisible = pSet->EditSpriteVisibilities();
    for (uint32_t i = 0; i < kMaxParticles; ++i) {
      if (pSizes) pSizes[i] = XVector2f{m_fStartSize, m_fStartSize};
      if (pVisible) pVisible[i] = 0;
    }
  }

  m_pParticles = std::make_unique<Particle[]>(kMaxParticles);
  m_uNumParticles = 0;
  const TaskMan* pMan = TaskMan::c_pTheInstance;
  // Starting from the current clock keeps the first step from counting the time before the emitter
  // existed.
  m_fLastTime = pMan ? (float)pMan->m_uGraphicClock / 1000.0f : 0.0f;
}

void MiniEmitter::GraphicUpdate(uint32_t time) {
  if (!WaterMan::c_pTheInstance) return;
  ZymHelp::Zym3dAppBase* pApp = ZymHelp::Zym3dAppBase::Instance();
  IXCamera* pCamera = pApp ? pApp->GetCamera() : nullptr;
  if (!pCamera) return;
  Step(time, pCamera->GetPosition());
}

// The caller must have checked for a free slot; the count goes up only once the particle is filled
// in.
void MiniEmitter::CreateParticle(float L, float cy, float cz) {
  Particle& p = m_pParticles[m_uNumParticles];
  // The angle is measured from straight up and centred on it: a spread of 90 degrees gives -45 to
  // 45. Sine therefore feeds x and cosine y, and velocity and acceleration share the one
  // direction.
  const float a = m_fSpread * XApp::SSRGraphicalRandFloat() - m_fSpread / 2.0f;
  float s, c;
  FastTrig::SinCos0(a, s, c);
  const float acc = m_fMinAcceleration + XApp::SSRGraphicalRandFloat() * (m_fMaxAcceleration - m_fMinAcceleration);
  p.m_fAccX = acc * s;
  p.m_fAccY = acc * c;
  p.m_fVelX = m_fStartSpeed * s;
  p.m_fVelY = m_fStartSpeed * c;
  p.m_fX = m_fMinX + XApp::SSRGraphicalRandFloat() * (m_fMaxX - m_fMinX);
  // The depth has to be chosen before the height, which may depend on it. With L = 100, cy = 500,
  // cz = 1000 and a start size of 2, a particle at z = 250 starts at 98 + 0.4 * 250 = 198.
  p.m_fZ = m_fMinZ + XApp::SSRGraphicalRandFloat() * (m_fMaxZ - m_fMinZ);
  // Above 0 the start height is a height; otherwise particles rise from the
  // liquid's surface line as seen at their depth.
  p.m_fY = m_fStartY > 0.0f ? m_fStartY : (L - m_fStartSize) + (cy - L) / cz * p.m_fZ;
  p.m_fRotation = 0.0f;
  p.m_fSpin = m_fMinSpin + XApp::SSRGraphicalRandFloat() * (m_fMaxSpin - m_fMinSpin);
  p.m_fColour = 0.0f;
  p.m_fFade = 0.0f;
  p.m_fSize = m_fStartSize;
  ++m_uNumParticles;
}

void MiniEmitter::Step(uint32_t time, const XVector3& camera) {
  // The slopes below divide by camera.z, and the particle array exists only after Initialize.
  if (!WaterMan::c_pTheInstance || !m_pParticles || camera.z == 0.0f) return;
  const float now = (float)time / 1000.0f;
  float dt = now - m_fLastTime;
  // Written as a negated test so that NaN becomes 0 as well as a clock that has run backwards.
  if (!(dt >= 0.0f)) dt = 0.0f;
  // After a stall, or frames in which GraphicUpdate returned early, at most 0.2 seconds are made
  // up, so particles do not leap and no long burst is emitted.
  if (dt > 0.2f) dt = 0.2f;
  m_fLastTime = now;

  const float L = WaterMan::GetCurrentLevel() + 32.0f;
  const float cx = camera.x, cy = camera.y, cz = camera.z;
  // L + kl * z is the line of sight from the camera through height L at depth 0: it gives L at z =
  // 0 and cy at z = cz. The next two slopes do the same for x = -200 and x = 1880.
  const float kl = (cy - L) / cz;
  const float kleft = (cx + 200.0f) / cz;
  const float kright = (cx - 1880.0f) / cz;

  // Each step moves the value 0.2 percent of the way to the real wind: from 0 towards 10 it
  // reaches 0.02, then about 0.04.
  fCurrentWindSpeed = 0.998f * fCurrentWindSpeed + 0.002f * GameLogic::GetWindSpeed();

  // Particles due while all slots are taken are dropped, not delayed.
  m_fEmissionTime += dt;
  // The remainder carries over to the next step: 0.25 seconds due at an interval of 0.1 make two
  // particles and leave 0.05.
  while (m_fEmissionTime > m_fEmissionInterval) {
    if (m_uNumParticles < kMaxParticles) CreateParticle(L, cy, cz);
    m_fEmissionTime -= m_fEmissionInterval;
    // An interval of 0 or less would never stop emitting: one a step.
    if (!(m_fEmissionInterval > 0.0f)) {
      m_fEmissionTime = 0.0f;
      break;
    }
  }

  XSpriteSetInstance* pSet = m_pSpriteSet.Get();
  uint8_t* pVisible = pSet ? pSet->EditSpriteVisibilities() : nullptr;
  XCoord3f* pPositions = pSet ? pSet->EditSpritePositions() : nullptr;
  XVector2f* pSizes = pSet ? pSet->EditSpriteSizes() : nullptr;
  XColor4ub* pColours = pSet ? pSet->EditSpriteColors() : nullptr;
  float* pOrientations = pSet ? pSet->EditSpriteOrientations() : nullptr;
  const uint32_t numSprites = pSet ? pSet->GetNumSprites() : 0;
  // Hiding every sprite first clears those whose particles have died; the loop below shows only
  // the survivors.
  if (pVisible)
    for (uint32_t i = 0; i < numSprites; ++i) pVisible[i] = 0;

  for (uint32_t i = 0; i < m_uNumParticles;) {
    Particle& p = m_pParticles[i];
    // Velocity is updated before position, so a particle already moves with this step's
    // acceleration.
    p.m_fVelX += dt * p.m_fAccX;
    p.m_fVelY += dt * p.m_fAccY - dt * m_fGravity;
    p.m_fX += dt * p.m_fVelX;
    p.m_fY += dt * p.m_fVelY;
    p.m_fX += m_fWindFactor * fCurrentWindSpeed;
    // Wrap-around at the sides, seen at the particle's depth.
    if (p.m_fVelX < 0.0f && p.m_fX < kleft * p.m_fZ - 200.0f)
      p.m_fX = kright * p.m_fZ + 1880.0f;
    else if (p.m_fVelX > 0.0f && p.m_fX > kright * p.m_fZ + 1880.0f)
      p.m_fX = kleft * p.m_fZ - 200.0f;
    p.m_fRotation -= dt * p.m_fSpin;
    // Negative infinity would stay negative however many turns were added, so the loop below is
    // entered only for finite angles. An angle of -1 becomes about 5.28.
    if (std::isfinite(p.m_fRotation) && p.m_fRotation < 0.0f) {
      // A spin far beyond a turn per step is folded first, so the raise
      // by whole turns ends.
      if (p.m_fRotation < -64.0f * kFullTurn) p.m_fRotation = std::fmod(p.m_fRotation, kFullTurn);
      while (p.m_fRotation < 0.0f) p.m_fRotation += kFullTurn;
    }
    p.m_fSize += dt * m_fSizeGrowth;
    // Colour and fade advance with vertical speed as well as time, so a particle hanging still
    // keeps both. A rate of 0.01 at speed 50 over 0.02 seconds adds 0.01.
    p.m_fColour = std::fmin(1.0f, p.m_fColour + dt * m_fColourRate * std::fabs(p.m_fVelY));
    p.m_fFade += dt * m_fFadeRate * std::fabs(p.m_fVelY);

    // The surface line ends only falling particles and m_fMaxY only rising ones. Without the
    // direction test, particles that start just below the surface line would die at once.
    const bool bDead = p.m_fFade > 1.0f || (p.m_fVelY < 0.0f && p.m_fY < kl * p.m_fZ + L) ||
                       (p.m_fVelY > 0.0f && p.m_fY > m_fMaxY) || p.m_fX < -200.0f || p.m_fX > 1040.0f;
    if (bDead) {
      // The last live particle fills the gap and is processed in its place.
      p = m_pParticles[--m_uNumParticles];
      continue;
    }
    // The set may hold fewer sprites than there are particles; those beyond it are moved but not
    // drawn.
    if (i < numSprites && pVisible) {
      pVisible[i] = 1;
      if (pPositions) pPositions[i] = XCoord3f{p.m_fX, p.m_fY, p.m_fZ};
      if (pOrientations) pOrientations[i] = p.m_fRotation;
      if (pSizes) pSizes[i] = XVector2f{p.m_fSize, p.m_fSize};
      if (pColours)
        pColours[i] = XColor4ub{
            Mix(m_StartColour.r, m_EndColour.r, p.m_fColour), Mix(m_StartColour.g, m_EndColour.g, p.m_fColour),
            Mix(m_StartColour.b, m_EndColour.b, p.m_fColour), Mix(m_StartColour.a, m_EndColour.a, p.m_fFade)};
    }
    ++i;
  }
}
