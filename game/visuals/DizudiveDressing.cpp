// The cosmetics store's dressing: skins and hats on creature meshes, club
// skins on club meshes, and the image pasting they share.
#include <algorithm>
#include <cstdio>
#include <cstring>

#include "XBase/XLogContext.h"
#include "XS/XOglTextureMap.h"
#include "XS/XPalette.h"
#include "Xrm/GRM.h"
#include "Xrm/XBitmapDescriptor.h"
#include "Xrm/XBitmapInstance.h"
#include "base/PlobsVAZUnit.h"
#include "visuals/BaseMesh.h"
#include "visuals/Dizudive.h"

namespace {

// An instance of the bitmap resource in its own scene; null (logged) when
// there is none.
ZymPtr<IXResourceInstance> Bitmap(const char* pName) {
  ZymPtr<IXResourceInstance> p;
  // The resource type is tested here because ImageOf casts to XBitmapInstance without a check of
  // its own; pass it only instances that come from this function.
  if (GRM::CreateInstance(pName, p, 255, false) < 0 || !p || p->GetResourceType() != kResourceDescriptorType_Bitmap) {
    g_PlobsVAZ_LogContext.Error().PrintF("Dizudive: no bitmap resource \"%s\"\n", pName);
    return nullptr;
  }
  return p;
}

XImage* ImageOf(IXResourceInstance* p) { return p ? static_cast<XBitmapInstance*>(p)->GetImage() : nullptr; }

// The image file loaded into the hat holder's resource; the holder's
// instance (which keeps the image) or null when the file does not load.
ZymPtr<IXResourceInstance> LoadIntoHolder(const std::string& file) {
  // Hats and clubs go through this same holder, so a caller pastes the image before anything else
  // is loaded into it.
  ZymPtr<IXResourceInstance> pHolder = Bitmap(Dizudive::kHatHolder);
  if (!pHolder) return nullptr;
  XBitmapDescriptor* pDescriptor = dynamic_cast<XBitmapDescriptor*>(pHolder->GetDescriptor());
  if (!pDescriptor || pDescriptor->LoadImage(file.c_str()) < 0 || !ImageOf(pHolder.Get())) return nullptr;
  return pHolder;
}

// A copy of the mesh's paper shader whose first texture stage shows the
// target, made the mesh's paper shader.
ZymPtr<XSimpleShader> DressedShader(BaseMesh* pMesh, XImage* pTarget) {
  // The old shader is cloned rather than edited, so other meshes that share it keep their look. A
  // mesh without a paper shader gets a new one holding just this texture stage.
  XSimpleShader* pOld = pMesh->GetPaperShader();
  ZymPtr<XSimpleShader> pShader(ZymCreate<XSimpleShader>());
  ZymPtr<XOglTextureMap> pMap(ZymCreate<XOglTextureMap>());
  if (!pShader || !pMap) return nullptr;
  if (pOld) pShader->Clone(pOld);
  pMap->SetEnable(true);
  pMap->SetTexture(pTarget);
  // Clamping keeps texture filtering at an edge from mixing in pixels of the opposite edge.
  pMap->SetAddressModeS(kAddressModeClamp);
  pMap->SetAddressModeT(kAddressModeClamp);
  pShader->SetTextureStage(pMap.Get());
  pMesh->SetPaperShader(pShader.Get());
  return pShader;
}

bool HasPaperMesh(BaseMesh* pMesh) { return pMesh && pMesh->m_pMesh && pMesh->m_pMesh->IsPaperMode(); }

// Bytes per palette entry of the format.
uint32_t PaletteEntryBytes(PaletteFormat format) {
  // Formats other than the two listed count as 2 bytes per entry.
  return format == kPaletteFormat_R8G8B8X8 || format == kPaletteFormat_R8G8B8A8 ? 4 : 2;
}

}  // namespace

std::string Dizudive::HatFile(unsigned char hat, bool bFrontend, bool bCivilian) {
  char file[96];
  // The front end is tested first, so bCivilian has no effect there. Hat 5 gives
  // Hats_Large/Hat_5.tga.
  if (bFrontend) {
    if (hat == 0) return "common:/RuvaPlob/Hats_Large/Hat_None.tga";
    std::snprintf(file, sizeof(file), "common:/RuvaPlob/Hats_Large/Hat_%d.tga", (int)hat);
    return file;
  }
  if (bCivilian) {
    switch (hat) {
      case 1:
        return "common:/RuvaPlob/Hats/CivilianGraveyard.tga";
      case 2:
        return "common:/RuvaPlob/Hats/CivilianPirate.tga";
      case 3:
        return "common:/RuvaPlob/Hats/CivilianFunfair.tga";
      // Hat 0 and numbers above 3 end up here too, so a civilian is given a hat file whatever the
      // number.
      default:
        return "common:/RuvaPlob/Hats/CivilianBritannia.tga";
    }
  }
  if (hat == 0) return "";
  std::snprintf(file, sizeof(file), "common:/RuvaPlob/Hats/Hat_%d.tga", (int)hat);
  return file;
}

