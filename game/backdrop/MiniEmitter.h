// MiniEmitter: a light particle system for background decoration (confetti
// drifting down over the course, embers rising from lava). It owns one
// sprite-set instance of 256 sprites and moves its particles itself once per
// frame: constant acceleration along the spawn direction, gravity, a drift
// with the smoothed wind, colour and fade, wrap-around at the sides of the
// level and limits corrected for the parallax of the particle's depth. Its
// random numbers come from the presentation stream. A plain object owned by
// the mini-emitter manager.
#pragma once

#include <cstdint>
#include <memory>

#include "XBase/XString.h"
#include "XBase/ZymPtr.h"
#include "XMath/XColor4ub.h"
#include "XMath/XVector3.h"

class XSpriteSetInstance;

class MiniEmitter {
 public:
  static constexpr uint32_t kMaxParticles = 256;

  // One particle, 48 bytes.
  struct Particle {
    float m_fX, m_fY, m_fZ;
    float m_fVelX, m_fVelY;
    float m_fAccX, m_fAccY;
    float m_fRotation;
    float m_fSpin;
    float m_fSize;
    float m_fColour;
    float m_fFade;
  };

  // The wind shared by every mini emitter, smoothed once per emitter step.
  static float fCurrentWindSpeed;

  explicit MiniEmitter(unsigned char type);
  ~MiniEmitter();
  MiniEmitter(const MiniEmitter&) = delete;
  MiniEmitter& operator=(const MiniEmitter&) = delete;

  // The sprite set in the emitter's scene (256 sprites of the start size,
  // all hidden), the particles (none live) and the clock. A missing
  // sprite-set resource is logged; the emitter then moves its particles
  // without drawing them.
  void Initialize();
  // The frame's step at the task tree's graphic clock (ms), seen from the
  // application's world camera. Nothing without a water manager, a world
  // camera or particles.
  void GraphicUpdate(uint32_t time);
  // The step seen from a camera at the position (cz 0 steps nothing).
  void Step(uint32_t time, const XVector3& camera);

  uint32_t GetNumParticles() const { return m_uNumParticles; }
  const Particle& GetParticle(uint32_t i) const { return m_pParticles[i < kMaxParticles ? i : 0]; }
  Particle& EditParticle(uint32_t i) { return m_pParticles[i < kMaxParticles ? i : 0]; }
  XSpriteSetInstance* GetSpriteSet() const { return m_pSpriteSet.Get(); }
  float GetLastTime() const { return m_fLastTime; }
  bool IsInitialized() const { return m_pParticles != nullptr; }

  // Parameters, filled by the creator before Initialize.
  XString m_SpriteSetName;
  uint32_t m_uScene = 0;
  float m_fEmissionInterval = 0.1f;
  float m_fEmissionTime = 0.0f;
  float m_fStartSpeed = 0.0f;
  float m_fMinAcceleration = 0.0f;
  float m_fMaxAcceleration = 0.0f;
  float m_fSpread = 0.0f;
  float m_fMinX = 0.0f;
  float m_fMaxX = 640.0f;
  float m_fMinZ = 0.0f;
  float m_fMaxZ = 0.0f;
  float m_fStartY = 0.0f;
  float m_fMaxY = 600.0f;
  float m_fStartSize = 2.0f;
  float m_fSizeGrowth = 0.0f;
  float m_fMinSpin = 0.0f;
  float m_fMaxSpin = 0.0f;
  float m_fGravity = 0.0f;
  float m_fWindFactor = 0.0f;
  float m_fColourRate = 0.0f;
  float m_fFadeRate = 0.0f;
  XColor4ub m_StartColour{255, 255, 255, 255};
  XColor4ub m_EndColour{255, 255, 255, 255};

 private:
  // A new particle in the slot after the live ones; L is the liquid's
  // surface line, cy and cz the camera's height and depth.
  void CreateParticle(float L, float cy, float cz);

  std::unique_ptr<Particle[]> m_pParticles;
  uint32_t m_uNumParticles = 0;
  float m_fLastTime = 0.0f;
  ZymPtr<XSpriteSetInstance> m_pSpriteSet;
};
