// Fuzzes the XML object archive reader: reads an object graph from the input
// with XXmlObjectIn, through objects whose Read asks for every kind of value.
// A graph that loads is written back with XXmlObjectOut, which must give a
// document that loads again and writes back to the same text.
#include <cstdio>
#include <string>
#include <vector>

#include "FuzzSupport.h"
#include "XBase/PrimitiveTypeInfo.h"
#include "XBase/ValueTypeInfo.h"
#include "XBase/Vezed.h"
#include "XBase/XBaseUnit.h"
#include "XBase/XMemoryStream.h"
#include "XBase/XString.h"
#include "XBase/ZymClassManager.h"
#include "XBase/ZymPtr.h"
#include "XXml/XXmlObjectIn.h"
#include "XXml/XXmlObjectOut.h"
#include "XXml/XXmlUnit.h"

namespace XmlArchiveFuzz {

namespace {

// Arrays the objects accept; empty strings share one buffer with a bounded
// count, so strings are bounded like everything else.
constexpr uint32_t kMaxItems = 64;
// Caps Blob alone; the other arrays use kMaxItems. Read compares the count a document states with
// its cap before it sizes the vector.
constexpr uint32_t kMaxBytes = 4096;

// The layout is repeated by hand in l_fuzzColorFields and l_fuzzColorInfo: four 4-byte floats at
// offsets 0, 4, 8 and 12, 16 bytes in all. A change here needs the same change in both tables,
// since values are read and written through them.
struct FuzzColor {
  float r, g, b, a;
};
const _GUID l_guidFuzzColor = ZYM_GUID(0x8C41E0A7, 0x2F53, 0x4B96, 0xA0D1, 0x6E3B7C95F208);
const ValueTypeFieldData l_fuzzColorFields[] = {
    {"r", 0, 0, &XBase::Float32TypeInfo::c_class},
    {"g", 0, 4, &XBase::Float32TypeInfo::c_class},
    {"b", 0, 8, &XBase::Float32TypeInfo::c_class},
    {"a", 0, 12, &XBase::Float32TypeInfo::c_class},
};
const ValueTypeInfoData l_fuzzColorInfo = {
    "FuzzColor", ZymTypeFlags(kTypeKind_Value, 29), 16, &l_guidFuzzColor, &g_XXmlUnit, 4, 0, 4, l_fuzzColorFields};
XBase::ValueTypeInfo g_fuzzColorType(&l_fuzzColorInfo);

// The array is passed without a count, so the closing null has to stay last.
const char* const l_modeNames[] = {"kModeOff", "kModeOn", "kModeAuto", nullptr};

}  // namespace

ZYM_DECLARE_CLASS(FuzzXmlNode);

class FuzzXmlNode : public IXSerializable, public ZymObjectBase {
  ZYM_CLASS(FuzzXmlNode);

 public:
  // Fields go out under the same names and in the same order as Read asks for them. For most plain
  // fields the third argument is true while the member still holds its initial value; F, D and
  // Guid pass false whatever they hold. Each array is written as its size, then its items under
  // the same name.
  ZRESULT Write(IXObjectOutputStream* s) override {
    s->Write(m_name, "Name", m_name.IsEmpty());
    s->Write(m_bFlag, "Flag", !m_bFlag);
    s->Write(m_s8, "S8", m_s8 == 0);
    s->Write(m_u8, "U8", m_u8 == 0);
    s->Write(m_s16, "S16", m_s16 == 0);
    s->Write(m_u16, "U16", m_u16 == 0);
    s->Write(m_s32, "S32", m_s32 == 0);
    s->Write(m_u32, "U32", m_u32 == 0);
    // Never set from a document: the format has no 64-bit form.
    s->Write(m_wide, "Wide", true);
    s->Write(m_f, "F", false);
    s->Write(m_d, "D", false);
    s->Write(m_guid, "Guid", false);
    s->WriteEnum(m_nMode, l_modeNames, "Mode", m_nMode == 0);
    g_fuzzColorType.Write(s, &m_tint, "Tint", 1, nullptr);
    s->WriteArraySize((uint32_t)m_ints.size(), "Ints");
    s->Write(m_ints.data(), (uint32_t)m_ints.size(), "Ints");
    s->WriteArraySize((uint32_t)m_words.size(), "Words");
    s->Write(m_words.data(), (uint32_t)m_words.size(), "Words");
    s->WriteArraySize((uint32_t)m_tints.size(), "Tints");
    g_fuzzColorType.Write(s, m_tints.data(), "Tints", (uint32_t)m_tints.size(), nullptr);
    s->WriteArraySize((uint32_t)m_blob.size(), "Blob");
    s->WriteBytes(m_blob.data(), (uint32_t)m_blob.size(), "Blob");
    s->WriteObject(m_pNext, "Next");
    s->WriteArraySize((uint32_t)m_kids.size(), "Kids");
    for (ZymPtr<IXSerializable>& kid : m_kids) s->WriteObject(kid, "Kids");
    return ZYM_OK;
  }

