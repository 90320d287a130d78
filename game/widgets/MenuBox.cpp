/*
 * Draws a framed panel as the 21 sprites of one sprite-set instance and rebuilds only the parts
 * whose inputs changed. Create settles the box type, and Initialize then makes the instance and
 * fills its texture frames for that type from tables built at start-up. Setters store a value and
 * raise a bit in m_uDirty; LogicUpdate passes a non-zero word to UpdateFrames, which applies the
 * bits in a fixed order. The overlay also depends on where the parents put the box, so LogicUpdate
 * watches the world position and raises that bit itself. Without an instance the setters still
 * record, and their bits wait.
 */
#include "widgets/MenuBox.h"

#include <algorithm>
#include <cmath>

#include "XBase/Vezed.h"
#include "XBase/XLogContext.h"
#include "XBase/XTextStream.h"
#include "Xrm/GRM.h"
#include "base/PlobsVAZUnit.h"

ZYM_DEFINE_CLASS_FULL(MenuBox, XEntityClass, BaseEntity, PlobsVAZ, kCategory_Entity, 0, nullptr, 0x5E0C7A93, 0x41D2,
                      0x4B8F, 0x9C61, 0x27E4F0B3A58D);
ZYM_INTERFACE_MAP(MenuBox, ZYM_INTERFACE(IXSerializable));

// In world units the square spans x 235 to 445 and y 45 to 255. It stays put while boxes move, so
// each window shows just the part that falls inside it.
const XVector3 MenuBox::c_vOverlayPosition = {340.0f, 150.0f, 0.0f};
const XVector2f MenuBox::c_vOverlaySize = {210.0f, 210.0f};

namespace {

// The sprite set every box draws.
const char* const kSpriteSetName = "FE_menus";
// The texture the frame rectangles are given in, in texels.
constexpr float kTextureSize = 512.0f;

// A texel rectangle: x and y (counted from the top), width and height.
struct TexelRect {
  float x, y, w, h;
};
// A mirror factor per axis.
struct Mirror {
  float x, y;
};

// One nine-slice frame of a box type: its columns and rows (x or y, and
// width or height), whether the right column and the bottom row reuse the
// left column and the top row flipped.
struct FrameCut {
  float columns[3][2];
  float rows[3][2];
  bool bMirrorRight;
  bool bMirrorBottom;
};

// Highlight frame, then normal frame, per box type.
constexpr FrameCut kFrameCuts[MenuBox::kNumBoxTypes][2] = {
    {{{{96, 71}, {167, 1}, {0, 0}}, {{0, 68}, {68, 42}, {110, 68}}, true, false},
     {{{7, 53}, {61, 1}, {0, 0}}, {{285, 55}, {339, 52}, {392, 55}}, true, false}},
    {{{{96, 71}, {167, 1}, {0, 0}}, {{0, 68}, {68, 42}, {110, 68}}, true, false},
     {{{8, 61}, {69, 1}, {0, 0}}, {{9, 59}, {68, 43}, {111, 59}}, true, false}},
    {{{{94, 49}, {144, 1}, {0, 0}}, {{0, 44}, {222, 19}, {241, 44}}, true, false},
     {{{7, 37}, {44, 1}, {0, 0}}, {{189, 34}, {224, 16}, {240, 34}}, true, false}},
    {{{{100, 151}, {246, 1}, {0, 0}}, {{295, 145}, {437, 1}, {0, 0}}, true, true},
     {{{100, 151}, {246, 1}, {0, 0}}, {{295, 145}, {437, 1}, {0, 0}}, true, true}},
    {{{{190, 30}, {219, 6}, {226, 30}}, {{75, 28}, {103, 4}, {134, 28}}, false, false},
     {{{200, 25}, {225, 2}, {227, 19}}, {{11, 23}, {34, 2}, {60, 14}}, false, false}},
};

// The frame rectangles and mirror factors of all 21 sprites of every type,
// built once from the cuts above.
struct SpriteTables {
  TexelRect vSpritePosSize[MenuBox::kNumBoxTypes][MenuBox::kNumSprites];
  Mirror kMirrorSprite[MenuBox::kNumBoxTypes][MenuBox::kNumSprites];

