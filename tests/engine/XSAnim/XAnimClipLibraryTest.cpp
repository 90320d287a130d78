/*
 * Tests the clip library from building and sorting to archiving and loading. Build makes a library
 * by hand, Archive turns an object into bytes and Load turns bytes back into a library.
 * ScriptArchive writes chosen values through ScriptedRecord and swaps the class id, so that the
 * library's reader meets records the library would not write. The environment must have started
 * the units and registered the record's class before any of this works. Libraries are finalised by
 * Optimize before they are archived.
 */
#include <cmath>
#include <cstring>
#include <gtest/gtest.h>
#include <string>
#include <vector>

#include "XBase/IXObjectInputStream.h"
#include "XBase/IXObjectOutputStream.h"
#include "XBase/Vezed.h"
#include "XBase/XBaseUnit.h"
#include "XBase/XBinaryObjectOut.h"
#include "XBase/XMemoryStream.h"
#include "XBase/ZymClassManager.h"
#include "XBase/ZymEngine.h"
#include "XBase/ZymLoadObject.h"
#include "XBase/ZymLogging.h"
#include "XCtr/XCtrUnit.h"
#include "XS/XSUnit.h"
#include "XSAnim/XAnimClipLibrary.h"
#include "XSAnim/XSAnimUnit.h"

// A record written value by value from a script, archived under its own
// class and then relabelled as a clip library: lets the tests build the
// older layout and damaged records that the library itself never writes.
ZYM_DECLARE_CLASS(ScriptedRecord);
class ScriptedRecord : public IXSerializable, public ZymObjectBase {
  ZYM_CLASS(ScriptedRecord);

 public:
  struct Item {
    char kind;  // 'b' bool, 'c' u8, 'h' u16, 'u' u32, 'f' float, 's' string
    uint32_t u;
    float f;
    std::string s;
  };
  // Writes the items in order with nothing between them added here, so the script alone decides
  // what the library's reader finds.
  ZRESULT Write(IXObjectOutputStream* p) override {
    for (const Item& i : m_items) {
      switch (i.kind) {
        case 'b':
          p->Write(i.u != 0, "b", false);
          break;
        case 'c':
          // The casts choose the width that goes into the archive. An item of the wrong width
          // would shift everything the reader takes after it.
          p->Write((uint8_t)i.u, "c", false);
          break;
        case 'h':
          p->Write((uint16_t)i.u, "h", false);
          break;
        case 'u':
          p->Write(i.u, "u", false);
          break;
        case 'f':
          p->Write(i.f, "f", false);
          break;
        // Takes 's', and would also take any kind not listed above.
        default:
          p->Write(XString(i.s.c_str()), "s", false);
          break;
      }
    }
    return ZYM_OK;
  }
  // Nothing loads a record under its own class: ScriptArchive relabels the bytes first, and the
  // clip library's reader takes them.
  ZRESULT Read(IXObjectInputStream*) override { return ZYM_E_FAIL; }
  std::vector<Item> m_items;
};
// The id given here is what ScriptArchive looks for in the archived bytes.
ZYM_DEFINE_CLASS(ScriptedRecord, ScriptedRecord, XSAnim, kCategory_Object, 0x6B1E0C57, 0x2A94, 0x4F3D, 0x8E61,
                 0x35C0D9A7B248);
ZYM_INTERFACE_MAP(ScriptedRecord, ZYM_INTERFACE(IXSerializable));

