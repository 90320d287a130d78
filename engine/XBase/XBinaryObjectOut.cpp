/*
 * Archives an object graph by running every reachable object's Write twice against the same
 * methods, with m_nState deciding what a call does. A root passed to WriteObject while idle goes
 * to StartArchival, which sets the counting state and calls WriteObject again to walk the graph.
 * The objects are then numbered class by class, the section writers run, and each object's Write
 * is repeated to emit its data. Both passes must make the same calls, because object and string
 * numbers settled in the first are what the second writes. Output funnels through WriteData into
 * WriteHeader, and the first failure stays in m_nError until StartArchival returns it.
 */
#include "XBase/XBinaryObjectOut.h"

#include <bit>

#include "XBase/BinaryObjectStream.h"
#include "XBase/XBaseUnit.h"
#include "XBase/XLogContext.h"
#include "XBase/XTextStream.h"

ZYM_DEFINE_CLASS(XBinaryObjectOut, XBinaryObjectOut, XBase, kCategory_Object, 0x49215CD4, 0x387E, 0x433B, 0xBA68,
                 0x6196DCD9FCC1);
ZYM_INTERFACE_MAP(XBinaryObjectOut, ZYM_INTERFACE(IXObjectOutputStream));

using namespace BinaryObjectStream;

XBinaryObjectOut::XBinaryObjectOut() {
  // String 0 is always the empty string.
  m_strings.emplace(XString(), 0);
}

XBinaryObjectOut::~XBinaryObjectOut() = default;

ZRESULT XBinaryObjectOut::AttachStream(IXStream* pStream) {
  // Swapping the stream during a pass would split one archive over two destinations.
  if (m_nState != kStateIdle) return ZYM_E_FAIL;
  m_pStream = pStream;
  return ZYM_OK;
}

// Sections leave no mark in the archive, so a reader cannot find or skip one by name.
ZRESULT XBinaryObjectOut::BeginSection(const char*, uint32_t) { return ZYM_OK; }
ZRESULT XBinaryObjectOut::EndSection(const char*) { return ZYM_OK; }

// Hands r back unchanged, so a call can be wrapped in a return. Noting the same failure again on
// its way up is harmless, since only the first negative status is kept.
ZRESULT XBinaryObjectOut::Note(ZRESULT r) {
  if (r < 0 && m_nError >= 0) m_nError = r;
  return r;
}

// ---- raw output

ZRESULT XBinaryObjectOut::WriteHeader(const void* pData, uint32_t size) {
  if (!m_pStream) return ZYM_E_POINTER;
  // Nothing more reaches the stream once the archive has failed.
  if (m_nError < 0) return m_nError;
  uint32_t done = 0;
  ZRESULT r = m_pStream->Write(pData, size, &done);
  // A stream may report success and still take fewer bytes; without this test the archive would
  // have a hole that nobody noticed.
  if (r >= 0 && done != size) r = ZYM_E_FAIL;
  return Note(r < 0 ? r : ZYM_OK);
}

ZRESULT XBinaryObjectOut::WriteData(const void* pData, uint32_t size) {
  // Lets an object's Write run unchanged in both passes: while counting, the bytes are dropped and
  // the call still succeeds.
  switch (m_nState) {
    case kStateCounting:
      return ZYM_OK;
    case kStateWriting:
      return WriteHeader(pData, size);
    default:
      return ZYM_E_FAIL;
  }
}

ZRESULT XBinaryObjectOut::WriteVarint(uint32_t value) {
  uint8_t bytes[kMaxVarintBytes];
  return WriteData(bytes, PutVarint(bytes, value));
}

