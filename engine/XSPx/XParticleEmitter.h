// The emitter definition shared by every kind of particle emitter: capacity,
// emission rate, life span, birth shape and spread, motion (speed, gravity,
// drift, wind), size, alpha and colour over a particle's life, and the name
// of the graphical resource that draws the particles. Definitions are read
// from archives like every container; a live emitter runs a clone of one,
// which also holds the emitter's run-time state and the clones of its
// secondary and death definitions (never archived, never cloned).
//
// This header also holds the enumerations of the emitter fields.
#pragma once

#include <cstdint>

#include "XBase/XString.h"
#include "XBase/ZymPtr.h"
#include "XCtr/XFieldDescriptor.h"
#include "XMath/XColor4f.h"
#include "XMath/XMatrix3.h"
#include "XMath/XMatrix43.h"
#include "XMath/XVector3.h"
#include "XS/XGeometry.h"
#include "XS/XParticleSet.h"

// Stored and archived only: the drawing resource fixes the blending.
enum BlendMode : uint32_t {
  kBlendModeNormal,
  kBlendModeAdditive,
  kBlendMode_Count,
};

// Alpha over a particle's life.
enum FadeMode : uint32_t {
  kFadeModeNone,
  kFadeModeFadeIn,
  kFadeModeFadeOut,
  kFadeModeFadeInOut,
  kFadeMode_Count,
};

// Colour over a particle's life; static gives the initial colour at birth
// and never changes it.
enum ColourChange : uint32_t {
  kColourChangeNone,
  kColourChangeSingleStage,
  kColourChangeTwoStage,
  kColourChangeStatic,
  kColourChange_Count,
};

// Size over a particle's life.
enum SizeChange : uint32_t {
  kSizeChangeNone,
  kSizeChangeSingleStage,
  kSizeChangeTwoStage,
  kSizeChange_Count,
};

// Where particles are born.
enum EmitterShape : uint32_t {
  kEmitterShapePoint,
  kEmitterShapeDisc,
  kEmitterShapeSphere,
  kEmitterShapeCylinder,
  kEmitterShape_Count,
};

// Spin of the particles; static gives a random fixed rotation at birth.
enum RotationDirection : uint32_t {
  kRotationDirectionNone,
  kRotationDirectionClockwise,
  kRotationDirectionCounterClockwise,
  kRotationDirectionAny,
  kRotationDirectionStatic,
  kRotationDirection_Count,
};

// The smallest energy or stage span the particle updates divide by; the
// definition's check refuses anything narrower.
constexpr float kParticleMinSpan = 0.00001f;

ZYM_DECLARE_SUBTYPE(BlendMode);
ZYM_DECLARE_SUBTYPE(FadeMode);
ZYM_DECLARE_SUBTYPE(ColourChange);
ZYM_DECLARE_SUBTYPE(SizeChange);
ZYM_DECLARE_SUBTYPE(EmitterShape);
ZYM_DECLARE_SUBTYPE(RotationDirection);

ZYM_DECLARE_CLASS(XParticleEmitter);

class XParticleEmitter : public XGeometry {
  ZYM_CONTAINER(XParticleEmitter);

 public:
  explicit XParticleEmitter(uint32_t id = c_class.GetId());
  // Releases the particle set, the death definition, the secondary
  // definition and the state, in that order, then the strings.
  ~XParticleEmitter() override;

  // Reads the record, then checks the definition (ValidateDefinition): a
  // definition that the particle code could not run fails to load.
  ZRESULT Read(IXObjectInputStream* pStream) override;

  // ZYM_OK when every setting lies in the range that the emitter code of
  // this kind accepts; otherwise logs the reason with the emitter's name to
  // the unit's error stream and returns ZYM_E_INVALIDARG. The base checks
  // the enumerations; each kind adds the settings that its updates divide
  // by or index with.
  virtual ZRESULT ValidateDefinition() const;

