// The archive gathered in a string is, byte for byte, what the engine's
// binary archive writer puts into the engine's own memory stream: for a
// painted level of six tiles, written through many of that stream's 16 KiB
// growth steps, and again for the same level written a second time. A root
// the writer refuses gives no bytes.
#include <gtest/gtest.h>
#include <string>

#include "ArchiveBytes.h"
#include "XBase/IXObjectOutputStream.h"
#include "XBase/Vezed.h"
#include "XBase/XBinaryObjectOut.h"
#include "XBase/XMemoryStream.h"
#include "game/landscape/LandscapeTestSupport.h"

namespace {

// The archive as the engine's memory stream holds it.
std::string MemoryStreamArchive(IXSerializable* pRoot) {
  ZymPtr<IXMemoryMappedStream> pMemory(ZymCreateMemoryStream(false));
  ZymIfPtr<IXObjectOutputStream, &IID_IXObjectOutputStream> pWriter(ZymInternalCreateInstance(CLSID_XBinaryObjectOut));
  EXPECT_TRUE(pMemory && pWriter);
  if (!pMemory || !pWriter) return {};
  pWriter->AttachStream(pMemory);
  ZRESULT r = ZYM_E_FAIL;
  landtest::Logged([&] { r = pWriter->WriteObject(pRoot, nullptr); });
  EXPECT_EQ(ZYM_OK, r);
  uint32_t size = 0;
  pMemory->Seek(0, kXSeekCur, &size);
  XMemoryMappedFileData map;
  pMemory->GetMapData(&map);
  return std::string(static_cast<const char*>(map.m_pData), size);
}

TEST(ArchiveBytes, TheStringHoldsTheBytesTheEnginesMemoryStreamHolds) {
  auto land = landtest::MakeLandscape(384, 256);
  // Every pixel painted, no byte of the images left zero.
  for (int32_t row = 0; row < 256; ++row)
    for (int32_t x = 0; x < 384; ++x)
      land->SetPixel(x, row, XColor4ub{(uint8_t)(x | 1), (uint8_t)(row | 2), (uint8_t)((x ^ row) | 4), 255});
  const std::string want = MemoryStreamArchive(land->GetLevelContainer());
  ASSERT_GT(want.size(), 6u * 65536) << "six tiles of 128 x 128 RGBA";
  for (int pass = 0; pass < 2; ++pass) {
    SCOPED_TRACE(pass);
    std::string got;
    landtest::Logged([&] { got = ArchiveBytes::Write(land->GetLevelContainer()); });
    ASSERT_EQ(want.size(), got.size());
    EXPECT_TRUE(want == got) << "the archives differ";
  }
}

TEST(ArchiveBytes, ARefusedRootGivesNoBytes) {
  landtest::StartEngine();
  std::string got = "unchanged";
  landtest::Logged([&] { got = ArchiveBytes::Write(nullptr); });
  EXPECT_TRUE(got.empty());
}

}  // namespace
