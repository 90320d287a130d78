// An emitter definition over several animation sets: declared, registered
// and archived with its fields, but run by no live emitter.
#pragma once

#include <cstdint>

#include "XSPx/XParticleEmitter.h"

ZYM_DECLARE_CLASS(XMultipleAnimSetEmitter);

// Holds settings and nothing else: the accessors copy values in and out without range checks,
// clamping or ordering, so a caller that sets a minimum above its maximum gets exactly that
// stored.
class XMultipleAnimSetEmitter : public XParticleEmitter {
  ZYM_CONTAINER(XMultipleAnimSetEmitter);

 public:
  // The id defaults to this class's own; the parameter lets a further derived class hand its id
  // down the constructor chain instead.
  explicit XMultipleAnimSetEmitter(uint32_t id = c_class.GetId()) : XParticleEmitter(id) {}

  float GetMinRotationRate() const { return m_fMinRotationRate; }
  void SetMinRotationRate(float f) { m_fMinRotationRate = f; }
  float GetMaxRotationRate() const { return m_fMaxRotationRate; }
  void SetMaxRotationRate(float f) { m_fMaxRotationRate = f; }
  RotationDirection GetRotationDirection() const { return m_eRotationDirection; }
  // Stores values of kRotationDirection_Count and above as well. The range test for this
  // enumeration sits in ValidateStages, which the base ValidateDefinition does not call.
  void SetRotationDirection(RotationDirection d) { m_eRotationDirection = d; }
  float GetFinalSpeedFactor() const { return m_fFinalSpeedFactor; }
  void SetFinalSpeedFactor(float f) { m_fFinalSpeedFactor = f; }
  uint32_t GetNumFrames() const { return m_nNumFrames; }
  void SetNumFrames(uint32_t n) { m_nNumFrames = n; }
  // Signed, while the frame count is unsigned. Comparing the two directly converts this one: -1
  // becomes 4294967295 and would count as larger than a NumFrames of 8.
  int32_t GetFirstFrame() const { return m_nFirstFrame; }
  void SetFirstFrame(int32_t n) { m_nFirstFrame = n; }
  bool GetRandomStartFrame() const { return m_bRandomStartFrame; }
  void SetRandomStartFrame(bool on) { m_bRandomStartFrame = on; }
  float GetAnimationFrameRate() const { return m_fAnimationFrameRate; }
  void SetAnimationFrameRate(float f) { m_fAnimationFrameRate = f; }
  float GetTargetSizeFactor() const { return m_fTargetSizeFactor; }
  void SetTargetSizeFactor(float f) { m_fTargetSizeFactor = f; }
  // Start is meant to be the higher limit and End the lower, the order ValidateStages demands of
  // kinds that use it: 3.0 to 2.0 gives a span of 1.0, while 2.0 to 3.0 gives -1.0 and is refused.
  float GetFirstSizeChangeStart() const { return m_fFirstSizeChangeStart; }
  void SetFirstSizeChangeStart(float f) { m_fFirstSizeChangeStart = f; }
  float GetFirstSizeChangeEnd() const { return m_fFirstSizeChangeEnd; }
  void SetFirstSizeChangeEnd(float f) { m_fFirstSizeChangeEnd = f; }
  float GetSecondSizeChangeStart() const { return m_fSecondSizeChangeStart; }
  void SetSecondSizeChangeStart(float f) { m_fSecondSizeChangeStart = f; }
  float GetSecondSizeChangeEnd() const { return m_fSecondSizeChangeEnd; }
  void SetSecondSizeChangeEnd(float f) { m_fSecondSizeChangeEnd = f; }
  const XColor4f& GetInitialColour() const { return m_InitialColour; }
  // Colour setters take a pointer and copy through it at once, so it must not be null and need not
  // outlive the call. The getters return a reference into this object, which is valid only as long
  // as the emitter is.
  void SetInitialColour(const XColor4f* pColour) { m_InitialColour = *pColour; }
  const XColor4f& GetTargetColour() const { return m_TargetColour; }
  void SetTargetColour(const XColor4f* pColour) { m_TargetColour = *pColour; }
  const XColor4f& GetFinalColour() const { return m_FinalColour; }
  void SetFinalColour(const XColor4f* pColour) { m_FinalColour = *pColour; }
  float GetFirstColourChangeStart() const { return m_fFirstColourChangeStart; }
  void SetFirstColourChangeStart(float f) { m_fFirstColourChangeStart = f; }
  float GetFirstColourChangeEnd() const { return m_fFirstColourChangeEnd; }
  void SetFirstColourChangeEnd(float f) { m_fFirstColourChangeEnd = f; }
  float GetSecondColourChangeStart() const { return m_fSecondColourChangeStart; }
  void SetSecondColourChangeStart(float f) { m_fSecondColourChangeStart = f; }
  float GetSecondColourChangeEnd() const { return m_fSecondColourChangeEnd; }
  void SetSecondColourChangeEnd(float f) { m_fSecondColourChangeEnd = f; }

 private:
  float m_fMinRotationRate = 0.0f;
  float m_fMaxRotationRate = 0.0f;
  RotationDirection m_eRotationDirection = kRotationDirectionNone;
  float m_fFinalSpeedFactor = 0.0f;
  uint32_t m_nNumFrames = 0;
  int32_t m_nFirstFrame = 0;
  bool m_bRandomStartFrame = false;
  float m_fAnimationFrameRate = 0.0f;
  float m_fTargetSizeFactor = 0.0f;
  float m_fFirstSizeChangeStart = 0.0f;
  float m_fFirstSizeChangeEnd = 0.0f;
  float m_fSecondSizeChangeStart = 0.0f;
  float m_fSecondSizeChangeEnd = 0.0f;
  // The field table lists no default for the colours, so these initialisers decide what a new
  // object holds: all four components at 0.
  XColor4f m_InitialColour = {0.0f, 0.0f, 0.0f, 0.0f};
  XColor4f m_TargetColour = {0.0f, 0.0f, 0.0f, 0.0f};
  XColor4f m_FinalColour = {0.0f, 0.0f, 0.0f, 0.0f};
  // Equal limits are the starting state, a span of 0. ValidateStages would refuse that for a
  // two-stage colour change, so both pairs need real values before such a mode makes sense.
  float m_fFirstColourChangeStart = 0.0f;
  float m_fFirstColourChangeEnd = 0.0f;
  float m_fSecondColourChangeStart = 0.0f;
  float m_fSecondColourChangeEnd = 0.0f;
};