namespace {

class AnimEnvironment : public testing::Environment {
 public:
  void SetUp() override {
    XBaseStartup();
    XCtrStartup();
    // The animation classes build on the scene-graph classes.
    XSStartup();
    XSAnimStartup();
    // The test's own class is added to the registry along with the engine's, before ZymInitialize
    // runs.
    ZymClassManager::RegisterClass(ScriptedRecord_GetRegistrationClass());
    ASSERT_EQ(ZymInitialize(0), ZYM_OK);
  }
  void TearDown() override { ZymCleanup(); }
};
// The initialiser runs before main, so the environment is in place when the tests start.
// GoogleTest owns the object and deletes it.
testing::Environment* const l_pEnvironment = testing::AddGlobalTestEnvironment(new AnimEnvironment);

// Writes the object into a memory stream and returns a copy of the bytes, which outlives the
// stream. A failed write is reported but does not stop the test.
std::string Archive(IXSerializable* pRoot) {
  ZymPtr<IXMemoryMappedStream> pMemory(ZymCreateMemoryStream(false));
  ZymIfPtr<IXObjectOutputStream, &IID_IXObjectOutputStream> pWriter(ZymInternalCreateInstance(CLSID_XBinaryObjectOut));
  pWriter->AttachStream(pMemory);
  EXPECT_GE(pWriter->WriteObject(pRoot, nullptr), 0);
  uint32_t size = 0;
  // Moving by 0 from the current place returns the position after the last write, which is the
  // archive's length.
  pMemory->Seek(0, kXSeekCur, &size);
  XMemoryMappedFileData map;
  pMemory->GetMapData(&map);
  // The length is passed on because an archive may contain zero bytes, which would otherwise end
  // the string early.
  return std::string(static_cast<const char*>(map.m_pData), size);
}

// Loads an archive image; the library on success, null on failure.
ZymPtr<XAnimClipLibrary> Load(std::string bytes, ZRESULT* pResult = nullptr) {
  IXSerializable* pRoot = nullptr;
  ZRESULT r = ZymLoadObjectFromMemory(reinterpret_cast<uint8_t*>(bytes.data()), (uint32_t)bytes.size(), &pRoot);
  if (pResult) *pResult = r;
  ZymPtr<XAnimClipLibrary> pLibrary;
  if (pRoot) {
    void* pv = nullptr;
    // A root object of another class does not answer to this interface, and the result stays null.
    if (pRoot->QueryInterface(IID_IXAnimClipLibrary, &pv) >= 0) {
      // The void pointer holds the interface, so it is cast to that first and then to the class. A
      // direct cast to the class would miss any offset between the two.
      pLibrary = static_cast<XAnimClipLibrary*>(static_cast<IXAnimClipLibrary*>(pv));
      // Gives back the reference that QueryInterface added, after pLibrary has been set. The
      // reference from loading is released below.
      static_cast<IXAnimClipLibrary*>(pv)->Release();
    }
    pRoot->Release();
  }
  return pLibrary;
}

// The archive of a scripted record, relabelled as a clip library.
std::string ScriptArchive(const std::vector<ScriptedRecord::Item>& items) {
  ZymPtr<ScriptedRecord> p(ZymCreate<ScriptedRecord>());
  p->m_items = items;
  std::string bytes = Archive(p);
  // The raw bytes of the class id, as they stand in memory, are searched for in the archive.
  std::string from(reinterpret_cast<const char*>(&CLSID_ScriptedRecord), sizeof(_GUID));
  std::string to(reinterpret_cast<const char*>(&CLSID_XAnimClipLibrary), sizeof(_GUID));
  size_t at = bytes.find(from);
  EXPECT_NE(at, std::string::npos);
  // Both ids have the same length, so the rest of the image keeps its place and its stored sizes
  // stay right.
  if (at != std::string::npos) bytes.replace(at, from.size(), to);
  return bytes;
}

using Items = std::vector<ScriptedRecord::Item>;
ScriptedRecord::Item B(bool v) { return {'b', v, 0, {}}; }
// The value is kept in 32 bits here and narrowed only when it is written, as one byte for C and
// two for H.
ScriptedRecord::Item C(uint32_t v) { return {'c', v, 0, {}}; }
ScriptedRecord::Item H(uint32_t v) { return {'h', v, 0, {}}; }
ScriptedRecord::Item U(uint32_t v) { return {'u', v, 0, {}}; }
ScriptedRecord::Item F(float v) { return {'f', 0, v, {}}; }
ScriptedRecord::Item S(const char* v) { return {'s', 0, 0, v}; }
void Append(Items& to, const Items& from) { to.insert(to.end(), from.begin(), from.end()); }
// A key is stored as four tangent numbers, then time and value. The tangents are always 1 to 4, so
// a reader that mixes up their order shows.
Items KeyItems(float time, float value) { return {F(1), F(2), F(3), F(4), F(time), F(value)}; }

AnimKey Key(float time, float value, float tangent) {
  AnimKey k;
  k.m_time = float16::FromFloat(time);
  k.m_value = float16::FromFloat(value);
  k.m_inTangentX = k.m_outTangentX = float16::FromFloat(tangent);
  k.m_inTangentY = float16::FromFloat(-tangent);
  // 0.1 has no exact float16 form, so the keys hold a truncated value. A round trip must return
  // those same bits.
  k.m_outTangentY = float16::FromFloat(0.1f);
  return k;
}

// A library under construction: attributes b/2, a/5, a/1 and clips Walk,
// Idle, Run, each channel k keyed so that it can be recognised.
ZymPtr<XAnimClipLibrary> Build() {
  ZymPtr<XAnimClipLibrary> p(ZymCreate<XAnimClipLibrary>());
  // The library has the name of one of its clips, so mixing up the two names would not be hidden
  // by an empty one.
  p->SetLibraryName("Walk");
  p->SetAttributeCount(3);
  // Paths and fields are out of order on purpose: sorted, they become (a, 1), (a, 5), (b, 2),
  // which moves old attributes 0, 1, 2 to positions 2, 1, 0.
  const char* paths[] = {"b", "a", "a"};
  const uint8_t fields[] = {2, 5, 1};
  for (unsigned i = 0; i < 3; ++i) {
    AttributeMapEntry& e = p->GetAttributeMapEntry(i);
    e.m_nodePath = paths[i];
    e.m_nField = fields[i];
    e.m_nSubEntry = (uint8_t)(i + 1);
    e.m_nFlags = (uint16_t)(0x10 | i);
  }
  const char* clips[] = {"Walk", "Idle", "Run"};
  for (unsigned c = 0; c < 3; ++c) {
    AnimClipInfo info;
    info.m_name = clips[c];
    info.m_fDuration = 1.5f + c;
    std::vector<AnimChannel>* pChannels = nullptr;
    // The clip starts with one channel per attribute, in attribute order; the tests rely on
    // Optimize to drop those that are not needed.
    p->AddClip(&info, &pChannels);
    EXPECT_EQ(pChannels->size(), 3u);
    for (unsigned k = 0; k < 3; ++k) {
      AnimChannel& ch = (*pChannels)[k];
      // Channel 1 of clip 1 takes no part; channel 2 of clip 2 has no keys.
      ch.m_bContributes = !(c == 1 && k == 1);
      ch.m_bWeighted = k == 0;
      ch.m_bStatic = c == 2;
      // Channels 0, 1, 2 get the pairs (0, 4), (1, 3) and (2, 2), so swapped pre and post types
      // show in the first two.
      ch.m_ePreInfinity = k;
      ch.m_ePostInfinity = 4 - k;
      if (c == 2 && k == 2) continue;
      // Channel k gets k + 1 keys, so the key count tells which old channel it was. Values add ten
      // per clip and one per channel: clip 1, channel 2 starts at 12.
      for (unsigned n = 0; n <= k; ++n) ch.m_keys.push_back(Key(0.25f * n, 10.0f * c + k + 0.1f * n, 0.5f + n));
    }
  }
  return p;
}

// The counts are asserted before the loops that use them, so an entry missing from b stops the
// comparison before it is read. An ASSERT leaves only this function; the calling test runs on.
void ExpectSameLibrary(XAnimClipLibrary* a, XAnimClipLibrary* b) {
  const AnimLibraryInfo& ia = a->GetLibraryInfo();
  const AnimLibraryInfo& ib = b->GetLibraryInfo();
  EXPECT_EQ(ia.m_name, ib.m_name);
  ASSERT_EQ(ia.m_nAttributeCount, ib.m_nAttributeCount);
  ASSERT_EQ(ia.m_nClipCount, ib.m_nClipCount);
  EXPECT_EQ(ia.m_bFinalised, ib.m_bFinalised);
  for (unsigned i = 0; i < ia.m_nAttributeCount; ++i) {
    const AttributeMapEntry& x = a->GetAttributeMapEntry(i);
    const AttributeMapEntry& y = b->GetAttributeMapEntry(i);
    EXPECT_EQ(x.m_nodePath, y.m_nodePath);
    EXPECT_EQ(x.m_nField, y.m_nField);
    EXPECT_EQ(x.m_nSubEntry, y.m_nSubEntry);
    EXPECT_EQ(x.m_nFlags, y.m_nFlags);
  }
  for (unsigned c = 0; c < ia.m_nClipCount; ++c) {
    EXPECT_EQ(a->GetClipInfo(c).m_name, b->GetClipInfo(c).m_name);
    EXPECT_EQ(a->GetClipInfo(c).m_fDuration, b->GetClipInfo(c).m_fDuration);
    const std::vector<AnimChannel>& ca = a->GetClipChannels(c);
    const std::vector<AnimChannel>& cb = b->GetClipChannels(c);
    ASSERT_EQ(ca.size(), cb.size());
    for (size_t k = 0; k < ca.size(); ++k) {
      EXPECT_EQ(ca[k].m_bContributes, cb[k].m_bContributes);
      EXPECT_EQ(ca[k].m_bWeighted, cb[k].m_bWeighted);
      EXPECT_EQ(ca[k].m_bStatic, cb[k].m_bStatic);
      EXPECT_EQ(ca[k].m_bLinear, cb[k].m_bLinear);
      EXPECT_EQ(ca[k].m_ePreInfinity, cb[k].m_ePreInfinity);
      EXPECT_EQ(ca[k].m_ePostInfinity, cb[k].m_ePostInfinity);
      EXPECT_EQ(ca[k].m_nAttributeIndex, cb[k].m_nAttributeIndex);
      ASSERT_EQ(ca[k].m_keys.size(), cb[k].m_keys.size());
      // Compares the half-float bits, so even the smallest change in a key shows.
      EXPECT_EQ(0, std::memcmp(ca[k].m_keys.data(), cb[k].m_keys.data(), ca[k].m_keys.size() * sizeof(AnimKey)));
    }
  }
}

}  // namespace

