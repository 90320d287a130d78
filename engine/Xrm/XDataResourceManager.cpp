/*
 * Keeps named data resources in a fixed-size hash table and builds adding, querying, renaming,
 * deleting, update hooks and bank files on it. Operations by name go through FindResource, which
 * tries a small cache and then probes slot after slot; it yields the resource's slot or a
 * never-used slot for a new one. Slots vacated by a delete or rename stay marked until Cleanup, so
 * other names' probe sequences stay whole. Hooks come from a preallocated pool and refer to their
 * resource by slot index. Loaded banks pass through the same AddResource overloads that callers
 * use.
 */
#include "Xrm/XDataResourceManager.h"

#include <algorithm>
#include <cstring>
#include <memory>

#include "XBase/IXObjectInputStream.h"
#include "XBase/IXObjectOutputStream.h"
#include "XBase/Vezed.h"
#include "XBase/XBinaryObjectOut.h"
#include "XBase/XFile.h"
#include "XBase/XLogContext.h"
#include "XBase/XMemoryStream.h"
#include "XBase/XTextStream.h"
#include "XBase/ZymConfig.h"
#include "XBase/ZymLoadObject.h"
#include "Xrm/XDataBank.h"
#include "Xrm/XDataTableDescriptors.h"
#include "Xrm/XrmUnit.h"

ZYM_DEFINE_GUID(IID_IXDataResourceManager, 0xC50C216E, 0xF4D6, 0x46A1, 0xB616, 0xF5C65320DDAC);
ZYM_DEFINE_SINGLETON_CLASS(XDataResourceManager, XDataResourceManager, Xrm, kCategory_Singleton, 0x8C6941F9, 0x39DA,
                           0x43B0, 0xAE72, 0x42B8ECE5403D);
ZYM_INTERFACE_MAP(XDataResourceManager, ZYM_INTERFACE(IXDataResourceManager), ZYM_INTERFACE(IXTypedObject));

XDataResourceManager* XDataResourceManager::c_pInstance = nullptr;
uint32_t XDataResourceManager::g_uTotalCacheHits = 0;
uint32_t XDataResourceManager::g_uTotalCacheMisses = 0;
uint32_t XDataResourceManager::g_uAvailableResourceHashMisses = 0;
// Sum of the probe distances of finds that did not succeed on their first slot; divided by the
// number of such finds it gives the average logged at shutdown.
uint32_t XDataResourceManager::g_uTotalHashMissLength = 0;
uint32_t XDataResourceManager::g_uLongestResourceHashMiss = 0;
// Place raises this and a delete does not lower it, so it counts placements since the last
// ClearStatistics, not resources present at one time.
uint32_t XDataResourceManager::g_uMaxAvailableResources = 0;

namespace {

const char kBankObjectName[] = "DataResourceManagerBank";
const char kTruncated[] = "\n\nTRUNCATED...\n";

// A setting, or the default when absent; kept within [1, maximum].
uint32_t Setting(const char* pKey, uint32_t defaultValue, uint32_t maximum) {
  uint32_t value = defaultValue;
  // Falls back on failure so that nothing the call left in value is used. The clamp then works on
  // either source: with a maximum of 0xFFFF, 0 becomes 1 and 70000 becomes 65535.
  if (ZymGetInternalConfigVar(pKey, &value) < 0) value = defaultValue;
  return std::clamp<uint32_t>(value, 1u, maximum);
}

XContainer* ContainerOf(IXSerializable* p) { return p ? ZymFromPrimaryInterface<XContainer>(p) : nullptr; }

bool SameText(const char* a, const char* b) { return std::strcmp(a, b) == 0; }

}  // namespace

XDataResourceManager* ZymGetDrm() { return ZymGetSingleton<XDataResourceManager>(); }

void XDataResourceManager::ClearStatistics() {
  g_uTotalCacheHits = g_uTotalCacheMisses = g_uAvailableResourceHashMisses = 0;
  g_uTotalHashMissLength = g_uLongestResourceHashMiss = g_uMaxAvailableResources = 0;
}

// ---- Update hooks

uint32_t UpdateHookInfo::Release() {
  ZYM_ASSERT(m_nRefCount > 0);
  uint32_t n = --m_nRefCount;
  if (n == 0) OnFinalRelease();
  return n;
}

// The record is not deleted, since it belongs to the manager's pool. Unregistering detaches it and
// puts its index back on the free list.
void UpdateHookInfo::OnFinalRelease() {
  if (XDataResourceManager::c_pInstance) XDataResourceManager::c_pInstance->UnRegisterUpdateHook(this);
}

// ---- Construction

XDataResourceManager::XDataResourceManager() {
  ZYM_ASSERT(c_pInstance == nullptr);
  c_pInstance = this;
  // A slot index is 16 bits and 0xFFFF means no slot.
  m_nMaxInstances = Setting("DRM.MaxInstances", kDefaultMaxInstances, 0xFFFF);
  m_nMaxHooks = Setting("DRM.MaxHooks", kDefaultMaxHooks, 0xFFFF);
  m_table.assign(m_nMaxInstances, nullptr);
  m_tombstones.assign(m_nMaxInstances, false);
  // Counts the slots that are neither filled nor tombstoned. Place and RenameResource each use one
  // up; a delete leaves the count alone because its slot becomes a tombstone.
  m_nNeverUsed = m_nMaxInstances;
  m_hooks.resize(m_nMaxHooks);
  m_freeHooks.reserve(m_nMaxHooks);
  // Indices are taken from the back, so with a pool of 4 the first hook registered gets record 3.
  for (uint32_t i = 0; i < m_nMaxHooks; ++i) m_freeHooks.push_back((uint16_t)i);
}

