/*
 * Runs expat over the stream twice and serves the objects' reads from what the second run
 * collects. The parser's callbacks move one state variable from element to element, and a format
 * error parks it in the failed state, where later element callbacks do nothing. The outermost
 * ReadObject starts the parse; at an object's end tag in the second pass the object's Read is
 * called, and its calls come back into this reader while the parse is still on the stack. Fields
 * and attributes are marked as consumed when read, which makes repeated names advance and lets
 * leftovers be reported to the hook.
 */
#include "XXml/XXmlObjectIn.h"

#include <cstdio>
#include <cstdlib>
#include <expat.h>

#include "XBase/PrimitiveTypeInfo.h"
#include "XBase/Vezed.h"
#include "XBase/XLogContext.h"
#include "XBase/XString.h"
#include "XBase/XTextStream.h"
#include "XXml/Base64.h"
#include "XXml/XXmlUnit.h"

ZYM_DEFINE_CLASS(XXmlObjectIn, XXmlObjectIn, XXml, kCategory_Object, 0x4D71A0B8, 0xE6C2, 0x4B95, 0xA37F,
                 0x2C68E1D94B07);
ZYM_INTERFACE_MAP(XXmlObjectIn, ZYM_INTERFACE(IXObjectInputStream));

// The parser's callbacks, forwarded to the reader given as user data.
struct XXmlObjectInHandlers {
  static void XMLCALL Start(void* pUser, const XML_Char* pName, const XML_Char** ppAttributes) {
    static_cast<XXmlObjectIn*>(pUser)->OnStartElement(pName, ppAttributes);
  }
  static void XMLCALL End(void* pUser, const XML_Char* pName) {
    static_cast<XXmlObjectIn*>(pUser)->OnEndElement(pName);
  }
  static void XMLCALL Characters(void* pUser, const XML_Char* pText, int length) {
    static_cast<XXmlObjectIn*>(pUser)->OnCharacterData(pText, length);
  }
  static void XMLCALL CdataStart(void* pUser) { static_cast<XXmlObjectIn*>(pUser)->OnCdataStart(); }
  static void XMLCALL CdataEnd(void* pUser) { static_cast<XXmlObjectIn*>(pUser)->OnCdataEnd(); }
};

namespace {

// Value of a hexadecimal digit, or -1.
int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// The hexadecimal digits of text[first .. last], other characters skipped.
uint32_t HexField(const char* pText, int first, int last) {
  uint32_t value = 0;
  for (int i = first; i <= last; ++i) {
    // A character that is not a digit adds nothing, not even a zero: "1x2F" gives 0x12F.
    int d = HexDigit(pText[i]);
    if (d >= 0) value = (value << 4) | (uint32_t)d;
  }
  return value;
}

// The shape test looks at the braces and hyphens; the places between them go to HexField, which
// skips what is not a digit. Text after the closing brace is ignored.
ZRESULT ParseGuid(const std::string& text, _GUID* pGuid) {
  // The first 127 characters, zero-filled: a shorter text fails the shape
  // test below instead of being read beyond its end.
  char buffer[128] = {};
  std::memcpy(buffer, text.data(), text.size() < 127 ? text.size() : 127);
  if (buffer[0] != '{' || buffer[9] != '-' || buffer[14] != '-' || buffer[19] != '-' || buffer[24] != '-' ||
      buffer[37] != '}')
    return ZYM_E_FAIL;
  pGuid->Data1 = HexField(buffer, 1, 8);
  pGuid->Data2 = (uint16_t)HexField(buffer, 10, 13);
  pGuid->Data3 = (uint16_t)HexField(buffer, 15, 18);
  pGuid->Data4[0] = (uint8_t)HexField(buffer, 20, 21);
  pGuid->Data4[1] = (uint8_t)HexField(buffer, 22, 23);
  // The last six bytes are pairs of digits from place 25 on: i = 0 reads 25 and 26, i = 5 reads 35
  // and 36, just before the brace at 37.
  for (int i = 0; i < 6; ++i) pGuid->Data4[2 + i] = (uint8_t)HexField(buffer, 25 + 2 * i, 26 + 2 * i);
  return ZYM_OK;
}

// Decimal conversion as atoi does it.
int32_t ToInt(const std::string& text) { return (int32_t)std::strtol(text.c_str(), nullptr, 10); }

}  // namespace

// ---- Attribute lists

void XXmlObjectIn::AttributeList::Assign(const char** ppAttributes) {
  Clear();
  if (!ppAttributes) return;
  // expat passes names and values in turn, ended by a null pointer.
  for (const char** pp = ppAttributes; pp[0] && pp[1]; pp += 2) {
    // The index is taken before the item is appended, so the size is the place the item is about
    // to get.
    m_index.emplace(pp[0], (uint32_t)m_items.size());
    m_items.push_back(Attribute{pp[0], pp[1], false});
  }
}

void XXmlObjectIn::AttributeList::Clear() {
  m_items.clear();
  m_index.clear();
}

