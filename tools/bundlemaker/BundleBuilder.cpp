#include "BundleBuilder.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <fstream>
#include <map>
#include <vector>

#include "ArchiveBytes.h"
#include "FontCharacters.h"
#include "GlyphAtlas.h"
#include "SvgPicture.h"
#include "XS/XAlphaTest.h"
#include "XS/XBlendModeGL.h"
#include "XS/XColor4ubSet.h"
#include "XS/XCoord3fSet.h"
#include "XS/XGraphSet.h"
#include "XS/XGroup.h"
#include "XS/XImage.h"
#include "XS/XMultiPageSpriteSet.h"
#include "XS/XMultiTexFont.h"
#include "XS/XMultiTexFontPage.h"
#include "XS/XOglTextureMap.h"
#include "XS/XShape.h"
#include "XS/XSimpleShader.h"
#include "XS/XSpriteSet.h"
#include "XS/XTexCoord2fSet.h"
#include "XS/XTexFont.h"
#include "XS/XTransform.h"
#include "XS/XTriangleSet.h"
#include "XSAnim/XAnimClipLibrary.h"
#include "XSAnim/XPaperClip.h"
#include "XSAnim/XPaperClipLibrary.h"
#include "XSAnim/XPaperNode.h"
#include "XSAnim/XSAnimUnit.h"
#include "XSPx/XBasicEmitter.h"
#include "Xrm/XBitmapDescriptor.h"
#include "Xrm/XBundleStringTables.h"
#include "Xrm/XCustomDescriptor.h"
#include "Xrm/XDataBank.h"
#include "Xrm/XMeshDescriptor.h"
#include "Xrm/XNullDescriptor.h"
#include "Xrm/XResourceDetails.h"
#include "Xrm/XSpriteSetDescriptor.h"
#include "Xrm/XTextDescriptor.h"
#include "Xrm/XrmUnit.h"

