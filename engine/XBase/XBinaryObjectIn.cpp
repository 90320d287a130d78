#include "XBase/XBinaryObjectIn.h"

#include <algorithm>
#include <bit>
#include <new>

#include "XBase/Vezed.h"
#include "XBase/XBaseUnit.h"
#include "XBase/XLogContext.h"
#include "XBase/XTextStream.h"
#include "XBase/ZymMemory.h"
#include "XBase/ZymSingletonClass.h"

ZYM_DEFINE_CLASS(XBinaryObjectIn, XBinaryObjectIn, XBase, kCategory_Object, 0xA2337F1F, 0x7DCA, 0x4C21, 0x8FB8,
                 0x4B4BC7526924);
ZYM_INTERFACE_MAP(XBinaryObjectIn, ZYM_INTERFACE(IXObjectInputStream));

using namespace BinaryObjectStream;

namespace {

// A string handed out this often gets a fresh buffer of its own for the
// next readers, so that no text buffer's 16-bit count can overflow however
// often an archive names the string.
constexpr uint32_t kStringShareLimit = 0x4000;
// Large reads go to the stream in pieces of at most this size.
constexpr uint32_t kReadPiece = 0x10000;

// The tables and the input block of the last archive read, kept for the
// next one (readers come and go with every load): reading archive after
// archive then takes no large blocks from the heap, whose large requests
// first sweep up every small block freed since the last one. Tables beyond
// a limit are not kept. The spares are never destroyed, so that a reader
// that goes late in the program's end still finds them.
struct SpareTables {
  static constexpr size_t kMostBytes = 8u << 20;
  std::vector<IXSerializable*> m_objects;
  std::vector<char> m_chars;
  std::vector<uint32_t> m_offsets;
  std::vector<XString> m_strings;
  uint8_t* m_pInput = nullptr;
};

SpareTables& Spares() {
  alignas(SpareTables) static unsigned char s_storage[sizeof(SpareTables)];
  static SpareTables* s_pSpares = ::new (s_storage) SpareTables();
  return *s_pSpares;
}

// Hands an emptied table to the spares when it is larger than theirs and
// within the limit, or takes theirs when it has none; the other is freed.
template <class T>
void KeepLarger(std::vector<T>& table, std::vector<T>& spare) {
  table.clear();
  if (table.capacity() * sizeof(T) > SpareTables::kMostBytes) {
    std::vector<T>().swap(table);
    return;
  }
  if (table.capacity() > spare.capacity()) table.swap(spare);
  std::vector<T>().swap(table);
}

template <class T>
void TakeSpare(std::vector<T>& table, std::vector<T>& spare) {
  if (table.capacity() == 0) table.swap(spare);
}

void SwapValues(void* pValues, uint32_t count, uint32_t width) {
  if (std::endian::native == std::endian::little || width == 1) return;
  uint8_t* p = static_cast<uint8_t*>(pValues);
  for (uint32_t i = 0; i < count; ++i, p += width) std::reverse(p, p + width);
}

}  // namespace

XBinaryObjectIn::XBinaryObjectIn() = default;

XBinaryObjectIn::~XBinaryObjectIn() {
  EndArchive();
  SpareTables& spares = Spares();
  if (!spares.m_pInput) {
    spares.m_pInput = m_pInput;
  } else if (m_pInput) {
    zyMemFree(m_pInput);
  }
}

ZRESULT XBinaryObjectIn::AttachStream(IXStream* pStream) {
  if (m_nState != kStateIdle) return ZYM_E_FAIL;
  m_pStream = pStream;
  return ZYM_OK;
}

ZRESULT XBinaryObjectIn::BeginSection(const char*, uint32_t) { return ZYM_OK; }
ZRESULT XBinaryObjectIn::EndSection(const char*) { return ZYM_OK; }
ZRESULT XBinaryObjectIn::SetHook(IXObjectInputHook* pHook) {
  m_pHook = pHook;
  return ZYM_OK;
}
ZRESULT XBinaryObjectIn::SetResolver(IXTypeResolver* pResolver) {
  m_pResolver = pResolver;
  return ZYM_OK;
}