// A consumed attribute counts as absent, so a second search for the same name finds nothing. The
// pointer returned points into the list and is good until the next Assign or Clear.
XXmlObjectIn::Attribute* XXmlObjectIn::AttributeList::Find(const char* pName) {
  if (!pName) return nullptr;
  auto it = m_index.find(pName);
  if (it == m_index.end() || m_items[it->second].m_bConsumed) return nullptr;
  return &m_items[it->second];
}

// ---- Life

XXmlObjectIn::XXmlObjectIn() {
  IXTypeResolver* pResolver = nullptr;
  ZymGetVezed()->QueryInterface(IID_IXTypeResolver, reinterpret_cast<void**>(&pResolver));
  m_pResolver.Attach(pResolver);
  // Both ids stand for the null object at index 0 of the table, pushed below. Real objects
  // therefore start at index 1, and a 0 found under an id means null.
  m_ids.emplace("obj-0", 0u);
  m_ids.emplace("Null", 0u);
  m_objects.push_back(nullptr);
}

XXmlObjectIn::~XXmlObjectIn() { FreeParser(); }

ZRESULT XXmlObjectIn::AttachStream(IXStream* pStream) {
  m_pStream = pStream;
  m_bSectionAbsent = false;
  return ZYM_OK;
}

ZRESULT XXmlObjectIn::SetHook(IXObjectInputHook* pHook) {
  // The hook is kept as a plain pointer without a reference, so it must stay alive for as long as
  // this reader may call it.
  m_pHook = pHook;
  return ZYM_OK;
}

ZRESULT XXmlObjectIn::SetResolver(IXTypeResolver* pResolver) {
  m_pResolver = pResolver;
  return ZYM_OK;
}

uint8_t XXmlObjectIn::GetTypeVersion(const ZymClass* pClass) {
  // Cut to the low 8 bits: version 0x103 is given as 3. A null class has version 0.
  return pClass ? (uint8_t)(pClass->GetVersion() & 0xFF) : 0;
}

ZRESULT XXmlObjectIn::RegisterValidation(IUnknown* pObject, XValidationCallback pCallback, int32_t priority) {
  m_validations.push_back(Validation{pObject, pCallback, priority});
  return ZYM_OK;
}

// ---- Parsing

void XXmlObjectIn::ParseError(const char* pText) {
  g_Global_LogContext.Message().PrintF("Parse Error: '%s'\n", pText);
  // The state is the record of the failure. Parsing is not stopped by it: callers must return by
  // themselves, expat runs on through the data, and ReadObject turns the state into a status at
  // the end.
  m_nState = kState_Failed;
}

ZRESULT XXmlObjectIn::CreateParser() {
  FreeParser();
  m_pParser = XML_ParserCreate(nullptr);
  if (!m_pParser) return ZYM_E_FAIL;
  // The callbacks are static functions and get the reader back through this pointer. A new parser
  // knows nothing of the old one's settings, so this and the handlers are set for both passes.
  XML_SetUserData(m_pParser, this);
  XML_SetElementHandler(m_pParser, &XXmlObjectInHandlers::Start, &XXmlObjectInHandlers::End);
  XML_SetCharacterDataHandler(m_pParser, &XXmlObjectInHandlers::Characters);
  XML_SetCdataSectionHandler(m_pParser, &XXmlObjectInHandlers::CdataStart, &XXmlObjectInHandlers::CdataEnd);
  return ZYM_OK;
}

void XXmlObjectIn::FreeParser() {
  if (!m_pParser) return;
  XML_ParserFree(m_pParser);
  // Clearing the pointer makes a further call do nothing, such as the destructor's after a
  // finished parse.
  m_pParser = nullptr;
}

void XXmlObjectIn::ReportParserError() {
  // Code and position are read from the parser, so this must run before FreeParser.
  XTextStream& out = g_Global_LogContext.Message();
  out.PrintF("XML parser error: '%s'\n", XML_ErrorString(XML_GetErrorCode(m_pParser)));
  out.PrintF("error near line %lu, column %lu\n", (unsigned long)XML_GetCurrentLineNumber(m_pParser),
             (unsigned long)XML_GetCurrentColumnNumber(m_pParser));
}