  // Stops at the first negative status and leaves the members read so far in place, so a node from
  // a failed load can be partly filled. Its members own what they hold, and nothing has to be
  // undone here.
  ZRESULT Read(IXObjectInputStream* s) override {
    ZRESULT r;
// Returns from Read itself, not just from the expression. Only negative statuses count as failure;
// a positive one lets the reading go on.
#define FUZZ_READ(expr) \
  if ((r = (expr)) < 0) return r
    FUZZ_READ(s->Read(m_name, "Name"));
    FUZZ_READ(s->Read(m_bFlag, "Flag"));
    FUZZ_READ(s->Read(m_s8, "S8"));
    FUZZ_READ(s->Read(m_u8, "U8"));
    FUZZ_READ(s->Read(m_s16, "S16"));
    FUZZ_READ(s->Read(m_u16, "U16"));
    FUZZ_READ(s->Read(m_s32, "S32"));
    FUZZ_READ(s->Read(m_u32, "U32"));
    FUZZ_READ(s->Read(m_wide, "Wide"));
    FUZZ_READ(s->Read(m_f, "F"));
    FUZZ_READ(s->Read(m_d, "D"));
    FUZZ_READ(s->Read(m_guid, "Guid"));
    FUZZ_READ(s->ReadEnum(m_nMode, l_modeNames, "Mode"));
    FUZZ_READ(g_fuzzColorType.Read(s, &m_tint, "Tint", 1, nullptr));
    uint32_t n = 0;
    FUZZ_READ(s->ReadArraySize(n, "Ints"));
    // The count comes straight from the document, so it is checked before any memory is taken: 64
    // passes, 65 fails with the vector still as it was.
    if (n > kMaxItems) return ZYM_E_FAIL;
    m_ints.assign(n, 0);
    FUZZ_READ(s->Read(m_ints.data(), n, "Ints"));
    FUZZ_READ(s->ReadArraySize(n, "Words"));
    if (n > kMaxItems) return ZYM_E_FAIL;
    m_words.assign(n, XString());
    FUZZ_READ(s->Read(m_words.data(), n, "Words"));
    FUZZ_READ(s->ReadArraySize(n, "Tints"));
    if (n > kMaxItems) return ZYM_E_FAIL;
    m_tints.assign(n, FuzzColor{});
    FUZZ_READ(g_fuzzColorType.Read(s, m_tints.data(), "Tints", n, nullptr));
    FUZZ_READ(s->ReadArraySize(n, "Blob"));
    if (n > kMaxBytes) return ZYM_E_FAIL;
    m_blob.assign(n, 0);
    FUZZ_READ(s->ReadBytes(m_blob.data(), n, "Blob"));
    IXSerializable* p = nullptr;
    FUZZ_READ(s->ReadObject(&p, "Next"));
    // Attach takes over the reference ReadObject handed out. Adding another one here would keep
    // the node alive and trip the live count check in TestOneInput.
    m_pNext.Attach(p);
    FUZZ_READ(s->ReadArraySize(n, "Kids"));
    if (n > kMaxItems) return ZYM_E_FAIL;
    // Starts as nulls, so entries that a failed read never reaches can still be attached below.
    std::vector<IXSerializable*> kids(n, nullptr);
    // Not wrapped in FUZZ_READ: an early return would lose the references to kids already read.
    // They are first handed to m_kids, and the status is returned at the end.
    r = s->ReadObjects(kids.data(), n, "Kids");
    m_kids.clear();
    for (IXSerializable* pKid : kids) {
      ZymPtr<IXSerializable> kid;
      kid.Attach(pKid);
      m_kids.push_back(kid);
    }
#undef FUZZ_READ
    return r;
  }

  // m_pNext and m_kids are the only members that refer to other objects. If A's Next is B and B's
  // Next is A, each keeps the other's count at one until this is called.
  void DropReferences() {
    m_pNext = nullptr;
    m_kids.clear();
  }

