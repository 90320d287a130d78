/*
 * Keeps resource descriptors in a fixed hash table keyed by name, and loads, saves and unloads
 * them by section. AddResource and FindResource probe the table in the same way, and a small cache
 * keyed by the caller's name pointer sits in front of the search. A section is loaded either
 * through its own descriptors or from a bundle, whose items take the slots of the descriptors they
 * match; SaveBundle writes such a bundle. Section flags and instance counts are static, so all
 * tables share them, and a section can be unloaded whole only while its instance count is zero.
 */
#include "Xrm/XResourceTable.h"

#include <cstring>

#include "XBase/IXObjectOutputStream.h"
#include "XBase/Vezed.h"
#include "XBase/XBinaryObjectOut.h"
#include "XBase/XFile.h"
#include "XBase/XLogContext.h"
#include "XBase/XMemoryStream.h"
#include "XBase/XTextStream.h"
#include "XBase/ZymLoadObject.h"
#include "XS/XGraphSet.h"
#include "XS/XResourceManager.h"
#include "Xrm/XrmUnit.h"

uint32_t g_uTotalCacheHits = 0;
uint32_t g_uTotalCacheMisses = 0;
uint32_t g_uAvailableResourceHashMisses = 0;
uint32_t g_uTotalHashMissLength = 0;
uint32_t g_uLongestResourceHashMiss = 0;
uint32_t g_uMaxAvailableResources = 0;

bool XResourceTable::c_bSectionLoaded[kMaxSections];
bool XResourceTable::c_bUnloadWhenEmpty[kMaxSections];
bool XResourceTable::c_bNoAutoLoad[kMaxSections];
uint32_t XResourceTable::c_uSectionInstanceCount[kMaxSections];
std::vector<uint8_t> XResourceTable::c_SectionsToLoad;

namespace {

// The length of the name when it fits the table (1 to 31 characters), else
// 0.
size_t TableNameLength(const char* pName) {
  if (!pName) return 0;
  // Looking one character past the limit tells a full name from one that is too long: 31
  // characters give 31, while 32 or more give 0. An empty name gives 0 too, so callers need a
  // single test.
  size_t n = strnlen(pName, XResourceTable::kMaxNameLength + 1);
  return n <= XResourceTable::kMaxNameLength ? n : 0;
}

}  // namespace

void XResourceTable::ClearSections() {
  for (unsigned s = 0; s < kMaxSections; ++s) {
    c_bSectionLoaded[s] = false;
    c_bUnloadWhenEmpty[s] = false;
    c_bNoAutoLoad[s] = false;
    c_uSectionInstanceCount[s] = 0;
  }
  c_SectionsToLoad.clear();
}

void XResourceTable::ClearStatistics() {
  g_uTotalCacheHits = 0;
  g_uTotalCacheMisses = 0;
  g_uAvailableResourceHashMisses = 0;
  g_uTotalHashMissLength = 0;
  g_uLongestResourceHashMiss = 0;
  g_uMaxAvailableResources = 0;
}

void XResourceTable::AddSectionInstance(uint8_t section) {
  ZYM_ASSERT(section < kMaxSections);
  ++c_uSectionInstanceCount[section];
}

void XResourceTable::RemoveSectionInstance(uint8_t section) {
  // The count is unsigned: taking one from zero would wrap to a huge number, and the section would
  // never again look empty.
  ZYM_ASSERT(section < kMaxSections && c_uSectionInstanceCount[section] != 0);
  --c_uSectionInstanceCount[section];
}

XResourceTable::XResourceTable() {
  for (CacheEntry& e : m_cache) e = {nullptr, kNoIndex};
  SetBundleNames(nullptr, nullptr, false);
}

ZRESULT XResourceTable::ClearResourceLists() {
  ZYM_ASSERT(!m_bInitialised);
  // Setting a slot to null drops the table's reference to that descriptor.
  for (ZymPtr<IXBaseResourceDescriptor>& p : m_table) p = nullptr;
  for (CacheEntry& e : m_cache) e = {nullptr, kNoIndex};
  m_nCount = 0;
  return ZYM_OK;
}