  // Turns each type's two cuts into 18 slice rectangles, so the layout code can index a slice
  // directly without knowing about reused columns or rows.
  SpriteTables() {
    for (uint32_t type = 0; type < MenuBox::kNumBoxTypes; ++type) {
      for (uint32_t i = 0; i < MenuBox::kNumSprites; ++i) kMirrorSprite[type][i] = {1.0f, 1.0f};
      // One texel is enough here, because the sprite is stretched over the whole background.
      vSpritePosSize[type][MenuBox::kSpriteDarkBackground] = {0, 0, 1, 1};
      vSpritePosSize[type][MenuBox::kSpriteOverlay] = {0, 0, 0, 0};
      vSpritePosSize[type][MenuBox::kSpriteBall] = {202, 173, 44, 42};
      for (uint32_t frame = 0; frame < 2; ++frame) {
        const FrameCut& cut = kFrameCuts[type][frame];
        const uint32_t first = frame == 0 ? MenuBox::kSpriteHighlightFirst : MenuBox::kSpriteNormalFirst;
        for (uint32_t row = 0; row < 3; ++row)
          for (uint32_t column = 0; column < 3; ++column) {
            // With a mirror flag set, the last column or row takes its rectangle from index 0 and
            // a factor of -1; the {0, 0} entries in the cuts are then never read. For type 0's
            // normal frame the right column is again x 7, width 53, drawn flipped.
            const bool bFlipX = column == 2 && cut.bMirrorRight;
            const bool bFlipY = row == 2 && cut.bMirrorBottom;
            const float* c = cut.columns[bFlipX ? 0 : column];
            const float* r = cut.rows[bFlipY ? 0 : row];
            // Slices run row by row from the frame's first sprite: the normal frame's bottom right
            // is 10 + 2 * 3 + 2 = 18, the last index before the overlay.
            const uint32_t s = first + row * 3 + column;
            vSpritePosSize[type][s] = {c[0], r[0], c[1], r[1]};
            kMirrorSprite[type][s] = {bFlipX ? -1.0f : 1.0f, bFlipY ? -1.0f : 1.0f};
          }
      }
    }
  }
};
const SpriteTables kTables;

// Per-type constants: the normal and highlight frames' minimum widths and
// the frames' scale from texels to front-end units.
constexpr float kfMinimumWidth[MenuBox::kNumBoxTypes] = {107.0f, 123.0f, 75.0f, 303.0f, 46.0f};
// Each minimum is the sum of the frame's three column widths in texels: 71 + 1 + 71 = 143 for type
// 0's highlight, 25 + 2 + 19 = 46 for type 4's normal frame. A change to the columns in kFrameCuts
// has to be carried over to these two tables.
constexpr float kfMinimumHighLightWidth[MenuBox::kNumBoxTypes] = {143.0f, 143.0f, 99.0f, 303.0f, 66.0f};
constexpr float kfDefaultAdjuster[MenuBox::kNumBoxTypes] = {0.4f, 0.3f, 0.4f, 0.2f, 0.4f};

const XColor4ub kvOverlayColour = {255, 255, 255, 10};
const XColor4ub kDarkBackgroundColour = {255, 255, 255, 190};
// The highlight frame stands this far outside the normal frame on each side.
constexpr float kHighlightMargin = 4.0f;

// The comparison is exact, so even the smallest move counts as a change.
bool SameVector(const XVector3& a, const XVector3& b) { return a.x == b.x && a.y == b.y && a.z == b.z; }

}  // namespace

MenuBox::MenuBox() { SetSnapshotMask(0); }

MenuBox::~MenuBox() = default;

ZymPtr<MenuBox> MenuBox::Create(BoxTypeEnum type) {
  ZymPtr<IUnknown> pObject = ZymInternalCreateInstance(CLSID_MenuBox);
  ZymPtr<MenuBox> p(pObject ? ZymFromPrimaryInterface<MenuBox>(pObject.Get()) : nullptr);
  if (!p) {
    g_PlobsVAZ_LogContext.Error().PrintF("MenuBox: the class made no box\n");
    return nullptr;
  }
  p->SetBoxType(type);
  // Tests the stored type rather than the argument, since SetBoxType may have replaced it. With
  // the style word at 0 a highlighted scroll bar still shows its highlight frame but lacks the
  // pulse bit that UpdateFrames asks for.
  if (p->m_eBoxType == kBoxType_ScrollBar) p->m_uStyle = 0;
  return p;
}

