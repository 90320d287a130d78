/*
 * Registers the base emitter definition, describes its archived fields and decides whether a
 * loaded definition may be used. Read fills the fields, then calls the virtual ValidateDefinition,
 * so a derived kind's own checks run on the same path. The base version tests the enumerations and
 * the particle count; ValidateStages is offered to derived kinds for the limits that only they
 * hold. Every failed check ends in Refuse, which logs one reason and supplies the error code, so
 * the first problem found is the only one reported.
 */
#include "XSPx/XParticleEmitter.h"

#include "XBase/XTextStream.h"
#include "XCtr/XContainerFields.h"
#include "XSPx/ParticleEmission.h"
#include "XSPx/XSPxUnit.h"

// The names stand in the order of the enumerators in the header, without the closing _Count entry.
// A new enumerator needs its name at the same position here.
ZYM_DEFINE_ENUM_SUBTYPE(BlendMode, "kBlendModeNormal", "kBlendModeAdditive");
ZYM_DEFINE_ENUM_SUBTYPE(FadeMode, "kFadeModeNone", "kFadeModeFadeIn", "kFadeModeFadeOut", "kFadeModeFadeInOut");
ZYM_DEFINE_ENUM_SUBTYPE(ColourChange, "kColourChangeNone", "kColourChangeSingleStage", "kColourChangeTwoStage",
                        "kColourChangeStatic");
ZYM_DEFINE_ENUM_SUBTYPE(SizeChange, "kSizeChangeNone", "kSizeChangeSingleStage", "kSizeChangeTwoStage");
ZYM_DEFINE_ENUM_SUBTYPE(EmitterShape, "kEmitterShapePoint", "kEmitterShapeDisc", "kEmitterShapeSphere",
                        "kEmitterShapeCylinder");
// No field of XParticleEmitter uses this list; it is defined here for derived kinds, such as
// XMultipleAnimSetEmitter, whose field table refers to it.
ZYM_DEFINE_ENUM_SUBTYPE(RotationDirection, "kRotationDirectionNone", "kRotationDirectionClockwise",
                        "kRotationDirectionCounterClockwise", "kRotationDirectionAny", "kRotationDirectionStatic");

namespace {
const XFieldSubType l_SubTypeParticleSet = {"XParticleSet", 0, nullptr};

// The smallest difference the stage and energy divisions accept.
}  // namespace

// These lines provide the l_..._AttributeSpecs names that six entries of the field table pass on,
// so they have to stand before the table. The other entries pass nullptr in that place.
ZYM_FIELD_SCHEMA(EmitterStaysAliveWhenExpired, 2);
ZYM_FIELD_SCHEMA(BlendMode, 4);
ZYM_FIELD_SCHEMA(MinSpreadAngle, 3);
ZYM_FIELD_SCHEMA(BoundsSphereRadius, 5);
ZYM_FIELD_SCHEMA(CylinderEmitterMinHeight, 3);
ZYM_FIELD_SCHEMA(CylinderEmitterMaxHeight, 3);

// Builds a whole entry from one name: XSPX_FLOAT(Rate) yields m_fRate, GetRate, SetRate and a
// default of 0.0f. It fits only floats that follow this naming, default to 0 and have no attribute
// specs, which is why BoundsSphereRadius and MinSpreadAngle are written out.
#define XSPX_FLOAT(Name) ZYM_FIELD(Name, m_f##Name, XSFFloat32Descriptor, 0x08, nullptr, Get##Name, Set##Name, 0.0f)

