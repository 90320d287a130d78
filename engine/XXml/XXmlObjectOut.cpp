/*
 * Turns a graph of objects into one XML document by running each object's Write twice against this
 * writer. WriteObject on an idle writer enters StartArchive, which collects the reachable objects,
 * has ids assigned, then emits them one after another. m_nPhase decides what the same calls do:
 * while collecting, values and sections produce nothing and only object references matter; while
 * emitting, references become id lines and values become text. Single values meet in WriteValue,
 * arrays in WriteEach, and output reaches the text stream through Put. A stream has to be attached
 * before the first WriteObject, because that call writes the entire document.
 */
#include "XXml/XXmlObjectOut.h"

#include <cstdarg>
#include <cstdio>

#include "XBase/IXSerializable.h"
#include "XBase/PrimitiveTypeInfo.h"
#include "XBase/XString.h"
#include "XXml/Base64.h"
#include "XXml/XXmlUnit.h"

ZYM_DEFINE_CLASS(XXmlObjectOut, XXmlObjectOut, XXml, kCategory_Object, 0x9A4C27E1, 0x58B3, 0x4D6F, 0x8E20,
                 0x1F7C93A5B64D);
ZYM_INTERFACE_MAP(XXmlObjectOut, ZYM_INTERFACE(IXXmlObjectOutputStream), ZYM_INTERFACE(IXObjectOutputStream));

namespace {

// Shared by entry 0 of m_objects and by reference lines, so a null reference points at an id that
// AssignIds has reserved and GenerateId cannot hand out.
const char kNullId[] = "Null";

// In element text "<", ">" and "&" become entities; a carriage return
// becomes a character reference, which keeps it from being read back as a
// line feed.
const char* ElementEntity(char c) {
  switch (c) {
    case '<':
      return "&lt;";
    case '>':
      return "&gt;";
    case '&':
      return "&amp;";
    case '\r':
      return "&#13;";
    default:
      return nullptr;
  }
}

// Attribute values (quoted with "'") also protect the quote and the white
// space that readers would normalise.
const char* AttributeEntity(char c) {
  // The double quote and ">" pass unchanged, since neither can end a value quoted with "'".
  switch (c) {
    case '<':
      return "&lt;";
    case '&':
      return "&amp;";
    case '\'':
      return "&apos;";
    case '\t':
      return "&#9;";
    case '\n':
      return "&#10;";
    case '\r':
      return "&#13;";
    default:
      return nullptr;
  }
}

// Writes the values one by one with writeOne, stopping at the first failure.
template <class T, class WriteOne>
ZRESULT WriteEach(const T* pValues, uint32_t count, WriteOne writeOne) {
  // A null array is accepted when count is 0. Positive results from writeOne count as success and
  // are not passed on; after a failure the values already written stay in the output.
  ZYM_ASSERT(count == 0 || pValues != nullptr);
  for (uint32_t i = 0; i < count; ++i) {
    ZRESULT r = writeOne(pValues[i]);
    if (r < 0) return r;
  }
  return ZYM_OK;
}

}  // namespace

// The body runs before any member is destroyed, so m_text has already let go of its target when it
// and m_pStream are torn down.
XXmlObjectOut::~XXmlObjectOut() { m_text.SetTarget(nullptr); }

ZRESULT XXmlObjectOut::AttachStream(IXStream* pStream) {
  m_pStream = pStream;
  m_text.SetTarget(pStream);
  // This class writes its own markup through Put and escapes values in PutEscaped; escaping in the
  // text stream as well would also hit the tags.
  m_text.SetXmlEscaping(false);
  return ZYM_OK;
}

ZRESULT XXmlObjectOut::SetSuppressDefaults(bool bSuppress) {
  m_bSuppressDefaults = bSuppress;
  return ZYM_OK;
}

// ---- Output pieces

void XXmlObjectOut::Put(const char* pText) { Put(pText, std::strlen(pText)); }