// The type indexes the cut, width and scale tables, so a value past the last one is replaced
// before it is stored. It must be set before Initialize, which copies the type's rectangles into
// the sprite set once; the rebuild steps do not refresh the frames of the two borders.
void MenuBox::SetBoxType(BoxTypeEnum type) {
  if ((uint32_t)type > kBoxType_Last) {
    g_PlobsVAZ_LogContext.Error().PrintF("MenuBox: box type %u does not exist; type 0 is used\n", (unsigned)type);
    type = kBoxType_Window;
  }
  m_eBoxType = type;
}

// ---- Task operations ---------------------------------------------------------

void MenuBox::Initialize() {
  BaseEntity::Initialize();
  m_pSprites = nullptr;
  ZymPtr<IXResourceInstance> pInstance;
  // The instance is made in the scene recorded so far, so a SetScene call before this point
  // already decides where the sprites go.
  const ZRESULT r = GRM::CreateInstance(kSpriteSetName, pInstance, m_nScene, false);
  // The resource type is checked because the cast to a sprite set below is unchecked.
  if (ZYM_FAILED(r) || !pInstance || pInstance->GetResourceType() != kResourceDescriptorType_SpriteSet) {
    g_PlobsVAZ_LogContext.Error().PrintF("MenuBox: no sprite-set instance of \"%s\"\n", kSpriteSetName);
    return;
  }
  m_pSprites = static_cast<XSpriteSetInstance*>(pInstance.Get());
  m_pSprites->SetNumSprites(kNumSprites);
  m_pSprites->SetNumFrames(kNumSprites);
  XCoord2f* pFramePositions = m_pSprites->EditFramePositions();
  XVector2f* pFrameSizes = m_pSprites->EditFrameSizes();
  uint8_t* pFrames = m_pSprites->EditSpriteFrames();
  XColor4ub* pColours = m_pSprites->EditSpriteColors();
  uint8_t* pVisibilities = m_pSprites->EditSpriteVisibilities();
  float* pOrientations = m_pSprites->EditSpriteOrientations();
  XCoord3f* pPositions = m_pSprites->EditSpritePositions();
  XVector2f* pSizes = m_pSprites->EditSpriteSizes();
  if (!pFramePositions || !pFrameSizes || !pFrames || !pColours || !pVisibilities || !pOrientations || !pPositions ||
      !pSizes) {
    g_PlobsVAZ_LogContext.Error().PrintF("MenuBox: \"%s\" gave no sprite arrays\n", kSpriteSetName);
    // Dropping the set puts the box in the same state as a failed creation, so the null checks
    // elsewhere cover both cases.
    m_pSprites = nullptr;
    return;
  }
  for (uint32_t i = 0; i < kNumSprites; ++i) {
    const TexelRect& t = kTables.vSpritePosSize[m_eBoxType][i];
    // The tables count y from the top, while frame positions count from the bottom and name the
    // lower edge. Type 1's top left normal slice, y 9 and height 59, gets (512 - 9 - 59) / 512 =
    // 0.867.
    pFramePositions[i] = {t.x / kTextureSize, (kTextureSize - t.y - t.h) / kTextureSize};
    pFrameSizes[i] = {t.w / kTextureSize, t.h / kTextureSize};
    pFrames[i] = (uint8_t)i;
    pColours[i] = m_Colour;
    pVisibilities[i] = 0;
    pOrientations[i] = 0.0f;
    // A pooled instance may come with another box's layout: nothing shows
    // until the first layout.
    pPositions[i] = {0.0f, 0.0f, 0.0f};
    pSizes[i] = {0.0f, 0.0f};
  }
  pColours[kSpriteDarkBackground] = kDarkBackgroundColour;
  pColours[kSpriteOverlay] = kvOverlayColour;
}