namespace {

using Resource = BundleSource::Resource;

// The position of the name in the list, or -1.
int Position(const std::vector<std::string>& list, const std::string& name) {
  const auto it = std::find(list.begin(), list.end(), name);
  return it == list.end() ? -1 : (int)(it - list.begin());
}

// The pixels of a picture without an SVG file of its own.
const std::vector<uint8_t> kNoPixels;

uint8_t Channel(uint32_t colour, int shift) { return (uint8_t)((colour >> shift) & 0xFF); }

// The picture of the resource: the pixels drawn from its SVG file (R, G,
// B, A, top row first) when it has one, else a placeholder of its colour
// over a grid of frames, each frame's edge a little darker so that frames
// can be told apart on screen.
ZymPtr<XImage> Picture(const Resource& r, const std::vector<uint8_t>& drawn) {
  ZymPtr<XImage> pImage(ZymCreate<XImage>());
  pImage->SetName(XString(r.name.c_str()));
  pImage->SetFormat(kImageFormat_A8R8G8B8);
  pImage->SetWidth((uint16_t)r.width);
  pImage->SetHeight((uint16_t)r.height);
  if (pImage->Initialize() != ZYM_OK) return nullptr;
  const uint32_t bytes = r.width * r.height * 4;
  if (pImage->GetData().GetCount() < bytes) return nullptr;
  uint8_t* p = pImage->GetData().Edit(pImage->GetData().GetCount());
  const uint32_t cellW = std::max(1u, r.width / r.across), cellH = std::max(1u, r.height / r.up);
  for (uint32_t y = 0; y < r.height; ++y)
    for (uint32_t x = 0; x < r.width; ++x) {
      const uint32_t cx = x % cellW, cy = y % cellH;
      const bool bEdge = cx == 0 || cy == 0 || cx + 1 == cellW || cy + 1 == cellH;
      uint8_t* q = p + (y * r.width + x) * 4;
      uint8_t rr = Channel(r.colour, 24), gg = Channel(r.colour, 16), bb = Channel(r.colour, 8),
              aa = Channel(r.colour, 0);
      if (bEdge && cellW > 2 && cellH > 2) {
        rr = (uint8_t)(rr * 3 / 4);
        gg = (uint8_t)(gg * 3 / 4);
        bb = (uint8_t)(bb * 3 / 4);
      }
      q[0] = rr;
      q[1] = gg;
      q[2] = bb;
      q[3] = aa;
    }
  bool bClear = false;
  if (!drawn.empty()) {
    // The texture's rows run from the bottom up.
    const size_t row = (size_t)r.width * 4;
    if (drawn.size() != row * r.height) return nullptr;
    for (uint32_t y = 0; y < r.height; ++y)
      std::memcpy(p + (size_t)(r.height - 1 - y) * row, drawn.data() + y * row, row);
    for (size_t i = 3; i < drawn.size() && !bClear; i += 4) bClear = drawn[i] != 0xFF;
  }
  // The painted regions: y counts from the texture's top, its last row.
  for (const BundleSource::Region& g : r.regions) {
    if (g.x + g.width > r.width || g.y + g.height > r.height) continue;
    if (Channel(g.colour, 0) != 0xFF) bClear = true;
    for (uint32_t row = r.height - g.y - g.height; row < r.height - g.y; ++row)
      for (uint32_t x = g.x; x < g.x + g.width; ++x) {
        uint8_t* q = p + (row * r.width + x) * 4;
        q[0] = Channel(g.colour, 24);
        q[1] = Channel(g.colour, 16);
        q[2] = Channel(g.colour, 8);
        q[3] = Channel(g.colour, 0);
      }
  }
  pImage->SetTransparencyMode(Channel(r.colour, 0) == 0xFF && !bClear ? kTransparencyModeOpaque
                                                                      : kTransparencyModeTransparent);
  return pImage;
}

// A font page: size x size pixels of R, G, B, A, top row first, stored
// bottom row first as the texture's rows run.
ZymPtr<XImage> PageImage(const std::string& name, uint32_t size, const std::vector<uint8_t>& pixels) {
  ZymPtr<XImage> pImage(ZymCreate<XImage>());
  pImage->SetName(XString(name.c_str()));
  pImage->SetFormat(kImageFormat_A8R8G8B8);
  pImage->SetWidth((uint16_t)size);
  pImage->SetHeight((uint16_t)size);
  if (pImage->Initialize() != ZYM_OK) return nullptr;
  const size_t row = (size_t)size * 4;
  if (pImage->GetData().GetCount() < row * size || pixels.size() != row * size) return nullptr;
  uint8_t* p = pImage->GetData().Edit(pImage->GetData().GetCount());
  for (uint32_t y = 0; y < size; ++y) std::memcpy(p + (size_t)(size - 1 - y) * row, pixels.data() + y * row, row);
  pImage->SetTransparencyMode(kTransparencyModeTransparent);
  return pImage;
}

ZymPtr<XOglTextureMap> Stage(XImage* pImage) {
  ZymPtr<XOglTextureMap> pMap(ZymCreate<XOglTextureMap>());
  pMap->SetEnable(true);
  pMap->SetTexture(pImage);
  pMap->SetAddressModeS(kAddressModeClamp);
  pMap->SetAddressModeT(kAddressModeClamp);
  return pMap;
}

ZymPtr<XBlendModeGL> AlphaBlend() {
  ZymPtr<XBlendModeGL> pBlend(ZymCreate<XBlendModeGL>());
  pBlend->SetSourceFactor(kBlendFactorSrcAlpha);
  pBlend->SetDestFactor(kBlendFactorOneMinusSrcAlpha);
  return pBlend;
}

// A texture font whose frames are the resource's grid, read left to right
// and top to bottom.
ZymPtr<XTexFont> GridFont(const Resource& r, XImage* pImage) {
  ZymPtr<XTexFont> pFont(ZymCreate<XTexFont>());
  XCoord2f* pCoords = pFont->GetCharCoords().Edit(r.frames);
  XVector2f* pSizes = pFont->GetCharSizes().Edit(r.frames);
  for (uint32_t i = 0; i < r.frames; ++i) {
    pCoords[i] = {(float)(i % r.across) / (float)r.across, (float)(i / r.across) / (float)r.up};
    pSizes[i] = {1.0f / (float)r.across, 1.0f / (float)r.up};
  }
  ZymPtr<XBlendModeGL> pBlend = AlphaBlend();
  pFont->GetAttributes().Append(pBlend.Get());
  ZymPtr<XOglTextureMap> pStage = Stage(pImage);
  pFont->SetTextureStage(pStage.Get());
  return pFont;
}

// The test that leaves out the texels with no cover at all: they are
// neither drawn nor written to the depth buffer, so that the clear parts of
// a picture (round the flag and its pole, a clear body) do not hide what a
// later scene draws behind them.
ZymPtr<XAlphaTest> ClearTexelsLeftOut() {
  ZymPtr<XAlphaTest> pTest(ZymCreate<XAlphaTest>());
  pTest->SetCompareFunction(kCompareFunctionGreater);
  pTest->SetRefValue(0.0f);
  pTest->SetEnable(true);
  return pTest;
}

// The shader of a plain or pictured shape; a picture repeated across
// (repeats above 1) wraps round in u and is clamped in v.
ZymPtr<XSimpleShader> PlainShader(const Resource& r, const std::vector<uint8_t>& drawn, float repeats = 1.0f) {
  ZymPtr<XSimpleShader> pShader(ZymCreate<XSimpleShader>());
  ZymPtr<XBlendModeGL> pBlend = AlphaBlend();
  pShader->GetAttributes().Append(pBlend.Get());
  ZymPtr<XAlphaTest> pTest = ClearTexelsLeftOut();
  pShader->GetAttributes().Append(pTest.Get());
  if (ZymPtr<XImage> pImage = Picture(r, drawn)) {
    ZymPtr<XOglTextureMap> pStage = Stage(pImage.Get());
    if (repeats != 1.0f) pStage->SetAddressModeS(kAddressModeRepeat);
    pShader->SetTextureStage(pStage.Get());
  }
  return pShader;
}

// A rectangle of half extents sx and sy around (x, y) in the XY plane as two triangles,
// showing its picture upright: the texture's rows run from the bottom up,
// so the top edge takes v = 1. Its right edge takes u = repeats.
void Rectangle(float x, float y, float sx, float sy, XCoord3f* pPositions, XCoord2f* pUVs, float repeats = 1.0f) {
  const float xs[6] = {x - sx, x + sx, x + sx, x - sx, x + sx, x - sx};
  const float ys[6] = {y - sy, y - sy, y + sy, y - sy, y + sy, y + sy};
  for (int i = 0; i < 6; ++i) {
    pPositions[i] = {xs[i], ys[i], 0.0f};
    pUVs[i] = {xs[i] > x ? repeats : 0.0f, ys[i] > y ? 1.0f : 0.0f};
  }
}

// A shape drawing a rectangle of half extents sx and sy of the resource's
// colour and picture, the picture repeated that many times across.
ZymPtr<XShape> RectangleShape(const Resource& r, float x, float y, float sx, float sy,
                              const std::vector<uint8_t>& drawn, float repeats = 1.0f) {
  ZymPtr<XTriangleSet> pTriangles(ZymCreate<XTriangleSet>());
  ZymPtr<XCoord3fSet> pCoords(ZymCreate<XCoord3fSet>());
  ZymPtr<XTexCoord2fSet> pTexCoords(ZymCreate<XTexCoord2fSet>());
  ZymPtr<XColor4ubSet> pColours(ZymCreate<XColor4ubSet>());
  Rectangle(x, y, sx, sy, pCoords->GetCoord().Edit(6), pTexCoords->GetTexCoord().Edit(6), repeats);
  XColor4ub* pC = pColours->GetColor().Edit(6);
  for (int i = 0; i < 6; ++i) pC[i] = {255, 255, 255, 255};
  pTriangles->SetCoordSet(pCoords.Get());
  pTriangles->SetTexCoordSet(pTexCoords.Get());
  pTriangles->SetColorSet(pColours.Get());
  pTriangles->SetPrimitiveCount(2);
  ZymPtr<XShape> pShape(ZymCreate<XShape>());
  ZymPtr<XSimpleShader> pShader = PlainShader(r, drawn, repeats);
  pShape->SetShader(pShader.Get());
  pShape->SetGeometry(pTriangles.Get());
  return pShape;
}

// A shape drawing a square of half size s of the resource's colour and
// picture.
ZymPtr<XShape> SquareShape(const Resource& r, float x, float y, float s, const std::vector<uint8_t>& drawn) {
  return RectangleShape(r, x, y, s, s, drawn);
}

ZymPtr<XGroup> NamedGroup(const std::string& name) {
  ZymPtr<XGroup> pGroup(ZymCreate<XGroup>());
  pGroup->SetName(XString(name.c_str()));
  return pGroup;
}

// A paper clip's value in its stored scale (the caller keeps |v| <= 255).
int16_t Stored(float v) { return (int16_t)std::lround(v * XPaperClip::kValueScale); }

// The frames of a paper clip of at least the given length.
uint32_t PaperFrames(float seconds, float frameLength) {
  uint32_t frames = (uint32_t)std::ceil(seconds / frameLength);
  if (frames == 0) frames = 1;
  while ((float)frames * frameLength < seconds) ++frames;
  return frames;
}

class Maker {
 public:
  Maker(const BundleSource::Strings& strings, const BundleBuilder::Typefaces& faces,
        const BundleBuilder::PictureFolders& pictures, std::string* pError)
      : m_Strings(strings), m_Faces(faces), m_Pictures(pictures), m_pError(pError) {}

