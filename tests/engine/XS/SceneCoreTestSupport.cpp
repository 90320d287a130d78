/*
 * Starts the engine for the scene-core tests, moves object graphs to and from binary and XML
 * archives held in memory, and checks whether two graphs match. StartEngine comes before the other
 * calls, since they create streams, readers and writers through the engine's classes; a global
 * test environment makes that call and shuts down only an engine that was started here. Both write
 * functions share one path that returns the archive as a byte string, and both read functions hand
 * back a counted container pointer, null on failure. SameGraph walks two graphs in step through
 * their field descriptors. The type record helpers find and edit entries in a binary archive's
 * bytes directly.
 */
#include "SceneCoreTestSupport.h"

#include <cstring>
#include <map>

#include "XBase/IXObjectInputStream.h"
#include "XBase/IXObjectOutputStream.h"
#include "XBase/PrimitiveTypeInfo.h"
#include "XBase/Vezed.h"
#include "XBase/XBaseUnit.h"
#include "XBase/XBinaryObjectOut.h"
#include "XBase/XMemoryStream.h"
#include "XBase/XTypeConverter.h"
#include "XBase/ZymClassManager.h"
#include "XBase/ZymEngine.h"
#include "XBase/ZymLoadObject.h"
#include "XCtr/ContainerTypeInfo.h"
#include "XCtr/XCtrUnit.h"
#include "XCtr/XMFDescriptor.h"
#include "XS/XBinModifier.h"
#include "XS/XBinSelector.h"
#include "XS/XBone.h"
#include "XS/XChildSelector.h"
#include "XS/XContainerSelector.h"
#include "XS/XDetailSwitch.h"
#include "XS/XGeometry.h"
#include "XS/XJointTransform.h"
#include "XS/XPivotTransform.h"
#include "XS/XPlatformSelector.h"
#include "XS/XQuatTransform.h"
#include "XS/XSUnit.h"
#include "XS/XSceneFunc.h"
#include "XS/XSkeleton.h"
#include "XS/XSkin.h"
#include "XS/XSkinShape.h"
#include "XS/XSwitch.h"
#include "XS/XTraversalMask.h"
#include "XS/XViewPlaneAlignTransform.h"
#include "XXml/XXmlObjectIn.h"
#include "XXml/XXmlObjectOut.h"
#include "XXml/XXmlUnit.h"
#include "engine/XBase/LogTestSupport.h"