// The world offset is compared here because a moving parent shifts the box without any setter
// being called. Hidden boxes skip the check; one that moved while hidden is caught on its first
// visible update, as the stored offset is then out of date.
int32_t MenuBox::LogicUpdate(uint32_t time) {
  if (m_bVisible && m_pSprites) {
    XMatrix43 world;
    if (m_pSprites->GetAccumulatedMatrix(world) >= 0) {
      const XVector3 t = world.GetTranslation();
      const XVector3 offset = {c_vOverlayPosition.x - t.x, c_vOverlayPosition.y - t.y, c_vOverlayPosition.z - t.z};
      if (!SameVector(offset, m_vLastWorldOffset)) {
        m_vLastWorldOffset = offset;
        m_uDirty |= kDirtyOverlay;
      }
    }
  }
  // A pulsing box keeps kDirtyPulse raised, so this call is made on each update even when no
  // property changes.
  if (m_uDirty) UpdateFrames(time);
  return 16;
}

int32_t MenuBox::GraphicUpdate(uint32_t time) {
  // The pulse reads this stored time; UpdateFrames ignores the one it is passed. The phase
  // therefore advances with graphic updates, though the scale is applied in the logic update.
  m_uTime = time;
  return 0;
}

int32_t MenuBox::GetUpdateType() { return 6; }

void MenuBox::CleanUp() {
  // The last release takes the set out of its parent and its scene.
  m_pSprites = nullptr;
  BaseEntity::CleanUp();
}

// ---- Setters -----------------------------------------------------------------

void MenuBox::SetSize(float width, float height) {
  // A width below 10 becomes 5 (not 10).
  if (!(width >= 10.0f)) width = 5.0f;
  // The negated comparisons also catch NaN, which fails every ordered comparison. Both sides thus
  // end up at 5 or more, and the pulse can divide by them.
  if (!(height >= 5.0f)) height = 5.0f;
  if (width == m_fWidth && height == m_fHeight) return;
  m_fWidth = width;
  m_fHeight = height;
  // The overlay is clipped to the box's inner area, so a new size affects it as well as the
  // frames.
  m_uDirty |= kDirtyLayout | kDirtyOverlay;
}

void MenuBox::SetPosition(const XVector3& position) {
  if (SameVector(position, m_vPosition)) return;
  m_vPosition = position;
  m_uDirty |= kDirtyPosition | kDirtyOverlay;
}

void MenuBox::SetColour(const XColor4ub& colour) {
  if (colour == m_Colour) return;
  m_Colour = colour;
  m_uDirty |= kDirtyColour;
}

void MenuBox::SetAsListBox() { SetColour(XColor4ub{255, 255, 255, 255}); }

void MenuBox::SetDisplayFlag(bool bDisplay) {
  if (bDisplay == m_bDisplay) return;
  m_bDisplay = bDisplay;
  m_uDirty |= kDirtyColour;
}

void MenuBox::SetHighlight(bool bHighlight) {
  if (bHighlight == IsHighlighted()) return;
  // Only the highlight bit changes, so the pulse bit chosen at creation survives switching the
  // highlight on and off.
  if (bHighlight)
    m_uStyle |= kStyleHighlighted;
  else
    m_uStyle &= ~kStyleHighlighted;
  m_uDirty |= kDirtyVisibility;
}

void MenuBox::SetVisibility(bool bVisible) {
  if (bVisible == m_bVisible) return;
  m_bVisible = bVisible;
  m_uDirty |= kDirtyVisibility;
}

void MenuBox::ShowBall(bool bShow) {
  if (bShow == m_bShowBall) return;
  m_bShowBall = bShow;
  m_uDirty |= kDirtyVisibility;
}

// The value is not clamped: 0.5 centres the ball, and anything outside 0 to 1 moves it beyond the
// ends of its track.
void MenuBox::SetBallPosition(float position) {
  if (position == m_fBallPosition) return;
  m_fBallPosition = position;
  m_uDirty |= kDirtyBallPosition;
}

void MenuBox::SetScene(unsigned char scene) {
  if (scene == m_nScene) return;
  m_nScene = scene;
  m_uDirty |= kDirtyScene;
}

