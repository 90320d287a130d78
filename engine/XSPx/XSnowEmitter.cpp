/*
 * Describes the snow emitter to the container system and checks a snow definition. The field table
 * ties each archived name to its member, accessors and default of 0, and ValidateDefinition adds
 * snow's own limits to those of the base emitter.
 */
#include "XSPx/XSnowEmitter.h"

#include "XCtr/XContainerFields.h"
#include "XSPx/XSPxUnit.h"

ZYM_DEFINE_CONTAINER(XSnowEmitter, XParticleEmitter, XSPx, 0, 0x11148CB6, 0x0C02, 0x46F8, 0x88EE, 0x75972758A7B0);
ZYM_CONTAINER_FIELDS(XSnowEmitter,
                     ZYM_FIELD(MinDistanceFromCamera, m_fMinDistanceFromCamera, XSFFloat32Descriptor, 0x08, nullptr,
                               GetMinDistanceFromCamera, SetMinDistanceFromCamera, 0.0f),
                     ZYM_FIELD(HeightAboveCamera, m_fHeightAboveCamera, XSFFloat32Descriptor, 0x08, nullptr,
                               GetHeightAboveCamera, SetHeightAboveCamera, 0.0f),
                     ZYM_FIELD(MaxDisturbAmount, m_fMaxDisturbAmount, XSFFloat32Descriptor, 0x08, nullptr,
                               GetMaxDisturbAmount, SetMaxDisturbAmount, 0.0f),
                     ZYM_FIELD(DisturbIntervalEnergy, m_fDisturbIntervalEnergy, XSFFloat32Descriptor, 0x08, nullptr,
                               GetDisturbIntervalEnergy, SetDisturbIntervalEnergy, 0.0f));

ZRESULT XSnowEmitter::ValidateDefinition() const {
  // The base checks come first and their failure code is passed on unchanged, so the snow checks
  // see only values the base accepts.
  ZRESULT r = XParticleEmitter::ValidateDefinition();
  if (r < 0) return r;
  // Snow always runs the single-stage size and the fade-out, whatever
  // SizeChange and FadeMode say.
  if (!(GetInitialEnergy() > 0.00001f)) return Refuse("snow needs InitialEnergy above 0");
  // The comparison is exact: even a deviation of 0.001 is refused.
  if (GetInitialSizeDeviation() != 0.0f) return Refuse("snow needs InitialSizeDeviation 0");
  // Written as a negated comparison so that a NaN, which fails every ordered comparison, is
  // refused as well.
  if (!(GetInitialSize() >= 0.01f)) return Refuse("snow needs InitialSize of 0.01 or more");
  if (!(GetFadeOutEnergy() > 0.00001f)) return Refuse("snow needs FadeOutEnergy above 0");
  return ZYM_OK;
}
