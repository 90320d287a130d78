// The class object: one per engine or game class, built by static
// construction. It carries the registration record, the base class, the
// factory and the component category, runs the class's initialisation hook
// lazily and keeps the list of the class's live instances.
#pragma once

#include "XBase/IUnknown.h"
#include "XBase/IXPublisher.h"
#include "XBase/TypeInfo.h"

class Zym_IdObjectRootBase;
class XHtmlStream;

ZYM_DECLARE_GUID(CLSID_ZymClass);

// Component categories (4 bits).
enum ComponentCategoryEnum : uint16_t {
  kCategory_Object = 0,
  kCategory_Action = 1,
  kCategory_Container = 2,
  kCategory_RenderAttribute = 3,
  kCategory_ClassObject = 4,
  kCategory_ActionMethods = 5,
  kCategory_Singleton = 7,
  kCategory_Entity = 9,
  kCategory_Service = 10,
  kCategory_LogicEntity = 11,
  kCategory_ContainerBinding = 12,
};

enum InstanceDumpTypeEnum : int32_t { kInstanceDump_None = 0 };

typedef IUnknown* (*ZymFactoryFn)();
typedef ZRESULT (*ZymClassInitFn)(ZymClass* pClass);

class ZymClass : public TypeInfo, public IXCallbackPublisher {
  friend class ZymClassManager;

 public:
  static const TypeInfoData c_typeinfodata;
  static ZymClass c_class;

  // Flag bits beside the category.
  enum : uint16_t { kFlagIdMask = 0x3FF, kFlagInitialized = 0x400, kFlagRegistered = 0x800 };

  ZymClass(const TypeInfoData* pInfo, ZymClass* pBase, ZymFactoryFn pFactory, ComponentCategoryEnum category,
           ZymClassInitFn pInitHook);
  ~ZymClass() override;
  ZymClass(const ZymClass&) = delete;
  ZymClass& operator=(const ZymClass&) = delete;

  // Class objects are not counted.
  ZRESULT QueryInterface(const _GUID& iid, void** ppv) override;
  uint32_t AddRef() override { return 1; }
  uint32_t Release() override { return 1; }
  ZymClass* GetClass() override { return &ZymClass::c_class; }
  const TypeInfoData* GetInfoData() const override { return m_pInfo; }

  // Publisher face: stores the callback but answers no requests.
  ZRESULT HandleRequest(const char* pRequest, IXStream* pOutput) override;
  const void* GetPublisherInfo() override { return nullptr; }
  ZRESULT SetCallback(ZymPublisherCallback pCallback) override;

  // Creates one instance with reference count 0, initialising the class
  // first when needed.
  virtual IUnknown* _CreateInstance();
  virtual void DumpAllInstances(XHtmlStream* pStream, InstanceDumpTypeEnum type);

  // Called by the generated release code when an instance's count drops to
  // zero, before it is unregistered and destroyed.
  virtual void _OnFinalRelease(Zym_IdObjectRootBase* pObject);

  ZymClass* GetBase() const { return m_pBase; }
  ZymClass* GetNext() const { return m_pNext; }
  ZymFactoryFn GetFactory() const { return m_pFactory; }
  void SetFactory(ZymFactoryFn pFactory) { m_pFactory = pFactory; }
  ZymClassInitFn GetInitHook() const { return m_pInitHook; }
  uint16_t GetFlags() const { return m_nFlags; }
  ComponentCategoryEnum GetCategory() const { return (ComponentCategoryEnum)(m_nFlags >> 12); }
  bool IsInitialized() const { return (m_nFlags & kFlagInitialized) != 0; }
  bool IsRegistered() const { return (m_nFlags & kFlagRegistered) != 0; }
  uint16_t GetId() const { return m_nFlags & kFlagIdMask; }
  void SetId(uint16_t id) { m_nFlags = (uint16_t)((m_nFlags & ~kFlagIdMask) | (id & kFlagIdMask)); }
  uint16_t GetLiveCount() const { return m_nLiveCount; }
  const char* GetName() const { return m_pInfo->m_pName; }
  ZymPublisherCallback GetCallback() const { return m_pCallback; }
  // Whether this class is c or derives from it.
  bool IsA(const ZymClass* c) const;

  // Live instances, newest first.
  Zym_IdObjectRootBase* GetFirstInstance() const { return m_pFirstInstance; }
  static Zym_IdObjectRootBase* GetNextInstance(const Zym_IdObjectRootBase* pObject);
  // Inline (ZymObject.h): every object's creation and final release pass
  // here.
  inline void RegisterInstance(Zym_IdObjectRootBase* pRoot);
  inline void UnregisterInstance(Zym_IdObjectRootBase* pRoot);
  void IncrementLiveCount() { ++m_nLiveCount; }
  void DecrementLiveCount() { --m_nLiveCount; }

 private:
  // "Zym.Create" and "Zym.Dispose": their ids (negative until the first
  // creation or release registers them), and the logging of the events.
  static int32_t c_nCreateEventId;
  static int32_t c_nDisposeEventId;
  void LogCreate(Zym_IdObjectRootBase* pRoot);
  static void LogDispose(Zym_IdObjectRootBase* pRoot);

  ZymClass* m_pNext = nullptr;
  const TypeInfoData* m_pInfo;
  ZymClass* m_pBase;
  ZymFactoryFn m_pFactory;
  ZymClassInitFn m_pInitHook;
  uint16_t m_nFlags;
  uint16_t m_nLiveCount = 0;
  ZymPublisherCallback m_pCallback = nullptr;
  Zym_IdObjectRootBase* m_pFirstInstance = nullptr;
};

// Whether the object exists and is of the class or of a class derived from
// it.
bool ZymIsOfClass(IXTypedObject* pObject, const ZymClass* pClass);