void MenuBox::DisplayDarkBackground(bool bDisplay) {
  if (bDisplay == m_bDarkBackground) return;
  m_bDarkBackground = bDisplay;
  // No dirty bit is raised here. A value recorded without sprites is picked up by the next
  // visibility rebuild, which reads the same flag.
  if (!m_pSprites) return;
  if (uint8_t* pVisibilities = m_pSprites->EditSpriteVisibilities())
    pVisibilities[kSpriteDarkBackground] = m_bDarkBackground && m_bVisible ? 1 : 0;
}

// ---- Graphics ----------------------------------------------------------------

void MenuBox::AttachToGraphic(IXResourceInstance* pGraphic) {
  if (!m_pSprites || !pGraphic) return;
  // A set has one parent at a time, so a box that already hangs somewhere is left there and the
  // call is only logged.
  if (m_pSprites->GetParent()) {
    g_PlobsVAZ_LogContext.Error().PrintF("MenuBox: the box is attached already\n");
    return;
  }
  pGraphic->AppendChild(m_pSprites.Get(), nullptr);
}

void MenuBox::AttachChild(IXResourceInstance* pChild) {
  if (!m_pSprites || !pChild) return;
  if (pChild->GetParent()) {
    g_PlobsVAZ_LogContext.Error().PrintF("MenuBox: the graphic has a parent already\n");
    return;
  }
  m_pSprites->AppendChild(pChild, nullptr);
}

void MenuBox::RemoveChild(IXResourceInstance* pChild) {
  if (!m_pSprites || !pChild) return;
  // Checking the parent first keeps a graphic that belongs elsewhere from being taken off through
  // this box.
  if (pChild->GetParent() != m_pSprites.Get()) {
    g_PlobsVAZ_LogContext.Error().PrintF("MenuBox: the graphic is not attached to the box\n");
    return;
  }
  m_pSprites->RemoveChild(pChild);
}

IXResourceInstance* MenuBox::pResource() const { return m_pSprites.Get(); }

// ---- Rebuild -----------------------------------------------------------------