ZYM_DEFINE_CONTAINER(XParticleEmitter, XGeometry, XSPx, 5, 0xAB187FB2, 0x8A29, 0x4967, 0xADC6, 0x2A7DA1655A48);
// Defaults repeat the header's initialisers, including the 10000000 of BoundsSphereRadius; the
// matrices name none here and start as identity in the header. The emitter state and the secondary
// and death definitions are left out on purpose of archiving: only the container names of those
// two definitions are fields.
ZYM_CONTAINER_FIELDS(
    XParticleEmitter,
    ZYM_FIELD(ParticleSet, m_pParticleSet, XSFCtrDescriptor, 0x08, nullptr, GetParticleSet, SetParticleSet,
              &l_SubTypeParticleSet),
    ZYM_FIELD(Name, m_Name, XSFStringDescriptor, 0x08, nullptr, GetName, SetName),
    ZYM_FIELD(Active, m_bActive, XSFBoolDescriptor, 0x08, nullptr, GetActive, SetActive, false),
    ZYM_FIELD(MaxParticles, m_nMaxParticles, XSFUint32Descriptor, 0x08, nullptr, GetMaxParticles, SetMaxParticles, 0u),
    XSPX_FLOAT(LifeSpan),
    ZYM_FIELD(EmitterStaysAliveWhenExpired, m_bEmitterStaysAliveWhenExpired, XSFBoolDescriptor, 0x08,
              l_EmitterStaysAliveWhenExpired_AttributeSpecs, GetEmitterStaysAliveWhenExpired,
              SetEmitterStaysAliveWhenExpired, false),
    ZYM_FIELD(GraphicalResource, m_GraphicalResource, XSFStringDescriptor, 0x08, nullptr, GetGraphicalResource,
              SetGraphicalResource),
    ZYM_FIELD(BlendMode, m_eBlendMode, XSFEnumDescriptor, 0x08, l_BlendMode_AttributeSpecs, GetBlendMode, SetBlendMode,
              kBlendModeNormal, &g_SubType_BlendMode),
    ZYM_FIELD(EmitterUsesWorldSpace, m_bEmitterUsesWorldSpace, XSFBoolDescriptor, 0x08, nullptr,
              GetEmitterUsesWorldSpace, SetEmitterUsesWorldSpace, false),
    ZYM_FIELD(EmitterXForm, m_EmitterXForm, XSFMatrix43fDescriptor, 0x08, nullptr, GetEmitterXForm, SetEmitterXForm),
    ZYM_FIELD(GravityMatrix, m_GravityMatrix, XSFMatrix3fDescriptor, 0x08, nullptr, GetGravityMatrix, SetGravityMatrix),
    ZYM_FIELD(CameraMatrix, m_CameraMatrix, XSFMatrix43fDescriptor, 0x08, nullptr, GetCameraMatrix, SetCameraMatrix),
    ZYM_FIELD(MinSpreadAngle, m_fMinSpreadAngle, XSFFloat32Descriptor, 0x08, l_MinSpreadAngle_AttributeSpecs,
              GetMinSpreadAngle, SetMinSpreadAngle, 0.0f),
    XSPX_FLOAT(MaxSpreadAngle), XSPX_FLOAT(Gravity), XSPX_FLOAT(Rate), XSPX_FLOAT(RateDeviation),
    ZYM_FIELD(FadeMode, m_eFadeMode, XSFEnumDescriptor, 0x08, nullptr, GetFadeMode, SetFadeMode, kFadeModeNone,
              &g_SubType_FadeMode),
    ZYM_FIELD(ColourChange, m_eColourChange, XSFEnumDescriptor, 0x08, nullptr, GetColourChange, SetColourChange,
              kColourChangeNone, &g_SubType_ColourChange),
    ZYM_FIELD(SizeChange, m_eSizeChange, XSFEnumDescriptor, 0x08, nullptr, GetSizeChange, SetSizeChange,
              kSizeChangeNone, &g_SubType_SizeChange),
    ZYM_FIELD(EmitterShape, m_eEmitterShape, XSFEnumDescriptor, 0x08, nullptr, GetEmitterShape, SetEmitterShape,
              kEmitterShapePoint, &g_SubType_EmitterShape),
    XSPX_FLOAT(MaxEmitterRadius), XSPX_FLOAT(MinEmitterRadius),
    ZYM_FIELD(BoundsSphereRadius, m_fBoundsSphereRadius, XSFFloat32Descriptor, 0x08,
              l_BoundsSphereRadius_AttributeSpecs, GetBoundsSphereRadius, SetBoundsSphereRadius, 10000000.0f),
    ZYM_FIELD(CylinderEmitterMinHeight, m_fCylinderEmitterMinHeight, XSFFloat32Descriptor, 0x08,
              l_CylinderEmitterMinHeight_AttributeSpecs, GetCylinderEmitterMinHeight, SetCylinderEmitterMinHeight,
              0.0f),
    ZYM_FIELD(CylinderEmitterMaxHeight, m_fCylinderEmitterMaxHeight, XSFFloat32Descriptor, 0x08,
              l_CylinderEmitterMaxHeight_AttributeSpecs, GetCylinderEmitterMaxHeight, SetCylinderEmitterMaxHeight,
              0.0f),
    XSPX_FLOAT(InitialSpeed), XSPX_FLOAT(InitialSpeedDeviation), XSPX_FLOAT(InitialEnergy), XSPX_FLOAT(EnergyDeviation),
    XSPX_FLOAT(InitialSize), XSPX_FLOAT(InitialSizeDeviation), XSPX_FLOAT(FinalSizeFactor), XSPX_FLOAT(InitialAlpha),
    XSPX_FLOAT(TargetAlpha), XSPX_FLOAT(FinalAlpha), XSPX_FLOAT(FadeInEnergy), XSPX_FLOAT(FadeOutEnergy),
    ZYM_FIELD(LinearVelocity, m_LinearVelocity, XSFVector3fDescriptor, 0x08, nullptr, GetLinearVelocity,
              SetLinearVelocity),
    ZYM_FIELD(RecurringLinearVelocityUpdate, m_bRecurringLinearVelocityUpdate, XSFBoolDescriptor, 0x08, nullptr,
              GetRecurringLinearVelocityUpdate, SetRecurringLinearVelocityUpdate, false),
    ZYM_FIELD(WindVector, m_WindVector, XSFVector3fDescriptor, 0x08, nullptr, GetWindVector, SetWindVector),
    ZYM_FIELD(SecondaryEmitterContainerName, m_SecondaryEmitterContainerName, XSFStringDescriptor, 0x08, nullptr,
              GetSecondaryEmitterContainerName, SetSecondaryEmitterContainerName),
    ZYM_FIELD(ParticleDeathEmitterContainerName, m_ParticleDeathEmitterContainerName, XSFStringDescriptor, 0x08,
              nullptr, GetParticleDeathEmitterContainerName, SetParticleDeathEmitterContainerName));

