// Shared, reference-counted arrays behind the array fields of containers,
// edited copy-on-write: copying a container only shares an array, and
// whoever changes it goes through ZymEditMF, which gives a private,
// large-enough array first. Four kinds exist (plain bytes, container
// references, strings, interface references), each with a manager and two
// shared empty arrays (memory kinds 0 and 2), so empty fields allocate
// nothing.
//
// A container declares an array field as a ZymMF<T> member, which starts at
// the shared empty array of T's kind and releases its array when destroyed:
//   ZymMF<float> m_Weights;                 // plain
//   ZymMF<XVector3> m_Coords{kZymMem_Mem2}; // plain, memory kind 2
//   ZymMF<XNode*> m_Children;               // container references
//   ZymMF<XString> m_Names;                 // strings
#pragma once

#include <type_traits>
#include <vector>

#include "XBase/IUnknown.h"
#include "XBase/XString.h"

class XContainer;
class ZymArrayManager;

// Memory kinds: 2 marks the arrays of the second pool ("Mem2"); the
// managers allocate every kind alike.
enum ZymArrayMemoryKind : uint16_t { kZymMem_Default = 0, kZymMem_Mem2 = 2 };

// The four kinds of array.
enum ZymArrayKind : uint32_t {
  kZymArrayKind_Plain = 0,
  kZymArrayKind_Container = 1,
  kZymArrayKind_String = 2,
  kZymArrayKind_Interface = 3,
};

// Flags of ZymEditMF and ZymDoEditMF.
enum ZymEditMFFlags : uint32_t {
  // The old elements need not be kept when new storage is made.
  kZymEditMF_Discard = 0x01,
  // The count is added to the old count.
  kZymEditMF_Relative = 0x02,
  // The new count is at least the old count.
  kZymEditMF_NoShrink = 0x04,
  // A count of 0 puts the shared empty array of the kind back.
  kZymEditMF_EmptyToShared = 0x08,
};

// A plain array: capacity and count, then the elements as bytes. The other
// kinds derive from it and own their elements.
class ZymArray {
 public:
  ZymArray() = default;
  ZymArray(const ZymArray&) = delete;
  ZymArray& operator=(const ZymArray&) = delete;

  // Arrays offer no interfaces: every request is answered "not
  // implemented".
  virtual ZRESULT QueryInterface(const _GUID& iid, void** ppv);
  // Returns the count before the increment.
  virtual uint32_t AddRef();
  // Returns the count after the decrement; the last release destroys the
  // elements and returns the memory to the manager.
  virtual uint32_t Release();
  virtual ~ZymArray() = default;
  // A new array of this kind and memory kind with count elements of size
  // bytes and reference count 0, holding this array's elements when asked
  // to copy.
  virtual ZymArray* NewStorage(uint32_t count, uint32_t size, bool bCopy);
  // NewStorage that consumes the caller's reference to this array; an
  // unshared array of an owning kind may hand its elements over or be
  // resized in place (then this array is returned).
  virtual ZymArray* NewStorageRelease(uint32_t count, uint32_t size, bool bCopy);
  // Changes the count within the capacity.
  virtual void Resize(uint32_t count, bool bFlag);
  virtual ZymArrayManager* GetManager() const;

  uint32_t GetRefCount() const { return m_nRefCount; }
  // Bytes of element storage.
  uint32_t GetCapacity() const { return m_nCapacity; }
  uint32_t GetCount() const { return m_nCount; }
  uint16_t GetEditCounter() const { return m_nEditCounter; }
  uint16_t GetMemoryKind() const { return m_nMemoryKind; }
  void IncrementEditCounter() { ++m_nEditCounter; }

  // The elements start this many bytes after the array.
  static constexpr uint32_t kHeaderSize = 32;
  void* GetData() { return reinterpret_cast<char*>(this) + kHeaderSize; }
  const void* GetData() const { return reinterpret_cast<const char*>(this) + kHeaderSize; }

 protected:
  friend class ZymArrayManager;

  // Plain arrays grow to powers of two once they own storage.
  static uint32_t GrownCount(uint32_t count);

  // The count is 32 bits wide (the empty arrays are shared by every empty
  // field); a release at 0 is an invariant violation.
  uint32_t m_nRefCount = 0;
  uint32_t m_nCapacity = 0;
  uint32_t m_nCount = 0;
  uint16_t m_nEditCounter = 0;
  uint16_t m_nMemoryKind = 0;
};
static_assert(ZymArray::kHeaderSize >= sizeof(ZymArray), "array header too large");