TEST(XAnimClipLibraryTest, OptimizeSortsAndFinalises) {
  ZymPtr<XAnimClipLibrary> p = Build();
  p->Optimize();
  const AnimLibraryInfo& info = p->GetLibraryInfo();
  EXPECT_TRUE(info.m_bFinalised);
  ASSERT_EQ(info.m_nAttributeCount, 3);
  // (a, 1), (a, 5), (b, 2); the equal paths share one string.
  EXPECT_EQ(p->GetAttributeMapEntry(0).m_nodePath, "a");
  EXPECT_EQ(p->GetAttributeMapEntry(0).m_nField, 1);
  EXPECT_EQ(p->GetAttributeMapEntry(1).m_nField, 5);
  EXPECT_EQ(p->GetAttributeMapEntry(2).m_nodePath, "b");
  // These are char pointers, so EXPECT_EQ compares addresses and not text: the two entries must
  // hold the very same string.
  EXPECT_EQ(p->GetAttributeMapEntry(0).m_nodePath.c_str(), p->GetAttributeMapEntry(1).m_nodePath.c_str());
  // Idle, Run, Walk.
  EXPECT_EQ(p->GetClipInfo(0).m_name, "Idle");
  EXPECT_EQ(p->GetClipInfo(1).m_name, "Run");
  EXPECT_EQ(p->GetClipInfo(2).m_name, "Walk");
  // Idle (old clip 1) lost its non-contributing channel (old attribute 1,
  // now at position 1 after the sort): channels for (a,1) and (b,2) remain.
  const std::vector<AnimChannel>& idle = p->GetClipChannels(0);
  ASSERT_EQ(idle.size(), 2u);
  // Channels name their attribute by its place in the sorted table, so old attribute 2 is now 0
  // and old attribute 0 is now 2.
  EXPECT_EQ(idle[0].m_nAttributeIndex, 0);
  EXPECT_EQ(idle[0].m_keys.size(), 3u);  // old channel 2 (three keys)
  EXPECT_EQ(idle[1].m_nAttributeIndex, 2);
  EXPECT_EQ(idle[1].m_keys.size(), 1u);  // old channel 0
  // Run (old clip 2) lost its keyless channel.
  EXPECT_EQ(p->GetClipChannels(1).size(), 2u);
  // Walk had three contributing channels with keys, so nothing was dropped.
  EXPECT_EQ(p->GetClipChannels(2).size(), 3u);
}