// Start with the cursor at 0 and pass it back unchanged; it is left one past the slot found. At
// the end the result is false and pOut is not written. No reference is added for the caller.
bool XResourceTable::GetNextResource(unsigned int& cursor, IXBaseResourceDescriptor*& pOut) const {
  for (; cursor < kMaxResources; ++cursor) {
    if (m_table[cursor]) {
      pOut = m_table[cursor].Get();
      ++cursor;
      return true;
    }
  }
  return false;
}

IXBaseResourceDescriptor* XResourceTable::GetResource(uint16_t index) const {
  return index < kMaxResources ? m_table[index].Get() : nullptr;
}

uint16_t XResourceTable::CreateHashFromString(const char* pName) {
  ZYM_ASSERT(pName && strnlen(pName, kMaxNameLength + 1) <= kMaxNameLength);
  uint32_t h = 0;
  for (const char* p = pName; *p; ++p) {
    // The signed char cast gives the same hash whether plain char is signed or not. For "AB" the
    // value is 65, then 65 * 16 + 66 = 1106, and the slot is 1106 modulo the table size.
    h = h * 16 + (uint32_t)(int32_t)(signed char)*p;
    uint32_t g = h & 0xF0000000u;
    // Folds the top four bits back into the low part and clears them, so that the next
    // multiplication by 16 pushes no bits out of the 32.
    if (g) h = h ^ g ^ (g >> 24);
  }
  return (uint16_t)(h % kMaxResources);
}

unsigned XResourceTable::CacheSlot(const char* pName) {
  // The slot comes from the address of the name, not its text, so no characters are read. Address
  // 0x00401234 gives 0x34 + 0x12 + 0x40 + 0 = 134, modulo the cache size.
  uint32_t word = (uint32_t) reinterpret_cast<uintptr_t>(pName);
  return ((word & 0xFF) + ((word >> 8) & 0xFF) + ((word >> 16) & 0xFF) + (word >> 24)) % kCacheSize;
}

ZRESULT XResourceTable::FindResource(const char* pName, uint16_t& index) {
  if (!TableNameLength(pName)) return ZYM_E_INVALIDARG;
  CacheEntry& cached = m_cache[CacheSlot(pName)];
  // An equal pointer is not enough, since the caller may have put another name in the same buffer;
  // the text is therefore compared with the descriptor in the cached slot.
  if (cached.m_pName == pName && cached.m_nIndex != kNoIndex && m_table[cached.m_nIndex] &&
      std::strcmp(m_table[cached.m_nIndex]->GetResourceID(), pName) == 0) {
    ++g_uTotalCacheHits;
    index = cached.m_nIndex;
    return ZYM_OK;
  }
  ++g_uTotalCacheMisses;
  unsigned h = CreateHashFromString(pName);
  // Linear probing from the home slot, wrapping from the last slot to 0. An empty slot ends the
  // search, so a single slot must never be emptied on its own: names stored beyond it could no
  // longer be found.
  for (unsigned k = 0; k < kMaxResources; ++k) {
    unsigned slot = (h + k) % kMaxResources;
    if (!m_table[slot]) break;
    if (std::strcmp(m_table[slot]->GetResourceID(), pName) != 0) continue;
    // k is the distance from the home slot; a name found at home adds nothing to the miss
    // statistics.
    if (k > 0) {
      ++g_uAvailableResourceHashMisses;
      g_uTotalHashMissLength += k;
      if (k > g_uLongestResourceHashMiss) g_uLongestResourceHashMiss = k;
    }
    // Only names that were found are cached, so a failed lookup searches the table again next time
    // and leaves the index unwritten.
    cached = {pName, (uint16_t)slot};
    index = (uint16_t)slot;
    return ZYM_OK;
  }
  return ZYM_E_FAIL;
}