  // ---- Fields
  XParticleSet* GetParticleSet() const { return m_pParticleSet; }
  void SetParticleSet(XParticleSet* pSet);
  const XString& GetName() const { return m_Name; }
  void SetName(const XString& name) { m_Name = name; }
  bool GetActive() const { return m_bActive; }
  void SetActive(bool on) { m_bActive = on; }
  uint32_t GetMaxParticles() const { return m_nMaxParticles; }
  void SetMaxParticles(uint32_t n) { m_nMaxParticles = n; }
  float GetLifeSpan() const { return m_fLifeSpan; }
  void SetLifeSpan(float f) { m_fLifeSpan = f; }
  bool GetEmitterStaysAliveWhenExpired() const { return m_bEmitterStaysAliveWhenExpired; }
  void SetEmitterStaysAliveWhenExpired(bool on) { m_bEmitterStaysAliveWhenExpired = on; }
  const XString& GetGraphicalResource() const { return m_GraphicalResource; }
  void SetGraphicalResource(const XString& name) { m_GraphicalResource = name; }
  BlendMode GetBlendMode() const { return m_eBlendMode; }
  void SetBlendMode(BlendMode mode) { m_eBlendMode = mode; }
  bool GetEmitterUsesWorldSpace() const { return m_bEmitterUsesWorldSpace; }
  void SetEmitterUsesWorldSpace(bool on) { m_bEmitterUsesWorldSpace = on; }
  const XMatrix43& GetEmitterXForm() const { return m_EmitterXForm; }
  void SetEmitterXForm(const XMatrix43* pMatrix) { m_EmitterXForm = *pMatrix; }
  const XMatrix3& GetGravityMatrix() const { return m_GravityMatrix; }
  void SetGravityMatrix(const XMatrix3* pMatrix) { m_GravityMatrix = *pMatrix; }
  const XMatrix43& GetCameraMatrix() const { return m_CameraMatrix; }
  void SetCameraMatrix(const XMatrix43* pMatrix) { m_CameraMatrix = *pMatrix; }
  float GetMinSpreadAngle() const { return m_fMinSpreadAngle; }
  void SetMinSpreadAngle(float f) { m_fMinSpreadAngle = f; }
  float GetMaxSpreadAngle() const { return m_fMaxSpreadAngle; }
  void SetMaxSpreadAngle(float f) { m_fMaxSpreadAngle = f; }
  float GetGravity() const { return m_fGravity; }
  void SetGravity(float f) { m_fGravity = f; }
  float GetRate() const { return m_fRate; }
  void SetRate(float f) { m_fRate = f; }
  float GetRateDeviation() const { return m_fRateDeviation; }
  void SetRateDeviation(float f) { m_fRateDeviation = f; }
  FadeMode GetFadeMode() const { return m_eFadeMode; }
  void SetFadeMode(FadeMode mode) { m_eFadeMode = mode; }
  ColourChange GetColourChange() const { return m_eColourChange; }
  void SetColourChange(ColourChange mode) { m_eColourChange = mode; }
  SizeChange GetSizeChange() const { return m_eSizeChange; }
  void SetSizeChange(SizeChange mode) { m_eSizeChange = mode; }
  EmitterShape GetEmitterShape() const { return m_eEmitterShape; }
  void SetEmitterShape(EmitterShape shape) { m_eEmitterShape = shape; }
  float GetMaxEmitterRadius() const { return m_fMaxEmitterRadius; }
  void SetMaxEmitterRadius(float f) { m_fMaxEmitterRadius = f; }
  float GetMinEmitterRadius() const { return m_fMinEmitterRadius; }
  void SetMinEmitterRadius(float f) { m_fMinEmitterRadius = f; }
  float GetBoundsSphereRadius() const { return m_fBoundsSphereRadius; }
  void SetBoundsSphereRadius(float f) { m_fBoundsSphereRadius = f; }
  float GetCylinderEmitterMinHeight() const { return m_fCylinderEmitterMinHeight; }
  void SetCylinderEmitterMinHeight(float f) { m_fCylinderEmitterMinHeight = f; }
  float GetCylinderEmitterMaxHeight() const { return m_fCylinderEmitterMaxHeight; }
  void SetCylinderEmitterMaxHeight(float f) { m_fCylinderEmitterMaxHeight = f; }
  float GetInitialSpeed() const { return m_fInitialSpeed; }
  void SetInitialSpeed(float f) { m_fInitialSpeed = f; }
  float GetInitialSpeedDeviation() const { return m_fInitialSpeedDeviation; }
  void SetInitialSpeedDeviation(float f) { m_fInitialSpeedDeviation = f; }
  float GetInitialEnergy() const { return m_fInitialEnergy; }
  void SetInitialEnergy(float f) { m_fInitialEnergy = f; }
  float GetEnergyDeviation() const { return m_fEnergyDeviation; }
  void SetEnergyDeviation(float f) { m_fEnergyDeviation = f; }
  float GetInitialSize() const { return m_fInitialSize; }
  void SetInitialSize(float f) { m_fInitialSize = f; }
  float GetInitialSizeDeviation() const { return m_fInitialSizeDeviation; }
  void SetInitialSizeDeviation(float f) { m_fInitialSizeDeviation = f; }
  float GetFinalSizeFactor() const { return m_fFinalSizeFactor; }
  void SetFinalSizeFactor(float f) { m_fFinalSizeFactor = f; }
  float GetInitialAlpha() const { return m_fInitialAlpha; }
  void SetInitialAlpha(float f) { m_fInitialAlpha = f; }
  float GetTargetAlpha() const { return m_fTargetAlpha; }
  void SetTargetAlpha(float f) { m_fTargetAlpha = f; }
  float GetFinalAlpha() const { return m_fFinalAlpha; }
  void SetFinalAlpha(float f) { m_fFinalAlpha = f; }
  float GetFadeInEnergy() const { return m_fFadeInEnergy; }
  void SetFadeInEnergy(float f) { m_fFadeInEnergy = f; }
  float GetFadeOutEnergy() const { return m_fFadeOutEnergy; }
  void SetFadeOutEnergy(float f) { m_fFadeOutEnergy = f; }
  const XVector3& GetLinearVelocity() const { return m_LinearVelocity; }
  void SetLinearVelocity(const XVector3* pVelocity) { m_LinearVelocity = *pVelocity; }
  bool GetRecurringLinearVelocityUpdate() const { return m_bRecurringLinearVelocityUpdate; }
  void SetRecurringLinearVelocityUpdate(bool on) { m_bRecurringLinearVelocityUpdate = on; }
  const XVector3& GetWindVector() const { return m_WindVector; }
  void SetWindVector(const XVector3* pWind) { m_WindVector = *pWind; }
  const XString& GetSecondaryEmitterContainerName() const { return m_SecondaryEmitterContainerName; }
  void SetSecondaryEmitterContainerName(const XString& name) { m_SecondaryEmitterContainerName = name; }
  const XString& GetParticleDeathEmitterContainerName() const { return m_ParticleDeathEmitterContainerName; }
  void SetParticleDeathEmitterContainerName(const XString& name) { m_ParticleDeathEmitterContainerName = name; }

