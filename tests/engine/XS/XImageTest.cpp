// The image and palette containers: registration and fields, archives,
// the level layout of every format, the checked level access, the
// transparency analysis, colour keying and resizing.
#include <cmath>
#include <cstring>
#include <gtest/gtest.h>
#include <string>
#include <vector>

#include "ImageTestSupport.h"
#include "SceneClassTestSupport.h"
#include "SceneCoreTestSupport.h"
#include "XBase/PrimitiveTypeInfo.h"
#include "XBase/Vezed.h"
#include "XBase/ZymLoadObject.h"
#include "XCtr/ContainerTypeInfo.h"
#include "XCtr/XMFDescriptor.h"
#include "XCtr/XSFDescriptor.h"
#include "XS/XImage.h"
#include "XS/XPalette.h"
#include "XS/XSUnit.h"

namespace {

using imgtest::LevelBytes;
using imgtest::MakeImage;
using imgtest::MakePalette;

// Google Test runs SetUpTestSuite once, before the first test here, so the tests share one started
// engine and its class-wide state, such as the image serial counter. Tests therefore compare
// serial numbers with each other and not with fixed values.
class XImageTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { imgtest::StartImageEngine(); }
};

// ---- Registration and fields

struct FieldRow {
  // Rows stand in field order: CheckClass compares a row's index with the id of the field it finds
  // there.
  const char* m_pName;
  TypeInfo* m_pType;
  uint32_t m_nFlags;
  double m_default;  // single values with a declared default; NaN: none
  // Null skips the subtype comparison for the row.
  const char* m_pSubType;
};

// Compares the class's identity, then creates an object through the factory by GUID, then walks
// the fields. A failed ASSERT returns from this helper alone, so the calling test still goes on to
// its next class.
void CheckClass(XContainerClass* pClass, const char* pName, const char* pGuid, const std::vector<FieldRow>& rows) {
  SCOPED_TRACE(pName);
  EXPECT_STREQ(pName, pClass->GetName());
  EXPECT_EQ(sgtest::GuidBytesFromText(pGuid), sgtest::GuidBytes(*pClass->GetGuid()));
  EXPECT_EQ(&XContainer::c_class, pClass->GetBase());
  EXPECT_EQ(kCategory_Container, pClass->GetCategory());
  EXPECT_EQ(&g_XSUnit, pClass->GetInfoData()->m_pUnit);
  EXPECT_EQ(0u, pClass->GetVersion());
  ZymPtr<IUnknown> created;
  created.Attach(ZymInternalCreateInstance(*pClass->GetGuid()));
  // Has to be an ASSERT, because the AddRef that follows dereferences the pointer.
  ASSERT_NE(nullptr, created.Get());
  // The factory returns the object uncounted; attaching took no reference,
  // so add the one the pointer releases.
  created->AddRef();

  // Equal counts keep GetFieldDescriptor(i) within the class's fields. A missing or extra field
  // ends the check here instead of pairing rows with the wrong descriptors.
  ASSERT_EQ(rows.size(), pClass->GetFieldCount());
  for (uint32_t i = 0; i < rows.size(); ++i) {
    const XFieldDescriptor* d = pClass->GetFieldDescriptor(i);
    const FieldRow& row = rows[i];
    SCOPED_TRACE(row.m_pName);
    EXPECT_STREQ(row.m_pName, d->GetName());
    EXPECT_EQ(i, d->GetId());
    EXPECT_EQ(row.m_pType, d->GetType());
    EXPECT_EQ(row.m_nFlags, d->GetFlags());
    if (row.m_pSubType) {
      // A field without a subtype compares as an empty string, so it fails the check instead of
      // dereferencing null.
      EXPECT_STREQ(row.m_pSubType, d->GetSubType() ? d->GetSubType()->m_pName : "");
    }
    // NaN is not equal to itself, so this is false exactly for the rows that give no default.
    if (row.m_default == row.m_default) {
      // No row expects a negative default, so -1 surviving the four casts below means that the
      // descriptor is none of these classes, and the comparison fails.
      double declared = -1;
      if (auto* p = dynamic_cast<const XSFUint8Descriptor*>(d)) declared = p->GetDefault();
      if (auto* p = dynamic_cast<const XSFUint16Descriptor*>(d)) declared = p->GetDefault();
      if (auto* p = dynamic_cast<const XSFUint32Descriptor*>(d)) declared = p->GetDefault();
      if (auto* p = dynamic_cast<const XSFEnumDescriptor*>(d)) declared = p->GetDefault();
      EXPECT_EQ(row.m_default, declared);
    }
  }
}

TEST_F(XImageTest, ClassesAreRegisteredWithTheirGuidsAndFields) {
  const double none = std::nan("");
  CheckClass(&XImage::c_class, "XImage", "963FBF22-3230-4C89-A440-9566FEC7DAA4",
             {{"Name", &XBase::StringTypeInfo::c_class, 0x08, none, nullptr},
              {"Width", &XBase::Uint16TypeInfo::c_class, 0x08, 0, nullptr},
              {"Height", &XBase::Uint16TypeInfo::c_class, 0x08, 0, nullptr},
              {"MipLevels", &XBase::Uint16TypeInfo::c_class, 0x08, 1, nullptr},
              {"Flags", &XBase::Uint16TypeInfo::c_class, 0x08, 0, nullptr},
              {"Strides", &XBase::Uint32TypeInfo::c_class, 0x09, none, nullptr},
              {"Offsets", &XBase::Uint32TypeInfo::c_class, 0x09, none, nullptr},
              {"Format", &XBase::EnumTypeInfo::c_class, 0x08, 0, "ImageFormat"},
              {"Data", &XBase::Uint8TypeInfo::c_class, 0x49, none, nullptr},
              {"Palette", &XCtr::ContainerTypeInfo::c_class, 0x08, none, "XPalette"}});
  CheckClass(&XPalette::c_class, "XPalette", "EBFCFD09-03F8-4C35-BB90-C3F84946A947",
             {{"ApiHandle", &XBase::Uint32TypeInfo::c_class, 0x0C, 0, nullptr},
              {"IndexSize", &XBase::Uint8TypeInfo::c_class, 0x08, 0, nullptr},
              {"Flags", &XBase::Uint8TypeInfo::c_class, 0x08, 0, nullptr},
              {"Format", &XBase::EnumTypeInfo::c_class, 0x08, 1, "PaletteFormat"},
              {"Data", &XBase::Uint8TypeInfo::c_class, 0x49, none, nullptr}});

  // The enumerations carry their value names in value order.
  const char* const* pNames = XImage::c_class.GetFieldDescriptor(7)->GetEnumNames();
  // The loop below reads the list up to its null terminator, so a missing list has to stop the
  // test first.
  ASSERT_NE(nullptr, pNames);
  uint32_t n = 0;
  while (pNames[n]) ++n;
  // The exact count also keeps the fixed indices below, up to 25, inside the list.
  ASSERT_EQ(27u, n);
  EXPECT_STREQ("kImageFormat_R8G8B8", pNames[0]);
  EXPECT_STREQ("kImageFormat_A1R5G5B5", pNames[4]);
  EXPECT_STREQ("kImageFormat_NgcIndirect", pNames[22]);
  EXPECT_STREQ("kImageFormat_Linear", pNames[25]);
  const char* const* pPaletteNames = XPalette::c_class.GetFieldDescriptor(3)->GetEnumNames();
  ASSERT_NE(nullptr, pPaletteNames);
  EXPECT_STREQ("kPaletteFormat_R8G8B8X8", pPaletteNames[0]);
  EXPECT_STREQ("kPaletteFormat_NgcRGB5A3", pPaletteNames[4]);
}

