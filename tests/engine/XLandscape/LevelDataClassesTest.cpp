// The level data classes of the landscape unit: the unit record and the
// start-up order of its classes, each class's identity (name, GUID from its
// text form, base, category, unit) and field table, the accessors the
// descriptors call, and the classes in binary archives: fresh objects,
// a level of 200 tiles read back in row-major order and written again to
// the same bytes, the other platforms' classes, and archives cut short.
#include <cstdio>
#include <cstring>
#include <gtest/gtest.h>
#include <string>
#include <vector>

#include "XBase/IXObjectOutputStream.h"
#include "XBase/TypeInfo.h"
#include "XBase/Vezed.h"
#include "XBase/XBaseUnit.h"
#include "XBase/XBinaryObjectOut.h"
#include "XBase/XMemoryStream.h"
#include "XBase/ZymClassManager.h"
#include "XBase/ZymEngine.h"
#include "XBase/ZymLoadObject.h"
#include "XCtr/XContainerClass.h"
#include "XCtr/XCtrUnit.h"
#include "XCtr/XSFDescriptor.h"
#include "XLandscape/XBitmapLandscape.h"
#include "XLandscape/XLandscapeUnit.h"
#include "XLandscape/XPCBitmapLandscape.h"
#include "XLandscape/XPSPBitmapImage.h"
#include "XLandscape/XPSPBitmapLandscape.h"
#include "XLandscape/XPSPMultimapLandscape.h"
#include "XLandscape/XXenonBitmapLandscape.h"
#include "XS/XSUnit.h"
#include "XS/XSimpleShader.h"
#include "XS/XTriangleStripSet.h"
#include "engine/XBase/LogTestSupport.h"