XDataResourceManager::~XDataResourceManager() {
  // Emptying the slots first detaches the hooks from their descriptors, so the pool loop below
  // only has to reset the records.
  for (uint32_t s = 0; s < m_nMaxInstances; ++s)
    if (m_table[s]) EmptySlot((uint16_t)s);
  uint32_t searches = g_uTotalCacheHits + g_uTotalCacheMisses;
  uint32_t average = g_uAvailableResourceHashMisses ? g_uTotalHashMissLength / g_uAvailableResourceHashMisses : 0;
  // With no searches at all the rate is reported as 100 instead of dividing by zero. 30 hits and
  // 10 misses give 75.
  float hitPercent = searches ? (float)g_uTotalCacheHits * 100.0f / (float)searches : 100.0f;
  g_Global_LogContext.Message() << "DRM: Number of resource searches : " << searches << "\n";
  g_Global_LogContext.Message() << "DRM: Number of resource hash misses : " << g_uAvailableResourceHashMisses
                                << "( max resources = " << g_uMaxAvailableResources << ")\n";
  g_Global_LogContext.Message() << "DRM: Longest resource hash miss : " << g_uLongestResourceHashMiss << "\n";
  g_Global_LogContext.Message() << "DRM: Average hash miss length : " << average << "\n";
  g_Global_LogContext.Message() << "DRM: Cache Hit Percentage : " << hitPercent << "%\n";
  // Hooks still held elsewhere are detached; their last release finds no
  // manager and does nothing more. Their records must outlive the manager
  // then, so the pool is left allocated.
  bool bHeld = false;
  for (UpdateHookInfo& hook : m_hooks) {
    hook.m_pCallback = nullptr;
    hook.m_nSlot = UpdateHookInfo::kNoSlot;
    hook.m_pNext = nullptr;
    bHeld = bHeld || hook.m_nRefCount != 0;
  }
  if (bHeld) {
    // Kept for the rest of the run, where the held records can still reach
    // them.
    static std::vector<std::unique_ptr<std::vector<UpdateHookInfo>>> s_orphanedPools;
    // Moving a vector hands over its buffer, so the addresses of the records do not change and
    // pointers held outside stay valid.
    s_orphanedPools.push_back(std::make_unique<std::vector<UpdateHookInfo>>(std::move(m_hooks)));
  }
  c_pInstance = nullptr;
}

ZRESULT XDataResourceManager::Initialize() {
  if (m_bInitialized) return ZYM_E_FAIL;
  m_bInitialized = true;
  return ZYM_OK;
}

ZRESULT XDataResourceManager::ReInitialize() { return m_bInitialized ? ZYM_E_NOTIMPL : ZYM_E_FAIL; }

ZRESULT XDataResourceManager::Cleanup() {
  // Works without the reference check that DeleteResource makes. Only the table's own reference is
  // dropped, so a descriptor held elsewhere lives on outside the table, with its hooks detached.
  for (uint32_t s = 0; s < m_nMaxInstances; ++s)
    if (m_table[s]) EmptySlot((uint16_t)s);
  // With every slot empty no probe sequence needs the tombstones any more.
  m_tombstones.assign(m_nMaxInstances, false);
  m_bInitialized = false;
  m_nNeverUsed = m_nMaxInstances;
  ClearCache();
  return ZYM_OK;
}

IXDataResourceDescriptor* XDataResourceManager::GetSlot(uint16_t slot) const {
  ZYM_ASSERT(slot < m_nMaxInstances);
  return m_table[slot];
}

// Takes a descriptor out of the table and drops the table's reference. The tombstone is left to
// the caller: DeleteResource sets it, Cleanup wipes them all, and the destructor needs none.
void XDataResourceManager::EmptySlot(uint16_t slot) {
  XDataResourceDescriptor* p = m_table[slot];
  m_table[slot] = nullptr;
  if (!p) return;
  // Hooks hold the slot index, not the descriptor: once the descriptor
  // leaves the table they are detached and never called again.
  for (UpdateHookInfo* pHook = p->GetFirstHook(); pHook;) {
    // Read before the removal, because RemoveUpdateHook clears the link.
    UpdateHookInfo* pNext = pHook->m_pNext;
    p->RemoveUpdateHook(pHook);
    pHook->m_nSlot = UpdateHookInfo::kNoSlot;
    pHook->m_pCallback = nullptr;
    pHook = pNext;
  }
  // Comes last, since it may destroy the descriptor whose hook list was just being walked.
  p->Release();
}

void XDataResourceManager::ClearCache() {
  // Entries refer to slots by index, so they are dropped whenever a resource leaves its slot.
  for (CacheEntry& e : m_cache) e = CacheEntry();
}

// ---- Lookup

uint32_t XDataResourceManager::CreateHashFromString(const char* pName) const {
  ZYM_ASSERT(pName != nullptr);
  // Each character shifts the sum up four bits and is added in. "ab" gives 0x61, then 0x610 + 0x62
  // = 0x672; with 1000 slots the probe would start at 1650 % 1000 = 650. Case matters, as it does
  // in the text comparison.
  uint32_t h = 0;
  for (const char* p = pName; *p; ++p) {
    // The signed cast fixes the result for bytes from 0x80 up whatever the platform's char is:
    // 0xE9 adds -23, not 233.
    h = (h << 4) + (uint32_t)(int32_t)(signed char)*p;
    uint32_t g = h & 0xF0000000u;
    // Folds the top four bits into bits 4 to 7 and clears them, so the next shift loses nothing
    // and the sum stays below 0x10000000.
    if (g != 0) h = h ^ g ^ (g >> 24);
  }
  return h;
}

// Hashes the address of the name, not its text, which makes a repeated lookup through the same
// literal cheap. The result is the sum of the low four address bytes modulo 256: 0x00401234 gives
// 0x34 + 0x12 + 0x40 + 0x00 = 0x86.
uint32_t XDataResourceManager::CacheBucket(const char* pName) {
  uint32_t p = (uint32_t) reinterpret_cast<uintptr_t>(pName);
  return (p + (p >> 8) + (p >> 16) + (p >> 24)) & 0xFF;
}

// Has three outcomes that callers tell apart. Success sets slot to the resource. Failure with a
// real slot means the name is unknown and may be placed there. Failure with kNoSlot means the
// table has no room left.
ZRESULT XDataResourceManager::FindResource(const char* const& pName, uint16_t& slot) {
  ZYM_ASSERT(pName != nullptr);
  const uint32_t bucket = CacheBucket(pName);
  const uintptr_t address = (uint32_t) reinterpret_cast<uintptr_t>(pName);
  CacheEntry& entry = m_cache[bucket];
  // A matching address proves little, as a buffer may hold another text by now and only 32 bits of
  // the address are kept. The slot must therefore still be filled and its name equal before the
  // entry counts as a hit.
  if (entry.m_nAddress == address && entry.m_nSlot < m_nMaxInstances && m_table[entry.m_nSlot] &&
      SameText(m_table[entry.m_nSlot]->GetResourceID(), pName)) {
    ++g_uTotalCacheHits;
    slot = entry.m_nSlot;
    return ZYM_OK;
  }
  ++g_uTotalCacheMisses;
  const uint32_t start = CreateHashFromString(pName) % m_nMaxInstances;
  for (uint32_t k = 0; k < m_nMaxInstances; ++k) {
    // The probe wraps at the end of the table: with 10 slots and a start of 8, k = 3 looks at slot
    // 1.
    const uint16_t s = (uint16_t)((start + k) % m_nMaxInstances);
    XDataResourceDescriptor* p = m_table[s];
    if (p) {
      if (!SameText(p->GetResourceID(), pName)) continue;
      // k is the distance from the slot the hash chose, so a find at k = 0 is not counted as a
      // hash miss.
      if (k > 0) {
        ++g_uAvailableResourceHashMisses;
        g_uTotalHashMissLength += k;
        g_uLongestResourceHashMiss = std::max(g_uLongestResourceHashMiss, k);
      }
      entry.m_nAddress = address;
      entry.m_nSlot = s;
      slot = s;
      return ZYM_OK;
    }
    // An empty slot ends the search only if it was never used. A tombstone means something once
    // stood here, and the name may lie beyond it. Tombstones are not offered for reuse either, so
    // deleted slots stay out of service until Cleanup.
    if (!m_tombstones[s]) {
      slot = s;
      return ZYM_E_FAIL;
    }
  }
  // Reached when every slot is filled or tombstoned and none carries the name, so many deletes and
  // renames can exhaust the table as well as many resources.
  g_Global_LogContext.Error()
      << "XDataResourceManager::FindResource out of resource indices.  Increase 'DRM.MaxInstances'.\n";
  slot = kNoSlot;
  return ZYM_E_FAIL;
}