ZRESULT XResourceTable::AddResource(IXBaseResourceDescriptor* pDescriptor) {
  if (!pDescriptor) return ZYM_E_POINTER;
  const char* pName = pDescriptor->GetResourceID();
  if (!TableNameLength(pName)) return ZYM_E_INVALIDARG;
  unsigned h = CreateHashFromString(pName);
  // Equal names share a home slot, so a duplicate is met before the first free slot and is
  // refused. A full table also ends in failure.
  for (unsigned k = 0; k < kMaxResources; ++k) {
    unsigned slot = (h + k) % kMaxResources;
    if (!m_table[slot]) {
      m_table[slot] = pDescriptor;
      ++m_nCount;
      return ZYM_OK;
    }
    if (std::strcmp(m_table[slot]->GetResourceID(), pName) == 0) return ZYM_E_FAIL;
  }
  return ZYM_E_FAIL;
}

ZRESULT XResourceTable::ReloadResource(const char* const& pName) {
  ZYM_ASSERT(m_bInitialised);
  uint16_t index;
  ZRESULT r = FindResource(pName, index);
  ZYM_ASSERT(r == ZYM_OK);
  return ZYM_E_NOTIMPL;
}

ZRESULT XResourceTable::SetBundlePath(const char* pPath) {
  ZYM_ASSERT(pPath);
  m_directory = pPath;
  uint32_t n = m_directory.GetLength();
  // FormatSectionFile joins directory and file name as they are, so the separator must already be
  // there; either slash is accepted.
  if (n == 0 || (m_directory[n - 1] != '/' && m_directory[n - 1] != '\\')) m_directory += "/";
  return ZYM_OK;
}

ZRESULT XResourceTable::SetBundleNames(const char* pDirectory, const char* pPattern, bool bSave) {
  m_directory = pDirectory ? pDirectory : "Bundles/";
  // A pattern turns bundle loading on, and null brings back the default name and loading through
  // the descriptors.
  if (pPattern) {
    m_pattern = pPattern;
    m_bLoadFromBundles = true;
  } else {
    m_pattern = "Bundl%03d.zym";
    m_bLoadFromBundles = false;
  }
  m_bSaveBundles = bSave;
  // Saving overrides loading, even when a pattern was given, so the bundle is written from
  // resources that were loaded through their own descriptors.
  if (bSave) m_bLoadFromBundles = false;
  return ZYM_OK;
}

XResourceTable::LoadingCallback XResourceTable::SetLoadingCallback(LoadingCallback pCallback) {
  LoadingCallback pOld = m_pLoadingCallback;
  m_pLoadingCallback = pCallback;
  return pOld;
}

void XResourceTable::FormatSectionFile(uint8_t section, bool bWithDirectory, XString& out) const {
  XString name;
  // The pattern is a printf format that receives one int: section 7 with the default gives
  // "Bundl007.zym", or "Bundles/Bundl007.zym" with the default directory.
  name.PrintF(m_pattern.c_str(), (int)section);
  if (bWithDirectory) {
    out = m_directory;
    out += name;
  } else {
    out = name;
  }
}

void XResourceTable::FlushImageCache() {
  XResourceManager* pCache = ZymGetSingleton<XResourceManager>();
  if (pCache) pCache->Flush(false);
}

ZRESULT XResourceTable::LoadSection(const uint8_t& section) {
  ZYM_ASSERT(m_bInitialised && section < kMaxSections && !c_bSectionLoaded[section]);
  g_GlobalApp_LogContext.Message() << "Loading section " << (unsigned)section << "\r\n";
  // Must be set before the load: LoadSectionFiles may call SaveBundle, which would otherwise find
  // the section unloaded and call LoadSection again.
  c_bSectionLoaded[section] = true;
  ZRESULT r = m_bLoadFromBundles ? LoadSectionBundle(section) : LoadSectionFiles(section);
  c_bSectionLoaded[section] = true;
  return r;
}

