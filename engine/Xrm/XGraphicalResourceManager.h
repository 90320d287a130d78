// The graphical resource manager: the one object per process that owns the
// named resource descriptors (through the bundle registry and the resource
// table), sizes the instance pools of the seven resource types from the
// engine settings, keeps the roots of the 70 numbered scenes that the render
// manager culls and draws, lays out the cull-sort bins of those scenes and
// moves every registered resource instance once per frame.
//
// Scene s hangs under its root, an XBinSelector sending it to bins 2s
// (opaque) and 2s + 1 (transparent), whose only child is the interior node
// "Scene Bin s" under which instances hang their graphs. Bin 140 is culled
// but never drawn.
#pragma once

#include <cstdint>
#include <vector>

#include "XBase/XString.h"
#include "XBase/ZymPtr.h"
#include "XBase/ZymSingletonClass.h"
#include "XS/XBinSelector.h"
#include "Xrm/IXGraphicalResourceManager.h"
#include "Xrm/IXResourceInstance.h"
#include "Xrm/XBundleRegistry.h"
#include "Xrm/XResourceTable.h"

class IXGraphSet;
class XCustomDescriptor;
class XCustomInstance;
class XInteriorNode;

ZYM_DECLARE_CLASS(XGraphicalResourceManager);

class XGraphicalResourceManager : public IXGraphicalResourceManager, public ZymObjectBase {
  ZYM_CLASS_EX(XGraphicalResourceManager, ZymSingletonClass);

 public:
  static constexpr unsigned kMaxScenes = 70;
  static constexpr unsigned kBinCount = 141;
  static constexpr unsigned kInvisBin = 140;
  // Scene number of a creation request that means the descriptor's own.
  static constexpr uint8_t kDescriptorScene = 255;
  // The longest wall-clock step handed to realtime instances.
  static constexpr uint32_t kMaxRealtimeStepMs = 100;

  // The constructed manager (null when none exists).
  static XGraphicalResourceManager* c_pInstance;
  // The scene roots, built by the constructor.
  static ZymPtr<XBinSelector> c_pSceneRoots[kMaxScenes];

  // The millisecond clock of the realtime update (the engine clock unless
  // a test replaces it); returns the previous one. Null restores the
  // engine clock.
  typedef uint32_t (*ClockFn)();
  static ClockFn SetClock(ClockFn pClock);

  // Builds the scenes and sizes the pools from the settings "GRM.MaxBitmaps",
  // "GRM.MaxMeshes", "GRM.MaxCustom", "GRM.MaxSpriteSets",
  // "GRM.MaxParticleSets", "GRM.MaxText" and "GRM.MaxNulls" (types 0 to 6;
  // a missing key leaves that pool as it is). A second manager while one
  // exists aborts.
  XGraphicalResourceManager();
  // Cleans up and writes the lookup statistics and the peak instance
  // counts to the log.
  ~XGraphicalResourceManager() override;

  // IXGraphicalResourceManager.
  // Lays out the 141 bins on the cull-sort action (kept, not referenced).
  // Called again, it lays them out on the new action and keeps the pools,
  // their live instances, the loaded resources and the update lists; only
  // empty sections marked for unloading are unloaded first.
  ZRESULT Initialise(IXCullSortAction* pCullSort) override;
  ZRESULT Update(float seconds) override;
  XContainer* GetSceneRoot(const unsigned char& scene) override;
  bool GetSceneCulling(unsigned char scene) override;
  unsigned char GetFirstRenderedScene() override { return m_nFirstRenderedScene; }
  unsigned char GetLastRenderedScene() override { return m_nLastRenderedScene; }

  // 0x80004001 when initialised, 0x80004005 when not.
  ZRESULT ReInitialise();
  // Flushes the sections (reporting instances still alive), empties the
  // resource table and sizes every pool to 0. The update lists must be
  // empty by then.
  ZRESULT Cleanup();