namespace sgcore {

namespace {

bool OnList(ZymClass* pHead, const ZymClass* c) {
  for (ZymClass* p = pHead; p; p = p->GetNext())
    if (p == c) return true;
  return false;
}
// A class may sit on one of three lists of the class manager; being on any of them means it is
// registered and must not be registered again.
bool IsListed(const ZymClass* c) {
  return OnList(ZymClassManager::GetFirstClass(), c) || OnList(ZymClassManager::GetFirstUninitClass(), c) ||
         OnList(ZymClassManager::GetFirstInitClass(), c);
}

// The classes these tests create.
ZymClass* const l_coreClasses[] = {&XContainer::c_class,
                                   &XNode::c_class,
                                   &XInteriorNode::c_class,
                                   &XGroup::c_class,
                                   &XCore::c_class,
                                   &XShape::c_class,
                                   &XParameterChunk::c_class,
                                   &XSceneFunc::c_class,
                                   &XMatrix::c_class,
                                   &XTransform::c_class,
                                   &XPivotTransform::c_class,
                                   &XJointTransform::c_class,
                                   &XViewPlaneAlignTransform::c_class,
                                   &XQuatTransform::c_class,
                                   &XSwitch::c_class,
                                   &XChildSelector::c_class,
                                   &XDetail::c_class,
                                   &XDetailSwitch::c_class,
                                   &XTraversalMask::c_class,
                                   &XBinSelector::c_class,
                                   &XBinModifier::c_class,
                                   &XPlatformSelector::c_class,
                                   &XContainerSelector::c_class,
                                   &XSkin::c_class,
                                   &XBone::c_class,
                                   &XSkinShape::c_class,
                                   &XSkeleton::c_class,
                                   &XGeometry::c_class};

// True only between a successful ZymInitialize in StartEngine and the matching cleanup. An engine
// that was already running leaves it false, and TearDown then leaves that engine alone.
bool l_bStartedHere = false;

class SceneCoreEnvironment : public testing::Environment {
 public:
  void SetUp() override { StartEngine(); }
  void TearDown() override {
    if (!l_bStartedHere) return;
    l_bStartedHere = false;
    StdoutCapture quiet;
    ZymCleanup();
  }
};
// Googletest takes ownership of the environment, so nothing here deletes it. Registration happens
// during static initialisation, ahead of the test run.
testing::Environment* const l_pEnvironment = testing::AddGlobalTestEnvironment(new SceneCoreEnvironment);

// The length comes from the stream's statistics, not from a terminator, because binary archives
// contain zero bytes.
std::string StreamBytes(XMemoryStream* pStream) {
  XStreamStats stats = {};
  pStream->Stat(&stats);
  XMemoryMappedFileData map = {};
  pStream->GetMapData(&map);
  return std::string(static_cast<const char*>(map.m_pData), stats.m_nSize);
}

// With pStatus the caller gets the write's result and judges it, which lets a test expect a
// failure; without it, any result but ZYM_OK fails the test here. The bytes written so far are
// returned in both cases.
std::string WriteArchive(const _GUID& clsid, IXSerializable* pRoot, ZRESULT* pStatus) {
  ZymPtr<XMemoryStream> stream(ZymCreate<XMemoryStream>());
  // A memory stream grows 16 KiB at a time, and under AddressSanitizer each
  // step copies the whole buffer: an XML archive of tens of megabytes would
  // take a minute to write. Its buffer starts large instead (the size is
  // set back to 0; the buffer stays).
  if (clsid == CLSID_XXmlObjectOut) {
    stream->SetSize(32u << 20);
    stream->SetSize(0);
  }
  ZymIfPtr<IXObjectOutputStream, &IID_IXObjectOutputStream> writer;
  // Stays a failure when the writer cannot be created or refuses the stream, so neither case
  // passes for a written archive.
  ZRESULT r = ZYM_E_FAIL;
  {
    // The first use of a class logs its initialisation.
    StdoutCapture quiet;
    writer.Attach(ZymInternalCreateInstance(clsid));
    if (writer && writer->AttachStream(stream) >= 0) r = writer->WriteObject(pRoot, "Root");
  }
  EXPECT_NE(writer.Get(), nullptr);
  if (pStatus)
    *pStatus = r;
  else
    EXPECT_EQ(r, ZYM_OK);
  // The writer goes before the bytes are copied, so anything it might still write on release would
  // be in the copy.
  writer.Attach(nullptr);
  return StreamBytes(stream);
}

// Takes over the caller's reference to pRead. The result takes its own reference first and the
// caller's is released after that, so the object never drops to zero in between. An object that is
// not a container is released and null comes back.
ZymPtr<XContainer> AsContainer(IXSerializable* pRead) {
  ZymPtr<XContainer> result;
  if (pRead && pRead->GetClass()->IsA(&XContainer::c_class)) result = static_cast<XContainer*>(pRead);
  if (pRead) pRead->Release();
  return result;
}

// Reads four bytes as little-endian whatever the host's order, starting from the highest: 01 02 00
// 00 gives 0x0201, or 513. The caller makes sure that offset + 4 lies within the string.
uint32_t U32At(const std::string& s, size_t offset) {
  uint32_t v = 0;
  for (int i = 3; i >= 0; --i) v = (v << 8) | (uint8_t)s[offset + i];
  return v;
}

// The offset of the TYPE record of the GUID, or 0 when there is none.
size_t FindTypeRecord(const std::string& archive, const _GUID& guid) {
  // A 64-byte header holds the record count at offset 24, and 64-byte records follow, each with
  // its GUID at offset 16. Record 2 thus starts at 64 + 128 = 192. No record can start at 0, which
  // frees that value to mean "none".
  if (archive.size() < 64) return 0;
  uint32_t types = U32At(archive, 24);
  for (uint32_t i = 0; i < types; ++i) {
    size_t record = 64 + 64 * (size_t)i;
    // The count comes from the archive itself, so each record is checked against the real size
    // before it is read.
    if (record + 64 > archive.size()) return 0;
    if (std::memcmp(archive.data() + record + 16, &guid, 16) == 0) return record;
  }
  return 0;
}

// Compares two graphs by walking them in parallel and pairing each object of one with exactly one
// object of the other. The pairs are kept between calls to Same, so each comparison of two roots
// needs a fresh comparer.
class GraphComparer {
 public:
  bool Same(XContainer* pA, XContainer* pB, const std::string& path) {
    if (!pA || !pB) {
      if (pA == pB) return true;
      return Fail(path + ": one reference is null");
    }
    // An object met before must be paired with the same partner again. If A uses one geometry
    // twice and B uses two equal ones, the second visit finds a different partner and the graphs
    // differ.
    auto seen = m_pairs.find(pA);
    if (seen != m_pairs.end()) {
      if (seen->second != pB) return Fail(path + ": sharing differs");
      return true;
    }
    // The opposite case: pB already belongs to another object of the first graph, so B shares what
    // A keeps apart.
    if (m_reverse.count(pB)) return Fail(path + ": sharing differs");
    // The pair is recorded before the fields are visited, so a reference cycle ends at the lookup
    // above instead of recursing forever.
    m_pairs[pA] = pB;
    m_reverse[pB] = pA;
    if (pA->GetClass() != pB->GetClass())
      return Fail(path + ": class " + pA->GetClass()->GetName() + " against " + pB->GetClass()->GetName());
    if ((pA->GetContainerFlags() & kContainerFlag_Persistent) != (pB->GetContainerFlags() & kContainerFlag_Persistent))
      return Fail(path + ": persistent flags differ");
    XContainerClass* pClass = pA->GetContainerClass();
    for (uint32_t i = 0; i < pClass->GetEnumFieldCount(); ++i) {
      const XFieldDescriptor* d = pClass->GetEnumField(i);
      if (d->IsObsolete() || d->IsTransient()) continue;
      std::string where = path + "." + d->GetName();
      if (d->GetType() == &XCtr::ContainerTypeInfo::c_class) {
        if (d->IsArray()) {
          const XMFDescriptor* m = static_cast<const XMFDescriptor*>(d);
          uint32_t nA = 0, nB = 0;
          auto* a = static_cast<XContainer* const*>(m->ReadField(pA, &nA));
          auto* b = static_cast<XContainer* const*>(m->ReadField(pB, &nB));
          if (nA != nB) return Fail(where + ": counts differ");
          for (uint32_t k = 0; k < nA; ++k)
            if (!Same(a[k], b[k], where + "[" + std::to_string(k) + "]")) return false;
        } else {
          // A single reference is read straight from the object at the descriptor's offset, and
          // the objects themselves are then compared, since equal graphs hold different addresses.
          XContainer* a = *reinterpret_cast<XContainer* const*>(reinterpret_cast<const char*>(pA) + d->GetOffset());
          XContainer* b = *reinterpret_cast<XContainer* const*>(reinterpret_cast<const char*>(pB) + d->GetOffset());
          if (!Same(a, b, where)) return false;
        }
      } else if (d->IsArray() && d->GetType() == &XBase::StringTypeInfo::c_class) {
        // String arrays hold shared string buffers: compare the texts.
        const XMFDescriptor* m = static_cast<const XMFDescriptor*>(d);
        uint32_t nA = 0, nB = 0;
        auto* a = static_cast<const XString*>(m->ReadField(pA, &nA));
        auto* b = static_cast<const XString*>(m->ReadField(pB, &nB));
        if (nA != nB) return Fail(where + ": counts differ");
        for (uint32_t k = 0; k < nA; ++k)
          if (std::strcmp(a[k].c_str(), b[k].c_str()) != 0)
            return Fail(where + "[" + std::to_string(k) + "]: texts differ");
      } else if (d->Compare(pA, pB) != 1) {
        // Only a result of 1 from Compare counts as equal; any other value is reported as a
        // difference.
        return Fail(where + ": values differ");
      }
    }
    return true;
  }
  // The path of the first difference, such as "XShape.Shader: one reference is null". It stays
  // empty when the graphs match, because each failure ends the whole walk.
  std::string m_where;

