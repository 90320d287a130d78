// Text resources, the descriptor: its archive form (round trip, colour
// packing against hand-written words, hostile counts, wrong classes, cut
// archives), take-over of a section bundle's copy, loading through a bundle
// with the cell heights trimmed, the attribute switches, character lookup
// and the width measures.
#include <cstring>
#include <gtest/gtest.h>

#include "GrmTestFixture.h"
#include "XBase/IXObjectOutputStream.h"
#include "XBase/ZymLoadObject.h"
#include "XS/XBlendModeGL.h"
#include "XS/XDepthTest.h"
#include "XS/XZBufferWriteEnable.h"
#include "XTextTestSupport.h"
#include "Xrm/XBundleStringTables.h"

// Writes the text descriptor's archive form from hand-picked values, to read
// what a bundle could hold.
ZYM_DECLARE_CLASS(TextArchiveWriter);
class TextArchiveWriter : public XBaseResourceDescriptor {
  ZYM_CLASS(TextArchiveWriter);

 public:
  // These are raw pointers that the writer does not own, so the caller must keep the objects alive
  // until the archive is made. They are typed as the base interface so that an object of the wrong
  // class can be put in any slot.
  IXSerializable* m_pGroup = nullptr;
  IXSerializable* m_pShape = nullptr;
  IXSerializable* m_pFont = nullptr;
  // The count the archive claims, kept apart from m_nRecords, the number of records really
  // written, so that a test can make the two disagree.
  uint32_t m_nNumChars = 0;
  uint32_t m_nRecords = 0;
  uint32_t m_nForeground = 0;
  uint32_t m_nBackground = 0;
  // The order and the width of each write have to match what the text descriptor reads: the base
  // part, the three objects, then an 8-bit scene index and 16-bit flags among the 32-bit values.
  // The casts pick those widths. The scene index, flags and shadow offsets are fixed here and
  // checked again by the colour test.
  ZRESULT Write(IXObjectOutputStream* pStream) override {
    XBaseResourceDescriptor::Write(pStream);
    pStream->WriteObject(m_pGroup, "TextGroup");
    pStream->WriteObject(m_pShape, "TextShape");
    pStream->WriteObject(m_pFont, "TextFont");
    pStream->Write(m_nNumChars, "NumChars", false);
    pStream->Write((uint8_t)2, "SceneIndex", false);
    pStream->Write((uint16_t)0x0611, "Flags", false);
    pStream->Write(0.25f, "ShadowX", false);
    pStream->Write(-0.5f, "ShadowY", false);
    pStream->Write(m_nForeground, "ForegroundColour", false);
    pStream->Write(m_nBackground, "BackgroundColour", false);
    // Each field starts from its own base, so record 1 is 11, 21, 31 and a reader that mixes up
    // the field order gives visibly wrong numbers.
    for (uint32_t i = 0; i < m_nRecords; ++i) {
      pStream->Write((uint16_t)(10 + i), "Index", false);
      pStream->Write((uint16_t)(20 + i), "MappedVal", false);
      pStream->Write((uint16_t)(30 + i), "Unicode", false);
    }
    return ZYM_OK;
  }
};
ZYM_DEFINE_CLASS(TextArchiveWriter, XBaseResourceDescriptor, Xrm, kCategory_Object, 0x3D81C6A2, 0x5E07, 0x4B19, 0x8C4F,
                 0x92A1E0B7D356);
ZYM_INTERFACE_MAP(TextArchiveWriter, ZYM_INTERFACE(IXBaseResourceDescriptor), ZYM_INTERFACE(IXSerializable));

