// The graphical resource manager's second index of descriptors: a table of
// 1920 slots addressed by a hash of the resource name (at most 31
// characters), with a cache keyed by the caller's name pointer, and the
// numbered sections (up to 200) into which resources are grouped and which
// load and unload as units, descriptor by descriptor or from a numbered
// section bundle. The manager holds one table and forwards its section
// operations to it; the section state and the per-section live-instance
// counts are class-wide, kept up to date by every descriptor class.
//
// Section bundles are outside data: a bad item is reported and counted as
// a failure, never trusted.
#pragma once

#include <cstdint>
#include <vector>

#include "XBase/XString.h"
#include "XBase/ZymPtr.h"
#include "Xrm/IXBaseResourceDescriptor.h"

// Lookup statistics, process-wide.
extern uint32_t g_uTotalCacheHits;
extern uint32_t g_uTotalCacheMisses;
extern uint32_t g_uAvailableResourceHashMisses;  // found after at least one probe step
extern uint32_t g_uTotalHashMissLength;          // sum of those probe steps
extern uint32_t g_uLongestResourceHashMiss;
extern uint32_t g_uMaxAvailableResources;  // always 0

class XResourceTable {
 public:
  static constexpr unsigned kMaxResources = 1920;
  static constexpr unsigned kMaxSections = 200;
  static constexpr unsigned kCacheSize = 256;
  static constexpr unsigned kMaxNameLength = 31;
  static constexpr uint16_t kNoIndex = 0xFFFF;

  typedef int (*LoadingCallback)(unsigned int done, unsigned int total);

  // Class-wide section state, by section number.
  static bool c_bSectionLoaded[kMaxSections];
  static bool c_bUnloadWhenEmpty[kMaxSections];
  static bool c_bNoAutoLoad[kMaxSections];
  static uint32_t c_uSectionInstanceCount[kMaxSections];
  static std::vector<uint8_t> c_SectionsToLoad;

  // Clears the section state and the lookup statistics.
  static void ClearSections();
  static void ClearStatistics();
  // Called by the descriptor classes as instances are made and given back.
  static void AddSectionInstance(uint8_t section);
  static void RemoveSectionInstance(uint8_t section);

  // Empty table, directory "Bundles/", pattern "Bundl%03d.zym", sections
  // loaded descriptor by descriptor.
  XResourceTable();
  XResourceTable(const XResourceTable&) = delete;
  XResourceTable& operator=(const XResourceTable&) = delete;

  // The manager's initialised state, which most operations require.
  void SetInitialised(bool bInitialised) { m_bInitialised = bInitialised; }
  bool IsInitialised() const { return m_bInitialised; }

  // Only while not initialised: empties the table and the cache.
  ZRESULT ClearResourceLists();
  uint32_t GetNumResources() const { return m_nCount; }
  // The next occupied slot from the cursor on (not add-referenced), the
  // cursor moved past it; false at the end of the table.
  bool GetNextResource(unsigned int& cursor, IXBaseResourceDescriptor*& pOut) const;
  unsigned GetMaxResources() const { return kMaxResources; }
  unsigned GetMaxSections() const { return kMaxSections; }
  IXBaseResourceDescriptor* GetResource(uint16_t index) const;

  // Enters a descriptor at the first free slot from its name's hash index.
  // 0x80070057 for a name the table cannot hold (null, empty or longer than
  // kMaxNameLength), 0x80004005 when the name is in the table already or
  // the table is full.
  ZRESULT AddResource(IXBaseResourceDescriptor* pDescriptor);
  // 0x80004001 for a name in the table; any other name is a caller's error.
  ZRESULT ReloadResource(const char* const& pName);

  ZRESULT SetBundlePath(const char* pPath);
  ZRESULT SetBundleNames(const char* pDirectory, const char* pPattern, bool bSave);
  const XString& GetBundleDirectory() const { return m_directory; }
  const XString& GetBundlePattern() const { return m_pattern; }
  bool GetLoadFromBundles() const { return m_bLoadFromBundles; }
  // Returns the previous callback.
  LoadingCallback SetLoadingCallback(LoadingCallback pCallback);

  ZRESULT LoadSection(const uint8_t& section);
  ZRESULT LoadAsyncSection(const uint8_t& section);
  ZRESULT UnloadSection(const uint8_t& section);
  ZRESULT UnloadUninstancedResourcesInSection(const uint8_t& section);
  ZRESULT FlushSections();
  ZRESULT DeleteWhenEmpty(const uint8_t& section, bool bOn);
  ZRESULT NoAutoLoad(const uint8_t& section, bool bOn);
  ZRESULT IsSectionEmpty(const uint8_t& section, bool& bOut);
  ZRESULT IsSectionLoaded(const uint8_t& section, bool& bOut);
  // Writes the section's descriptors as a section bundle to the file, or to
  // the directory plus the pattern when pFileName is null.
  ZRESULT SaveBundle(const uint8_t& section, const char* pFileName);
  ZRESULT ListAllocatedInstances();

  ZRESULT FindResource(const char* pName, uint16_t& index);
  // The home slot of a name (not null, at most 31 characters).
  static uint16_t CreateHashFromString(const char* pName);
  ZRESULT LoadSectionFiles(const uint8_t& section);
  ZRESULT LoadSectionBundle(const uint8_t& section);
  // Reads a section bundle from an archive already in memory; fileName is
  // used in messages only.
  ZRESULT LoadSectionBundleFrom(IXSerializable* pRoot, uint8_t section, const char* pFileName);

 private:
  struct CacheEntry {
    const char* m_pName;
    uint16_t m_nIndex;
  };
  static unsigned CacheSlot(const char* pName);
  void FormatSectionFile(uint8_t section, bool bWithDirectory, XString& out) const;
  void FlushImageCache();

  ZymPtr<IXBaseResourceDescriptor> m_table[kMaxResources];
  uint32_t m_nCount = 0;
  CacheEntry m_cache[kCacheSize];
  LoadingCallback m_pLoadingCallback = nullptr;
  XString m_directory;
  XString m_pattern;
  bool m_bLoadFromBundles = false;
  bool m_bSaveBundles = false;
  bool m_bInitialised = false;
};