TEST(XAnimClipLibraryTest, SortAttributesIsStable) {
  ZymPtr<XAnimClipLibrary> p(ZymCreate<XAnimClipLibrary>());
  p->SetAttributeCount(3);
  for (unsigned i = 0; i < 3; ++i) {
    p->GetAttributeMapEntry(i).m_nodePath = "same";
    // The flags run 2, 1, 0, against the order of the entries, and serve only to tell equal
    // entries apart. Sorting by flags or reversing equals would change the order checked below.
    p->GetAttributeMapEntry(i).m_nFlags = (uint16_t)(2 - i);  // flags are not compared
  }
  p->SortAttributes();
  for (unsigned i = 0; i < 3; ++i) EXPECT_EQ(p->GetAttributeMapEntry(i).m_nFlags, 2 - i);
}

TEST(XAnimClipLibraryTest, RoundTripsThroughBinaryArchive) {
  ZymPtr<XAnimClipLibrary> p = Build();
  p->Optimize();
  std::string bytes = Archive(p);
  ZymPtr<XAnimClipLibrary> q = Load(bytes);
  ASSERT_TRUE(q);
  // The marker found in the bytes below is not part of the loaded name.
  EXPECT_EQ(q->GetLibraryInfo().m_name, "Walk");
  ExpectSameLibrary(p, q);
  // The name goes out with the marker.
  EXPECT_NE(bytes.find("XCULLEDWalk"), std::string::npos);

  // A library with no attributes and no clips can be finalised and archived too; counts of zero
  // are valid.
  ZymPtr<XAnimClipLibrary> empty(ZymCreate<XAnimClipLibrary>());
  empty->Optimize();
  ZymPtr<XAnimClipLibrary> back = Load(Archive(empty));
  ASSERT_TRUE(back);
  EXPECT_EQ(back->GetLibraryInfo().m_name, "");
  EXPECT_EQ(back->GetLibraryInfo().m_nClipCount, 0);
}