// ---- Adding

void XDataResourceManager::Place(uint16_t slot, XDataResourceDescriptor* pDescriptor, const char* pName,
                                 uint8_t section, uint32_t flags) {
  // The slot has to come from a failed FindResource for the same name with no change to the table
  // in between; any other slot could leave the resource out of reach of its own probe sequence.
  ZYM_ASSERT(slot < m_nMaxInstances && m_table[slot] == nullptr && !m_tombstones[slot]);
  // This is the table's reference, the one EmptySlot releases. A new descriptor starts at 0, so it
  // brings the count to 1.
  pDescriptor->AddRef();
  m_table[slot] = pDescriptor;
  pDescriptor->SetResourceID(pName);
  pDescriptor->SetSection(section);
  pDescriptor->SetFlags(flags);
  --m_nNeverUsed;
  ++g_uMaxAvailableResources;
}

// Common path of the kinds other than string and container. A new name is placed and given its
// value. An existing one needs the overwrite flag, the same kind and an agreeing section before
// SetData runs and calls the hooks.
template <class Kind, class Value>
ZRESULT XDataResourceManager::AddResourceImpl(const char* pName, const Value& value, uint8_t section, uint32_t flags) {
  uint16_t slot = kNoSlot;
  if (FindResource(pName, slot) < 0) {
    if (slot == kNoSlot) return ZYM_E_FAIL;
    Kind* p = new Kind;
    // Overwrite describes this call and not the resource, so it is not stored with the flags.
    Place(slot, p, pName, section, flags & ~kADR_Overwrite);
    // The status is dropped on purpose of the result: a value equal to the default of a fresh
    // details object gives 1, yet the resource has been added.
    p->SetData(value);
    return ZYM_OK;
  }
  XDataResourceDescriptor* pExisting = m_table[slot];
  if (!(flags & kADR_Overwrite)) {
    g_Global_LogContext.Error() << "DRM::AddResource - attempting to add a new resource with the same name as an "
                                   "existing resource - specify the kADR_Overwrite flag if this is intentional! : "
                                << pName << "\n";
    return ZYM_E_FAIL;
  }
  // A temporary resource, made only to ask the kind for its type and type name.
  Kind probe;
  if (pExisting->GetResourceType() != probe.GetResourceType()) {
    g_Global_LogContext.Error() << "DRM::AddResource - resource types differ when re-adding resource : " << pName
                                << "\n";
    g_Global_LogContext.Error() << "    was " << pExisting->GetResourceTypeName() << " now "
                                << probe.GetResourceTypeName() << "\n";
    return ZYM_E_FAIL;
  }
  // If the resource is in section 2 and the call says 5, the keep flag leaves it in 2, the move
  // flag puts it in 5, and neither makes the call fail. With both set, keep wins because section
  // has already been replaced.
  if (flags & kADR_KeepSection) section = pExisting->GetSection();
  if (flags & kADR_MoveSection) pExisting->SetSection(section);
  if (pExisting->GetSection() != section) {
    g_Global_LogContext.Error() << "DRM::AddResource - section changed when re-adding resource : " << pName << "\n";
    g_Global_LogContext.Error() << "    was " << (unsigned)pExisting->GetSection() << " now " << (unsigned)section
                                << "\n";
    return ZYM_E_FAIL;
  }
  // Returns 1 when the value was equal, which still passes as success since only negative values
  // are failures.
  return static_cast<Kind*>(pExisting)->SetData(value);
}

ZRESULT XDataResourceManager::AddResource(const char* const& pName, int32_t value, uint8_t section, uint32_t flags) {
  return AddResourceImpl<XIntResource>(pName, value, section, flags);
}

ZRESULT XDataResourceManager::AddResource(const char* const& pName, uint32_t value, uint8_t section, uint32_t flags) {
  return AddResourceImpl<XUintResource>(pName, value, section, flags);
}

ZRESULT XDataResourceManager::AddResource(const char* const& pName, float value, uint8_t section, uint32_t flags) {
  return AddResourceImpl<XFloatResource>(pName, value, section, flags);
}

ZRESULT XDataResourceManager::AddResource(const char* const& pName, const XVector3& value, uint8_t section,
                                          uint32_t flags) {
  return AddResourceImpl<XVectorResource>(pName, value, section, flags);
}

ZRESULT XDataResourceManager::AddResource(const char* const& pName, const XColor4ub& value, uint8_t section,
                                          uint32_t flags) {
  return AddResourceImpl<XColorResource>(pName, value, section, flags);
}

ZRESULT XDataResourceManager::AddResource(const char* const& pName, XStringTable* pValue, uint8_t section,
                                          uint32_t flags) {
  // A table nobody holds is gone once its value has been copied.
  ZymPtr<XStringTable> pHold(pValue);
  return AddResourceImpl<XStringTableResource>(pName, pValue, section, flags);
}

