/*
 * Edits reference-counted arrays copy-on-write, each array being one heap block with a header and
 * the elements behind it. ZymEditMF returns the present elements when the field is the sole holder
 * and the count stays; otherwise ZymDoEditMF resizes in place or swaps in new storage through the
 * array's virtual methods. Those methods differ by kind, since references must be counted and
 * strings constructed, while plain elements are raw bytes. A new array has reference count 0, and
 * whoever stores it adds the first reference. ZymCreateEmptyArrays has to run before array fields
 * are constructed, because they start at its arrays.
 */
#include "XCtr/ZymArray.h"

#include <algorithm>
#include <new>

#include "XBase/ZymClass.h"
#include "XBase/ZymMemory.h"
#include "XCtr/XContainer.h"

ZymArrayManager g_MFDataManager;
ZymContainerArrayManager g_MFCtrDataManager;
ZymStringArrayManager g_MFStrDataManager;
ZymInterfaceArrayManager g_MFIfaceDataManager;

namespace {

// Element sizes of the owning kinds.
constexpr uint32_t kPointerSize = sizeof(void*);
constexpr uint32_t kStringSize = sizeof(XString);

// Bytes for count elements of size bytes; the product must fit the 32-bit
// capacity.
uint32_t StorageBytes(uint32_t count, uint32_t size) {
  // Multiplied in 64 bits so that the assertion sees the real size: 0x40000000 elements of 8 bytes
  // would wrap to 0 in 32 bits.
  uint64_t bytes = (uint64_t)count * size;
  ZYM_ASSERT(bytes <= 0xFFFFFFFFu);
  return (uint32_t)bytes;
}

uint32_t Min(uint32_t a, uint32_t b) { return a < b ? a : b; }

}  // namespace

// ---- ZymArray (plain bytes)

ZRESULT ZymArray::QueryInterface(const _GUID&, void** ppv) {
  if (ppv) *ppv = nullptr;
  return ZYM_E_NOTIMPL;
}

uint32_t ZymArray::AddRef() {
  ZYM_ASSERT(m_nRefCount != 0xFFFFFFFFu);
  return m_nRefCount++;
}

uint32_t ZymArray::Release() {
  ZYM_ASSERT(m_nRefCount != 0);
  uint32_t n = --m_nRefCount;
  if (n == 0) {
    // The manager is fetched first because GetManager is virtual and the object no longer exists
    // after the destructor call. The destructor ends the elements; the block itself goes back
    // through Free.
    ZymArrayManager* pManager = GetManager();
    this->~ZymArray();
    pManager->Free(this);
  }
  return n;
}

ZymArrayManager* ZymArray::GetManager() const { return &g_MFDataManager; }

// Gives the smallest power of two not below count, and 1 for 0: a count of 5 runs 1, 2, 4, 8. The
// assertion stops the shift before it could wrap to 0.
uint32_t ZymArray::GrownCount(uint32_t count) {
  if (count <= 1) return 1;
  uint32_t n = 1;
  while (n < count) {
    ZYM_ASSERT(n < 0x80000000u);
    n <<= 1;
  }
  return n;
}

ZymArray* ZymArray::NewStorage(uint32_t count, uint32_t size, bool bCopy) {
  // An array that owns storage and is not shared is growing: round up to a
  // power of two so that repeated appends copy O(log n) times.
  uint32_t allocated = (m_nRefCount <= 1 && m_nCapacity > 0) ? GrownCount(count) : count;
  uint32_t bytes = StorageBytes(allocated, size);
  ZymArray* pNew = GetManager()->Alloc(bytes, 0, m_nMemoryKind);
  pNew->m_nMemoryKind = m_nMemoryKind;
  pNew->m_nCount = count;
  // Copies by capacity and not by count, because a plain array does not record its element size.
  // Growing an unshared 16-byte array to 5 floats allocates 8 elements, 32 bytes: 16 are copied
  // and 16 zeroed, while the count is 5.
  uint32_t copied = bCopy ? Min(m_nCapacity, bytes) : 0;
  if (copied) std::memcpy(pNew->GetData(), GetData(), copied);
  // New bytes start as zero rather than as whatever the heap held.
  if (bytes > copied) std::memset(static_cast<char*>(pNew->GetData()) + copied, 0, bytes - copied);
  return pNew;
}

ZymArray* ZymArray::NewStorageRelease(uint32_t count, uint32_t size, bool bCopy) {
  ZymArray* pNew = NewStorage(count, size, bCopy);
  Release();
  return pNew;
}

