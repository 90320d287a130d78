// An emitter that lays particles along the path its transform travels: a
// trail behind a moving object, one particle per gap of travelled distance.
// Trail particles stay where they are born.
#pragma once

#include <cstdint>

#include "XSPx/XParticleEmitter.h"

ZYM_DECLARE_CLASS(XMissileTrailEmitter);

// UpdateAppearance reads the frame and rotation getters of this class by name through a template,
// as it does for XBasicEmitter. They are not virtual, so a changed name or return type must fit
// both classes. The size, fade and colour modes that choose the updates are inherited, while the
// values for the stages are held here.
class XMissileTrailEmitter : public XParticleEmitter {
  ZYM_CONTAINER(XMissileTrailEmitter);

 public:
  // The default id is this class's own; a derived class can pass its own instead.
  explicit XMissileTrailEmitter(uint32_t id = c_class.GetId()) : XParticleEmitter(id) {}

  // XEmitterEntity::Initialize calls this through the base class, after it has adjusted the birth
  // size and before it creates the particle set. A negative result refuses the definition.
  ZRESULT ValidateDefinition() const override;

  float GetMinRotationRate() const { return m_fMinRotationRate; }
  // The setters store the value as given and do not compare it with its partner, so the minimum
  // may exceed the maximum between two calls.
  void SetMinRotationRate(float f) { m_fMinRotationRate = f; }
  float GetMaxRotationRate() const { return m_fMaxRotationRate; }
  void SetMaxRotationRate(float f) { m_fMaxRotationRate = f; }
  RotationDirection GetRotationDirection() const { return m_eRotationDirection; }
  void SetRotationDirection(RotationDirection d) { m_eRotationDirection = d; }
  const XColor4f& GetInitialColour() const { return m_InitialColour; }
  // Copies the colour, so the pointer need only be valid during the call. It must not be null; the
  // same holds for the other two colours.
  void SetInitialColour(const XColor4f* pColour) { m_InitialColour = *pColour; }
  const XColor4f& GetTargetColour() const { return m_TargetColour; }
  void SetTargetColour(const XColor4f* pColour) { m_TargetColour = *pColour; }
  const XColor4f& GetFinalColour() const { return m_FinalColour; }
  void SetFinalColour(const XColor4f* pColour) { m_FinalColour = *pColour; }
  uint32_t GetNumFrames() const { return m_nNumFrames; }
  void SetNumFrames(uint32_t n) { m_nNumFrames = n; }
  bool GetRandomStartFrame() const { return m_bRandomStartFrame; }
  void SetRandomStartFrame(bool on) { m_bRandomStartFrame = on; }
  float GetAnimationFrameRate() const { return m_fAnimationFrameRate; }
  void SetAnimationFrameRate(float f) { m_fAnimationFrameRate = f; }
  float GetFirstColourChangeStart() const { return m_fFirstColourChangeStart; }
  void SetFirstColourChangeStart(float f) { m_fFirstColourChangeStart = f; }
  float GetFirstColourChangeEnd() const { return m_fFirstColourChangeEnd; }
  void SetFirstColourChangeEnd(float f) { m_fFirstColourChangeEnd = f; }
  float GetSecondColourChangeStart() const { return m_fSecondColourChangeStart; }
  void SetSecondColourChangeStart(float f) { m_fSecondColourChangeStart = f; }
  float GetSecondColourChangeEnd() const { return m_fSecondColourChangeEnd; }
  void SetSecondColourChangeEnd(float f) { m_fSecondColourChangeEnd = f; }
  float GetTargetSizeFactor() const { return m_fTargetSizeFactor; }
  void SetTargetSizeFactor(float f) { m_fTargetSizeFactor = f; }
  float GetFirstSizeChangeStart() const { return m_fFirstSizeChangeStart; }
  void SetFirstSizeChangeStart(float f) { m_fFirstSizeChangeStart = f; }
  float GetFirstSizeChangeEnd() const { return m_fFirstSizeChangeEnd; }
  void SetFirstSizeChangeEnd(float f) { m_fFirstSizeChangeEnd = f; }
  float GetSecondSizeChangeStart() const { return m_fSecondSizeChangeStart; }
  void SetSecondSizeChangeStart(float f) { m_fSecondSizeChangeStart = f; }
  float GetSecondSizeChangeEnd() const { return m_fSecondSizeChangeEnd; }
  void SetSecondSizeChangeEnd(float f) { m_fSecondSizeChangeEnd = f; }
  float GetMaxParticleGap() const { return m_fMaxParticleGap; }
  void SetMaxParticleGap(float f) { m_fMaxParticleGap = f; }
  float GetRandomParticleOffset() const { return m_fRandomParticleOffset; }
  void SetRandomParticleOffset(float f) { m_fRandomParticleOffset = f; }

 private:
  float m_fMinRotationRate = 0.0f;
  float m_fMaxRotationRate = 0.0f;
  // The default is neither none nor static, so a definition that leaves it alone still goes
  // through the rotation update.
  RotationDirection m_eRotationDirection = kRotationDirectionAny;
  XColor4f m_InitialColour = {0.0f, 0.0f, 0.0f, 0.0f};
  XColor4f m_TargetColour = {0.0f, 0.0f, 0.0f, 0.0f};
  XColor4f m_FinalColour = {0.0f, 0.0f, 0.0f, 0.0f};
  // Counts below 2, the default included, leave the particles without frame animation.
  uint32_t m_nNumFrames = 0;
  bool m_bRandomStartFrame = false;
  float m_fAnimationFrameRate = 0.0f;
  float m_fFirstColourChangeStart = 0.0f;
  float m_fFirstColourChangeEnd = 0.0f;
  float m_fSecondColourChangeStart = 0.0f;
  float m_fSecondColourChangeEnd = 0.0f;
  float m_fTargetSizeFactor = 0.0f;
  float m_fFirstSizeChangeStart = 0.0f;
  float m_fFirstSizeChangeEnd = 0.0f;
  float m_fSecondSizeChangeStart = 0.0f;
  float m_fSecondSizeChangeEnd = 0.0f;
  float m_fMaxParticleGap = 0.0f;
  float m_fRandomParticleOffset = 0.0f;
};
