// Images from outside: the input is loaded as a whole binary archive from
// memory; when its root is an image (with or without a palette), every
// image operation runs on it: the transparency analysis, the BMP writer on
// each level, colour keying, resizing and each conversion of the format
// converter, in place and into a separate image. An archived image may
// carry sizes, strides and offsets that do not fit its data; none of these
// may read or write outside it.
//
// With the environment variable ZYM_ARCHIVE_SEEDS set to a folder, the
// program writes its seed archives there and exits.
#include <cstddef>
#include <cstdint>
#include <string>

#include "FuzzSupport.h"
#include "XBase/Vezed.h"
#include "XBase/XBaseUnit.h"
#include "XBase/XMemoryStream.h"
#include "XBase/ZymPtr.h"
#include "XCtr/XCtrUnit.h"
#include "XS/BmpWriter.h"
#include "XS/ImageFormatConverter.h"
#include "XS/XImage.h"
#include "XS/XSUnit.h"
#include "XS/XTgaLoader.h"

namespace ImageArchiveFuzz {

namespace {

Fuzz::SeedList MakeSeeds() {
  Fuzz::SeedList seeds;
  const struct {
    ImageFormat m_eFormat;
    const char* m_pName;
  } formats[] = {{kImageFormat_R8G8B8, "rgb"},    {kImageFormat_A8R8G8B8, "argb"}, {kImageFormat_A1R5G5B5, "a1r5g5b5"},
                 {kImageFormat_R5G6B5, "r5g6b5"}, {kImageFormat_A8, "a8"},         {kImageFormat_P8, "p8"},
                 {kImageFormat_P4, "p4"},         {kImageFormat_NgcCI8, "ngcci8"}};
  for (const auto& f : formats) {
    ZymPtr<XImage> image = Fuzz::SeedImage(f.m_eFormat, 9, 6, 3, f.m_eFormat);
    seeds.push_back({std::string(f.m_pName) + ".moik", Fuzz::Archive(image)});
  }
  return seeds;
}

// Pairs of the converter whose encoders exist.
bool Runnable(const ImageFormatConverter::Entry& e) {
  return !((e.m_eTarget == kImageFormat_NgcCI12A4) ||
           (e.m_eSource == kImageFormat_P4 && e.m_eTarget == kImageFormat_NgcCI8));
}

void Exercise(XImage* pImage) {
  // Larger pictures only cost time.
  if ((uint64_t)pImage->GetWidth() * pImage->GetHeight() > (1u << 18)) return;
  pImage->AnalyzeTransparency();
  for (uint32_t level = 0; level < pImage->GetMipLevels() && level < 20; ++level)
    for (bool bAlpha : {false, true}) {
      ZymPtr<IXStream> stream(ZymCreateMemoryStream(false));
      WriteBmp(pImage, stream, bAlpha, level);
    }
  {
    ZymPtr<XImage> clone(static_cast<XImage*>(pImage->CreateClone()));
    const XColor4f key = {1.0f, 0.0f, 1.0f, 1.0f};
    clone->ConvertColorKey(&key);
  }
  {
    ZymPtr<XImage> clone(static_cast<XImage*>(pImage->CreateClone()));
    clone->Resize(pImage->GetWidth() / 2, pImage->GetHeight() / 2);
  }
  uint32_t count = 0;
  const ImageFormatConverter::Entry* pList = ImageFormatConverter::GetConverterList(&count);
  for (uint32_t i = 0; i < count; ++i) {
    if (pList[i].m_eSource != pImage->GetFormat() || !Runnable(pList[i])) continue;
    ZymPtr<XImage> destination(ZymCreate<XImage>());
    ImageFormatConverter::Convert(pImage, pList[i].m_eTarget, destination);
    ZymPtr<XImage> clone(static_cast<XImage*>(pImage->CreateClone()));
    ImageFormatConverter::Convert(clone, pList[i].m_eTarget);
  }
}

}  // namespace

int Initialize(int*, char***) {
  XBaseStartup();
  XCtrStartup();
  XSStartup();
  Fuzz::RegisterClassesOnce(
      {XPalette_GetRegistrationClass(), XImage_GetRegistrationClass(), XTgaLoader_GetRegistrationClass()});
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

}  // namespace ImageArchiveFuzz

ZYM_FUZZ_TARGET(ImageArchive, ImageArchiveFuzz::TestOneInput, ImageArchiveFuzz::Initialize);
