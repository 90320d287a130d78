// The binary object archive reader: reads a "MOIK" archive back into live
// objects. All objects are created up front, class by class, from the class
// GUIDs of the TYPE records; then each object reads its own data in
// object-number order, references resolve by number at once, and finally
// the validation callbacks that objects registered while reading run.
//
//   create by CLSID_XBinaryObjectIn, AttachStream(source),
//   ReadObject(&root, name) while idle; release.
//
// The archive is untrusted. Every count, size, offset, index and variable-
// length number in it is checked against the bytes the stream still holds
// (the stream must be able to report its size and position) before it is
// used or allocated for, and a file that lies fails with a status code:
// 0x90000001 when it ends early, 0x80004005 for anything malformed. A
// failed archive hands out no root.
//
// The reader takes the stream's bytes in blocks of its own and serves the
// many small reads of an archive from them; once the archive is read (or
// has failed), the stream is put back right after the bytes it used, so
// whatever follows the archive can be read next.
#pragma once

#include <cstring>
#include <vector>

#include "XBase/BinaryObjectStream.h"
#include "XBase/IVezed.h"
#include "XBase/IXObjectInputStream.h"
#include "XBase/IXSerializable.h"
#include "XBase/IXStream.h"
#include "XBase/XString.h"
#include "XBase/ZymObject.h"
#include "XBase/ZymPtr.h"

ZYM_DECLARE_CLASS(XBinaryObjectIn);

class XBinaryObjectIn : public IXObjectInputStream, public ZymObjectBase {
  ZYM_CLASS(XBinaryObjectIn);

 public:
  enum State : int32_t { kStateIdle = 0, kStateReading = 1, kStateValidating = 2 };

  struct ValidateEntry {
    IUnknown* m_pObject;
    XValidationCallback m_pCallback;
    int32_t m_nPriority;
  };

  // Most references one object may receive from an archive; more would
  // overflow its 16-bit count.
  static constexpr uint32_t kMaxReferences = 0xF000;
  // Bytes the reader asks the stream for at a time. Each read of a file is
  // a system call whose cost beside the copy does not shrink with its size:
  // a large block keeps a file load's reads few (three for 2.5 MB).
  static constexpr uint32_t kInputBlockSize = 0x100000;

  XBinaryObjectIn();
  ~XBinaryObjectIn() override;

  // Accepted while idle only (else 0x80004005); replaces the stream.
  ZRESULT AttachStream(IXStream* pStream) override;
  ZRESULT BeginSection(const char* pName, uint32_t flags) override;
  ZRESULT EndSection(const char* pName) override;
  // Idle: reads a whole archive and stores its root in *ppSlot. Reading
  // objects: reads one reference.
  ZRESULT ReadObject(IXSerializable** ppSlot, const char* pName) override;
  ZRESULT ReadObjects(IXSerializable** ppSlots, uint32_t count, const char* pName) override;
  // A null reference, or an object without the interface, fails.
  ZRESULT ReadObject(void** ppSlot, const _GUID& iid, const char* pName) override;
  ZRESULT RegisterValidation(IUnknown* pObject, XValidationCallback pCallback, int32_t priority) override;