ZRESULT XBinaryObjectIn::RegisterValidation(IUnknown* pObject, XValidationCallback pCallback, int32_t priority) {
  if (!pCallback) return ZYM_E_POINTER;
  m_validations.push_back({pObject, pCallback, priority});
  return ZYM_OK;
}

uint8_t XBinaryObjectIn::GetTypeVersion(const ZymClass* pClass) {
  if (!pClass) return 0;
  if (const _GUID* pGuid = pClass->GetGuid()) {
    for (const TypeEntry& entry : m_types)
      if (entry.GetClassGuid() == *pGuid) return entry.GetVersion();
  }
  return (uint8_t)pClass->GetVersion();
}

// ---- raw input

ZRESULT XBinaryObjectIn::Need(uint64_t count) const { return count <= m_nRemaining ? ZYM_OK : ZYM_E_ENDOFSTREAM; }

ZRESULT XBinaryObjectIn::Refill(uint32_t count) {
  if (!m_pInput) {
    m_pInput = Spares().m_pInput;
    Spares().m_pInput = nullptr;
  }
  if (!m_pInput) {
    m_pInput = static_cast<uint8_t*>(zyMemAlloc(kInputBlockSize, nullptr));
    if (!m_pInput) return ZYM_E_FAIL;
    m_pCursor = m_pLimit = m_pInput;
  }
  // The unread bytes move to the front; the block then takes what the
  // archive has left, up to its size.
  uint32_t have = Buffered();
  if (have != 0 && m_pCursor != m_pInput) std::memmove(m_pInput, m_pCursor, have);
  m_pCursor = m_pInput;
  m_pLimit = m_pInput + have;
  uint32_t want = m_nRemaining < kInputBlockSize ? m_nRemaining : kInputBlockSize;
  // Every pass delivers at least one byte, or ends the loop.
  while (have < count) {
    uint32_t done = 0;
    ZRESULT r = m_pStream->Read(m_pInput + have, want - have, &done);
    if (done > want - have) done = 0;
    have += done;
    m_pLimit = m_pInput + have;
    if (r < 0 && have < count) return r;
    if (done == 0 && have < count) {
      // The stream holds less than it claimed.
      m_nRemaining = 0;
      m_pLimit = m_pCursor;
      return ZYM_E_ENDOFSTREAM;
    }
  }
  return ZYM_OK;
}

ZRESULT XBinaryObjectIn::ReadExactSlow(void* pBuffer, uint32_t count) {
  ZRESULT r = Need(count);
  if (r < 0) return r;
  uint8_t* pOut = static_cast<uint8_t*>(pBuffer);
  uint32_t have = Buffered();
  if (count >= kInputBlockSize) {
    // A large read: what the block holds, then the rest straight from the
    // stream into the caller's memory.
    if (have != 0) std::memcpy(pOut, m_pCursor, have);
    m_pCursor = m_pLimit;
    m_nRemaining -= have;
    pOut += have;
    count -= have;
    while (count > 0) {
      uint32_t done = 0;
      r = m_pStream->Read(pOut, count, &done);
      if (done > count) done = 0;
      m_nRemaining -= done;
      pOut += done;
      count -= done;
      if (r < 0 && count > 0) return r;
      if (done == 0 && count > 0) {
        m_nRemaining = 0;
        return ZYM_E_ENDOFSTREAM;
      }
    }
    return ZYM_OK;
  }
  r = Refill(count);
  if (r < 0) return r;
  std::memcpy(pOut, m_pCursor, count);
  m_pCursor += count;
  m_nRemaining -= count;
  return ZYM_OK;
}

void XBinaryObjectIn::ReturnUnused() {
  uint32_t have = Buffered();
  m_pCursor = m_pLimit = m_pInput;
  m_bMapped = false;
  if (have != 0 && m_pStream) m_pStream->Seek(-(int32_t)have, kXSeekCur, nullptr);
}