void XXmlObjectOut::Put(const char* pText, size_t length) {
  // The text stream takes 32-bit counts.
  while (length > 0) {
    // A length of 0x60000000 goes out as 0x40000000 and then 0x20000000 bytes; a length of 0
    // writes nothing.
    uint32_t n = length > 0x40000000u ? 0x40000000u : (uint32_t)length;
    m_text.WriteBytes(pText, n);
    pText += n;
    length -= n;
  }
}

void XXmlObjectOut::PutEscaped(const char* pText, size_t length, const char* (*pEntityOf)(char)) {
  // start marks the first character not yet written. Plain runs go out in one piece: for "a<b" the
  // loop puts "a", then the entity, moves start to 2, and the final Put writes "b".
  size_t start = 0;
  for (size_t i = 0; i < length; ++i) {
    const char* pEntity = pEntityOf(pText[i]);
    if (!pEntity) continue;
    Put(pText + start, i - start);
    Put(pEntity);
    start = i + 1;
  }
  Put(pText + start, length - start);
}

// ---- Archive

ZRESULT XXmlObjectOut::WriteObject(IXSerializable* pObject, const char* pName) {
  ZYM_ASSERT(pName != nullptr);
  switch (m_nPhase) {
    case kPhase_Idle:
      StartArchive(pObject, pName);
      return ZYM_OK;
    case kPhase_Collecting: {
      // An object already entered is not walked again, which ends cycles and gives a shared object
      // a single element. Null needs no entry of its own because entry 0 stands for it.
      if (!pObject || m_objectIndex.count(pObject) != 0) return ZYM_OK;
      // Entry 0 is the null object, so the raised count equals the position the new entry takes in
      // m_objects: the first object gets 1 and lands in m_objects[1].
      ++m_nObjectCount;
      m_objects.push_back(ObjectEntry{pObject, pName, std::string()});
      m_objectIndex[pObject] = m_nObjectCount;
      // The object gets its index before its own references are walked.
      pObject->Write(this);
      return ZYM_OK;
    }
    default: {
      // A reference cannot stand inside a section's open tag.
      ZYM_ASSERT(!m_bSectionOpen);
      const char* pId = kNullId;
      if (pObject) {
        auto it = m_objectIndex.find(pObject);
        // An object the collecting walk did not meet keeps the null id here, so an object's Write
        // has to hand over the same references in both walks.
        if (it != m_objectIndex.end()) pId = m_objects[it->second].m_id.c_str();
      }
      Put("      <");
      Put(pName);
      Put(" href='");
      Put(pId);
      Put("'/>\n");
      return ZYM_OK;
    }
  }
}

void XXmlObjectOut::StartArchive(IXSerializable* pRoot, const char* pName) {
  // Collect.
  m_nPhase = kPhase_Collecting;
  m_nObjectCount = 0;
  m_objects.clear();
  m_objectIndex.clear();
  // Takes position 0, which makes real objects start at 1, and brings the null id into AssignIds
  // ahead of the generated ones.
  m_objects.push_back(ObjectEntry{nullptr, "NilObject", kNullId});
  // The phase is already collecting, so this call enters the root and recurses through its
  // references. A null root enters nothing, and the object list in the document stays empty.
  WriteObject(pRoot, pName);

  // Ids must all exist before emitting starts, because an object can refer to one whose element
  // comes later. From here on m_objects no longer changes, so the id pointers taken from it stay
  // valid.
  AssignIds();

  // Emit.
  Put("<?xml version='1.0' ?>\n<zymArchive>\n");
  Put("  <zymObjects>\n");
  m_nPhase = kPhase_Emitting;
  // Objects are written side by side, not nested. With a root that refers to one child, the root
  // becomes id-0 and the child id-1; the root's element holds a line with href='id-1', and the
  // child's own element follows.
  for (uint32_t i = 1; i <= m_nObjectCount; ++i) {
    IXSerializable* pObject = m_objects[i].m_pObject;
    ZymClass* pClass = pObject->GetClass();
    ZYM_ASSERT(pClass != nullptr);
    const char* pClassName = pClass->GetName();
    Put("    <");
    Put(pClassName);
    Put(" id='");
    Put(m_objects[i].m_id.c_str());
    Put("'>\n");
    pObject->Write(this);
    // A Write that gave up inside a section (a value it cannot write)
    // leaves the section's tag open: closing it keeps the document
    // well-formed.
    if (m_bSectionOpen) EndSection("");
    Put("    </");
    Put(pClassName);
    Put(">\n");
  }
  Put("  </zymObjects>\n");
  Put("</zymArchive>\n");
}