ZRESULT XBinaryObjectOut::WriteValues(const void* pValues, uint32_t count, uint32_t width) {
  // Leaves before touching the values, so large arrays cost nothing in the counting pass.
  if (m_nState == kStateCounting) return ZYM_OK;
  if (m_nState != kStateWriting) return ZYM_E_FAIL;
  const uint8_t* pIn = static_cast<const uint8_t*>(pValues);
  if (std::endian::native == std::endian::little || width == 1) {
    // The memory form already is the file form; write in pieces that keep
    // every length within 32 bits.
    uint64_t total = (uint64_t)count * width;
    while (total > 0) {
      // For example, 0x20000000 values of width 8 make 0x100000000 bytes, which no 32-bit length
      // can hold; they go out as four pieces of 0x40000000.
      uint32_t piece = total > 0x40000000u ? 0x40000000u : (uint32_t)total;
      ZRESULT r = WriteData(pIn, piece);
      if (r < 0) return r;
      pIn += piece;
      total -= piece;
    }
    return ZYM_OK;
  }
  uint8_t buffer[4096];
  // Only whole values fit a piece, so none is split between two writes: 1024 values of width 4, or
  // 512 of width 8.
  uint32_t perPiece = sizeof(buffer) / width;
  while (count > 0) {
    uint32_t n = count < perPiece ? count : perPiece;
    // Reverses the bytes within each value: with width 4, output byte 0 comes from input byte 3.
    // The caller's array is left as it was.
    for (uint32_t i = 0; i < n; ++i)
      for (uint32_t b = 0; b < width; ++b) buffer[i * width + b] = pIn[i * width + (width - 1 - b)];
    ZRESULT r = WriteData(buffer, n * width);
    if (r < 0) return r;
    pIn += n * width;
    count -= n;
  }
  return ZYM_OK;
}

// ---- objects

ZRESULT XBinaryObjectOut::WriteObject(IXSerializable* pObject, const char*) {
  switch (m_nState) {
    case kStateIdle:
      return StartArchival(pObject);
    case kStateCounting: {
      // Null needs no number, and an object already met is neither counted nor walked again.
      if (!pObject || m_objects.count(pObject)) return ZYM_OK;
      ZymClass* pClass = pObject->GetClass();
      ZYM_ASSERT(pClass != nullptr);
      // try_emplace keeps an entry that is already there, so the count grows by one for each new
      // object of the class.
      ++m_classes.try_emplace(pClass, ClassEntry{pClass, 0, 0, 0, false}).first->second.m_nCount;
      // The object must be entered before its Write runs; otherwise a cycle, such as a parent and
      // child that refer to each other, would recurse without end. The 0 is a placeholder until
      // StartArchival numbers the objects.
      m_objects.emplace(pObject, 0);
      // Discovery order, kept until the objects are numbered.
      m_byNumber.push_back(pObject);
      // Depth first: the referenced object is discovered in the middle of
      // its referrer's Write. Its result does not matter while counting.
      pObject->Write(this);
      // The class takes its place in the type table once its first object
      // has been written, after the classes of what that object refers to:
      // a reader reads the objects in number order, so a referrer that
      // looks into an object of another class it refers to finds it read.
      // Base classes get records too, with no objects of their own.
      for (const ZymClass* c = pClass; c; c = c->GetBase() != c ? c->GetBase() : nullptr) AddClass(c);
      return ZYM_OK;
    }
    case kStateWriting: {
      // Number 0 stands for a null reference, which is why object numbers start at 1.
      if (!pObject) return WriteVarint(0);
      auto it = m_objects.find(pObject);
      // A reference the counting pass never met: the object's Write made
      // different calls in the two passes. The archive cannot be right.
      if (it == m_objects.end()) return Note(ZYM_E_FAIL);
      return WriteVarint(it->second);
    }
    default:
      return ZYM_E_FAIL;
  }
}

void XBinaryObjectOut::AddClass(const ZymClass* pClass) {
  // A class met only as a base gets its entry here with a count of 0. The flag keeps a class in
  // one place however many objects or derived classes lead to it.
  auto it = m_classes.try_emplace(pClass, ClassEntry{pClass, 0, 0, 0, false}).first;
  if (!it->second.m_bPlaced) {
    it->second.m_bPlaced = true;
    m_classOrder.push_back(pClass);
  }
}