  ZymPtr<XBaseResourceDescriptor> Make(const Resource& r) {
    m_pResource = &r;
    m_Drawn.clear();
    if (!r.picture.empty() && !Draw(r)) return nullptr;
    switch (r.kind) {
      case BundleSource::Kind::Null: {
        ZymPtr<XNullDescriptor> p(ZymCreate<XNullDescriptor>());
        return Named(p.Get());
      }
      case BundleSource::Kind::Custom:
        return Custom(r);
      case BundleSource::Kind::SpriteSet:
        return SpriteSet(r);
      case BundleSource::Kind::Bitmap:
        return Bitmap(r);
      case BundleSource::Kind::Text:
        return Text(r);
      case BundleSource::Kind::Mesh:
        return Mesh(r);
      case BundleSource::Kind::Paper:
        return Paper(r);
      case BundleSource::Kind::Emitter:
        Fail("an emitter belongs in the particle data, not in a bundle");
        return nullptr;
    }
    return nullptr;
  }

 private:
  bool Fail(const std::string& why) {
    *m_pError = "line " + std::to_string(m_pResource->line) + ": " + m_pResource->name + ": " + why;
    return false;
  }
  // The resource's SVG picture drawn over its whole image into m_Drawn,
  // from the first picture folder that holds the file; its currentColor is
  // the resource's colour.
  bool Draw(const Resource& r) { return DrawFile(r.picture, r.width, r.height, r.colour, &m_Drawn); }
  // An SVG file drawn at width x height pixels into *pPixels, from the
  // first picture folder that holds it, its currentColor the colour
  // RRGGBBAA.
  bool DrawFile(const std::string& picture, uint32_t width, uint32_t height, uint32_t colour,
                std::vector<uint8_t>* pPixels) {
    std::string document;
    for (const std::string& folder : m_Pictures) {
      const std::string path = folder.empty() || folder.back() == '/' ? folder + picture : folder + "/" + picture;
      std::ifstream in(path, std::ios::binary);
      if (!in) continue;
      // Up to one byte more than the rasteriser takes, so that a longer
      // file is refused rather than cut short; read as it comes, since a
      // buffer of the largest size cleared for every picture cost more
      // than drawing most of them.
      char chunk[16384];
      while (document.size() <= SvgPicture::kMaxDocumentBytes) {
        const size_t want = std::min(sizeof chunk, SvgPicture::kMaxDocumentBytes + 1 - document.size());
        in.read(chunk, (std::streamsize)want);
        document.append(chunk, (size_t)in.gcount());
        if (!in) break;
      }
      if (in.bad()) return Fail("the picture " + picture + " cannot be read");
      std::string why;
      if (!SvgPicture::Render(document, width, height, pPixels, &why, colour >> 8))
        return Fail("the picture " + picture + ": " + why);
      return true;
    }
    return Fail("the picture " + picture + " is in none of the picture folders");
  }
  // The scene's position (the first scene when none is named).
  bool Scene(uint8_t& out) {
    if (m_pResource->scene.empty()) {
      out = 0;
      return true;
    }
    const int i = Position(m_Strings.scenes, m_pResource->scene);
    if (i < 0) return Fail("scene " + m_pResource->scene + " is not in the string tables");
    out = (uint8_t)i;
    return true;
  }
  bool Callback(const std::string& name, int32_t& out) {
    out = -1;
    if (name.empty()) return true;
    out = Position(m_Strings.callbacks, name);
    return out >= 0 || Fail("callback " + name + " is not in the string tables");
  }
  ZymPtr<XBaseResourceDescriptor> Named(XBaseResourceDescriptor* p) {
    p->SetResourceId(m_pResource->name.c_str());
    p->SetSectionId(0);
    return ZymPtr<XBaseResourceDescriptor>(p);
  }

  ZymPtr<XBaseResourceDescriptor> Custom(const Resource& r) {
    ZymPtr<XCustomDescriptor> p(ZymCreate<XCustomDescriptor>());
    uint8_t scene = 0;
    int32_t init = -1, instance = -1, data = -1;
    if (!Scene(scene) || !Callback(r.init, init) || !Callback(r.instance, instance)) return nullptr;
    if (!r.data.empty() && (data = Position(m_Strings.data, r.data)) < 0) {
      Fail("custom data " + r.data + " is not in the string tables");
      return nullptr;
    }
    p->SetStoredSceneIndex(scene);
    p->SetInitCallbackIndex(init);
    p->SetInitInstCallbackIndex(instance);
    p->SetCustomDataIndex(data);
    p->SetFlags(r.flags);
    return Named(p.Get());
  }