std::string Dizudive::ClubFile(unsigned char club) {
  char file[64];
  // The number is padded to three digits: club 7 gives club007ipad.tga.
  std::snprintf(file, sizeof(file), "common:/Cust/Clubs/club%03dipad.tga", (int)club);
  return file;
}

ZymPtr<XSimpleShader> Dizudive::SetRuvaPlobHatAndSkin(unsigned char hat, unsigned char, unsigned int slot,
                                                      BaseMesh* pMesh, bool bFrontend, bool bCivilian) {
  if (!HasPaperMesh(pMesh)) return nullptr;
  ZymPtr<IXResourceInstance> pSkin;
  if (!bFrontend) pSkin = Bitmap(kSkinResource);
  ZymPtr<IXResourceInstance> pHat;
  const std::string hatFile = HatFile(hat, bFrontend, bCivilian);
  if (!hatFile.empty()) pHat = LoadIntoHolder(hatFile);

  char target[32];
  // Slots count from 0 but the resource names from 1: slot 0 gives Plob1SkinPlaceholder, and a
  // slot at or past kPlobPlaceholders shares the last placeholder.
  if (bFrontend)
    std::snprintf(target, sizeof(target), "%s", kFrontendTarget);
  else
    std::snprintf(target, sizeof(target), "Plob%uSkinPlaceholder", std::min(slot, kPlobPlaceholders - 1) + 1);
  ZymPtr<IXResourceInstance> pTarget = Bitmap(target);
  XImage* pTargetImage = ImageOf(pTarget.Get());
  // Only a missing target stops the dressing, with the mesh's shader untouched; a skin or hat that
  // failed to load is just left out.
  if (!pTargetImage) return nullptr;
  // The skin must go first: PasteSkin writes from the start of the pixels and the palette and
  // would wipe out a hat pasted before it.
  if (!bFrontend && ImageOf(pSkin.Get())) PasteSkin(pTargetImage, ImageOf(pSkin.Get()));
  if (pHat) PasteHat(pTargetImage, ImageOf(pHat.Get()), bFrontend, false);
  return DressedShader(pMesh, pTargetImage);
}

ZymPtr<XSimpleShader> Dizudive::SetPlobHatAndSkin(unsigned char hat, unsigned char skin, unsigned int slot,
                                                  BaseMesh* pMesh, bool, bool) {
  return SetRuvaPlobHatAndSkin(hat, skin, slot, pMesh, false, false);
}

ZymPtr<XSimpleShader> Dizudive::SetRuvaClubSkin(unsigned char club, unsigned int, BaseMesh* pMesh) {
  if (!HasPaperMesh(pMesh)) return nullptr;
  ZymPtr<IXResourceInstance> pClub = LoadIntoHolder(ClubFile(club));
  ZymPtr<IXResourceInstance> pTarget = Bitmap(kClubTarget);
  XImage* pTargetImage = ImageOf(pTarget.Get());
  if (!pTargetImage) return nullptr;
  // When the club's file does not load, the target keeps its present pixels and the mesh is still
  // given a shader showing them.
  if (pClub) PasteHat(pTargetImage, ImageOf(pClub.Get()), false, true);
  return DressedShader(pMesh, pTargetImage);
}

void Dizudive::PasteSkin(XImage* pTarget, XImage* pSkin) {
  if (!pTarget || !pSkin || pTarget == pSkin) return;
  const uint32_t size = pTarget->GetData().GetCount();
  // Bytes are copied as they are, with no conversion of format or size, so both images need the
  // same layout. A target of 65536 bytes and a skin of 16384 would have only the first 16384
  // replaced.
  const uint32_t bytes = std::min(size, pSkin->GetData().GetCount());
  if (size) {
    uint8_t* p = pTarget->GetData().Edit(size);
    if (p && bytes) std::memcpy(p, pSkin->GetData().GetData(), bytes);
    pTarget->MarkChanged();
  }
  // Palettes matter only when both images are indexed; otherwise the pixel copy above was all the
  // work.
  if (pTarget->GetFormat() != kImageFormat_P8 || pSkin->GetFormat() != kImageFormat_P8) return;
  XPalette* pTo = pTarget->GetPalette();
  const XPalette* pFrom = pSkin->GetPalette();
  if (!pTo || !pFrom || pTo == pFrom) return;
  const uint32_t count = std::min(pTo->GetData().GetCount(), pFrom->GetData().GetCount());
  if (!count) return;
  uint8_t* p = pTo->GetData().Edit(pTo->GetData().GetCount());
  if (p) std::memcpy(p, pFrom->GetData().GetData(), count);
  // The palette was written through a raw pointer, so its changed flag has to be raised by hand.
  pTo->SetContainerFlags((uint8_t)(pTo->GetContainerFlags() | kContainerFlag_Changed));
}