void ZymArray::Resize(uint32_t count, bool) { m_nCount = count; }

// ---- ZymReferenceArray (container and interface references)

template <class T>
ZymReferenceArray<T>::~ZymReferenceArray() {
  T** pp = GetElements();
  for (uint32_t i = 0; i < m_nCount; ++i)
    if (pp[i]) pp[i]->Release();
}

// The copy takes its own reference to each element, so either array can be released first. The
// capacity is exactly count pointers, without the rounding of plain arrays.
template <class T>
ZymArray* ZymReferenceArray<T>::NewStorage(uint32_t count, uint32_t size, bool bCopy) {
  ZYM_ASSERT(size == kPointerSize);
  ZymReferenceArray* pNew =
      static_cast<ZymReferenceArray*>(GetManager()->Alloc(StorageBytes(count, kPointerSize), 0, m_nMemoryKind));
  pNew->m_nMemoryKind = m_nMemoryKind;
  pNew->m_nCount = count;
  T** pDst = pNew->GetElements();
  uint32_t copied = bCopy ? Min(count, m_nCount) : 0;
  for (uint32_t i = 0; i < copied; ++i) {
    pDst[i] = GetElements()[i];
    if (pDst[i]) pDst[i]->AddRef();
  }
  for (uint32_t i = copied; i < count; ++i) pDst[i] = nullptr;
  return pNew;
}

template <class T>
ZymArray* ZymReferenceArray<T>::NewStorageRelease(uint32_t count, uint32_t size, bool bCopy) {
  // Other holders still need their elements, so a shared array is copied with added references.
  // When nothing is to be kept, the new slots are null and Release gives up this holder's claim on
  // the old array.
  if (!bCopy || m_nRefCount > 1) {
    ZymArray* pNew = NewStorage(count, size, bCopy);
    Release();
    return pNew;
  }
  ZYM_ASSERT(size == kPointerSize);
  if (m_nCapacity / kPointerSize >= count) {
    Resize(count, false);
    return this;
  }
  // The only owner hands its references over to the new storage.
  ZymReferenceArray* pNew =
      static_cast<ZymReferenceArray*>(GetManager()->Alloc(StorageBytes(count, kPointerSize), 0, m_nMemoryKind));
  pNew->m_nMemoryKind = m_nMemoryKind;
  pNew->m_nCount = count;
  T** pDst = pNew->GetElements();
  T** pSrc = GetElements();
  uint32_t moved = Min(count, m_nCount);
  for (uint32_t i = 0; i < moved; ++i) {
    pDst[i] = pSrc[i];
    pSrc[i] = nullptr;
  }
  for (uint32_t i = moved; i < count; ++i) pDst[i] = nullptr;
  // The capacity was below count here, so every old element has moved. A count of 0 leaves the
  // destructor nothing to release, and the elements' reference counts never changed.
  m_nCount = 0;
  Release();
  return pNew;
}

template <class T>
void ZymReferenceArray<T>::Resize(uint32_t count, bool) {
  ZYM_ASSERT((uint64_t)count * kPointerSize <= m_nCapacity);
  T** pp = GetElements();
  for (uint32_t i = count; i < m_nCount; ++i) {
    // The slot is cleared before the release, so code that the release may run finds null here and
    // not a dying object.
    T* p = pp[i];
    pp[i] = nullptr;
    if (p) p->Release();
  }
  for (uint32_t i = m_nCount; i < count; ++i) pp[i] = nullptr;
  m_nCount = count;
}

template class ZymReferenceArray<XContainer>;
template class ZymReferenceArray<IUnknown>;

// ---- ZymContainerArray

ZymArrayManager* ZymContainerArray::GetManager() const { return &g_MFCtrDataManager; }

bool ZymContainerArray::ContainsInstanceOfType(const ZymClass* pClass) const {
  return FindInstanceOfType(pClass) != nullptr;
}

XContainer* ZymContainerArray::FindInstanceOfType(const ZymClass* pClass) const {
  XContainer* const* pp = GetElements();
  for (uint32_t i = 0; i < m_nCount; ++i)
    if (pp[i] && pp[i]->GetClass()->IsA(pClass)) return pp[i];
  return nullptr;
}

// ---- ZymInterfaceArray

ZymArrayManager* ZymInterfaceArray::GetManager() const { return &g_MFIfaceDataManager; }

// ---- ZymStringArray

