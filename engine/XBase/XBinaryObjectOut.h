// The binary object archive writer: writes one root object and everything
// reachable from it as a "MOIK" archive. Archival makes two passes over the
// graph: a counting pass that discovers the objects, their classes and the
// strings, and a writing pass that emits the header, the TYPE records, the
// GUID and SCHM blocks, the string table and every object's data.
//
//   create by CLSID_XBinaryObjectOut, AttachStream(destination),
//   WriteObject(root, name) while idle; release.
//
// A failure of the destination stream makes the archival fail with the
// stream's status (a short write with 0x80004005); once a write has failed
// nothing further is written.
#pragma once

#include <map>
#include <vector>

#include "XBase/IXObjectOutputStream.h"
#include "XBase/IXSerializable.h"
#include "XBase/IXStream.h"
#include "XBase/XString.h"
#include "XBase/ZymObject.h"
#include "XBase/ZymPtr.h"

ZYM_DECLARE_CLASS(XBinaryObjectOut);

class XBinaryObjectOut : public IXObjectOutputStream, public ZymObjectBase {
  ZYM_CLASS(XBinaryObjectOut);

 public:
  enum State : int32_t { kStateIdle = 0, kStateCounting = 1, kStateWriting = 2 };

  struct ClassEntry {
    const ZymClass* m_pClass;
    uint32_t m_nCount;
    uint32_t m_nFirst;
    uint32_t m_nNext;
    // Whether the class has its place in the type table's order.
    bool m_bPlaced = false;
  };

  XBinaryObjectOut();
  ~XBinaryObjectOut() override;

  // Accepted while idle only (else 0x80004005); replaces the stream.
  ZRESULT AttachStream(IXStream* pStream) override;
  ZRESULT BeginSection(const char* pName, uint32_t flags) override;
  ZRESULT EndSection(const char* pName) override;
  // Idle: archives the whole graph of pObject. Counting: discovers the
  // object and runs its Write. Writing: writes the object's number.
  ZRESULT WriteObject(IXSerializable* pObject, const char* pName) override;
  ZRESULT WriteObjects(IXSerializable* const* ppObjects, uint32_t count, const char* pName) override;

  ZRESULT Write(bool value, const char* pName, bool bDefault) override;
  ZRESULT Write(const bool* pValues, uint32_t count, const char* pName) override;
  ZRESULT Write(int8_t value, const char* pName, bool bDefault) override;
  ZRESULT Write(uint8_t value, const char* pName, bool bDefault) override;
  ZRESULT Write(const int8_t* pValues, uint32_t count, const char* pName) override;
  ZRESULT Write(const uint8_t* pValues, uint32_t count, const char* pName) override;
  ZRESULT Write(int16_t value, const char* pName, bool bDefault) override;
  ZRESULT Write(uint16_t value, const char* pName, bool bDefault) override;
  ZRESULT Write(const int16_t* pValues, uint32_t count, const char* pName) override;
  ZRESULT Write(const uint16_t* pValues, uint32_t count, const char* pName) override;
  ZRESULT Write(int32_t value, const char* pName, bool bDefault) override;
  ZRESULT Write(uint32_t value, const char* pName, bool bDefault) override;
  ZRESULT Write(const int32_t* pValues, uint32_t count, const char* pName) override;
  ZRESULT Write(const uint32_t* pValues, uint32_t count, const char* pName) override;
  ZRESULT Write(int64_t value, const char* pName, bool bDefault) override;
  ZRESULT Write(uint64_t value, const char* pName, bool bDefault) override;
  ZRESULT Write(const int64_t* pValues, uint32_t count, const char* pName) override;
  ZRESULT Write(const uint64_t* pValues, uint32_t count, const char* pName) override;
  ZRESULT Write(float value, const char* pName, bool bDefault) override;
  ZRESULT Write(const float* pValues, uint32_t count, const char* pName) override;
  ZRESULT Write(double value, const char* pName, bool bDefault) override;
  ZRESULT Write(const double* pValues, uint32_t count, const char* pName) override;
  ZRESULT Write(const XString& value, const char* pName, bool bDefault) override;
  ZRESULT Write(const XString* pValues, uint32_t count, const char* pName) override;
  ZRESULT Write(const _GUID& value, const char* pName, bool bDefault) override;
  ZRESULT Write(const _GUID* pValues, uint32_t count, const char* pName) override;
  ZRESULT WriteEnum(uint32_t value, const char* const* ppNames, const char* pName, bool bDefault) override;
  ZRESULT WriteEnums(const uint32_t* pValues, uint32_t count, const char* const* ppNames, const char* pName) override;
  ZRESULT WriteBytes(const uint8_t* pBytes, uint32_t count, const char* pName) override;
  ZRESULT WriteObjectTag(const uint8_t* pTag, uint32_t length, const char* pName) override;
  ZRESULT WriteArraySize(uint32_t count, const char* pName) override;

  // The section writers, in file order; the compact validating writer
  // replaces them.
  virtual ZRESULT WriteArchiveHeader();
  virtual ZRESULT WriteTypeEntries();
  virtual ZRESULT WriteGuidBlock();
  virtual ZRESULT WriteSchemaBlock();
  virtual ZRESULT WriteStringBlock();
  // Not implemented: writes nothing and returns 0x80004001.
  virtual ZRESULT WriteMfieldBlock();

  // Raw bytes straight to the stream, whatever the pass.
  ZRESULT WriteHeader(const void* pData, uint32_t size);
  // Raw bytes under the pass rules: nothing while counting, to the stream
  // while writing, 0x80004005 in any other state.
  ZRESULT WriteData(const void* pData, uint32_t size);

  int32_t GetState() const { return m_nState; }

 protected:
  // Orders strings by their bytes (strcmp).
  struct StringLess {
    bool operator()(const XString& a, const XString& b) const { return std::strcmp(a.c_str(), b.c_str()) < 0; }
  };
  typedef std::map<XString, int32_t, StringLess> StringTable;

  ZRESULT StartArchival(IXSerializable* pRoot);
  // Puts the class (entered with no objects when new) at the end of the
  // type table's order unless it has its place already.
  void AddClass(const ZymClass* pClass);
  // The string's number, entering it with the next number when new.
  int32_t LookupString(const XString& value);
  ZRESULT WriteVarint(uint32_t value);
  // n values of the given width, each little-endian, under the pass rules.
  ZRESULT WriteValues(const void* pValues, uint32_t count, uint32_t width);
  // Remembers the first failure of the archive being written.
  ZRESULT Note(ZRESULT r);

  ZymPtr<IXStream> m_pStream;
  int32_t m_nState = kStateIdle;
  std::map<const ZymClass*, ClassEntry> m_classes;
  // The type table's order: a class once the counting pass has written
  // its first object (after the classes that object refers to), so that
  // the bytes do not hang on where the classes happen to lie in memory.
  std::vector<const ZymClass*> m_classOrder;
  std::map<IXSerializable*, uint32_t> m_objects;
  StringTable m_strings;
  int32_t m_nNextString = 1;
  IXSerializable* m_pRoot = nullptr;
  // The objects by number (entry 0 unused) during the writing pass.
  std::vector<IXSerializable*> m_byNumber;
  // The first failure of the destination stream (or of a broken caller
  // invariant) in the archive being written; 0 while all is well.
  ZRESULT m_nError = ZYM_OK;
};
