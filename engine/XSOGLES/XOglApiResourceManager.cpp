#include "XSOGLES/XOglApiResourceManager.h"

#include <GL/gl.h>

#include "XBase/Vezed.h"
#include "XBase/XDxFieldManager.h"
#include "XS/XGeometry.h"
#include "XS/XTextureStage.h"
#include "XSOGLES/XOglTexturePixels.h"
#include "XSOGLES/XSOglUnit.h"

ZYM_DEFINE_SINGLETON_CLASS(XOglApiResourceManager, XOglApiResourceManager, XSOgl, kCategory_Singleton, 0x9999A423,
                           0xAB12, 0x4422, 0x82EE, 0xBE0DAD72E10F);
ZYM_INTERFACE_MAP(XOglApiResourceManager, ZYM_INTERFACE(IXOglApiResourceManager));

XOglApiResourceManager::XOglApiResourceManager() {
  IUnknown* pUnknown = ZymGetVezed()->GetSingleton(CLSID_XDxFieldManager);
  IXDxFieldManager* pFields = nullptr;
  if (pUnknown) pUnknown->QueryInterface(IID_IXDxFieldManager, reinterpret_cast<void**>(&pFields));
  ZYM_ASSERT(pFields != nullptr);
  m_pFieldManager = pFields;
  pFields->Release();

  IXDxFieldDescriptor* pField = m_pFieldManager->FindDescriptorByName(kHandleFieldName);
  IXDxRefDescriptor* pRef = nullptr;
  if (pField) {
    pField->QueryInterface(IID_IXDxRefDescriptor, reinterpret_cast<void**>(&pRef));
    m_pHandleField = pRef;
    if (pRef) pRef->Release();
  } else {
    m_pHandleField = m_pFieldManager->AllocRef(kHandleFieldName);
  }
  // A field of that name that holds no references cannot serve.
  ZYM_ASSERT(m_pHandleField);
}

XOglApiResourceManager::~XOglApiResourceManager() {
  while (!m_Resources.empty()) {
    XOglApiResource* pResource = &m_Resources.front();
    pResource->m_eKind = XOglApiResource::kKindNone;
    pResource->AddRef();
    if (m_pHandleField->Get(pResource->m_pContainer) == pResource->GetUnknown())
      m_pHandleField->Set(pResource->m_pContainer, nullptr);
    Remove(pResource, true);
  }
}

ZRESULT XOglApiResourceManager::Register(XOglApiResource::Kind kind, unsigned int name, XTextureStage* pStage,
                                         XGeometry* pGeometry, XContainer* pContainer) {
  ZYM_ASSERT(pContainer != nullptr);
  m_Resources.emplace_back(kind, name, pStage, pGeometry, pContainer, this);
  // The field takes the one reference; an entry it held before is released.
  m_pHandleField->Set(pContainer, m_Resources.back().GetUnknown());
  return ZYM_OK;
}

ZRESULT XOglApiResourceManager::RegisterTexture(XTextureStage* pStage, unsigned int name) {
  ZYM_ASSERT(pStage != nullptr);
  return Register(XOglApiResource::kKindTexture, name, pStage, nullptr, pStage);
}

ZRESULT XOglApiResourceManager::RegisterDisplayList(XGeometry* pGeometry, unsigned int name) {
  ZYM_ASSERT(pGeometry != nullptr);
  return Register(XOglApiResource::kKindDisplayList, name, nullptr, pGeometry, pGeometry);
}

ZRESULT XOglApiResourceManager::Unregister(XContainer* pContainer) {
  for (XOglApiResource& r : m_Resources) {
    if (r.m_pContainer != pContainer) continue;
    XOglApiResource* pResource = &r;
    // The entry leaves the owner's field without its name being deleted;
    // the extra reference keeps it until it leaves the list.
    pResource->m_eKind = XOglApiResource::kKindNone;
    pResource->AddRef();
    if (m_pHandleField->Get(pContainer) == pResource->GetUnknown()) m_pHandleField->Set(pContainer, nullptr);
    Remove(pResource, true);
    return ZYM_OK;
  }
  return ZYM_E_FAIL;
}

ZRESULT XOglApiResourceManager::UnregisterTexture(XTextureStage* pStage, unsigned int) {
  ZYM_ASSERT(pStage != nullptr);
  return Unregister(pStage);
}

ZRESULT XOglApiResourceManager::UnregisterDisplayList(XGeometry* pGeometry, unsigned int) {
  ZYM_ASSERT(pGeometry != nullptr);
  return Unregister(pGeometry);
}

void XOglApiResourceManager::Remove(XOglApiResource* pResource, bool bOwnerAlive) {
  if (bOwnerAlive) {
    if (pResource->m_pStage) pResource->m_pStage->SetApiHandle(0);
    if (pResource->m_pGeometry) pResource->m_pGeometry->SetRendererData(0, 0);
  }
  for (auto it = m_Resources.begin(); it != m_Resources.end(); ++it) {
    if (&*it == pResource) {
      m_Resources.erase(it);
      return;
    }
  }
}

void XOglApiResourceManager::OnFinalRelease(XOglApiResource* pResource) {
  switch (pResource->m_eKind) {
    case XOglApiResource::kKindTexture: {
      GLuint name = pResource->m_nHandle;
      glDeleteTextures(1, &name);
      XOglTexturePixels::Forget(name);
      break;
    }
    case XOglApiResource::kKindDisplayList:
      glDeleteLists(pResource->m_nHandle, 1);
      break;
    case XOglApiResource::kKindNone:
      // Unregistering removes the entry itself.
      return;
  }
  // The owner's field lets go either because FreeAllResources clears it or
  // because the owner is being destroyed; only a live owner's handle is
  // cleared. An owner that is still referenced is alive.
  const bool bOwnerAlive = m_bFreeing || pResource->m_pContainer->GetRefCount() != 0;
  Remove(pResource, bOwnerAlive);
}

ZRESULT XOglApiResourceManager::FreeAllResources() {
  m_bFreeing = true;
  while (!m_Resources.empty()) {
    XOglApiResource* pFirst = &m_Resources.front();
    XContainer* pContainer = pFirst->m_pContainer;
    if (m_pHandleField->Get(pContainer) == pFirst->GetUnknown()) {
      // The release deletes the name and removes the entry.
      m_pHandleField->Set(pContainer, nullptr);
    } else {
      // The owner's field no longer holds this entry: delete and remove it
      // here.
      OnFinalRelease(pFirst);
    }
  }
  m_bFreeing = false;
  return ZYM_OK;
}

unsigned int XOglApiResourceManager::GetApiHandleForContainer(XContainer* pContainer) {
  if (pContainer == nullptr) return 0;
  XOglApiResource* pResource = XOglApiResource::FromUnknown(m_pHandleField->Get(pContainer));
  return pResource ? pResource->m_nHandle : 0;
}