namespace {

// The classes the unit's start-up registered, in registration order.
std::vector<std::string> l_registered;

// GoogleTest runs this once around the whole test program, so the tests share one set of started
// units. XBase, XCtr and XS start before XLandscape because its classes derive from XShape and
// XContainer and hold strip sets and shaders.
class LandscapeEnvironment : public testing::Environment {
 public:
  void SetUp() override {
    XBaseStartup();
    XCtrStartup();
    XSStartup();
    // The head of the class list before the start-up marks where the walk below stops: whatever
    // stands in front of it was added by XLandscapeStartup. Inserting each name at the front of
    // the vector turns the newest-first list back into registration order.
    ZymClass* pBefore = ZymClassManager::GetFirstClass();
    XLandscapeStartup();
    // The class list grows at its front.
    for (ZymClass* c = ZymClassManager::GetFirstClass(); c && c != pBefore; c = c->GetNext())
      l_registered.insert(l_registered.begin(), c->GetName());
    StdoutCapture quiet;
    // A failed ASSERT returns from SetUp, so the classes are not initialized after a failed engine
    // start.
    ASSERT_EQ(ZYM_OK, ZymInitialize(0));
    ZymClassManager::InitAllClasses();
  }
  void TearDown() override {
    StdoutCapture quiet;
    ZymCleanup();
  }
};
// The initializer runs before main, early enough for RUN_ALL_TESTS to find the environment.
// GoogleTest takes ownership of the object and deletes it, so it must not be deleted here.
testing::Environment* const l_pEnvironment = testing::AddGlobalTestEnvironment(new LandscapeEnvironment);

// The 16 bytes of a GUID written as text, "{8-4-4-4-12}", in the field
// order of its structure (the first three fields little-endian as numbers).
_GUID GuidFromText(const char* pText) {
  unsigned a = 0, b = 0, c = 0, d = 0;
  // The last group has 12 hex digits, 48 bits, and needs the wider type.
  unsigned long long e = 0;
  // The widths stop each conversion at its group. A result of 5 means that every group was read;
  // the closing brace does not count towards it.
  EXPECT_EQ(5, std::sscanf(pText, "{%8x-%4x-%4x-%4x-%12llx}", &a, &b, &c, &d, &e)) << pText;
  _GUID g{};
  g.Data1 = a;
  g.Data2 = (uint16_t)b;
  g.Data3 = (uint16_t)c;
  // The last two groups are stored byte by byte in the order of the text: "9201" becomes 0x92,
  // 0x01.
  g.Data4[0] = (uint8_t)(d >> 8);
  g.Data4[1] = (uint8_t)d;
  // The highest byte comes first: for "2597427EE48D", i = 0 shifts by 40 and gives 0x25, and i = 5
  // shifts by 0 and gives 0x8D.
  for (int i = 0; i < 6; ++i) g.Data4[2 + i] = (uint8_t)(e >> (40 - 8 * i));
  return g;
}

// Writes the object through the binary writer into a memory stream and returns a copy of the
// bytes, which outlives the stream. Tests compare two such strings to show that reading and
// writing again changes nothing.
std::string Archive(IXSerializable* pRoot) {
  ZymPtr<IXMemoryMappedStream> pMemory(ZymCreateMemoryStream(false));
  ZymIfPtr<IXObjectOutputStream, &IID_IXObjectOutputStream> pWriter(ZymInternalCreateInstance(CLSID_XBinaryObjectOut));
  pWriter->AttachStream(pMemory);
  ZRESULT r = ZYM_E_FAIL;
  {
    StdoutCapture quiet;
    r = pWriter->WriteObject(pRoot, nullptr);
  }
  // This is EXPECT because ASSERT cannot be used in a function that returns a value. A failed
  // write is reported and the function goes on.
  EXPECT_EQ(ZYM_OK, r);
  uint32_t size = 0;
  // Moving by 0 from the current position only reports that position, which after writing is the
  // archive's length. The map supplies the address, not the size.
  pMemory->Seek(0, kXSeekCur, &size);
  XMemoryMappedFileData map;
  pMemory->GetMapData(&map);
  return std::string(static_cast<const char*>(map.m_pData), size);
}

// The root read back from archive bytes (null on failure).
ZymPtr<IXSerializable> Load(std::string bytes, ZRESULT* pResult = nullptr) {
  // The bytes are taken by value because the loader wants a non-const buffer; the caller's archive
  // stays as it was, so it can be compared or cut again.
  ZymPtr<IXSerializable> pRoot;
  ZRESULT r = ZYM_E_FAIL;
  {
    StdoutCapture quiet;
    r = ZymLoadObjectFromMemory(reinterpret_cast<uint8_t*>(bytes.data()), (uint32_t)bytes.size(), &pRoot);
  }
  // Only a caller that expects a failure asks for the status; the others look at the returned
  // root.
  if (pResult) *pResult = r;
  return pRoot;
}

// Gives the root as T only if its class is exactly T: an object of a derived class yields null
// too. The root must be an XContainer, as the first cast relies on it. The result holds no
// reference, so the caller's ZymPtr has to outlive it.
template <class T>
T* As(IXSerializable* p) {
  if (!p) return nullptr;
  XContainer* pContainer = static_cast<XContainer*>(p);
  return pContainer->GetClass() == &T::c_class ? static_cast<T*>(pContainer) : nullptr;
}

TEST(XLandscapeUnit, RecordAndStartupOrder) {
  EXPECT_STREQ("XLandscape", g_XLandscapeUnit.m_pName);
  EXPECT_EQ(&GUID_XLandscape, g_XLandscapeUnit.m_pGuid);
  EXPECT_EQ(GuidFromText("{8B7C2206-C504-45EF-9201-2597427EE48D}"), GUID_XLandscape);
  EXPECT_EQ(static_cast<IXUnitContext*>(&g_XLandscape_LogContext), g_XLandscapeUnit.m_pContext);
  // Its log lines go to the application's streams.
  EXPECT_EQ(0, g_XLandscapeUnit.m_bSystem);
  EXPECT_FALSE(g_bXLandscapeInit);
  // XBitmapLandscape comes first, ahead of the four classes that derive from it. The comparison is
  // exact, so a class added to the unit or moved in its start-up has to be changed here as well.
  EXPECT_EQ((std::vector<std::string>{"XBitmapLandscape", "XPSPBitmapLandscape", "XPCBitmapLandscape",
                                      "XPSPMultimapLandscape", "XPSPBitmapImage", "XXenonBitmapLandscape"}),
            l_registered);
}

// A field as the level file layout names it: the kind is the value type
// ("Uint32"), the element type of a value array ("Uint16[]") or the element
// class of a container array.
struct FieldRow {
  const char* pName;
  uint32_t id;
  const char* pKind;
};

// What one class should look like. The field list holds only the fields the class declares itself;
// inherited ones show only in where the numbering starts.
struct ClassRow {
  ZymClass* pClass;
  const char* pName;
  const char* pGuid;
  ZymClass* pBase;
  std::vector<FieldRow> ownFields;
};

// Only container arrays have a sub type, so "ImageChunks" of the PC level gives "XShader", while
// "ImageData" gives "Uint16[]" and "Width" gives "Uint32". A field without a type gives "?", which
// fails the comparison instead of following a null pointer.
std::string KindOf(const XFieldDescriptor* pField) {
  if (pField->IsArray() && pField->GetSubType()) return pField->GetSubType()->m_pName;
  const std::string type = pField->GetType() ? pField->GetType()->GetName() : "?";
  return type + (pField->IsArray() ? "[]" : "");
}

TEST(XLandscapeClasses, IdentitiesAndFieldTables) {
  const ClassRow rows[] = {
      {&XBitmapLandscape::c_class,
       "XBitmapLandscape",
       "{A70BE9AD-52DF-4DF2-9810-A5D1AF98681D}",
       &XShape::c_class,
       {{"Width", 8, "Uint32"}, {"Height", 9, "Uint32"}}},
      {&XPCBitmapLandscape::c_class,
       "XPCBitmapLandscape",
       "{DF581461-C236-469C-B2FE-493B1E46043A}",
       &XBitmapLandscape::c_class,
       {{"GeometryChunks", 10, "XTriangleStripSet"}, {"ImageChunks", 11, "XShader"}}},
      {&XXenonBitmapLandscape::c_class,
       "XXenonBitmapLandscape",
       "{C8FBFE3B-2388-4B8C-A947-AB150A1618CF}",
       &XBitmapLandscape::c_class,
       {{"GeometryChunks", 10, "XTriangleStripSet"}, {"ImageChunks", 11, "XShader"}}},
      {&XPSPBitmapImage::c_class,
       "XPSPBitmapImage",
       "{9690B3BB-B508-416F-9060-07839DFC0854}",
       &XContainer::c_class,
       {{"Type", 0, "Uint32"}, {"ImageData", 1, "Uint16[]"}}},
      {&XPSPBitmapLandscape::c_class,
       "XPSPBitmapLandscape",
       "{B5200D44-E5F9-4F9A-8D69-054718E1D05A}",
       &XBitmapLandscape::c_class,
       {{"ImageChunks", 10, "XPSPBitmapImage"}}},
      {&XPSPMultimapLandscape::c_class,
       "XPSPMultimapLandscape",
       "{533F0F78-FA94-435C-A0E1-A06BFA3B80ED}",
       &XBitmapLandscape::c_class,
       {{"Type", 10, "Uint32[]"}, {"ImageData", 11, "Uint16[]"}}},
  };
  for (const ClassRow& row : rows) {
    SCOPED_TRACE(row.pName);
    ZymClass* c = row.pClass;
    EXPECT_STREQ(row.pName, c->GetName());
    // The GUID is dereferenced below and used to create the object, so a missing one ends the test
    // here.
    ASSERT_NE(nullptr, c->GetGuid());
    EXPECT_EQ(GuidFromText(row.pGuid), *c->GetGuid());
    EXPECT_EQ(row.pBase, c->GetBase());
    EXPECT_EQ(kCategory_Container, c->GetCategory());
    EXPECT_EQ(&g_XLandscapeUnit, c->GetInfoData()->m_pUnit);
    // Found by name and created by GUID as an object of the class.
    EXPECT_EQ(c, ZymClassManager::FindClass(row.pName, false));
    // Creation returns the object's IUnknown, which has to be converted to the container before
    // its class can be asked. The ZymPtr holds the object for this pass and releases it at the
    // end.
    ZymPtr<XContainer> p(ZymFromPrimaryInterface<XContainer>(ZymInternalCreateInstance(*c->GetGuid())));
    ASSERT_NE(nullptr, p.Get());
    EXPECT_EQ(c, p->GetClass());

    XContainerClass* pClass = static_cast<XContainerClass*>(c);
    // The loop indexes the expected rows by the class's own field count, so unequal counts must
    // stop the test first.
    ASSERT_EQ(row.ownFields.size(), pClass->GetFieldCount());
    for (uint32_t i = 0; i < pClass->GetFieldCount(); ++i) {
      const XFieldDescriptor* pField = pClass->GetFieldDescriptor(i);
      EXPECT_STREQ(row.ownFields[i].pName, pField->GetName());
      EXPECT_EQ(row.ownFields[i].id, pField->GetId());
      EXPECT_EQ(row.ownFields[i].pKind, KindOf(pField)) << pField->GetName();
    }
    // Field numbers continue the base's: XShape ends at 7, XContainer has
    // none.
    EXPECT_EQ(row.ownFields.back().id + 1, pClass->GetEnumFieldCount());
  }
}

// Writes through the setter stored in each field's descriptor and reads back both through its
// getter and through the object's own method. This shows that a descriptor is tied to the right
// member, which the table of names and numbers cannot show.
TEST(XLandscapeClasses, SingleFieldAccessorsGoThroughTheDescriptors) {
  struct Case {
    XContainerClass* pClass;
    const char* pField;
  };
  const Case cases[] = {{&XBitmapLandscape::c_class, "Width"},
                        {&XBitmapLandscape::c_class, "Height"},
                        {&XPSPBitmapImage::c_class, "Type"}};
  ZymPtr<XPCBitmapLandscape> pLevel(ZymCreate<XPCBitmapLandscape>());
  ZymPtr<XPSPBitmapImage> pImage(ZymCreate<XPSPBitmapImage>());
  // Each case gets its own value, 0x10203, 0x11314 and 0x12425, so that Width and Height exchanged
  // in the descriptors would show in the last checks.
  uint32_t value = 0x10203;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.pField);
    const XFieldDescriptor* pField = nullptr;
    // A class lists only its own fields here, so Width and Height are looked up in
    // XBitmapLandscape although the object is an XPCBitmapLandscape.
    for (uint32_t i = 0; i < c.pClass->GetFieldCount(); ++i)
      if (std::strcmp(c.pClass->GetFieldDescriptor(i)->GetName(), c.pField) == 0)
        pField = c.pClass->GetFieldDescriptor(i);
    ASSERT_NE(nullptr, pField);
    // The cast relies on the field being a Uint32 one; a case with another type needs that type's
    // FieldInfo.
    const auto* pInfo = static_cast<const XSFUint32Descriptor::FieldInfo*>(pField->GetInfo());
    // The accessors take an XContainer pointer, so both objects are brought to that base. The
    // level serves the two base class fields, the image its own.
    XContainer* pTarget = c.pClass == &XPSPBitmapImage::c_class ? static_cast<XContainer*>(pImage.Get())
                                                                : static_cast<XContainer*>(pLevel.Get());
    EXPECT_EQ(0u, pInfo->m_pGetter(pTarget));
    pInfo->m_pSetter(pTarget, value);
    EXPECT_EQ(value, pInfo->m_pGetter(pTarget));
    value += 0x1111;
  }
  EXPECT_EQ(0x10203u, pLevel->GetWidth());
  EXPECT_EQ(0x11314u, pLevel->GetHeight());
  EXPECT_EQ(0x12425u, pImage->GetType());
}

