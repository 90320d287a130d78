// A painted blank level written by the engine's binary archive writer: the
// level container reads back with its 200 tiles in row-major order, each
// tile's image named for its column and row and holding the pixel painted
// into that tile, and the object read back writes the same bytes again.
#include <cstdio>
#include <cstring>
#include <gtest/gtest.h>
#include <string>

#include "LandscapeTestSupport.h"
#include "XBase/IXObjectOutputStream.h"
#include "XBase/Vezed.h"
#include "XBase/XBinaryObjectOut.h"
#include "XBase/XMemoryStream.h"
#include "XBase/ZymLoadObject.h"
#include "XS/XCoord3fSet.h"
#include "XS/XOglTextureMap.h"
#include "XS/XSimpleShader.h"

namespace {

using landtest::Archive;

TEST(LevelArchive, PaintedTilesReadBackRowMajorAndRewriteTheSameBytes) {
  auto land = landtest::MakeLandscape();
  for (uint32_t row = 0; row < 10; ++row)
    for (uint32_t column = 0; column < 20; ++column)
      land->SetPixel((int32_t)(column * 128 + 5), (int32_t)(row * 128 + 7),
                     XColor4ub{(uint8_t)column, (uint8_t)row, 0xA5, 255});
  std::string bytes = Archive(land->GetLevelContainer());
  ASSERT_GT(bytes.size(), 200u * 65536);

  ZymPtr<IXSerializable> pRoot;
  ZRESULT r = ZYM_E_FAIL;
  landtest::Logged(
      [&] { r = ZymLoadObjectFromMemory(reinterpret_cast<uint8_t*>(bytes.data()), (uint32_t)bytes.size(), &pRoot); });
  ASSERT_EQ(ZYM_OK, r);
  XContainer* pContainer = static_cast<XContainer*>(pRoot.Get());
  ASSERT_EQ(&XPCBitmapLandscape::c_class, pContainer->GetClass());
  XPCBitmapLandscape* pLevel = static_cast<XPCBitmapLandscape*>(pContainer);
  EXPECT_EQ(2560u, pLevel->GetWidth());
  EXPECT_EQ(1280u, pLevel->GetHeight());
  ASSERT_EQ(200u, pLevel->GetImageChunks().GetCount());
  ASSERT_EQ(200u, pLevel->GetGeometryChunks().GetCount());
  for (uint32_t k = 0; k < 200; ++k) {
    SCOPED_TRACE(k);
    XShader* pShader = pLevel->GetImageChunks()[k];
    ASSERT_NE(nullptr, pShader);
    ASSERT_TRUE(pShader->GetClass()->IsA(&XSimpleShader::c_class));
    XSimpleShader* pSimple = static_cast<XSimpleShader*>(pShader);
    ASSERT_EQ(1u, pSimple->GetTextureStages().GetCount());
    XImage* pImage = static_cast<XOglTextureMap*>(pSimple->GetTextureStages()[0])->GetTexture();
    ASSERT_NE(nullptr, pImage);
    char name[32];
    std::snprintf(name, sizeof(name), "Landscape(%u,%u)", k % 20, k / 20);
    EXPECT_STREQ(name, pImage->GetName().c_str());
    ASSERT_EQ(65536u, pImage->GetData().GetCount());
    const uint8_t* p = pImage->GetData().GetData() + (7 * 128 + 5) * 4;
    EXPECT_EQ(k % 20, p[0]);
    EXPECT_EQ(k / 20, p[1]);
    EXPECT_EQ(0xA5, p[2]);
    EXPECT_EQ(255, p[3]);
    // Tile k's quad lies at column k mod 20, row k div 20.
    const XCoord3fSet* pCoords = static_cast<const XCoord3fSet*>(pLevel->GetGeometryChunks()[k]->GetCoordSet());
    ASSERT_NE(nullptr, pCoords);
    EXPECT_NEAR((float)(k % 20) * 30.72f, pCoords->GetCoord()[0].x, 1e-3f);
    EXPECT_NEAR(307.2f - (float)(k / 20 + 1) * 30.72f, pCoords->GetCoord()[0].y, 1e-3f);
  }
  EXPECT_TRUE(bytes == Archive(pLevel)) << "the level read back writes other bytes";
}

}  // namespace
