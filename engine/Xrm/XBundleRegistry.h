// The graphical resource manager's named resources: the bundle string
// tables with the scene, callback and custom data tables built from them,
// the list of loaded bundles, and the name trie through which resources are
// found. The manager holds one and forwards its bundle, string-table and
// lookup operations to it.
//
// Bundle and string-table files are outside data: every count, type and
// object in them is checked, and a bundle that fails to load leaves nothing
// behind (no list entry, no trie entry, no loaded descriptor).
#pragma once

#include <cstdint>
#include <vector>

#include "XBase/XString.h"
#include "XBase/ZymPtr.h"
#include "XS/IXGraphSet.h"
#include "Xrm/BundleListEntry.h"
#include "Xrm/XBaseResourceDescriptor.h"
#include "Xrm/XBundleStringTables.h"
#include "Xrm/XTrie.h"

class XBundleRegistry {
 public:
  typedef xtl::XTrie<XBaseResourceDescriptor, 2500> ResourceTrie;

  struct CallbackEntry {
    XString m_name;
    uint32_t m_nHash;
    void* m_pFunction;
  };
  struct CustomDataEntry {
    XString m_name;
    // The text's decimal value when that is not zero, else the address of
    // the text.
    uintptr_t m_value;
  };
  struct SceneEntry {
    XString m_name;
    uint32_t m_nHash;
    int32_t m_nScene;  // -1 until registered
  };

  XBundleRegistry() = default;
  // Destroys the bundle list (every descriptor unloaded and released).
  ~XBundleRegistry();
  XBundleRegistry(const XBundleRegistry&) = delete;
  XBundleRegistry& operator=(const XBundleRegistry&) = delete;

  // 5381, then hash = hash * 33 ^ byte for each byte of the name.
  static uint32_t HashName(const char* pName);

  // Reads the string tables from the buffer when one is given, else from
  // the file, and builds the callback, custom data and scene tables (an
  // empty list leaves its table absent). Tables loaded before are dropped.
  ZRESULT LoadStringTables(const char* pPath, uint8_t* pBuffer = nullptr, uint32_t length = 0);
  ZRESULT RegisterCallback(const XString& name, void* pFunction);
  // The typed form for graph-set initialisers; the same as RegisterCallback.
  ZRESULT RegisterInitCallback(const XString& name, int (*pFunction)(IXGraphSet*));
  ZRESULT RegisterScene(const XString& name, uint8_t scene);
  ZRESULT GetCallbackFunctionPtr(unsigned index, void** ppOut);
  ZRESULT GetCustomData(unsigned index, void** ppOut);
  // The registered scene number; 0 for bad or unregistered positions.
  uint8_t GetSceneIndex(unsigned index);

  // Reads the bundle (from the buffer when one is given; the name is its
  // identity either way), loads every descriptor, enters them into the
  // trie and post-loads them. 0x80004005 when a bundle of that name (hash)
  // is loaded, when the file cannot be read, holds anything but resource
  // descriptors, or a descriptor fails to load; then nothing is kept.
  ZRESULT LoadBundle(const XString& name, uint8_t* pBuffer = nullptr, uint32_t length = 0);
  // Takes the bundle's names out of the trie and destroys its entry.
  ZRESULT UnloadBundle(const XString& name);

  // The descriptor found under the name (not add-referenced), or null with
  // a message.
  IXBaseResourceDescriptor* FindDescriptor(const char* pName);

  ResourceTrie& GetTrie() { return m_trie; }
  const BundleListEntry* GetFirstBundle() const { return m_pBundles; }
  XBundleStringTables* GetStringTables() const { return m_pStringTables.Get(); }
  unsigned GetCallbackCount() const { return (unsigned)m_callbacks.size(); }
  unsigned GetCustomDataCount() const { return (unsigned)m_customData.size(); }
  unsigned GetSceneCount() const { return (unsigned)m_scenes.size(); }

 private:
  BundleListEntry* FindBundle(uint32_t hash) const;
  // Reads the items of the bundle's graph set into the entry; undoes its
  // own work and fails on the first bad item or failed load.
  ZRESULT ReadBundleItems(BundleListEntry* pEntry, IXGraphSet* pSet);
  void Unlink(BundleListEntry* pEntry);

  ZymPtr<XBundleStringTables> m_pStringTables;
  std::vector<CallbackEntry> m_callbacks;
  std::vector<CustomDataEntry> m_customData;
  std::vector<SceneEntry> m_scenes;
  BundleListEntry* m_pBundles = nullptr;
  ResourceTrie m_trie;
};
