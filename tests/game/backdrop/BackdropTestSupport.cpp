/*
 * Builds the world the backdrop tests run in and gives them ways to look at the result. Set-up
 * puts game data, a quality level, wind and a task tree in place on top of the visuals fixture,
 * and tear-down takes them away again. The loaders build tiny textures in memory and register them
 * as bundles under the names the tests ask for, while stepping moves the game clock and runs the
 * tree once. A recorder notes which containers an action visits, and the free functions at the end
 * copy geometry out of strip sets for comparison.
 */
#include "game/backdrop/BackdropTestSupport.h"

#include <cstring>

#include "XS/XBlendModeGL.h"
#include "XS/XCoord3fSet.h"
#include "XS/XGroup.h"
#include "XS/XImage.h"
#include "XS/XOglTextureMap.h"
#include "XS/XShape.h"
#include "XS/XSpriteSet.h"
#include "XS/XTexCoord2fSet.h"
#include "XS/XTexFont.h"
#include "Xrm/XBitmapDescriptor.h"
#include "Xrm/XSpriteSetDescriptor.h"
#include "backdrop/BaseLava.h"
#include "backdrop/BaseWater.h"
#include "core/GameOptionFlags.h"
#include "data/CommonGameData.h"
#include "data/LandRefData.h"
#include "landscape/ThemeMan.h"
#include "tasks/ActivityMan.h"
#include "tasks/TaskMan.h"
#include "visuals/CustomDraw.h"