ZRESULT XXmlObjectIn::Parse() {
  m_bFirstPass = true;
  m_bInCdata = false;
  if (m_nState != kState_Failed) m_nState = kState_BeforeRoot;
  ZRESULT r = CreateParser();
  if (r < 0) return r;
  for (;;) {
    // The buffer belongs to expat and is asked for again before each read; the stream writes
    // straight into it, without a copy in between.
    void* pBuffer = XML_GetBuffer(m_pParser, (int)kReadBufferSize);
    if (!pBuffer) {
      ReportParserError();
      FreeParser();
      return ZYM_E_FAIL;
    }
    uint32_t done = 0;
    r = m_pStream->Read(pBuffer, kReadBufferSize, &done);
    // The end-of-stream status is no failure here, because it may come together with the last
    // bytes.
    if (r < 0 && r != ZYM_E_ENDOFSTREAM) {
      FreeParser();
      return r;
    }
    // A stream claiming more than it was asked for is broken.
    if (done > kReadBufferSize) {
      FreeParser();
      return ZYM_E_FAIL;
    }
    // The bytes that come with the end of the data are parsed too, as the
    // final buffer of the pass.
    bool bEnd = done == 0 || r == ZYM_E_ENDOFSTREAM;
    // The callbacks run inside this call, in the second pass the objects' Read methods too. The
    // final call is made even with 0 bytes, since that is when expat reports a document that
    // breaks off early.
    if (XML_ParseBuffer(m_pParser, (int)done, bEnd ? XML_TRUE : XML_FALSE) != XML_STATUS_OK) {
      ReportParserError();
      FreeParser();
      return ZYM_E_FAIL;
    }
    if (!bEnd) continue;
    FreeParser();
    // A format error found by the callbacks also returns 0 here, so the caller has to look at the
    // state as well as at the status.
    if (!m_bFirstPass || m_nState == kState_Failed) return ZYM_OK;

    // Second pass over the same bytes with a fresh parser.
    m_bFirstPass = false;
    m_bInCdata = false;
    ResetCurrent();
    // The first pass starts where the stream stands, the second at position 0, so the archive must
    // begin at the start of a stream that can seek. The ids and objects of the first pass are kept
    // for the second.
    r = m_pStream->Seek(0, kXSeekSet, nullptr);
    if (r < 0) return r;
    m_nState = kState_BeforeRoot;
    r = CreateParser();
    if (r < 0) return r;
  }
}

void XXmlObjectIn::OnStartElement(const char* pName, const char** ppAttributes) {
  // The state tells which element is open and so which names may follow. An archive's path down to
  // a field is BeforeRoot, Root, Objects, Object, Field, and the end tags lead back the same way.
  switch (m_nState) {
    case kState_BeforeRoot:
      if (std::strcmp(pName, "zymArchive") == 0)
        m_nState = kState_Root;
      else
        ParseError("Not a ZYM archive");
      return;
    case kState_Root:
      if (std::strcmp(pName, "zymArchiveHeader") == 0)
        m_nState = kState_Header;
      else if (std::strcmp(pName, "zymObjects") == 0)
        m_nState = kState_Objects;
      else
        ParseError("Unknown zymArchive element!");
      return;
    case kState_Header:
      if (std::strcmp(pName, "unit") == 0) {
        // The header is met in both passes; recording it in one keeps the units from being listed
        // twice.
        if (m_bFirstPass) RecordUnit(ppAttributes);
        m_nState = kState_Unit;
      } else {
        ParseError("Unknown header element");
      }
      return;
    case kState_Unit:
      // A class element has no state of its own: the state stays at Unit, and OnEndElement ignores
      // its end tag because the name is not "unit".
      if (std::strcmp(pName, "class") == 0) {
        if (m_bFirstPass) RecordClass(ppAttributes);
      } else {
        ParseError("Unknown unit element");
      }
      return;
    case kState_Objects:
      if (m_bFirstPass)
        StartObjectFirstPass(pName, ppAttributes);
      else
        StartObjectSecondPass(pName, ppAttributes);
      return;
    case kState_Object:
      // The first pass follows the nesting without storing fields. They are gathered once the
      // objects exist, so a reference can name an object that comes later in the document.
      if (!m_bFirstPass) {
        // Indices of field elements are kept as signed 32-bit numbers.
        if (m_fields.size() >= 0x7FFFFFFF) {
          ParseError("Too many field elements");
          return;
        }
        m_fields.emplace_back();
        FieldElement& element = m_fields.back();
        element.m_name = pName;
        element.m_attributes.Assign(ppAttributes);
        // Elements sharing a name are listed in document order: if the fields at 1 and 3 are both
        // called "item", its list is {1, 3}.
        m_fieldsByName[element.m_name].push_back((uint32_t)(m_fields.size() - 1));
      }
      m_nState = kState_Field;
      return;
    case kState_Field:
      ParseError("Elements not allowed inside field elements\n");
      return;
    default:
      // After the root the parser reports the element itself; a failed
      // parse ignores the rest.
      return;
  }
}

void XXmlObjectIn::OnEndElement(const char* pName) {
  switch (m_nState) {
    case kState_BeforeRoot:
    case kState_Root:
      if (std::strcmp(pName, "zymArchive") == 0) m_nState = kState_AfterRoot;
      return;
    case kState_Header:
      if (std::strcmp(pName, "zymArchiveHeader") == 0) m_nState = kState_Root;
      return;
    case kState_Unit:
      if (std::strcmp(pName, "unit") == 0) m_nState = kState_Header;
      return;
    case kState_Objects:
      if (std::strcmp(pName, "zymObjects") == 0) m_nState = kState_Root;
      return;
    case kState_Object:
      if (m_elementName != pName) {
        ParseError("Bad object terminator tag\n");
        return;
      }
      if (m_bFirstPass)
        EndObjectFirstPass();
      else
        EndObjectSecondPass();
      return;
    case kState_Field:
      // Elements inside a field are refused, so an end tag met in this state is the field's own
      // and no depth has to be counted.
      m_nState = kState_Object;
      return;
    default:
      return;
  }
}