ZRESULT XBinaryObjectOut::WriteObjects(IXSerializable* const* ppObjects, uint32_t count, const char* pName) {
  // Neither the count nor a null check of the array is added here. A failure in the writing pass
  // is not lost although the result is dropped, since WriteObject records it in m_nError.
  for (uint32_t i = 0; i < count; ++i) WriteObject(ppObjects[i], pName);
  return ZYM_OK;
}

ZRESULT XBinaryObjectOut::StartArchival(IXSerializable* pRoot) {
  if (!pRoot || !m_pStream) return ZYM_E_POINTER;
  m_pRoot = pRoot;
  m_classes.clear();
  m_classOrder.clear();
  m_objects.clear();
  m_byNumber.clear();
  m_nError = ZYM_OK;

  // The state must change before the next call, or WriteObject would come straight back to
  // StartArchival.
  m_nState = kStateCounting;
  WriteObject(pRoot, nullptr);

  m_nState = kStateWriting;
  // Gives each class a run of consecutive numbers. If B comes first with two objects and A follows
  // with one, B gets 1 and 2, A gets 3, and next ends at 4, one past the last number.
  uint32_t next = 1;
  for (const ZymClass* pClass : m_classOrder) {
    ClassEntry& entry = m_classes.find(pClass)->second;
    entry.m_nFirst = entry.m_nNext = next;
    next += entry.m_nCount;
    g_Global_LogContext.Message() << pClass->GetName() << " : " << entry.m_nCount << " instances"
                                  << "\r\n";
  }
  g_Global_LogContext.Message() << (uint32_t)m_objects.size() << " objects total"
                                << "\r\n";

  // Objects of a class are numbered in the order the counting pass met
  // them, not by their addresses, so that the same graph always gives the
  // same bytes (a profile saved, loaded and saved again is unchanged).
  std::vector<IXSerializable*> discovered;
  // Empties m_byNumber so that it can be refilled by number, while the discovery order lives on in
  // the local vector.
  discovered.swap(m_byNumber);
  m_byNumber.assign(next, nullptr);
  for (IXSerializable* pObject : discovered) {
    auto it = m_classes.find(pObject->GetClass());
    ZYM_ASSERT(it != m_classes.end());
    uint32_t number = it->second.m_nNext++;
    // Replaces the placeholder 0, so the writing pass finds the final number when it meets a
    // reference.
    m_objects[pObject] = number;
    m_byNumber[number] = pObject;
  }

  // These calls are virtual, so an override may fail without going through WriteHeader; Note
  // catches that too. The order is the file order, and the string table can precede the object
  // data only because the counting pass has already collected the strings.
  Note(WriteArchiveHeader());
  Note(WriteTypeEntries());
  Note(WriteGuidBlock());
  Note(WriteSchemaBlock());
  Note(WriteStringBlock());
  // Its result is not noted: ZYM_E_NOTIMPL is a failure status and would make every archive fail.
  WriteMfieldBlock();

  // Objects' own results are not consulted; failures of the stream are
  // kept by the writer itself.
  for (uint32_t n = 1; n < next && m_nError >= 0; ++n) m_byNumber[n]->Write(this);

  m_nState = kStateIdle;
  // The status is copied out first because m_nError is reset below for the next archive.
  ZRESULT r = m_nError;
  m_classes.clear();
  m_classOrder.clear();
  m_objects.clear();
  m_byNumber.clear();
  m_pRoot = nullptr;
  m_nError = ZYM_OK;
  return r;
}

// ---- sections

ZRESULT XBinaryObjectOut::WriteArchiveHeader() {
  uint8_t header[kHeaderSize] = {};
  std::memcpy(header + kHeaderMagic, "MOIK", 4);
  PutU32(header + kHeaderVersion, kVersion);
  PutU32(header + kHeaderTypeCount, (uint32_t)m_classes.size());
  PutU32(header + kHeaderObjectCount, (uint32_t)m_objects.size());
  // The root's number has to be stored because it need not be 1: a root of class A that refers to
  // two objects of class B is discovered first, yet B is placed before A and the root becomes
  // number 3.
  auto it = m_objects.find(m_pRoot);
  PutU32(header + kHeaderRoot, it != m_objects.end() ? it->second : 0);
  return WriteHeader(header, sizeof(header));
}