void XXmlObjectOut::AssignIds() {
  for (ObjectEntry& entry : m_objects) {
    // Entry 0 arrives with its id set and keeps it; collected objects arrive with an empty id and
    // get id-0, id-1 and so on in collection order.
    if (entry.m_id.empty() || m_idsInUse.count(entry.m_id) != 0) entry.m_id = GenerateId();
    m_idsInUse.insert(entry.m_id);
  }
}

std::string XXmlObjectOut::GenerateId() {
  for (;;) {
    char text[32];
    std::snprintf(text, sizeof(text), "%s-%d", "id", (int)m_nIdCounter);
    // Raised even when the candidate is taken, so the loop moves on to the next number. The caller
    // records the returned id in m_idsInUse.
    ++m_nIdCounter;
    if (m_idsInUse.count(text) == 0) return text;
  }
}

ZRESULT XXmlObjectOut::WriteObjects(IXSerializable* const* ppObjects, uint32_t count, const char* pName) {
  return WriteEach(ppObjects, count, [&](IXSerializable* pObject) { return WriteObject(pObject, pName); });
}

// ---- Sections

ZRESULT XXmlObjectOut::BeginSection(const char* pName, uint32_t) {
  ZYM_ASSERT(pName != nullptr);
  if (m_nPhase != kPhase_Emitting) return ZYM_OK;
  ZYM_ASSERT(!m_bSectionOpen);
  // Makes WriteValue write attributes until EndSection: section Pos with values x=1 and y=2
  // becomes one element Pos carrying x='1' y='2'.
  m_bSectionOpen = true;
  Put("      <");
  Put(pName);
  Put(" ");
  return ZYM_OK;
}

// pName is only checked against null and never written, so the element name comes from
// BeginSection alone.
ZRESULT XXmlObjectOut::EndSection(const char* pName) {
  ZYM_ASSERT(pName != nullptr);
  if (m_nPhase != kPhase_Emitting) return ZYM_OK;
  ZYM_ASSERT(m_bSectionOpen);
  m_bSectionOpen = false;
  Put("/>\n");
  return ZYM_OK;
}

// ---- Values

ZRESULT XXmlObjectOut::WriteValue(const char* pName, const char* pText, size_t length, bool bDefault) {
  ZYM_ASSERT(pName != nullptr);
  // Tested before the phase, so a suppressed default returns 1 in both walks and the object's
  // Write sees the same result each time.
  if (bDefault && m_bSuppressDefaults) return 1;
  if (m_nPhase != kPhase_Emitting) return ZYM_OK;
  if (m_bSectionOpen) {
    Put(pName);
    Put("='");
    PutEscaped(pText, length, AttributeEntity);
    Put("' ");
  } else {
    Put("      <");
    Put(pName);
    Put(">");
    PutEscaped(pText, length, ElementEntity);
    Put("</");
    Put(pName);
    Put(">\n");
  }
  return ZYM_OK;
}

ZRESULT XXmlObjectOut::WriteNumber(const char* pName, bool bDefault, const char* pFormat, ...) {
  char text[64];
  va_list args;
  va_start(args, pFormat);
  int n = std::vsnprintf(text, sizeof(text), pFormat, args);
  va_end(args);
  // vsnprintf returns the length the full text would have had, so it is cut to the 63 characters
  // that fit; a formatting error gives an empty value.
  size_t length = n < 0 ? 0 : ((size_t)n < sizeof(text) ? (size_t)n : sizeof(text) - 1);
  return WriteValue(pName, text, length, bDefault);
}