TEST_F(XImageTest, NewImagesAndPalettesStartAtTheirDefaults) {
  ZymPtr<XImage> a = sgtest::Create<XImage>();
  ZymPtr<XImage> b = sgtest::Create<XImage>();
  EXPECT_EQ(kImageFormat_R8G8B8, a->GetFormat());
  EXPECT_EQ(0, a->GetWidth());
  EXPECT_EQ(0, a->GetHeight());
  EXPECT_EQ(1, a->GetMipLevels());
  EXPECT_EQ(0, a->GetFlags());
  EXPECT_TRUE(a->GetName().IsEmpty());
  EXPECT_EQ(0u, a->GetStrides().GetCount());
  EXPECT_EQ(0u, a->GetOffsets().GetCount());
  EXPECT_EQ(0u, a->GetData().GetCount());
  EXPECT_EQ(kZymMem_Mem2, a->GetData().GetArray()->GetMemoryKind());
  EXPECT_EQ(nullptr, a->GetPalette());
  EXPECT_EQ(0u, a->GetBackEndWord());
  // A new image already counts as changed, which is why other tests call ClearChanged before they
  // look for a change.
  EXPECT_TRUE(sgtest::IsChanged(a));
  // The cast matters at the wrap: the addition is done in int, so after 65535 it gives 65536,
  // while the next image carries 0. No other image may be created between a and b.
  EXPECT_EQ((uint16_t)(a->GetSerialNumber() + 1), b->GetSerialNumber());

  ZymPtr<XPalette> p = sgtest::Create<XPalette>();
  EXPECT_EQ(kPaletteFormat_R8G8B8A8, p->GetFormat());
  EXPECT_EQ(0, p->GetIndexSize());
  EXPECT_EQ(0, p->GetFlags());
  EXPECT_EQ(0u, p->GetApiHandle());
  EXPECT_EQ(0u, p->GetData().GetCount());
  EXPECT_EQ(kZymMem_Mem2, p->GetData().GetArray()->GetMemoryKind());
}

// After the first image, 65536 more step through the whole 16-bit range: the number passes 0 on
// the way and comes back to where it began, whatever value the counter had at the start.
TEST_F(XImageTest, SerialNumbersWrapAfter65535) {
  const uint16_t first = sgtest::Create<XImage>()->GetSerialNumber();
  bool bSawZero = false;
  uint16_t last = first;
  for (uint32_t i = 0; i < 65536; ++i) {
    // The temporary pointer lets go of its image at the end of the statement, so the images do not
    // pile up over the loop.
    last = sgtest::Create<XImage>()->GetSerialNumber();
    bSawZero |= last == 0;
  }
  EXPECT_TRUE(bSawZero);
  EXPECT_EQ(first, last);
  // The counter holds the number given out last, not the next one.
  EXPECT_EQ(last, XImage::GetSerialCounter());
}

TEST_F(XImageTest, ArchivesKeepEveryFieldButThePalettesApiHandle) {
  // Two levels of one byte per pixel, 5 x 3 and 2 x 1, so the archive carries more than one stride
  // and offset.
  ZymPtr<XImage> image = MakeImage(kImageFormat_P8, 5, 3, 2);
  image->SetName("stripes");
  image->SetFlags(0x1234);
  imgtest::FillRandom(image, 7);
  ZymPtr<XPalette> palette = MakePalette(2, {0, 128, 255, 9});
  // A non-zero handle, so that the 0 expected after reading shows that the value did not travel
  // with the archive.
  palette->SetApiHandle(77);
  palette->SetFlags(0x5A);
  image->SetPalette(palette);

  // Both archive forms have to meet the same expectations; the trace names the one that failed.
  for (int xml = 0; xml < 2; ++xml) {
    SCOPED_TRACE(xml ? "XML" : "binary");
    ZymPtr<XContainer> read =
        xml ? sgtest::ReadXml(sgtest::WriteXml(image)) : sgtest::ReadBinary(sgtest::WriteBinary(image));
    ASSERT_NE(nullptr, read.Get());
    // The static_cast below is valid only once the class is known to be XImage.
    ASSERT_EQ(&XImage::c_class, read->GetClass());
    XImage* p = static_cast<XImage*>(read.Get());
    EXPECT_STREQ("stripes", p->GetName().c_str());
    EXPECT_EQ(5, p->GetWidth());
    EXPECT_EQ(3, p->GetHeight());
    EXPECT_EQ(2, p->GetMipLevels());
    EXPECT_EQ(0x1234, p->GetFlags());
    EXPECT_EQ(kImageFormat_P8, p->GetFormat());
    std::string where;
    EXPECT_TRUE(sgcore::SameGraph(image, p, &where)) << where;
    EXPECT_EQ(imgtest::DataBytes(image), imgtest::DataBytes(p));
    ASSERT_NE(nullptr, p->GetPalette());
    EXPECT_EQ(0u, p->GetPalette()->GetApiHandle());
    EXPECT_EQ(0x5A, p->GetPalette()->GetFlags());
    EXPECT_EQ(2, p->GetPalette()->GetIndexSize());
  }
}