XParticleEmitter::XParticleEmitter(uint32_t id) : XGeometry(id) {}

XParticleEmitter::~XParticleEmitter() {
  // The particle set goes first; the run-time references and the strings
  // follow as members, in reverse order of declaration (death definition,
  // secondary definition, state, strings).
  ZymSet(m_pParticleSet, (XParticleSet*)nullptr);
}

// The member is a raw pointer, so changes go through ZymSet, as in the destructor, where storing
// null releases the set. A plain assignment would bypass that handling.
void XParticleEmitter::SetParticleSet(XParticleSet* pSet) { ZymSet(m_pParticleSet, pSet); }

// Validation has to follow the read because it judges the values just loaded. A failed read
// returns its own code without validation. A refused definition keeps the values it read, so the
// caller must go by the result and not by the object's contents.
ZRESULT XParticleEmitter::Read(IXObjectInputStream* pStream) {
  ZRESULT r = XContainer::Read(pStream);
  if (r < 0) return r;
  return ValidateDefinition();
}

// Returns the error code so that a check can log and leave in one statement. It changes nothing in
// the object; a definition without a name is logged with an empty one.
ZRESULT XParticleEmitter::Refuse(const char* pReason) const {
  g_XSPx_LogContext.Error() << "Emitter definition " << m_Name.c_str() << " refused: " << pReason << "\r\n";
  return ZYM_E_INVALIDARG;
}

// Setters do not check their values, so a definition altered after loading is covered only by
// calling this again.
ZRESULT XParticleEmitter::ValidateDefinition() const {
  // The enumerations are unsigned, so one comparison covers both ends: BlendMode accepts 0 and 1,
  // refuses 2, and a stored -1 arrives as 4294967295 and is refused too.
  if (m_eBlendMode >= kBlendMode_Count) return Refuse("unknown BlendMode");
  if (m_eFadeMode >= kFadeMode_Count) return Refuse("unknown FadeMode");
  if (m_eColourChange >= kColourChange_Count) return Refuse("unknown ColourChange");
  if (m_eSizeChange >= kSizeChange_Count) return Refuse("unknown SizeChange");
  if (m_eEmitterShape >= kEmitterShape_Count) return Refuse("unknown EmitterShape");
  // Slot arrays are sized to MaxParticles when the emitter starts; no
  // emitter may ask for more slots than the whole budget has bytes.
  if (m_nMaxParticles > kParticleMemoryBudget) return Refuse("MaxParticles too large");
  return ZYM_OK;
}

