/*
 * Lays out the sprites of a frame or list decoration from a position and a size. Init picks the
 * sprite set by type and stores the values; Init and both setters end in Update, which works out
 * each row's pieces afresh from what is stored. Calling Update again with nothing changed
 * therefore writes the same layout.
 */
#include "widgets/WindowDecorator.h"

#include "landscape/LandscapeService.h"
#include "widgets/UIDecorHelper.h"

const XVector3 WindowDecorator::kvLeft = {-0.5f, 0.0f, 0.0f};
const XVector3 WindowDecorator::kvRight = {0.5f, 0.0f, 0.0f};
const XVector3 WindowDecorator::kvTop = {0.0f, 0.5f, 0.0f};
const XVector3 WindowDecorator::kvBottom = {0.0f, -0.5f, 0.0f};

void WindowDecorator::Init(uint32_t type, const XVector3& position, const XVector2f& size, uint32_t layer,
                           int32_t count) {
  // Read only here, so a changed theme colour shows after the next Init, not after SetSize or
  // SetPosition.
  m_Colour = LandscapeService::Instance().GetThemeColour();
  m_uType = type;
  m_nCount = count;
  m_vPosition = position;
  m_vSize = size;
  m_uLayer = layer;
  // Types without a set keep this null, which makes each later Update return at once.
  m_pSprites = nullptr;
  // A negative count makes no rows.
  const unsigned int rows = count > 0 ? static_cast<unsigned int>(count) : 0u;
  const unsigned char scene = static_cast<unsigned char>(layer);
  if (type == kType_Frame)
    m_pSprites = UIDecorHelper::CreateFrameSpriteset(scene, rows);
  else if (type == kType_List || type == kType_StackedList)
    m_pSprites = UIDecorHelper::CreateListSpriteset(scene, rows);
  Update();
}

void WindowDecorator::SetPosition(const XVector3& position) {
  m_vPosition = position;
  Update();
}

void WindowDecorator::SetSize(const XVector2f& size) {
  m_vSize = size;
  Update();
}

void WindowDecorator::Update() {
  if (!m_pSprites) return;
  const uint32_t total = m_pSprites->GetNumSprites();
  if (total == 0) return;
  XCoord3f* pPositions = m_pSprites->EditSpritePositions();
  XVector2f* pSizes = m_pSprites->EditSpriteSizes();
  XColor4ub* pColours = m_pSprites->EditSpriteColors();
  uint8_t* pVisibilities = m_pSprites->EditSpriteVisibilities();
  uint8_t* pFrames = m_pSprites->EditSpriteFrames();
  float* pOrientations = m_pSprites->EditSpriteOrientations();
  if (!pPositions || !pSizes || !pColours || !pVisibilities || !pFrames || !pOrientations) return;

  const bool bStacked = m_uType == kType_StackedList;
  const int32_t n = m_nCount;
  const float W = m_vSize.x;
  const float H = m_vSize.y;
  // Each stacked row gets an equal share of 0.535 of the height. With H = 200 and n = 2 the share
  // is 53.5 and the rows sit at y + 54.5 and y - 52.5, two shares apart. The n > 0 test avoids
  // dividing by zero.
  const float rowHeight = (bStacked && n > 0) ? H * 0.535f / float(n) : H;
  const float firstY = bStacked ? m_vPosition.y + float(n - 1) * rowHeight + 1.0f : m_vPosition.y;
  const XVector2f corner = UIDecorHelper::GetFrameTopLeftDimension();
  const float a = bStacked ? rowHeight / 2.0f : corner.x / 2.0f;
  const float b = bStacked ? rowHeight / 2.0f + 0.25f : corner.y / 2.0f + 0.25f;
  // A size acts as the reach to either side of a piece's centre: c runs 0.5 past the corner's
  // inner end, so the two overlap, while d stops exactly at it.
  const float c = rowHeight / 2.0f + 0.5f - b;
  const float d = W / 2.0f - a;
  // The centre is the last piece, so a row without it just stops after eight.
  const uint32_t perRow = m_uType == kType_List ? kNumRowSprites + 1 : kNumRowSprites;
  const uint32_t rows = n > 0 ? uint32_t(n) : 0u;
  const bool bSingle = n == 1;

  uint32_t s = 0;
  for (uint32_t row = 0; row < rows; ++row) {
    const float X = m_vPosition.x;
    const float Y = bStacked ? firstY - 2.0f * rowHeight * float(row) : firstY;
    // With three stacked rows, row 0 takes frames 0, 1 and 4 on top, row 1 takes 9 to 16, and row
    // 2 takes 2, 3 and 5 at the bottom.
    const bool bTopPlain = bSingle || (bStacked && row == 0);
    const bool bBottomPlain = bSingle || (bStacked && row + 1 == rows);
    struct Piece {
      float x, y, w, h;
      uint8_t frame;
    };
    const Piece pieces[kNumRowSprites + 1] = {
        {X - W / 2.0f, Y + rowHeight / 2.0f, a, b, uint8_t(bTopPlain ? 0 : 9)},
        {X + W / 2.0f, Y + rowHeight / 2.0f, a, b, uint8_t(bTopPlain ? 1 : 10)},
        {X - W / 2.0f, Y - rowHeight / 2.0f, a, b, uint8_t(bBottomPlain ? 2 : 11)},
        {X + W / 2.0f, Y - rowHeight / 2.0f, a, b, uint8_t(bBottomPlain ? 3 : 12)},
        {X, Y + rowHeight / 2.0f, d, b, uint8_t(bTopPlain ? 4 : 13)},
        {X, Y - rowHeight / 2.0f, d, b, uint8_t(bBottomPlain ? 5 : 14)},
        {X - W / 2.0f, Y, a, c, uint8_t(bSingle ? 6 : 15)},
        {X + W / 2.0f, Y, a, c, uint8_t(bSingle ? 7 : 16)},
        {X, Y, d, c, uint8_t(bSingle ? 8 : 17)},
    };
    for (uint32_t i = 0; i < perRow; ++i, ++s) {
      // The set was made for the rows; a smaller set ends the layout.
      if (s >= total) return;
      pPositions[s] = XCoord3f{pieces[i].x, pieces[i].y, m_vPosition.z};
      pSizes[s] = XVector2f{pieces[i].w, pieces[i].h};
      pColours[s] = m_Colour;
      pVisibilities[s] = 1;
      pFrames[s] = pieces[i].frame;
      pOrientations[s] = 0.0f;
    }
  }
}