ZRESULT XXmlObjectOut::Write64(const char* pName, bool bDefault) {
  ZYM_ASSERT(pName != nullptr);
  if (bDefault && m_bSuppressDefaults) return 1;
  // Success while collecting lets a Write that stops on errors still reach its later references in
  // that walk; the error appears only when emitting.
  if (m_nPhase != kPhase_Emitting) return ZYM_OK;
  return ZYM_E_NOTIMPL;
}

template <class T>
ZRESULT XXmlObjectOut::WriteArray(const T* pValues, uint32_t count, const char* pName) {
  // Passes bDefault as false so that no element is suppressed: the array {0, 5} gives two elements
  // of the same name, and the reader's positions hold.
  return WriteEach(pValues, count, [&](const T& value) { return Write(value, pName, false); });
}

ZRESULT XXmlObjectOut::Write(bool value, const char* pName, bool bDefault) {
  return value ? WriteValue(pName, "true", 4, bDefault) : WriteValue(pName, "false", 5, bDefault);
}
ZRESULT XXmlObjectOut::Write(const bool* pValues, uint32_t count, const char* pName) {
  return WriteArray(pValues, count, pName);
}
// The value is printed as a number, not as a character: 65 gives 65, not A.
ZRESULT XXmlObjectOut::Write(int8_t value, const char* pName, bool bDefault) {
  return WriteNumber(pName, bDefault, "%d", (int)value);
}
ZRESULT XXmlObjectOut::Write(uint8_t value, const char* pName, bool bDefault) {
  return WriteNumber(pName, bDefault, "%u", (unsigned)value);
}
ZRESULT XXmlObjectOut::Write(const int8_t* pValues, uint32_t count, const char* pName) {
  return WriteArray(pValues, count, pName);
}
ZRESULT XXmlObjectOut::Write(const uint8_t* pValues, uint32_t count, const char* pName) {
  return WriteArray(pValues, count, pName);
}
ZRESULT XXmlObjectOut::Write(int16_t value, const char* pName, bool bDefault) {
  return WriteNumber(pName, bDefault, "%d", (int)value);
}
ZRESULT XXmlObjectOut::Write(uint16_t value, const char* pName, bool bDefault) {
  return WriteNumber(pName, bDefault, "%u", (unsigned)value);
}
ZRESULT XXmlObjectOut::Write(const int16_t* pValues, uint32_t count, const char* pName) {
  return WriteArray(pValues, count, pName);
}
ZRESULT XXmlObjectOut::Write(const uint16_t* pValues, uint32_t count, const char* pName) {
  return WriteArray(pValues, count, pName);
}
ZRESULT XXmlObjectOut::Write(int32_t value, const char* pName, bool bDefault) {
  return WriteNumber(pName, bDefault, "%d", (int)value);
}
ZRESULT XXmlObjectOut::Write(uint32_t value, const char* pName, bool bDefault) {
  return WriteNumber(pName, bDefault, "%u", (unsigned)value);
}
ZRESULT XXmlObjectOut::Write(const int32_t* pValues, uint32_t count, const char* pName) {
  return WriteArray(pValues, count, pName);
}
ZRESULT XXmlObjectOut::Write(const uint32_t* pValues, uint32_t count, const char* pName) {
  return WriteArray(pValues, count, pName);
}
ZRESULT XXmlObjectOut::Write(int64_t, const char* pName, bool bDefault) { return Write64(pName, bDefault); }
ZRESULT XXmlObjectOut::Write(uint64_t, const char* pName, bool bDefault) { return Write64(pName, bDefault); }
ZRESULT XXmlObjectOut::Write(const int64_t* pValues, uint32_t count, const char* pName) {
  return WriteArray(pValues, count, pName);
}
ZRESULT XXmlObjectOut::Write(const uint64_t* pValues, uint32_t count, const char* pName) {
  return WriteArray(pValues, count, pName);
}
// %g gives up to six significant digits: 0.5 is written as 0.5 and 1234567 as 1.23457e+06.
ZRESULT XXmlObjectOut::Write(float value, const char* pName, bool bDefault) {
  return WriteNumber(pName, bDefault, "%g", (double)value);
}
ZRESULT XXmlObjectOut::Write(const float* pValues, uint32_t count, const char* pName) {
  return WriteArray(pValues, count, pName);
}
ZRESULT XXmlObjectOut::Write(double value, const char* pName, bool bDefault) {
  return WriteNumber(pName, bDefault, "%g", value);
}
ZRESULT XXmlObjectOut::Write(const double* pValues, uint32_t count, const char* pName) {
  return WriteArray(pValues, count, pName);
}
// Bypasses WriteNumber, so the text is not bound by its 64-byte buffer.
ZRESULT XXmlObjectOut::Write(const XString& value, const char* pName, bool bDefault) {
  return WriteValue(pName, value.c_str(), value.GetLength(), bDefault);
}
ZRESULT XXmlObjectOut::Write(const XString* pValues, uint32_t count, const char* pName) {
  return WriteArray(pValues, count, pName);
}
// The text has 38 characters, braces included, and so fits WriteNumber's buffer. Fields are padded
// with zeros: a Data1 of 0x1F becomes 0000001F.
ZRESULT XXmlObjectOut::Write(const _GUID& value, const char* pName, bool bDefault) {
  return WriteNumber(pName, bDefault, "{%08X-%04X-%04X-%02X%02X-%02X%02X%02X%02X%02X%02X}", (unsigned)value.Data1,
                     (unsigned)value.Data2, (unsigned)value.Data3, value.Data4[0], value.Data4[1], value.Data4[2],
                     value.Data4[3], value.Data4[4], value.Data4[5], value.Data4[6], value.Data4[7]);
}
ZRESULT XXmlObjectOut::Write(const _GUID* pValues, uint32_t count, const char* pName) {
  return WriteArray(pValues, count, pName);
}