TEST(XLandscapeArchive, FreshLevelIsEmptyAndRoundTrips) {
  ZymPtr<XPCBitmapLandscape> p(ZymCreate<XPCBitmapLandscape>());
  EXPECT_EQ(0u, p->GetWidth());
  EXPECT_EQ(0u, p->GetHeight());
  EXPECT_EQ(0u, p->GetGeometryChunks().GetCount());
  EXPECT_EQ(0u, p->GetImageChunks().GetCount());
  const std::string bytes = Archive(p);
  // An archive opens with these four characters.
  ASSERT_EQ("MOIK", bytes.substr(0, 4));
  ZymPtr<IXSerializable> pRoot = Load(bytes);
  XPCBitmapLandscape* pRead = As<XPCBitmapLandscape>(pRoot);
  ASSERT_NE(nullptr, pRead);
  EXPECT_EQ(0u, pRead->GetWidth());
  EXPECT_EQ(0u, pRead->GetHeight());
  EXPECT_EQ(0u, pRead->GetGeometryChunks().GetCount());
  EXPECT_EQ(0u, pRead->GetImageChunks().GetCount());
  // Equal bytes also cover what the getters above do not look at.
  EXPECT_EQ(bytes, Archive(pRead));
}

TEST(XLandscapeArchive, TilesReadBackRowMajorAndWriteTheSameBytes) {
  // 200 tiles at 20 across make 10 rows; with the level at 2560 by 1280, each tile covers 128 by
  // 128.
  constexpr uint32_t kAcross = 20;
  constexpr uint32_t kTiles = 200;
  ZymPtr<XPCBitmapLandscape> p(ZymCreate<XPCBitmapLandscape>());
  p->SetWidth(2560);
  p->SetHeight(1280);
  for (uint32_t k = 0; k < kTiles; ++k) {
    ZymPtr<XTriangleStripSet> pStrip(ZymCreate<XTriangleStripSet>());
    // Strip and shader each carry their index in a form that survives the archive: the strip as
    // its primitive count, the shader as column and row in its name. Tile 47 is named
    // "Landscape(7,2)".
    pStrip->SetPrimitiveCount(k);
    p->GetGeometryChunks().Append(pStrip.Get());
    ZymPtr<XSimpleShader> pShader(ZymCreate<XSimpleShader>());
    char name[32];
    std::snprintf(name, sizeof(name), "Landscape(%u,%u)", k % kAcross, k / kAcross);
    pShader->SetName(XString(name));
    p->GetImageChunks().Append(pShader.Get());
  }
  const std::string bytes = Archive(p);
  ZymPtr<IXSerializable> pRoot = Load(bytes);
  XPCBitmapLandscape* pRead = As<XPCBitmapLandscape>(pRoot);
  ASSERT_NE(nullptr, pRead);
  EXPECT_EQ(2560u, pRead->GetWidth());
  EXPECT_EQ(1280u, pRead->GetHeight());
  ASSERT_EQ(kTiles, pRead->GetGeometryChunks().GetCount());
  ASSERT_EQ(kTiles, pRead->GetImageChunks().GetCount());
  for (uint32_t k = 0; k < kTiles; ++k) {
    ASSERT_NE(nullptr, pRead->GetGeometryChunks()[k]);
    ASSERT_NE(nullptr, pRead->GetImageChunks()[k]);
    EXPECT_EQ(k, pRead->GetGeometryChunks()[k]->GetPrimitiveCount());
    // Columns end at 19 and rows at 9, so 99 can never pass for a value that was read.
    unsigned column = 99, row = 99;
    ASSERT_EQ(2, std::sscanf(pRead->GetImageChunks()[k]->GetName().c_str(), "Landscape(%u,%u)", &column, &row));
    EXPECT_EQ(k % kAcross, column) << k;
    EXPECT_EQ(k / kAcross, row) << k;
  }
  EXPECT_EQ(bytes, Archive(pRead));
}

