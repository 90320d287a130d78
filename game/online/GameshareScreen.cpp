/*
 * Steps through three fixed pages of text and pictures, then asks the game flow for another state.
 * The tables at the top hold the layout: Initialize fills the sprite set from them once with its
 * sprites hidden, and DisplayScreen then picks a page's picture, paragraphs and sprite visibility.
 * CreateText splits a paragraph with Wrap, which measures through Measure, and hands back the
 * height it reached so that the next paragraph starts below it. LogicUpdate counts updates and
 * turns the pages, but page 1 appears only because Initialize displays it.
 */
#include "online/GameshareScreen.h"

#include "XBase/XLogContext.h"
#include "XBase/XTextStream.h"
#include "Xrm/GRM.h"
#include "Xrm/XSpriteSetInstance.h"
#include "Xrm/XTextInstance.h"
#include "base/PlobsVAZUnit.h"
#include "flow/GameFlowService.h"
#include "frontend/TextMan.h"

ZYM_DEFINE_CLASS_FULL(GameshareScreen, XEntityClass, BaseEntity, PlobsVAZ, kCategory_Entity, 0, nullptr, 0x3C7E29A1,
                      0x5D80, 0x4E3B, 0xA247, 0x68F0B1C93D5E);
ZYM_INTERFACE_MAP(GameshareScreen, ZYM_INTERFACE(IXSerializable));

GameshareScreen* GameshareScreen::c_pTheInstance = nullptr;

namespace {

struct Frame {
  float w, h, x, y;
};
// Fractions of the picture: size, then the top-left corner.
const Frame l_frames[5] = {{0.484375f, 0.4296875f, 0.0f, 0.609375f},
                           {0.25f, 0.3125f, 0.484375f, 0.6875f},
                           {0.234375f, 0.2109375f, 0.7578125f, 0.796875f},
                           {0.203125f, 0.2109375f, 0.7578125f, 0.5859375f},
                           {0.875f, 0.5703125f, 0.0f, 0.0f}};
struct Sprite {
  uint8_t frame;
  float w, h, x, y;
};
// Entries 4 to 6 share frame 2 and are the bullets; DisplayScreen overwrites their zero positions
// for the paragraphs that name them. Entries 0 to 3 stay where this table puts them.
const Sprite l_sprites[7] = {{0, 31.0f, 27.5f, 420.0f, 240.0f}, {1, 16.0f, 20.0f, 40.0f, 30.0f},
                             {3, 13.0f, 13.5f, 440.0f, 20.0f},  {4, 56.0f, 36.5f, 450.0f, 210.0f},
                             {2, 15.0f, 13.5f, 0.0f, 0.0f},     {2, 15.0f, 13.5f, 0.0f, 0.0f},
                             {2, 15.0f, 13.5f, 0.0f, 0.0f}};

struct Paragraph {
  const char* key;
  float x;
  float width;
  int32_t bullet;  // the bullet sprite put before it, -1 none
};
struct Page {
  const char* background;
  float startY;
  Paragraph paragraphs[3];
  // One flag for each entry of l_sprites, in the same order. A paragraph's bullet shows only if
  // its flag is set here too: the first page names bullets 4 and 5 and leaves 6 false.
  bool visible[7];
};
const Page l_pages[3] = {
    {"GameShare01",
     240.0f,
     {{"FEText.GS.Line1", 40.0f, 450.0f, -1},
      {"FEText.GS.Line2", 60.0f, 400.0f, 4},
      {"FEText.GS.Line3", 60.0f, 400.0f, 5}},
     {false, true, true, true, true, true, false}},
    {"GameShare02",
     240.0f,
     {{"FEText.GS.Line4", 60.0f, 400.0f, 4},
      {"FEText.GS.Line5", 60.0f, 400.0f, 5},
      {"FEText.GS.Line6", 60.0f, 400.0f, 6}},
     {false, true, true, true, true, true, true}},
    {"GameShare03",
     200.0f,
     {{"FEText.GS.Line7", 60.0f, 400.0f, 4},
      {"FEText.GS.Line8", 60.0f, 400.0f, 5},
      {"FEText.GS.Line9", 80.0f, 400.0f, -1}},
     {true, false, true, false, true, true, false}},
};

}  // namespace