void XXmlObjectIn::OnCharacterData(const char* pText, int length) {
  if (m_bFirstPass || m_nState != kState_Field || m_fields.empty() || length <= 0) return;
  FieldElement& element = m_fields.back();
  // After a byte block has been decoded, further text in the element, such as the line break
  // before its end tag, must not be added to the bytes.
  if (element.m_bDecoded) return;
  size_t n = (size_t)length;
  if (m_bInCdata) {
    // Line breaks inside a byte block only lay the Base64 text out.
    if (n > 0 && pText[n - 1] == '\n') --n;
    if (n > 0 && pText[n - 1] == '\r') --n;
    element.m_bBinary = true;
    if (n == 0) return;
  }
  // expat may deliver one text in several calls, so the pieces are appended.
  element.m_bytes.append(pText, n);
}

void XXmlObjectIn::OnCdataStart() { m_bInCdata = true; }

void XXmlObjectIn::OnCdataEnd() {
  m_bInCdata = false;
  if (m_bFirstPass || m_nState != kState_Field || m_fields.empty()) return;
  FieldElement& element = m_fields.back();
  if (element.m_bDecoded) return;
  std::vector<uint8_t> bytes;
  // Decoding waits for the end of the section, because a piece of text may stop in the middle of a
  // group of four characters.
  if (Base64::Decode(element.m_bytes.data(), element.m_bytes.size(), &bytes) < 0) {
    ParseError("Bad byte block");
    return;
  }
  // From here on the element holds raw bytes, zeros possibly among them, so its size counts and
  // not a terminator.
  element.m_bytes.assign(reinterpret_cast<const char*>(bytes.data()), bytes.size());
  element.m_bBinary = true;
  element.m_bDecoded = true;
}

void XXmlObjectIn::RecordUnit(const char** ppAttributes) {
  m_units.emplace_back();
  UnitEntry& unit = m_units.back();
  for (const char** pp = ppAttributes; pp && pp[0] && pp[1]; pp += 2) {
    if (std::strcmp(pp[0], "name") == 0)
      unit.m_name = pp[1];
    else
      g_Global_LogContext.Message().PrintF("Unknown unit attribute '%s'!\n", pp[0]);
  }
}

void XXmlObjectIn::RecordClass(const char** ppAttributes) {
  if (m_units.empty()) return;
  // Both numbers are cut to 16 bits: an instancecount of 65537 is kept as 1. They are stored for
  // GetUnits; creating the objects does not depend on them.
  ClassEntry entry;
  for (const char** pp = ppAttributes; pp && pp[0] && pp[1]; pp += 2) {
    if (std::strcmp(pp[0], "name") == 0)
      entry.m_name = pp[1];
    else if (std::strcmp(pp[0], "instancecount") == 0)
      entry.m_nInstanceCount = (uint16_t)ToInt(pp[1]);
    else if (std::strcmp(pp[0], "baseid") == 0)
      entry.m_nBaseId = (uint16_t)ToInt(pp[1]);
    else
      g_Global_LogContext.Message().PrintF("Unknown class attribute '%s'!\n", pp[0]);
  }
  m_units.back().m_classes.push_back(std::move(entry));
}

void XXmlObjectIn::StartObjectFirstPass(const char* pName, const char** ppAttributes) {
  char text[256];
  ZymClass* pClass = m_pResolver ? m_pResolver->ResolveType(pName) : nullptr;
  if (!pClass) {
    std::snprintf(text, sizeof(text), "Unable to resolve type '%s'", pName);
    ParseError(text);
    return;
  }
  // Only classes that make a new object per creation are instantiated: the
  // class objects' and singletons' classes are not archive content.
  ComponentCategoryEnum category = pClass->GetCategory();
  if (!pClass->GetFactory() || category == kCategory_ClassObject || category == kCategory_Singleton) {
    std::snprintf(text, sizeof(text), "Type '%s' cannot be created", pName);
    ParseError(text);
    return;
  }
  // The count includes the null entry. With 65,534 entries one more object is accepted, which
  // fills the table to 65,535; the next one is refused.
  if (m_objects.GetCount() > kMaxObjects) {
    ParseError("Too many objects");
    return;
  }
  uint16_t liveBefore = pClass->GetLiveCount();
  IUnknown* pUnknown = pClass->_CreateInstance();
  if (!pUnknown) {
    std::snprintf(text, sizeof(text), "Type '%s' cannot be created", pName);
    ParseError(text);
    return;
  }
  Zym_IdObjectRootBase* pRoot = pClass->GetFirstInstance();
  // True when the creation added exactly one live object and the class's first instance is that
  // object. Only then may it be destroyed below, as a creation could also hand out an object that
  // existed before. The cast lets the 16-bit count wrap from 65,535 to 0.
  bool bFresh = pClass->GetLiveCount() == (uint16_t)(liveBefore + 1) && pRoot && pRoot->GetUnknown() == pUnknown;
  ZymPtr<IUnknown> created(pUnknown);
  IXSerializable* pSerializable = nullptr;
  if (created->QueryInterface(IID_IXSerializable, reinterpret_cast<void**>(&pSerializable)) < 0 || !pSerializable) {
    created = nullptr;
    // Objects whose last release does not destroy them are destroyed here.
    if (bFresh && pClass->GetLiveCount() == (uint16_t)(liveBefore + 1)) ZymDestroyObject(pRoot);
    std::snprintf(text, sizeof(text), "Type '%s' is not serialisable", pName);
    ParseError(text);
    return;
  }
  // Must come before the members are set, since it clears the object, the name and the attributes.
  ResetCurrent();
  m_pObject.Attach(pSerializable);
  m_attributes.Assign(ppAttributes);
  m_elementName = pName;
  m_nState = kState_Object;
}