namespace {

using GrmTest::Logged;
using namespace TextTest;

// The archive read back as a text descriptor (the status of the load).
ZRESULT ReadBackText(std::string bytes, ZymPtr<IXSerializable>& pOut) {
  // Whatever the loader prints is swallowed, since many callers load broken archives on purpose.
  testing::internal::CaptureStdout();
  ZRESULT r = ZymLoadObjectFromMemory(reinterpret_cast<uint8_t*>(bytes.data()), (uint32_t)bytes.size(), &pOut);
  testing::internal::GetCapturedStdout();
  return r;
}

TEST(XTextDescriptorArchive, FieldsRoundTripAndCutArchivesFail) {
  // The class id is stored in archives and identifies the class on load, so its value is pinned
  // here field by field.
  const _GUID& id = CLSID_XTextDescriptor;
  const uint8_t tail[8] = {0x94, 0xF1, 0xB5, 0xFB, 0xEF, 0xA1, 0xC3, 0x72};
  EXPECT_EQ(0xA6953B5Du, id.Data1);
  EXPECT_EQ(0x3893, id.Data2);
  EXPECT_EQ(0x48F6, id.Data3);
  EXPECT_EQ(0, std::memcmp(tail, id.Data4, 8));

  ZymPtr<XTextDescriptor> p = Descriptor("Font", 0x0613);
  EXPECT_EQ(kResourceDescriptorType_Text, p->GetType());
  EXPECT_STREQ("Text", p->GetTypeName());
  // The defaults.
  EXPECT_FLOAT_EQ(0.1f, p->GetShadowX());
  EXPECT_FLOAT_EQ(-0.1f, p->GetShadowY());
  EXPECT_TRUE((XColor4ub{255, 255, 255, 255} == p->GetForegroundColour()));
  EXPECT_TRUE((XColor4ub{0, 0, 0, 255} == p->GetBackgroundColour()));
  // All of these differ from the defaults checked above, so a field lost on the way would show.
  // The four bytes within each colour also differ from one another, which exposes swapped
  // channels.
  p->SetShadowOffset(0.125f, -0.25f);
  p->SetForegroundColour({1, 2, 3, 4});
  p->SetBackgroundColour({250, 128, 7, 0});

  std::string bytes = XrmTest::Archive(p.Get());
  ZymPtr<IXSerializable> pRoot;
  ASSERT_EQ(ZYM_OK, ReadBackText(bytes, pRoot));
  // This has to be an ASSERT, because the static_cast below is only valid for exactly this class.
  ASSERT_EQ(&XTextDescriptor::c_class, pRoot->GetClass());
  XTextDescriptor* pRead = static_cast<XTextDescriptor*>(pRoot.Get());
  EXPECT_STREQ("Font", pRead->GetName());
  EXPECT_EQ(3, pRead->GetSectionID());
  EXPECT_EQ(1, pRead->GetSceneIndex());
  EXPECT_EQ(0x0613, pRead->GetFlags());
  EXPECT_EQ(0.125f, pRead->GetShadowX());
  EXPECT_EQ(-0.25f, pRead->GetShadowY());
  EXPECT_TRUE((XColor4ub{1, 2, 3, 4} == pRead->GetForegroundColour()));
  EXPECT_TRUE((XColor4ub{250, 128, 7, 0} == pRead->GetBackgroundColour()));
  // Reading the archive alone does not make the text loaded; that takes Initialize or a bundle
  // load.
  EXPECT_FALSE(pRead->IsLoaded());
  ASSERT_EQ(5u, pRead->GetNumChars());
  const std::vector<XTextDescriptor::UnicodeMapEntry> expected = UnicodeMap();
  for (size_t i = 0; i < expected.size(); ++i) {
    EXPECT_EQ(expected[i].Unicode, pRead->GetUnicodeMap()[i].Unicode) << i;
    EXPECT_EQ(expected[i].MappedVal, pRead->GetUnicodeMap()[i].MappedVal) << i;
    EXPECT_EQ(expected[i].Index, pRead->GetUnicodeMap()[i].Index) << i;
  }
  // Group, shape and font are one graph in the archive.
  ASSERT_NE(nullptr, pRead->GetTextGroup());
  ASSERT_EQ(1u, pRead->GetTextGroup()->GetChildren().GetCount());
  // Pointers are compared, not contents: an object referenced from several places must come back
  // as one object and not as separate copies.
  EXPECT_EQ(pRead->GetTextGroup()->GetChildren()[0], pRead->GetTextShape());
  EXPECT_EQ(pRead->GetTextShape()->GetShader(), pRead->GetTextFont());
  ASSERT_EQ(2u, pRead->GetTextFont()->GetFontPages().GetCount());
  EXPECT_EQ(0.1875f, pRead->GetTextFont()->GetFontPages()[1]->GetCharSizes()[1].x);

  // The full size is left out, so each prefix tried is incomplete. A step of 3 shares no factor
  // with 4, so successive cuts move through the different offsets inside a 4-byte value.
  for (size_t cut = 1; cut < bytes.size(); cut += 3) {
    ZymPtr<IXSerializable> pPart;
    EXPECT_LT(ReadBackText(bytes.substr(0, cut), pPart), 0) << cut;
    // A failed load must not hand out a half-built object.
    EXPECT_EQ(nullptr, pPart.Get()) << cut;
  }
}

TEST(XTextDescriptorArchive, ColoursUnpackRedFromTheTopByte) {
  ZymPtr<TextArchiveWriter> pWriter(ZymCreate<TextArchiveWriter>());
  // The three object pointers stay null, and the null checks at the end of the test show that a
  // text without a graph still loads.
  pWriter->SetResourceId("Packed");
  pWriter->m_nNumChars = pWriter->m_nRecords = 2;
  // Red sits in bits 24 to 31 and alpha in bits 0 to 7, so 0x11223344 unpacks to 0x11, 0x22, 0x33,
  // 0x44.
  pWriter->m_nForeground = 0x11223344;
  pWriter->m_nBackground = 0xFF000080;
  std::string bytes = XrmTest::Archive(pWriter.Get());
  // The writer's class stands in for the text descriptor's in the archive.
  const _GUID& from = CLSID_TextArchiveWriter;
  const _GUID& to = CLSID_XTextDescriptor;
  // The id is searched for as the raw bytes of the struct, which works as long as the archive
  // stores it in that same layout; the assert below catches a mismatch. Both ids have the same
  // size, so the replacement shifts nothing after it.
  size_t at = bytes.find(std::string(reinterpret_cast<const char*>(&from), sizeof(_GUID)));
  ASSERT_NE(std::string::npos, at);
  bytes.replace(at, sizeof(_GUID), std::string(reinterpret_cast<const char*>(&to), sizeof(_GUID)));

  ZymPtr<IXSerializable> pRoot;
  ASSERT_EQ(ZYM_OK, ReadBackText(bytes, pRoot));
  ASSERT_EQ(&XTextDescriptor::c_class, pRoot->GetClass());
  XTextDescriptor* pRead = static_cast<XTextDescriptor*>(pRoot.Get());
  EXPECT_TRUE((XColor4ub{0x11, 0x22, 0x33, 0x44} == pRead->GetForegroundColour()));
  EXPECT_TRUE((XColor4ub{0xFF, 0x00, 0x00, 0x80} == pRead->GetBackgroundColour()));
  EXPECT_EQ(2, pRead->GetSceneIndex());
  EXPECT_EQ(0x0611, pRead->GetFlags());
  EXPECT_EQ(0.25f, pRead->GetShadowX());
  EXPECT_EQ(-0.5f, pRead->GetShadowY());
  // Records are read as Index, MappedVal, Unicode.
  ASSERT_EQ(2u, pRead->GetNumChars());
  EXPECT_EQ(11, pRead->GetUnicodeMap()[1].Index);
  EXPECT_EQ(21, pRead->GetUnicodeMap()[1].MappedVal);
  EXPECT_EQ(31, pRead->GetUnicodeMap()[1].Unicode);
  EXPECT_EQ(nullptr, pRead->GetTextGroup());
  EXPECT_EQ(nullptr, pRead->GetTextFont());
}

TEST(XTextDescriptorArchive, HostileCountsAndWrongClassesFail) {
  // Owns the group, shape and font whose raw pointers go into the table, so it has to outlive the
  // loop.
  ZymPtr<XTextDescriptor> pGood = Descriptor("Good", 0);
  struct Case {
    const char* what;
    IXSerializable* pGroup;
    IXSerializable* pShape;
    IXSerializable* pFont;
    uint32_t numChars;
    uint32_t records;
  };
  XGroup* pGroup = pGood->GetTextGroup();
  XShape* pShape = pGood->GetTextShape();
  XMultiTexFont* pFont = pGood->GetTextFont();
  // A record takes 6 bytes, so the first count would call for about 24 GiB while only one record
  // follows. The last four rows claim no characters at all, which leaves the class of a single
  // object as the only reason to fail.
  const Case cases[] = {
      {"a count far beyond the records", nullptr, nullptr, nullptr, 0xFFFFFFFFu, 1},
      {"one record short", nullptr, nullptr, nullptr, 3, 2},
      {"a shape as the group", pShape, nullptr, nullptr, 0, 0},
      {"a group as the shape", nullptr, pGroup, nullptr, 0, 0},
      {"a shape as the font", nullptr, nullptr, pShape, 0, 0},
      {"a font as the shape", nullptr, pFont, nullptr, 0, 0},
  };
  for (const Case& c : cases) {
    ZymPtr<TextArchiveWriter> pWriter(ZymCreate<TextArchiveWriter>());
    pWriter->SetResourceId("Bad");
    pWriter->m_pGroup = c.pGroup;
    pWriter->m_pShape = c.pShape;
    pWriter->m_pFont = c.pFont;
    pWriter->m_nNumChars = c.numChars;
    pWriter->m_nRecords = c.records;
    std::string bytes = XrmTest::Archive(pWriter.Get());
    const _GUID& from = CLSID_TextArchiveWriter;
    const _GUID& to = CLSID_XTextDescriptor;
    size_t at = bytes.find(std::string(reinterpret_cast<const char*>(&from), sizeof(_GUID)));
    ASSERT_NE(std::string::npos, at) << c.what;
    bytes.replace(at, sizeof(_GUID), std::string(reinterpret_cast<const char*>(&to), sizeof(_GUID)));
    ZymPtr<IXSerializable> pRoot;
    EXPECT_LT(ReadBackText(bytes, pRoot), 0) << c.what;
    EXPECT_EQ(nullptr, pRoot.Get()) << c.what;
  }
}

TEST(XTextDescriptorTakeOver, TakesTheGroupsShapeAndFontAndRefusesBadGroups) {
  // Supplies the flags, scene index and debug name that p must end up with, while the shape and
  // font come from p's own group.
  ZymPtr<XTextDescriptor> pOld = Descriptor("Font", 0x0200);
  pOld->SetDebugName("font.fnt");
  ZymPtr<XTextDescriptor> p = Descriptor("Font", 0);
  XShape* pShape = p->GetTextShape();
  XMultiTexFont* pFont = p->GetTextFont();
  // With the direct references cleared, Initialize can only find the shape as the group's child
  // and the font as that shape's shader.
  p->SetTextShape(nullptr);
  p->SetTextFont(nullptr);
  // Differs from the index 1 of pOld, so the check below proves that the stored value is
  // overwritten.
  p->SetStoredSceneIndex(9);
  ASSERT_EQ(ZYM_OK, p->Initialize(pOld.Get()));
  EXPECT_TRUE(p->IsLoaded());
  EXPECT_EQ(pShape, p->GetTextShape());
  EXPECT_EQ(pFont, p->GetTextFont());
  EXPECT_EQ(0x0200, p->GetFlags());
  EXPECT_EQ(1, p->GetSceneIndex());
  EXPECT_STREQ("font.fnt", p->GetDebugName());
  // The flags are taken over, not applied.
  EXPECT_EQ(0u, pFont->GetAttributes().GetCount());

  // Groups without exactly one shape drawing with a multi-page font.
  ZymPtr<XTextDescriptor> pTwo = Descriptor("Font", 0);
  // Each of the four breaks one condition: a second child, no group, a child that is not a shape,
  // and a shader that is an XTexFont instead of an XMultiTexFont.
  pTwo->GetTextGroup()->GetChildren().Append(ZymCreate<XGroup>());
  ZymPtr<XTextDescriptor> pNoGroup = Descriptor("Font", 0);
  pNoGroup->SetTextGroup(nullptr);
  ZymPtr<XTextDescriptor> pGroupChild = Descriptor("Font", 0);
  pGroupChild->GetTextGroup()->GetChildren().Set(0, ZymCreate<XGroup>());
  ZymPtr<XTextDescriptor> pPlainShader = Descriptor("Font", 0);
  pPlainShader->GetTextShape()->SetShader(ZymCreate<XTexFont>());
  for (XTextDescriptor* pBad : {pTwo.Get(), pNoGroup.Get(), pGroupChild.Get(), pPlainShader.Get()}) {
    EXPECT_EQ(ZYM_E_FAIL, pBad->Initialize(pOld.Get()));
    EXPECT_FALSE(pBad->IsLoaded());
  }

  // A copy that could not take over is reported by its post-load, which
  // fails without stopping the load.
  ZRESULT r = ZYM_OK;
  // The name in the message was set on pOld, not on pTwo here, so the refused take-over must still
  // have passed it on.
  EXPECT_EQ("Failed to load text 'font.fnt'\n", Logged([&] { r = pTwo->PostLoad(); }));
  EXPECT_EQ(ZYM_E_FAIL, r);

  // UnLoad drops the graph; a second one is a caller's error.
  EXPECT_EQ(ZYM_OK, p->UnLoad());
  EXPECT_FALSE(p->IsLoaded());
  EXPECT_EQ(nullptr, p->GetTextShape());
  EXPECT_EQ(nullptr, p->GetTextFont());
  EXPECT_EQ(nullptr, p->GetTextGroup());
  // The death check runs in a child process, so the test itself survives, and the empty pattern
  // accepts any output.
  EXPECT_DEATH(p->UnLoad(), "");
}

TEST(XTextDescriptorSwitches, ReplaceTheFontsAttributesAndFlags) {
  ZymPtr<XTextDescriptor> p = Descriptor("Font", 0x0400);
  XMultiTexFont* pFont = p->GetTextFont();
  // A reference to the live array, so the counts and searches below see the state after each
  // switch.
  const ZymMF<XAttribute*>& attributes = pFont->GetAttributes();
  // Compares by address, because the switches attach the shared static attributes themselves.
  auto has = [&](XAttribute* a) {
    for (uint32_t i = 0; i < attributes.GetCount(); ++i)
      if (attributes[i] == a) return true;
    return false;
  };
  EXPECT_EQ(ZYM_OK, p->SetDepthWrite(true));
  EXPECT_EQ(ZYM_OK, p->SetDepthCheck(true));
  EXPECT_EQ(ZYM_OK, p->SetAdditive(true));
  // The three switches together set 0x0013. The 0x0400 given at creation belongs to none of them
  // and must survive both directions.
  EXPECT_EQ(0x0413, p->GetFlags());
  EXPECT_EQ(3u, attributes.GetCount());
  EXPECT_TRUE(has(XTextDescriptor::c_pZWriteEnable.Get()));
  EXPECT_TRUE(has(XTextDescriptor::c_pDepthTestLess.Get()));
  EXPECT_TRUE(has(XTextDescriptor::c_pBlendModeAdd.Get()));
  EXPECT_EQ(ZYM_OK, p->SetDepthWrite(false));
  EXPECT_EQ(ZYM_OK, p->SetDepthCheck(false));
  EXPECT_EQ(ZYM_OK, p->SetAdditive(false));
  EXPECT_EQ(0x0400, p->GetFlags());
  // Still three: each switch takes out its opposite before adding its own attribute. Appending
  // alone would give six.
  EXPECT_EQ(3u, attributes.GetCount());
  EXPECT_TRUE(has(XTextDescriptor::c_pZWriteDisable.Get()));
  EXPECT_TRUE(has(XTextDescriptor::c_pDepthTestAll.Get()));
  EXPECT_TRUE(has(XTextDescriptor::c_pBlendModeAA.Get()));
  // The shared attributes hold what they stand for.
  EXPECT_EQ(kCompareFunctionLessEqual,
            static_cast<XDepthTest*>(XTextDescriptor::c_pDepthTestLess.Get())->GetCompareFunction());
  EXPECT_EQ(kCompareFunctionAlways,
            static_cast<XDepthTest*>(XTextDescriptor::c_pDepthTestAll.Get())->GetCompareFunction());
  EXPECT_EQ(kBlendFactorOne, static_cast<XBlendModeGL*>(XTextDescriptor::c_pBlendModeAdd.Get())->GetDestFactor());
  EXPECT_EQ(kBlendFactorOneMinusSrcAlpha,
            static_cast<XBlendModeGL*>(XTextDescriptor::c_pBlendModeAA.Get())->GetDestFactor());
  EXPECT_TRUE(static_cast<XZBufferWriteEnable*>(XTextDescriptor::c_pZWriteEnable.Get())->GetEnable());
  EXPECT_FALSE(static_cast<XZBufferWriteEnable*>(XTextDescriptor::c_pZWriteDisable.Get())->GetEnable());

  // The depth switches need the shape.
  p->SetTextShape(nullptr);
  EXPECT_DEATH(p->SetDepthWrite(true), "");
}

TEST(XTextDescriptorLookup, BisectionFindsEveryMappedCharacter) {
  ZymPtr<XTextDescriptor> p = Descriptor("Font", 0);
  // A longer sorted map: odd codes from 1 to 199, Index = code * 3.
  std::vector<XTextDescriptor::UnicodeMapEntry> map;
  // Bisection needs the entries sorted by character code. The initialiser order is Unicode,
  // MappedVal, Index, so code 5 gets index 15.
  for (uint16_t c = 1; c < 200; c += 2) map.push_back({c, 0, (uint16_t)(c * 3)});
  // The highest 16-bit code tests the upper end of the search, with 0xFFFE as a miss just below
  // it.
  map.push_back({0xFFFF, 0, 7});
  p->SetUnicodeMap(map);
  // Covers hits, the gaps between entries, 0 before the first one, and 200 and 201 past the
  // regular run. A miss gives 0, while code 199 gives 597.
  for (uint16_t c = 0; c < 202; ++c) EXPECT_EQ(c % 2 == 1 && c < 200 ? c * 3 : 0, p->UnicodeToIndex(c)) << c;
  EXPECT_EQ(7, p->UnicodeToIndex(0xFFFF));
  EXPECT_EQ(0, p->UnicodeToIndex(0xFFFE));
  // An empty map has no entry to probe and must still answer 0; the single entry below is the next
  // smallest case.
  p->SetUnicodeMap({});
  EXPECT_EQ(0, p->UnicodeToIndex('A'));
  p->SetUnicodeMap({{0x20AC, 0, 5}});
  EXPECT_EQ(5, p->UnicodeToIndex(0x20AC));
  EXPECT_EQ(0, p->UnicodeToIndex(0x20AB));
}

TEST(XTextDescriptorWidths, CharactersGoThroughTheCharacterMapOnly) {
  ZymPtr<XTextDescriptor> p = Descriptor("Font", 0);
  // Unit: the height of cell 0 of page 0, 1/8. 'A' -> map index 3 -> 0x0001
  // (1/8 wide): 1. Euro -> 0x0101 (3/16): 1.5. Arrow -> 0xF000: nothing.
  // U+4E2D -> 0x0777, no such page: nothing. U+3042 (unmapped) and ' ' (not
  // in the map either, ASCII or not) -> entry 0, 0x0004 (3/32): 0.75 each.
  // U+4E8C -> index 9, beyond the CharacterMap: the same fallback, 0.75.
  const uint16_t text[] = {'A', kEuro, kArrow, kMiddle, kHiragana, ' ', kTwo, 0};
  // Each width is divided by the unit, so the euro gives 3/16 over 1/8, which is 1.5. The total is
  // 4.75, with the arrow and U+4E2D adding nothing.
  EXPECT_FLOAT_EQ(1.0f + 1.5f + 0.75f + 0.75f + 0.75f, p->GetUnicodeWidth(text));
  const uint16_t empty[] = {0};
  EXPECT_EQ(0.0f, p->GetUnicodeWidth(empty));

  // UTF-8: "A", euro, "A".
  EXPECT_FLOAT_EQ(3.5f, p->GetUTF8Width("A\xE2\x82\xAC"
                                        "A"));
  EXPECT_EQ(0.0f, p->GetUTF8Width(""));
  // Text that is not UTF-8 of 16-bit characters measures 0.
  EXPECT_EQ(0.0f, p->GetUTF8Width("A\xC3\x41"));
  // Well-formed UTF-8, but the four bytes encode U+1F600, which does not fit in 16 bits.
  EXPECT_EQ(0.0f, p->GetUTF8Width("A\xF0\x9F\x98\x80"));

  // Without the reference cell there is no unit: 0, nothing read.
  p->GetTextFont()->GetFontPages()[0]->GetCharSizes().Edit(0);
  EXPECT_EQ(0.0f, p->GetUnicodeWidth(text));
  p->GetTextFont()->GetFontPages().Set(0, nullptr);
  EXPECT_EQ(0.0f, p->GetUnicodeWidth(text));
}

// Sets up a manager that knows two scene names and one bundle, and checks after each test that no
// text descriptor has been left alive.
class TextBundleTest : public GrmTest::ManagerFixture {
 protected:
  void SetUp() override {
    GrmTest::ManagerFixture::SetUp();
    m_nTexts = XTextDescriptor::c_class.GetLiveCount();
    m_pManager = MakeInitialised(nullptr);
    ZymPtr<XBundleStringTables> pTables(ZymCreate<XBundleStringTables>());
    // The position in this list is the scene index a descriptor stores in its archive. Index 1
    // means kSceneHud, which is registered as 18 below, so a text stored with 1 reports 18 once
    // loaded.
    XString* pScenes = pTables->GetSceneNames().Edit(2);
    pScenes[0] = "kSceneWorld";
    pScenes[1] = "kSceneHud";
    XString* pBundles = pTables->GetBundleNames().Edit(1);
    // The same name is passed to LoadBundle in the test.
    pBundles[0] = "bundles:/Fonts.bdl";
    std::string tables = XrmTest::BundleBytes({{GUID_BundleStringTables, pTables.Get(), "Strings"}});
    ASSERT_EQ(ZYM_OK, m_pManager->LoadStringTables("BundleStrings.zym", reinterpret_cast<uint8_t*>(tables.data()),
                                                   (uint32_t)tables.size()));
    ASSERT_EQ(ZYM_OK, m_pManager->RegisterScene("kSceneHud", 18));
  }
  void TearDown() override {
    // The base is torn down before counting, since a text still held by the manager would be
    // counted as alive.
    GrmTest::ManagerFixture::TearDown();
    EXPECT_EQ(m_nTexts, XTextDescriptor::c_class.GetLiveCount());
  }
  XGraphicalResourceManager* m_pManager = nullptr;
  uint16_t m_nTexts = 0;
};

TEST_F(TextBundleTest, LoadingMapsTheSceneAndTrimsEveryCellOnce) {
  ZymPtr<XTextDescriptor> p = Descriptor("Font", 0, 0.25f);
  // The same page listed twice is trimmed once.
  p->GetTextFont()->GetFontPages().Append(p->GetTextFont()->GetFontPages()[1]);
  std::string bytes = XrmTest::BundleBytes({{GUID_GraphicalResource, p.Get(), "Font"}});
  ZRESULT r = ZYM_E_FAIL;
  // The status leaves through the captured r, because Logged returns the printed text.
  Logged([&] {
    r = m_pManager->LoadBundle("bundles:/Fonts.bdl", reinterpret_cast<uint8_t*>(bytes.data()), (uint32_t)bytes.size());
  });
  ASSERT_EQ(ZYM_OK, r);
  IXBaseResourceDescriptor* pFound = m_pManager->GetResourceDescriptor("Font");
  ASSERT_NE(nullptr, pFound);
  ASSERT_EQ(kResourceDescriptorType_Text, pFound->GetType());
  XTextDescriptor* pLoaded = static_cast<XTextDescriptor*>(pFound);
  EXPECT_TRUE(pLoaded->IsLoaded());
  EXPECT_EQ(18, pLoaded->GetSceneIndex());
  EXPECT_EQ(5u, pLoaded->GetNumChars());
  ASSERT_NE(nullptr, pLoaded->GetTextFont());
  const ZymMF<XMultiTexFontPage*>& pages = pLoaded->GetTextFont()->GetFontPages();
  ASSERT_EQ(3u, pages.GetCount());
  for (uint32_t c = 0; c < kPage0.size(); ++c) {
    // Loading takes 1/256 off each height and leaves the width alone, so an archived height of
    // 0.375 becomes 0.37109375.
    EXPECT_EQ(kPage0[c].h + 0.25f - 1.0f / 256.0f, pages[0]->GetCharSizes()[c].y) << c;
    EXPECT_EQ(kPage0[c].w, pages[0]->GetCharSizes()[c].x) << c;
  }
  for (uint32_t c = 0; c < kPage1.size(); ++c)
    EXPECT_EQ(kPage1[c].h + 0.25f - 1.0f / 256.0f, pages[1]->GetCharSizes()[c].y) << c;
  // Loading twice is refused.
  EXPECT_EQ(ZYM_E_FAIL, pLoaded->Load());
}

}  // namespace
