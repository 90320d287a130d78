// Texture preparation of images from outside: the input is loaded as a
// whole binary archive from memory; when its root is an image (with or
// without a palette), copies of it are drawn through a shape, simple shader
// and texture map and run through the texture customiser in several set-ups
// (resizing, format mapping, colour key, mip maps, both targets'
// rearrangements) and through the mip-map action with recalculation forced.
// An archived image may carry sizes, strides, offsets and palettes that do
// not fit its data; none of this may read or write outside it, and none of
// it may stop the program.
//
// With the environment variable ZYM_ARCHIVE_SEEDS set to a folder, the
// program writes its seed archives there and exits.
#include <cstddef>
#include <cstdint>
#include <string>

#include "FuzzSupport.h"
#include "XBase/Vezed.h"
#include "XBase/XBaseUnit.h"
#include "XBase/ZymPtr.h"
#include "XCtr/XCtrUnit.h"
#include "XS/XCalculateMipMapsAction.h"
#include "XS/XCustomizeTexturesAction.h"
#include "XS/XImage.h"
#include "XS/XSUnit.h"
#include "XS/XShape.h"
#include "XS/XSimpleShader.h"
#include "XS/XTextureMap.h"

namespace TextureCustomisationFuzz {

namespace {

Fuzz::SeedList MakeSeeds() {
  Fuzz::SeedList seeds;
  const struct {
    ImageFormat m_eFormat;
    uint16_t m_nWidth, m_nHeight;
    const char* m_pName;
  } images[] = {{kImageFormat_R8G8B8, 20, 12, "rgb"}, {kImageFormat_A8R8G8B8, 16, 16, "argb"},
                {kImageFormat_A8, 32, 16, "a8"},      {kImageFormat_P8, 32, 24, "p8"},
                {kImageFormat_P4, 16, 8, "p4"},       {kImageFormat_A1R5G5B5, 8, 8, "a1r5g5b5"}};
  for (const auto& f : images) {
    ZymPtr<XImage> image = Fuzz::SeedImage(f.m_eFormat, f.m_nWidth, f.m_nHeight, 1, f.m_eFormat);
    seeds.push_back({std::string(f.m_pName) + ".moik", Fuzz::Archive(image)});
  }
  // 16-bit pixels whose mip maps are built by halving, one column wide
  // at the last levels.
  ZymPtr<XImage> image = Fuzz::SeedImage(kImageFormat_R5G6B5, 12, 5, 2, 5);
  seeds.push_back({"r5g6b5.moik", Fuzz::Archive(image)});
  // The same pixels one byte short of their levels: refused when read.
  image->GetData().Edit(image->GetData().GetCount() - 1);
  seeds.push_back({"r5g6b5-short.moik", Fuzz::Archive(image)});
  return seeds;
}

// A copy of the image drawn by a shape through a texture map, customised.
void Customize(XImage* pImage, IXCustomizeTexturesAction* pAction) {
  ZymPtr<XImage> pCopy(static_cast<XImage*>(pImage->CreateClone()));
  ZymPtr<XShape> pShape(ZymCreate<XShape>());
  ZymPtr<XSimpleShader> pShader(ZymCreate<XSimpleShader>());
  ZymPtr<XTextureMap> pMap(ZymCreate<XTextureMap>());
  pMap->SetTexture(pCopy);
  pShader->GetTextureStages().Append(pMap.Get());
  pShape->SetShader(pShader);
  pAction->Apply(pShape);
}

void Exercise(XImage* pImage) {
  // Larger pictures only cost time.
  if ((uint64_t)pImage->GetWidth() * pImage->GetHeight() > (1u << 18)) return;

  ZymIfPtr<IXCustomizeTexturesAction, &IID_IXCustomizeTexturesAction> pAction(
      ZymInternalCreateInstance(CLSID_XCustomizeTexturesAction));
  if (!pAction) return;
  // Resizing to a square power of two, colour key, format mapping, api 3
  // and mip maps.
  pAction->SetRestrictions(kTextureRestrictSquare | kTextureRestrictPowerOfTwo);
  pAction->SetScaleSize(kScaleImageUp);
  pAction->SetMaxTextureWidth(64);
  pAction->SetMaxTextureHeight(64);
  pAction->SetConvertColorKey(true);
  const XColor4f key = {1.0f, 0.0f, 1.0f, 1.0f};
  pAction->SetTransparencyColor(&key);
  pAction->SetConvertFormats(true);
  const ImageFormat supported[] = {kImageFormat_A8R8G8B8, kImageFormat_R8G8B8, kImageFormat_A1R5G5B5};
  pAction->CalculateBestImageFormatMapping(supported, 3);
  pAction->SetCustomizeFilters(true);
  pAction->SetMagFilterMapping(kFilterModeNearest, kFilterModeLinear);
  pAction->SetApi(kApi3);
  pAction->SetCreateMipMaps(true);
  Customize(pImage, pAction);

  // The other target's final conversion, at the image's own size.
  pAction->SetScaleImage(false);
  pAction->SetConvertFormats(false);
  pAction->SetConvertColorKey(false);
  pAction->SetCreateMipMaps(false);
  pAction->SetApi(kApi8);
  pAction->SetFinalConversion(true);
  Customize(pImage, pAction);

  // Mip maps recalculated from the image as it is.
  ZymIfPtr<IXCalculateMipMapsAction, &IID_IXCalculateMipMapsAction> pMipMaps(
      ZymInternalCreateInstance(CLSID_XCalculateMipMapsAction));
  if (!pMipMaps) return;
  pMipMaps->SetForceRecalculation(true);
  ZymPtr<XImage> pCopy(static_cast<XImage*>(pImage->CreateClone()));
  pMipMaps->Apply(pCopy);
}

}  // namespace

int Initialize(int*, char***) {
  XBaseStartup();
  XCtrStartup();
  XSStartup();
  Fuzz::StartEngine(Fuzz::ClassInit::kAll, "ZYM_ARCHIVE_SEEDS", &MakeSeeds);
  return 0;
}

int TestOneInput(const uint8_t* pData, size_t size) {
  if (size > 0x100000) return 0;
  IXSerializable* pRoot = Fuzz::LoadArchive(pData, size);
  if (!pRoot) return 0;
  ZymClass* pClass = pRoot->GetClass();
  if (pClass && pClass->IsA(&XImage::c_class)) Exercise(static_cast<XImage*>(static_cast<XContainer*>(pRoot)));
  pRoot->Release();
  return 0;
}

}  // namespace TextureCustomisationFuzz

ZYM_FUZZ_TARGET(TextureCustomisation, TextureCustomisationFuzz::TestOneInput, TextureCustomisationFuzz::Initialize);
