// The instance of a particle-set resource: a graph-based instance whose root
// group (with a transform core) holds a clone of the resource's shape with a
// particle set and a texture font of its own. The font starts with the
// resource's frame table; particle code fills the particle set each frame
// through GetParticleSet. Instances are never registered for updates.
#pragma once

#include "XS/XParticleSet.h"
#include "XS/XShape.h"
#include "XS/XTexFont.h"
#include "Xrm/XGraphBasedInstance.h"

class XParticleSetInstance : public XGraphBasedInstance {
 public:
  // Constructed particle-set instances, and those currently created.
  static uint32_t g_uInstanceCount;
  static uint32_t g_uActiveInstanceCount;

  XParticleSetInstance() { ++g_uInstanceCount; }
  // The instance must be free.
  ~XParticleSetInstance() override;

  uint32_t GetResourceType() override { return kResourceDescriptorType_ParticleSet; }
  const char* GetResourceTypeName() override { return "XParticleSetInstance"; }
  // Clones the resource's shape with a new, empty particle set and a private
  // copy of its font, and hangs it under a new root in the scene's node. The
  // descriptor must be a loaded particle-set descriptor.
  ZRESULT Create(IXBaseResourceDescriptor* pDescriptor, uint8_t scene, bool bRealtime) override;
  ZRESULT Update(float) override { return ZYM_OK; }
  // Takes the subtree out of its scene, gives the instance back to the
  // descriptor's pool and drops the shape.
  ZRESULT OnFinalRelease() override;

  // The instance's own shape, particle set and font (null while free).
  XShape* GetShape() const { return m_pShape.Get(); }
  XParticleSet* GetParticleSet() const;
  XTexFont* GetFont() const;

 private:
  ZymPtr<XShape> m_pShape;
};