// An archived image whose pixel data does not lie where its layout says is
// refused when read, with a line on the log; an image without data, and one
// whose levels all fit, are read.
TEST_F(XImageTest, ArchivedPixelsThatDoNotFitTheLayoutAreRefusedWhenRead) {
  // Each edit damages a fresh copy of one image whose levels take 64, 16 and 4 bytes at offsets 0,
  // 64 and 80, 84 bytes together. One byte less cuts off the end of level 2, a stride of 7 is
  // below the 8 that level 1's four pixels need, and an offset of 84 starts level 2 where the data
  // ends.
  const struct {
    const char* m_pWhat;
    // The edit runs before writing, so the archive itself carries the damaged fields and it is the
    // reading side that has to notice.
    void (*m_Edit)(XImage*);
    // The text expected right after the image's name in the log line.
    const char* m_pLogged;  // null: the image is read
  } cases[] = {
      {"a sound image", [](XImage*) {}, nullptr},
      {"no data and no layout",
       [](XImage* p) {
         // Edit(n) sets the element count to n and gives access to the elements for writing. With
         // all three arrays empty there are no pixels to misplace, so the image is accepted
         // although it still names three levels.
         p->GetData().Edit(0);
         p->GetStrides().Edit(0);
         p->GetOffsets().Edit(0);
       },
       nullptr},
      {"data one byte short", [](XImage* p) { p->GetData().Edit(p->GetData().GetCount() - 1); },
       "has a level that does not lie in its data"},
      {"fewer strides than levels", [](XImage* p) { p->GetStrides().Edit(2); },
       "has a level that does not lie in its data"},
      {"a stride below its row", [](XImage* p) { p->GetStrides().Edit(3)[1] = 7; },
       "has a level that does not lie in its data"},
      {"an offset past the data", [](XImage* p) { p->GetOffsets().Edit(3)[2] = p->GetData().GetCount(); },
       "has a level that does not lie in its data"},
      {"no levels", [](XImage* p) { p->SetMipLevels(0); }, "has pixel data but no levels"},
      {"a format without a layout", [](XImage* p) { p->SetFormat(kImageFormat_NgcCMPR); },
       "has a level that does not lie in its data"},
      {"no format at all", [](XImage* p) { p->SetFormat(kImageFormat_Count); }, "has no known format"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.m_pWhat);
    // 8 x 4, 4 x 2 and 2 x 1 pixels of two bytes: strides 16, 8 and 4.
    ZymPtr<XImage> image = MakeImage(kImageFormat_R5G6B5, 8, 4, 3);
    // The log line quotes this name, and the search below looks for it.
    image->SetName("case");
    imgtest::FillRandom(image, 3);
    c.m_Edit(image.Get());
    std::string bytes = sgtest::WriteBinary(image);
    // Starts as null, so both the check for a refused image and the release at the end of the loop
    // have a defined value to look at.
    IXSerializable* pRead = nullptr;
    // The capture surrounds the binary read alone. The XML read comes after it, so its own log
    // line cannot satisfy the search below.
    testing::internal::CaptureStdout();
    const ZRESULT r = ZymLoadObjectFromMemory(reinterpret_cast<uint8_t*>(bytes.data()), (uint32_t)bytes.size(), &pRead);
    const std::string logged = testing::internal::GetCapturedStdout();
    ZRESULT xmlStatus = ZYM_OK;
    ZymPtr<XContainer> fromXml = sgtest::ReadXml(sgtest::WriteXml(image), &xmlStatus);
    if (c.m_pLogged) {
      // Failures are negative ZRESULT values; the test does not fix which one is returned.
      EXPECT_LT(r, 0);
      EXPECT_EQ(nullptr, pRead);
      EXPECT_NE(std::string::npos, logged.find(std::string("Image 'case' ") + c.m_pLogged)) << logged;
      EXPECT_NE(std::string::npos, logged.find("refused")) << logged;
      EXPECT_LT(xmlStatus, 0);
      EXPECT_EQ(nullptr, fromXml.Get());
    } else {
      EXPECT_EQ(ZYM_OK, r);
      ASSERT_NE(nullptr, pRead);
      EXPECT_EQ(image->GetData().GetCount(),
                static_cast<XImage*>(static_cast<XContainer*>(pRead))->GetData().GetCount());
      EXPECT_EQ(ZYM_OK, xmlStatus);
      EXPECT_NE(nullptr, fromXml.Get());
    }
    // The loader hands over a reference that no smart pointer holds here, so it is released by
    // hand.
    if (pRead) pRead->Release();
  }
}

// The local pointer holds one reference and the image one more, which gives 2. Setting the same
// palette again must not add a third, and both setting null and destroying the image must give the
// image's reference back.
TEST_F(XImageTest, PaletteSetterHoldsOneReference) {
  ZymPtr<XImage> image = sgtest::Create<XImage>();
  ZymPtr<XPalette> palette = sgtest::Create<XPalette>();
  image->SetPalette(palette);
  EXPECT_EQ(2, palette->GetRefCount());
  image->SetPalette(palette);
  EXPECT_EQ(2, palette->GetRefCount());
  image->SetPalette(nullptr);
  EXPECT_EQ(1, palette->GetRefCount());
  image->SetPalette(palette);
  // Drops the last reference to the image; its destruction has to release the palette, leaving the
  // local pointer's reference.
  image = nullptr;
  EXPECT_EQ(1, palette->GetRefCount());
}

// ---- Layout

// Bits per pixel of the layout, written down independently of the code:
// 0 where the format has no layout.
const uint32_t kBits[kImageFormat_Count] = {24, 32, 32, 16, 16, 16, 8, 8, 4, 4,  8, 32, 16,
                                            16, 16, 8,  8,  0,  16, 8, 0, 0, 16, 8, 4,  0};
// The stride and rows of a level: linear w·b/8 over h rows; 4 × 4 tiles
// ((w + 3) / 4 · b) / 2 over h rounded up to 4; 8 × 4 tiles (w + 7) / 8 · b
// over h rounded up to 4.
void ExpectedShape(uint32_t format, uint32_t w, uint32_t h, uint32_t* pStride, uint32_t* pRows) {
  // Indexes the table directly, so format has to be below kImageFormat_Count.
  const uint32_t b = kBits[format];
  switch (format) {
    // A 4 x 4 tile of b-bit pixels takes 16 · b bits, or 2 · b bytes. Spread over its four rows
    // that is b / 2 bytes a row for each tile, so stride times rows gives whole tiles. With 32
    // bits and 5 x 5 pixels: 2 tiles across, stride 32, 8 rows, 256 bytes.
    case 11:
    case 12:
    case 13:
    case 14:
    case 18:
    case 22:
      *pStride = ((w + 3) / 4 * b) / 2;
      *pRows = (h + 3) / 4 * 4;
      return;
    // An 8 x 4 tile takes 32 · b bits, or 4 · b bytes, which is b bytes for each of its four rows.
    // A 2 x 1 image at 8 bits still fills one tile: stride 8, 4 rows, 32 bytes.
    case 15:
    case 16:
    case 19:
      *pStride = (w + 7) / 8 * b;
      *pRows = (h + 3) / 4 * 4;
      return;
    default:
      *pStride = w * b / 8;
      *pRows = h;
  }
}

TEST_F(XImageTest, InitializeLaysOutEveryFormatLevelByLevel) {
  // Width, height and levels. The sizes cover whole tiles, odd sizes, sizes that are no multiple
  // of a tile, chains that go on after reaching 1 x 1, and an empty image.
  const uint16_t sizes[][3] = {{64, 32, 3}, {5, 3, 3}, {1, 1, 4}, {13, 7, 5}, {6, 6, 1}, {3, 17, 6}, {0, 0, 2}};
  for (uint32_t format = 0; format < kImageFormat_Count; ++format) {
    // Formats without a layout have a test of their own below, where Initialize has to refuse
    // them.
    if (!kBits[format]) continue;
    for (const auto& s : sizes) {
      SCOPED_TRACE(testing::Message() << "format " << format << " " << s[0] << "x" << s[1] << " levels " << s[2]);
      ZymPtr<XImage> image = MakeImage((ImageFormat)format, s[0], s[1], s[2]);
      ASSERT_EQ(s[2], image->GetStrides().GetCount());
      ASSERT_EQ(s[2], image->GetOffsets().GetCount());
      uint32_t w = s[0], h = s[1], offset = 0;
      for (uint32_t i = 0; i < s[2]; ++i) {
        uint32_t stride, rows;
        ExpectedShape(format, w, h, &stride, &rows);
        EXPECT_EQ(stride, image->GetStrides()[i]) << "level " << i;
        EXPECT_EQ(offset, image->GetOffsets()[i]) << "level " << i;
        XImageLevel level;
        // Stops here if the level is refused, because its fields are read next.
        ASSERT_TRUE(image->GetLevel(i, &level));
        EXPECT_EQ(w, level.m_nWidth);
        EXPECT_EQ(h, level.m_nHeight);
        EXPECT_EQ(rows, level.m_nRows);
        // Levels are packed without gaps: each begins where the one before it ends, and after the
        // loop the sum is the size of the whole data.
        offset += stride * rows;
        // Halves rounding down but not below 1, so 13 goes 6, 3, 1, 1. The 0 x 0 image has an
        // empty level 0 followed by a level 1 of one pixel.
        w = w / 2 > 1 ? w / 2 : 1;
        h = h / 2 > 1 ? h / 2 : 1;
      }
      EXPECT_EQ(offset, image->GetData().GetCount());
    }
  }
}

