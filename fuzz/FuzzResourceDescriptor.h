// A loadable resource descriptor for the resource unit's fuzz targets: the
// descriptor classes of the game are built elsewhere, and the base class itself cannot load. It
// archives a scene position after the base fields, translates it through
// the registry given to it on Load, and fails to load when its name starts
// with "fail", so that inputs can reach the undo paths.
#pragma once

#include <cstring>

#include "XBase/IXObjectInputStream.h"
#include "XBase/IXObjectOutputStream.h"
#include "XBase/XBaseUnit.h"
#include "XBase/ZymClassManager.h"
#include "XCtr/XCtrUnit.h"
#include "XS/XSUnit.h"
#include "Xrm/XBaseResourceDescriptor.h"
#include "Xrm/XBundleRegistry.h"
#include "Xrm/XrmUnit.h"

ZYM_DECLARE_CLASS(FuzzDescriptor);

class FuzzDescriptor : public XBaseResourceDescriptor {
  ZYM_CLASS(FuzzDescriptor);

 public:
  static inline XBundleRegistry* s_pRegistry = nullptr;

  FuzzDescriptor() = default;
  FuzzDescriptor(const char* pName, uint8_t section, uint8_t scene) {
    SetResourceId(pName);
    SetSectionId(section);
    SetSceneIndex(scene);
  }
  ZRESULT Write(IXObjectOutputStream* pStream) override {
    ZRESULT r = XBaseResourceDescriptor::Write(pStream);
    return r < 0 ? r : pStream->Write(GetSceneIndex(), "SceneIndex", false);
  }
  ZRESULT Read(IXObjectInputStream* pStream) override {
    ZRESULT r = XBaseResourceDescriptor::Read(pStream);
    uint8_t scene = 0;
    if (r >= 0) r = pStream->Read(&scene, 1, "SceneIndex");
    if (r < 0) return r;
    SetSceneIndex(scene);
    return ZYM_OK;
  }
  ZRESULT Initialize(IXBaseResourceDescriptor* pExisting) override { return pExisting ? ZYM_OK : ZYM_E_POINTER; }
  ResourceDescriptorTypeEnum GetType() override { return kResourceDescriptorType_Null; }
  ZRESULT Load() override {
    if (std::strncmp(GetName(), "fail", 4) == 0) return ZYM_E_FAIL;
    if (s_pRegistry) SetSceneIndex(s_pRegistry->GetSceneIndex(GetSceneIndex()));
    SetLoaded(true);
    return ZYM_OK;
  }
  ZRESULT UnLoad() override {
    SetLoaded(false);
    return ZYM_OK;
  }
};

namespace Fuzz {

// Starts the units the resource unit needs and registers FuzzDescriptor.
inline void StartResourceUnits() {
  XBaseStartup();
  XCtrStartup();
  XSStartup();
  XrmStartup();
  ZymClassManager::RegisterClass(FuzzDescriptor_GetRegistrationClass());
}

}  // namespace Fuzz