  ZymPtr<XBaseResourceDescriptor> SpriteSet(const Resource& r) {
    uint8_t scene = 0;
    if (!Scene(scene)) return nullptr;
    ZymPtr<XImage> pImage = Picture(r, m_Drawn);
    if (!pImage) {
      Fail("the picture could not be made");
      return nullptr;
    }
    ZymPtr<XTexFont> pFont = GridFont(r, pImage.Get());
    ZymPtr<XSpriteSet> pSprites(ZymCreate<XSpriteSet>());
    ZymPtr<XShape> pShape(ZymCreate<XShape>());
    pShape->SetShader(pFont.Get());
    pShape->SetGeometry(pSprites.Get());
    ZymPtr<XGroup> pGroup = NamedGroup(r.name);
    pGroup->GetChildren().Append(pShape.Get());
    ZymPtr<XSpriteSetDescriptor> p(ZymCreate<XSpriteSetDescriptor>());
    p->SetGroup(pGroup.Get());
    p->SetShape(pShape.Get());
    p->SetStoredSceneIndex(scene);
    p->SetFlags(r.flags);
    p->SetFrameGrid((uint16_t)r.across, (uint16_t)r.up, (uint16_t)(r.width / r.across), (uint16_t)(r.height / r.up),
                    (uint16_t)r.frames);
    return Named(p.Get());
  }

  ZymPtr<XBaseResourceDescriptor> Bitmap(const Resource& r) {
    uint8_t scene = 0;
    if (!Scene(scene)) return nullptr;
    ZymPtr<XImage> pImage = Picture(r, m_Drawn);
    if (!pImage) {
      Fail("the picture could not be made");
      return nullptr;
    }
    ZymPtr<XBitmapDescriptor> p(ZymCreate<XBitmapDescriptor>());
    ZymPtr<XTexFont> pFont = GridFont(r, pImage.Get());
    p->SetSpriteShader(pFont.Get());
    p->SetImageSize((uint16_t)r.width, (uint16_t)r.height);
    p->SetFrameGrid((uint16_t)r.across, (uint16_t)r.up, (uint16_t)(r.width / r.across), (uint16_t)(r.height / r.up),
                    (uint16_t)r.frames);
    p->SetStoredSceneIndex(scene);
    p->SetFlags(r.flags);
    return Named(p.Get());
  }

  // The face's file in the first face folder that holds it; empty when
  // none does.
  std::string FacePath(const std::string& face) const {
    for (const std::string& folder : m_Faces.folders) {
      const std::string path = folder.empty() || folder.back() == '/' ? folder + face : folder + "/" + face;
      if (std::ifstream(path, std::ios::binary).good()) return path;
    }
    return {};
  }

  // A font drawn from the resource's face with the characters, one page
  // per atlas page. The ASCII map takes every 8-bit code to its glyph: '?'
  // for a printable character the face lacks, no cell for a control code.
  // The character map holds '?' first (what a character outside the
  // descriptor's Unicode map shows), then every drawn character's glyph in
  // character order, which the Unicode map points at, and last an entry
  // without a cell that control codes point at, so that they are measured
  // as they are laid out: not at all.
  ZymPtr<XBaseResourceDescriptor> Text(const Resource& r) {
    uint8_t scene = 0;
    if (!Scene(scene)) return nullptr;
    const std::string path = FacePath(r.face);
    if (path.empty()) {
      Fail("the face " + r.face + " is in none of the face folders");
      return nullptr;
    }
    GlyphAtlas::Options options;
    options.facePath = path;
    options.pixels = r.pixels;
    options.border = r.border;
    options.page = r.width;
    GlyphAtlas atlas;
    std::string why;
    if (!atlas.Make(options, m_Faces.characters.empty() ? FontCharacters().Get() : m_Faces.characters, &why)) {
      Fail(why);
      return nullptr;
    }
    ZymPtr<XMultiTexFont> pFont(ZymCreate<XMultiTexFont>());
    const float size = (float)atlas.GetPageSize();
    for (size_t p = 0; p < atlas.GetPages().size(); ++p) {
      ZymPtr<XImage> pImage = PageImage(r.name + "." + std::to_string(p), atlas.GetPageSize(), atlas.GetPages()[p]);
      if (!pImage) {
        Fail("a page could not be made");
        return nullptr;
      }
      ZymPtr<XMultiTexFontPage> pPage(ZymCreate<XMultiTexFontPage>());
      uint32_t cells = 0;
      for (const GlyphAtlas::Cell& c : atlas.GetCells()) cells += c.page == p ? 1 : 0;
      XCoord2f* pCoords = pPage->GetCharCoords().Edit(cells);
      XVector2f* pSizes = pPage->GetCharSizes().Edit(cells);
      for (const GlyphAtlas::Cell& c : atlas.GetCells()) {
        if (c.page != p) continue;
        pCoords[c.index] = {(float)c.x / size, (float)c.y / size};
        pSizes[c.index] = {(float)c.width / size, (float)atlas.GetCellHeight() / size};
      }
      ZymPtr<XOglTextureMap> pStage = Stage(pImage.Get());
      pPage->SetTexture(pStage.Get());
      pFont->GetFontPages().Append(pPage.Get());
    }
    ZymPtr<XBlendModeGL> pBlend = AlphaBlend();
    pFont->GetAttributes().Append(pBlend.Get());
    auto code = [](const GlyphAtlas::Cell& c) { return (uint16_t)(c.page << 8 | c.index); };
    const uint16_t unknown = code(*atlas.Find('?'));
    uint16_t* pAscii = pFont->GetAsciiMap().Edit(256);
    for (uint16_t c = 0; c < 256; ++c) {
      const GlyphAtlas::Cell* pCell = atlas.Find(c);
      pAscii[c] = pCell ? code(*pCell) : (c < 0x20 || (c >= 0x7F && c < 0xA0)) ? XTextDescriptor::kNoGlyph : unknown;
    }
    const std::vector<GlyphAtlas::Cell>& cells = atlas.GetCells();
    const uint32_t none = (uint32_t)cells.size() + 1;
    uint16_t* pMap = pFont->GetCharacterMap().Edit(none + 1);
    pMap[0] = unknown;
    // The Unicode map in character order.
    std::map<uint16_t, XTextDescriptor::UnicodeMapEntry> byCode;
    for (uint16_t c = 1; c < 0xA0; ++c)
      if (c < 0x20 || c >= 0x7F) byCode[c] = {c, XTextDescriptor::kNoGlyph, (uint16_t)none};
    for (size_t i = 0; i < cells.size(); ++i) {
      pMap[i + 1] = code(cells[i]);
      byCode[cells[i].code] = {cells[i].code, pMap[i + 1], (uint16_t)(i + 1)};
    }
    std::vector<XTextDescriptor::UnicodeMapEntry> unicode;
    for (const auto& entry : byCode) unicode.push_back(entry.second);
    pMap[none] = XTextDescriptor::kNoGlyph;
    ZymPtr<XMultiPageSpriteSet> pSprites(ZymCreate<XMultiPageSpriteSet>());
    ZymPtr<XShape> pShape(ZymCreate<XShape>());
    pShape->SetShader(pFont.Get());
    pShape->SetGeometry(pSprites.Get());
    ZymPtr<XGroup> pGroup = NamedGroup(r.name);
    pGroup->GetChildren().Append(pShape.Get());
    ZymPtr<XTextDescriptor> p(ZymCreate<XTextDescriptor>());
    p->SetTextGroup(pGroup.Get());
    p->SetTextShape(pShape.Get());
    p->SetTextFont(pFont.Get());
    p->SetUnicodeMap(unicode);
    p->SetStoredSceneIndex(scene);
    p->SetFlags(r.flags);
    p->SetForegroundColour({Channel(r.colour, 24), Channel(r.colour, 16), Channel(r.colour, 8), Channel(r.colour, 0)});
    p->SetBackgroundColour({0, 0, 0, 255});
    return Named(p.Get());
  }