void XBinaryObjectIn::MapStream() {
  // The block must be able to go back to the stream in one relative seek.
  if (m_nRemaining == 0 || m_nRemaining > 0x7FFFFFFFu) return;
  void* pv = nullptr;
  if (m_pStream->QueryInterface(IID_IXMemoryMappedStream, &pv) < 0 || !pv) return;
  IXMemoryMappedStream* pMapped = static_cast<IXMemoryMappedStream*>(pv);
  XMemoryMappedFileData map = {};
  ZRESULT r = pMapped->GetMapData(&map);
  pMapped->Release();
  uint32_t position = 0;
  if (r < 0 || !map.m_pData || m_pStream->Seek(0, kXSeekCur, &position) < 0) return;
  // The bytes the stream says are left must lie in its memory.
  if (position > map.m_nCapacity || m_nRemaining > map.m_nCapacity - position) return;
  // The stream stands at the archive's end as if the block had taken it
  // all; what is not used goes back at the end.
  if (m_pStream->Seek((int32_t)m_nRemaining, kXSeekCur, nullptr) < 0) return;
  m_pCursor = static_cast<const uint8_t*>(map.m_pData) + position;
  m_pLimit = m_pCursor + m_nRemaining;
  m_bMapped = true;
}

template <class T>
ZRESULT XBinaryObjectIn::ReadInto(std::vector<T>& out, uint32_t count) {
  ZRESULT r = Need((uint64_t)count * sizeof(T));
  if (r < 0) return r;
  out.clear();
  constexpr uint32_t kPiece = kReadPiece / sizeof(T);
  while (count > 0) {
    uint32_t piece = count < kPiece ? count : kPiece;
    size_t at = out.size();
    out.resize(at + piece);
    r = ReadExact(out.data() + at, piece * (uint32_t)sizeof(T));
    if (r < 0) return r;
    count -= piece;
  }
  return ZYM_OK;
}

ZRESULT XBinaryObjectIn::Skip(uint64_t count) {
  ZRESULT r = Need(count);
  if (r < 0) return r;
  uint32_t have = Buffered();
  if (count <= have) {
    m_pCursor += count;
    m_nRemaining -= (uint32_t)count;
    return ZYM_OK;
  }
  // Past the block: the stream moves on from its end.
  m_pCursor = m_pLimit;
  m_nRemaining -= have;
  uint64_t left = count - have;
  while (left > 0) {
    uint32_t piece = left > 0x7FFFFFFFu ? 0x7FFFFFFFu : (uint32_t)left;
    r = m_pStream->Seek((int32_t)piece, kXSeekCur, nullptr);
    if (r < 0) return r;
    m_nRemaining -= piece;
    left -= piece;
  }
  return ZYM_OK;
}

ZRESULT XBinaryObjectIn::ReadVarintSlow(uint32_t& value) {
  value = 0;
  if (Buffered() >= kMaxVarintBytes) {
    // All the bytes it may take are at hand.
    const uint8_t* p = m_pCursor;
    for (uint32_t i = 0; i < kMaxVarintBytes; ++i) {
      uint8_t b = p[i];
      if (i == kMaxVarintBytes - 1 && (b & 0xF0)) {
        m_pCursor += i + 1;
        m_nRemaining -= i + 1;
        return ZYM_E_FAIL;
      }
      value |= (uint32_t)(b & 0x7F) << (7 * i);
      if (!(b & 0x80)) {
        m_pCursor += i + 1;
        m_nRemaining -= i + 1;
        return ZYM_OK;
      }
    }
  }
  for (uint32_t i = 0; i < kMaxVarintBytes; ++i) {
    uint8_t b;
    ZRESULT r = ReadExact(&b, 1);
    if (r < 0) return r;
    // The fifth byte carries the top four bits; anything above them would
    // not fit in 32 bits.
    if (i == kMaxVarintBytes - 1 && (b & 0xF0)) return ZYM_E_FAIL;
    value |= (uint32_t)(b & 0x7F) << (7 * i);
    if (!(b & 0x80)) return ZYM_OK;
  }
  return ZYM_E_FAIL;
}

ZRESULT XBinaryObjectIn::ReadValues(void* pValues, uint32_t count, uint32_t width) {
  uint64_t total = (uint64_t)count * width;
  if (pValues && total <= Buffered()) {
    // All of them in the block: the common case of a field or a short
    // array.
    std::memcpy(pValues, m_pCursor, (size_t)total);
    m_pCursor += total;
    m_nRemaining -= (uint32_t)total;
    SwapValues(pValues, count, width);
    return ZYM_OK;
  }
  ZRESULT r = Need(total);
  if (r < 0) return r;
  if (!pValues) return Skip(total);
  uint8_t* p = static_cast<uint8_t*>(pValues);
  for (uint64_t left = total; left > 0;) {
    uint32_t piece = left > 0x40000000u ? 0x40000000u : (uint32_t)left;
    r = ReadExact(p, piece);
    if (r < 0) return r;
    p += piece;
    left -= piece;
  }
  SwapValues(pValues, count, width);
  return ZYM_OK;
}

