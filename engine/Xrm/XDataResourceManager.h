// The data resource manager: a singleton holding named, typed values in a
// fixed-size open-addressing hash table keyed by name, with a 256-entry
// cache of name text addresses, tombstones for deleted slots, a pool of
// update hooks and the data bank operations. Sized from the engine
// settings "DRM.MaxInstances" (3000) and "DRM.MaxHooks" (256).
#pragma once

#include <vector>

#include "XBase/XString.h"
#include "XBase/ZymSingletonClass.h"
#include "Xrm/IXDataResourceManager.h"
#include "Xrm/XDataResourceDescriptor.h"

class XDataBank;

ZYM_DECLARE_CLASS(XDataResourceManager);

class XDataResourceManager : public IXDataResourceManager, public ZymObjectBase {
  ZYM_CLASS_EX(XDataResourceManager, ZymSingletonClass);

 public:
  static constexpr uint32_t kDefaultMaxInstances = 3000;
  static constexpr uint32_t kDefaultMaxHooks = 256;
  static constexpr uint16_t kNoSlot = 0xFFFF;
  static constexpr uint32_t kCacheSize = 256;
  // The load error text stops growing at this length.
  static constexpr uint32_t kMaxLoadErrorText = 10240;

  static XDataResourceManager* c_pInstance;

  // Process-wide lookup statistics.
  static uint32_t g_uTotalCacheHits;
  static uint32_t g_uTotalCacheMisses;
  static uint32_t g_uAvailableResourceHashMisses;
  static uint32_t g_uTotalHashMissLength;
  static uint32_t g_uLongestResourceHashMiss;
  static uint32_t g_uMaxAvailableResources;
  static void ClearStatistics();

  XDataResourceManager();
  ~XDataResourceManager() override;

  ZRESULT Initialize() override;
  ZRESULT ReInitialize() override;
  ZRESULT Cleanup() override;
  ZRESULT AddResource(const char* const& pName, int32_t value, uint8_t section, uint32_t flags) override;
  ZRESULT AddResource(const char* const& pName, uint32_t value, uint8_t section, uint32_t flags) override;
  ZRESULT AddResource(const char* const& pName, float value, uint8_t section, uint32_t flags) override;
  ZRESULT AddResource(const char* const& pName, const XVector3& value, uint8_t section, uint32_t flags) override;
  ZRESULT AddResource(const char* const& pName, const char* pValue, uint8_t section, uint32_t flags) override;
  ZRESULT AddResource(const char* const& pName, XContainer* pValue, uint8_t section, uint32_t flags) override;
  ZRESULT AddResource(const char* const& pName, XStringTable* pValue, uint8_t section, uint32_t flags) override;
  ZRESULT AddResource(const char* const& pName, const XColor4ub& value, uint8_t section, uint32_t flags) override;
  ZRESULT RegisterResources(const XIntDataTableDescriptor* pTable, uint32_t count) override;
  ZRESULT RegisterResources(const XUintDataTableDescriptor* pTable, uint32_t count) override;
  ZRESULT RegisterResources(const XFloatDataTableDescriptor* pTable, uint32_t count) override;
  ZRESULT RegisterResources(const XVectorDataTableDescriptor* pTable, uint32_t count) override;
  ZRESULT RegisterResources(const XStringDataTableDescriptor* pTable, uint32_t count) override;
  ZRESULT RegisterResources(const XContainerDataTableDescriptor* pTable, uint32_t count) override;
  ZRESULT RegisterResources(const XStringTableDataTableDescriptor* pTable, uint32_t count) override;
  ZRESULT RegisterResources(const XColorDataTableDescriptor* pTable, uint32_t count) override;
  ZRESULT DeleteResource(const char* const& pName) override;
  ZRESULT RenameResource(const char* const& pOldName, const char* const& pNewName) override;
  ZRESULT ListAllResources() override;
  uint32_t GetNumDataElements() override { return m_nMaxInstances - m_nNeverUsed; }
  bool GetNextDataElement(uint32_t& position, ZymPtr<IXDataResourceDescriptor>& out) override;
  ZRESULT Update(float) override { return ZYM_OK; }
  ZRESULT CreateInstance(const char* const& pName, ZymPtr<IXDataResourceDescriptor>& out) override;
  ZRESULT RegisterUpdateHook(const char* const& pName, DataResourceUpdateFn pCallback, void* pUserData,
                             ZymPtr<UpdateHookInfo>& out) override;
  ZRESULT QueryResource(const char* const& pName, int32_t& value) override;
  ZRESULT QueryResource(const char* const& pName, uint32_t& value) override;
  ZRESULT QueryResource(const char* const& pName, float& value) override;
  ZRESULT QueryResource(const char* const& pName, XVector3& value) override;
  ZRESULT QueryResource(const char* const& pName, const char*& pValue) override;
  ZRESULT QueryResource(const char* const& pName, const XContainer*& pValue) override;
  ZRESULT QueryResource(const char* const& pName, const XStringTable*& pValue) override;
  ZRESULT QueryResource(const char* const& pName, XColor4ub& value) override;
  ZRESULT QueryResourceType(const char* const& pName, DataResourceTypeEnum& type) override;
  ZRESULT SaveBank(const char* pFile, uint8_t section, uint8_t formatFlags) override;
  ZRESULT SaveBank(IXObjectOutputStream* pStream, uint8_t section) override;
  ZRESULT LoadBank(const char* pFile, uint8_t section, uint8_t flags) override;
  ZRESULT LoadBankFromMemory(uint8_t* pData, uint32_t size, uint8_t section, uint8_t flags) override;
  ZRESULT SaveFlaggedData(IXObjectOutputStream* pStream, uint32_t mask) override;
  ZRESULT LoadData(IXObjectInputStream* pStream) override;
  ZRESULT ClearBank(uint8_t section) override;
  uint32_t GetLoadError() override { return m_nLoadError; }
  const char* GetLoadErrorString() override { return m_loadErrorText.c_str(); }