ZymStringArray::~ZymStringArray() {
  // Every allocated element holds a string, the empty one beyond the count.
  XString* p = GetElements();
  // NewStorage constructs as many strings as the capacity holds and Resize destroys none, so the
  // whole capacity is destroyed whatever the count is.
  uint32_t allocated = m_nCapacity / kStringSize;
  for (uint32_t i = 0; i < allocated; ++i) p[i].~XString();
}

ZymArrayManager* ZymStringArray::GetManager() const { return &g_MFStrDataManager; }

ZymArray* ZymStringArray::NewStorage(uint32_t count, uint32_t size, bool bCopy) {
  ZYM_ASSERT(size == kStringSize);
  ZymStringArray* pNew =
      static_cast<ZymStringArray*>(GetManager()->Alloc(StorageBytes(count, kStringSize), 0, m_nMemoryKind));
  pNew->m_nMemoryKind = m_nMemoryKind;
  pNew->m_nCount = count;
  XString* pDst = pNew->GetElements();
  uint32_t copied = bCopy ? Min(count, m_nCount) : 0;
  for (uint32_t i = 0; i < copied; ++i) new (&pDst[i]) XString(GetElements()[i]);
  for (uint32_t i = copied; i < count; ++i) new (&pDst[i]) XString();
  return pNew;
}

ZymArray* ZymStringArray::NewStorageRelease(uint32_t count, uint32_t size, bool bCopy) {
  if (bCopy && m_nRefCount <= 1 && m_nCapacity / kStringSize >= count) {
    Resize(count, false);
    return this;
  }
  // Copied strings are shared with the old array, which releases its own.
  ZymArray* pNew = NewStorage(count, size, bCopy);
  Release();
  return pNew;
}

void ZymStringArray::Resize(uint32_t count, bool) {
  ZYM_ASSERT((uint64_t)count * kStringSize <= m_nCapacity);
  XString* p = GetElements();
  // Dropped elements become the empty string but stay constructed, which is why growing back
  // within the capacity needs no work.
  for (uint32_t i = count; i < m_nCount; ++i) p[i] = XString::Null;
  m_nCount = count;
}

// ---- Managers

ZymArray* ZymArrayManager::Construct(void* pMemory) { return new (pMemory) ZymArray; }
ZymArray* ZymContainerArrayManager::Construct(void* pMemory) { return new (pMemory) ZymContainerArray; }
ZymArray* ZymStringArrayManager::Construct(void* pMemory) { return new (pMemory) ZymStringArray; }
ZymArray* ZymInterfaceArrayManager::Construct(void* pMemory) { return new (pMemory) ZymInterfaceArray; }

ZymArray* ZymArrayManager::Alloc(uint32_t bytes, uint32_t, uint16_t) {
  void* p = zyMemAlloc((size_t)ZymArray::kHeaderSize + bytes, nullptr);
  // An edit cannot carry on without its storage.
  if (!p) zyMemOutOfResource(kOutOfMemory);
  ZYM_ASSERT(p != nullptr);
  // Construct is virtual, so this one Alloc yields each manager's own array class. Only the
  // capacity is set: the caller fills in elements, count and memory kind, and adds the first
  // reference.
  ZymArray* pArray = Construct(p);
  pArray->m_nCapacity = bytes;
  return pArray;
}

void ZymArrayManager::Free(ZymArray* pArray) { zyMemFree(pArray); }

ZymArray* ZymArrayManager::GetEmptyArray(uint16_t memoryKind) {
  return memoryKind == kZymMem_Mem2 ? m_pEmptyMem2 : m_pEmpty;
}

// The permanent reference plus that of a field makes at least 2, so ZymDoEditMF sees an empty
// array as shared and gives the field new storage instead of writing to it. The null checks make a
// repeated call do nothing.
void ZymArrayManager::CreateEmptyArrays() {
  if (!m_pEmpty) {
    m_pEmpty = Alloc(0, 0, kZymMem_Default);
    m_pEmpty->AddRef();
  }
  if (!m_pEmptyMem2) {
    m_pEmptyMem2 = Alloc(0, 0, kZymMem_Mem2);
    m_pEmptyMem2->m_nMemoryKind = kZymMem_Mem2;
    m_pEmptyMem2->AddRef();
  }
}

void ZymArrayManager::ReleaseEmptyArrays() {
  // Fields that still share an empty array keep it alive until they let go.
  ZymArray* p = m_pEmpty;
  ZymArray* p2 = m_pEmptyMem2;
  m_pEmpty = nullptr;
  m_pEmptyMem2 = nullptr;
  if (p) p->Release();
  if (p2) p2->Release();
}

