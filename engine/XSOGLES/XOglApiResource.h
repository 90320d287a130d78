// XOglApiResource: one OpenGL name registered with the API resource
// manager, with the texture stage or geometry that owns it. The owner's
// dynamic field "OpenGLHandle" holds the one reference that keeps it; when
// that reference goes, the name is deleted (textures and display lists) and
// the manager forgets the entry. The objects live inside the manager's list
// and are never created or destroyed on their own.
#pragma once

#include "XBase/ZymObject.h"

class XContainer;
class XGeometry;
class XTextureStage;
class XOglApiResourceManager;

ZYM_DECLARE_CLASS(XOglApiResource);

class XOglApiResource : public IXTypedObject, public ZymObjectBase {
  ZYM_CLASS_COMMON_(XOglApiResource, ZymClass)
  // The last release deletes the name and removes the entry (which destroys
  // this object); it never frees memory itself.
  uint32_t Release() override;

 public:
  enum Kind : uint32_t {
    kKindTexture = 0,
    kKindDisplayList = 1,
    // Nothing happens on the last release.
    kKindNone = 2,
  };

  XOglApiResource(Kind kind, uint32_t handle, XTextureStage* pStage, XGeometry* pGeometry, XContainer* pContainer,
                  XOglApiResourceManager* pManager)
      : m_eKind(kind),
        m_nHandle(handle),
        m_pContainer(pContainer),
        m_pManager(pManager),
        m_pStage(pStage),
        m_pGeometry(pGeometry) {}
  ~XOglApiResource() override = default;
  XOglApiResource(const XOglApiResource&) = delete;
  XOglApiResource& operator=(const XOglApiResource&) = delete;

  // The resource an object reference stands for, or null when it is not
  // one.
  static XOglApiResource* FromUnknown(IUnknown* p);

  Kind m_eKind;
  uint32_t m_nHandle;
  XContainer* m_pContainer;
  XOglApiResourceManager* m_pManager;
  // The owner by its own class, kept from registration: the owner may be
  // half destroyed when the last reference goes.
  XTextureStage* m_pStage;
  XGeometry* m_pGeometry;
};
