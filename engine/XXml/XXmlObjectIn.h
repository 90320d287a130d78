// The XML object archive reader: reads the document written by
// XXmlObjectOut back into live objects. The objects' own Read methods pull
// their fields out of it by name through the object input stream.
//
// The document is parsed twice with expat, straight from the stream in
// 16384-byte buffers: the first pass creates an object per object element
// (class by element name, through the type resolver) and maps the ids; the
// second pass gathers each object's field elements and attributes and calls
// its Read at the object's end tag. The root is the first object element.
//
// The input is treated as hostile: every malformed or lying document ends
// with a failure status and a "Parse Error" line, never with an unbounded
// allocation, an access out of bounds or a stop of the program.
#pragma once

#include <deque>
#include <string>
#include <unordered_map>
#include <vector>

#include "XBase/IVezed.h"
#include "XBase/IXObjectInputStream.h"
#include "XBase/IXSerializable.h"
#include "XBase/IXStream.h"
#include "XBase/ZymObject.h"
#include "XBase/ZymPtr.h"
#include "XBase/ZymRefArray.h"

struct XML_ParserStruct;

ZYM_DECLARE_CLASS(XXmlObjectIn);

class XXmlObjectIn : public IXObjectInputStream, public ZymObjectBase {
  ZYM_CLASS(XXmlObjectIn);
  friend struct XXmlObjectInHandlers;

 public:
  // Parse states; 0 before any parse.
  enum StateEnum : int32_t {
    kState_Idle = 0,
    kState_BeforeRoot = 3,
    kState_Root = 4,
    kState_Header = 5,
    kState_Unit = 6,
    kState_Objects = 7,
    kState_Object = 8,
    kState_Field = 9,
    kState_AfterRoot = 10,
    kState_Failed = 11,
  };
  // Bytes read from the stream and handed to the parser at a time.
  static constexpr uint32_t kReadBufferSize = 16384;
  // Most objects of one archive: the object table holds them after its
  // null entry, in at most 65,535 entries.
  static constexpr uint32_t kMaxObjects = 0xFFFE;

  // A class entry and a unit entry of an archive header.
  struct ClassEntry {
    std::string m_name;
    uint16_t m_nInstanceCount = 0;
    uint16_t m_nBaseId = 0;
  };
  struct UnitEntry {
    std::string m_name;
    std::vector<ClassEntry> m_classes;
  };
  struct Validation {
    IUnknown* m_pObject;
    XValidationCallback m_pCallback;
    int32_t m_nValue;
  };

  // Takes the object manager's type resolver.
  XXmlObjectIn();
  ~XXmlObjectIn() override;

  // Keeps the stream and clears the absent-section flag. Returns 0.
  ZRESULT AttachStream(IXStream* pStream) override;
  // Makes the first remaining field element of this name the open section,
  // whose attributes the following reads take their values from. When there
  // is none, the section is absent: the hook hears of it by its name, and
  // the values read until EndSection are absent.
  ZRESULT BeginSection(const char* pName, uint32_t flags) override;
  ZRESULT EndSection(const char* pName) override;
  // Before any parse: reads the whole archive and stores its root in the
  // slot. Inside an object's Read: the reference field of this name.
  ZRESULT ReadObject(IXSerializable** ppSlot, const char* pName) override;
  ZRESULT ReadObjects(IXSerializable** ppSlots, uint32_t count, const char* pName) override;
  // Not supported: returns 0x80004001.
  ZRESULT ReadObject(void** ppSlot, const _GUID& iid, const char* pName) override;
  // Records the triple; this reader never runs the callbacks.
  ZRESULT RegisterValidation(IUnknown* pObject, XValidationCallback pCallback, int32_t priority) override;

  // Value reads find the value by name; an absent value leaves the
  // destination as it is and the status is 0. The array forms read item by
  // item with the same name; a null destination consumes the values.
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
  // 64-bit integers have no form in the document: a present one is refused
  // with 0x80004001.
  ZRESULT Read(int64_t& value, const char* pName) override;
  ZRESULT Read(uint64_t& value, const char* pName) override;
  ZRESULT Read(float& value, const char* pName) override;
  ZRESULT Read(double& value, const char* pName) override;
  // A text longer than a string can hold fails with 0x80004005.
  ZRESULT Read(XString& value, const char* pName) override;
  // A text not shaped like "{XXXXXXXX-XXXX-XXXX-XXXX-XXXXXXXXXXXX}" fails
  // with 0x80004005.
  ZRESULT Read(_GUID& value, const char* pName) override;
  ZRESULT ReadEnum(uint32_t& value, const char* const* ppNames, const char* pName) override;
  // Copies count bytes of the first remaining element of this name (the
  // decoded bytes of a byte block). An element holding fewer bytes fails
  // with 0x80004005 and copies nothing.
  ZRESULT ReadBytes(uint8_t* pBytes, uint32_t count, const char* pName) override;
  // Does nothing; returns 0.
  ZRESULT ReadObjectTag(const uint8_t* pTag, uint32_t length, const char* pName) override;
  // The number of remaining field elements of this name; a byte block
  // counts its length in bytes.
  ZRESULT ReadArraySize(uint32_t& count, const char* pName) override;
  ZRESULT SetHook(IXObjectInputHook* pHook) override;
  ZRESULT SetResolver(IXTypeResolver* pResolver) override;
  // Always true: values are found by name.
  bool IsTagged() override { return true; }
  // The class's current version: the document stores no versions.
  uint8_t GetTypeVersion(const ZymClass* pClass) override;