void MenuBox::UpdateFrames(unsigned int) {
  // The bits are left standing when there is no sprite set, so values recorded early are applied
  // once one exists.
  if (!m_pSprites || !m_uDirty) return;
  // The overlay comes first because it may raise kDirtyVisibility, which the next step then
  // handles in the same pass. It reads the matrix before the position step below; after a move,
  // LogicUpdate sees the new offset next time and raises the bit again.
  if (m_uDirty & kDirtyOverlay) {
    UpdateOverlay();
    m_uDirty &= ~kDirtyOverlay;
  }
  if (m_uDirty & kDirtyVisibility) {
    if (uint8_t* v = m_pSprites->EditSpriteVisibilities()) {
      v[kSpriteDarkBackground] = m_bVisible && m_bDarkBackground ? 1 : 0;
      for (uint32_t i = 0; i < 9; ++i) {
        // The normal frame stays visible under a highlight; highlighting adds nine sprites and
        // replaces none.
        v[kSpriteHighlightFirst + i] = m_bVisible && IsHighlighted() ? 1 : 0;
        v[kSpriteNormalFirst + i] = m_bVisible ? 1 : 0;
      }
      v[kSpriteOverlay] = m_bVisible && m_bOverlayShown ? 1 : 0;
      v[kSpriteBall] = m_bVisible && m_bShowBall ? 1 : 0;
    }
    m_uDirty &= ~kDirtyVisibility;
    // kDirtyPulse has no step of its own. It keeps m_uDirty non-zero so that LogicUpdate goes on
    // calling here while the box pulses. When the highlight goes, the bit is cleared and the same
    // pass resets the scale at the end.
    if ((m_uStyle & (kStyleHighlighted | kStylePulse)) == (kStyleHighlighted | kStylePulse))
      m_uDirty |= kDirtyPulse;
    else
      m_uDirty &= ~kDirtyPulse;
  }
  if (m_uDirty & kDirtyColour) {
    if (XColor4ub* c = m_pSprites->EditSpriteColors()) {
      const uint8_t a = m_bDisplay ? m_Colour.a : 0;
      const XColor4ub tint = {m_Colour.r, m_Colour.g, m_Colour.b, a};
      for (uint32_t i = kSpriteHighlightFirst; i < kSpriteOverlay; ++i) c[i] = tint;
      c[kSpriteBall] = tint;
      // The overlay shows only over a fully opaque box. At alpha 254 or less, or with the display
      // flag off, its alpha is 0, while its red, green and blue keep their initial values.
      c[kSpriteOverlay].a = a == 255 ? kvOverlayColour.a : 0;
      c[kSpriteDarkBackground] = kDarkBackgroundColour;
    }
    m_uDirty &= ~kDirtyColour;
  }
  if (m_uDirty & kDirtyScene) {
    // Only a move to another scene: taking the sprites out of their own
    // scene and putting them back would put them last in it, over the rows
    // and texts made in it since (a list box's rows, made as its screen
    // starts, would be drawn under the box's panel).
    if (m_pSprites->GetSceneIndex() != m_nScene) m_pSprites->SetSceneIndex(m_nScene);
    m_uDirty &= ~kDirtyScene;
  }
  if (m_uDirty & kDirtyLayout) {
    // The highlight frame shares the normal frame's centre, so the margin counts twice: a 100 by
    // 50 box gets a 108 by 58 highlight.
    const float W = m_fWidth + 2.0f * kHighlightMargin;
    const float H = m_fHeight + 2.0f * kHighlightMargin;
    XCoord3f* pPositions = m_pSprites->EditSpritePositions();
    if (XVector2f* pSizes = m_pSprites->EditSpriteSizes(); pSizes && pPositions) {
      pSizes[kSpriteDarkBackground] = {500.0f, 500.0f};
      pPositions[kSpriteDarkBackground] = {0.0f, 0.0f, 0.0f};
    }
    // The ball's size and travel depend on the box's size, so a new layout places it again even if
    // its position value is unchanged.
    PlaceBall();
    LayoutNineSlice(kSpriteHighlightFirst, W, H, kfMinimumHighLightWidth[m_eBoxType]);
    LayoutNineSlice(kSpriteNormalFirst, m_fWidth, m_fHeight, kfMinimumWidth[m_eBoxType]);
    m_uDirty &= ~kDirtyLayout;
  }
  if (m_uDirty & kDirtyBallPosition) {
    PlaceBall();
    m_uDirty &= ~kDirtyBallPosition;
  }
  if (m_uDirty & kDirtyPosition) {
    m_pSprites->SetPosition(m_vPosition, false);
    m_uDirty &= ~kDirtyPosition;
  }
  if ((m_uStyle & (kStyleHighlighted | kStylePulse)) == (kStyleHighlighted | kStylePulse)) {
    // The quotient in single precision, the cosine and product in double.
    const float phase = (float)m_uTime / 275.0f;
    const double wave = std::cos((double)phase);
    // The growth is 4 units in width and 3 in height at most, whatever the size: a 100 by 50 box
    // peaks at scales 1.04 and 1.06. The absolute value below keeps the box from shrinking under
    // its own size and halves the cosine's period, to about 864 ms.
    const float growX = (m_fWidth + 4.0f) / m_fWidth - 1.0f;
    const float growY = (m_fHeight + 3.0f) / m_fHeight - 1.0f;
    const XVector3 scale = {(float)(1.0 + std::fabs((double)growX * wave)),
                            (float)(1.0 + std::fabs((double)growY * wave)), 0.0f};
    m_pSprites->SetScale(scale, false);
  } else {
    m_pSprites->SetScale(XVector3{1.0f, 1.0f, 0.0f}, false);
  }
}

void MenuBox::PlaceBall() {
  if (!m_pSprites) return;
  XCoord3f* pPositions = m_pSprites->EditSpritePositions();
  XVector2f* pSizes = m_pSprites->EditSpriteSizes();
  if (!pPositions || !pSizes) return;
  const float W = m_fWidth + 2.0f * kHighlightMargin;
  const float H = m_fHeight + 2.0f * kHighlightMargin;
  // Sprite sizes are half extents, so the ball is 90 percent as wide as the highlight frame. For a
  // 20 by 100 box W is 28, H is 108 and g is 12.6; the ball's centre runs from y 41.4 at position
  // 0 to -41.4 at position 1.
  const float g = 0.45f * W;
  pSizes[kSpriteBall] = {g, g};
  pPositions[kSpriteBall] = {0.0f, H / 2.0f - g - (H - 2.0f * g) * m_fBallPosition, 0.0f};
}