ZymArrayManager* ZymGetArrayManager(ZymArrayKind kind) {
  switch (kind) {
    case kZymArrayKind_Container:
      return &g_MFCtrDataManager;
    case kZymArrayKind_String:
      return &g_MFStrDataManager;
    case kZymArrayKind_Interface:
      return &g_MFIfaceDataManager;
    case kZymArrayKind_Plain:
      break;
  }
  return &g_MFDataManager;
}

ZymArray* ZymGetEmptyArray(ZymArrayKind kind, uint16_t memoryKind) {
  ZymArray* p = ZymGetArrayManager(kind)->GetEmptyArray(memoryKind);
  // Array fields exist only while the container unit runs.
  ZYM_ASSERT(p != nullptr);
  return p;
}

ZRESULT ZymCreateEmptyArrays() {
  g_MFDataManager.CreateEmptyArrays();
  g_MFCtrDataManager.CreateEmptyArrays();
  g_MFStrDataManager.CreateEmptyArrays();
  g_MFIfaceDataManager.CreateEmptyArrays();
  return ZYM_OK;
}

ZRESULT ZymReleaseEmptyArrays() {
  g_MFDataManager.ReleaseEmptyArrays();
  g_MFCtrDataManager.ReleaseEmptyArrays();
  g_MFStrDataManager.ReleaseEmptyArrays();
  g_MFIfaceDataManager.ReleaseEmptyArrays();
  return ZYM_OK;
}

// ---- Editing

void* ZymDoEditMF(ZymArray** ppField, uint32_t count, uint32_t size, uint32_t flags) {
  ZymArray* a = *ppField;
  if (a->GetRefCount() > 1 || (uint64_t)a->GetCapacity() < (uint64_t)count * size) {
    // NewStorageRelease takes over the field's reference to a.
    ZymArray* b = a->NewStorageRelease(count, size, (flags & kZymEditMF_Discard) == 0);
    // New storage comes with reference count 0, so the field's reference is added here; an array
    // returned as itself still has the one it came with.
    if (b != a) b->AddRef();
    *ppField = b;
    a = b;
  } else {
    a->Resize(count, false);
    // The shared array is null once the empty arrays are released; the field then keeps its own
    // array with count 0.
    ZymArray* e = a->GetManager()->GetEmptyArray(a->GetMemoryKind());
    if (count == 0 && (flags & kZymEditMF_EmptyToShared) && e && a != e) {
      e->AddRef();
      *ppField = e;
      a->Release();
      a = e;
    }
  }
  a->IncrementEditCounter();
  return a->GetData();
}

void* ZymEditMF(ZymArray** ppField, uint32_t size, uint32_t count, uint32_t flags, uint32_t* pPrevious) {
  ZymArray* a = *ppField;
  ZYM_ASSERT(a != nullptr);
  uint32_t old = a->GetCount();
  if (pPrevious) *pPrevious = old;
  // The 64-bit sum keeps count plus old from wrapping. With 3 old elements, count 2 gives 5 when
  // relative, and 3 with only the no-shrink flag.
  uint64_t n = count;
  if (flags & kZymEditMF_Relative) n += old;
  if ((flags & kZymEditMF_NoShrink) && n < old) n = old;
  ZYM_ASSERT(n * size <= 0xFFFFFFFFu);
  // A shared array must not take this shortcut even at an equal count, as the caller may write to
  // the result.
  if (a->GetRefCount() == 1 && a->GetCount() == n) {
    a->IncrementEditCounter();
    return a->GetData();
  }
  return ZymDoEditMF(ppField, (uint32_t)n, size, flags);
}

void* ZymEditMF(XContainer* pContainer, uint32_t offset, uint32_t, uint32_t size, uint32_t count, uint32_t flags,
                uint32_t* pPrevious) {
  ZYM_ASSERT(pContainer != nullptr);
  return ZymEditMF(reinterpret_cast<ZymArray**>(reinterpret_cast<char*>(pContainer) + offset), size, count, flags,
                   pPrevious);
}

// ---- Container-reference arrays

namespace {

ZymArray** CtrField(XContainer* pContainer, uint32_t offset) {
  ZYM_ASSERT(pContainer != nullptr);
  return reinterpret_cast<ZymArray**>(reinterpret_cast<char*>(pContainer) + offset);
}

// The elements of a container array, made private first when shared.
XContainer** PrivateElements(ZymArray** ppField) {
  // A relative count of 0 keeps the elements and only splits off a private copy, which replaces
  // the array in the field.
  if ((*ppField)->GetRefCount() > 1) ZymEditMF(ppField, kPointerSize, 0, kZymEditMF_Relative, nullptr);
  return static_cast<XContainer**>((*ppField)->GetData());
}

}  // namespace