TEST(XLandscapeArchive, OtherPlatformsClassesRoundTrip) {
  ZymPtr<XPSPBitmapLandscape> pPsp(ZymCreate<XPSPBitmapLandscape>());
  pPsp->SetWidth(256);
  pPsp->SetHeight(128);
  for (uint32_t i = 0; i < 2; ++i) {
    ZymPtr<XPSPBitmapImage> pImage(ZymCreate<XPSPBitmapImage>());
    pImage->SetType(7 + i);
    // Edit sets the number of elements and returns the place to write them, so the array reads
    // back with a count of 3.
    uint16_t* pData = pImage->GetImageData().Edit(3);
    // Every element differs: the second image's last one is 0x8000 + 16 + 2 = 0x8012. The top bit
    // is set, so a value treated as signed on the way would show.
    for (uint16_t j = 0; j < 3; ++j) pData[j] = (uint16_t)(0x8000 + 16 * i + j);
    pPsp->GetImageChunks().Append(pImage.Get());
  }
  ZymPtr<XPSPMultimapLandscape> pMulti(ZymCreate<XPSPMultimapLandscape>());
  pMulti->SetWidth(384);
  // Only the last element is written and checked, which shows that the full length of the array
  // goes through the archive.
  pMulti->GetType().Edit(2)[1] = 0xDEADBEEF;
  pMulti->GetImageData().Edit(4)[3] = 0xBEEF;
  ZymPtr<XXenonBitmapLandscape> pXenon(ZymCreate<XXenonBitmapLandscape>());
  pXenon->SetHeight(640);
  // The array is declared for XShader but gets a derived XSimpleShader. The temporary pointer
  // keeps the shader alive until Append has returned. No geometry is added, so the two arrays
  // differ in length when read back.
  pXenon->GetImageChunks().Append(ZymPtr<XSimpleShader>(ZymCreate<XSimpleShader>()).Get());

  {
    ZymPtr<IXSerializable> pRoot = Load(Archive(pPsp));
    XPSPBitmapLandscape* pRead = As<XPSPBitmapLandscape>(pRoot);
    ASSERT_NE(nullptr, pRead);
    EXPECT_EQ(256u, pRead->GetWidth());
    EXPECT_EQ(128u, pRead->GetHeight());
    ASSERT_EQ(2u, pRead->GetImageChunks().GetCount());
    for (uint32_t i = 0; i < 2; ++i) {
      XPSPBitmapImage* pImage = pRead->GetImageChunks()[i];
      ASSERT_NE(nullptr, pImage);
      EXPECT_EQ(7 + i, pImage->GetType());
      ASSERT_EQ(3u, pImage->GetImageData().GetCount());
      EXPECT_EQ(0x8000 + 16 * i + 2, pImage->GetImageData()[2]);
    }
  }
  {
    ZymPtr<IXSerializable> pRoot = Load(Archive(pMulti));
    XPSPMultimapLandscape* pRead = As<XPSPMultimapLandscape>(pRoot);
    ASSERT_NE(nullptr, pRead);
    EXPECT_EQ(384u, pRead->GetWidth());
    ASSERT_EQ(2u, pRead->GetType().GetCount());
    EXPECT_EQ(0xDEADBEEFu, pRead->GetType()[1]);
    ASSERT_EQ(4u, pRead->GetImageData().GetCount());
    EXPECT_EQ(0xBEEF, pRead->GetImageData()[3]);
  }
  {
    ZymPtr<IXSerializable> pRoot = Load(Archive(pXenon));
    XXenonBitmapLandscape* pRead = As<XXenonBitmapLandscape>(pRoot);
    ASSERT_NE(nullptr, pRead);
    EXPECT_EQ(640u, pRead->GetHeight());
    EXPECT_EQ(1u, pRead->GetImageChunks().GetCount());
    EXPECT_EQ(0u, pRead->GetGeometryChunks().GetCount());
  }
}