ZRESULT XBinaryObjectOut::WriteTypeEntries() {
  for (const ZymClass* pClass : m_classOrder) {
    const ClassEntry& entry = m_classes.find(pClass)->second;
    // Holds once StartArchival has handed out every number of the class's run.
    ZYM_ASSERT(entry.m_nNext == entry.m_nFirst + entry.m_nCount);
    // Starts as zeros, so a class without a GUID, a short name and the unset bytes all read as
    // zero. A name longer than kMaxTypeName is cut.
    TypeEntry record = {};
    std::memcpy(record.m_bytes, "TYPE", 4);
    record.m_bytes[4] = (uint8_t)pClass->GetVersion();
    PutU32(record.m_bytes + 8, entry.m_nCount);
    if (pClass->GetGuid()) PutGuid(record.m_bytes + 16, *pClass->GetGuid());
    const char* pName = pClass->GetName();
    for (uint32_t i = 0; pName && i < kMaxTypeName && pName[i]; ++i) record.m_bytes[32 + i] = (uint8_t)pName[i];
    ZRESULT r = WriteData(record.m_bytes, sizeof(record.m_bytes));
    if (r < 0) return r;
  }
  return ZYM_OK;
}

ZRESULT XBinaryObjectOut::WriteGuidBlock() {
  uint8_t head[kGuidHeadSize] = {};
  std::memcpy(head, "GUID", 4);
  return WriteData(head, sizeof(head));
}

ZRESULT XBinaryObjectOut::WriteSchemaBlock() {
  uint8_t head[kSchemaHeadSize] = {};
  std::memcpy(head, "SCHM", 4);
  PutU16(head + 4, 1);
  return WriteData(head, sizeof(head));
}

ZRESULT XBinaryObjectOut::WriteStringBlock() {
  // Character data in byte order of the strings; offsets by string number.
  uint32_t count = (uint32_t)m_nNextString;
  std::vector<uint32_t> offsets(count, 0);
  std::vector<char> chars;
  for (const auto& [text, number] : m_strings) {
    ZYM_ASSERT(number >= 0 && (uint32_t)number < count);
    // With "" as 0, "b" as 1 and "a" as 2, the characters are laid out as "", "a", "b", each with
    // its terminator, and the offsets by number become 0, 3, 1.
    offsets[(uint32_t)number] = (uint32_t)chars.size();
    const char* p = text.c_str();
    chars.insert(chars.end(), p, p + std::strlen(p) + 1);
  }
  uint8_t head[kStringHeadSize];
  std::memcpy(head, "STRS", 4);
  PutU32(head + 4, count);
  PutU32(head + 8, (uint32_t)chars.size());
  ZRESULT r = WriteHeader(head, sizeof(head));
  if (r < 0) return r;
  r = WriteValues(offsets.data(), count, 4);
  if (r < 0) return r;
  return WriteData(chars.data(), (uint32_t)chars.size());
}

ZRESULT XBinaryObjectOut::WriteMfieldBlock() { return ZYM_E_NOTIMPL; }

// ---- values

int32_t XBinaryObjectOut::LookupString(const XString& value) {
  // Runs in both passes. Counting numbers strings in order of first use; writing has to find them
  // here, since the string table has already gone out by then.
  auto it = m_strings.find(value);
  if (it != m_strings.end()) return it->second;
  int32_t number = m_nNextString++;
  m_strings.emplace(value, number);
  return number;
}