ZRESULT XBinaryObjectIn::ReadString(XString* pValue) {
  uint32_t number;
  ZRESULT r = ReadVarint(number);
  if (r < 0) return r;
  if (number >= m_strings.size()) return ZYM_E_FAIL;
  if (!pValue) return ZYM_OK;
  XString& text = m_strings[number];
  if (text.IsNullRep() || text.GetRefCount() >= kStringShareLimit) {
    // First use of the string, or its buffer is shared as often as a count
    // may go: give it a buffer of its own.
    const char* p = m_pChars + GetU32(m_pOffsets + (size_t)number * 4);
    text.Set(p, (uint32_t)std::strlen(p));
  }
  *pValue = text;
  return ZYM_OK;
}

// ---- objects

ZRESULT XBinaryObjectIn::ReadObject(IXSerializable** ppSlot, const char*) {
  if (m_nState == kStateIdle) {
    ZRESULT r = ReadArchive(ppSlot);
    ReturnUnused();
    return r;
  }
  if (m_nState != kStateReading) return ZYM_E_FAIL;
  return ReadReference(ppSlot);
}

ZRESULT XBinaryObjectIn::ReadObjects(IXSerializable** ppSlots, uint32_t count, const char* pName) {
  // Every reference takes at least one byte.
  ZRESULT r = Need(count);
  if (r < 0) return r;
  if (m_nState == kStateReading) {
    for (uint32_t i = 0; i < count; ++i) {
      r = ReadReference(ppSlots ? &ppSlots[i] : nullptr);
      if (r < 0) return r;
    }
    return ZYM_OK;
  }
  for (uint32_t i = 0; i < count; ++i) {
    r = ReadObject(ppSlots ? &ppSlots[i] : nullptr, pName);
    if (r < 0) return r;
  }
  return ZYM_OK;
}

ZRESULT XBinaryObjectIn::ReadObject(void** ppSlot, const _GUID& iid, const char* pName) {
  if (!ppSlot) return ReadObject(static_cast<IXSerializable**>(nullptr), pName);
  IXSerializable* pObject = nullptr;
  ZRESULT r = ReadObject(&pObject, pName);
  if (r < 0) return r;
  // A typed reference must name an object.
  if (!pObject) return ZYM_E_FAIL;
  void* pInterface = nullptr;
  r = pObject->QueryInterface(iid, &pInterface);
  pObject->Release();
  if (r < 0) return r;
  IUnknown* pOld = static_cast<IUnknown*>(*ppSlot);
  *ppSlot = pInterface;
  if (pOld) pOld->Release();
  return r;
}

// ---- the archive