// Literal figures, so that a mistake shared by the layout code and ExpectedShape would still show.
// In the first case 256 · 32 bytes put level 1 at 8192, 128 · 16 more put level 2 at 10240, and 64
// · 8 more end the data at 10752.
TEST_F(XImageTest, LayoutExamples) {
  struct Case {
    ImageFormat m_eFormat;
    uint16_t m_nWidth, m_nHeight, m_nLevels;
    std::vector<uint32_t> m_strides, m_offsets;
    uint32_t m_nBytes;
  };
  const Case cases[] = {
      {kImageFormat_A8R8G8B8, 64, 32, 3, {256, 128, 64}, {0, 8192, 10240}, 10752},
      {kImageFormat_NgcRGBA8, 5, 5, 1, {32}, {0}, 256},
      {kImageFormat_R8G8B8, 1, 1, 4, {3, 3, 3, 3}, {0, 3, 6, 9}, 12},
      {kImageFormat_A8R8G8B8, 5, 3, 3, {20, 8, 4}, {0, 60, 68}, 72},
      {kImageFormat_NgcRGB5A3, 5, 3, 1, {16}, {0}, 64},
      {kImageFormat_P4, 3, 1, 1, {1}, {0}, 1},
  };
  for (const Case& c : cases) {
    ZymPtr<XImage> image = MakeImage(c.m_eFormat, c.m_nWidth, c.m_nHeight, c.m_nLevels);
    // Copied into vectors so that one comparison covers both the count and the values.
    std::vector<uint32_t> strides(image->GetStrides().GetData(),
                                  image->GetStrides().GetData() + image->GetStrides().GetCount());
    std::vector<uint32_t> offsets(image->GetOffsets().GetData(),
                                  image->GetOffsets().GetData() + image->GetOffsets().GetCount());
    EXPECT_EQ(c.m_strides, strides);
    EXPECT_EQ(c.m_offsets, offsets);
    EXPECT_EQ(c.m_nBytes, image->GetData().GetCount());
  }
}

TEST_F(XImageTest, FormatsWithoutLayoutAndOversizedImagesAreRefusedUnchanged) {
  // The first four have 0 bits in kBits; 26 and 1000 lie past the table's last entry, so the code
  // under test must not use them as an index unchecked.
  for (uint32_t format : {17u, 20u, 21u, 25u, 26u, 1000u}) {
    ZymPtr<XImage> image = sgtest::Create<XImage>();
    image->SetFormat((ImageFormat)format);
    // A size other than zero, so that the refusal can only come from the format.
    image->SetWidth(8);
    image->SetHeight(8);
    EXPECT_EQ(ZYM_E_NOTIMPL, image->Initialize()) << format;
    EXPECT_EQ(0u, image->GetStrides().GetCount());
    EXPECT_EQ(0u, image->GetData().GetCount());
    XImageLevel level;
    EXPECT_FALSE(image->GetLevel(0, &level));
  }
  // 65535 × 65535 × 4 bytes are beyond what an image may hold.
  ZymPtr<XImage> image = MakeImage(kImageFormat_R8G8B8, 4, 4);
  // The setters change the fields alone; strides, offsets and data stay as they are until
  // Initialize succeeds.
  image->SetFormat(kImageFormat_A8R8G8B8);
  image->SetWidth(65535);
  image->SetHeight(65535);
  // Refused with another code than a format without a layout. The size, about 17 · 10^9 bytes,
  // does not fit 32 bits, so it has to be noticed before a wrapped value is used for the
  // allocation.
  EXPECT_EQ(ZYM_E_FAIL, image->Initialize());
  // Still the R8G8B8 layout of 4 x 4 pixels: rows of 4 · 3 bytes, 48 in total. The failed call
  // must not leave a half-written layout.
  EXPECT_EQ(12u, image->GetStrides()[0]);
  EXPECT_EQ(48u, image->GetData().GetCount());
}

TEST_F(XImageTest, InitializeKeepsTheBytesThatFitAndMarksTheImageChanged) {
  ZymPtr<XImage> image = MakeImage(kImageFormat_A8, 4, 4);
  imgtest::FillRandom(image, 3);
  const std::vector<uint8_t> before = imgtest::DataBytes(image);
  // Clears the mark left by creating and filling the image, so the one seen below comes from the
  // calls that follow.
  sgtest::ClearChanged(image);
  image->SetMipLevels(3);
  ASSERT_EQ(ZYM_OK, image->Initialize());
  EXPECT_TRUE(sgtest::IsChanged(image));
  ASSERT_EQ(16u + 4u + 1u, image->GetData().GetCount());
  // Level 0 keeps its 16 bytes at offset 0, and the two new levels are appended behind it.
  EXPECT_EQ(0, std::memcmp(before.data(), image->GetData().GetData(), 16));
}