namespace backdroptest {

namespace {

// The action being recorded into.
RecordingAction* s_pRecording = nullptr;

// Fills every slot of the recorder's method table, so whatever kind of container is dispatched
// ends up here and is noted, in visiting order, instead of being handled.
int32_t Record(XActionBase*, XContainer* pContainer) {
  if (s_pRecording) s_pRecording->m_Dispatched.push_back(pContainer);
  return 0;
}

}  // namespace

// The action keeps a bare pointer into m_Methods, so the table must not be resized while the
// action is in use. The newest recorder takes over the recording.
RecordingAction::RecordingAction() : m_pAction(ZymCreate<XCullSortAction>()), m_Methods(1u << 16, &Record) {
  m_pAction->m_pMethodArray = m_Methods.data();
  s_pRecording = this;
}

RecordingAction::~RecordingAction() {
  // Destroying an older recorder must not silence a newer one that has taken its place.
  if (s_pRecording == this) s_pRecording = nullptr;
}

XActionBase* RecordingAction::Get() const { return m_pAction.Get(); }

void BackdropFixture::SetUp() {
  // The water's textures, and the ten splashes beside the test's meshes.
  static const ZymConfigVar s_pools[] = {{"GRM.MaxMeshes", "16"},
                                         {"GRM.MaxCustom", "8"},
                                         {"GRM.MaxSpriteSets", "8"},
                                         {"GRM.MaxBitmaps", "16"},
                                         {nullptr, nullptr}};
  // The table is static because only its address is kept, and it is set before the base set-up
  // runs.
  m_pPoolSettings = s_pools;
  VisualsFixture::SetUp();
  // A fatal assertion in the base only leaves that function, so the failure has to be checked
  // here.
  if (HasFatalFailure()) return;
  CustomDraw::RegisterResourceCallbacks(m_pGrm);
  LoadCustomDraw();
  m_pData = std::make_unique<CommonGameData>();
  ZymPtr<LandRefData> pLand = ZymCreate<LandRefData>();
  // A newly made water manager starts from this level; the theme change test expects 20 again.
  pLand->SetWaterLevel(20);
  CommonGameData::SetLandRefData(pLand.Get());
  CommonGameData::SetTheme(kThemeEngland);
  m_nSavedPerformance = g_eGraphicalPerformance;
  g_eGraphicalPerformance = 1;
  // The wave states outlive a single test, so they are zeroed to keep one test's waves out of the
  // next.
  BaseWater::GetWaveState() = BaseWater::WaveState{0.0f, 0.0f, 0.0f, 0.0f, 0.0f, false};
  BaseLava::GetWaveState() = BaseLava::WaveState{0.0f, 0.0f, 0.0f, false};
  m_pUseWind = std::make_unique<ScopedGameInterface<IPracticeRange>>(g_PracticeRange, &m_Wind);
  m_pRoot = ZymCreate<BaseManager>();
  m_pTaskMan->SetRootTask(m_pRoot.Get());
  // AddTask hangs tasks under m_pRoot, so the root has to exist by now.
  AddTask(ZymCreate<ActivityMan>());
}

void BackdropFixture::LoadSpriteSet(const char* pName) {
  ZymPtr<XImage> pImage(ZymCreate<XImage>());
  pImage->SetFormat(kImageFormat_A8R8G8B8);
  pImage->SetWidth(4);
  pImage->SetHeight(4);
  ASSERT_EQ(ZYM_OK, pImage->Initialize());
  // Initialize comes first, once format and size are set, because the pixel data is sized from
  // them.
  uint8_t* pData = pImage->GetData().Edit(pImage->GetData().GetCount());
  std::memset(pData, 0xFF, pImage->GetData().GetCount());
  ZymPtr<XOglTextureMap> pStage(ZymCreate<XOglTextureMap>());
  pStage->SetEnable(true);
  pStage->SetTexture(pImage.Get());
  ZymPtr<XTexFont> pFont(ZymCreate<XTexFont>());
  pFont->SetTextureStage(pStage.Get());
  ZymPtr<XSpriteSet> pGeometry(ZymCreate<XSpriteSet>());
  ZymPtr<XShape> pShape(ZymCreate<XShape>());
  pShape->SetShader(pFont.Get());
  pShape->SetGeometry(pGeometry.Get());
  ZymPtr<XGroup> pGroup(ZymCreate<XGroup>());
  pGroup->GetChildren().Append(pShape.Get());
  ZymPtr<XSpriteSetDescriptor> p(ZymCreate<XSpriteSetDescriptor>());
  p->SetResourceId(pName);
  p->SetSectionId(1);
  p->SetStoredSceneIndex(1);
  p->SetGroup(pGroup.Get());
  p->SetShape(pShape.Get());
  p->SetFrameGrid(1, 1, 4, 4, 1);
  LoadBundle((std::string("bundles:/") + pName + ".bdl").c_str(), {{pName, p.Get()}});
}

// Undoes the set-up roughly backwards: tasks die first, while the wind and game data they may use
// still exist.
void BackdropFixture::TearDown() {
  if (m_pTaskMan) m_pTaskMan->KillAll();
  m_pRoot = nullptr;
  m_pUseWind.reset();
  g_eGraphicalPerformance = m_nSavedPerformance;
  m_pData.reset();
  VisualsFixture::TearDown();
}

// The local pointer holds a reference, so a temporary one released during Initialize cannot
// destroy the task before the tree owns it.
void BackdropFixture::AddTask(TaskObject* pTask) {
  ZymPtr<TaskObject> hold(pTask);
  pTask->Initialize();
  m_pTaskMan->AddChild(m_pRoot.Get(), pTask);
}

// Sets the clock before processing, so tasks see the new time. The graphic clock is left alone; a
// test that draws sets it itself.
void BackdropFixture::Step() {
  m_uTime += 16;
  m_pTaskMan->m_uGameClock = m_uTime;
  m_pTaskMan->ProcessObjectAndChildren(m_pRoot.Get());
}

void BackdropFixture::LoadBitmap(const char* pName) {
  ZymPtr<XImage> pImage(ZymCreate<XImage>());
  pImage->SetName(XString(pName));
  pImage->SetFormat(kImageFormat_A8R8G8B8);
  pImage->SetWidth(2);
  pImage->SetHeight(2);
  ASSERT_EQ(ZYM_OK, pImage->Initialize());
  uint8_t* p = pImage->GetData().Edit(pImage->GetData().GetCount());
  // The four bytes of each pixel become 0x40, 0x70, 0xA0 and 0xD0, so all pixels match but their
  // channels differ.
  for (uint32_t i = 0; i < pImage->GetData().GetCount(); ++i) p[i] = (uint8_t)(0x40 + (i % 4) * 0x30);
  ZymPtr<XOglTextureMap> pStage(ZymCreate<XOglTextureMap>());
  pStage->SetEnable(true);
  pStage->SetTexture(pImage.Get());
  ZymPtr<XTexFont> pFont(ZymCreate<XTexFont>());
  pFont->GetCharCoords().Edit(1)[0] = {0.0f, 0.0f};
  pFont->GetCharSizes().Edit(1)[0] = {1.0f, 1.0f};
  pFont->SetTextureStage(pStage.Get());
  ZymPtr<XBitmapDescriptor> pBitmap(ZymCreate<XBitmapDescriptor>());
  pBitmap->SetResourceId(pName);
  pBitmap->SetSectionId(1);
  pBitmap->SetSpriteShader(pFont.Get());
  pBitmap->SetImageSize(2, 2);
  pBitmap->SetFrameGrid(1, 1, 2, 2, 1);
  pBitmap->SetStoredSceneIndex(4);
  const std::string bundle = std::string("bundles:/") + pName + ".bdl";
  LoadBundle(bundle.c_str(), {{pName, pBitmap.Get()}});
}

// The theme ends the name here, as in WaterTop1England, whereas the lava names begin with it.
void BackdropFixture::LoadWaterTextures(const char* pTheme) {
  for (const char* pKind : {"WaterBack", "WaterTop1", "WaterTop2"}) LoadBitmap((std::string(pKind) + pTheme).c_str());
}

void BackdropFixture::LoadLavaTextures(const char* pTheme) {
  for (const char* pKind : {"_LavaBase", "_LavaGradientTop"}) LoadBitmap((std::string(pTheme) + pKind).c_str());
}

// Returns a copy, so a test can keep it and compare after a later update. A missing set or
// coordinate node gives an empty vector.
std::vector<XCoord3f> Coords(XTriangleStripSet* pSet) {
  if (!pSet || !pSet->GetCoordSet()) return {};
  const ZymMF<XCoord3f>& coords = static_cast<XCoord3fSet*>(pSet->GetCoordSet())->GetCoord();
  return std::vector<XCoord3f>(coords.GetData(), coords.GetData() + coords.GetCount());
}

std::vector<XCoord2f> TexCoords(XTriangleStripSet* pSet) {
  if (!pSet || !pSet->GetTexCoordSet()) return {};
  const ZymMF<XCoord2f>& coords = static_cast<XTexCoord2fSet*>(pSet->GetTexCoordSet())->GetTexCoord();
  return std::vector<XCoord2f>(coords.GetData(), coords.GetData() + coords.GetCount());
}

// Comparing two readings shows whether the coordinates were edited in between, even if the values
// came out equal.
uint32_t CoordEdits(XTriangleStripSet* pSet) {
  if (!pSet || !pSet->GetCoordSet()) return 0;
  return static_cast<XCoord3fSet*>(pSet->GetCoordSet())->GetCoord().GetArray()->GetEditCounter();
}

}  // namespace backdroptest