ZRESULT XBinaryObjectIn::ReadArchive(IXSerializable** ppOut) {
  if (!ppOut) return ZYM_E_POINTER;
  *ppOut = nullptr;
  EndArchive();
  m_nState = kStateReading;
  if (!m_pStream) return ZYM_E_POINTER;

  // The bytes this archive may take: from the position to the stream's end.
  uint32_t position = 0;
  ZRESULT r = m_pStream->Seek(0, kXSeekCur, &position);
  if (r < 0) return r;
  XStreamStats stats = {};
  r = m_pStream->Stat(&stats);
  if (r < 0) return r;
  m_nRemaining = stats.m_nSize > position ? stats.m_nSize - position : 0;
  m_types.clear();
  SpareTables& spares = Spares();
  TakeSpare(m_objects, spares.m_objects);
  TakeSpare(m_chars, spares.m_chars);
  TakeSpare(m_offsets, spares.m_offsets);
  TakeSpare(m_strings, spares.m_strings);
  MapStream();

  r = ReadArchiveHeader();
  if (r < 0) {
    g_Global_LogContext.Message() << "Bad archive header!\n";
    return r;
  }
  r = ReadTypeEntries();
  if (r >= 0) r = ReadGuidBlock();
  if (r >= 0) r = ReadSchemaBlock();
  if (r >= 0) r = ReadStringBlock();
  if (r < 0) {
    EndArchive();
    return r;
  }
  ReadMfieldBlock();

  r = CreateObjects();
  if (r < 0) {
    EndArchive();
    return r;
  }

  uint32_t root = GetU32(m_header + kHeaderRoot);
  IXSerializable* pRoot = m_objects[root];
  pRoot->AddRef();
  *ppOut = pRoot;

  constexpr uint32_t kAhead = 4;
  for (uint32_t n = 1; n < m_objects.size(); ++n) {
    // Every object was made before any is read: in a large archive the
    // next ones have left the cache by now, so they are fetched while this
    // one reads.
    if (n + kAhead < m_objects.size()) {
      const char* pAhead = reinterpret_cast<const char*>(m_objects[n + kAhead]);
      __builtin_prefetch(pAhead, 1);
      __builtin_prefetch(pAhead + 64, 1);
    }
    IXSerializable* pObject = m_objects[n];
    r = pObject->Read(this);
    if (r < 0) {
      // A half-read graph is of no use to anybody: the caller gets none.
      *ppOut = nullptr;
      pRoot->Release();
      EndArchive();
      return r;
    }
    if (m_pHook) m_pHook->RecordInstance(n, pObject);
  }

  m_nState = kStateValidating;
  RunValidations();
  EndArchive();
  m_nState = kStateIdle;
  return ZYM_OK;
}

ZRESULT XBinaryObjectIn::CreateObjects() {
  uint32_t count = GetU32(m_header + kHeaderObjectCount);
  uint32_t root = GetU32(m_header + kHeaderRoot);
  uint64_t sum = 0;
  for (const TypeEntry& entry : m_types) sum += entry.GetCount();
  // The TYPE records must number exactly the objects of the header, the
  // root must be one of them, and every object but the root is named by
  // at least one reference of at least one byte.
  if (sum != count || root == 0 || root > count || count - 1 > m_nRemaining || count > 0x7FFFFFFFu) return ZYM_E_FAIL;
  // The stream's claimed size is not trusted either: the last byte those
  // references need must really be there before objects are made for them.
  // Bytes in the block are there; the stream stands at the block's end.
  if (count > 1 && count - 2 >= Buffered()) {
    uint32_t ahead = count - 2 - Buffered();
    ZRESULT r = m_pStream->Seek((int32_t)ahead, kXSeekCur, nullptr);
    if (r < 0) return r;
    uint8_t b;
    uint32_t done = 0;
    r = m_pStream->Read(&b, 1, &done);
    if (r >= 0 && done != 1) r = ZYM_E_ENDOFSTREAM;
    ZRESULT back = m_pStream->Seek(-(int32_t)(ahead + done), kXSeekCur, nullptr);
    if (r < 0) return r;
    if (back < 0) return back;
  }

  ZymPtr<IVezed> pVezed(ZymGetVezed());
  m_objects.assign((size_t)count + 1, nullptr);
  uint32_t next = 1;
  for (const TypeEntry& entry : m_types) {
    uint32_t n = entry.GetCount();
    if (n == 0) continue;
    _GUID guid = entry.GetClassGuid();
    // Classes that cannot be made from an archive: no factory (creating one
    // is an invariant violation), or singletons (a process-wide manager
    // must not come into being because a file names it).
    ZymClass* pClass = pVezed->FindClass(guid);
    bool bUsable = !pClass || (pClass->GetFactory() && pClass->GetCategory() != kCategory_Singleton &&
                               !dynamic_cast<ZymSingletonClass*>(pClass));
    IUnknown* pFirst = bUsable ? pVezed->CreateInstance(guid) : nullptr;
    IXSerializable* pObject = nullptr;
    if (pFirst) {
      void* pv = nullptr;
      if (pFirst->QueryInterface(IID_IXSerializable, &pv) >= 0) pObject = static_cast<IXSerializable*>(pv);
      // Nobody holds the new object: one reference taken and dropped
      // destroys it when it is of no use.
      pFirst->AddRef();
      pFirst->Release();
    }
    ZymClass* pObjectClass = pObject ? pObject->GetClass() : nullptr;
    if (!pObject || !pObjectClass || (n > 1 && !pObjectClass->GetFactory())) {
      if (pObject) pObject->Release();
      char name[33];
      entry.GetName(name);
      g_Global_LogContext.Error() << "Unable to find class: " << name << "\r\n";
      return ZYM_E_FAIL;
    }
    m_objects[next++] = pObject;
    // Interface maps are tables of offsets: once two further objects of the
    // class have answered with the same offset, the rest take it without
    // asking.
    ptrdiff_t offset = 0;
    uint32_t answers = 0;
    for (uint32_t i = 1; i < n; ++i) {
      IUnknown* pNew = pObjectClass->_CreateInstance();
      IXSerializable* pSame = nullptr;
      if (pNew && answers == 2) {
        pSame = reinterpret_cast<IXSerializable*>(reinterpret_cast<char*>(pNew) + offset);
        pSame->AddRef();
      } else if (pNew) {
        void* pv = nullptr;
        if (pNew->QueryInterface(IID_IXSerializable, &pv) >= 0) pSame = static_cast<IXSerializable*>(pv);
        pNew->AddRef();
        pNew->Release();
        if (pSame) {
          ptrdiff_t at = reinterpret_cast<char*>(pSame) - reinterpret_cast<char*>(pNew);
          answers = answers == 0 || at != offset ? 1 : 2;
          offset = at;
        }
      }
      if (!pSame) return ZYM_E_FAIL;
      m_objects[next++] = pSame;
    }
  }
  m_nReferenceBound = next;
  return ZYM_OK;
}