void XXmlObjectIn::EndObjectFirstPass() {
  Attribute* pId = m_attributes.Find("id");
  if (!pId) {
    ParseError("Object element without id");
    return;
  }
  // A second object under an id, "Null" and "obj-0" included, would make
  // references ambiguous.
  if (m_ids.count(pId->m_value) != 0) {
    char text[256];
    std::snprintf(text, sizeof(text), "Duplicate object id '%s'", pId->m_value.c_str());
    ParseError(text);
    return;
  }
  pId->m_bConsumed = true;
  // The id is mapped before the object is pushed, so the count is the index the object is about to
  // get: 1 for the first object, which makes it the root.
  m_ids.emplace(pId->m_value, m_objects.GetCount());
  // The table keeps the object alive once ResetCurrent drops the current pointer.
  m_objects.push_back(m_pObject);
  ResetCurrent();
  m_nState = kState_Objects;
}

// Creates nothing: the element's id leads back to the object made in the first pass, so that its
// fields can be gathered for its Read.
void XXmlObjectIn::StartObjectSecondPass(const char* pName, const char** ppAttributes) {
  ResetCurrent();
  m_attributes.Assign(ppAttributes);
  m_elementName = pName;
  Attribute* pId = m_attributes.Find("id");
  auto it = pId ? m_ids.find(pId->m_value) : m_ids.end();
  // The second pass must meet the objects of the first.
  if (it == m_ids.end() || it->second == 0 || it->second >= m_objects.GetCount()) {
    ParseError("Unknown object element");
    return;
  }
  // Not null, because index 0 was refused above; EndObjectSecondPass calls Read on it without a
  // further test.
  m_pObject = m_objects[it->second];
  m_nState = kState_Object;
}

void XXmlObjectIn::EndObjectSecondPass() {
  // The object pulls its values from this reader by name. The state is still Object, which sends
  // its ReadObject calls to the reference branch instead of a new parse.
  ZRESULT r = m_pObject->Read(this);
  // Tested before the status, so that an error already reported during Read does not get a second
  // line.
  if (m_nState == kState_Failed) return;
  if (r < 0) {
    char text[256];
    std::snprintf(text, sizeof(text), "Read failed on object '%s' (0x%08X)", m_elementName.c_str(), (unsigned)r);
    ParseError(text);
    return;
  }
  if (m_pHook) {
    // What Read did not ask for goes to the hook, the field elements first and then the
    // attributes, both in document order.
    for (FieldElement& element : m_fields)
      if (!element.m_bConsumed)
        m_pHook->HandleUnknownFieldEvent(m_pObject, element.m_name.c_str(), element.m_bytes.c_str());
    for (Attribute& attribute : m_attributes.Items())
      if (!attribute.m_bConsumed)
        m_pHook->HandleUnknownFieldEvent(m_pObject, attribute.m_name.c_str(), attribute.m_value.c_str());
  }
  ResetCurrent();
  m_nState = kState_Objects;
}

void XXmlObjectIn::ResetCurrent() {
  m_pObject = nullptr;
  m_bSectionAbsent = false;
  m_elementName.clear();
  // The fields, their name lists and the open section go together: the lists and the section hold
  // indices into the fields and would point at nothing without them.
  m_fields.clear();
  m_fieldsByName.clear();
  m_attributes.Clear();
  m_nOpenSection = -1;
}

// ---- Field lookup

int32_t XXmlObjectIn::FirstRemainingField(const char* pName) {
  if (!pName) return -1;
  auto it = m_fieldsByName.find(pName);
  if (it == m_fieldsByName.end()) return -1;
  // Finding a field does not consume it. With the list {1, 4} and field 1 consumed, 1 is dropped
  // and 4 is returned, again and again until RemoveField marks it.
  std::deque<uint32_t>& indices = it->second;
  while (!indices.empty() && m_fields[indices.front()].m_bConsumed) indices.pop_front();
  return indices.empty() ? -1 : (int32_t)indices.front();
}