  // Whether one of the mesh's bands lies on the node of that name.
  static bool HasBand(const Resource& r, const std::string& node) {
    return std::any_of(r.bands.begin(), r.bands.end(), [&](const BundleSource::Band& b) { return b.node == node; });
  }

  // A square body with its named nodes (each a group under a transform at
  // the node's place, drawing a smaller square; a pictured mesh's node
  // draws only a picture of its own colour) and its clips: a clip's
  // keyed curves drive components of its nodes' transforms; a clip without
  // curves has only its name and length, which is what the game asks of
  // most placeholders.
  ZymPtr<XBaseResourceDescriptor> Mesh(const Resource& r) {
    uint8_t scene = 0;
    if (!Scene(scene)) return nullptr;
    ZymPtr<XGroup> pRoot = NamedGroup(r.name);
    // A body its clips move stands in a node of its own.
    const bool bBodyKeyed = std::any_of(r.curves.begin(), r.curves.end(),
                                        [](const BundleSource::Key& k) { return k.node == BundleSource::kBodyNode; }) &&
                            std::none_of(r.nodes.begin(), r.nodes.end(),
                                         [](const BundleSource::Node& n) { return n.name == BundleSource::kBodyNode; });
    ZymPtr<XGroup> pBodyNode = pRoot;
    if (bBodyKeyed) {
      pBodyNode = NamedGroup(BundleSource::kBodyNode);
      ZymPtr<XTransform> pTransform(ZymCreate<XTransform>());
      pBodyNode->SetCore(pTransform.Get());
      pRoot->GetChildren().Append(pBodyNode.Get());
    }
    ZymPtr<XShape> pBody = SquareShape(r, 0.0f, 0.0f, r.size, m_Drawn);
    pBodyNode->GetChildren().Append(pBody.Get());
    for (const BundleSource::Texture& texture : r.textures) {
      if (!texture.node.empty()) continue;
      // The picture takes the texture's name.
      Resource named = r;
      named.name = texture.name;
      ZymPtr<XShape> pFace = SquareShape(named, 0.0f, 0.0f, r.size, m_Drawn);
      pBodyNode->GetChildren().Append(pFace.Get());
    }
    for (const BundleSource::Node& n : r.nodes) {
      ZymPtr<XGroup> pNode = NamedGroup(n.name);
      ZymPtr<XTransform> pTransform(ZymCreate<XTransform>());
      pTransform->SetTranslate({n.x, n.y, n.z});
      pNode->SetCore(pTransform.Get());
      Resource mark = r;
      if (n.colour != 0) {
        // A picture of its own, named after the node.
        mark.colour = n.colour;
        mark.name = r.name + "." + n.name;
      }
      if (n.colour != 0 && HasBand(r, n.name)) {
        // A banded layer (a backdrop's sky or hills) is one even colour
        // under its band: a single texel. A larger square would frame the
        // layer in darker edge texels, stretched over the whole layer,
        // which show as a flat darker slab below the band's plain foot
        // wherever nothing stands in front of the layer (past a level's
        // ends).
        mark.width = mark.height = 1;
        mark.across = mark.up = mark.frames = 1;
        mark.regions.clear();
      }
      if (n.colour != 0 || r.picture.empty()) {
        ZymPtr<XShape> pMark = SquareShape(mark, 0.0f, 0.0f, n.size, kNoPixels);
        pNode->GetChildren().Append(pMark.Get());
      }
      // The node's band over its mark: a picture of its own, named after
      // the node, in the node's colour.
      for (const BundleSource::Band& band : r.bands) {
        if (band.node != n.name) continue;
        Resource banded = r;
        banded.name = r.name + "." + n.name + ".band";
        banded.colour = n.colour != 0 ? n.colour : r.colour;
        banded.width = band.width;
        banded.height = band.height;
        banded.across = banded.up = banded.frames = 1;
        banded.regions.clear();
        std::vector<uint8_t> pixels;
        if (!DrawFile(band.picture, band.width, band.height, banded.colour, &pixels)) return nullptr;
        const float repeats = 2.0f * n.size / band.tile;
        ZymPtr<XShape> pBand =
            RectangleShape(banded, 0.0f, band.top - 0.5f * band.tall, n.size, 0.5f * band.tall, pixels, repeats);
        pNode->GetChildren().Append(pBand.Get());
      }
      // The textures placed on the node, over its mark: each picture takes
      // the texture's name and starts empty.
      for (const BundleSource::Texture& texture : r.textures) {
        if (texture.node != n.name) continue;
        Resource named = r;
        named.name = texture.name;
        named.colour = 0;
        ZymPtr<XShape> pFace = RectangleShape(named, 0.0f, 0.0f, texture.halfWidth, texture.halfHeight, kNoPixels);
        pNode->GetChildren().Append(pFace.Get());
      }
      pRoot->GetChildren().Append(pNode.Get());
    }
    ZymPtr<XGraphSet> pSet(ZymCreate<XGraphSet>());
    pSet->AddItem(GUID_GeometryGraph, pRoot.Get(), XString("Geometry"));
    if (!r.clips.empty()) {
      ZymPtr<XAnimClipLibrary> pClips = Clips(r);
      if (!pClips) return nullptr;
      pSet->AddItem(GUID_AnimClipLibrary, pClips.Get(), XString("Clips"));
    }
    return MeshOf(pSet.Get(), scene);
  }