void XBinaryObjectIn::RunValidations() {
  // Highest priority first, registration order among equals.
  std::stable_sort(m_validations.begin(), m_validations.end(),
                   [](const ValidateEntry& a, const ValidateEntry& b) { return a.m_nPriority > b.m_nPriority; });
  // Entries registered while the callbacks run are dropped with the rest.
  size_t count = m_validations.size();
  for (size_t i = 0; i < count; ++i) {
    ValidateEntry entry = m_validations[i];
    entry.m_pCallback(entry.m_pObject, this);
  }
  m_validations.clear();
}

void XBinaryObjectIn::EndArchive() {
  m_validations.clear();
  m_nReferenceBound = 0;
  std::vector<IXSerializable*> objects;
  objects.swap(m_objects);
  for (IXSerializable* pObject : objects)
    if (pObject) pObject->Release();
  SpareTables& spares = Spares();
  KeepLarger(objects, spares.m_objects);
  KeepLarger(m_strings, spares.m_strings);
  KeepLarger(m_chars, spares.m_chars);
  KeepLarger(m_offsets, spares.m_offsets);
  m_pChars = nullptr;
  m_pOffsets = nullptr;
}

// ---- sections

ZRESULT XBinaryObjectIn::ReadArchiveHeader() {
  ZRESULT r = ReadExact(m_header, kHeaderSize);
  if (r < 0) return r;
  if (std::memcmp(m_header + kHeaderMagic, "MOIK", 4) != 0) {
    g_Global_LogContext.Message() << "Bad magic!\n";
    return ZYM_E_FAIL;
  }
  if (GetU32(m_header + kHeaderVersion) > kVersion) {
    g_Global_LogContext.Message() << "Bad version!\n";
    return ZYM_E_FAIL;
  }
  return ZYM_OK;
}

ZRESULT XBinaryObjectIn::ReadTypeEntries() {
  uint32_t count = GetU32(m_header + kHeaderTypeCount);
  ZRESULT r = Need((uint64_t)count * kTypeEntrySize);
  if (r < 0) return r;
  std::vector<uint8_t> bytes;
  r = ReadInto(bytes, count * kTypeEntrySize);
  if (r < 0) return r;
  m_types.resize(count);
  for (uint32_t i = 0; i < count; ++i)
    std::memcpy(m_types[i].m_bytes, bytes.data() + i * kTypeEntrySize, kTypeEntrySize);
  return ZYM_OK;
}