ZRESULT XDataResourceManager::AddResource(const char* const& pName, const char* pValue, uint8_t section,
                                          uint32_t flags) {
  uint16_t slot = kNoSlot;
  if (FindResource(pName, slot) < 0) {
    if (slot == kNoSlot) return ZYM_E_FAIL;
    XStringResource* p = new XStringResource;
    // Here the two section flags are stripped as well as overwrite, so none of these request bits
    // stays with a string resource.
    Place(slot, p, pName, section, flags & ~(uint32_t)(kADR_Overwrite | kADR_KeepSection | kADR_MoveSection));
    p->SetData(pValue);
    return ZYM_OK;
  }
  XDataResourceDescriptor* pExisting = m_table[slot];
  if (!(flags & kADR_Overwrite)) {
    g_Global_LogContext.Error() << "Attempted to add a resource that already exists!  Specify the overwrite flag ("
                                << pName << ")\n";
    return ZYM_E_FAIL;
  }
  if (pExisting->GetResourceType() != kDataResourceType_String) {
    g_Global_LogContext.Error() << "Resource has changed type on adding: " << pName << "\n";
    return ZYM_E_FAIL;
  }
  // Keep is tested first, so it overrides move when both are set; the section passed in is then
  // not looked at.
  if (!(flags & kADR_KeepSection)) {
    if (flags & kADR_MoveSection) {
      pExisting->SetSection(section);
    } else if (pExisting->GetSection() != section) {
      g_Global_LogContext.Error() << "Section differs on adding resource: " << pName << ", was "
                                  << (unsigned)pExisting->GetSection() << " now " << (unsigned)section << "\n";
      return ZYM_E_FAIL;
    }
  }
  return static_cast<XStringResource*>(pExisting)->SetData(pValue);
}

ZRESULT XDataResourceManager::AddResource(const char* const& pName, XContainer* pValue, uint8_t section,
                                          uint32_t flags) {
  // A container nobody holds is destroyed once it has been copied (or
  // refused); a shared one is held by the resource.
  ZymPtr<XContainer> pHold(pValue);
  uint16_t slot = kNoSlot;
  if (FindResource(pName, slot) < 0) {
    if (slot == kNoSlot) return ZYM_E_FAIL;
    XContainerResource* p = new XContainerResource;
    Place(slot, p, pName, section, flags);
    // A new name gets an object of its own, of the same class and filled from pValue, whether or
    // not sharing was asked for. With a null pValue the resource exists but has no container.
    if (pValue) {
      ZRESULT r = p->Create(*pValue->GetClass()->GetInfoData()->m_pGuid);
      ZYM_ASSERT(r >= 0);
      p->GetData()->Clone(pValue);
    }
    return ZYM_OK;
  }
  XDataResourceDescriptor* pExisting = m_table[slot];
  if (pExisting->GetResourceType() != kDataResourceType_Container) {
    g_Global_LogContext.Error() << "The existing resource is not a container in AddResource: " << pName << "\n";
    return ZYM_E_FAIL;
  }
  if (flags & kADR_KeepSection) section = pExisting->GetSection();
  if (flags & kADR_MoveSection) pExisting->SetSection(section);
  if (pExisting->GetSection() != section) return ZYM_E_FAIL;
  if (!(flags & kADR_Overwrite)) {
    g_Global_LogContext.Error() << "Failed to add data resource " << pName << " - resource already exists!\n";
    return ZYM_E_FAIL;
  }
  auto* pResource = static_cast<XContainerResource*>(pExisting);
  // The resource keeps its name and slot and loses only its container. Delete calls no hooks.
  if (!pValue) {
    pResource->Delete();
    return ZYM_OK;
  }
  XContainer* pStored = pResource->GetData();
  // Sharing stores the caller's object itself, so later changes to it show through the resource.
  // Neither the swap nor those changes call the hooks.
  if (flags & kADR_ShareContainer) {
    if (pStored && pStored->GetClass() != pValue->GetClass()) {
      g_Global_LogContext.Error() << "The container resource has changed type: " << pName << "\n";
      return ZYM_E_FAIL;
    }
    pResource->SetContainer(pValue);
    return ZYM_OK;
  }
  // The copy below needs a target, so a resource without a container first gets an empty one of
  // the class of pValue.
  if (!pStored) {
    ZRESULT r = pResource->Create(*pValue->GetClass()->GetInfoData()->m_pGuid);
    ZYM_ASSERT(r >= 0);
    pStored = pResource->GetData();
  }
  if (pStored->GetClass() != pValue->GetClass()) {
    g_Global_LogContext.Error() << "The container resource has changed type: " << pName << "\n";
    return ZYM_E_FAIL;
  }
  // The copy goes into the stored object, so pointers to it obtained earlier stay good. The hooks
  // run when access is destroyed on return, after the copy is complete.
  DataAccessInfo access;
  pResource->EditData(access)->Clone(pValue);
  return ZYM_OK;
}

// ---- Registration tables

namespace {

// Adds every entry even if some fail, and returns the last failure. Statuses 0, -3, 1 give -3.
template <class Entry, class Add>
ZRESULT RegisterTable(const Entry* pTable, uint32_t count, Add add) {
  ZYM_ASSERT(pTable != nullptr || count == 0);
  ZRESULT result = ZYM_OK;
  for (uint32_t i = 0; i < count; ++i) {
    ZRESULT r = add(pTable[i]);
    // A 1 from re-adding an equal value is not a failure and is not passed on; the result stays
    // ZYM_OK.
    if (r < 0) result = r;
  }
  return result;
}

}  // namespace

ZRESULT XDataResourceManager::RegisterResources(const XIntDataTableDescriptor* pTable, uint32_t count) {
  return RegisterTable(pTable, count, [this](const XIntDataTableDescriptor& e) {
    return AddResource(e.m_pName, e.m_nValue, e.m_nSection, e.m_nFlags);
  });
}

ZRESULT XDataResourceManager::RegisterResources(const XUintDataTableDescriptor* pTable, uint32_t count) {
  return RegisterTable(pTable, count, [this](const XUintDataTableDescriptor& e) {
    return AddResource(e.m_pName, e.m_nValue, e.m_nSection, e.m_nFlags);
  });
}

ZRESULT XDataResourceManager::RegisterResources(const XFloatDataTableDescriptor* pTable, uint32_t count) {
  return RegisterTable(pTable, count, [this](const XFloatDataTableDescriptor& e) {
    return AddResource(e.m_pName, e.m_fValue, e.m_nSection, e.m_nFlags);
  });
}

ZRESULT XDataResourceManager::RegisterResources(const XVectorDataTableDescriptor* pTable, uint32_t count) {
  return RegisterTable(pTable, count, [this](const XVectorDataTableDescriptor& e) {
    // The table keeps the vector as three floats in a row; they become x, y and z in that order.
    XVector3 v = {e.m_fValue[0], e.m_fValue[1], e.m_fValue[2]};
    return AddResource(e.m_pName, v, e.m_nSection, e.m_nFlags);
  });
}

ZRESULT XDataResourceManager::RegisterResources(const XStringDataTableDescriptor* pTable, uint32_t count) {
  return RegisterTable(pTable, count, [this](const XStringDataTableDescriptor& e) {
    return AddResource(e.m_pName, e.m_pValue, e.m_nSection, e.m_nFlags);
  });
}