// Marks the element but leaves it in place, so indices stay right and a text returned by GetValue
// stays readable until ResetCurrent.
void XXmlObjectIn::RemoveField(int32_t index) { m_fields[index].m_bConsumed = true; }

const std::string* XXmlObjectIn::GetValue(const char* pName) {
  if (!pName) return nullptr;
  // The values of a section that is not there are not there either: they
  // are not looked for among the object's own fields.
  if (m_bSectionAbsent) return nullptr;
  // Inside an open section its attributes are the one source. A name missing there is neither
  // looked for in the object nor reported to the hook.
  if (m_nOpenSection >= 0) {
    Attribute* pAttribute = m_fields[m_nOpenSection].m_attributes.Find(pName);
    if (!pAttribute) return nullptr;
    pAttribute->m_bConsumed = true;
    return &pAttribute->m_value;
  }
  // The object's attribute comes before field elements of the same name. With an attribute x="1"
  // and two elements x holding 2 and 3, three reads of x give 1, 2 and 3.
  if (Attribute* pAttribute = m_attributes.Find(pName)) {
    pAttribute->m_bConsumed = true;
    return &pAttribute->m_value;
  }
  int32_t index = FirstRemainingField(pName);
  if (index >= 0) {
    RemoveField(index);
    return &m_fields[index].m_bytes;
  }
  if (m_pHook && m_pObject) m_pHook->HandleMissingFieldEvent(m_pObject, pName);
  return nullptr;
}

// ---- Sections

ZRESULT XXmlObjectIn::BeginSection(const char* pName, uint32_t) {
  // The element is found but not yet consumed; EndSection does that. One index is kept, so
  // sections do not nest.
  m_nOpenSection = FirstRemainingField(pName);
  m_bSectionAbsent = m_nOpenSection < 0;
  // A missing section is reported once, by its own name.
  if (m_bSectionAbsent && m_pHook && m_pObject && pName) m_pHook->HandleMissingFieldEvent(m_pObject, pName);
  return ZYM_OK;
}

ZRESULT XXmlObjectIn::EndSection(const char* pName) {
  // Clearing the flag makes the following reads look among the object's own values again.
  if (m_nOpenSection < 0) {
    m_bSectionAbsent = false;
    return ZYM_OK;
  }
  m_nOpenSection = -1;
  // The section is still the first remaining field of its name, so this finds it again and uses it
  // up, and the next BeginSection of that name opens the next one. The name must be the one given
  // to BeginSection, or another field is consumed instead.
  int32_t index = FirstRemainingField(pName);
  if (index >= 0) RemoveField(index);
  return ZYM_OK;
}

// ---- Objects

bool XXmlObjectIn::ResolveReference(FieldElement& element, IXSerializable** ppObject) {
  *ppObject = nullptr;
  Attribute* pHref = element.m_attributes.Find("href");
  if (!pHref) {
    ParseError("Reference without href");
    return false;
  }
  // The ids "Null" and "obj-0" are found too and give a null object with the result true. An
  // object found here may not have had its own Read yet, as it may stand later in the document.
  auto it = m_ids.find(pHref->m_value);
  if (it == m_ids.end() || it->second >= m_objects.GetCount()) {
    char text[256];
    std::snprintf(text, sizeof(text), "Unknown object id '%s'", pHref->m_value.c_str());
    ParseError(text);
    return false;
  }
  pHref->m_bConsumed = true;
  *ppObject = m_objects[it->second];
  return true;
}

ZRESULT XXmlObjectIn::ReadObject(IXSerializable** ppSlot, const char* pName) {
  // Nothing sets the state back to Idle once a parse has begun, so one reader reads one archive.
  if (m_nState == kState_Idle) {
    if (!m_pStream) return ZYM_E_FAIL;
    ZRESULT r = Parse();
    // The root is handed out even when the parse failed after creating it, so the status decides
    // whether its contents are complete.
    if (m_objects.GetCount() >= 2 && ppSlot) {
      IXSerializable* pRoot = m_objects[1];
      // The new reference is taken before the old one is released, in case the slot already holds
      // this very object.
      pRoot->AddRef();
      if (*ppSlot) (*ppSlot)->Release();
      *ppSlot = pRoot;
    }
    if (r < 0) return r;
    return m_nState == kState_Failed ? ZYM_E_FAIL : ZYM_OK;
  }
  // A failure met earlier in the same Read has been reported already.
  if (m_nState == kState_Failed) return ZYM_E_FAIL;
  if (m_nState != kState_Object) {
    ParseError("ReadObject in unknown state");
    return ZYM_OK;
  }
  if (m_bFirstPass) return ZYM_OK;
  // Unlike a value, an absent reference overwrites the slot, with null, and the hook is not told.
  // An unknown id also leaves null in the slot, but fails.
  IXSerializable* pObject = nullptr;
  bool bKnown = true;
  int32_t index = FirstRemainingField(pName);
  if (index >= 0) {
    RemoveField(index);
    bKnown = ResolveReference(m_fields[index], &pObject);
  }
  if (ppSlot) {
    if (pObject) pObject->AddRef();
    IXSerializable* pOld = *ppSlot;
    *ppSlot = pObject;
    if (pOld) pOld->Release();
  }
  return bKnown ? ZYM_OK : ZYM_E_FAIL;
}