ZRESULT XBinaryObjectIn::ReadGuidBlock() {
  if (GetU32(m_header + kHeaderVersion) < kVersion) return ZYM_OK;
  uint8_t head[kGuidHeadSize];
  ZRESULT r = ReadExact(head, sizeof(head));
  if (r < 0) return r;
  if (std::memcmp(head, "GUID", 4) != 0) return ZYM_E_FAIL;
  return Skip((uint64_t)GetU32(head + 4) * kGuidSize);
}

ZRESULT XBinaryObjectIn::ReadSchemaBlock() {
  uint8_t head[kSchemaHeadSize];
  ZRESULT r = ReadExact(head, sizeof(head));
  if (r < 0) return r;
  if (std::memcmp(head, "SCHM", 4) != 0) return ZYM_E_FAIL;
  return Skip(GetU32(head + 8));
}

ZRESULT XBinaryObjectIn::ReadStringBlock() {
  uint8_t head[kStringHeadSize];
  ZRESULT r = ReadExact(head, sizeof(head));
  if (r < 0) return r;
  if (std::memcmp(head, "STRS", 4) != 0) return ZYM_E_FAIL;
  uint32_t count = GetU32(head + 4);
  uint32_t size = GetU32(head + 8);
  r = Need((uint64_t)count * 4 + size);
  if (r < 0) return r;

  if (m_bMapped) {
    // The archive lies in memory: the tables are read where they are.
    m_pOffsets = m_pCursor;
    m_pChars = reinterpret_cast<const char*>(m_pCursor + (size_t)count * 4);
    m_pCursor += (size_t)count * 4 + size;
    m_nRemaining -= count * 4 + size;
  } else {
    // The offsets and the characters go straight to their tables.
    r = ReadInto(m_offsets, count);
    if (r < 0) return r;
    r = ReadInto(m_chars, size);
    if (r < 0) return r;
    m_pOffsets = reinterpret_cast<const uint8_t*>(m_offsets.data());
    m_pChars = m_chars.data();
  }
  m_strings.clear();
  m_strings.resize(count);

  // Every string must start at the beginning of the character data or
  // right after a NUL, and end with a NUL inside it: then strings never
  // overlap and none runs past the data.
  const char* pChars = m_pChars;
  if (count > 0 && (size == 0 || pChars[size - 1] != 0)) return ZYM_E_FAIL;
  for (uint32_t i = 0; i < count; ++i) {
    uint32_t offset = GetU32(m_pOffsets + (size_t)i * 4);
    if (offset >= size || (offset > 0 && pChars[offset - 1] != 0)) return ZYM_E_FAIL;
  }
  // No run of characters between NULs is longer than a string may be: each
  // stretch of that many characters and one more holds a NUL, and the next
  // stretch starts after the last NUL of the one before.
  const char* p = pChars;
  const char* pEnd = p + size;
  while ((size_t)(pEnd - p) > XString::kMaxLength) {
    const void* pNul = memrchr(p, 0, (size_t)XString::kMaxLength + 1);
    if (!pNul) return ZYM_E_FAIL;
    p = static_cast<const char*>(pNul) + 1;
  }
  return ZYM_OK;
}

ZRESULT XBinaryObjectIn::ReadMfieldBlock() { return ZYM_E_NOTIMPL; }

// ---- values

ZRESULT XBinaryObjectIn::Read(bool& value, const char*) {
  uint8_t b;
  ZRESULT r = ReadExact(&b, 1);
  if (r < 0) return r;
  value = b != 0;
  return ZYM_OK;
}

ZRESULT XBinaryObjectIn::Read(bool* pValues, uint32_t count, const char*) {
  ZRESULT r = Need(count);
  if (r < 0) return r;
  if (!pValues) return Skip(count);
  uint8_t buffer[4096];
  while (count > 0) {
    uint32_t n = count < sizeof(buffer) ? count : (uint32_t)sizeof(buffer);
    r = ReadExact(buffer, n);
    if (r < 0) return r;
    for (uint32_t i = 0; i < n; ++i) pValues[i] = buffer[i] != 0;
    pValues += n;
    count -= n;
  }
  return ZYM_OK;
}