 private:
  XString m_name;
  bool m_bFlag = false;
  int8_t m_s8 = 0;
  uint8_t m_u8 = 0;
  int16_t m_s16 = 0;
  uint16_t m_u16 = 0;
  int32_t m_s32 = 0;
  uint32_t m_u32 = 0;
  int64_t m_wide = 0;
  float m_f = 0;
  double m_d = 0;
  _GUID m_guid = {};
  uint32_t m_nMode = 0;
  FuzzColor m_tint = {};
  std::vector<int32_t> m_ints;
  std::vector<XString> m_words;
  std::vector<FuzzColor> m_tints;
  std::vector<uint8_t> m_blob;
  ZymPtr<IXSerializable> m_pNext;
  std::vector<ZymPtr<IXSerializable>> m_kids;
};

// This id differs from l_guidFuzzColor only in its last digit, 9 against 8; a copied entry needs
// an id of its own.
ZYM_DEFINE_CLASS(FuzzXmlNode, FuzzXmlNode, XXml, kCategory_Object, 0x8C41E0A7, 0x2F53, 0x4B96, 0xA0D1, 0x6E3B7C95F209);
ZYM_INTERFACE_MAP(FuzzXmlNode, ZYM_INTERFACE(IXSerializable));

namespace {

// Counts what the reader reports, so that the hook paths run.
class CountingHook : public IXObjectInputHook {
 public:
  // The XML reader is expected never to report instances or references through the hook, so a call
  // to either method ends the run.
  ZRESULT RecordInstance(uint32_t, IXSerializable*) override { __builtin_trap(); }
  ZRESULT RecordReference(uint32_t, uint32_t) override { __builtin_trap(); }
  ZRESULT HandleUnknownFieldEvent(IXSerializable* pObject, const char* pName, const char* pValue) override {
    if (!pObject || !pName || !pValue) __builtin_trap();
    ++m_nEvents;
    return ZYM_OK;
  }
  ZRESULT HandleMissingFieldEvent(IXSerializable* pObject, const char* pName) override {
    if (!pObject || !pName) __builtin_trap();
    ++m_nEvents;
    return ZYM_OK;
  }
  uint32_t m_nEvents = 0;
};

// Reads a graph; the status of the load, the root (if any) in *ppRoot.
ZRESULT Load(const uint8_t* pData, size_t size, IXSerializable** ppRoot) {
  // Declared before the reader, so it is destroyed after it: the reader is given the hook's bare
  // address.
  CountingHook hook;
  ZymPtr<IXStream> stream = Fuzz::StaticStreamOver(pData, size);
  ZymPtr<XXmlObjectIn> reader(ZymCreate<XXmlObjectIn>());
  reader->SetHook(&hook);
  reader->AttachStream(stream);
  ZRESULT r = reader->ReadObject(ppRoot, nullptr);
  // A load that succeeds has parsed the whole archive element.
  if (r >= 0 && reader->GetState() != XXmlObjectIn::kState_AfterRoot) __builtin_trap();
  return r;
}

// The inner block destroys the writer before the size is taken, so anything it puts out on its way
// is counted too. The stream is then rewound, since writing left its position at the end, and a
// short read traps.
std::string Save(IXSerializable* pRoot) {
  ZymPtr<IXStream> stream(ZymCreateMemoryStream(false));
  {
    ZymPtr<XXmlObjectOut> writer(ZymCreate<XXmlObjectOut>());
    writer->AttachStream(stream);
    if (writer->WriteObject(pRoot, "Root") != ZYM_OK) __builtin_trap();
  }
  XStreamStats stats = {};
  stream->Stat(&stats);
  std::string text(stats.m_nSize, '\0');
  stream->Seek(0, kXSeekSet, nullptr);
  uint32_t done = 0;
  // An empty stream is not read at all; done stays 0 and matches the size.
  if (stats.m_nSize && stream->Read(&text[0], stats.m_nSize, &done) < 0) __builtin_trap();
  if (done != stats.m_nSize) __builtin_trap();
  return text;
}

// Breaks the reference cycles a document may have built, so that every
// node goes with its last reference.
void ReleaseAllNodes() {
  Fuzz::TakeApart<FuzzXmlNode>([](FuzzXmlNode* p) { p->DropReferences(); });
}

}  // namespace

int Initialize(int*, char***) {
  XBaseStartup();
  XXmlStartup();
  // Registration comes before InitClasses, so that FuzzXmlNode is among the classes it sets up.
  ZymClassManager::RegisterClass(FuzzXmlNode_GetRegistrationClass());
  ZymClassManager::InitClasses();
  return 0;
}

int TestOneInput(const uint8_t* pData, size_t size) {
  if (size > 0x100000) return 0;
  IXSerializable* pRoot = nullptr;
  ZRESULT r = Load(pData, size, &pRoot);
  // A load can succeed and still give no root; that does not count as taken.
  Fuzz::CountTaken(r >= 0 && pRoot);
  if (r >= 0 && pRoot) {
    // What loads writes back to a document that loads again, and whose
    // own copy writes back to the same text.
    std::string first = Save(pRoot);
    IXSerializable* pAgain = nullptr;
    // Stricter than the first load, where any status from zero up will do: the writer's own text
    // must load with exactly ZYM_OK.
    if (Load(reinterpret_cast<const uint8_t*>(first.data()), first.size(), &pAgain) != ZYM_OK || !pAgain)
      __builtin_trap();
    std::string second = Save(pAgain);
    // Compares two texts by the same writer. The input itself is no measure, since it may be laid
    // out differently and still load to the same graph.
    if (second != first) __builtin_trap();
    pAgain->Release();
  }
  // Outside the success branch, because a failed load may have set the root as well.
  if (pRoot) pRoot->Release();
  ReleaseAllNodes();
  // Holds only after the roots are released and the cycles broken, in that order. A node left over
  // here means a reference was lost while reading or writing, and it would carry over into the
  // next input.
  if (FuzzXmlNode::c_class.GetLiveCount() != 0) __builtin_trap();
  return 0;
}

}  // namespace XmlArchiveFuzz

ZYM_FUZZ_TARGET(XmlArchive, XmlArchiveFuzz::TestOneInput, XmlArchiveFuzz::Initialize);
