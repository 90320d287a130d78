/*
 * Shows a menu item as one sprite of a sprite set that several items can share. SetupSpriteSet
 * sizes the set and cuts its texture into frames; it has to come before Create when the set is
 * still too small, because Create refuses an index past the sprite count. On each graphic update
 * UpdateSprite writes the item's size, position, visibility, colour and frame straight into the
 * set's arrays. The item's size holds half extents, so its width and height on screen are twice
 * the stored values.
 */
#include "widgets/ImageMenuItem.h"

#include "XBase/Vezed.h"
#include "XBase/XLogContext.h"
#include "XBase/XTextStream.h"
#include "XS/XImage.h"
#include "XS/XSimpleShader.h"
#include "XS/XTextureMap.h"
#include "Xrm/XSpriteSetDescriptor.h"
#include "base/PlobsVAZUnit.h"
#include "frontend/TextMan.h"

ZYM_DEFINE_CLASS_FULL(ImageMenuItem, XEntityClass, BaseMenuItem, PlobsVAZ, kCategory_Entity, 0, nullptr, 0x71C4E09D,
                      0x5B38, 0x4F2A, 0x86D1, 0xA4E27B5C9013);
ZYM_INTERFACE_MAP(ImageMenuItem, ZYM_INTERFACE(IXSerializable));

// These statics remember the arrays of the set updated last, so items of one set updated in a row
// fetch them once. The array pointers hold only for the set and count stored with them. Being
// shared between items without a lock, they need updates that run one after another.
XSpriteSetInstance* ImageMenuItem::s_pCurrentSpriteSet = nullptr;
XCoord3f* ImageMenuItem::s_pCurrentPositions = nullptr;
XVector2f* ImageMenuItem::s_pCurrentSizes = nullptr;
uint8_t* ImageMenuItem::s_pCurrentVis = nullptr;
XColor4ub* ImageMenuItem::s_pCurrentColours = nullptr;
uint8_t* ImageMenuItem::s_pCurrentFrames = nullptr;
uint32_t ImageMenuItem::s_uCurrentCount = 0;

namespace {

// The image of the set's texture: its shape's shader, the shader's first
// texture stage and that stage's image; null when any is missing.
XImage* SpriteSetImage(XSpriteSetInstance* pSprites) {
  IXBaseResourceDescriptor* pDescriptor = pSprites->GetDescriptor();
  // The type tests here and below are what make the static casts after them valid.
  if (!pDescriptor || pDescriptor->GetType() != kResourceDescriptorType_SpriteSet) return nullptr;
  XShape* pShape = static_cast<XSpriteSetDescriptor*>(pDescriptor)->GetShape();
  XShader* pShader = pShape ? pShape->GetShader() : nullptr;
  if (!pShader || !pShader->GetClass()->IsA(&XSimpleShader::c_class)) return nullptr;
  const ZymMF<XTextureStage*>& stages = static_cast<XSimpleShader*>(pShader)->GetTextureStages();
  if (stages.GetCount() == 0) return nullptr;
  XTextureStage* pStage = stages[0];
  if (!pStage || !pStage->GetClass()->IsA(&XTextureMap::c_class)) return nullptr;
  return static_cast<XTextureMap*>(pStage)->GetTexture();
}

}  // namespace

ImageMenuItem::ImageMenuItem() { m_bSelectable = true; }

ImageMenuItem::~ImageMenuItem() = default;