ZRESULT XDataResourceManager::RegisterResources(const XContainerDataTableDescriptor* pTable, uint32_t count) {
  return RegisterTable(pTable, count, [this](const XContainerDataTableDescriptor& e) {
    return AddResource(e.m_pName, e.GetValue(), e.m_nSection, e.m_nFlags);
  });
}

ZRESULT XDataResourceManager::RegisterResources(const XStringTableDataTableDescriptor* pTable, uint32_t count) {
  return RegisterTable(pTable, count, [this](const XStringTableDataTableDescriptor& e) {
    // The cast picks the string-table overload, since a bare nullptr would fit several. The
    // resource is registered without a table.
    return AddResource(e.m_pName, (XStringTable*)nullptr, e.m_nSection, e.m_nFlags);
  });
}

ZRESULT XDataResourceManager::RegisterResources(const XColorDataTableDescriptor* pTable, uint32_t count) {
  return RegisterTable(pTable, count, [this](const XColorDataTableDescriptor& e) {
    return AddResource(e.m_pName, e.m_Value, e.m_nSection, e.m_nFlags);
  });
}

// Makes a new object on each call. Because it is returned unreferenced, the temporary hold in
// AddResource destroys it after copying unless the resource has kept it.
XContainer* XContainerDataTableDescriptor::GetValue() const {
  if (!m_pClsid) return nullptr;
  IUnknown* p = ZymInternalCreateInstance(*m_pClsid);
  ZYM_ASSERT(p != nullptr);
  void* pv = nullptr;
  ZYM_ASSERT(p->QueryInterface(IID_IXTypedObject, &pv) >= 0 && pv != nullptr);
  IXTypedObject* pTyped = static_cast<IXTypedObject*>(pv);
  ZYM_ASSERT(pTyped->GetClass()->IsA(&XContainer::c_class));
  XContainer* pContainer = ZymFromPrimaryInterface<XContainer>(p);
  // Back to the count it was made with: the caller takes it unreferenced.
  ZymObjectReleaseNoDestroy(pContainer);
  return pContainer;
}

// ---- Deleting and renaming

ZRESULT XDataResourceManager::DeleteResource(const char* const& pName) {
  uint16_t slot = kNoSlot;
  if (FindResource(pName, slot) < 0) {
    g_Global_LogContext.Error() << "Error deleting resource - resource not found : " << pName << "\n";
    return ZYM_E_FAIL;
  }
  XDataResourceDescriptor* p = m_table[slot];
  // AddRef returns the new count, which is the only way used here to read it. The table's
  // reference and this one make 2; a count of 3 means one outside holder, and the log reports 1.
  uint32_t count = p->AddRef();
  p->Release();
  if (count != 2) {
    g_Global_LogContext.Error() << "Error deleting resource - resource still referenced (" << (count - 2)
                                << "objects) : " << pName << "\n";
    return ZYM_E_FAIL;
  }
  // Attached hooks do not count as references and do not prevent a delete; EmptySlot detaches
  // them.
  EmptySlot(slot);
  // Keeps the probe sequences that pass over this slot intact. With names A and B both starting at
  // slot 5 and B placed in 6, a plain empty slot 5 would make B impossible to find.
  m_tombstones[slot] = true;
  ClearCache();
  return ZYM_OK;
}

// Moves a resource to the slot its new name hashes to. A rename to the name it already has fails,
// because the resource itself is found under it.
ZRESULT XDataResourceManager::RenameResource(const char* const& pOldName, const char* const& pNewName) {
  uint16_t oldSlot = kNoSlot;
  if (FindResource(pOldName, oldSlot) < 0) {
    g_Global_LogContext.Error() << "Error renaming resource - resource not found : " << pOldName << "\n";
    return ZYM_E_FAIL;
  }
  XDataResourceDescriptor* p = m_table[oldSlot];
  uint32_t count = p->AddRef();
  p->Release();
  if (count != 2) {
    g_Global_LogContext.Error() << "Error renaming resource - resource still referenced (" << (count - 2)
                                << "objects) : " << pOldName << "\n";
    return ZYM_E_FAIL;
  }
  uint16_t newSlot = kNoSlot;
  // Here failure is the wanted result: it supplies the free slot. The old slot is still filled
  // during the search, so the two slots differ.
  if (FindResource(pNewName, newSlot) >= 0) {
    g_Global_LogContext.Error() << "Error renaming resource - new resource already exists : " << pNewName << "\n";
    return ZYM_E_FAIL;
  }
  if (newSlot == kNoSlot) return ZYM_E_FAIL;
  // The table's single reference moves with the pointer, so the count is not touched.
  m_table[newSlot] = p;
  m_table[oldSlot] = nullptr;
  p->SetResourceID(pNewName);
  // The hooks follow their resource to its new slot.
  for (UpdateHookInfo* pHook = p->GetFirstHook(); pHook; pHook = pHook->m_pNext) pHook->m_nSlot = newSlot;
  m_tombstones[oldSlot] = true;
  // The new slot is used up and the old one does not come back, so each rename costs one slot
  // until Cleanup.
  --m_nNeverUsed;
  ClearCache();
  return ZYM_OK;
}

// ---- Enumeration and queries

bool XDataResourceManager::GetNextDataElement(uint32_t& position, ZymPtr<IXDataResourceDescriptor>& out) {
  // position is a slot cursor: start it at 0 and pass it back as it was left. Elements come in
  // slot order, not by name or age, and a rename between calls may make one appear twice or not at
  // all.
  for (; position < m_nMaxInstances; ++position) {
    if (m_table[position]) {
      out = m_table[position];
      ++position;
      return true;
    }
  }
  position = m_nMaxInstances;
  return false;
}

ZRESULT XDataResourceManager::CreateInstance(const char* const& pName, ZymPtr<IXDataResourceDescriptor>& out) {
  ZYM_ASSERT(m_bInitialized);
  uint16_t slot = kNoSlot;
  if (FindResource(pName, slot) < 0) {
    g_Global_LogContext.Error() << "The specified resource could not be found : " << pName << "\n";
    out = nullptr;
    return ZYM_E_FAIL;
  }
  // Hands out the stored descriptor, not a new object. While the caller holds it, DeleteResource
  // and RenameResource refuse the name.
  out = m_table[slot];
  return ZYM_OK;
}

// The kind has to match exactly, with no conversion: an int resource cannot be read as uint32. On
// failure value keeps what the caller had in it. For container and string-table resources the
// result is the stored pointer, not a copy.
template <class Kind, class Value>
ZRESULT XDataResourceManager::QueryImpl(const char* pName, DataResourceTypeEnum kind, Value& value) {
  uint16_t slot = kNoSlot;
  if (FindResource(pName, slot) < 0) return ZYM_E_FAIL;
  XDataResourceDescriptor* p = m_table[slot];
  if (p->GetResourceType() != kind) return ZYM_E_FAIL;
  value = static_cast<Kind*>(p)->GetData();
  return ZYM_OK;
}