  ZRESULT Read(bool& value, const char* pName) override;
  ZRESULT Read(bool* pValues, uint32_t count, const char* pName) override;
  ZRESULT Read(int8_t* pValues, uint32_t count, const char* pName) override;
  ZRESULT Read(uint8_t* pValues, uint32_t count, const char* pName) override;
  ZRESULT Read(int16_t* pValues, uint32_t count, const char* pName) override;
  ZRESULT Read(uint16_t* pValues, uint32_t count, const char* pName) override;
  ZRESULT Read(int32_t* pValues, uint32_t count, const char* pName) override;
  ZRESULT Read(uint32_t* pValues, uint32_t count, const char* pName) override;
  ZRESULT Read(int64_t* pValues, uint32_t count, const char* pName) override;
  ZRESULT Read(uint64_t* pValues, uint32_t count, const char* pName) override;
  ZRESULT Read(float* pValues, uint32_t count, const char* pName) override;
  ZRESULT Read(double* pValues, uint32_t count, const char* pName) override;
  ZRESULT Read(XString* pValues, uint32_t count, const char* pName) override;
  ZRESULT Read(_GUID* pValues, uint32_t count, const char* pName) override;
  ZRESULT ReadEnum(uint32_t* pValues, uint32_t count, const char* const* ppNames, const char* pName) override;
  ZRESULT Read(int8_t& value, const char* pName) override;
  ZRESULT Read(uint8_t& value, const char* pName) override;
  ZRESULT Read(int16_t& value, const char* pName) override;
  ZRESULT Read(uint16_t& value, const char* pName) override;
  ZRESULT Read(int32_t& value, const char* pName) override;
  ZRESULT Read(uint32_t& value, const char* pName) override;
  ZRESULT Read(int64_t& value, const char* pName) override;
  ZRESULT Read(uint64_t& value, const char* pName) override;
  ZRESULT Read(float& value, const char* pName) override;
  ZRESULT Read(double& value, const char* pName) override;
  ZRESULT Read(XString& value, const char* pName) override;
  ZRESULT Read(_GUID& value, const char* pName) override;
  ZRESULT ReadEnum(uint32_t& value, const char* const* ppNames, const char* pName) override;
  ZRESULT ReadBytes(uint8_t* pBytes, uint32_t count, const char* pName) override;
  ZRESULT ReadObjectTag(const uint8_t* pTag, uint32_t length, const char* pName) override;
  // A count above the bytes left in the archive fails: every element of an
  // array takes at least one byte.
  ZRESULT ReadArraySize(uint32_t& count, const char* pName) override;
  ZRESULT SetHook(IXObjectInputHook* pHook) override;
  ZRESULT SetResolver(IXTypeResolver* pResolver) override;
  bool IsTagged() override { return false; }
  uint8_t GetTypeVersion(const ZymClass* pClass) override;

  // The section readers, in file order; the compact validating reader
  // replaces them.
  virtual ZRESULT ReadArchiveHeader();
  virtual ZRESULT ReadTypeEntries();
  virtual ZRESULT ReadGuidBlock();
  virtual ZRESULT ReadSchemaBlock();
  virtual ZRESULT ReadStringBlock();
  // Not implemented: reads nothing and returns 0x80004001.
  virtual ZRESULT ReadMfieldBlock();

  int32_t GetState() const { return m_nState; }

 protected:
  ZRESULT ReadArchive(IXSerializable** ppOut);
  ZRESULT CreateObjects();
  void RunValidations();
  // Drops everything one archive left behind (objects without other
  // references die with it).
  void EndArchive();