ZymPtr<ImageMenuItem> ImageMenuItem::Create(const char* pIdentifier, const char* pTextKey,
                                            const ZymPtr<XSpriteSetInstance>& pSprites, unsigned spriteIndex,
                                            unsigned frame, const XVector2f& size, const XVector3& offset,
                                            unsigned char layer, BaseWindow* pParent) {
  const char* pName = pIdentifier ? pIdentifier : "(no identifier)";
  if (!pParent || !pSprites) {
    g_PlobsVAZ_LogContext.Error().PrintF("ImageMenuItem: %s has no %s and is not made\n", pName,
                                         pParent ? "sprite set" : "parent window");
    return nullptr;
  }
  const uint32_t count = pSprites->GetNumSprites();
  if (spriteIndex >= count) {
    g_PlobsVAZ_LogContext.Error().PrintF("ImageMenuItem: %s asks for sprite %u of a set of %u; not made\n", pName,
                                         spriteIndex, count);
    return nullptr;
  }
  ZymPtr<IUnknown> pObject = ZymInternalCreateInstance(CLSID_ImageMenuItem);
  ZymPtr<ImageMenuItem> pItem(pObject ? ZymFromPrimaryInterface<ImageMenuItem>(pObject.Get()) : nullptr);
  if (!pItem) {
    g_PlobsVAZ_LogContext.Error().PrintF("ImageMenuItem: the class cannot be made\n");
    return nullptr;
  }
  // The item is filled in before the parent receives it, so the parent never sees one without its
  // sprite set.
  pItem->SetProperties(pIdentifier, pTextKey, pSprites, spriteIndex, frame, size, offset, layer, pParent);
  pParent->AddChildWindow(pItem.Get());
  return pItem;
}

// The offset is ignored; in a grid menu, GridMenu::GraphicUpdate sets the position.
void ImageMenuItem::SetProperties(const char* pIdentifier, const char* pTextKey,
                                  const ZymPtr<XSpriteSetInstance>& pSprites, unsigned spriteIndex, unsigned frame,
                                  const XVector2f& size, const XVector3&, unsigned char layer, BaseWindow* pParent) {
  SetIdentifier(pIdentifier ? pIdentifier : "");
  m_strTextKey = pTextKey ? pTextKey : "";
  SetDefButtonText(m_strTextKey, 0);
  m_pSprites = pSprites;
  m_uFrame = frame;
  m_uSpriteIndex = spriteIndex;
  SetSize(size);
  m_pOwnerWindow = pParent;
  SetLayer(layer);
  SetItemSize(2.0f * size.y);
  // Turns on the set as a whole; a single item is hidden through its own sprite's visibility in
  // UpdateSprite.
  if (m_pSprites) m_pSprites->SetVisibility(true);
}

bool ImageMenuItem::SetupSpriteSet(const ZymPtr<XSpriteSetInstance>& pSprites, unsigned spriteCount, unsigned columns,
                                   unsigned rows, const XVector2f& cellSize, float inset) {
  if (!pSprites) {
    g_PlobsVAZ_LogContext.Error().PrintF("ImageMenuItem: no sprite set to cut into frames\n");
    return false;
  }
  const XImage* pImage = SpriteSetImage(pSprites.Get());
  if (!pImage || pImage->GetWidth() == 0 || pImage->GetHeight() == 0) {
    g_PlobsVAZ_LogContext.Error().PrintF("ImageMenuItem: the sprite set has no texture to cut into frames\n");
    return false;
  }
  // The frame numbers of a sprite are bytes.
  const uint64_t frames = static_cast<uint64_t>(columns) * rows;
  // The 64-bit product keeps huge counts from wrapping: 65536 x 65536 would be 0 in 32 bits. 16 x
  // 16 still passes, with frames 0 to 255.
  if (frames > 256) {
    g_PlobsVAZ_LogContext.Error().PrintF("ImageMenuItem: %u x %u frames are more than a sprite can show\n", columns,
                                         rows);
    return false;
  }
  // The failures above leave the set untouched. The counts are set before the frame arrays are
  // fetched, because the loop writes one entry for each frame.
  pSprites->SetNumSprites(spriteCount);
  pSprites->SetNumFrames(static_cast<uint32_t>(frames));
  if (frames == 0) return true;
  const float width = pImage->GetWidth();
  const float height = pImage->GetHeight();
  // Turns texels into fractions of the texture: a 64 x 64 cell in a 256 x 128 image gives cu =
  // 0.25 and cv = 0.5. The size test above keeps the divisors from being 0.
  const float cu = cellSize.x / width;
  const float cv = cellSize.y / height;
  const float iu = inset / width;
  const float iv = inset / height;
  XCoord2f* pPositions = pSprites->EditFramePositions();
  XVector2f* pSizes = pSprites->EditFrameSizes();
  for (unsigned r = 0; r < rows; ++r) {
    for (unsigned c = 0; c < columns; ++c) {
      const unsigned frame = r * columns + c;
      // Row 0 is the top of the image while v grows upwards, so rows count down from 1: with cv =
      // 0.5 and no inset, row 0 starts at v = 0.5 and row 1 at 0. The inset moves the start
      // inwards, and the size loses it twice, once for each edge.
      pPositions[frame] = XCoord2f{static_cast<float>(c) * cu + iu, 1.0f - static_cast<float>(r + 1) * cv + iv};
      pSizes[frame] = XVector2f{cu - 2.0f * iu, cv - 2.0f * iv};
    }
  }
  return true;
}