  // Resource table and sections.
  ZRESULT ClearResourceLists() { return m_table.ClearResourceLists(); }
  ZRESULT SetBundlePath(const char* pPath) { return m_table.SetBundlePath(pPath); }
  ZRESULT LoadSection(const uint8_t& section) { return m_table.LoadSection(section); }
  ZRESULT LoadAsyncSection(const uint8_t& section) { return m_table.LoadAsyncSection(section); }
  ZRESULT UnloadSection(const uint8_t& section) { return m_table.UnloadSection(section); }
  ZRESULT UnloadUninstancedResourcesInSection(const uint8_t& section) {
    return m_table.UnloadUninstancedResourcesInSection(section);
  }
  ZRESULT FlushSections() { return m_table.FlushSections(); }
  ZRESULT DeleteWhenEmpty(const uint8_t& section, bool bOn) { return m_table.DeleteWhenEmpty(section, bOn); }
  ZRESULT IsSectionEmpty(const uint8_t& section, bool& bOut) { return m_table.IsSectionEmpty(section, bOut); }
  ZRESULT IsSectionLoaded(const uint8_t& section, bool& bOut) { return m_table.IsSectionLoaded(section, bOut); }
  ZRESULT NoAutoLoad(const uint8_t& section, bool bOn) { return m_table.NoAutoLoad(section, bOn); }
  XResourceTable::LoadingCallback SetLoadingCallback(XResourceTable::LoadingCallback pCallback) {
    return m_table.SetLoadingCallback(pCallback);
  }
  ZRESULT SetBundleNames(const char* pDirectory, const char* pPattern, bool bSave) {
    return m_table.SetBundleNames(pDirectory, pPattern, bSave);
  }
  ZRESULT ListAllocatedInstances() { return m_table.ListAllocatedInstances(); }
  uint32_t GetNumResources() const { return m_table.GetNumResources(); }
  bool GetNextResource(unsigned int& cursor, IXBaseResourceDescriptor*& pOut) const {
    return m_table.GetNextResource(cursor, pOut);
  }
  ZRESULT ReloadResource(const char* const& pName) { return m_table.ReloadResource(pName); }
  unsigned GetMaxSections() const { return m_table.GetMaxSections(); }
  unsigned GetMaxResources() const { return m_table.GetMaxResources(); }
  ZRESULT SaveBundle(const uint8_t& section, const char* pFileName) { return m_table.SaveBundle(section, pFileName); }
  XResourceTable& GetResourceTable() { return m_table; }

  // Bundles, string tables and the name lookup.
  ZRESULT LoadStringTables(const char* pPath) { return m_registry.LoadStringTables(pPath); }
  ZRESULT LoadStringTables(const char* pPath, unsigned char* pBuffer, unsigned int length) {
    return m_registry.LoadStringTables(pPath, pBuffer, length);
  }
  ZRESULT RegisterCallback(const XString& name, void* pFunction) {
    return m_registry.RegisterCallback(name, pFunction);
  }
  ZRESULT RegisterInitCallback(const XString& name, int (*pFunction)(IXGraphSet*)) {
    return m_registry.RegisterInitCallback(name, pFunction);
  }
  ZRESULT RegisterCustomInitCallback(const XString& name, int (*pFunction)(XCustomDescriptor*)) {
    return m_registry.RegisterCallback(name, reinterpret_cast<void*>(pFunction));
  }
  ZRESULT RegisterCustomInitInstanceCallback(const XString& name, int (*pFunction)(XCustomInstance*)) {
    return m_registry.RegisterCallback(name, reinterpret_cast<void*>(pFunction));
  }
  // Scene numbers at or above the scene count are refused with 0x80004005:
  // descriptors would carry them into the scene operations.
  ZRESULT RegisterScene(const XString& name, unsigned char scene);
  ZRESULT GetCallbackFunctionPtr(unsigned int index, void** ppOut) {
    return m_registry.GetCallbackFunctionPtr(index, ppOut);
  }
  ZRESULT GetCustomData(unsigned int index, void** ppOut) { return m_registry.GetCustomData(index, ppOut); }
  unsigned char GetSceneIndex(unsigned int index) { return m_registry.GetSceneIndex(index); }
  ZRESULT LoadBundle(const XString& name) { return m_registry.LoadBundle(name); }
  ZRESULT LoadBundle(const XString& name, unsigned char* pBuffer, unsigned int length) {
    return m_registry.LoadBundle(name, pBuffer, length);
  }
  ZRESULT UnloadBundle(const XString& name) { return m_registry.UnloadBundle(name); }
  // Only once initialised; null (with a message) for an unknown name.
  IXBaseResourceDescriptor* GetResourceDescriptor(const char* const& pName);
  XBundleRegistry& GetRegistry() { return m_registry; }