GameshareScreen::GameshareScreen() { c_pTheInstance = this; }

GameshareScreen::~GameshareScreen() {
  // If a newer screen has registered itself meanwhile, its pointer must survive the destruction of
  // this one.
  if (c_pTheInstance == this) c_pTheInstance = nullptr;
}

void GameshareScreen::ProcessInput(uint32_t, uint32_t, uint32_t) {}

void GameshareScreen::CleanUp() {}

void GameshareScreen::Initialize() {
  ZymPtr<IXResourceInstance> pInstance;
  // The type is checked before the static_cast below, which would not detect a resource of another
  // kind.
  if (GRM::CreateInstance("GameSharebits", pInstance, kSpriteScene, false) == ZYM_OK && pInstance &&
      pInstance->GetResourceType() == kResourceDescriptorType_SpriteSet) {
    m_pSprites = ZymPtr<XSpriteSetInstance>(static_cast<XSpriteSetInstance*>(pInstance.Get()));
    // The counts 5 and 7 must match l_frames and l_sprites, because the loops index those tables
    // with the same bounds.
    m_pSprites->SetNumFrames(5);
    XCoord2f* pPositions = m_pSprites->EditFramePositions();
    XVector2f* pSizes = m_pSprites->EditFrameSizes();
    for (uint32_t i = 0; i < 5 && pPositions && pSizes; ++i) {
      pSizes[i] = XVector2f{l_frames[i].w, l_frames[i].h};
      pPositions[i] = XCoord2f{l_frames[i].x, l_frames[i].y};
    }
    m_pSprites->SetNumSprites(7);
    uint8_t* pFrames = m_pSprites->EditSpriteFrames();
    XCoord3f* pAt = m_pSprites->EditSpritePositions();
    uint8_t* pVisible = m_pSprites->EditSpriteVisibilities();
    XVector2f* pSpriteSizes = m_pSprites->EditSpriteSizes();
    for (uint32_t i = 0; i < 7 && pFrames && pAt && pVisible && pSpriteSizes; ++i) {
      pFrames[i] = l_sprites[i].frame;
      pAt[i] = XCoord3f{l_sprites[i].x, l_sprites[i].y, 0.0f};
      pSpriteSizes[i] = XVector2f{l_sprites[i].w, l_sprites[i].h};
      pVisible[i] = 0;
    }
  } else {
    g_PlobsVAZ_LogContext.Warning().PrintF("GameshareScreen: the sprite set \"GameSharebits\" did not load\n");
  }
  m_page = 1;
  DisplayScreen(m_page);
}

int32_t GameshareScreen::LogicUpdate(uint32_t) {
  // The 455th update gets past this test, so with three pages the state change is requested on
  // update 1365.
  if (++m_timer <= kPageUpdates - 1) return 16;
  if (m_page < 3) {
    DisplayScreen(++m_page);
  } else {
    // m_page stays at 3 and the timer restarts, so a screen that is still running asks again after
    // another 455 updates.
    GameFlowService::Instance().ChangeStateRequest(1);
  }
  m_timer = 0;
  return 16;
}

std::vector<std::string> GameshareScreen::Wrap(const std::string& text, float width,
                                               const std::function<float(const std::string&)>& measure) {
  // With 8 units a character and a width of 50, "one two three" measures 104. The blank at 7
  // leaves 56, too wide, and the one at 3 leaves 24, so "one" is cut off; "two three" (72) gives
  // "two", and "three" (40) fits as the last line.
  std::vector<std::string> lines;
  std::string rest = text;
  for (;;) {
    if (measure(rest) < width) break;
    // The last blank with a narrow enough line before it.
    size_t cut = std::string::npos;
    // A blank at index 0 is never a cut: it would yield an empty line, and at - 1 would wrap
    // around. Each cut therefore shortens the rest, which guarantees that the outer loop ends.
    for (size_t at = rest.rfind(' '); at != std::string::npos && at > 0; at = rest.rfind(' ', at - 1))
      if (measure(rest.substr(0, at)) < width) {
        cut = at;
        break;
      }
    if (cut == std::string::npos) break;
    lines.push_back(rest.substr(0, cut));
    rest = rest.substr(cut + 1);
  }
  lines.push_back(rest);
  return lines;
}