// The kinds whose elements are counted references to objects of type T
// (XContainer, IUnknown): each element holds one reference or is null.
// Unshared storage hands its references over instead of copying them.
template <class T>
class ZymReferenceArray : public ZymArray {
 public:
  ~ZymReferenceArray() override;
  ZymArray* NewStorage(uint32_t count, uint32_t size, bool bCopy) override;
  ZymArray* NewStorageRelease(uint32_t count, uint32_t size, bool bCopy) override;
  void Resize(uint32_t count, bool bFlag) override;

  T** GetElements() { return static_cast<T**>(GetData()); }
  T* const* GetElements() const { return static_cast<T* const*>(GetData()); }
};
extern template class ZymReferenceArray<XContainer>;
extern template class ZymReferenceArray<IUnknown>;

// Container references.
class ZymContainerArray : public ZymReferenceArray<XContainer> {
 public:
  ZymArrayManager* GetManager() const override;

  // Whether an element's class is pClass or derives from it (null elements
  // are skipped), and the first such element.
  bool ContainsInstanceOfType(const ZymClass* pClass) const;
  XContainer* FindInstanceOfType(const ZymClass* pClass) const;
};

// Interface references.
class ZymInterfaceArray : public ZymReferenceArray<IUnknown> {
 public:
  ZymArrayManager* GetManager() const override;
};

// Shared strings; every allocated element holds a string, the empty string
// beyond the count.
class ZymStringArray : public ZymArray {
 public:
  ~ZymStringArray() override;
  ZymArray* NewStorage(uint32_t count, uint32_t size, bool bCopy) override;
  ZymArray* NewStorageRelease(uint32_t count, uint32_t size, bool bCopy) override;
  void Resize(uint32_t count, bool bFlag) override;
  ZymArrayManager* GetManager() const override;

  XString* GetElements() { return static_cast<XString*>(GetData()); }
};

// Allocates the arrays of one kind and keeps its two shared empty arrays.
class ZymArrayManager {
 public:
  constexpr ZymArrayManager() = default;
  ZymArrayManager(const ZymArrayManager&) = delete;
  ZymArrayManager& operator=(const ZymArrayManager&) = delete;
  virtual ~ZymArrayManager() = default;

  // An array of this manager's kind with room for the given bytes: count 0,
  // reference count 0, memory kind 0. Running out of memory stops the
  // program.
  virtual ZymArray* Alloc(uint32_t bytes, uint32_t reserved, uint16_t memoryKind);
  // The shared empty array of the memory kind (2: the "Mem2" one); null
  // outside the "MFImpl" module's life.
  virtual ZymArray* GetEmptyArray(uint16_t memoryKind = kZymMem_Default);
  // Returns an array's memory to the engine allocator.
  void Free(ZymArray* pArray);

  // The "MFImpl" module: makes and drops the shared empty arrays, each
  // with one permanent reference.
  void CreateEmptyArrays();
  void ReleaseEmptyArrays();

 protected:
  // Constructs an array of this manager's kind in raw memory.
  virtual ZymArray* Construct(void* pMemory);

 private:
  ZymArray* m_pEmpty = nullptr;
  ZymArray* m_pEmptyMem2 = nullptr;
};

class ZymContainerArrayManager : public ZymArrayManager {
 protected:
  ZymArray* Construct(void* pMemory) override;
};
class ZymStringArrayManager : public ZymArrayManager {
 protected:
  ZymArray* Construct(void* pMemory) override;
};
class ZymInterfaceArrayManager : public ZymArrayManager {
 protected:
  ZymArray* Construct(void* pMemory) override;
};

extern ZymArrayManager g_MFDataManager;
extern ZymContainerArrayManager g_MFCtrDataManager;
extern ZymStringArrayManager g_MFStrDataManager;
extern ZymInterfaceArrayManager g_MFIfaceDataManager;

// The manager of a kind, and the kind's shared empty array (an invariant
// violation while the empty arrays do not exist).
ZymArrayManager* ZymGetArrayManager(ZymArrayKind kind);
ZymArray* ZymGetEmptyArray(ZymArrayKind kind, uint16_t memoryKind = kZymMem_Default);

// The "MFImpl" module of the container unit.
ZRESULT ZymCreateEmptyArrays();
ZRESULT ZymReleaseEmptyArrays();

// Makes the array in the field private with the requested count and returns
// its elements (flags: ZymEditMFFlags). The previous count, when asked for,
// receives the count before the edit. The first form edits the array field
// at the offset in the container; the field id is not used.
void* ZymEditMF(XContainer* pContainer, uint32_t offset, uint32_t id, uint32_t size, uint32_t count, uint32_t flags,
                uint32_t* pPrevious);
void* ZymEditMF(ZymArray** ppField, uint32_t size, uint32_t count, uint32_t flags, uint32_t* pPrevious);
// The slow path: new storage when the array is shared or too small.
void* ZymDoEditMF(ZymArray** ppField, uint32_t count, uint32_t size, uint32_t flags);