// An image whose fields lie about its data: GetLevel refuses every level
// that would reach outside it.
TEST_F(XImageTest, GetLevelRefusesLayoutsThatDoNotFitTheData) {
  // The starting point of each block: level 0 has 4 rows of 32 bytes at offset 0, level 1 has 2
  // rows of 16 at offset 128, and the data ends at 160. The check is an EXPECT because an ASSERT
  // cannot be used in a function that returns a value.
  auto make = [] {
    ZymPtr<XImage> image = MakeImage(kImageFormat_A8R8G8B8, 8, 4, 2);
    XImageLevel level;
    EXPECT_TRUE(image->GetLevel(1, &level));
    return image;
  };
  XImageLevel level;
  {
    ZymPtr<XImage> image = make();
    image->GetStrides().Edit(2)[0] = 31;  // a row of 8 pixels needs 32
    EXPECT_FALSE(image->GetLevel(0, &level));
    // One bad level does not spoil the others: each is checked on its own.
    EXPECT_TRUE(image->GetLevel(1, &level));
  }
  {
    ZymPtr<XImage> image = make();
    // Adding level 1's 32 bytes to this offset wraps to 16 in 32 bits, which would seem to lie
    // inside the data. The check has to hold without that wrap.
    image->GetOffsets().Edit(2)[1] = 0xFFFFFFF0u;
    EXPECT_FALSE(image->GetLevel(1, &level));
  }
  {
    ZymPtr<XImage> image = make();
    // Four rows of this stride make exactly 2^32 bytes, which would be a size of 0 in 32 bits.
    image->GetStrides().Edit(2)[0] = 0x40000000u;  // stride × rows beyond 32 bits
    EXPECT_FALSE(image->GetLevel(0, &level));
  }
  {
    ZymPtr<XImage> image = make();
    // 159 bytes are left: level 0 ends at 128 and still fits, while level 1 would end at 160.
    image->GetData().Edit(image->GetData().GetCount() - 1);
    EXPECT_TRUE(image->GetLevel(0, &level));
    EXPECT_FALSE(image->GetLevel(1, &level));
  }
  {
    ZymPtr<XImage> image = make();
    // Raises the level count without a new layout, so level 2 has neither a stride nor an offset
    // to read.
    image->SetMipLevels(3);
    EXPECT_FALSE(image->GetLevel(2, &level));
    // Level 1 still has its stride but no offset now; both arrays have to reach the level.
    image->GetOffsets().Edit(1);
    EXPECT_FALSE(image->GetLevel(1, &level));
    image->SetMipLevels(0);
    EXPECT_FALSE(image->GetLevel(0, &level));
  }
  {
    ZymPtr<XImage> image = make();
    // Nine pixels need 36 bytes a row, but the stride is still 32.
    image->SetWidth(9);
    EXPECT_FALSE(image->GetLevel(0, &level));
    image->SetWidth(8);
    // The width is valid again, so this refusal comes from the format, which has no layout.
    image->SetFormat(kImageFormat_NgcCMPR);
    EXPECT_FALSE(image->GetLevel(0, &level));
  }
  {
    // A larger stride than needed is fine as long as the rows fit.
    ZymPtr<XImage> image = make();
    // Four rows of 40 bytes take 160, so level 1 moves from 128 to 160 and the data grows to hold
    // its 32 bytes behind that.
    image->GetStrides().Edit(2)[0] = 40;
    image->GetOffsets().Edit(2)[1] = 160;
    image->GetData().Edit(160 + 32);
    ASSERT_TRUE(image->GetLevel(0, &level));
    EXPECT_EQ(40u, level.m_nStride);
    // The size counts the padded rows, stride times rows, not just the bytes that pixels use.
    EXPECT_EQ(160u, level.m_nSize);
    ASSERT_TRUE(image->GetLevel(1, &level));
    EXPECT_EQ(160u, level.m_nOffset);
  }
}

// ---- Transparency

TEST_F(XImageTest, CheckImageTransparencyClassifiesAlphas) {
  // Builds one row of four-byte pixels with the alpha in byte 3. The colour bytes are values that
  // would change the result if they were taken for alphas.
  auto check = [](std::vector<uint8_t> alphas) {
    std::vector<uint8_t> pixels;
    for (uint8_t a : alphas) pixels.insert(pixels.end(), {1, 2, 3, a});
    return CheckImageTransparency(pixels.data(), (uint32_t)alphas.size(), 1);
  };
  // Alphas of only 0 and 255 with at least one 0 are cut-out. A single value in between, even 1 or
  // 254, makes the image transparent, and no pixels at all count as opaque.
  EXPECT_EQ(kTransparencyModeCutOut, check({255, 0, 255}));
  EXPECT_EQ(kTransparencyModeTransparent, check({255, 128}));
  EXPECT_EQ(kTransparencyModeOpaque, check({255, 255}));
  EXPECT_EQ(kTransparencyModeTransparent, check({0, 1, 0}));
  EXPECT_EQ(kTransparencyModeTransparent, check({0, 254}));
  EXPECT_EQ(kTransparencyModeOpaque, check({}));
}

TEST_F(XImageTest, AnalyzeTransparencyOfDirectFormats) {
  // Formats that need no pixels.
  for (ImageFormat f : {kImageFormat_R8G8B8, kImageFormat_X8R8G8B8, kImageFormat_X1R5G5B5, kImageFormat_R5G6B5}) {
    ZymPtr<XImage> image = MakeImage(f, 3, 3);
    image->SetFlags(0xFFFF);
    ASSERT_EQ(ZYM_OK, image->AnalyzeTransparency());
    // Only bits 1 and 2 are cleared: the mode lives there, opaque is stored as 0, and the other
    // flags have to survive.
    EXPECT_EQ(0xFFF9, image->GetFlags()) << f;
  }
  ZymPtr<XImage> a8 = MakeImage(kImageFormat_A8, 2, 2);
  ASSERT_EQ(ZYM_OK, a8->AnalyzeTransparency());
  // A8 is classed as transparent by its format: this image's bytes are all zero, which as alphas
  // in A8R8G8B8 would make it cut-out.
  EXPECT_EQ(kTransparencyModeTransparent, a8->GetTransparencyMode());

  // A8R8G8B8 reads byte 3 of the pixels of level 0 only.
  struct Case {
    std::vector<uint8_t> m_alphas;  // 2 × 2 pixels
    TransparencyModeEnum m_eMode;
  };
  for (const Case& c : std::vector<Case>{{{255, 255, 255, 255}, kTransparencyModeOpaque},
                                         {{255, 0, 255, 0}, kTransparencyModeCutOut},
                                         {{255, 0, 128, 255}, kTransparencyModeTransparent},
                                         {{1, 255, 255, 255}, kTransparencyModeTransparent}}) {
    ZymPtr<XImage> image = MakeImage(kImageFormat_A8R8G8B8, 2, 2, 2);
    uint8_t* p = LevelBytes(image, 0);
    for (int i = 0; i < 4; ++i) {
      p[i * 4] = p[i * 4 + 1] = p[i * 4 + 2] = 77;  // colours never count
      p[i * 4 + 3] = c.m_alphas[i];
    }
    // An alpha of 100 would turn each of these cases transparent if level 1 were read.
    LevelBytes(image, 1)[3] = 100;  // level 1 does not count
    // Both bits lie outside the mode, so they have to come back unchanged.
    image->SetFlags(0x8001);
    ASSERT_EQ(ZYM_OK, image->AnalyzeTransparency());
    EXPECT_EQ(c.m_eMode, image->GetTransparencyMode());
    EXPECT_EQ(0x8001, image->GetFlags() & ~XImage::kTransparencyMask);
  }

  // A1R5G5B5: a clear alpha bit makes it cut-out.
  ZymPtr<XImage> image = MakeImage(kImageFormat_A1R5G5B5, 3, 2);
  uint8_t* p = LevelBytes(image, 0);
  for (int i = 0; i < 6; ++i) {
    // Both bytes of the pixel full: alpha bit and colour fields set, so the first analysis finds
    // it opaque.
    p[i * 2] = 0xFF;
    p[i * 2 + 1] = 0xFF;
  }
  ASSERT_EQ(ZYM_OK, image->AnalyzeTransparency());
  EXPECT_EQ(kTransparencyModeOpaque, image->GetTransparencyMode());
  // Byte 9 is the high byte of pixel 4, at 4 · 2 + 1, and 0x7F clears just its top bit.
  p[9] = 0x7F;  // pixel 4: the other fields full, the alpha bit clear
  ASSERT_EQ(ZYM_OK, image->AnalyzeTransparency());
  EXPECT_EQ(kTransparencyModeCutOut, image->GetTransparencyMode());
}

