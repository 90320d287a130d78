/*
 * Builds the surroundings for the HUD element tests and lets them script and measure the logic
 * random stream. SetNextLogicWords writes the coming words into the generator's state, and
 * DrawsBetween replays a copy of an earlier state to count the draws since. The fixture seeds the
 * stream for every test, while MakePlobs and LoadFont run only on request.
 */
#include "ElementsTestSupport.h"

#include "XApp/SSRandom.h"
#include "creatures/Plob.h"
#include "creatures/PlobMan.h"
#include "data/SchemeData.h"
#include "engine/Xrm/XTextTestSupport.h"
#include "physics/CollisionMan.h"
#include "tasks/ActivityMan.h"

namespace elementstest {

XString StringTable::GetText(const char* pKey) {
  m_Asked.push_back(pKey);
  auto it = m_Texts.find(pKey);
  // An entry with empty text comes back empty; only a missing key comes back as itself.
  return XString(it == m_Texts.end() ? pKey : it->second.c_str());
}

int DrawsBetween(const XRandom::State_t& from, const XRandom::State_t& to, int limit) {
  XRandom walker;
  walker.GetState() = from;
  for (int n = 0; n <= limit; ++n) {
    const XRandom::State_t& s = walker.GetState();
    if (s.m_nIndex == to.m_nIndex && s.m_nBudget == to.m_nBudget && s.m_s[0] == to.m_s[0] && s.m_s[1] == to.m_s[1] &&
        s.m_s[2] == to.m_s[2] && s.m_s[3] == to.m_s[3])
      return n;
    walker.GetRandU();
  }
  return -1;
}

void SetNextLogicWords(const std::vector<uint32_t>& words) {
  ASSERT_LE(words.size(), 3u);
  XRandom::State_t& s = XApp::SSRGetLogicalState();
  // The next draws hand out words 2, 1 and 0 without stirring.
  s.m_nIndex = 3;
  s.m_nBudget = 64;
  // The words go in backwards because they are handed out from m_s[2] down: {a, b} puts a in
  // m_s[2] and b in m_s[1], while m_s[0] keeps its old word, which comes third.
  for (size_t i = 0; i < words.size(); ++i) s.m_s[2 - i] = words[i];
}

void ElementsFixture::SetUp() {
  VisualsFixture::SetUp();
  XApp::SSRCreateLogicalState(1);
}

void ElementsFixture::TearDown() {
  // Release runs against the order of MakePlobs, with the team outliving the data that was given
  // its raw pointer. m_pPlobs is null when a test made no creatures.
  if (m_pPlobs) {
    m_pPlobs->CleanUp();
    m_pPlobs = nullptr;
  }
  m_pCollisions = nullptr;
  m_pActivities = nullptr;
  m_pData.reset();
  m_pTeam = nullptr;
  VisualsFixture::TearDown();
}

void ElementsFixture::LoadFont() {
  // Loading trims 1/256 off the cells' heights: given back beforehand.
  ZymPtr<XTextDescriptor> pFont = TextTest::Descriptor("Font", 0, 1.0f / 256.0f);
  pFont->SetStoredSceneIndex(18);
  LoadBundle("bundles:/Font.bdl", {{"Font", pFont.Get()}});
}

void ElementsFixture::MakePlobs(const std::vector<std::string>& names) {
  LoadMesh("flimzo", {{"Base", 1.0f}});
  m_pData = std::make_unique<CommonGameData>();
  ZymPtr<SchemeData> pScheme = ZymCreate<SchemeData>();
  CommonGameData::SetScheme(pScheme.Get());
  m_pTeam = ZymCreate<TeamData>();
  m_pTeam->SetNumPlobs((uint32_t)names.size());
  ASSERT_TRUE(m_pData->AppendGameSlot(m_pTeam.Get(), 0, "T"));
  m_pData->CompleteFrontendToGameData();
  m_pActivities = ZymCreate<ActivityMan>();
  m_pActivities->Initialize();
  m_pCollisions = ZymCreate<CollisionMan>();
  m_pCollisions->Initialize();
  m_pPlobs = ZymCreate<PlobMan>();
  vistest::Logged([&] { m_pPlobs->Initialize(); });
  ASSERT_EQ(m_pPlobs->GetNumPlobs(), (uint32_t)names.size());
  // The count check above keeps i in range, and the names follow Initialize because they are
  // written into the creatures themselves.
  for (uint32_t i = 0; i < names.size(); ++i) m_pPlobs->GetPlob(i)->m_sPlobName.Set(names[i].c_str());
  vistest::Logged([&] { m_pPlobs->SetCurrentPlob(0); });
}

}  // namespace elementstest