ZRESULT XResourceTable::LoadSectionFiles(const uint8_t& section) {
  ZRESULT result = ZYM_OK;
  // Counted beforehand so that the callback can be told the total. With three resources it gets
  // (0, 3), (1, 3) and (2, 3), each after that resource's load.
  unsigned total = 0;
  for (const ZymPtr<IXBaseResourceDescriptor>& p : m_table)
    if (p && p->GetSectionID() == section) ++total;
  unsigned done = 0;
  for (const ZymPtr<IXBaseResourceDescriptor>& p : m_table) {
    if (!p || p->GetSectionID() != section) continue;
    ZRESULT r = p->Load();
    // A failure does not stop the others; the last error is the one returned.
    if (r < 0) result = r;
    if (m_pLoadingCallback) m_pLoadingCallback(done, total);
    ++done;
  }
  // Saved after every Load but before the first PostLoad, which matches the bundle path, where
  // PostLoad runs on descriptors that have just been read.
  if (m_bSaveBundles) SaveBundle(section, nullptr);
  for (const ZymPtr<IXBaseResourceDescriptor>& p : m_table) {
    if (!p || p->GetSectionID() != section) continue;
    ZRESULT r = p->PostLoad();
    if (r < 0) result = r;
  }
  return result;
}

ZRESULT XResourceTable::LoadSectionBundle(const uint8_t& section) {
  XString fileName;
  FormatSectionFile(section, false, fileName);
  ZymPtr<IXSerializable> pRoot;
  ZRESULT r = ZymLoadObject(fileName.c_str(), &pRoot);
  if (r < 0 || !pRoot) {
    c_bSectionLoaded[section] = false;
    return r < 0 ? r : ZYM_E_FAIL;
  }
  return LoadSectionBundleFrom(pRoot, section, fileName.c_str());
}

ZRESULT XResourceTable::LoadSectionBundleFrom(IXSerializable* pRoot, uint8_t section, const char* pFileName) {
  void* pv = nullptr;
  ZRESULT r = pRoot->QueryInterface(IID_IXGraphSet, &pv);
  if (r < 0) return r;
  ZymPtr<IXGraphSet> pSet;
  // QueryInterface has already added a reference, so Attach takes it over without adding another.
  pSet.Attach(static_cast<IXGraphSet*>(pv));
  ZRESULT result = ZYM_OK;
  unsigned n = pSet->GetItemCount();
  for (unsigned i = 0; i < n; ++i) {
    _GUID type;
    ZymPtr<IXSerializable> pGraph;
    IXBaseResourceDescriptor* pNew = nullptr;
    if (pSet->QueryItemByIndex(i, type, &pGraph, nullptr) >= 0 && pGraph && type == GUID_GraphicalResource &&
        pGraph->QueryInterface(IID_IXBaseResourceDescriptor, &pv) >= 0)
      pNew = static_cast<IXBaseResourceDescriptor*>(pv);
    // The base class itself cannot take over a resource: it is no resource.
    if (pNew && pNew->GetType() >= kResourceDescriptorType_Base) {
      // No smart pointer holds the descriptor yet, so the reference from QueryInterface is given
      // back by hand.
      pNew->Release();
      pNew = nullptr;
    }
    if (!pNew) {
      g_Global_LogContext.Error() << "Bundle " << pFileName << " holds an item (" << i
                                  << ") that is not a graphical resource\n";
      result = ZYM_E_FAIL;
    } else {
      ZymPtr<IXBaseResourceDescriptor> pDescriptor;
      pDescriptor.Attach(pNew);
      uint16_t index = kNoIndex;
      // A bundle can only replace resources already in the table under the same name; it cannot
      // add new ones.
      if (FindResource(pDescriptor->GetResourceID(), index) != ZYM_OK) {
        g_Global_LogContext.Error() << "Bundle contains unrecognised resource: " << pDescriptor->GetResourceID()
                                    << "\n";
        result = ZYM_E_FAIL;
      } else {
        IXBaseResourceDescriptor* pOld = m_table[index].Get();
        // Each obstacle has its own bit, so the log can name them all at once: flags 5 reports
        // both a different section and a resource already loaded.
        unsigned flags = 0;
        if (pOld->GetSectionID() != section) flags |= 1;
        if (pOld->GetType() != pDescriptor->GetType()) flags |= 2;
        if (pOld->IsLoaded()) flags |= 4;
        if (pOld->GetInstanceCount() != 0) flags |= 8;
        if (flags == 0) {
          // The old descriptor is still held by the table here, so the new one can be initialised
          // from it before the swap.
          ZRESULT rInit = pDescriptor->Initialize(pOld);
          ZRESULT rPost = pDescriptor->PostLoad();
          if (rPost < 0)
            result = rPost;
          else if (rInit < 0)
            result = rInit;
          // The new descriptor has the same name and takes the same slot, so probe chains and
          // cached indices stay valid.
          m_table[index] = pDescriptor.Get();
        } else {
          XTextStream& err = g_Global_LogContext.Error();
          err << "Errors loading resource (" << pDescriptor->GetResourceID() << ") from bundle (" << pFileName
              << "):\n";
          if (flags & 1) err << "  Different sections\n";
          if (flags & 2) err << "  Different types\n";
          if (flags & 4) err << "  Resource already loaded\n";
          if (flags & 8) err << "  Resource already instanced\n";
          result = ZYM_E_FAIL;
        }
      }
    }
    // Progress counts the bundle's items, including those that were refused.
    if (m_pLoadingCallback) m_pLoadingCallback(i, n);
  }
  return result;
}