// The limits and the rotation come in as arguments because they are members of derived kinds,
// while the modes, energies and sizes are read from this object. Only limits that the chosen modes
// use are tested, so a definition with kSizeChangeNone may leave its size limits at 0.
ZRESULT XParticleEmitter::ValidateStages(float firstSizeStart, float firstSizeEnd, float secondSizeStart,
                                         float secondSizeEnd, float firstColourStart, float firstColourEnd,
                                         float secondColourStart, float secondColourEnd,
                                         RotationDirection rotation) const {
  if (rotation >= kRotationDirection_Count) return Refuse("unknown RotationDirection");
  const float ie = m_fInitialEnergy;
  switch (m_eSizeChange) {
    case kSizeChangeSingleStage:
      // Written as a negated "greater than" so that NaN is refused as well: every ordered
      // comparison with NaN is false. Turning it into "ie <= kParticleMinSpan" would let NaN
      // through. The checks below use the same form.
      if (!(ie > kParticleMinSpan)) return Refuse("single-stage size needs InitialEnergy above 0");
      // The single-stage size has no birth sizes: no deviation, and none
      // introduced by the lower size limit of 0.01 either.
      if (m_fInitialSizeDeviation != 0.0f) return Refuse("single-stage size needs InitialSizeDeviation 0");
      if (!(m_fInitialSize >= 0.01f)) return Refuse("single-stage size needs InitialSize of 0.01 or more");
      break;
    case kSizeChangeTwoStage:
      // Start must exceed End by more than 0.00001. Limits of 3.0 and 1.0 give 2.0 and pass; 1.0
      // and 1.0 give 0, and 1.0 and 3.0 give -2.0, so both are refused.
      if (!(firstSizeStart - firstSizeEnd > kParticleMinSpan))
        return Refuse("first size stage limits equal or reversed");
      // Each stage is judged alone: the end of the first is not compared with the start of the
      // second, so a gap or an overlap between them is accepted.
      if (!(secondSizeStart - secondSizeEnd > kParticleMinSpan))
        return Refuse("second size stage limits equal or reversed");
      break;
    // Values outside the enumeration would land here too and pass, so this method relies on the
    // range checks of ValidateDefinition having been made.
    default:
      break;
  }
  switch (m_eFadeMode) {
    case kFadeModeFadeIn:
      // The span tested runs from InitialEnergy down to FadeInEnergy: 5.0 and 4.0 leave 1.0 and
      // pass, 5.0 and 5.0 leave nothing and are refused.
      if (!(ie - m_fFadeInEnergy > kParticleMinSpan)) return Refuse("fade-in needs InitialEnergy above FadeInEnergy");
      break;
    case kFadeModeFadeOut:
      // FadeOutEnergy is tested by itself and not against InitialEnergy, so a value above the
      // initial energy is accepted.
      if (!(m_fFadeOutEnergy > kParticleMinSpan)) return Refuse("fade-out needs FadeOutEnergy above 0");
      break;
    default:
      break;
  }
  switch (m_eColourChange) {
    case kColourChangeSingleStage:
      if (!(ie > kParticleMinSpan)) return Refuse("single-stage colour needs InitialEnergy above 0");
      break;
    case kColourChangeTwoStage:
      // Same rule as for the two-stage size, but on the colour limits, which may differ from the
      // size limits.
      if (!(firstColourStart - firstColourEnd > kParticleMinSpan))
        return Refuse("first colour stage limits equal or reversed");
      if (!(secondColourStart - secondColourEnd > kParticleMinSpan))
        return Refuse("second colour stage limits equal or reversed");
      break;
    // No colour change and a static colour use no stage limits, so nothing is required of them
    // here.
    default:
      break;
  }
  return ZYM_OK;
}
