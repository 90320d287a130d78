// The base of the descriptor classes: the resource name, its section, its
// scene, the loaded flag and the live-instance count, the archive form of
// the first two, and the default behaviour of the descriptor operations.
// The operations a loadable class must supply (Initialize, Load, UnLoad,
// GetNextInstance) abort when they reach the base.
#pragma once

#include "XBase/IXObjectInputStream.h"
#include "XBase/XString.h"
#include "XBase/ZymObject.h"
#include "Xrm/IXBaseResourceDescriptor.h"
#include "Xrm/XInstancePool.h"

ZYM_DECLARE_CLASS(XBaseResourceDescriptor);

class XBaseResourceDescriptor : public IXBaseResourceDescriptor, public ZymObjectBase {
  ZYM_CLASS(XBaseResourceDescriptor);

 public:
  XBaseResourceDescriptor() : m_bLoaded(0), m_nInstanceCount(0) {}
  ~XBaseResourceDescriptor() override = default;

  // "ResourceId" (string), then "SectionId" (u8); derived classes write and
  // read these first, then their own fields.
  ZRESULT Write(IXObjectOutputStream* pStream) override;
  ZRESULT Read(IXObjectInputStream* pStream) override;

  ZRESULT Initialize(IXBaseResourceDescriptor* pExisting) override;
  ResourceDescriptorTypeEnum GetType() override { return kResourceDescriptorType_Base; }
  const char* GetTypeName() override { return "Base Class"; }
  const char* GetName() override { return m_ResourceId.c_str(); }
  ZRESULT Load() override;
  ZRESULT PostLoad() override { return ZYM_OK; }
  ZRESULT UnLoad() override;
  // Counts one more live instance (15 bits, wrapping); derived classes take
  // the instance from their pool first.
  ZRESULT CreateInstance(ZymPtr<IXResourceInstance>& out, uint8_t scene, bool bRealtime) override;
  // Counts one live instance less (15 bits, wrapping).
  ZRESULT DeleteInstance(IXResourceInstance* pInstance) override;
  bool IsLoaded() override { return m_bLoaded != 0; }
  const char* GetResourceID() override { return m_ResourceId.c_str(); }
  uint8_t& GetSectionID() override { return m_SectionId; }
  uint8_t GetSceneIndex() override { return m_nSceneIndex; }
  uint16_t GetInstanceCount() override { return m_nInstanceCount; }
  int GetFirstInstance() override { return 0; }
  IXResourceInstance* GetNextInstance(int& index) override;

  void SetResourceId(const char* pName) { m_ResourceId = pName; }
  void SetSectionId(uint8_t section) { m_SectionId = section; }

  // The object as class T when its class is T or derives from it, else
  // null: archived graphs are checked with it before they are trusted.
  template <class T>
  static T* AsClass(IXSerializable* p, ZymClass* pClass) {
    if (!p || !p->GetClass() || !p->GetClass()->IsA(pClass)) return nullptr;
    return static_cast<T*>(p);
  }

 protected:
  void SetSceneIndex(uint8_t scene) { m_nSceneIndex = scene; }
  void SetLoaded(bool bLoaded) { m_bLoaded = bLoaded ? 1 : 0; }

  // The steps every pooled kind takes around its instance's own Create.
  // TakeFromPool checks for a free instance (else logs "Out of <kind>
  // instances - all <n> instances have been used!"), turns scene 255 into
  // the descriptor's scene and refuses a scene past the manager's table or a
  // section past the section table; it
  // returns the free pool position, or -1 after logging why not.
  // CountCreated books a created instance for its section and as live.
  // ReturnToPool undoes both and gives the position back.
  int TakeFromPool(XInstancePoolBase& pool, const char* pKind, uint8_t& scene);
  ZRESULT CountCreated(ZymPtr<IXResourceInstance>& out, uint8_t scene, bool bRealtime);
  void ReturnToPool(XInstancePoolBase& pool, IXResourceInstance* pInstance);

  // Reads one object reference of class T (or nothing) into the pointer;
  // an object of another class fails with 0x80004005.
  template <class T>
  static ZRESULT ReadReference(IXObjectInputStream* pStream, const char* pName, ZymClass* pClass, ZymPtr<T>& out) {
    IXSerializable* pObject = nullptr;
    ZRESULT r = pStream->ReadObject(&pObject, pName);
    if (r < 0) return r;
    ZymPtr<IXSerializable> pHeld(pObject);
    if (pObject) pObject->Release();
    out = AsClass<T>(pObject, pClass);
    return pObject && !out ? ZYM_E_FAIL : ZYM_OK;
  }

 private:
  XString m_ResourceId;
  uint8_t m_SectionId = 0;
  // A position in the bundle string tables' SceneNames until Load puts
  // the registered scene number here.
  uint8_t m_nSceneIndex = 0;
  uint16_t m_bLoaded : 1;
  uint16_t m_nInstanceCount : 15;
};
