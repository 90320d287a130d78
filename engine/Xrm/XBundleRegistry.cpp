/*
 * Loads resource bundles into a name trie and answers the positions stored in their descriptors
 * with callbacks, custom data words and scene numbers. LoadStringTables fills three vectors in
 * archive order, the Register methods find a slot by name hash and fill it, and the getters read
 * slots by position. LoadBundle has ReadBundleItems load the descriptors and enter their names,
 * links the new entry into the list and then post-loads it. A descriptor that resolves positions
 * while loading gets what is registered at that moment, so tables and registrations must come
 * before the bundles that use them.
 */
#include "Xrm/XBundleRegistry.h"

#include <cstdio>
#include <cstdlib>

#include "XBase/XLogContext.h"
#include "XBase/XTextStream.h"
#include "XBase/ZymLoadObject.h"
#include "XS/IXGraphSet.h"
#include "Xrm/XrmUnit.h"

namespace {

// The test behind this message is an empty vector, so tables that were loaded with an empty list
// report it too.
const char kNotLoaded[] = "ERROR! Bundle string tables have not been loaded!\n";

// Reads a whole archive from the buffer when one is given, else from the
// file.
ZRESULT ReadArchive(const char* pPath, uint8_t* pBuffer, uint32_t length, IXSerializable** ppRoot) {
  *ppRoot = nullptr;
  if (pBuffer) return ZymLoadObjectFromMemory(pBuffer, length, ppRoot);
  if (!pPath) return ZYM_E_POINTER;
  return ZymLoadObject(pPath, ppRoot);
}

// The callers attach the result without adding a reference, so the one that QueryInterface hands
// out is theirs to release.
IXGraphSet* QueryGraphSet(IXSerializable* pRoot, ZRESULT* pStatus) {
  void* pv = nullptr;
  *pStatus = pRoot->QueryInterface(IID_IXGraphSet, &pv);
  if (*pStatus < 0) return nullptr;
  return static_cast<IXGraphSet*>(pv);
}

}  // namespace

// Only the head is deleted; the other entries go through its m_pNext chain. This happens in the
// body because the trie and the tables, being members, are destroyed only after it.
XBundleRegistry::~XBundleRegistry() {
  delete m_pBundles;
  m_pBundles = nullptr;
}

// Bytes are read unsigned so that characters above 127 hash alike on all platforms, and overflow
// wraps at 32 bits. "A" (65) gives 5381 * 33 = 177573, xor 65 = 177636; an empty name gives 5381.
// The name must not be null.
uint32_t XBundleRegistry::HashName(const char* pName) {
  uint32_t hash = 5381;
  for (const unsigned char* p = reinterpret_cast<const unsigned char*>(pName); *p; ++p) hash = (hash * 33) ^ *p;
  return hash;
}