  // ---- Run-time members (not fields; null in a new object)
  // The emitter state (a BaseEmitterState or one of its kinds), made when
  // the emitter starts (InitEmitter).
  IUnknown* GetEmitterState() const { return m_pEmitterState; }
  void SetEmitterState(IUnknown* pState) { m_pEmitterState = pState; }
  // The clones of the secondary and death definitions (XParticleEmitter
  // objects), set by the particle service on the emitter clone it creates.
  IUnknown* GetSecondaryEmitter() const { return m_pSecondaryEmitter; }
  void SetSecondaryEmitter(IUnknown* pDefinition) { m_pSecondaryEmitter = pDefinition; }
  IUnknown* GetDeathEmitter() const { return m_pDeathEmitter; }
  void SetDeathEmitter(IUnknown* pDefinition) { m_pDeathEmitter = pDefinition; }

 protected:
  // Logs "Emitter definition <Name> refused: <reason>" to the unit's error
  // stream and returns ZYM_E_INVALIDARG.
  ZRESULT Refuse(const char* pReason) const;
  // The checks shared by the kinds that run the particle updates of basic
  // and missile-trail emitters: the size, alpha and colour stages of the
  // given limits, the energy the single-stage updates divide by, and the
  // frame count.
  ZRESULT ValidateStages(float firstSizeStart, float firstSizeEnd, float secondSizeStart, float secondSizeEnd,
                         float firstColourStart, float firstColourEnd, float secondColourStart, float secondColourEnd,
                         RotationDirection rotation) const;

 private:
  XParticleSet* m_pParticleSet = nullptr;
  XString m_Name;
  bool m_bActive = false;
  uint32_t m_nMaxParticles = 0;
  float m_fLifeSpan = 0.0f;
  bool m_bEmitterStaysAliveWhenExpired = false;
  XString m_GraphicalResource;
  BlendMode m_eBlendMode = kBlendModeNormal;
  bool m_bEmitterUsesWorldSpace = false;
  XMatrix43 m_EmitterXForm = XMatrix43::Identity;
  XMatrix3 m_GravityMatrix = XMatrix3::Identity;
  XMatrix43 m_CameraMatrix = XMatrix43::Identity;
  float m_fMinSpreadAngle = 0.0f;
  float m_fMaxSpreadAngle = 0.0f;
  float m_fGravity = 0.0f;
  float m_fRate = 0.0f;
  float m_fRateDeviation = 0.0f;
  FadeMode m_eFadeMode = kFadeModeNone;
  ColourChange m_eColourChange = kColourChangeNone;
  SizeChange m_eSizeChange = kSizeChangeNone;
  EmitterShape m_eEmitterShape = kEmitterShapePoint;
  float m_fMaxEmitterRadius = 0.0f;
  float m_fMinEmitterRadius = 0.0f;
  float m_fBoundsSphereRadius = 10000000.0f;
  float m_fCylinderEmitterMinHeight = 0.0f;
  float m_fCylinderEmitterMaxHeight = 0.0f;
  float m_fInitialSpeed = 0.0f;
  float m_fInitialSpeedDeviation = 0.0f;
  float m_fInitialEnergy = 0.0f;
  float m_fEnergyDeviation = 0.0f;
  float m_fInitialSize = 0.0f;
  float m_fInitialSizeDeviation = 0.0f;
  float m_fFinalSizeFactor = 0.0f;
  float m_fInitialAlpha = 0.0f;
  float m_fTargetAlpha = 0.0f;
  float m_fFinalAlpha = 0.0f;
  float m_fFadeInEnergy = 0.0f;
  float m_fFadeOutEnergy = 0.0f;
  XVector3 m_LinearVelocity = {0.0f, 0.0f, 0.0f};
  bool m_bRecurringLinearVelocityUpdate = false;
  XVector3 m_WindVector = {0.0f, 0.0f, 0.0f};
  XString m_SecondaryEmitterContainerName;
  XString m_ParticleDeathEmitterContainerName;

  ZymPtr<IUnknown> m_pEmitterState;
  ZymPtr<IUnknown> m_pSecondaryEmitter;
  ZymPtr<IUnknown> m_pDeathEmitter;
};