void ZymAppendMFCtr(ZymArray** ppField, XContainer* pChild) {
  ZYM_ASSERT(pChild != nullptr);
  uint32_t previous = 0;
  XContainer** pp = static_cast<XContainer**>(ZymEditMF(ppField, kPointerSize, 1, kZymEditMF_Relative, &previous));
  pp[previous] = pChild;
  pChild->AddRef();
}

void ZymInsertMFCtr(ZymArray** ppField, XContainer* const* ppChildren, uint32_t index, uint32_t count) {
  ZYM_ASSERT(index <= (*ppField)->GetCount());
  for (uint32_t i = 0; i < count; ++i) ZYM_ASSERT(ppChildren[i] != nullptr);
  uint32_t previous = 0;
  XContainer** pp = static_cast<XContainer**>(ZymEditMF(ppField, kPointerSize, count, kZymEditMF_Relative, &previous));
  // Shifts the tail from its end so that no unmoved reference is overwritten. With 3 children,
  // index 1 and count 2, slot 2 goes to 4 and slot 1 to 3; slots 1 and 2 are then filled. The
  // shift moves references without counting, so the stale pointers left behind are overwritten
  // without a release.
  for (uint32_t i = previous; i-- > index;) pp[i + count] = pp[i];
  for (uint32_t i = count; i-- > 0;) {
    pp[index + i] = ppChildren[i];
    ppChildren[i]->AddRef();
  }
}

void ZymRemoveMFCtr(ZymArray** ppField, uint32_t index, uint32_t count) {
  if (count == 0) return;
  uint32_t n = (*ppField)->GetCount();
  ZYM_ASSERT(index < n && (uint64_t)index + count <= n);
  XContainer** pp = PrivateElements(ppField);
  ZymContainerArray* a = static_cast<ZymContainerArray*>(*ppField);
  // Take the removed references out first, then close the gap and shrink.
  // A few removed references are kept on the stack, so that taking single
  // children out of a node (done for every released scene instance) does
  // not allocate.
  XContainer* few[8];
  std::vector<XContainer*> many;
  XContainer** removed = few;
  if (count <= 8) {
    std::copy(pp + index, pp + index + count, few);
  } else {
    many.assign(pp + index, pp + index + count);
    removed = many.data();
  }
  // With 5 children, index 1 and count 2, slots 3 and 4 move to 1 and 2 and are then nulled.
  // Without the nulls Resize would release references that have only moved.
  for (uint32_t i = index; i + count < n; ++i) pp[i] = pp[i + count];
  for (uint32_t i = n - count; i < n; ++i) pp[i] = nullptr;
  a->Resize(n - count, false);
  // Released last, when the array is already consistent, since a release may destroy the child and
  // run further code.
  for (uint32_t i = 0; i < count; ++i)
    if (removed[i]) removed[i]->Release();
}

void ZymSetMFCtr(ZymArray** ppField, XContainer* pChild, uint32_t index) {
  XContainer** pp = PrivateElements(ppField);
  ZYM_ASSERT(index < (*ppField)->GetCount());
  XContainer* pOld = pp[index];
  pp[index] = pChild;
  // Added before the old child is released, so setting the child already in the slot cannot drop
  // its last reference.
  if (pChild) pChild->AddRef();
  if (pOld) pOld->Release();
}

void ZymAppendMFCtr(XContainer* pContainer, uint32_t offset, uint32_t, XContainer* pChild) {
  ZymAppendMFCtr(CtrField(pContainer, offset), pChild);
}

void ZymInsertMFCtr(XContainer* pContainer, uint32_t offset, uint32_t, XContainer* const* ppChildren, uint32_t index,
                    uint32_t count) {
  ZymInsertMFCtr(CtrField(pContainer, offset), ppChildren, index, count);
}

void ZymRemoveMFCtr(XContainer* pContainer, uint32_t offset, uint32_t, uint32_t index, uint32_t count) {
  // Checked before CtrField, so removing nothing does not need a container.
  if (count == 0) return;
  ZymRemoveMFCtr(CtrField(pContainer, offset), index, count);
}

void ZymSetMFCtr(XContainer* pContainer, uint32_t offset, uint32_t, XContainer* pChild, uint32_t index) {
  ZymSetMFCtr(CtrField(pContainer, offset), pChild, index);
}