ZRESULT XBundleRegistry::LoadStringTables(const char* pPath, uint8_t* pBuffer, uint32_t length) {
  ZymPtr<IXSerializable> pRoot;
  ZRESULT r = ReadArchive(pPath, pBuffer, length, &pRoot);
  if (r < 0) return r;
  if (!pRoot) return ZYM_E_FAIL;
  ZymPtr<IXGraphSet> pSet;
  pSet.Attach(QueryGraphSet(pRoot, &r));
  // A query can succeed and still give no set, which must not be passed on as success.
  if (!pSet) return r < 0 ? r : ZYM_E_FAIL;
  ZymPtr<IXSerializable> pItem;
  r = pSet->QueryItemByGuid(GUID_BundleStringTables, 0, &pItem);
  if (r < 0 || !pItem) {
    g_Global_LogContext.Error() << "ERROR! The bundle string tables file holds no string tables.\n";
    return ZYM_E_FAIL;
  }
  // The GUID only selects the item; the class test is what makes the cast below valid.
  if (!pItem->GetClass()->IsA(&XBundleStringTables::c_class)) {
    g_Global_LogContext.Error() << "ERROR! The bundle string tables item is not an XBundleStringTables object.\n";
    return ZYM_E_FAIL;
  }
  XBundleStringTables* pTables = static_cast<XBundleStringTables*>(pItem.Get());

  // Nothing is dropped until the new tables have passed every check, so a failed load keeps the
  // old ones. After this point all earlier registrations are gone and must be made again.
  m_callbacks.clear();
  m_customData.clear();
  m_scenes.clear();
  m_pStringTables = pTables;

  const ZymMF<XString>& callbacks = pTables->GetCallbackFunctions();
  m_callbacks.reserve(callbacks.GetCount());
  for (uint32_t i = 0; i < callbacks.GetCount(); ++i)
    m_callbacks.push_back({callbacks[i], HashName(callbacks[i].c_str()), nullptr});

  // The entries' names stay put once the table is built: the custom data
  // words may point at them.
  const ZymMF<XString>& custom = pTables->GetCustomData();
  // Room for every entry is reserved first: a reallocation in the loop could move a name whose
  // address an earlier m_value already holds.
  m_customData.reserve(custom.GetCount());
  for (uint32_t i = 0; i < custom.GetCount(); ++i) {
    m_customData.push_back({custom[i], 0});
    CustomDataEntry& e = m_customData.back();
    // atoi's value, without its undefined behaviour for numbers out of
    // range: those are cut to 32 bits.
    int value = (int)std::strtol(e.m_name.c_str(), nullptr, 10);
    // "12" and "12abc" store 12, and "-3" is sign-extended to pointer width. "abc" gives no number
    // and stores its text's address, and so does "0", since zero cannot be told from a failed
    // parse.
    e.m_value = value ? (uintptr_t)(intptr_t)value : reinterpret_cast<uintptr_t>(e.m_name.c_str());
  }

  const ZymMF<XString>& scenes = pTables->GetSceneNames();
  m_scenes.reserve(scenes.GetCount());
  for (uint32_t i = 0; i < scenes.GetCount(); ++i) m_scenes.push_back({scenes[i], HashName(scenes[i].c_str()), -1});
  return ZYM_OK;
}

// Each slot can be filled once. Registering null succeeds but leaves the slot open, because a null
// pointer is also the mark of an unregistered one.
ZRESULT XBundleRegistry::RegisterCallback(const XString& name, void* pFunction) {
  if (m_callbacks.empty()) {
    g_Global_LogContext.Error() << kNotLoaded;
    return ZYM_E_FAIL;
  }
  uint32_t hash = HashName(name.c_str());
  for (CallbackEntry& e : m_callbacks) {
    if (e.m_nHash != hash) continue;
    if (e.m_pFunction) {
      g_Global_LogContext.Error() << "ERROR! The callback function called '" << name
                                  << "' has already been registered.\n";
      return ZYM_E_FAIL;
    }
    e.m_pFunction = pFunction;
    return ZYM_OK;
  }
  g_Global_LogContext.Error() << "ERROR! The callback function '" << name
                              << "' does not exist in the bundle string tables.\n";
  return ZYM_E_FAIL;
}

// The signature is lost here and not recorded, so whoever fetches the pointer by position must
// cast it back to the right type before calling it.
ZRESULT XBundleRegistry::RegisterInitCallback(const XString& name, int (*pFunction)(IXGraphSet*)) {
  return RegisterCallback(name, reinterpret_cast<void*>(pFunction));
}

// Unlike a callback, a scene may be registered again and the last number wins. Descriptors that
// mapped their scene earlier keep the number they got.
ZRESULT XBundleRegistry::RegisterScene(const XString& name, uint8_t scene) {
  if (m_scenes.empty()) {
    g_Global_LogContext.Error() << kNotLoaded;
    return ZYM_E_FAIL;
  }
  uint32_t hash = HashName(name.c_str());
  for (SceneEntry& e : m_scenes) {
    if (e.m_nHash != hash) continue;
    e.m_nScene = scene;
    return ZYM_OK;
  }
  g_Global_LogContext.Error() << "ERROR! Couldn't register scene: scene name '" << name
                              << "' not found in the bundle string tables.\n";
  return ZYM_E_FAIL;
}

// A valid position whose callback was not registered returns ZYM_OK with a null pointer, so
// callers must test the pointer as well as the status.
ZRESULT XBundleRegistry::GetCallbackFunctionPtr(unsigned index, void** ppOut) {
  if (m_callbacks.empty()) {
    g_Global_LogContext.Error() << kNotLoaded;
    return ZYM_E_FAIL;
  }
  if (index >= m_callbacks.size()) {
    g_Global_LogContext.Error() << "ERROR! Invalid callback index!\n";
    return ZYM_E_FAIL;
  }
  *ppOut = m_callbacks[index].m_pFunction;
  return ZYM_OK;
}

