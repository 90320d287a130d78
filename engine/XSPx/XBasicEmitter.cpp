/*
 * Describes the basic emitter to the container system and checks its definitions. The field table
 * ties each named field to its member, descriptor, accessors and default, and the validation runs
 * the general emitter checks before those on the stage limits and rotation direction. The particle
 * updates read these values through the same getters, so the limits are in energy, which counts
 * down over a particle's life.
 */
#include "XSPx/XBasicEmitter.h"

#include "XCtr/XContainerFields.h"
#include "XSPx/XSPxUnit.h"

ZYM_DEFINE_CONTAINER(XBasicEmitter, XParticleEmitter, XSPx, 0, 0x8A4F8E0A, 0x77C1, 0x4385, 0xB29D, 0x97ECEBE7DC9D);
// Most defaults are 0, which the particle updates do not accept everywhere: the frame animation
// asserts a frame count other than 0, and the two-stage size and colour changes assert that each
// start lies above its end. A definition that uses these features must set the fields. The three
// colours are listed without a default.
ZYM_CONTAINER_FIELDS(
    XBasicEmitter,
    ZYM_FIELD(MinRotationRate, m_fMinRotationRate, XSFFloat32Descriptor, 0x08, nullptr, GetMinRotationRate,
              SetMinRotationRate, 0.0f),
    ZYM_FIELD(MaxRotationRate, m_fMaxRotationRate, XSFFloat32Descriptor, 0x08, nullptr, GetMaxRotationRate,
              SetMaxRotationRate, 0.0f),
    ZYM_FIELD(RotationDirection, m_eRotationDirection, XSFEnumDescriptor, 0x08, nullptr, GetRotationDirection,
              SetRotationDirection, kRotationDirectionNone, &g_SubType_RotationDirection),
    ZYM_FIELD(FinalSpeedFactor, m_fFinalSpeedFactor, XSFFloat32Descriptor, 0x08, nullptr, GetFinalSpeedFactor,
              SetFinalSpeedFactor, 0.0f),
    ZYM_FIELD(NumFrames, m_nNumFrames, XSFUint32Descriptor, 0x08, nullptr, GetNumFrames, SetNumFrames, 0u),
    ZYM_FIELD(RandomStartFrame, m_bRandomStartFrame, XSFBoolDescriptor, 0x08, nullptr, GetRandomStartFrame,
              SetRandomStartFrame, false),
    ZYM_FIELD(AnimationFrameRate, m_fAnimationFrameRate, XSFFloat32Descriptor, 0x08, nullptr, GetAnimationFrameRate,
              SetAnimationFrameRate, 0.0f),
    ZYM_FIELD(TargetSizeFactor, m_fTargetSizeFactor, XSFFloat32Descriptor, 0x08, nullptr, GetTargetSizeFactor,
              SetTargetSizeFactor, 0.0f),
    ZYM_FIELD(FirstSizeChangeStart, m_fFirstSizeChangeStart, XSFFloat32Descriptor, 0x08, nullptr,
              GetFirstSizeChangeStart, SetFirstSizeChangeStart, 0.0f),
    ZYM_FIELD(FirstSizeChangeEnd, m_fFirstSizeChangeEnd, XSFFloat32Descriptor, 0x08, nullptr, GetFirstSizeChangeEnd,
              SetFirstSizeChangeEnd, 0.0f),
    ZYM_FIELD(SecondSizeChangeStart, m_fSecondSizeChangeStart, XSFFloat32Descriptor, 0x08, nullptr,
              GetSecondSizeChangeStart, SetSecondSizeChangeStart, 0.0f),
    ZYM_FIELD(SecondSizeChangeEnd, m_fSecondSizeChangeEnd, XSFFloat32Descriptor, 0x08, nullptr, GetSecondSizeChangeEnd,
              SetSecondSizeChangeEnd, 0.0f),
    ZYM_FIELD(InitialColour, m_InitialColour, XSFColor4fDescriptor, 0x08, nullptr, GetInitialColour, SetInitialColour),
    ZYM_FIELD(TargetColour, m_TargetColour, XSFColor4fDescriptor, 0x08, nullptr, GetTargetColour, SetTargetColour),
    ZYM_FIELD(FinalColour, m_FinalColour, XSFColor4fDescriptor, 0x08, nullptr, GetFinalColour, SetFinalColour),
    ZYM_FIELD(FirstColourChangeStart, m_fFirstColourChangeStart, XSFFloat32Descriptor, 0x08, nullptr,
              GetFirstColourChangeStart, SetFirstColourChangeStart, 0.0f),
    ZYM_FIELD(FirstColourChangeEnd, m_fFirstColourChangeEnd, XSFFloat32Descriptor, 0x08, nullptr,
              GetFirstColourChangeEnd, SetFirstColourChangeEnd, 0.0f),
    ZYM_FIELD(SecondColourChangeStart, m_fSecondColourChangeStart, XSFFloat32Descriptor, 0x08, nullptr,
              GetSecondColourChangeStart, SetSecondColourChangeStart, 0.0f),
    ZYM_FIELD(SecondColourChangeEnd, m_fSecondColourChangeEnd, XSFFloat32Descriptor, 0x08, nullptr,
              GetSecondColourChangeEnd, SetSecondColourChangeEnd, 0.0f));

// A negative result means failure and anything else success.
ZRESULT XBasicEmitter::ValidateDefinition() const {
  ZRESULT r = XParticleEmitter::ValidateDefinition();
  // The base class's error is passed on unchanged, and the stage checks are then skipped.
  if (r < 0) return r;
  // The eight limits are passed by position, as start and end of the first and second stage, size
  // before colour. They share one type, so the compiler would not notice two swapped arguments.
  return ValidateStages(m_fFirstSizeChangeStart, m_fFirstSizeChangeEnd, m_fSecondSizeChangeStart,
                        m_fSecondSizeChangeEnd, m_fFirstColourChangeStart, m_fFirstColourChangeEnd,
                        m_fSecondColourChangeStart, m_fSecondColourChangeEnd, m_eRotationDirection);
}