// Works in one of two ways by format: between two P8 images only palette colours move, between two
// A8R8G8B8 images a rectangle of pixels is copied. Mixed or other formats leave the target's
// contents as they were.
void Dizudive::PasteHat(XImage* pTarget, XImage* pHat, bool bLarge, bool bClub) {
  if (!pTarget || !pHat || pTarget == pHat) return;
  const ImageFormat to = pTarget->GetFormat(), from = pHat->GetFormat();
  if (to == kImageFormat_P8 && from == kImageFormat_P8) {
    // The hat's first 128 colours become the target's last 128.
    XPalette* pTo = pTarget->GetPalette();
    const XPalette* pFrom = pHat->GetPalette();
    if (pTarget->GetData().GetCount()) pTarget->GetData().Edit(pTarget->GetData().GetCount());
    if (!pTo || !pFrom || pTo == pFrom || pTo->GetFormat() != pFrom->GetFormat()) return;
    const uint32_t entry = PaletteEntryBytes(pTo->GetFormat());
    const uint32_t fromBytes = std::min(128 * entry, pFrom->GetData().GetCount());
    const uint32_t toCount = pTo->GetData().GetCount();
    // A target of 128 colours or fewer has no upper half, and the unsigned subtraction below would
    // wrap. With 256 entries of 4 bytes, toCount is 1024 and up to 512 bytes go to offset 512.
    if (toCount <= 128 * entry) return;
    const uint32_t bytes = std::min(fromBytes, toCount - 128 * entry);
    uint8_t* p = pTo->GetData().Edit(toCount);
    if (p && bytes) std::memcpy(p + 128 * entry, pFrom->GetData().GetData(), bytes);
    pTo->SetContainerFlags((uint8_t)(pTo->GetContainerFlags() | kContainerFlag_Changed));
    return;
  }
  if (to != kImageFormat_A8R8G8B8 || from != kImageFormat_A8R8G8B8) return;
  // Signed 64-bit values are needed because the target row computed in the loop can be negative.
  const int64_t tw = pTarget->GetWidth(), th = pTarget->GetHeight();
  const int64_t hw = pHat->GetWidth(), hh = pHat->GetHeight();
  // Only the rows the pixel arrays really hold take part.
  const int64_t targetRows = tw ? std::min<int64_t>(th, pTarget->GetData().GetCount() / 4 / tw) : 0;
  const int64_t hatRows = hw ? std::min<int64_t>(hh, pHat->GetData().GetCount() / 4 / hw) : 0;
  // A zero width gives zero rows, so this return also protects the divisions by tw below.
  if (!targetRows || !hatRows) return;
  const int64_t o = bLarge ? kLargeHatPixel : (bClub ? kClubHatPixel : kHatPixel);
  // The offset is a pixel index for the hat's lower-left corner. In a target 128 wide, 12900 would
  // mean row 100, column 100.
  const int64_t lastRow = o / tw, column = o % tw;
  if (column >= tw) return;
  // Columns past the target's right edge are cut off: a hat 64 wide at column 100 of 128 copies 28
  // pixels per row.
  const int64_t copyWidth = std::min(hw, tw - column);
  uint32_t* pTo = reinterpret_cast<uint32_t*>(pTarget->GetData().Edit(pTarget->GetData().GetCount()));
  const uint32_t* pFrom = reinterpret_cast<const uint32_t*>(pHat->GetData().GetData());
  if (!pTo) return;
  for (int64_t r = 0; r < hatRows; ++r) {
    // The hat's bottom row lands on lastRow and the others stack upwards: with hh 32 and lastRow
    // 100, r 0 goes to row 69 and r 31 to row 100. Using hh rather than hatRows keeps the rows in
    // place when the pixel array is short.
    const int64_t row = lastRow - (hh - 1 - r);
    // A row outside the target is skipped rather than ending the loop, since a hat that sticks out
    // at the top starts with negative rows and reaches valid ones later.
    if (row < 0 || row >= targetRows) continue;
    // Whole pixels are replaced, alpha included; nothing is blended with the skin underneath.
    std::memcpy(pTo + row * tw + column, pFrom + r * hw, (size_t)copyWidth * 4);
  }
  pTarget->MarkChanged();
}