// Works in the box's own coordinates, centred on 0 with y upwards. Corners keep their proportions,
// edges stretch along one axis and the centre along both. The caller must have checked that the
// sprite set exists.
void MenuBox::LayoutNineSlice(uint32_t first, float Wr, float Hr, float minimum) {
  XCoord3f* pPositions = m_pSprites->EditSpritePositions();
  XVector2f* pSizes = m_pSprites->EditSpriteSizes();
  if (!pPositions || !pSizes) return;
  const TexelRect* t = &kTables.vSpritePosSize[m_eBoxType][first];
  const Mirror* m = &kTables.kMirrorSprite[m_eBoxType][first];

  // The scale shrinks only when the box is too small for its corners. Type 0's normal frame at
  // width 200 keeps 0.4; at 21.4 it gets 21.4 / 107 = 0.2, which makes each corner 10.6 wide and
  // leaves 0.2 for the middle.
  float u = kfDefaultAdjuster[m_eBoxType];
  if (minimum > Wr) u = std::min(u, Wr / minimum);
  if (minimum > Hr) u = std::min(u, Hr / minimum);

  // Corners.
  const float a = u * t[0].w / 2.0f, b = u * t[0].h / 2.0f;
  const float c = u * t[2].w / 2.0f, d = u * t[2].h / 2.0f;
  const float e = u * t[6].w / 2.0f, f = u * t[6].h / 2.0f;
  const float g = u * t[8].w / 2.0f, h = u * t[8].h / 2.0f;
  // Edges across their fixed side.
  const float j = u * t[1].h / 2.0f, k = u * t[7].h / 2.0f;
  const float p = u * t[3].w / 2.0f, q = u * t[5].w / 2.0f;
  // The stretched parts.
  const float topW = (Wr - 2.0f * a - 2.0f * c) / 2.0f;
  const float bottomW = (Wr - 2.0f * e - 2.0f * g) / 2.0f;
  const float leftH = (Hr - 2.0f * b - 2.0f * f) / 2.0f;
  const float rightH = (Hr - 2.0f * d - 2.0f * h) / 2.0f;
  const float centreW = (Wr - 2.0f * p - 2.0f * q) / 2.0f;
  const float centreH = (Hr - 2.0f * j - 2.0f * k) / 2.0f;

  // Each place is a slice's centre, found by stepping in from an edge by full neighbours and then
  // half of itself. At width 200 and scale 0.4, type 0's normal top left corner sits at -100 +
  // 10.6 = -89.4, and the top edge at -100 + 21.2 + 78.8 = 0.
  const float L = -Wr / 2.0f, R = Wr / 2.0f, T = Hr / 2.0f, B = -Hr / 2.0f;
  const XCoord3f places[9] = {
      {L + a, T - b, 0.0f},
      {L + 2.0f * a + topW, T - j, 0.0f},
      {R - c, T - d, 0.0f},
      {L + p, T - 2.0f * b - leftH, 0.0f},
      {L + 2.0f * p + centreW, T - 2.0f * j - centreH, 0.0f},
      {R - q, T - 2.0f * d - rightH, 0.0f},
      {L + e, B + f, 0.0f},
      {L + 2.0f * e + bottomW, B + k, 0.0f},
      {R - g, B + h, 0.0f},
  };
  const XVector2f halves[9] = {{a, b},      {topW, j}, {c, d},       {p, leftH}, {centreW, centreH},
                               {q, rightH}, {e, f},    {bottomW, k}, {g, h}};
  for (uint32_t i = 0; i < 9; ++i) {
    pPositions[first + i] = places[i];
    // The centre takes no mirror factor.
    const Mirror mirror = i == 4 ? Mirror{1.0f, 1.0f} : m[i];
    // A negative half extent draws the slice flipped, which is how one corner of the texture
    // serves several corners of the frame.
    pSizes[first + i] = {halves[i].x * mirror.x, halves[i].y * mirror.y};
  }
}