ZRESULT XResourceTable::SaveBundle(const uint8_t& section, const char* pFileName) {
  ZYM_ASSERT(m_bInitialised && section < kMaxSections);
  XString fileName;
  if (pFileName)
    fileName = pFileName;
  else
    FormatSectionFile(section, true, fileName);
  ZymPtr<XGraphSet> pSet(ZymCreate<XGraphSet>());
  if (!pSet) return ZYM_E_FAIL;
  if (!c_bSectionLoaded[section]) LoadSection(section);
  for (const ZymPtr<IXBaseResourceDescriptor>& p : m_table)
    if (p && p->GetSectionID() == section) pSet->AddItem(GUID_GraphicalResource, p.Get(), p->GetResourceID());

  ZymPtr<IXMemoryMappedStream> pMemory(ZymCreateMemoryStream(false));
  ZymIfPtr<IXObjectOutputStream, &IID_IXObjectOutputStream> pWriter(ZymInternalCreateInstance(CLSID_XBinaryObjectOut));
  if (!pMemory || !pWriter) return ZYM_E_FAIL;
  pWriter->AttachStream(pMemory);
  ZRESULT r = pWriter->WriteObject(pSet.Get(), nullptr);
  if (r < 0) return r;
  uint32_t size = 0;
  // Seeking by zero moves nothing but returns the current position, which after the write is the
  // number of bytes to save.
  pMemory->Seek(0, kXSeekCur, &size);
  XMemoryMappedFileData map;
  pMemory->GetMapData(&map);

  XFile file;
  r = file.Open(fileName.c_str(), 6);
  if (r < 0) {
    g_Global_LogContext.Error() << "Error! Can't write section bundle " << fileName << "\n";
    return r;
  }
  uint32_t written = 0;
  r = file.Write(map.m_pData, size, &written);
  file.Close();
  if (r < 0) return r;
  // A write that succeeds but stores fewer bytes than asked still counts as a failure.
  return written == size ? ZYM_OK : ZYM_E_FAIL;
}

ZRESULT XResourceTable::UnloadSection(const uint8_t& section) {
  ZYM_ASSERT(m_bInitialised && section < kMaxSections);
  if (!c_bSectionLoaded[section]) return ZYM_OK;
  // Every instance in the section must be gone by now; a section that is not loaded has already
  // returned without this check.
  ZYM_ASSERT(c_uSectionInstanceCount[section] == 0);
  g_GlobalApp_LogContext.Message() << "Unloading section " << (unsigned)section << "\r\n";
  c_bSectionLoaded[section] = false;
  ZRESULT result = ZYM_OK;
  for (const ZymPtr<IXBaseResourceDescriptor>& p : m_table) {
    // Some descriptors may be unloaded already, for example by
    // UnloadUninstancedResourcesInSection, so each is asked first.
    if (!p || p->GetSectionID() != section || !p->IsLoaded()) continue;
    ZRESULT r = p->UnLoad();
    if (r < 0) result = r;
  }
  FlushImageCache();
  return result;
}