TEST(XAnimClipLibraryTest, WriteNeedsFinalLibraryAndGuardsIndices) {
  ZymPtr<XAnimClipLibrary> p = Build();
  // Build does not finalise, and writing such a library ends the process. It happens in a child
  // process, so p can be used by the next lines.
  EXPECT_DEATH(Archive(p), "");
  // The valid indices are 0 to 2, so 3 is the first one refused.
  EXPECT_DEATH(p->GetClipInfo(3), "");
  EXPECT_DEATH(p->GetAttributeMapEntry(3), "");
  EXPECT_DEATH(p->SetAttributeCount(1), "");
  ZymPtr<XAnimClipLibrary> none(ZymCreate<XAnimClipLibrary>());
  AnimClipInfo info;
  std::vector<AnimChannel>* pChannels = nullptr;
  // Clips get their channels from the attribute table, so a library without one refuses them.
  EXPECT_DEATH(none->AddClip(&info, &pChannels), "");
}

// The older layout: every clip stores one channel per attribute.
Items OlderLayout(bool secondClipEmpty) {
  // The name has no marker, which is what makes this the older layout. Then come two attributes,
  // each as field, flags, sub-entry and path, and the number of clips.
  Items items = {S("Old"), U(2), C(3), H(0x11), C(1), S("root|arm"), C(4), H(0), C(0), S("leg"), U(3)};
  const char* names[] = {"One", "Two", "Three"};
  for (int c = 0; c < 3; ++c) {
    Append(items, {F(2.0f), S(names[c])});
    for (int a = 0; a < 2; ++a) {
      // Leaves both channels of clip "Two" without keys, which makes the reader drop the clip.
      bool empty = secondClipEmpty && c == 1;
      // Attribute 1 of clip 0: keys but no contributes bit (consumed, dropped).
      bool contributes = !(c == 0 && a == 1);
      // No attribute index is stored here; the channel's position in the clip gives it. The fourth
      // flag is the weighted one. After the flags come the post-infinity type, the pre-infinity
      // type and the number of keys.
      Append(items, {B(contributes), B(false), B(false), B(a == 1), U(0xFFFFFFF9), U(2), U(empty ? 0 : 2)});
      if (!empty) {
        Append(items, KeyItems(0.0f, (float)c));
        Append(items, KeyItems(1.0f, (float)a));
      }
    }
  }
  return items;
}