ZRESULT XXmlObjectIn::ReadObjects(IXSerializable** ppSlots, uint32_t count, const char* pName) {
  for (uint32_t i = 0; i < count; ++i) {
    // Each call uses up the next field of this name, also without slots. The first failure ends
    // the loop; slots filled before it keep their objects.
    ZRESULT r = ReadObject(ppSlots ? &ppSlots[i] : nullptr, pName);
    if (r < 0) return r;
  }
  return ZYM_OK;
}

ZRESULT XXmlObjectIn::ReadObject(void**, const _GUID&, const char*) { return ZYM_E_NOTIMPL; }

// ---- Values

template <class T>
ZRESULT XXmlObjectIn::ReadIntegers(T* pValues, uint32_t count, const char* pName) {
  for (uint32_t i = 0; i < count; ++i) {
    const std::string* pText = GetValue(pName);
    // The number is cut to the width of T: "300" read into a uint8_t gives 44. Text that does not
    // start with a number gives 0.
    if (pText && pValues) pValues[i] = (T)ToInt(*pText);
  }
  return ZYM_OK;
}

template <class T>
ZRESULT XXmlObjectIn::ReadFloats(T* pValues, uint32_t count, const char* pName) {
  for (uint32_t i = 0; i < count; ++i) {
    const std::string* pText = GetValue(pName);
    if (pText && pValues) pValues[i] = (T)std::strtod(pText->c_str(), nullptr);
  }
  return ZYM_OK;
}

template <class T>
ZRESULT XXmlObjectIn::Read64(T*, uint32_t count, const char* pName) {
  // A value that is refused still counts as consumed, and the destination is not written.
  for (uint32_t i = 0; i < count; ++i)
    if (GetValue(pName)) return ZYM_E_NOTIMPL;
  return ZYM_OK;
}

ZRESULT XXmlObjectIn::Read(bool* pValues, uint32_t count, const char* pName) {
  for (uint32_t i = 0; i < count; ++i) {
    const std::string* pText = GetValue(pName);
    if (!pText || !pValues) continue;
    // The two words must match exactly; any other text, "1" or "True" included, is consumed and
    // leaves the destination as it was.
    if (*pText == "true")
      pValues[i] = true;
    else if (*pText == "false")
      pValues[i] = false;
  }
  return ZYM_OK;
}

ZRESULT XXmlObjectIn::Read(XString* pValues, uint32_t count, const char* pName) {
  for (uint32_t i = 0; i < count; ++i) {
    const std::string* pText = GetValue(pName);
    if (!pText) continue;
    // Tested before the destination, so a text that is too long fails even when the value is just
    // being skipped.
    if (pText->size() > XString::kMaxLength) return ZYM_E_FAIL;
    if (pValues) pValues[i].Set(pText->data(), (uint32_t)pText->size());
  }
  return ZYM_OK;
}

ZRESULT XXmlObjectIn::Read(_GUID* pValues, uint32_t count, const char* pName) {
  for (uint32_t i = 0; i < count; ++i) {
    const std::string* pText = GetValue(pName);
    if (!pText) continue;
    // Parsed into a local first, so a malformed text leaves its destination untouched; items read
    // before it keep their new values.
    _GUID guid;
    if (ParseGuid(*pText, &guid) < 0) return ZYM_E_FAIL;
    if (pValues) pValues[i] = guid;
  }
  return ZYM_OK;
}

ZRESULT XXmlObjectIn::ReadEnum(uint32_t* pValues, uint32_t count, const char* const* ppNames, const char* pName) {
  bool bNames = ppNames && ppNames[0];
  size_t prefix = bNames ? XBase::EnumTypeInfo::GetPrefixLength(ppNames) : 0;
  for (uint32_t i = 0; i < count; ++i) {
    const std::string* pText = GetValue(pName);
    // The value has been consumed by now, so a call without names or destination still moves past
    // it.
    if (!pText || !pValues || !bNames) continue;
    for (uint32_t k = 0; ppNames[k]; ++k) {
      // A name matches in full or without its prefix, and the result is its place in the list.
      // With "kMode_On", "kMode_Off" and a prefix length of 6, both "kMode_Off" and "Off" give 1.
      // Text matching no name leaves the destination alone.
      if (*pText == ppNames[k] || *pText == ppNames[k] + prefix) {
        pValues[i] = k;
        break;
      }
    }
  }
  return ZYM_OK;
}