void MenuBox::OverlayOff() {
  // Raises the bit only on a real change, so a box without an overlay causes no visibility rebuild
  // each time it is checked.
  if (m_bOverlayShown) m_uDirty |= kDirtyVisibility;
  m_bOverlayShown = false;
}

void MenuBox::UpdateOverlay() {
  if (!m_pSprites) return;
  if (m_eBoxType != kBoxType_Window) {
    OverlayOff();
    return;
  }
  // The inner area stops 8 units short of the sides and 5 short of the top and bottom, which keeps
  // the overlay off the border. Windows narrower than 18 or lower than 12 get none, as hw or hh
  // falls below 1.
  const float hw = m_fWidth / 2.0f - 8.0f;
  const float hh = m_fHeight / 2.0f - 5.0f;
  XMatrix43 world;
  XVector3 t = XVector3::Zero;
  if (m_pSprites->GetAccumulatedMatrix(world) >= 0) t = world.GetTranslation();
  // The square's centre as seen from the box. Only the translation is taken out, so a scale on the
  // box or its parents does not enter the clipping.
  const float dx = c_vOverlayPosition.x - t.x;
  const float dy = c_vOverlayPosition.y - t.y;
  // These two repeat c_vOverlaySize as plain numbers, so a change to that constant has to be made
  // here too.
  const float half = 105.0f;
  const float side = 210.0f;
  if (-hw > dx + half || dx - half > hw || dy - half > hh || -hh > dy + half || c_vOverlaySize.x == 0.0f ||
      c_vOverlaySize.y == 0.0f || hw < 1.0f || hh < 1.0f) {
    OverlayOff();
    return;
  }
  // Clips the square to the inner area. A 300 by 200 box at (240, 150) has hw 142, hh 95, dx 100
  // and dy 0: left stays at -5, right becomes 142, and bottom and top become -95 and 95. The
  // sprite's centre is then (68.5, 0) and its half extents 73.5 by 95.
  float left = dx - half, fu = 0.0f;
  if (left <= -hw) {
    fu = (-hw - left) / side;
    left = -hw;
  }
  float bottom = dy - half, fv = 0.0f;
  if (bottom <= -hh) {
    // The share of the square cut off below, 10 / 210 in that example; it moves the texture frame
    // up by the same share so that the picture stays fixed in the world.
    fv = (-hh - bottom) / side;
    bottom = -hh;
  }
  const float right = std::min(dx + half, hw);
  const float top = std::min(dy + half, hh);
  // The test above lets a square through that just touches the inner area; it would leave a sprite
  // of no width or height.
  if (right - left == 0.0f || top - bottom == 0.0f) {
    OverlayOff();
    return;
  }
  if (!m_bOverlayShown) m_uDirty |= kDirtyVisibility;
  m_bOverlayShown = true;

  XCoord3f* pPositions = m_pSprites->EditSpritePositions();
  XVector2f* pSizes = m_pSprites->EditSpriteSizes();
  XCoord2f* pFramePositions = m_pSprites->EditFramePositions();
  XVector2f* pFrameSizes = m_pSprites->EditFrameSizes();
  if (!pPositions || !pSizes || !pFramePositions || !pFrameSizes) return;
  pPositions[kSpriteOverlay] = {(left + right) / 2.0f, (bottom + top) / 2.0f, 0.0f};
  pSizes[kSpriteOverlay] = {(right - left) / 2.0f, (top - bottom) / 2.0f};
  const TexelRect& r = kTables.vSpritePosSize[m_eBoxType][kSpriteOverlay];
  pFrameSizes[kSpriteOverlay] = {(right - left) / side * r.w / kTextureSize,
                                 (top - bottom) / side * r.h / kTextureSize};
  pFramePositions[kSpriteOverlay] = {(fu * r.w + r.x) / kTextureSize,
                                     (kTextureSize - (r.y - fv * r.h) - r.h) / kTextureSize};
}