TEST_F(XImageTest, AnalyzeTransparencyOfIndexedFormatsGoesThroughThePalette) {
  // Entries: 0 alpha 255, 1 alpha 0, 2 alpha 128, 3 alpha 255.
  const std::vector<uint8_t> alphas = {255, 0, 128, 255};
  struct Case {
    ImageFormat m_eFormat;
    uint16_t m_nWidth, m_nHeight;
    std::vector<uint8_t> m_indices;  // the whole level 0
    TransparencyModeEnum m_eMode;
  };
  // NgcCI8: a 2 × 1 image in one 8 × 4 tile; the padding holds index 2
  // (alpha 128), which is no pixel.
  std::vector<uint8_t> tile(32, 2);
  // Just these two bytes are pixels. Index 0 has alpha 255 and index 1 alpha 0, so the image is
  // cut-out; reading into the padding would make it transparent.
  tile[0] = 0;
  tile[1] = 1;
  std::vector<uint8_t> tileOpaque(32, 2);
  tileOpaque[0] = tileOpaque[1] = 3;
  // A 3 × 2 image: its second row is the tile's second row of 8.
  std::vector<uint8_t> twoRows(32, 2);
  // Pixel (x, y) is at byte y · 8 + x, so row 1 starts at byte 8. Reading the rows as packed,
  // three bytes each, would meet the padding at byte 3 and report transparent.
  twoRows[0] = twoRows[1] = twoRows[2] = 0;
  twoRows[8] = twoRows[9] = 3;
  twoRows[10] = 1;
  const Case cases[] = {
      {kImageFormat_P8, 2, 2, {0, 3, 3, 0}, kTransparencyModeOpaque},
      {kImageFormat_P8, 2, 2, {0, 1, 3, 0}, kTransparencyModeCutOut},
      {kImageFormat_P8, 2, 2, {1, 1, 2, 0}, kTransparencyModeTransparent},
      {kImageFormat_P2P8, 2, 2, {3, 1, 0, 0}, kTransparencyModeCutOut},
      {kImageFormat_NgcCI8, 2, 1, tile, kTransparencyModeCutOut},
      {kImageFormat_NgcCI8, 2, 1, tileOpaque, kTransparencyModeOpaque},
      {kImageFormat_NgcCI8, 3, 2, twoRows, kTransparencyModeCutOut},
      // Two indices per byte, both nibbles read.
      {kImageFormat_P4, 4, 1, {0x30, 0x03}, kTransparencyModeOpaque},
      {kImageFormat_P4, 4, 1, {0x30, 0x13}, kTransparencyModeCutOut},
      {kImageFormat_P2P4, 4, 1, {0x20, 0x33}, kTransparencyModeTransparent},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "format " << c.m_eFormat << " first index " << (int)c.m_indices[0]);
    ZymPtr<XImage> image = MakeImage(c.m_eFormat, c.m_nWidth, c.m_nHeight);
    // Guards the copy below: the case has to supply exactly the bytes of the level, padding
    // included.
    ASSERT_EQ(c.m_indices.size(), image->GetData().GetCount());
    std::memcpy(LevelBytes(image, 0), c.m_indices.data(), c.m_indices.size());
    // The palette's index size follows the format, 4 bits for the nibble formats and 8 for the
    // others. The alphas given are those of the first four entries, the only ones the cases refer
    // to.
    image->SetPalette(MakePalette(c.m_eFormat == kImageFormat_P4 || c.m_eFormat == kImageFormat_P2P4 ? 4 : 8, alphas));
    ASSERT_EQ(ZYM_OK, image->AnalyzeTransparency());
    EXPECT_EQ(c.m_eMode, image->GetTransparencyMode());
  }

  // An R8G8B8X8 palette is opaque whatever its fourth bytes.
  ZymPtr<XImage> image = MakeImage(kImageFormat_P8, 2, 2);
  image->SetPalette(MakePalette(8, {0, 0, 0, 0}, kPaletteFormat_R8G8B8X8));
  // Presets a mode bit, so the analysis has to clear it and not merely leave the flags alone.
  image->SetFlags(4);
  ASSERT_EQ(ZYM_OK, image->AnalyzeTransparency());
  EXPECT_EQ(kTransparencyModeOpaque, image->GetTransparencyMode());
}

TEST_F(XImageTest, AnalyzeTransparencyRefusesWhatItCannotReadAndKeepsTheFlags) {
  // A 2 x 2 image whose first index is chosen by the caller. Flags 0x0F set the mode bits and
  // their neighbours, so a write made before the failure would show.
  auto indexed = [](uint8_t firstIndex) {
    ZymPtr<XImage> image = MakeImage(kImageFormat_P8, 2, 2);
    LevelBytes(image, 0)[0] = firstIndex;
    image->SetFlags(0x0F);
    return image;
  };
  {
    ZymPtr<XImage> image = indexed(0);  // no palette
    EXPECT_EQ(ZYM_E_FAIL, image->AnalyzeTransparency());
    EXPECT_EQ(0x0F, image->GetFlags());
  }
  {
    ZymPtr<XImage> image = indexed(0);
    ZymPtr<XPalette> palette = MakePalette(2, {});
    // An index size of 2 means 4 entries of 4 bytes, 16 in all, so one byte is missing.
    palette->GetData().Edit(15);  // not 4 × 2^2 bytes
    image->SetPalette(palette);
    EXPECT_EQ(ZYM_E_FAIL, image->AnalyzeTransparency());
    // Working out 2^200 entries with a shift would be undefined for an ordinary integer, so the
    // size has to be rejected before it is used that way.
    palette->SetIndexSize(200);
    EXPECT_EQ(ZYM_E_FAIL, image->AnalyzeTransparency());
    EXPECT_EQ(0x0F, image->GetFlags());
  }
  {
    // Two-bit palettes have entries 0 to 3, but a P8 pixel can name any of 256, so the index has
    // to be checked against the palette.
    ZymPtr<XImage> image = indexed(4);  // beyond a palette of 4 entries
    image->SetPalette(MakePalette(2, {}));
    EXPECT_EQ(ZYM_E_FAIL, image->AnalyzeTransparency());
    EXPECT_EQ(0x0F, image->GetFlags());
  }
  {
    ZymPtr<XImage> image = indexed(0);
    image->SetPalette(MakePalette(8, {}, kPaletteFormat_R5G6B5));
    // A palette format that is not handled gets a different code from a palette that is broken.
    EXPECT_EQ(ZYM_E_NOTIMPL, image->AnalyzeTransparency());
    EXPECT_EQ(0x0F, image->GetFlags());
  }
  {
    ZymPtr<XImage> image = indexed(0);
    image->SetPalette(MakePalette(8, {}));
    // The level's 4 bytes would end at 5 while the data holds 4.
    image->GetOffsets().Edit(1)[0] = 1;  // level 0 reaches past the data
    EXPECT_EQ(ZYM_E_FAIL, image->AnalyzeTransparency());
    EXPECT_EQ(0x0F, image->GetFlags());
  }
  for (ImageFormat f : {kImageFormat_A8R8G8B8, kImageFormat_A1R5G5B5}) {
    ZymPtr<XImage> image = MakeImage(f, 4, 4);
    image->SetFlags(0x0F);
    // The last row now lacks its final byte. The image must be refused as a whole and not
    // classified from the pixels that remain.
    image->GetData().Edit(image->GetData().GetCount() - 1);
    EXPECT_EQ(ZYM_E_FAIL, image->AnalyzeTransparency()) << f;
    EXPECT_EQ(0x0F, image->GetFlags());
  }
  for (ImageFormat f : {kImageFormat_DXT1, kImageFormat_NgcRGBA8, kImageFormat_NgcRGB5A3, kImageFormat_NgcIndirect,
                        kImageFormat_Linear, kImageFormat_Count}) {
    // No size or data is set: these formats are turned away by the format itself.
    ZymPtr<XImage> image = sgtest::Create<XImage>();
    image->SetFormat(f);
    image->SetFlags(0x0F);
    EXPECT_EQ(ZYM_E_NOTIMPL, image->AnalyzeTransparency()) << f;
    EXPECT_EQ(0x0F, image->GetFlags());
  }
}

