/*
 * Builds the small golf game behind the HUD element tests, steps elements by hand and reads back
 * what they show. SetUp creates the manager without initialising it, so a test that needs filled
 * slots does that itself. Elements from Make belong to m_Elements and are cleaned up and deleted
 * while the manager still exists.
 */
#include "GolfHudTestSupport.h"

#include "XS/XMultiPageSpriteSet.h"
#include "Xrm/XTextInstance.h"
#include "data/CommonGameData.h"
#include "data/SchemeData.h"
#include "engine/Xrm/XTextTestSupport.h"

namespace golfhudtest {

uint32_t ScoreCardGame::GetStrokes(uint32_t, uint32_t slot, uint32_t hole) {
  // The card number is ignored. With only {1, 4} set to 3, slot 1 on hole 4 gives 3 and other
  // pairs give 0; find leaves the map unchanged.
  auto it = m_Strokes.find({slot, hole});
  return it == m_Strokes.end() ? 0 : it->second;
}

void GolfHudFixture::SetUp() {
  hudtest::HudElementFixture::SetUp();
  // A fatal failure in the base SetUp only returns from that function, so it has to be checked
  // here.
  if (HasFatalFailure() || IsSkipped()) return;
  LoadSpriteSet("RuvaHud1");
  LoadSpriteSet("RuvaScoreText");
  // A font whose ASCII map sends every character to the glyph of its own
  // code.
  ZymPtr<XTextDescriptor> pFont = TextTest::Descriptor("Font", 0, 1.0f / 256.0f);
  uint16_t* pAscii = pFont->GetTextFont()->GetAsciiMap().Edit(128);
  for (uint16_t c = 0; c < 128; ++c) pAscii[c] = c;
  pFont->SetStoredSceneIndex(18);
  LoadBundle("bundles:/Font.bdl", {{"Font", pFont.Get()}});

  ZymPtr<SchemeData> pScheme = ZymCreate<SchemeData>();
  CommonGameData::SetScheme(pScheme.Get());
  const char* titles[2] = {"Ann", "Bob"};
  for (uint32_t i = 0; i < 2; ++i) {
    m_pTeams[i] = ZymCreate<TeamData>();
    m_pTeams[i]->SetNumPlobs(1);
    ASSERT_TRUE(m_pData->AppendGameSlot(m_pTeams[i].Get(), 0, titles[i]));
  }
  m_pHud = ZymCreate<HudMan2>();
}

void GolfHudFixture::TearDown() {
  for (BaseHud* p : m_Elements) {
    p->CleanUp();
    delete p;
  }
  m_Elements.clear();
  m_pHud = nullptr;
  for (ZymPtr<TeamData>& p : m_pTeams) p = nullptr;
  hudtest::HudElementFixture::TearDown();
}

void GolfHudFixture::Step(BaseHud& element, uint32_t elapsed) {
  element.m_uElapsedTime = elapsed;
  element.LogicUpdate();
}

void GolfHudFixture::StepUntil(BaseRuvaHudElement& element, uint32_t state, uint32_t limit) {
  // Takes no step if the state already holds. The default limit of 100 steps of 16 ms covers 1600
  // ms of element time.
  for (uint32_t i = 0; i < limit && element.GetState() != state; ++i) Step(element, 16);
  // A failure here leaves only this helper; the calling test runs on.
  ASSERT_EQ(state, element.GetState());
}

std::string GolfHudFixture::TextOf(IXResourceInstance* pText) {
  XTextInstance* p = dynamic_cast<XTextInstance*>(pText);
  // A marker keeps a missing text apart from an empty one.
  if (!p) return "<no text>";
  std::string s;
  // The cast gives back the character because the font maps codes 0 to 127 to themselves, so 'A'
  // is glyph 65.
  for (uint16_t c : p->GetGlyphCodes()) s.push_back((char)c);
  return s;
}

XColor4ub GolfHudFixture::ColourOf(IXResourceInstance* pText) {
  XTextInstance* p = dynamic_cast<XTextInstance*>(pText);
  // All zeros stands for no text, no sprite set or no colours; otherwise the first sprite's colour
  // speaks for the whole text.
  if (!p || !p->GetSpriteSet() || p->GetSpriteSet()->GetColor().GetCount() == 0) return XColor4ub{0, 0, 0, 0};
  return p->GetSpriteSet()->GetColor()[0];
}

XSpriteSetInstance* GolfHudFixture::Sprites(uint32_t set) {
  return HudMan2::c_pTheInstance ? HudMan2::c_pTheInstance->EditHUDSprites(set) : nullptr;
}

}  // namespace golfhudtest
