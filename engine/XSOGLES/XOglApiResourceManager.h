// XOglApiResourceManager: ties OpenGL names to the scene-graph objects that
// use them. The draw code registers each texture name it creates for a
// texture stage; the manager keeps an entry (XOglApiResource) and puts it in
// the stage's dynamic field "OpenGLHandle", so that the texture is deleted
// when the stage lets go of the field (the stage's destruction) and every
// registered texture can be deleted when the OpenGL context is destroyed
// (FreeAllResources). A singleton, fetched by the draw code.
#pragma once

#include <list>

#include "XBase/IXDxFieldDescriptor.h"
#include "XBase/IXDxFieldManager.h"
#include "XBase/ZymPtr.h"
#include "XBase/ZymSingletonClass.h"
#include "XSOGLES/IXOglApiResourceManager.h"
#include "XSOGLES/XOglApiResource.h"

ZYM_DECLARE_CLASS(XOglApiResourceManager);

class XOglApiResourceManager : public IXOglApiResourceManager, public ZymObjectBase {
  ZYM_CLASS_EX(XOglApiResourceManager, ZymSingletonClass);

 public:
  // The name of the dynamic field that holds each owner's entry.
  static constexpr const char* kHandleFieldName = "OpenGLHandle";

  // Finds the dynamic field "OpenGLHandle", or creates it.
  XOglApiResourceManager();
  // Entries still registered are let go without touching OpenGL: their
  // owners' fields and handles are cleared.
  ~XOglApiResourceManager() override;

  // Appends an entry for the name and puts it in the owner's field (which
  // releases an entry the owner had before). A null owner is an invariant
  // violation. 0.
  ZRESULT RegisterTexture(XTextureStage* pStage, unsigned int name) override;
  ZRESULT RegisterDisplayList(XGeometry* pGeometry, unsigned int name) override;
  // Forgets the owner's first entry without deleting its name: the entry
  // leaves the owner's field and the list, and the stage's ApiHandle (the
  // geometry's compiled-list word) becomes 0. ZYM_E_FAIL when the owner has
  // no entry. A null owner is an invariant violation.
  ZRESULT UnregisterTexture(XTextureStage* pStage, unsigned int name) override;
  ZRESULT UnregisterDisplayList(XGeometry* pGeometry, unsigned int name) override;
  // Clears every owner's field, which deletes each name and empties the
  // list; every stage's ApiHandle is 0 afterwards. 0.
  ZRESULT FreeAllResources() override;
  unsigned int GetApiHandleForContainer(XContainer* pContainer) override;

  // The entries in registration order.
  const std::list<XOglApiResource>& GetResources() const { return m_Resources; }
  IXDxRefDescriptor* GetHandleField() const { return m_pHandleField.Get(); }

  // The last reference to an entry went: deletes its name (texture or
  // display list) and removes it.
  void OnFinalRelease(XOglApiResource* pResource);

 private:
  ZRESULT Register(XOglApiResource::Kind kind, unsigned int name, XTextureStage* pStage, XGeometry* pGeometry,
                   XContainer* pContainer);
  ZRESULT Unregister(XContainer* pContainer);
  // Removes the entry from the list; the owner's handle is cleared when the
  // owner is still alive.
  void Remove(XOglApiResource* pResource, bool bOwnerAlive);

  ZymPtr<IXDxRefDescriptor> m_pHandleField;
  std::list<XOglApiResource> m_Resources;
  ZymPtr<IXDxFieldManager> m_pFieldManager;
  // Set while FreeAllResources clears the fields of live owners.
  bool m_bFreeing = false;
};