  // Update lists.
  ZRESULT RegisterForUpdate(IXResourceInstance* pInstance);
  ZRESULT UnregisterForUpdate(IXResourceInstance* pInstance);
  // Returns whether the paused state already had that value.
  bool Pause(bool bPause);
  bool IsPaused() const { return (m_nFlags & kFlagPaused) != 0; }
  bool IsUpdating() const { return (m_nFlags & kFlagUpdating) != 0; }
  bool IsInitialised() const { return (m_nFlags & kFlagInitialised) != 0; }

  // Pools, by resource type 0 to 6.
  ZRESULT SetMaxInstances(ResourceDescriptorTypeEnum type, unsigned short count);
  unsigned short GetMaxInstances(ResourceDescriptorTypeEnum type);
  unsigned short GetFreeInstances(ResourceDescriptorTypeEnum type);
  // The largest number of instances of the type seen after a creation.
  unsigned short GetPeakInstances(ResourceDescriptorTypeEnum type);
  // The descriptor's status; 0x80004005 for an unknown name (out left
  // alone). Scene 255 is the descriptor's own scene.
  ZRESULT CreateInstance(const char* const& pName, ZymPtr<IXResourceInstance>& out, unsigned char scene,
                         bool bRealtime);

  // Scenes and bins.
  ZRESULT SetSceneBin(unsigned char scene, unsigned char opaqueBin, unsigned char transparentBin);
  ZRESULT GetSceneBin(unsigned char scene, unsigned char& opaqueBin, unsigned char& transparentBin);
  unsigned char GetInvisBinIndex() const { return (unsigned char)kInvisBin; }
  ZRESULT SetSceneCulling(unsigned char scene, bool bCull);
  // On: bins 2s and 2s + 1 sorted by key and back to front; off: both
  // bins 2s, left unsorted. Needs the cull-sort action of Initialise.
  ZRESULT EnableSceneSorting(unsigned char scene, bool bOn);
  bool IsSceneSorted(unsigned char scene);
  // 0x80004005 (range unchanged) when either number is 70 or more.
  ZRESULT SetSceneRenderRange(unsigned char first, unsigned char last);
  unsigned GetMaxScenes() const { return kMaxScenes; }
  // The scene's node under its root (not add-referenced).
  XInteriorNode* GetSceneNode(unsigned char scene);

  IXCullSortAction* GetCullSortAction() const { return m_pCullSort; }

 private:
  enum : uint8_t {
    kFlagInitialised = 0x01,
    kFlagUpdating = 0x02,
    kFlagPaused = 0x04,
  };
  ZRESULT UpdateInstances(float seconds);
  // The instance removed from the list; false when it is not there.
  static bool RemoveFrom(std::vector<IXResourceInstance*>& list, IXResourceInstance* pInstance);

  uint8_t m_nFlags = 0;
  XResourceTable m_table;
  std::vector<IXResourceInstance*> m_normal;
  std::vector<IXResourceInstance*> m_pending;
  std::vector<IXResourceInstance*> m_realtime;
  std::vector<IXResourceInstance*> m_deferred;
  unsigned char m_nFirstRenderedScene = 0;
  unsigned char m_nLastRenderedScene = kMaxScenes - 1;
  IXCullSortAction* m_pCullSort = nullptr;
  uint16_t m_nPeak[kResourceDescriptorType_Base] = {};
  uint8_t m_bSceneCulling[kMaxScenes];
  bool m_bHaveLastUpdate = false;
  uint32_t m_nLastUpdateMs = 0;
  XBundleRegistry m_registry;
};

// The manager singleton, constructed on first request (no reference added).
XGraphicalResourceManager* ZymGetGrm();