// Container-reference array fields. Stored children gain a reference,
// removed and replaced ones lose theirs.
void ZymAppendMFCtr(XContainer* pContainer, uint32_t offset, uint32_t id, XContainer* pChild);
void ZymInsertMFCtr(XContainer* pContainer, uint32_t offset, uint32_t id, XContainer* const* ppChildren, uint32_t index,
                    uint32_t count);
void ZymRemoveMFCtr(XContainer* pContainer, uint32_t offset, uint32_t id, uint32_t index, uint32_t count);
void ZymSetMFCtr(XContainer* pContainer, uint32_t offset, uint32_t id, XContainer* pChild, uint32_t index);
void ZymAppendMFCtr(ZymArray** ppField, XContainer* pChild);
void ZymInsertMFCtr(ZymArray** ppField, XContainer* const* ppChildren, uint32_t index, uint32_t count);
void ZymRemoveMFCtr(ZymArray** ppField, uint32_t index, uint32_t count);
void ZymSetMFCtr(ZymArray** ppField, XContainer* pChild, uint32_t index);

// Stores a counted reference in a single container-reference field: the new
// value is stored, then referenced, then the old value released; null is
// allowed on both sides. The first form addresses the field by offset (the
// field id is not used).
template <class P, class T>
void ZymSet(XContainer* pOwner, T* pValue, uint32_t offset, uint32_t id) {
  (void)id;
  P* pField = reinterpret_cast<P*>(reinterpret_cast<char*>(pOwner) + offset);
  P pOld = *pField;
  *pField = pValue;
  if (pValue) pValue->AddRef();
  if (pOld) pOld->Release();
}
template <class T, class U>
void ZymSet(T*& rField, U* pValue) {
  T* pOld = rField;
  rField = pValue;
  if (pValue) pValue->AddRef();
  if (pOld) pOld->Release();
}

// The kind of array that holds elements of type T: pointers to classes are
// container references, XString strings, everything else plain bytes.
template <class T>
constexpr ZymArrayKind ZymArrayKindOf() {
  if constexpr (std::is_same_v<T, XString>)
    return kZymArrayKind_String;
  else if constexpr (std::is_pointer_v<T> && std::is_class_v<std::remove_pointer_t<T>>)
    return kZymArrayKind_Container;
  else
    return kZymArrayKind_Plain;
}

// An array field of a container: a pointer to its array, holding one
// reference and never null.
template <class T>
class ZymMF {
 public:
  static constexpr ZymArrayKind kKind = ZymArrayKindOf<T>();
  // Container arrays store XContainer pointers.
  using Element = std::conditional_t<kKind == kZymArrayKind_Container, XContainer*, T>;

  explicit ZymMF(uint16_t memoryKind = kZymMem_Default) : m_pArray(ZymGetEmptyArray(kKind, memoryKind)) {
    m_pArray->AddRef();
  }
  ~ZymMF() { m_pArray->Release(); }
  ZymMF(const ZymMF&) = delete;
  ZymMF& operator=(const ZymMF&) = delete;

  uint32_t GetCount() const { return m_pArray->GetCount(); }
  const Element* GetData() const { return static_cast<const Element*>(m_pArray->GetData()); }
  T operator[](uint32_t i) const {
    if constexpr (kKind == kZymArrayKind_Container)
      return static_cast<T>(GetData()[i]);
    else
      return GetData()[i];
  }
  ZymArray* GetArray() const { return m_pArray; }
  ZymArray** GetField() { return &m_pArray; }

  // Writable elements with the requested count (ZymEditMF). The slots of a
  // container array hold references: new slots are null, and whoever
  // stores a container in one adds a reference for it (the operations below
  // do that).
  Element* Edit(uint32_t count, uint32_t flags = 0, uint32_t* pPrevious = nullptr) {
    return static_cast<Element*>(ZymEditMF(&m_pArray, sizeof(Element), count, flags, pPrevious));
  }

  // Container arrays.
  void Append(T pChild) { ZymAppendMFCtr(&m_pArray, pChild); }
  void Insert(const T* ppChildren, uint32_t index, uint32_t count) {
    std::vector<XContainer*> children(ppChildren, ppChildren + count);
    ZymInsertMFCtr(&m_pArray, children.data(), index, count);
  }
  void Remove(uint32_t index, uint32_t count) { ZymRemoveMFCtr(&m_pArray, index, count); }
  void Set(uint32_t index, T pChild) { ZymSetMFCtr(&m_pArray, pChild, index); }

 private:
  ZymArray* m_pArray;
};
static_assert(sizeof(ZymMF<float>) == sizeof(ZymArray*), "an array field is one pointer");