  // Exactly count bytes into pBuffer, or a failure.
  ZRESULT ReadExact(void* pBuffer, uint32_t count) {
    if (count <= (uint32_t)(m_pLimit - m_pCursor)) {
      // The block holds them; it never holds more than the archive has left.
      if (count != 0) std::memcpy(pBuffer, m_pCursor, count);
      m_pCursor += count;
      m_nRemaining -= count;
      return ZYM_OK;
    }
    return ReadExactSlow(pBuffer, count);
  }
  // ReadExact when the block does not hold enough: what it holds, then
  // large reads straight from the stream, small ones through a new block.
  ZRESULT ReadExactSlow(void* pBuffer, uint32_t count);
  // Loads a new block holding at least count bytes (count must not exceed
  // the bytes left) after the ones still unread.
  ZRESULT Refill(uint32_t count);
  // Positions the stream right after the bytes used and empties the block.
  void ReturnUnused();
  uint32_t Buffered() const { return (uint32_t)(m_pLimit - m_pCursor); }
  // count elements of T (their bytes as they are in the archive) into out,
  // appended in pieces, so that a stream that claims more than it holds
  // costs no more memory than it delivers.
  template <class T>
  ZRESULT ReadInto(std::vector<T>& out, uint32_t count);
  ZRESULT Skip(uint64_t count);
  // Fails unless count bytes are left.
  ZRESULT Need(uint64_t count) const;
  ZRESULT ReadVarint(uint32_t& value) {
    // Most numbers take one to three bytes (object and string numbers of
    // large archives take three).
    if (Buffered() >= 3) {
      const uint8_t* p = m_pCursor;
      uint32_t b0 = p[0];
      if (b0 < 0x80) {
        value = b0;
        ++m_pCursor;
        --m_nRemaining;
        return ZYM_OK;
      }
      uint32_t b1 = p[1];
      if (b1 < 0x80) {
        value = (b0 & 0x7F) | (b1 << 7);
        m_pCursor += 2;
        m_nRemaining -= 2;
        return ZYM_OK;
      }
      uint32_t b2 = p[2];
      if (b2 < 0x80) {
        value = (b0 & 0x7F) | ((b1 & 0x7F) << 7) | (b2 << 14);
        m_pCursor += 3;
        m_nRemaining -= 3;
        return ZYM_OK;
      }
    }
    return ReadVarintSlow(value);
  }
  ZRESULT ReadVarintSlow(uint32_t& value);
  ZRESULT ReadString(XString* pValue);
  // One reference while objects are read.
  ZRESULT ReadReference(IXSerializable** ppSlot) {
    uint32_t number;
    ZRESULT r = ReadVarint(number);
    if (r < 0) return r;
    if (number >= m_nReferenceBound) return ZYM_E_FAIL;
    if (!ppSlot) return ZYM_OK;
    IXSerializable* pObject = m_objects[number];
    if (pObject && pObject->AddRef() >= kMaxReferences) {
      pObject->Release();
      return ZYM_E_FAIL;
    }
    IXSerializable* pOld = *ppSlot;
    *ppSlot = pObject;
    if (pOld) pOld->Release();
    return ZYM_OK;
  }
  // Serves the archive from the stream's own memory when the stream lies
  // in memory (and moves the stream to the archive's end); else nothing.
  void MapStream();
  // ReadObjectTag when the block does not hold the whole tag.
  ZRESULT ReadObjectTagSlow(const uint8_t* pTag, uint32_t length);
  // n values of the given width into pValues (null: skip them).
  ZRESULT ReadValues(void* pValues, uint32_t count, uint32_t width);

  ZymPtr<IXStream> m_pStream;
  int32_t m_nState = kStateIdle;
  // The objects by number during one archive, each held with a reference
  // of the reader's own; entry 0 is null.
  std::vector<IXSerializable*> m_objects;
  uint32_t m_nReferenceBound = 0;
  IXObjectInputHook* m_pHook = nullptr;
  ZymPtr<IXTypeResolver> m_pResolver;
  std::vector<ValidateEntry> m_validations;
  uint8_t m_header[BinaryObjectStream::kHeaderSize] = {};
  std::vector<BinaryObjectStream::TypeEntry> m_types;
  // The string table: the character data (every string ends with its NUL
  // inside it), the offset of each string number, and the strings made so
  // far, by number (empty until first read).
  std::vector<char> m_chars;
  std::vector<uint32_t> m_offsets;
  std::vector<XString> m_strings;
  // Where the character data and the offsets (little-endian words) are
  // read from: the tables above, or the archive's own bytes when it is
  // read where it lies.
  const char* m_pChars = nullptr;
  const uint8_t* m_pOffsets = nullptr;
  // Bytes of the stream not yet consumed by this archive, those in the
  // block included.
  uint32_t m_nRemaining = 0;
  // Whether the block is the stream's own memory (the whole archive).
  bool m_bMapped = false;
  // The block: bytes taken from the stream and not yet used lie between
  // the cursor and the limit.
  uint8_t* m_pInput = nullptr;
  const uint8_t* m_pCursor = nullptr;
  const uint8_t* m_pLimit = nullptr;
};