ZRESULT XXmlObjectOut::WriteEnum(uint32_t value, const char* const* ppNames, const char* pName, bool bDefault) {
  ZYM_ASSERT(ppNames != nullptr && ppNames[0] != nullptr);
  uint32_t count = 0;
  while (ppNames[count]) ++count;
  // value is an index into ppNames, not an arbitrary constant; the table ends at its first null
  // pointer.
  ZYM_ASSERT(value < count);
  uint32_t prefix = count > 1 ? XBase::EnumTypeInfo::GetPrefixLength(ppNames) : 0;
  // With a prefix length of 7, "kPhase_Idle" is written as "Idle".
  const char* pText = ppNames[value] + prefix;
  return WriteValue(pName, pText, std::strlen(pText), bDefault);
}

ZRESULT XXmlObjectOut::WriteEnums(const uint32_t* pValues, uint32_t count, const char* const* ppNames,
                                  const char* pName) {
  return WriteEach(pValues, count, [&](uint32_t value) { return WriteEnum(value, ppNames, pName, false); });
}

ZRESULT XXmlObjectOut::WriteBytes(const uint8_t* pBytes, uint32_t count, const char* pName) {
  ZYM_ASSERT(pName != nullptr);
  ZYM_ASSERT(count == 0 || pBytes != nullptr);
  if (m_nPhase != kPhase_Emitting) return ZYM_OK;
  // A byte block is an element with content, which cannot stand among a section's attributes.
  ZYM_ASSERT(!m_bSectionOpen);
  std::string text;
  Base64::Encode(pBytes, count, &text);
  Put("      <");
  Put(pName);
  // Base64 text contains no "]", so it cannot end the CDATA block early and needs no escaping.
  Put("><![CDATA[");
  for (size_t i = 0; i < text.size(); i += kBase64LineLength) {
    // The last line takes what is left: 200 characters give lines of 80, 80 and 40.
    size_t n = text.size() - i < kBase64LineLength ? text.size() - i : kBase64LineLength;
    Put("\n");
    Put(text.data() + i, n);
  }
  Put("]]>\n");
  Put("      </");
  Put(pName);
  Put(">\n");
  return ZYM_OK;
}

ZRESULT XXmlObjectOut::WriteObjectTag(const uint8_t*, uint32_t, const char*) { return ZYM_OK; }

ZRESULT XXmlObjectOut::WriteArraySize(uint32_t, const char*) { return ZYM_OK; }
