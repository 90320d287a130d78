/*
 * Registers the rain emitter as a container derived from XParticleEmitter and describes the two
 * float settings it adds, both 0 by default, each reached through its getter and setter.
 */
#include "XSPx/XRainEmitter.h"

#include "XCtr/XContainerFields.h"
#include "XSPx/XSPxUnit.h"

ZYM_DEFINE_CONTAINER(XRainEmitter, XParticleEmitter, XSPx, 0, 0x90053BBC, 0x8E40, 0x452F, 0x98C7, 0x7A2A16542A50);
ZYM_CONTAINER_FIELDS(XRainEmitter,
                     ZYM_FIELD(MinDistanceFromCamera, m_fMinDistanceFromCamera, XSFFloat32Descriptor, 0x08, nullptr,
                               GetMinDistanceFromCamera, SetMinDistanceFromCamera, 0.0f),
                     ZYM_FIELD(HeightAboveCamera, m_fHeightAboveCamera, XSFFloat32Descriptor, 0x08, nullptr,
                               GetHeightAboveCamera, SetHeightAboveCamera, 0.0f));