  // The field number of a transform's field, by name; -1 when it has none.
  static int TransformField(const std::string& name) {
    ZymPtr<XTransform> pTransform(ZymCreate<XTransform>());
    XContainerClass* pClass = pTransform->GetContainerClass();
    for (uint32_t i = 0; i < pClass->GetEnumFieldCount() && i < 256; ++i)
      if (name == pClass->GetEnumField(i)->GetName()) return (int)i;
    return -1;
  }

  // The clip library: one animated attribute per keyed component (the
  // core of the node's group), and every clip with one channel per
  // attribute in attribute order, those it does not key left out when the
  // library is finished, as the engine's exporter leaves a library.
  ZymPtr<XAnimClipLibrary> Clips(const Resource& r) {
    struct Attribute {
      std::string node;
      int field;
      uint8_t component;
    };
    std::vector<Attribute> attributes;
    std::vector<size_t> curveAttribute;
    for (const BundleSource::Key& k : r.curves) {
      const int field = TransformField(k.field);
      if (field < 0) {
        Fail("a transform has no field " + k.field);
        return nullptr;
      }
      size_t a = 0;
      while (a < attributes.size() &&
             !(attributes[a].node == k.node && attributes[a].field == field && attributes[a].component == k.component))
        ++a;
      if (a == attributes.size()) attributes.push_back({k.node, field, k.component});
      curveAttribute.push_back(a);
    }
    ZymPtr<XAnimClipLibrary> pClips = ZymCreate<XAnimClipLibrary>();
    pClips->SetLibraryName(XString(r.name.c_str()));
    pClips->SetAttributeCount((unsigned)attributes.size());
    for (size_t a = 0; a < attributes.size(); ++a) {
      AttributeMapEntry& entry = pClips->GetAttributeMapEntry((unsigned)a);
      entry.m_nodePath = XString(attributes[a].node.c_str());
      entry.m_nField = (uint8_t)attributes[a].field;
      entry.m_nSubEntry = attributes[a].component;
      entry.m_nFlags = kAttributeMapFlag_Core;
    }
    for (const BundleSource::Clip& c : r.clips) {
      AnimClipInfo info{XString(c.name.c_str()), c.seconds};
      std::vector<AnimChannel>* pChannels = nullptr;
      if (attributes.empty()) {
        pClips->AddClip(&info, nullptr, 0);
        continue;
      }
      pClips->AddClip(&info, &pChannels);
      for (size_t i = 0; i < r.curves.size(); ++i) {
        const BundleSource::Key& k = r.curves[i];
        if (k.clip != c.name) continue;
        (*pChannels)[curveAttribute[i]] = Curve(k);
      }
    }
    // Clips in name order and attributes in path order, ready to be
    // written.
    pClips->Optimize();
    return pClips;
  }

  // Straight lines from key to key: each key's tangents point along the
  // segments either side of it (the first and the last key along their
  // one segment), and the value holds before the first and after the last.
  static AnimChannel Curve(const BundleSource::Key& k) {
    AnimChannel channel;
    channel.m_bContributes = 1;
    channel.m_ePreInfinity = kInfinityConstant;
    channel.m_ePostInfinity = kInfinityConstant;
    const size_t n = k.keys.size();
    auto slope = [&](size_t i) {
      // The segment from key i to key i + 1.
      const float dt = k.keys[i + 1].first - k.keys[i].first;
      return (k.keys[i + 1].second - k.keys[i].second) / dt;
    };
    for (size_t i = 0; i < n; ++i) {
      const float in = n == 1 ? 0.0f : slope(i == 0 ? 0 : i - 1);
      const float out = n == 1 ? 0.0f : slope(i + 1 == n ? i - 1 : i);
      AnimKey key;
      key.m_time = float16::FromFloat(k.keys[i].first);
      key.m_value = float16::FromFloat(k.keys[i].second);
      key.m_inTangentX = key.m_outTangentX = float16::FromFloat(1.0f);
      key.m_inTangentY = float16::FromFloat(in);
      key.m_outTangentY = float16::FromFloat(out);
      channel.m_keys.push_back(key);
    }
    return channel;
  }