bool ImageMenuItem::SetupSpriteSet(const ZymPtr<XSpriteSetInstance>& pSprites, unsigned spriteCount, unsigned columns,
                                   unsigned rows, unsigned cellSize, float inset) {
  const float cell = static_cast<float>(cellSize);
  return SetupSpriteSet(pSprites, spriteCount, columns, rows, XVector2f{cell, cell}, inset);
}

int32_t ImageMenuItem::LogicUpdate(uint32_t time) {
  BaseMenuItem::LogicUpdate(time);
  return 16;
}

int32_t ImageMenuItem::GraphicUpdate(uint32_t time) {
  BaseWindow::GraphicUpdate(time);
  UpdateSprite();
  return 0;
}

void ImageMenuItem::Initialize() { BaseMenuItem::Initialize(); }

void ImageMenuItem::CleanUp() {
  // The cache does not keep its set alive. Forgetting it forces a new fetch, so a later set at the
  // same address is not taken for the old one.
  s_pCurrentSpriteSet = nullptr;
  BaseMenuItem::CleanUp();
}

// Runs top left, top right, bottom right, bottom left. With h = 20 the corners lie 10 above and 30
// below the position, centred on the same point 10 below it where UpdateSprite puts the sprite.
std::array<XVector3, 4> ImageMenuItem::GetCorners() {
  const XVector3 p = AbsolutePosition();
  const float w = m_vSize.x;
  const float h = m_vSize.y;
  return {XVector3{p.x - w, p.y + h / 2.0f, p.z}, XVector3{p.x + w, p.y + h / 2.0f, p.z},
          XVector3{p.x + w, p.y - 3.0f * h / 2.0f, p.z}, XVector3{p.x - w, p.y - 3.0f * h / 2.0f, p.z}};
}

void ImageMenuItem::OnCursorOver() { BaseMenuItem::OnCursorOver(); }

bool ImageMenuItem::HasChildren() const { return false; }

float ImageMenuItem::GetWidth() const { return 2.0f * m_vSize.x; }

void ImageMenuItem::UpdateSprite() {
  XSpriteSetInstance* pSprites = m_pSprites.Get();
  if (!pSprites) return;
  const uint32_t count = pSprites->GetNumSprites();
  // The set may have been resized since the arrays were fetched.
  if (pSprites != s_pCurrentSpriteSet || count != s_uCurrentCount) {
    s_pCurrentSpriteSet = pSprites;
    s_uCurrentCount = count;
    s_pCurrentPositions = pSprites->EditSpritePositions();
    s_pCurrentSizes = pSprites->EditSpriteSizes();
    s_pCurrentVis = pSprites->EditSpriteVisibilities();
    s_pCurrentColours = pSprites->EditSpriteColors();
    s_pCurrentFrames = pSprites->EditSpriteFrames();
  }
  // Create checked the index, but the set may have shrunk since then.
  if (m_uSpriteIndex >= count) return;
  const uint32_t i = m_uSpriteIndex;
  s_pCurrentSizes[i] = m_vSize;
  XVector3 position = RelativePosition();
  if (BaseWindow* pParent = GetParent()) {
    const XVector3 parent = pParent->GraphicAbsolutePosition();
    position.x += parent.x;
    // Only x and y follow the parent; the depth stays the item's own relative z.
    position.y += parent.y;
  }
  s_pCurrentPositions[i] = XCoord3f{position.x, position.y - m_vSize.y / 2.0f, position.z};
  s_pCurrentVis[i] = IsVisible() ? 1 : 0;
  s_pCurrentColours[i] = IsEnabled() ? GetColour() : GetDisabledColour();
  // The frame has to be below the set's frame count; the limit of 256 in SetupSpriteSet makes such
  // a number fit the byte.
  s_pCurrentFrames[i] = static_cast<uint8_t>(m_uFrame);
}