  int32_t GetState() const { return m_nState; }
  // Entries of the object table, the null entry at index 0 included.
  uint32_t GetObjectTableSize() const { return m_objects.GetCount(); }
  IXSerializable* GetObjectAt(uint32_t index) const { return m_objects[index]; }
  const std::vector<UnitEntry>& GetUnits() const { return m_units; }
  const std::vector<Validation>& GetValidations() const { return m_validations; }

 private:
  struct Attribute {
    std::string m_name;
    std::string m_value;
    bool m_bConsumed = false;
  };
  // The attributes of one element in document order, found by name. Names
  // are unique within an element (the parser checks).
  class AttributeList {
   public:
    void Assign(const char** ppAttributes);
    void Clear();
    // The attribute of this name that is not consumed yet, or null.
    Attribute* Find(const char* pName);
    std::vector<Attribute>& Items() { return m_items; }

   private:
    std::vector<Attribute> m_items;
    std::unordered_map<std::string, uint32_t> m_index;
  };
  struct FieldElement {
    std::string m_name;
    // The text as the parser delivered it; the decoded bytes of a byte
    // block once decoded.
    std::string m_bytes;
    bool m_bBinary = false;
    bool m_bDecoded = false;
    bool m_bConsumed = false;
    AttributeList m_attributes;
  };

  // Parses the stream twice; returns a read or parser failure.
  ZRESULT Parse();
  ZRESULT CreateParser();
  void FreeParser();
  void ReportParserError();
  void ParseError(const char* pText);

  void OnStartElement(const char* pName, const char** ppAttributes);
  void OnEndElement(const char* pName);
  void OnCharacterData(const char* pText, int length);
  void OnCdataStart();
  void OnCdataEnd();
  void StartObjectFirstPass(const char* pName, const char** ppAttributes);
  void EndObjectFirstPass();
  void StartObjectSecondPass(const char* pName, const char** ppAttributes);
  void EndObjectSecondPass();
  void RecordUnit(const char** ppAttributes);
  void RecordClass(const char** ppAttributes);

  // Forgets the current object's data.
  void ResetCurrent();
  // The first remaining field element of this name, or -1.
  int32_t FirstRemainingField(const char* pName);
  void RemoveField(int32_t index);
  // The text of the value of this name, consumed; null when absent.
  const std::string* GetValue(const char* pName);
  // The object of a reference element, or false for an unknown id.
  bool ResolveReference(FieldElement& element, IXSerializable** ppObject);

  template <class T>
  ZRESULT ReadIntegers(T* pValues, uint32_t count, const char* pName);
  template <class T>
  ZRESULT ReadFloats(T* pValues, uint32_t count, const char* pName);
  template <class T>
  ZRESULT Read64(T* pValues, uint32_t count, const char* pName);

  ZymPtr<IXStream> m_pStream;
  ZymPtr<IXTypeResolver> m_pResolver;
  IXObjectInputHook* m_pHook = nullptr;
  std::vector<Validation> m_validations;
  bool m_bSectionAbsent = false;
  std::vector<UnitEntry> m_units;

  // The current object's data.
  ZymPtr<IXSerializable> m_pObject;
  std::string m_elementName;
  std::vector<FieldElement> m_fields;
  // Indices of the field elements by name, in document order; consumed
  // elements are dropped from the front as they are met.
  std::unordered_map<std::string, std::deque<uint32_t>> m_fieldsByName;
  AttributeList m_attributes;
  int32_t m_nOpenSection = -1;

  std::unordered_map<std::string, uint32_t> m_ids;
  ZymRefArray<IXSerializable> m_objects;

  int32_t m_nState = kState_Idle;
  bool m_bFirstPass = true;
  bool m_bInCdata = false;
  XML_ParserStruct* m_pParser = nullptr;
};