TEST(XAnimClipLibraryTest, ReadsOlderLayout) {
  // Whatever loading prints is captured and thrown away.
  testing::internal::CaptureStdout();
  ZymPtr<XAnimClipLibrary> p = Load(ScriptArchive(OlderLayout(true)));
  testing::internal::GetCapturedStdout();
  ASSERT_TRUE(p);
  const AnimLibraryInfo& info = p->GetLibraryInfo();
  EXPECT_EQ(info.m_name, "Old");
  EXPECT_TRUE(info.m_bFinalised);
  EXPECT_EQ(info.m_nAttributeCount, 2);
  // Three clips were stored, and "Two" is gone because none of its channels had keys.
  EXPECT_EQ(info.m_nClipCount, 2);
  EXPECT_EQ(p->GetAttributeMapEntry(0).m_nodePath, "root|arm");
  EXPECT_EQ(p->GetAttributeMapEntry(0).m_nFlags, 0x11);
  EXPECT_EQ(p->GetAttributeMapEntry(0).m_nSubEntry, 1);
  EXPECT_EQ(p->GetClipInfo(0).m_name, "One");
  EXPECT_EQ(p->GetClipInfo(1).m_name, "Three");
  // The second channel of "One" had keys but no contributes bit. That "Three" reads correctly
  // shows that its keys were still consumed.
  ASSERT_EQ(p->GetClipChannels(0).size(), 1u);
  ASSERT_EQ(p->GetClipChannels(1).size(), 2u);
  const AnimChannel& c = p->GetClipChannels(1)[1];
  EXPECT_EQ(c.m_nAttributeIndex, 1);
  EXPECT_TRUE(c.m_bWeighted);
  EXPECT_EQ(c.m_ePostInfinity, 1u);  // low three bits of 0xFFFFFFF9
  EXPECT_EQ(c.m_ePreInfinity, 2u);
  ASSERT_EQ(c.m_keys.size(), 2u);
  EXPECT_EQ(c.m_keys[1].m_time.ToFloat(), 1.0f);
  // The first and last of the numbers 1 to 4 from KeyItems, so tangents are stored from in x to
  // out y.
  EXPECT_EQ(c.m_keys[0].m_inTangentX.ToFloat(), 1.0f);
  EXPECT_EQ(c.m_keys[0].m_outTangentY.ToFloat(), 4.0f);

  // Written again it takes the marked layout and reads back the same.
  ZymPtr<XAnimClipLibrary> q = Load(Archive(p));
  ASSERT_TRUE(q);
  ExpectSameLibrary(p, q);
}

TEST(XAnimClipLibraryTest, TruncatedArchivesFailCleanly) {
  std::vector<std::string> images;
  {
    ZymPtr<XAnimClipLibrary> p = Build();
    p->Optimize();
    images.push_back(Archive(p));
  }
  images.push_back(ScriptArchive(OlderLayout(false)));
  for (const std::string& full : images) {
    // The whole image must load, so the failures below come from the cut alone.
    ASSERT_TRUE(Load(full));
    ZymSetDebugOutEnableMask(0);
    testing::internal::CaptureStdout();
    // Tries each shorter length, from no bytes to one byte missing, so that a cut falls inside
    // each stored value.
    for (size_t n = 0; n < full.size(); ++n) {
      ZRESULT r = ZYM_OK;
      ZymPtr<XAnimClipLibrary> p = Load(full.substr(0, n), &r);
      EXPECT_FALSE(p) << n;
      // A failed load must also report an error code; a null library alone is not enough.
      EXPECT_LT(r, 0) << n;
    }
    testing::internal::GetCapturedStdout();
  }
}