 private:
  bool Fail(const std::string& where) {
    m_where = where;
    return false;
  }
  std::map<XContainer*, XContainer*> m_pairs;
  std::map<XContainer*, XContainer*> m_reverse;
};

}  // namespace

// May be called repeatedly, by the environment and by suites that pass further classes. One class
// stands for each unit: if it is listed, that unit's start-up is skipped. For the extra classes
// the walk up the bases stops at the first listed one.
void StartEngine(std::initializer_list<ZymClass*> classes) {
  if (!IsListed(&XTypeConverter::c_class)) XBaseStartup();
  if (!IsListed(&XXmlObjectOut::c_class)) XXmlStartup();
  if (!IsListed(&XContainer::c_class)) XCtrStartup();
  if (!IsListed(&XNode::c_class)) XSStartup();
  // The classes (and their bases) that the units' start-ups do not list.
  for (ZymClass* c : classes)
    for (ZymClass* p = c; p && !IsListed(p); p = p->GetBase()) ZymClassManager::RegisterClass(p);
  StdoutCapture quiet;
  // The first call initialises the engine; a later one only has to initialise classes registered
  // since then.
  if (!ZymIsInitialized()) {
    ASSERT_EQ(ZymInitialize(0), ZYM_OK);
    l_bStartedHere = true;
  } else {
    ASSERT_EQ(ZymClassManager::InitClasses(), ZYM_OK);
  }
  for (ZymClass* c : l_coreClasses) ASSERT_EQ(ZymClassManager::InitClass(c), ZYM_OK) << c->GetName();
  for (ZymClass* c : classes) ASSERT_EQ(ZymClassManager::InitClass(c), ZYM_OK) << c->GetName();
}

// Expects 36 characters without braces. The dashes at 8, 13, 18 and 23 are skipped by the offsets
// used below, so the groups start at 0, 9, 14, 19 and 24.
_GUID GuidFromText(const char* pText) {
  // Hex digits of the five groups: 8, 4, 4, 4, 12.
  auto hex = [&](size_t at, size_t digits) {
    uint64_t v = 0;
    for (size_t i = 0; i < digits; ++i) {
      char ch = pText[at + i];
      int d = ch >= '0' && ch <= '9' ? ch - '0' : ch >= 'A' && ch <= 'F' ? ch - 'A' + 10 : ch - 'a' + 10;
      // Each digit shifts the value by four bits: "1F" gives 1, then 1 * 16 + 15 = 31.
      v = v * 16 + (uint64_t)d;
    }
    return v;
  };
  EXPECT_EQ(std::strlen(pText), 36u) << pText;
  _GUID g = {};
  g.Data1 = (uint32_t)hex(0, 8);
  g.Data2 = (uint16_t)hex(9, 4);
  g.Data3 = (uint16_t)hex(14, 4);
  // The last two groups are taken byte by byte in text order: two bytes from 19 and 21, then six
  // from 24, 26 and so on up to 34.
  g.Data4[0] = (uint8_t)hex(19, 2);
  g.Data4[1] = (uint8_t)hex(21, 2);
  for (int i = 0; i < 6; ++i) g.Data4[2 + i] = (uint8_t)hex(24 + 2 * (size_t)i, 2);
  return g;
}

std::string WriteBinary(IXSerializable* pRoot, ZRESULT* pStatus) {
  return WriteArchive(CLSID_XBinaryObjectOut, pRoot, pStatus);
}

std::string WriteXml(IXSerializable* pRoot, ZRESULT* pStatus) {
  return WriteArchive(CLSID_XXmlObjectOut, pRoot, pStatus);
}

ZymPtr<XContainer> ReadBinary(const std::string& bytes, ZRESULT* pStatus) {
  // The loader takes a pointer to writable bytes, so it gets a copy and the caller's archive stays
  // as it was.
  std::string copy = bytes;
  IXSerializable* pRead = nullptr;
  ZRESULT r;
  {
    StdoutCapture quiet;
    r = ZymLoadObjectFromMemory(reinterpret_cast<uint8_t*>(copy.data()), (uint32_t)copy.size(), &pRead);
  }
  if (pStatus) *pStatus = r;
  // A failed read may still have produced an object; it is released so that the caller gets null
  // along with the error.
  if (r < 0 && pRead) {
    pRead->Release();
    pRead = nullptr;
  }
  return AsContainer(pRead);
}

ZymPtr<XContainer> ReadXml(const std::string& text, ZRESULT* pStatus) {
  if (pStatus) *pStatus = ZYM_E_FAIL;
  // The stream is declared before the reader and so outlives it.
  ZymPtr<XMemoryStream> stream(ZymCreate<XMemoryStream>());
  stream->Open(reinterpret_cast<const uint8_t*>(text.data()), (uint32_t)text.size());
  ZymIfPtr<IXObjectInputStream, &IID_IXObjectInputStream> reader;
  IXSerializable* pRead = nullptr;
  ZRESULT r = ZYM_E_FAIL;
  {
    StdoutCapture quiet;
    reader.Attach(ZymInternalCreateInstance(CLSID_XXmlObjectIn));
    if (reader && reader->AttachStream(stream) >= 0) r = reader->ReadObject(&pRead, nullptr);
  }
  if (pStatus) *pStatus = r;
  if (r < 0 && pRead) {
    pRead->Release();
    pRead = nullptr;
  }
  return AsContainer(pRead);
}

int TypeRecordVersion(const std::string& archive, const _GUID& guid) {
  size_t record = FindTypeRecord(archive, guid);
  // The unsigned cast keeps a version byte of 128 or more positive, so that -1 can only mean that
  // the record was not found.
  return record ? (uint8_t)archive[record + 4] : -1;
}

// Overwrites the GUID and name in place and leaves the record's other bytes alone. The archive
// keeps its size, so offsets into it stay valid. Returns false, with nothing changed, when there
// is no record for the GUID.
bool PatchTypeRecord(std::string& archive, const _GUID& from, const _GUID& to, const char* pName) {
  size_t record = FindTypeRecord(archive, from);
  if (!record) return false;
  std::memcpy(archive.data() + record + 16, &to, 16);
  // The name fills the last 32 bytes of the record. Copying at most 31 characters into a zeroed
  // buffer keeps a terminator and clears what remained of a longer old name.
  char name[32] = {};
  std::strncpy(name, pName, 31);
  std::memcpy(archive.data() + record + 32, name, 32);
  return true;
}

bool SameGraph(XContainer* pA, XContainer* pB, std::string* pWhere) {
  GraphComparer comparer;
  // The path starts with the class name of the first root, or "null" without one; two null roots
  // count as the same.
  bool same = comparer.Same(pA, pB, pA ? pA->GetClass()->GetName() : "null");
  if (pWhere) *pWhere = comparer.m_where;
  return same;
}

}  // namespace sgcore