ZRESULT XResourceTable::UnloadUninstancedResourcesInSection(const uint8_t& section) {
  ZYM_ASSERT(m_bInitialised && section < kMaxSections);
  if (!c_bSectionLoaded[section]) return ZYM_OK;
  XTextStream& log = g_GlobalApp_LogContext.Message();
  log << "Unloading uninstanced resources in section " << (unsigned)section << ": ";
  ZRESULT result = ZYM_OK;
  unsigned unloaded = 0;
  for (const ZymPtr<IXBaseResourceDescriptor>& p : m_table) {
    // Resources with live instances stay loaded. The section itself remains marked as loaded, even
    // when all its resources have gone.
    if (!p || p->GetSectionID() != section || !p->IsLoaded() || p->GetInstanceCount() != 0) continue;
    log << p->GetResourceID() << ", ";
    ZRESULT r = p->UnLoad();
    if (r < 0) result = r;
    ++unloaded;
  }
  log << "\r\n"
      << "Total number unloaded = " << unloaded << "\r\n";
  FlushImageCache();
  return result;
}

ZRESULT XResourceTable::FlushSections() {
  // Nothing is unloaded automatically while a loading callback is set.
  if (m_pLoadingCallback) return ZYM_OK;
  ZYM_ASSERT(m_bInitialised);
  ZRESULT result = ZYM_OK;
  for (unsigned s = 0; s < kMaxSections; ++s) {
    if (!c_bUnloadWhenEmpty[s] || !c_bSectionLoaded[s] || c_uSectionInstanceCount[s] != 0) continue;
    g_Global_LogContext.Message() << "Auto unloading section " << s << "\n";
    // UnloadSection takes a reference to a byte, so the wider loop counter is copied into one
    // first.
    uint8_t section = (uint8_t)s;
    ZRESULT r = UnloadSection(section);
    if (r < 0) result = r;
  }
  return result;
}

ZRESULT XResourceTable::DeleteWhenEmpty(const uint8_t& section, bool bOn) {
  ZYM_ASSERT(section < kMaxSections);
  c_bUnloadWhenEmpty[section] = bOn;
  // A loaded section that is already empty goes at once; otherwise the flag waits for a later
  // FlushSections.
  if (bOn && c_bSectionLoaded[section] && c_uSectionInstanceCount[section] == 0) return UnloadSection(section);
  return ZYM_OK;
}

ZRESULT XResourceTable::NoAutoLoad(const uint8_t& section, bool bOn) {
  ZYM_ASSERT(section < kMaxSections);
  c_bNoAutoLoad[section] = bOn;
  return ZYM_OK;
}

ZRESULT XResourceTable::LoadAsyncSection(const uint8_t& section) {
  ZYM_ASSERT(m_bInitialised && section < kMaxSections && !c_bSectionLoaded[section]);
  // The section is only queued: nothing is loaded here, and it is not yet marked as loaded.
  c_SectionsToLoad.push_back(section);
  return ZYM_OK;
}

ZRESULT XResourceTable::IsSectionEmpty(const uint8_t& section, bool& bOut) {
  ZYM_ASSERT(m_bInitialised && section < kMaxSections);
  // Empty means without instances, not without resources, so a section that was never loaded can
  // be empty too.
  bOut = c_uSectionInstanceCount[section] == 0;
  return ZYM_OK;
}

ZRESULT XResourceTable::IsSectionLoaded(const uint8_t& section, bool& bOut) {
  ZYM_ASSERT(m_bInitialised && section < kMaxSections);
  bOut = c_bSectionLoaded[section];
  return ZYM_OK;
}

ZRESULT XResourceTable::ListAllocatedInstances() {
  ZYM_ASSERT(m_bInitialised);
  XTextStream& log = g_Global_LogContext.Message();
  log << "Listing graphical instances in existance:\n";
  for (const ZymPtr<IXBaseResourceDescriptor>& p : m_table) {
    // Uses each descriptor's own instance count, not the shared count of its section.
    if (!p || p->GetInstanceCount() == 0) continue;
    log << "  " << p->GetResourceID() << " (" << (unsigned)p->GetInstanceCount() << " instances)\n";
  }
  log << "End of graphical instance list\n";
  return ZYM_OK;
}