ZRESULT XXmlObjectIn::Read(bool& value, const char* pName) { return Read(&value, 1, pName); }
ZRESULT XXmlObjectIn::Read(int8_t* pValues, uint32_t count, const char* pName) {
  return ReadIntegers(pValues, count, pName);
}
ZRESULT XXmlObjectIn::Read(uint8_t* pValues, uint32_t count, const char* pName) {
  return ReadIntegers(pValues, count, pName);
}
ZRESULT XXmlObjectIn::Read(int16_t* pValues, uint32_t count, const char* pName) {
  return ReadIntegers(pValues, count, pName);
}
ZRESULT XXmlObjectIn::Read(uint16_t* pValues, uint32_t count, const char* pName) {
  return ReadIntegers(pValues, count, pName);
}
ZRESULT XXmlObjectIn::Read(int32_t* pValues, uint32_t count, const char* pName) {
  return ReadIntegers(pValues, count, pName);
}
ZRESULT XXmlObjectIn::Read(uint32_t* pValues, uint32_t count, const char* pName) {
  return ReadIntegers(pValues, count, pName);
}
ZRESULT XXmlObjectIn::Read(int64_t* pValues, uint32_t count, const char* pName) {
  return Read64(pValues, count, pName);
}
ZRESULT XXmlObjectIn::Read(uint64_t* pValues, uint32_t count, const char* pName) {
  return Read64(pValues, count, pName);
}
ZRESULT XXmlObjectIn::Read(float* pValues, uint32_t count, const char* pName) {
  return ReadFloats(pValues, count, pName);
}
ZRESULT XXmlObjectIn::Read(double* pValues, uint32_t count, const char* pName) {
  return ReadFloats(pValues, count, pName);
}
// The single forms are arrays of one item, so they share the lookup, conversion and failure rules
// of the array forms.
ZRESULT XXmlObjectIn::Read(int8_t& value, const char* pName) { return Read(&value, 1, pName); }
ZRESULT XXmlObjectIn::Read(uint8_t& value, const char* pName) { return Read(&value, 1, pName); }
ZRESULT XXmlObjectIn::Read(int16_t& value, const char* pName) { return Read(&value, 1, pName); }
ZRESULT XXmlObjectIn::Read(uint16_t& value, const char* pName) { return Read(&value, 1, pName); }
ZRESULT XXmlObjectIn::Read(int32_t& value, const char* pName) { return Read(&value, 1, pName); }
ZRESULT XXmlObjectIn::Read(uint32_t& value, const char* pName) { return Read(&value, 1, pName); }
ZRESULT XXmlObjectIn::Read(int64_t& value, const char* pName) { return Read(&value, 1, pName); }
ZRESULT XXmlObjectIn::Read(uint64_t& value, const char* pName) { return Read(&value, 1, pName); }
ZRESULT XXmlObjectIn::Read(float& value, const char* pName) { return Read(&value, 1, pName); }
ZRESULT XXmlObjectIn::Read(double& value, const char* pName) { return Read(&value, 1, pName); }
ZRESULT XXmlObjectIn::Read(XString& value, const char* pName) { return Read(&value, 1, pName); }
ZRESULT XXmlObjectIn::Read(_GUID& value, const char* pName) { return Read(&value, 1, pName); }
ZRESULT XXmlObjectIn::ReadEnum(uint32_t& value, const char* const* ppNames, const char* pName) {
  return ReadEnum(&value, 1, ppNames, pName);
}

ZRESULT XXmlObjectIn::ReadBytes(uint8_t* pBytes, uint32_t count, const char* pName) {
  // Byte blocks are looked for among the object's field elements, even while a section is open;
  // attributes are not searched.
  int32_t index = FirstRemainingField(pName);
  if (index < 0) {
    if (m_pHook && m_pObject && m_nOpenSection < 0) m_pHook->HandleMissingFieldEvent(m_pObject, pName);
    return ZYM_OK;
  }
  // Consumed before the size is checked: a block that is too short is used up although the call
  // fails, and the bytes of a longer one beyond count cannot be read later.
  RemoveField(index);
  const std::string& bytes = m_fields[index].m_bytes;
  if (count > bytes.size()) return ZYM_E_FAIL;
  if (pBytes && count) std::memcpy(pBytes, bytes.data(), count);
  return ZYM_OK;
}

ZRESULT XXmlObjectIn::ReadObjectTag(const uint8_t*, uint32_t, const char*) { return ZYM_OK; }

ZRESULT XXmlObjectIn::ReadArraySize(uint32_t& count, const char* pName) {
  uint64_t total = 0;
  // This test also guards the lookup below: an index of 0 or more means the name is in the map.
  // Nothing is consumed, so the reads that follow find the same elements.
  if (FirstRemainingField(pName) >= 0) {
    for (uint32_t index : m_fieldsByName.find(pName)->second) {
      const FieldElement& element = m_fields[index];
      if (element.m_bConsumed) continue;
      // Three remaining plain elements count 3, while one decoded block of 100 bytes counts 100.
      total += element.m_bDecoded ? element.m_bytes.size() : 1;
    }
  }
  // The sum is kept in 64 bits and held at the largest 32-bit number, so that it cannot wrap round
  // to a small count.
  count = total > 0xFFFFFFFFu ? 0xFFFFFFFFu : (uint32_t)total;
  return ZYM_OK;
}