#define ZYM_BINARY_READ_(T)                                                \
  ZRESULT XBinaryObjectIn::Read(T* pValues, uint32_t count, const char*) { \
    return ReadValues(pValues, count, sizeof(T));                          \
  }                                                                        \
  ZRESULT XBinaryObjectIn::Read(T& value, const char*) {                   \
    if (sizeof(T) <= Buffered()) {                                         \
      std::memcpy(&value, m_pCursor, sizeof(T));                           \
      m_pCursor += sizeof(T);                                              \
      m_nRemaining -= (uint32_t)sizeof(T);                                 \
      SwapValues(&value, 1, sizeof(T));                                    \
      return ZYM_OK;                                                       \
    }                                                                      \
    return ReadValues(&value, 1, sizeof(T));                               \
  }
ZYM_BINARY_READ_(int8_t)
ZYM_BINARY_READ_(uint8_t)
ZYM_BINARY_READ_(int16_t)
ZYM_BINARY_READ_(uint16_t)
ZYM_BINARY_READ_(int32_t)
ZYM_BINARY_READ_(uint32_t)
ZYM_BINARY_READ_(int64_t)
ZYM_BINARY_READ_(uint64_t)
ZYM_BINARY_READ_(float)
ZYM_BINARY_READ_(double)
#undef ZYM_BINARY_READ_

ZRESULT XBinaryObjectIn::Read(XString* pValues, uint32_t count, const char*) {
  ZRESULT r = Need(count);
  if (r < 0) return r;
  for (uint32_t i = 0; i < count; ++i) {
    r = ReadString(pValues ? &pValues[i] : nullptr);
    if (r < 0) return r;
  }
  return ZYM_OK;
}
ZRESULT XBinaryObjectIn::Read(XString& value, const char*) { return ReadString(&value); }

ZRESULT XBinaryObjectIn::Read(_GUID* pValues, uint32_t count, const char*) {
  ZRESULT r = Need((uint64_t)count * kGuidSize);
  if (r < 0) return r;
  if (!pValues) return Skip((uint64_t)count * kGuidSize);
  for (uint32_t i = 0; i < count; ++i) {
    uint8_t bytes[kGuidSize];
    r = ReadExact(bytes, sizeof(bytes));
    if (r < 0) return r;
    pValues[i] = GetGuid(bytes);
  }
  return ZYM_OK;
}
ZRESULT XBinaryObjectIn::Read(_GUID& value, const char* pName) { return Read(&value, 1, pName); }

ZRESULT XBinaryObjectIn::ReadEnum(uint32_t* pValues, uint32_t count, const char* const*, const char*) {
  return ReadValues(pValues, count, sizeof(uint32_t));
}
ZRESULT XBinaryObjectIn::ReadEnum(uint32_t& value, const char* const*, const char*) {
  return ReadValues(&value, 1, sizeof(uint32_t));
}

ZRESULT XBinaryObjectIn::ReadBytes(uint8_t* pBytes, uint32_t count, const char*) {
  return ReadValues(pBytes, count, 1);
}

ZRESULT XBinaryObjectIn::ReadObjectTag(const uint8_t* pTag, uint32_t length, const char*) {
  if (length <= Buffered()) {
    // Compared where it lies in the block.
    const uint8_t* p = m_pCursor;
    m_pCursor += length;
    m_nRemaining -= length;
    for (uint32_t i = 0; i < length; ++i)
      if (p[i] != pTag[i]) return ZYM_E_FAIL;
    return ZYM_OK;
  }
  return ReadObjectTagSlow(pTag, length);
}

ZRESULT XBinaryObjectIn::ReadObjectTagSlow(const uint8_t* pTag, uint32_t length) {
  ZRESULT r = Need(length);
  if (r < 0) return r;
  uint8_t local[63];
  std::vector<uint8_t> large;
  uint8_t* pBuffer = local;
  if (length > sizeof(local)) {
    large.resize(length);
    pBuffer = large.data();
  }
  r = ReadExact(pBuffer, length);
  if (r < 0) return r;
  return length == 0 || std::memcmp(pBuffer, pTag, length) == 0 ? ZYM_OK : ZYM_E_FAIL;
}

ZRESULT XBinaryObjectIn::ReadArraySize(uint32_t& count, const char*) {
  ZRESULT r = ReadVarint(count);
  if (r < 0) return r;
  return count <= m_nRemaining ? ZYM_OK : ZYM_E_FAIL;
}