ZRESULT XDataResourceManager::QueryResource(const char* const& pName, int32_t& value) {
  return QueryImpl<XIntResource>(pName, kDataResourceType_Int32, value);
}

ZRESULT XDataResourceManager::QueryResource(const char* const& pName, uint32_t& value) {
  return QueryImpl<XUintResource>(pName, kDataResourceType_Uint32, value);
}

ZRESULT XDataResourceManager::QueryResource(const char* const& pName, float& value) {
  return QueryImpl<XFloatResource>(pName, kDataResourceType_Float32, value);
}

ZRESULT XDataResourceManager::QueryResource(const char* const& pName, XVector3& value) {
  return QueryImpl<XVectorResource>(pName, kDataResourceType_Vector, value);
}

ZRESULT XDataResourceManager::QueryResource(const char* const& pName, XColor4ub& value) {
  return QueryImpl<XColorResource>(pName, kDataResourceType_Color, value);
}

ZRESULT XDataResourceManager::QueryResource(const char* const& pName, const char*& pValue) {
  uint16_t slot = kNoSlot;
  if (FindResource(pName, slot) < 0) return ZYM_E_FAIL;
  XDataResourceDescriptor* p = m_table[slot];
  if (p->GetResourceType() != kDataResourceType_String) return ZYM_E_FAIL;
  // Points into the resource's own string, so it is good only until the text is replaced or the
  // resource is destroyed.
  pValue = static_cast<XStringResource*>(p)->GetData().c_str();
  return ZYM_OK;
}

ZRESULT XDataResourceManager::QueryResource(const char* const& pName, const XContainer*& pValue) {
  return QueryImpl<XContainerResource>(pName, kDataResourceType_Container, pValue);
}

ZRESULT XDataResourceManager::QueryResource(const char* const& pName, const XStringTable*& pValue) {
  return QueryImpl<XStringTableResource>(pName, kDataResourceType_StringTable, pValue);
}

ZRESULT XDataResourceManager::QueryResourceType(const char* const& pName, DataResourceTypeEnum& type) {
  uint16_t slot = kNoSlot;
  if (FindResource(pName, slot) < 0) {
    // Unlike the value queries, this one writes its output on failure too.
    type = kDataResourceType_Undefined;
    return ZYM_E_FAIL;
  }
  type = m_table[slot]->GetResourceType();
  return ZYM_OK;
}

// ---- Hooks

ZRESULT XDataResourceManager::RegisterUpdateHook(const char* const& pName, DataResourceUpdateFn pCallback,
                                                 void* pUserData, ZymPtr<UpdateHookInfo>& out) {
  uint16_t slot = kNoSlot;
  if (FindResource(pName, slot) < 0) return ZYM_E_FAIL;
  // The pool does not grow, because hooks are handed out as pointers into it and a reallocation
  // would leave those dangling.
  if (m_freeHooks.empty()) {
    g_Global_LogContext.Error() << "XDataResourceManager::RegisterUpdateHook - Ran out of hooks (" << pName << ")\n";
    return ZYM_E_FAIL;
  }
  uint16_t index = m_freeHooks.back();
  m_freeHooks.pop_back();
  UpdateHookInfo* pHook = &m_hooks[index];
  // The count starts at 0 and the assignment to out takes the first reference. When the last one
  // is dropped, the hook unregisters itself, so the caller must keep it for as long as it wants
  // the callbacks.
  pHook->m_nRefCount = 0;
  pHook->m_pCallback = pCallback;
  pHook->m_pUserData = pUserData;
  // The name is resolved once, here. From then on the slot index ties the hook to its resource,
  // which is why a rename has to update it.
  pHook->m_nSlot = slot;
  pHook->m_pNext = nullptr;
  out = pHook;
  return m_table[slot]->AddUpdateHook(pHook);
}

// Called by the last release of a hook. A record without a slot was already detached when its
// resource left the table, so it only goes back to the pool.
void XDataResourceManager::UnRegisterUpdateHook(UpdateHookInfo* pHook) {
  ZYM_ASSERT(pHook >= m_hooks.data() && pHook < m_hooks.data() + m_hooks.size());
  if (pHook->m_nSlot != UpdateHookInfo::kNoSlot) {
    ZYM_ASSERT(pHook->m_nSlot < m_nMaxInstances);
    XDataResourceDescriptor* p = m_table[pHook->m_nSlot];
    ZYM_ASSERT(p != nullptr);
    p->RemoveUpdateHook(pHook);
  }
  pHook->m_pCallback = nullptr;
  pHook->m_nSlot = UpdateHookInfo::kNoSlot;
  pHook->m_pNext = nullptr;
  pHook->m_pUserData = nullptr;
  // The distance from the start of the pool is the record's index: the third record gives 2.
  m_freeHooks.push_back((uint16_t)(pHook - m_hooks.data()));
}

// ---- Listing

ZRESULT XDataResourceManager::ListAllResources() {
  static const char kStars[] = "*********************************************************";
  // 57 characters plus the terminator make 58.
  static_assert(sizeof(kStars) == 58, "57 asterisks");
  ZRESULT result = ZYM_OK;
  XTextStream& log = g_Global_LogContext.Detail();
  log << kStars << "\n"
      << "* Listing allocated data resources:\n";
  for (uint32_t s = 0; s < m_nMaxInstances; ++s) {
    XDataResourceDescriptor* p = m_table[s];
    if (!p) continue;
    log << "* " << p->GetResourceID() << "\t";
    switch (p->GetResourceType()) {
      case kDataResourceType_Int32:
        log << "(int32)\t" << (int)static_cast<XIntResource*>(p)->GetData();
        break;
      case kDataResourceType_Uint32:
        log << "(unt32)\t" << (unsigned)static_cast<XUintResource*>(p)->GetData();
        break;
      case kDataResourceType_Float32:
        log << "(float32)\t" << static_cast<XFloatResource*>(p)->GetData();
        break;
      case kDataResourceType_Vector: {
        const XVector3& v = static_cast<XVectorResource*>(p)->GetData();
        log << "(vector)\t" << v.x << ", " << v.y << ", " << v.z;
        break;
      }
      case kDataResourceType_String:
        log << "(string)\t" << static_cast<XStringResource*>(p)->GetData();
        break;
      case kDataResourceType_Container: {
        XContainer* pContainer = static_cast<XContainerResource*>(p)->GetData();
        log << "(container)\t" << (pContainer ? pContainer->GetClass()->GetName() : "null");
        break;
      }
      default:
        // A kind without a case above turns the final status into a failure, but the listing still
        // runs to the end.
        log << "ERROR - unknown data type!";
        result = ZYM_E_FAIL;
        break;
    }
    log << "\n";
  }
  log << "* End of resource list.\n" << kStars << "\n";
  return result;
}