// Nesting an image with data inside the level makes the cuts fall in the outer object, in the
// inner one and in its array.
TEST(XLandscapeArchive, ArchivesCutShortFailWithAStatus) {
  ZymPtr<XPSPBitmapLandscape> p(ZymCreate<XPSPBitmapLandscape>());
  p->SetWidth(128);
  ZymPtr<XPSPBitmapImage> pImage(ZymCreate<XPSPBitmapImage>());
  pImage->GetImageData().Edit(5);
  p->GetImageChunks().Append(pImage.Get());
  const std::string bytes = Archive(p);
  // Tries each length from 1 byte to one short of the whole, so even a single missing byte at the
  // end must be noticed.
  for (size_t cut = 1; cut < bytes.size(); ++cut) {
    ZRESULT r = ZYM_OK;
    ZymPtr<IXSerializable> pRoot = Load(bytes.substr(0, cut), &r);
    // Failure codes are negative. The status starts as ZYM_OK, so the check passes only if the
    // load reported a failure.
    EXPECT_LT(r, 0) << cut;
    // A failed load must not hand out a partly read level.
    EXPECT_EQ(nullptr, pRoot.Get()) << cut;
  }
}

TEST(XLandscapeClasses, ReleasingTheLastReferenceFreesTheObject) {
  ZymClass* const classes[] = {&XBitmapLandscape::c_class,      &XPCBitmapLandscape::c_class,
                               &XXenonBitmapLandscape::c_class, &XPSPBitmapLandscape::c_class,
                               &XPSPMultimapLandscape::c_class, &XPSPBitmapImage::c_class};
  for (ZymClass* c : classes) {
    SCOPED_TRACE(c->GetName());
    // Counts are compared with this starting value, so objects of the class that live elsewhere do
    // not matter.
    const uint32_t before = c->GetLiveCount();
    IUnknown* pUnknown = ZymInternalCreateInstance(*c->GetGuid());
    ASSERT_NE(nullptr, pUnknown);
    // A new object comes without a reference for the caller, so this is the first one. The count
    // then goes to 2, back to 1 with the object still alive, and to 0, where it is freed and the
    // live count drops.
    pUnknown->AddRef();
    EXPECT_EQ(before + 1, c->GetLiveCount());
    pUnknown->AddRef();
    EXPECT_EQ(1u, pUnknown->Release());
    EXPECT_EQ(before + 1, c->GetLiveCount());
    EXPECT_EQ(0u, pUnknown->Release());
    EXPECT_EQ(before, c->GetLiveCount());
  }
}

}  // namespace