float GameshareScreen::Measure(const std::string& text) const {
  // The font's layout width at the texts' scale; without a font each
  // character counts half the scale.
  ZymPtr<IXResourceInstance> pProbe;
  if (GRM::CreateInstance("Font", pProbe, kTextScene, false) == ZYM_OK && pProbe)
    if (auto* pText = dynamic_cast<XTextInstance*>(pProbe.Get())) return pText->GetWidth(text.c_str(), nullptr) * 16.0f;
  // size() counts bytes, so a character encoded in several bytes counts as several here.
  return float(text.size()) * 8.0f;
}

void GameshareScreen::CreateText(const char* pText, float x, float& y, float width) {
  const std::vector<std::string> lines =
      Wrap(pText ? pText : "", width, [this](const std::string& s) { return Measure(s); });
  for (size_t i = 0; i < lines.size(); ++i) {
    // Only the lines after the first lower y, so the caller gets the height of the last line.
    // Three lines from 240 lie at 240, 224 and 208, and the next paragraph starts at 168 after the
    // gap of 40.
    if (i > 0) y -= kLineHeight;
    // Recorded before the limit and the font are checked, so m_lines can hold more entries than
    // m_textCount.
    m_lines.emplace_back(lines[i], y);
    if (m_textCount >= kMaxTexts) {
      g_PlobsVAZ_LogContext.Warning().PrintF("GameshareScreen: a page holds at most %u lines\n", kMaxTexts);
      continue;
    }
    ZymPtr<IXResourceInstance> pInstance;
    if (GRM::CreateInstance("Font", pInstance, kTextScene, false) != ZYM_OK || !pInstance) continue;
    if (auto* pFont = dynamic_cast<XTextInstance*>(pInstance.Get())) {
      pFont->SetJustification(kTextJustification_Left);
      pFont->SetColor(XColor4ub{180, 180, 180, 255});
      pFont->SetAsciiString(lines[i].c_str());
    }
    pInstance->SetPosition(XVector3{x, y, 0.0f}, false);
    pInstance->SetScale(XVector3{16.0f, 16.0f, 16.0f}, false);
    pInstance->SetVisibility(true);
    m_texts[m_textCount++] = pInstance;
  }
}

void GameshareScreen::DisplayScreen(uint32_t page) {
  for (ZymPtr<IXResourceInstance>& p : m_texts) p = nullptr;
  m_textCount = 0;
  m_lines.clear();
  // A number out of range leaves the picture, the sprites and the timer as they were.
  if (page < 1 || page > 3) return;
  const Page& layout = l_pages[page - 1];
  m_pBackground = nullptr;
  if (GRM::CreateInstance(layout.background, m_pBackground, kTextScene, false) != ZYM_OK)
    g_PlobsVAZ_LogContext.Warning().PrintF("GameshareScreen: the picture \"%s\" did not load\n", layout.background);
  XCoord3f* pAt = m_pSprites ? m_pSprites->EditSpritePositions() : nullptr;
  uint8_t* pVisible = m_pSprites ? m_pSprites->EditSpriteVisibilities() : nullptr;
  float y = layout.startY;
  for (uint32_t i = 0; i < 3; ++i) {
    const Paragraph& paragraph = layout.paragraphs[i];
    if (i > 0) y -= kParagraphGap;
    // The bullet is placed before CreateText runs, because wrapping lowers y and the bullet
    // belongs beside the paragraph's first line.
    if (paragraph.bullet >= 0 && pAt) pAt[paragraph.bullet] = XCoord3f{40.0f, y, 0.0f};
    CreateText(TextMan::GetText(paragraph.key).c_str(), paragraph.x, y, paragraph.width);
  }
  for (uint32_t i = 0; i < 7 && pVisible; ++i) pVisible[i] = layout.visible[i] ? 1 : 0;
  if (m_pBackground) {
    m_pBackground->SetPosition(XVector3{240.0f, 136.0f, 0.0f}, false);
    m_pBackground->SetScale(XVector3{240.0f, 136.0f, 0.0f}, false);
    m_pBackground->SetVisibility(true);
  }
  m_timer = 0;
}