// The word may be a number or the address of text, and nothing in it tells which; the reader must
// know what its entry holds.
ZRESULT XBundleRegistry::GetCustomData(unsigned index, void** ppOut) {
  if (m_customData.empty()) {
    g_Global_LogContext.Error() << kNotLoaded;
    return ZYM_E_FAIL;
  }
  if (index >= m_customData.size()) {
    g_Global_LogContext.Error() << "ERROR! Invalid custom data index!\n";
    return ZYM_E_FAIL;
  }
  *ppOut = reinterpret_cast<void*>(m_customData[index].m_value);
  return ZYM_OK;
}

// The answer 0 is ambiguous, as a scene may be registered with that number too. A position past
// the end gives 0 without a message.
uint8_t XBundleRegistry::GetSceneIndex(unsigned index) {
  if (m_scenes.empty()) {
    g_Global_LogContext.Error() << kNotLoaded;
    return 0;
  }
  if (index >= m_scenes.size()) return 0;
  const SceneEntry& e = m_scenes[index];
  if (e.m_nScene >= 0) return (uint8_t)e.m_nScene;
  g_Global_LogContext.Message() << "ERROR! Scene '" << e.m_name
                                << "' has not been registered with the Resource Manager!"
                                << "\r\n";
  return 0;
}

BundleListEntry* XBundleRegistry::FindBundle(uint32_t hash) const {
  for (BundleListEntry* p = m_pBundles; p; p = p->m_pNext)
    if (p->m_nHash == hash) return p;
  return nullptr;
}

// Walking the links instead of the entries lets the head be removed like any other entry.
void XBundleRegistry::Unlink(BundleListEntry* pEntry) {
  for (BundleListEntry** pp = &m_pBundles; *pp; pp = &(*pp)->m_pNext) {
    if (*pp == pEntry) {
      *pp = pEntry->m_pNext;
      // Cuts the entry off from its successors, so that deleting it cannot reach bundles that are
      // still in the list.
      pEntry->m_pNext = nullptr;
      return;
    }
  }
}

ZRESULT XBundleRegistry::LoadBundle(const XString& name, uint8_t* pBuffer, uint32_t length) {
  uint32_t hash = HashName(name.c_str());
  if (FindBundle(hash)) {
    g_Global_LogContext.Error() << "Error: bundle " << name << " is already loaded!\n";
    return ZYM_E_FAIL;
  }
  ZymPtr<IXSerializable> pRoot;
  ZRESULT r = ReadArchive(name.c_str(), pBuffer, length, &pRoot);
  ZymPtr<IXGraphSet> pSet;
  if (r >= 0 && pRoot) pSet.Attach(QueryGraphSet(pRoot, &r));
  if (!pSet) {
    std::printf("ERROR! Failed to load bundle %s\n", name.c_str());
    return ZYM_E_FAIL;
  }
  BundleListEntry* pEntry = new BundleListEntry(name, hash);
  r = ReadBundleItems(pEntry, pSet);
  if (r < 0) {
    // The entry holds no descriptors yet, since ReadBundleItems fills it only on success and has
    // undone its own work.
    delete pEntry;
    std::printf("ERROR! Failed to load bundle %s\n", name.c_str());
    return ZYM_E_FAIL;
  }
  pEntry->m_pNext = m_pBundles;
  m_pBundles = pEntry;
  // Runs last, when the whole bundle is loaded, listed and in the trie, so a callback started here
  // can look up its neighbours. It must not unload this bundle, as the loop still uses the entry.
  // Results are ignored.
  for (uint32_t i = 0; i < pEntry->m_nCount; ++i) pEntry->m_pDescriptors[i]->PostLoad();
  return ZYM_OK;
}