// ---- Load errors

void XDataResourceManager::SetLoadError(LoadInfoEnum level, const char* pText) {
  // The level only rises during a load, so a mild message after a serious one does not hide it.
  m_nLoadError = std::max<uint32_t>(m_nLoadError, level);
  const size_t length = m_loadErrorText.GetLength();
  // Once the text has reached the limit nothing more is added except the marker. The comparison
  // with the tail keeps the marker from being appended again on each further error.
  if (length >= kMaxLoadErrorText) {
    const size_t n = sizeof(kTruncated) - 1;
    if (length < n || std::strcmp(m_loadErrorText.c_str() + length - n, kTruncated) != 0) m_loadErrorText += kTruncated;
    return;
  }
  if (length != 0) m_loadErrorText += "\n------------------------------------\n";
  // One text adds at most the limit, so the whole stays far inside what a
  // string can hold.
  if (pText) m_loadErrorText.Extend(pText, (uint32_t)std::min<size_t>(std::strlen(pText), kMaxLoadErrorText));
}

// ---- Banks

namespace {

// This and SharesFlag have one signature so that CollectBank can take either; the key is a section
// number here and a flag mask there.
bool InSection(IXDataResourceDescriptor* p, uint32_t section) { return p->GetSection() == section; }
// One common bit is enough: flags 6 and mask 4 match. A mask of 0 selects nothing.
bool SharesFlag(IXDataResourceDescriptor* p, uint32_t mask) { return (p->GetFlags() & mask) != 0; }

ZRESULT WriteRoot(IXObjectOutputStream* pWriter, XDataBank* pBank, const char* pName) {
  return pWriter->WriteObject(pBank, pName);
}

}  // namespace

XDataBank* XDataResourceManager::CollectBank(bool (*pSelect)(IXDataResourceDescriptor*, uint32_t), uint32_t key,
                                             bool bSorted) {
  // Gathers the matching resources in slot order first, so that sorting is a separate, optional
  // step before the bank is filled.
  std::vector<XDataResourceDescriptor*> chosen;
  for (uint32_t s = 0; s < m_nMaxInstances; ++s)
    if (m_table[s] && pSelect(m_table[s], key)) chosen.push_back(m_table[s]);
  if (bSorted) {
    // Slot order depends on the table size and on the order of adding; sorting by name makes the
    // order in the bank independent of both.
    std::stable_sort(chosen.begin(), chosen.end(), [](XDataResourceDescriptor* a, XDataResourceDescriptor* b) {
      return std::strcmp(a->GetResourceID(), b->GetResourceID()) < 0;
    });
  }
  XDataBank* pBank = ZymCreate<XDataBank>();
  // The bank receives the live details objects, not copies, so it should be written before any of
  // them changes. The callers wrap the returned bank in a smart pointer.
  for (XDataResourceDescriptor* p : chosen) pBank->AppendResource(p->GetResourceDetails());
  return pBank;
}

ZRESULT XDataResourceManager::SaveBank(const char* pFile, uint8_t section, uint8_t formatFlags) {
  XFile file;
  ZRESULT r = file.Open(pFile, 6);
  if (r < 0) return r;
  // Only the binary form can be written. If both format bits are set the binary one decides; text
  // alone fails.
  if (!(formatFlags & kDRMBankBinary)) {
    if (formatFlags & kDRMBankText) return ZYM_E_FAIL;
    g_Global_LogContext.Error() << "Format flag not specified in SaveBank\n";
    ZYM_ASSERT(!"SaveBank needs a format flag");
    return ZYM_E_FAIL;
  }
  ZymPtr<XDataBank> pBank(CollectBank(&InSection, section, true));
  pBank->SetSection(section);
  // The bank is serialized to memory and then written to the file in one go, so a failure while
  // serializing puts no part of a bank into the file.
  ZymPtr<IXMemoryMappedStream> pMemory(ZymCreateMemoryStream(false));
  ZymIfPtr<IXObjectOutputStream, &IID_IXObjectOutputStream> pWriter(ZymInternalCreateInstance(CLSID_XBinaryObjectOut));
  if (!pMemory || !pWriter) return ZYM_E_FAIL;
  pWriter->AttachStream(pMemory);
  r = WriteRoot(pWriter.Get(), pBank.Get(), kBankObjectName);
  if (r < 0) return r;
  uint32_t size = 0;
  // A seek by 0 from the current position moves nothing and reports where the stream stands, which
  // after writing is the number of bytes produced.
  pMemory->Seek(0, kXSeekCur, &size);
  XMemoryMappedFileData map;
  pMemory->GetMapData(&map);
  uint32_t written = 0;
  r = file.Write(map.m_pData, size, &written);
  file.Close();
  if (r < 0) return r;
  // A write that succeeds but stores fewer bytes than asked for still counts as a failure.
  return written == size ? ZYM_OK : ZYM_E_FAIL;
}

ZRESULT XDataResourceManager::SaveBank(IXObjectOutputStream* pStream, uint8_t section) {
  ZYM_ASSERT(pStream != nullptr);
  // Unlike the file form, this keeps slot order, writes the root without a name and leaves the
  // bank's own section byte at 0.
  ZymPtr<XDataBank> pBank(CollectBank(&InSection, section, false));
  WriteRoot(pStream, pBank.Get(), nullptr);
  return ZYM_OK;
}

ZRESULT XDataResourceManager::SaveFlaggedData(IXObjectOutputStream* pStream, uint32_t mask) {
  ZYM_ASSERT(pStream != nullptr);
  // Selects by flag across all sections, so resources of different sections can end up in one
  // bank.
  ZymPtr<XDataBank> pBank(CollectBank(&SharesFlag, mask, false));
  WriteRoot(pStream, pBank.Get(), nullptr);
  return ZYM_OK;
}