  // A paper figure: one square piece per node, placed by the base pose at
  // the node's place, every clip holding the base pose for as many frames
  // as its length takes. A pictured figure gives node n the picture's cell
  // n (its texture frame: a rectangle given, or else a cell of its grid),
  // draws the nodes last to first, and moves its posed nodes frame by
  // frame.
  ZymPtr<XBaseResourceDescriptor> Paper(const Resource& r) {
    uint8_t scene = 0;
    if (!Scene(scene)) return nullptr;
    if (r.nodes.empty() || r.nodes.size() > XPaperClipLibrary::kMaxNodes) {
      Fail("a paper figure has 1 to 64 nodes");
      return nullptr;
    }
    for (const BundleSource::Node& n : r.nodes)
      if (std::fabs(n.x) > 255.0f || std::fabs(n.y) > 255.0f) {
        Fail("paper node " + n.name + " lies further than 255 from the origin");
        return nullptr;
      }
    const uint32_t nodes = (uint32_t)r.nodes.size();
    const bool bPictured = !m_Drawn.empty();
    ZymPtr<XPaperClipLibrary> pLibrary(ZymCreate<XPaperClipLibrary>());
    pLibrary->SetName(XString(r.name.c_str()));
    pLibrary->SetAxis(kPaperAxis_Z);
    pLibrary->SetStatus(kPaperLib_Complete);
    pLibrary->SetFrameTimeLength(r.frameLength);
    if (bPictured && !r.cells.empty()) {
      // The cells given, as parts of the picture counted from its top; a
      // frame's v runs up from the cell's bottom row.
      const uint32_t count = (uint32_t)r.cells.size();
      XCoord4f* pUVs = pLibrary->GetFrameUVs().Edit(count);
      const float w = (float)r.width, h = (float)r.height;
      for (uint32_t i = 0; i < count; ++i) {
        const BundleSource::Cell& c = r.cells[i];
        pUVs[i] = {(float)c.x / w, 1.0f - (float)(c.y + c.height) / h, (float)c.width / w, (float)c.height / h};
      }
      pLibrary->SetNumTexFrames(count);
    } else if (bPictured) {
      // The grid's cells, read left to right and top to bottom.
      XCoord4f* pUVs = pLibrary->GetFrameUVs().Edit(r.frames);
      for (uint32_t i = 0; i < r.frames; ++i)
        pUVs[i] = {(float)(i % r.across) / (float)r.across, 1.0f - (float)(i / r.across + 1) / (float)r.up,
                   1.0f / (float)r.across, 1.0f / (float)r.up};
      pLibrary->SetNumTexFrames(r.frames);
    } else {
      *pLibrary->GetFrameUVs().Edit(1) = {0.0f, 0.0f, 1.0f, 1.0f};
      pLibrary->SetNumTexFrames(1);
    }
    ZymPtr<XSimpleShader> pShader = PlainShader(r, m_Drawn);
    pLibrary->SetShader(pShader.Get());
    for (const BundleSource::Node& n : r.nodes) {
      ZymPtr<XPaperNode> pNode(ZymCreate<XPaperNode>());
      pNode->SetName(XString(n.name.c_str()));
      Rectangle(0.0f, 0.0f, n.size, n.size, pNode->GetPositions().Edit(6), pNode->GetUVs().Edit(6));
      pLibrary->GetPaperNodes().Append(pNode.Get());
    }
    pLibrary->SetNumNodes(nodes);
    for (const BundleSource::Pose& pose : r.poses)
      for (const BundleSource::Node& n : r.nodes)
        if (n.name == pose.node && std::hypot(n.x, n.y) + std::fabs(pose.lift) > 255.0f) {
          Fail("paper node " + n.name + " is lifted further than 255 from the origin");
          return nullptr;
        }
    for (const BundleSource::Clip& c : r.clips) {
      ZymPtr<XPaperClip> pClip(ZymCreate<XPaperClip>());
      pClip->SetName(XString(c.name.c_str()));
      const uint32_t frames = PaperFrames(c.seconds, r.frameLength);
      pClip->SetNumFrames(frames);
      // The clip's poses, by node.
      std::vector<const BundleSource::Pose*> poses(nodes, nullptr);
      for (const BundleSource::Pose& pose : r.poses)
        if (pose.clip == c.name)
          for (uint32_t n = 0; n < nodes; ++n)
            if (r.nodes[n].name == pose.node) poses[n] = &pose;
      uint32_t moving = 0;
      for (const BundleSource::Pose* pPose : poses)
        if (pPose && (pPose->lift != 0.0f || pPose->tilt != 0.0f)) ++moving;
      // A moving node holds its matrix and offset in every frame after the
      // first.
      const uint32_t frameNodeSize = 7 * moving;
      uint32_t* pActive = pClip->GetActiveNodeElements().Edit(nodes);
      uint32_t* pOffsets = pClip->GetNodeOffsets().Edit(nodes);
      uint8_t* pOrder = pClip->GetNodeOrder().Edit(nodes);
      int16_t* pData = pClip->GetFrameData().Edit(8 * nodes + (frames - 1) * frameNodeSize);
      uint32_t offset = 0;
      for (uint32_t n = 0; n < nodes; ++n) {
        const BundleSource::Node& node = r.nodes[n];
        const BundleSource::Pose* pPose = poses[n];
        pOrder[n] = (uint8_t)(bPictured ? nodes - 1 - n : n);
        // The node's place is its offset in the base pose (the node
        // matrix the game reads), in the stored scale.
        const int16_t cell = (int16_t)(!bPictured ? 0 : pPose ? pPose->cell : n);
        const int16_t base[8] = {128, 0, 0, 128, Stored(node.x), Stored(node.y), 0, cell};
        std::memcpy(pData + 8 * n, base, sizeof(base));
        pActive[n] = 0;
        pOffsets[n] = 0;
        if (!pPose || (pPose->lift == 0.0f && pPose->tilt == 0.0f)) continue;
        pActive[n] = kPaperElement_Matrix | kPaperElement_Offset;
        pOffsets[n] = offset;
        for (uint32_t f = 1; f < frames; ++f) {
          // Twice up and down and once to and fro over the clip.
          const double phase = 2.0 * 3.14159265358979323846 * (double)f / (double)frames;
          const double lift = pPose->lift * std::fabs(std::sin(phase));
          const double tilt = pPose->tilt * std::sin(phase) * 3.14159265358979323846 / 180.0;
          const float cosine = (float)std::cos(tilt), sine = (float)std::sin(tilt);
          // The sway turns the node about the figure's origin, its feet,
          // so that nodes posed alike keep together.
          const float x = cosine * node.x - sine * node.y, y = sine * node.x + cosine * node.y + (float)lift;
          const int16_t values[7] = {
              Stored(cosine), Stored(-sine), Stored(sine), Stored(cosine), Stored(x), Stored(y), 0};
          std::memcpy(pData + 8 * nodes + (f - 1) * frameNodeSize + offset, values, sizeof(values));
        }
        offset += 7;
      }
      pClip->SetFrameNodeSize(frameNodeSize);
      pLibrary->GetPaperClips().Append(pClip.Get());
    }
    pLibrary->SetNumPaperClips((uint32_t)r.clips.size());
    if (pLibrary->Check() != ZYM_OK) {
      Fail("the paper figure does not pass the engine's check");
      return nullptr;
    }
    ZymPtr<XGraphSet> pSet(ZymCreate<XGraphSet>());
    ZymPtr<XGroup> pRoot = NamedGroup(r.name);
    pSet->AddItem(GUID_GeometryGraph, pRoot.Get(), XString("Geometry"));
    pSet->AddItem(GUID_PaperClipLibrary, pLibrary.Get(), XString("Paper"));
    return MeshOf(pSet.Get(), scene);
  }

