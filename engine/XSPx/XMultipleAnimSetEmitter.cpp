/*
 * Registers the multiple-set emitter as a container derived from XParticleEmitter and describes
 * the settings it adds to the inherited ones. Each table entry ties a field name to a member, a
 * descriptor for its type, and the getter and setter that reach it. Loading goes through the
 * inherited Read, which fills the fields and then runs ValidateDefinition. The header declares no
 * ValidateDefinition of its own, so the rotation direction and stage limits added here do not pass
 * through ValidateStages.
 */
#include "XSPx/XMultipleAnimSetEmitter.h"

#include "XCtr/XContainerFields.h"
#include "XSPx/XSPxUnit.h"

// The base named here matches the C++ base in the header; if the class is ever moved under another
// base, both places have to change together.
ZYM_DEFINE_CONTAINER(XMultipleAnimSetEmitter, XParticleEmitter, XSPx, 0, 0x98A17F96, 0xE83B, 0x4C15, 0xAA7F,
                     0x3E9B74DD14E4);
// Defaults given here repeat the member initialisers in the header, so a changed default has to be
// edited in both. The three colours name no default and start from their initialisers alone.
// RotationDirection also passes g_SubType_RotationDirection, the list of enumerator names defined
// in XParticleEmitter.cpp.
ZYM_CONTAINER_FIELDS(
    XMultipleAnimSetEmitter,
    ZYM_FIELD(MinRotationRate, m_fMinRotationRate, XSFFloat32Descriptor, 0x08, nullptr, GetMinRotationRate,
              SetMinRotationRate, 0.0f),
    ZYM_FIELD(MaxRotationRate, m_fMaxRotationRate, XSFFloat32Descriptor, 0x08, nullptr, GetMaxRotationRate,
              SetMaxRotationRate, 0.0f),
    ZYM_FIELD(RotationDirection, m_eRotationDirection, XSFEnumDescriptor, 0x08, nullptr, GetRotationDirection,
              SetRotationDirection, kRotationDirectionNone, &g_SubType_RotationDirection),
    ZYM_FIELD(FinalSpeedFactor, m_fFinalSpeedFactor, XSFFloat32Descriptor, 0x08, nullptr, GetFinalSpeedFactor,
              SetFinalSpeedFactor, 0.0f),
    ZYM_FIELD(NumFrames, m_nNumFrames, XSFUint32Descriptor, 0x08, nullptr, GetNumFrames, SetNumFrames, 0u),
    ZYM_FIELD(FirstFrame, m_nFirstFrame, XSFInt32Descriptor, 0x08, nullptr, GetFirstFrame, SetFirstFrame, 0),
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