TEST(XAnimClipLibraryTest, LyingRecordsFail) {
  // A marked library with one attribute and one clip of one channel, with
  // the channel's fields and keys given by the case.
  auto culled = [](uint32_t attributeCount, uint32_t clipCount, uint32_t channelCount, uint32_t attribute, uint32_t pre,
                   uint32_t keyCount, const Items& keys) {
    // In the marked layout a clip stores its channel count, and each channel stores its attribute
    // index after the four flags. Both are absent from the older layout.
    Items items = {S("XCULLEDLies"), U(attributeCount), C(0),    H(0),     C(0),     S("n"),   U(clipCount), F(1),
                   S("c"),           U(channelCount),   B(true), B(false), B(false), B(false), H(attribute), U(0),
                   U(pre),           U(keyCount)};
    Append(items, keys);
    return ScriptArchive(items);
  };
  Items twoKeys = KeyItems(0, 1);
  Append(twoKeys, KeyItems(1, 2));
  Items unordered = KeyItems(1, 1);
  Append(unordered, KeyItems(0, 2));
  // 70000 lies above the format's upper limit of 65536.
  Items huge = KeyItems(0, 1);
  Append(huge, KeyItems(1, 70000.0f));
  Items nan = KeyItems(0, 1);
  // Item 0 is the first tangent number of the key, so the check must cover the tangents as well as
  // time and value.
  nan[0].f = NAN;

  // The same builder with consistent numbers loads, so each case below fails because of the one
  // thing it changes.
  ZymPtr<XAnimClipLibrary> good = Load(culled(1, 1, 1, 0, 2, 2, twoKeys));
  ASSERT_TRUE(good);
  EXPECT_EQ(good->GetClipChannels(0).size(), 1u);
  EXPECT_EQ(good->GetClipChannels(0)[0].m_ePreInfinity, 2u);

  ZymSetDebugOutEnableMask(0);
  const std::string bad[] = {
      culled(1, 1, 1, 1, 0, 2, twoKeys),           // attribute index beyond the table
      culled(1, 1, 1, 0, 8, 2, twoKeys),           // infinity type wider than three bits
      culled(1, 1, 1, 0, 0, 3, twoKeys),           // more keys than the record holds
      culled(1, 1, 1, 0, 0, 0xFFFFFFFF, twoKeys),  // a key count no record can hold
      culled(1, 1, 2, 0, 0, 2, twoKeys),           // more channels than the record holds
      culled(1, 2, 1, 0, 0, 2, twoKeys),           // more clips than the record holds
      culled(1, 70000, 1, 0, 0, 2, twoKeys),       // a clip count above 65535
      culled(70000, 1, 1, 0, 0, 2, twoKeys),       // an attribute count above 65535
      culled(1, 1, 1, 0, 0, 2, unordered),         // key times out of order
      culled(1, 1, 1, 0, 0, 2, huge),              // a key value outside the half-float range
      culled(1, 1, 1, 0, 0, 1, nan),               // a NaN key value
  };
  // The index in the message tells which case was accepted.
  for (size_t i = 0; i < sizeof(bad) / sizeof(bad[0]); ++i) EXPECT_FALSE(Load(bad[i])) << i;
}

TEST(XAnimClipLibraryTest, ClipDurationsMustBePlayable) {
  // One attribute and one keyed clip of the given duration, in both layouts.
  auto culled = [](float duration) {
    // Marked layout: a channel count of 1 after the clip's name, and attribute index 0 after the
    // flags.
    Items items = {S("XCULLEDd"), U(1),    C(0),     H(0),     C(0),     S("n"), U(1), F(duration), S("c"),
                   U(1),          B(true), B(false), B(false), B(false), H(0),   U(0), U(0),        U(1)};
    Append(items, KeyItems(0, 1));
    return ScriptArchive(items);
  };
  auto older = [](float duration) {
    // Older layout: the same clip without those two values.
    Items items = {S("d"), U(1),    C(0),     H(0),     C(0),     S("n"), U(1), F(duration),
                   S("c"), B(true), B(false), B(false), B(false), U(0),   U(0), U(1)};
    Append(items, KeyItems(0, 1));
    return ScriptArchive(items);
  };
  // Zero is the lowest duration accepted.
  for (float good : {0.0f, 2.5f}) {
    ZymPtr<XAnimClipLibrary> a = Load(culled(good));
    ZymPtr<XAnimClipLibrary> b = Load(older(good));
    ASSERT_TRUE(a && b) << good;
    EXPECT_EQ(a->GetClipInfo(0).m_fDuration, good);
    EXPECT_EQ(b->GetClipInfo(0).m_fDuration, good);
  }
  ZymSetDebugOutEnableMask(0);
  // NaN compares false with any number, so a check for values below 0 alone would let it through;
  // infinity would pass such a check too.
  for (float bad : {-1.0f, NAN, INFINITY}) {
    EXPECT_FALSE(Load(culled(bad))) << bad;
    EXPECT_FALSE(Load(older(bad))) << bad;
  }
}