ZRESULT XBundleRegistry::ReadBundleItems(BundleListEntry* pEntry, IXGraphSet* pSet) {
  uint32_t count = pSet->GetItemCount();
  std::vector<ZymPtr<IXBaseResourceDescriptor>> descriptors(count);
  // Marks the names that this call put into the trie, so that undoing a failure does not take out
  // a name another bundle entered.
  std::vector<bool> entered(count, false);
  ZRESULT result = ZYM_OK;
  uint32_t i = 0;
  for (; i < count; ++i) {
    _GUID type;
    ZymPtr<IXSerializable> pGraph;
    // The order matters: the null test guards the class test, and the class test guards the cast.
    if (pSet->QueryItemByIndex(i, type, &pGraph, nullptr) < 0 || !pGraph || type != GUID_GraphicalResource ||
        !pGraph->GetClass()->IsA(&XBaseResourceDescriptor::c_class) ||
        static_cast<XBaseResourceDescriptor*>(pGraph.Get())->GetType() >= kResourceDescriptorType_Base) {
      // The base class itself cannot load: it is no resource either.
      g_Global_LogContext.Error() << "Error: bundle " << pEntry->m_name << " holds an item (" << i
                                  << ") that is not a graphical resource\n";
      result = ZYM_E_FAIL;
      break;
    }
    XBaseResourceDescriptor* pDescriptor = static_cast<XBaseResourceDescriptor*>(pGraph.Get());
    descriptors[i] = pDescriptor;
    if (pDescriptor->Load() < 0) {
      g_Global_LogContext.Error() << "Error: resource " << pDescriptor->GetName() << " of bundle " << pEntry->m_name
                                  << " failed to load\n";
      result = ZYM_E_FAIL;
      // From here i is the number of items to undo. If item 2 fails to load, i becomes 3 and items
      // 0 to 2 are undone; if item 2 is no resource, i stays 2.
      ++i;  // it may have loaded in part
      break;
    }
    ZRESULT added = m_trie.AddEntry(pDescriptor);
    if (added == ZYM_OK) {
      entered[i] = true;
    } else if (added == ZYM_E_INVALIDARG) {
      g_Global_LogContext.Error() << "Error: resource name '" << pDescriptor->GetName() << "' of bundle "
                                  << pEntry->m_name << " cannot be looked up (bad character or too long)\n";
    } else {
      // The lookup only separates two reasons for the refusal. A name that is found is a duplicate
      // and passes without a message; otherwise the trie is full. Neither fails the bundle.
      XBaseResourceDescriptor* pOther = nullptr;
      if (m_trie.FindEntry(pDescriptor->GetName(), pOther) != ZYM_OK)
        g_Global_LogContext.Error() << "Error: no room in the resource name trie for " << pDescriptor->GetName()
                                    << "\n";
    }
  }
  if (result < 0) {
    // Undo: out of the trie, unloaded, released.
    for (uint32_t k = 0; k < i; ++k) {
      if (entered[k]) m_trie.RemoveEntry(descriptors[k]->GetName());
      if (descriptors[k] && descriptors[k]->IsLoaded()) descriptors[k]->UnLoad();
    }
    return result;
  }
  // The entry takes its own references here; those in the local vector end on return.
  pEntry->m_pDescriptors = new ZymPtr<IXBaseResourceDescriptor>[count];
  pEntry->m_nCount = count;
  for (uint32_t k = 0; k < count; ++k) pEntry->m_pDescriptors[k] = descriptors[k];
  return ZYM_OK;
}

ZRESULT XBundleRegistry::UnloadBundle(const XString& name) {
  BundleListEntry* pEntry = FindBundle(HashName(name.c_str()));
  if (!pEntry) {
    g_Global_LogContext.Error() << "Error! Can't find bundle " << name << " to unload it!\n";
    return ZYM_E_FAIL;
  }
  // The names must go first: they are read from the descriptors, and the trie must not lead to
  // descriptors that the delete below releases.
  for (uint32_t i = 0; i < pEntry->m_nCount; ++i) m_trie.RemoveEntry(pEntry->m_pDescriptors[i]->GetName());
  Unlink(pEntry);
  delete pEntry;
  return ZYM_OK;
}

// The bundle's reference keeps the result alive, so a caller that holds it beyond UnloadBundle
// needs one of its own.
IXBaseResourceDescriptor* XBundleRegistry::FindDescriptor(const char* pName) {
  XBaseResourceDescriptor* pDescriptor = nullptr;
  if (m_trie.FindEntry(pName, pDescriptor) != ZYM_OK || !pDescriptor) {
    g_Global_LogContext.Error() << "The specified resource could not be found : " << (pName ? pName : "(null)") << "\n";
    return nullptr;
  }
  return pDescriptor;
}