// Common end of the three loaders: checks that something was read and that it is a data bank,
// records the load error if not, and passes the bank to AddBank. bStream only changes the wording
// of the log.
ZRESULT XDataResourceManager::LoadRoot(ZRESULT readStatus, IXSerializable* pRoot, uint8_t section, uint8_t flags,
                                       bool bStream) {
  // The root arrives with a reference of its own.
  ZymPtr<IXSerializable> pHeld;
  pHeld.Attach(pRoot);
  if (readStatus < 0 || !pRoot) {
    g_Global_LogContext.Error() << (bStream ? "XDataResourceManager::LoadBank failed - unable to read data"
                                            : "XDataResourceManager::LoadBank failed - unable to read data ")
                                << "\n";
    SetLoadError(kLoadInfo_Failed, "ERROR: Load failed (unknown cause).");
    // A read that reports success but delivers no object still has to fail, so it gets a status of
    // its own.
    return readStatus < 0 ? readStatus : ZYM_E_FAIL;
  }
  if (!pRoot->GetClass()->IsA(&XDataBank::c_class)) {
    g_Global_LogContext.Error() << (bStream ? "XDataResourceManager::LoadBank failed - stream does not contain a "
                                              "data bank"
                                            : "XDataResourceManager::LoadBank failed - file does not contain a data "
                                              "bank")
                                << "\n";
    SetLoadError(kLoadInfo_Failed, "ERROR: The specified stream does not contain a data bank.");
    return ZYM_E_FAIL;
  }
  return AddBank(static_cast<XDataBank*>(ContainerOf(pRoot)), section, flags);
}

ZRESULT XDataResourceManager::LoadBank(const char* pFile, uint8_t section, uint8_t flags) {
  // Cleared before each load, so the level and text describe the latest one only.
  m_nLoadError = 0;
  m_loadErrorText = "";
  IXSerializable* pRoot = nullptr;
  ZRESULT r = ZymLoadObject(pFile, &pRoot);
  return LoadRoot(r, pRoot, section, flags, false);
}

ZRESULT XDataResourceManager::LoadBankFromMemory(uint8_t* pData, uint32_t size, uint8_t section, uint8_t flags) {
  m_nLoadError = 0;
  m_loadErrorText = "";
  IXSerializable* pRoot = nullptr;
  // Null data is turned into a status instead of returning at once, so LoadRoot logs and records
  // it like any other failed read.
  ZRESULT r = pData ? ZymLoadObjectFromMemory(pData, size, &pRoot) : ZYM_E_POINTER;
  return LoadRoot(r, pRoot, section, flags, false);
}

ZRESULT XDataResourceManager::LoadData(IXObjectInputStream* pStream) {
  ZYM_ASSERT(pStream != nullptr);
  m_nLoadError = 0;
  m_loadErrorText = "";
  IXSerializable* pRoot = nullptr;
  ZRESULT r = pStream->ReadObject(&pRoot, nullptr);
  // Existing resources are overwritten and stay in their sections. The 0 matters only for names
  // not yet in the table, which are created in section 0.
  return LoadRoot(r, pRoot, 0, kADR_Overwrite | kADR_KeepSection, true);
}

namespace {

// Each element of one bank array that is a details object of the class,
// with its name (elements that are missing are skipped).
template <class Details, class Add>
void ForEachDetails(ZymMF<Details*>& array, Add add) {
  for (uint32_t i = 0; i < array.GetCount(); ++i) {
    Details* p = array[i];
    // The class is checked again because the array's element type alone does not prove what a
    // loaded object is.
    if (!p || !p->GetClass()->IsA(&Details::c_class)) continue;
    const char* pName = p->GetName().c_str();
    add(p, pName);
  }
}

}  // namespace

// Adds the bank's contents kind by kind. The section argument decides where they go; the bank's
// own section byte is not read. An element that AddResource refuses is skipped and the rest are
// still added.
ZRESULT XDataResourceManager::AddBank(XDataBank* pBank, uint8_t section, uint8_t flags) {
  ZYM_ASSERT(pBank != nullptr);
  // Every element's own flags join the given ones.
  ForEachDetails(pBank->GetContainerResources(), [&](XContainerResourceDetails* p, const char* pName) {
    // The loaded containers were made for this bank alone, so an existing resource can take the
    // object itself instead of a copy.
    AddResource(pName, p->GetValue(), section, flags | p->GetFlags() | kADR_ShareContainer);
  });
  ForEachDetails(pBank->GetFloatResources(), [&](XFloatResourceDetails* p, const char* pName) {
    AddResource(pName, p->GetValue(), section, flags | p->GetFlags());
  });
  ForEachDetails(pBank->GetIntResources(), [&](XIntResourceDetails* p, const char* pName) {
    AddResource(pName, p->GetValue(), section, flags | p->GetFlags());
  });
  ForEachDetails(pBank->GetStringResources(), [&](XStringResourceDetails* p, const char* pName) {
    AddResource(pName, p->GetValue().c_str(), section, flags | p->GetFlags());
  });
  ForEachDetails(pBank->GetStringTableResources(), [&](XContainerResourceDetails* p, const char* pName) {
    AddResource(pName, p->GetValue(), section, (flags | p->GetFlags()) & ~(uint32_t)kADR_ShareContainer);
  });
  ForEachDetails(pBank->GetUintResources(), [&](XUintResourceDetails* p, const char* pName) {
    AddResource(pName, p->GetValue(), section, flags | p->GetFlags());
  });
  ForEachDetails(pBank->GetVectorResources(), [&](XVectorResourceDetails* p, const char* pName) {
    AddResource(pName, p->GetValue(), section, flags | p->GetFlags());
  });
  ForEachDetails(pBank->GetColorResources(), [&](XColorResourceDetails* p, const char* pName) {
    AddResource(pName, p->GetValue(), section, flags | p->GetFlags());
  });
  return ZYM_OK;
}

// Empties values but removes no resource: names, slots, flags and hooks all stay, so the section
// can be loaded again over them.
ZRESULT XDataResourceManager::ClearBank(uint8_t section) {
  for (uint32_t s = 0; s < m_nMaxInstances; ++s) {
    XDataResourceDescriptor* p = m_table[s];
    if (!p || p->GetSection() != section) continue;
    switch (p->GetResourceType()) {
      case kDataResourceType_Container:
        // Drops the container without calling the hooks.
        static_cast<XContainerResource*>(p)->Delete();
        break;
      case kDataResourceType_String:
        // Goes through SetData, so the hooks of a string that was not already empty are called.
        static_cast<XStringResource*>(p)->SetData("");
        break;
      // These kinds keep their present value; they are listed so that they do not fall into the
      // error case below.
      case kDataResourceType_Int32:
      case kDataResourceType_Uint32:
      case kDataResourceType_Float32:
      case kDataResourceType_Vector:
      case kDataResourceType_StringTable:
      case kDataResourceType_Color:
        break;
      default:
        g_Global_LogContext.Error() << "Resource type not recognised in 'DRM::ClearBank'\n";
        ZYM_ASSERT(!"unknown data resource kind");
        break;
    }
  }
  return ZYM_OK;
}