ZRESULT XBinaryObjectOut::Write(bool value, const char*, bool) {
  uint8_t b = value ? 1 : 0;
  return WriteData(&b, 1);
}
ZRESULT XBinaryObjectOut::Write(const bool* pValues, uint32_t count, const char*) {
  // Checked here as well as in WriteData, so the counting pass skips the conversion loop.
  if (m_nState == kStateCounting) return ZYM_OK;
  if (m_nState != kStateWriting) return ZYM_E_FAIL;
  uint8_t buffer[4096];
  while (count > 0) {
    uint32_t n = count < sizeof(buffer) ? count : (uint32_t)sizeof(buffer);
    // Each bool becomes one byte of 0 or 1, whatever its size in memory.
    for (uint32_t i = 0; i < n; ++i) buffer[i] = pValues[i] ? 1 : 0;
    ZRESULT r = WriteData(buffer, n);
    if (r < 0) return r;
    pValues += n;
    count -= n;
  }
  return ZYM_OK;
}

// A single value is written as an array of one, so both forms share the byte order handling. The
// name and the default flag are ignored: the value goes out even when it is the default.
#define ZYM_BINARY_WRITE_(T)                                                                                \
  ZRESULT XBinaryObjectOut::Write(T value, const char*, bool) { return WriteValues(&value, 1, sizeof(T)); } \
  ZRESULT XBinaryObjectOut::Write(const T* pValues, uint32_t count, const char*) {                          \
    return WriteValues(pValues, count, sizeof(T));                                                          \
  }
ZYM_BINARY_WRITE_(int8_t)
ZYM_BINARY_WRITE_(uint8_t)
ZYM_BINARY_WRITE_(int16_t)
ZYM_BINARY_WRITE_(uint16_t)
ZYM_BINARY_WRITE_(int32_t)
ZYM_BINARY_WRITE_(uint32_t)
ZYM_BINARY_WRITE_(int64_t)
ZYM_BINARY_WRITE_(uint64_t)
ZYM_BINARY_WRITE_(float)
ZYM_BINARY_WRITE_(double)
#undef ZYM_BINARY_WRITE_

ZRESULT XBinaryObjectOut::Write(const XString& value, const char*, bool) {
  // Only the number goes into the object's data; the text is stored once in the string table.
  return WriteVarint((uint32_t)LookupString(value));
}
ZRESULT XBinaryObjectOut::Write(const XString* pValues, uint32_t count, const char* pName) {
  for (uint32_t i = 0; i < count; ++i) {
    ZRESULT r = Write(pValues[i], pName, false);
    if (r < 0) return r;
  }
  return ZYM_OK;
}

ZRESULT XBinaryObjectOut::Write(const _GUID& value, const char*, bool) {
  uint8_t bytes[kGuidSize];
  PutGuid(bytes, value);
  return WriteData(bytes, sizeof(bytes));
}
ZRESULT XBinaryObjectOut::Write(const _GUID* pValues, uint32_t count, const char* pName) {
  for (uint32_t i = 0; i < count; ++i) {
    ZRESULT r = Write(pValues[i], pName, false);
    if (r < 0) return r;
  }
  return ZYM_OK;
}

// The enumerator names are not stored; the value takes the four bytes of a uint32_t.
ZRESULT XBinaryObjectOut::WriteEnum(uint32_t value, const char* const*, const char* pName, bool bDefault) {
  return Write(value, pName, bDefault);
}
ZRESULT XBinaryObjectOut::WriteEnums(const uint32_t* pValues, uint32_t count, const char* const* ppNames,
                                     const char* pName) {
  for (uint32_t i = 0; i < count; ++i) {
    ZRESULT r = WriteEnum(pValues[i], ppNames, pName, false);
    if (r < 0) return r;
  }
  return ZYM_OK;
}

// No length goes out with the bytes, so a reader must know it or the caller must write it first.
ZRESULT XBinaryObjectOut::WriteBytes(const uint8_t* pBytes, uint32_t count, const char*) {
  return WriteData(pBytes, count);
}
ZRESULT XBinaryObjectOut::WriteObjectTag(const uint8_t* pTag, uint32_t length, const char*) {
  return WriteData(pTag, length);
}
ZRESULT XBinaryObjectOut::WriteArraySize(uint32_t count, const char*) { return WriteVarint(count); }