// ---- Colour key

TEST_F(XImageTest, ColorKeyTurnsKeyPixelsTransparent) {
  for (ImageFormat f : {kImageFormat_R8G8B8, kImageFormat_X8R8G8B8}) {
    SCOPED_TRACE(f);
    // Bytes per pixel of the source; the result has four in both cases.
    const uint32_t n = f == kImageFormat_R8G8B8 ? 3 : 4;
    ZymPtr<XImage> image = MakeImage(f, 3, 2);
    image->SetName("keyed");
    image->SetFlags(0x8000);
    // Pixels 0 and 4 are the key. Pixel 2 misses it by one in the last channel and has to stay,
    // and black at pixel 3 must not be confused with a keyed pixel.
    const uint8_t pixels[6][3] = {{255, 0, 255}, {10, 20, 30},  {255, 0, 254},
                                  {0, 0, 0},     {255, 0, 255}, {255, 255, 255}};
    uint8_t* p = LevelBytes(image, 0);
    for (int i = 0; i < 6; ++i) {
      std::memcpy(p + i * n, pixels[i], 3);
      if (n == 4) p[i * 4 + 3] = 0x11;  // the unused byte never counts
    }
    sgtest::ClearChanged(image);
    const XColor4f key = {1.0f, 0.0f, 1.0f, 1.0f};
    ASSERT_EQ(ZYM_OK, image->ConvertColorKey(&key));
    EXPECT_EQ(kImageFormat_A8R8G8B8, image->GetFormat());
    EXPECT_EQ(kTransparencyModeCutOut, image->GetTransparencyMode());
    EXPECT_EQ(0x8000, image->GetFlags() & 0x8000);
    EXPECT_STREQ("keyed", image->GetName().c_str());
    EXPECT_TRUE(sgtest::IsChanged(image));
    // The data is laid out anew for four bytes per pixel, 6 · 4 in all, with rows of 3 · 4.
    ASSERT_EQ(24u, image->GetData().GetCount());
    EXPECT_EQ(12u, image->GetStrides()[0]);
    // Key pixels lose their colour as well as their alpha. The others keep their colour and get
    // alpha 255, which also replaces the 0x11 of the X8R8G8B8 source.
    const std::vector<uint8_t> expected = {0, 0, 0, 0,   10, 20, 30, 255, 255, 0,   254, 255,
                                           0, 0, 0, 255, 0,  0,  0,  0,   255, 255, 255, 255};
    EXPECT_EQ(expected, imgtest::DataBytes(image));
  }
}

TEST_F(XImageTest, ColorKeyChannelsAreTheNegatedTruncatedValuesModulo256) {
  // 1.0 is 255 and 0.0 is 0; values in between truncate to 0; -1.0 is 1.
  struct Case {
    XColor4f m_key;
    uint8_t m_pixel[3];
  };
  // Truncating and negating modulo 256 turns 1.0 into -1, or 255, 2.0 into 254 and -1.0 into 1,
  // while 0.5 and 0.99 both become 0. The pixels hold exactly those bytes, so each one has to
  // match its key.
  const Case cases[] = {{{1.0f, 0.5f, 0.0f, 0.0f}, {255, 0, 0}}, {{-1.0f, 0.99f, 2.0f, 0.0f}, {1, 0, 254}}};
  for (const Case& c : cases) {
    ZymPtr<XImage> image = MakeImage(kImageFormat_R8G8B8, 1, 1);
    std::memcpy(LevelBytes(image, 0), c.m_pixel, 3);
    ASSERT_EQ(ZYM_OK, image->ConvertColorKey(&c.m_key));
    EXPECT_EQ(kImageFormat_A8R8G8B8, image->GetFormat());
    // The single pixel matched and was cleared; a miss would have left the format and the three
    // bytes as they were.
    EXPECT_EQ(std::vector<uint8_t>({0, 0, 0, 0}), imgtest::DataBytes(image));
  }
}

TEST_F(XImageTest, ColorKeyLeavesOtherImagesAsTheyAre) {
  const XColor4f key = {0.0f, 0.0f, 0.0f, 0.0f};
  // No key pixel: nothing changes.
  {
    ZymPtr<XImage> image = MakeImage(kImageFormat_R8G8B8, 2, 2);
    std::memset(LevelBytes(image, 0), 1, 12);
    sgtest::ClearChanged(image);
    ASSERT_EQ(ZYM_OK, image->ConvertColorKey(&key));
    EXPECT_EQ(kImageFormat_R8G8B8, image->GetFormat());
    EXPECT_EQ(std::vector<uint8_t>(12, 1), imgtest::DataBytes(image));
    // The call succeeds without marking the image changed when no pixel matched.
    EXPECT_FALSE(sgtest::IsChanged(image));
  }
  // Several levels, and the formats with alpha or indices: untouched (the
  // data is all zero, the key colour).
  for (ImageFormat f : {kImageFormat_R8G8B8, kImageFormat_A8R8G8B8, kImageFormat_A1R5G5B5, kImageFormat_A8,
                        kImageFormat_P8, kImageFormat_P4}) {
    // R8G8B8 gets two levels here, because with one level its zero pixels would match the key and
    // be converted.
    ZymPtr<XImage> image = MakeImage(f, 2, 2, f == kImageFormat_R8G8B8 ? 2 : 1);
    const std::vector<uint8_t> before = imgtest::DataBytes(image);
    ASSERT_EQ(ZYM_OK, image->ConvertColorKey(&key)) << f;
    EXPECT_EQ(f, image->GetFormat());
    EXPECT_EQ(before, imgtest::DataBytes(image));
  }
  // Other formats are not handled.
  ZymPtr<XImage> image = MakeImage(kImageFormat_R5G6B5, 2, 2);
  EXPECT_EQ(ZYM_E_NOTIMPL, image->ConvertColorKey(&key));
  EXPECT_EQ(kImageFormat_R5G6B5, image->GetFormat());
  EXPECT_EQ(ZYM_E_POINTER, image->ConvertColorKey(nullptr));
  // A level 0 that does not fit the data is refused.
  ZymPtr<XImage> lying = MakeImage(kImageFormat_R8G8B8, 4, 4);
  // Four rows of 100 bytes need 400, but the data holds 48.
  lying->GetStrides().Edit(1)[0] = 100;
  EXPECT_EQ(ZYM_E_FAIL, lying->ConvertColorKey(&key));
  EXPECT_EQ(kImageFormat_R8G8B8, lying->GetFormat());
}