  ZymPtr<XBaseResourceDescriptor> MeshOf(XGraphSet* pSet, uint8_t scene) {
    ZymPtr<XMeshDescriptor> p(ZymCreate<XMeshDescriptor>());
    if (p->SetGraphSet(pSet) != ZYM_OK) {
      Fail("the mesh has no geometry");
      return nullptr;
    }
    p->SetStoredSceneIndex(scene);
    p->SetInitCallbackNameIndex(-1);
    p->SetFlags(m_pResource->flags);
    return Named(p.Get());
  }

  const BundleSource::Strings& m_Strings;
  const BundleBuilder::Typefaces& m_Faces;
  const BundleBuilder::PictureFolders& m_Pictures;
  std::string* m_pError;
  const Resource* m_pResource = nullptr;
  // The current resource's picture drawn from its SVG file; empty: none.
  std::vector<uint8_t> m_Drawn;
};

}  // namespace

std::string BundleBuilder::BuildBundle(const BundleSource& source, std::string* pError) const {
  Maker maker(m_Strings, m_Faces, m_Pictures, pError);
  ZymPtr<XGraphSet> pSet(ZymCreate<XGraphSet>());
  for (const Resource& r : source.GetResources()) {
    ZymPtr<XBaseResourceDescriptor> p = maker.Make(r);
    if (!p) return {};
    pSet->AddItem(GUID_GraphicalResource, p.Get(), XString(r.name.c_str()));
  }
  std::string bytes = ArchiveBytes::Write(pSet.Get());
  if (bytes.empty()) *pError = "the archive could not be written";
  return bytes;
}

std::string BundleBuilder::BuildParticleData(const BundleSource& source, std::string* pError) const {
  ZymPtr<XDataBank> pBank(ZymCreate<XDataBank>());
  for (const Resource& r : source.GetResources()) {
    if (r.kind != BundleSource::Kind::Emitter || r.resource.empty()) {
      *pError = "line " + std::to_string(r.line) + ": " + r.name + ": the particle data holds emitters, each naming " +
                "the resource its particles draw";
      return {};
    }
    ZymPtr<XBasicEmitter> pEmitter(ZymCreate<XBasicEmitter>());
    pEmitter->SetName(XString(r.name.c_str()));
    pEmitter->SetGraphicalResource(XString(r.resource.c_str()));
    pEmitter->SetRate(r.rate);
    pEmitter->SetMaxParticles(r.maxParticles);
    pEmitter->SetLifeSpan(r.lifeSpan);
    pEmitter->SetInitialEnergy(r.energy);
    pEmitter->SetInitialSize(r.particleSize);
    pEmitter->SetInitialAlpha(1.0f);
    pEmitter->SetInitialSpeed(r.speed);
    pEmitter->SetMinSpreadAngle(0.0f);
    pEmitter->SetMaxSpreadAngle(180.0f);
    pEmitter->SetGravity(r.gravity);
    pEmitter->SetFinalSpeedFactor(1.0f);
    if (pEmitter->ValidateDefinition() != ZYM_OK) {
      *pError = "line " + std::to_string(r.line) + ": " + r.name + ": the engine refuses the emitter";
      return {};
    }
    ZymPtr<XContainerResourceDetails> pEntry(ZymCreate<XContainerResourceDetails>());
    pEntry->SetName(XString(r.name.c_str()));
    pEntry->SetValue(pEmitter.Get());
    pBank->AppendResource(pEntry.Get());
  }
  std::string bytes = ArchiveBytes::Write(pBank.Get());
  if (bytes.empty()) *pError = "the archive could not be written";
  return bytes;
}

std::string BundleBuilder::BuildStringTables(std::string* pError) const {
  ZymPtr<XBundleStringTables> pTables(ZymCreate<XBundleStringTables>());
  auto fill = [](ZymMF<XString>& field, const std::vector<std::string>& list) {
    if (list.empty()) return;
    XString* p = field.Edit((uint32_t)list.size());
    for (size_t i = 0; i < list.size(); ++i) p[i] = XString(list[i].c_str());
  };
  fill(pTables->GetBundleNames(), m_Strings.bundles);
  fill(pTables->GetSceneNames(), m_Strings.scenes);
  fill(pTables->GetCallbackFunctions(), m_Strings.callbacks);
  fill(pTables->GetCustomData(), m_Strings.data);
  ZymPtr<XGraphSet> pSet(ZymCreate<XGraphSet>());
  pSet->AddItem(GUID_BundleStringTables, pTables.Get(), XString("BundleStrings"));
  std::string bytes = ArchiveBytes::Write(pSet.Get());
  if (bytes.empty()) *pError = "the archive could not be written";
  return bytes;
}