  // 0 and the slot when found; 0x80004005 and the insertion slot (or 0xFFFF
  // when the table has no room) when not.
  ZRESULT FindResource(const char* const& pName, uint16_t& slot);
  uint32_t CreateHashFromString(const char* pName) const;
  // Detaches the hook from its resource and returns it to the pool.
  void UnRegisterUpdateHook(UpdateHookInfo* pHook);
  void SetLoadError(LoadInfoEnum level, const char* pText);
  // Adds every element of the bank with the given section; 0.
  ZRESULT AddBank(XDataBank* pBank, uint8_t section, uint8_t flags);

  bool IsInitialized() const { return m_bInitialized; }
  uint32_t GetMaxInstances() const { return m_nMaxInstances; }
  uint32_t GetMaxHooks() const { return m_nMaxHooks; }
  uint32_t GetFreeHookCount() const { return (uint32_t)m_freeHooks.size(); }
  bool IsTombstone(uint16_t slot) const { return slot < m_nMaxInstances && m_tombstones[slot]; }
  // The descriptor in a slot, or null.
  IXDataResourceDescriptor* GetSlot(uint16_t slot) const;

 private:
  struct CacheEntry {
    uintptr_t m_nAddress = 0;
    uint16_t m_nSlot = kNoSlot;
  };

  template <class Kind, class Value>
  ZRESULT AddResourceImpl(const char* pName, const Value& value, uint8_t section, uint32_t flags);
  template <class Kind, class Value>
  ZRESULT QueryImpl(const char* pName, DataResourceTypeEnum kind, Value& value);
  // Puts a new descriptor into the free slot with name, section and flags.
  void Place(uint16_t slot, XDataResourceDescriptor* pDescriptor, const char* pName, uint8_t section, uint32_t flags);
  // Empties a slot; its hooks are detached (they stay with their holders).
  void EmptySlot(uint16_t slot);
  void ClearCache();
  static uint32_t CacheBucket(const char* pName);
  ZRESULT LoadRoot(ZRESULT readStatus, IXSerializable* pRoot, uint8_t section, uint8_t flags, bool bStream);
  XDataBank* CollectBank(bool (*pSelect)(IXDataResourceDescriptor*, uint32_t), uint32_t key, bool bSorted);

  uint32_t m_nMaxInstances = kDefaultMaxInstances;
  uint32_t m_nMaxHooks = kDefaultMaxHooks;
  std::vector<XDataResourceDescriptor*> m_table;
  // One flag per slot: the slot once held a resource that was deleted or
  // renamed away.
  std::vector<bool> m_tombstones;
  CacheEntry m_cache[kCacheSize];
  uint32_t m_nNeverUsed = 0;
  std::vector<UpdateHookInfo> m_hooks;
  std::vector<uint16_t> m_freeHooks;
  uint32_t m_nLoadError = 0;
  XString m_loadErrorText;
  bool m_bInitialized = false;
};

XDataResourceManager* ZymGetDrm();
