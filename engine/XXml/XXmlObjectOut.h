// The XML object archive writer: writes a graph of serialisable objects as
// the text document "zymArchive", one element per object named by its
// class, one element (or attribute, inside a section) per field named by the
// field name, references as ids and byte blocks as length-prefixed Base64.
//
// One call of WriteObject(root, name) on an idle writer writes the whole
// archive in two walks of the objects' Write methods: the first collects the
// objects in depth-first order and gives them ids, the second emits them.
// A writer writes one archive.
#pragma once

#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "XBase/IXStream.h"
#include "XBase/XTextStream.h"
#include "XBase/ZymObject.h"
#include "XBase/ZymPtr.h"
#include "XXml/IXXmlObjectOutputStream.h"

ZYM_DECLARE_CLASS(XXmlObjectOut);

class XXmlObjectOut : public IXXmlObjectOutputStream, public ZymObjectBase {
  ZYM_CLASS(XXmlObjectOut);

 public:
  enum PhaseEnum : int32_t { kPhase_Idle = 0, kPhase_Collecting = 1, kPhase_Emitting = 2 };
  // Most Base64 characters on one line of a byte block.
  static constexpr uint32_t kBase64LineLength = 80;

  XXmlObjectOut() = default;
  ~XXmlObjectOut() override;

  // Keeps the stream and points the text stream at it. Returns 0.
  ZRESULT AttachStream(IXStream* pStream) override;
  // A section gathers the following values as attributes of one empty
  // element; sections do not nest.
  ZRESULT BeginSection(const char* pName, uint32_t flags) override;
  ZRESULT EndSection(const char* pName) override;
  // On an idle writer: writes the archive with this object as its root.
  // While collecting: enters a new object and walks its Write. While
  // emitting: writes a reference line.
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
  // 64-bit integers have no form in the document: unless suppressed as a
  // default, writing one while emitting writes nothing and returns
  // 0x80004001.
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
  // The value is written as its name with the prefix common to all names
  // of the table removed (a one-name table keeps its name whole).
  ZRESULT WriteEnum(uint32_t value, const char* const* ppNames, const char* pName, bool bDefault) override;
  ZRESULT WriteEnums(const uint32_t* pValues, uint32_t count, const char* const* ppNames, const char* pName) override;
  ZRESULT WriteBytes(const uint8_t* pBytes, uint32_t count, const char* pName) override;
  // The document needs neither: both write nothing and return 0.
  ZRESULT WriteObjectTag(const uint8_t* pTag, uint32_t length, const char* pName) override;
  ZRESULT WriteArraySize(uint32_t count, const char* pName) override;

  ZRESULT SetSuppressDefaults(bool bSuppress) override;

  int32_t GetPhase() const { return m_nPhase; }
  // Objects entered by the collect walk (the null entry not counted).
  uint32_t GetObjectCount() const { return m_nObjectCount; }

 private:
  struct ObjectEntry {
    // Not referenced: the caller keeps the graph alive while it is written.
    IXSerializable* m_pObject;
    std::string m_fieldName;
    std::string m_id;
  };

  void StartArchive(IXSerializable* pRoot, const char* pName);
  void AssignIds();
  std::string GenerateId();

  // The common path of every single-value write: pText is the value text
  // (length bytes).
  ZRESULT WriteValue(const char* pName, const char* pText, size_t length, bool bDefault);
  template <class T>
  ZRESULT WriteArray(const T* pValues, uint32_t count, const char* pName);
  ZRESULT WriteNumber(const char* pName, bool bDefault, const char* pFormat, ...) __attribute__((format(printf, 4, 5)));
  ZRESULT Write64(const char* pName, bool bDefault);

  // Output pieces go straight to the text stream, so that no line is ever
  // cut by the formatting buffer however long a value is.
  void Put(const char* pText);
  void Put(const char* pText, size_t length);
  // Text with some characters written as entities: pEntityOf gives the
  // entity of a character, or null for one that stands as it is.
  void PutEscaped(const char* pText, size_t length, const char* (*pEntityOf)(char));

  int32_t m_nPhase = kPhase_Idle;
  ZymPtr<IXStream> m_pStream;
  std::unordered_map<IXSerializable*, uint32_t> m_objectIndex;
  std::vector<ObjectEntry> m_objects;
  std::unordered_set<std::string> m_idsInUse;
  uint32_t m_nObjectCount = 0;
  XTextStream m_text;
  bool m_bSectionOpen = false;
  bool m_bSuppressDefaults = true;
  uint32_t m_nIdCounter = 0;
};