// ---- Resizing

TEST_F(XImageTest, ResizeHalvesTheOldLevelZeroAndClassifiesTheResult) {
  ZymPtr<XImage> image = MakeImage(kImageFormat_A8R8G8B8, 4, 2, 3);
  image->SetName("big");
  imgtest::FillRandom(image, 11);
  uint8_t* p = LevelBytes(image, 0);
  // Full alphas average to 255 again, so the result has to be classified as opaque.
  for (int i = 0; i < 8; ++i) p[i * 4 + 3] = 255;
  // Resize replaces the image's data, so the pixels needed for the comparison are copied first and
  // p is not used afterwards.
  const std::vector<uint8_t> old(p, p + 32);
  sgtest::ClearChanged(image);
  ASSERT_EQ(ZYM_OK, image->Resize(2, 1));
  EXPECT_EQ(2, image->GetWidth());
  EXPECT_EQ(1, image->GetHeight());
  // Resizing leaves a single level; the old chain of three is not rebuilt.
  EXPECT_EQ(1, image->GetMipLevels());
  EXPECT_STREQ("big", image->GetName().c_str());
  EXPECT_TRUE(sgtest::IsChanged(image));
  ASSERT_EQ(8u, image->GetData().GetCount());
  // Each byte the average of its 2 × 2 block (rows 16 bytes apart).
  for (int x = 0; x < 2; ++x)
    for (int c = 0; c < 4; ++c) {
      // Destination pixel x covers source pixels 2x and 2x + 1, which start at byte 8x. The
      // neighbour is 4 bytes on and the row below 16.
      const int at = x * 8 + c;
      const int sum = old[at] + old[at + 4] + old[at + 16] + old[at + 20];
      // The average is rounded down, so a sum of 1023 would give 255 and a sum of 3 would give 0.
      EXPECT_EQ(sum / 4, image->GetData()[x * 4 + c]) << x << " " << c;
    }
  EXPECT_EQ(kTransparencyModeOpaque, image->GetTransparencyMode());
}

TEST_F(XImageTest, ResizeOfACutOutImageKeepsItsAlphasCutOut) {
  // The old pixels are cut-out: the halved alphas are thresholded, not
  // averaged, and the result is classified again.
  ZymPtr<XImage> image = MakeImage(kImageFormat_A8R8G8B8, 4, 2);
  uint8_t* p = LevelBytes(image, 0);
  // Two rows of four. The left block is entries 0, 1, 4 and 5, the right one 2, 3, 6 and 7.
  const uint8_t alphas[8] = {255, 255, 255, 0, 255, 0, 0, 0};
  for (int i = 0; i < 8; ++i) p[i * 4 + 3] = alphas[i];
  ASSERT_EQ(ZYM_OK, image->Resize(2, 1));
  // Blocks: (255, 255, 255, 0) averages 191; (255, 0, 0, 0) averages 63.
  EXPECT_EQ(255, image->GetData()[3]);
  // Byte 7 is the alpha of the second pixel. Plain averaging would leave 191 and 63 and make the
  // image transparent.
  EXPECT_EQ(0, image->GetData()[7]);
  EXPECT_EQ(kTransparencyModeCutOut, image->GetTransparencyMode());
}

TEST_F(XImageTest, ResizeRefusesWhatItCannotDoAndLeavesTheImage) {
  // Compares size, level count and bytes before and after, so a refusal that came after a partial
  // change would show. The sizes are plain unsigned so that values beyond 16 bits reach Resize.
  auto check = [](XImage* image, unsigned w, unsigned h, ZRESULT expected) {
    const std::vector<uint8_t> before = imgtest::DataBytes(image);
    const uint16_t width = image->GetWidth(), height = image->GetHeight(), levels = image->GetMipLevels();
    EXPECT_EQ(expected, image->Resize(w, h));
    EXPECT_EQ(width, image->GetWidth());
    EXPECT_EQ(height, image->GetHeight());
    EXPECT_EQ(levels, image->GetMipLevels());
    EXPECT_EQ(before, imgtest::DataBytes(image));
  };
  // The 16-bit and index filters only halve.
  for (ImageFormat f : {kImageFormat_X1R5G5B5, kImageFormat_A1R5G5B5, kImageFormat_R5G6B5, kImageFormat_P8}) {
    ZymPtr<XImage> image = MakeImage(f, 4, 4, 2);
    // Half of 4 x 4 would be 2 x 2, so a width of 3 is refused.
    check(image, 3, 2, ZYM_E_NOTIMPL);
  }
  ZymPtr<XImage> tiled = MakeImage(kImageFormat_NgcRGBA8, 4, 4);
  // The tiled format is refused even for an exact halving.
  check(tiled, 2, 2, ZYM_E_NOTIMPL);
  ZymPtr<XImage> lying = MakeImage(kImageFormat_R8G8B8, 4, 4);
  // The 48 bytes of level 0 would now end at 52, past the data.
  lying->GetOffsets().Edit(1)[0] = 4;
  check(lying, 2, 2, ZYM_E_FAIL);
  ZymPtr<XImage> image = MakeImage(kImageFormat_R8G8B8, 4, 4);
  // The width is stored in 16 bits, where 65536 would become 0. The next call uses the largest
  // width and height that do fit, and fails on the size of the data instead.
  check(image, 65536, 2, ZYM_E_INVALIDARG);
  check(image, 65535, 65535, ZYM_E_FAIL);  // 12 GB of pixels
  // The 16-bit filter halves a 4 × 4 image.
  ZymPtr<XImage> words = MakeImage(kImageFormat_R5G6B5, 4, 4);
  // Shows that the refusal of R5G6B5 above came from the size asked for and not from the format.
  // The result is 2 x 2 pixels of two bytes.
  EXPECT_EQ(ZYM_OK, words->Resize(2, 2));
  EXPECT_EQ(8u, words->GetData().GetCount());
}

TEST_F(XImageTest, ResizeToAnotherSizeKeepsTheBytesThatFit) {
  // The byte formats' filter leaves a destination that is not the source
  // halved as it is: the new level starts with the old bytes.
  ZymPtr<XImage> image = MakeImage(kImageFormat_R8G8B8, 4, 4);
  imgtest::FillRandom(image, 5);
  const std::vector<uint8_t> before = imgtest::DataBytes(image);
  ASSERT_EQ(ZYM_OK, image->Resize(3, 3));
  ASSERT_EQ(27u, image->GetData().GetCount());
  // The bytes are carried over in sequence, not by position: row 1 of the new image starts at byte
  // 9, which held the old row 0's last pixel.
  EXPECT_EQ(0, std::memcmp(before.data(), image->GetData().GetData(), 27));
}

}  // namespace
