/*
 * Builds the small world the particle tests run in and the definitions they feed to it. Set-up
 * installs configuration values, starts the resource manager and passes it two archives written in
 * memory: string tables first, then a bundle with one bitmap and three particle resources. The
 * resources refer to scenes, callbacks and data by index into those tables, so the order of the
 * table entries and the indices given to the descriptor helpers must change together. The service
 * is born last and is the first thing teardown ends.
 */
#include "ParticleServiceTestSupport.h"

#include <cstring>
#include <regex>
#include <vector>

#include "XApp/TaskBirthMessage.h"
#include "XApp/TaskDeathMessage.h"
#include "XBase/IXObjectOutputStream.h"
#include "XBase/Vezed.h"
#include "XBase/XBinaryObjectOut.h"
#include "XBase/XMemoryStream.h"
#include "XBase/ZymConfig.h"
#include "XS/XGraphSet.h"
#include "XS/XGroup.h"
#include "XS/XOglTextureMap.h"
#include "XS/XShape.h"
#include "XS/XTexFont.h"
#include "Xrm/XBitmapDescriptor.h"
#include "Xrm/XBundleStringTables.h"
#include "Xrm/XCustomDescriptor.h"
#include "Xrm/XrmUnit.h"

namespace pxtest {

// Runs f with standard output captured and returns the text without its stamps, so "  120 | *
// Loaded" comes back as "Loaded". googletest allows one such capture at a time, so f must not
// reach Logged again, for instance through Archive or Create. Failure reports go to standard
// output too and would be swallowed, so checks belong after the call.
std::string Logged(const std::function<void()>& f) {
  testing::internal::CaptureStdout();
  f();
  static const std::regex stamp(" *[0-9]+ \\| (\\* )?");
  return std::regex_replace(testing::internal::GetCapturedStdout(), stamp, "");
}

namespace {

std::string Archive(IXSerializable* pRoot) {
  ZymPtr<IXMemoryMappedStream> pMemory(ZymCreateMemoryStream(false));
  ZymIfPtr<IXObjectOutputStream, &IID_IXObjectOutputStream> pWriter(ZymInternalCreateInstance(CLSID_XBinaryObjectOut));
  pWriter->AttachStream(pMemory);
  ZRESULT r = ZYM_E_FAIL;
  // The writer lists the objects it wrote on the log.
  Logged([&] { r = pWriter->WriteObject(pRoot, nullptr); });
  // EXPECT rather than ASSERT, because ASSERT needs a function returning void.
  EXPECT_EQ(ZYM_OK, r);
  uint32_t size = 0;
  // Seeking by 0 from the current position moves nothing and reports the position, which after
  // writing is the archive's length.
  pMemory->Seek(0, kXSeekCur, &size);
  XMemoryMappedFileData map;
  pMemory->GetMapData(&map);
  // Copies the bytes out, because the stream that provides the mapping is released on return. The
  // explicit size keeps zero bytes in the binary data.
  return std::string(static_cast<const char*>(map.m_pData), size);
}

// The pointers are borrowed: the caller keeps graph and name alive until BundleBytes returns.
struct Item {
  _GUID type;
  IXSerializable* pGraph;
  const char* pName;
};

std::string BundleBytes(const std::vector<Item>& items) {
  ZymPtr<XGraphSet> pSet(ZymCreate<XGraphSet>());
  for (const Item& item : items) pSet->AddItem(item.type, item.pGraph, item.pName);
  return Archive(pSet);
}

// Settings is installed as a plain function pointer and cannot carry state, so the table it
// returns is reached through this global.
const ZymConfigVar* g_pSettings = nullptr;
const ZymConfigVar* Settings(int) { return g_pSettings; }

// The graph of "Sparks": a group holding one shape, with bounds of its own
// so that the entity's bound placement shows.
int BuildParticleGraph(XCustomDescriptor* pDescriptor) {
  ZymPtr<XGroup> pGroup(ZymCreate<XGroup>());
  pGroup->SetBounds(XBoundSphere{1.0f, 2.0f, 3.0f, 4.0f});
  ZymPtr<XShape> pShape(ZymCreate<XShape>());
  pGroup->GetChildren().Append(pShape.Get());
  // The local pointers release their references on return; from here the descriptor has to keep
  // the group alive, and the group its shape.
  pDescriptor->SetCustomGraph(pGroup.Get());
  return 0;
}

// callback and data are positions in the tables SetUp writes, with -1 for none. Custom("Smoke", 1,
// 0) therefore names Create4x4Particle with the data string SparkSheet.
ZymPtr<XCustomDescriptor> Custom(const char* pName, int32_t callback, int32_t data) {
  ZymPtr<XCustomDescriptor> p(ZymCreate<XCustomDescriptor>());
  p->SetResourceId(pName);
  p->SetSectionId(1);
  p->SetFlags(XCustomDescriptor::kFlag_OwnCopy);
  p->SetStoredSceneIndex(0);
  p->SetInitCallbackIndex(callback);
  p->SetInitInstCallbackIndex(-1);
  p->SetCustomDataIndex(data);
  return p;
}

ZymPtr<XBitmapDescriptor> Bitmap(const char* pName) {
  ZymPtr<XTexFont> pFont(ZymCreate<XTexFont>());
  ZymPtr<XOglTextureMap> pMap(ZymCreate<XOglTextureMap>());
  pMap->SetEnable(true);
  ZymPtr<XImage> pImage = SolidImage(16, 16, 255, 255, 255, 255);
  pMap->SetTexture(pImage.Get());
  pFont->GetTextureStages().Append(pMap.Get());
  ZymPtr<XBitmapDescriptor> p(ZymCreate<XBitmapDescriptor>());
  p->SetResourceId(pName);
  p->SetSectionId(1);
  p->SetStoredSceneIndex(0);
  p->SetSpriteShader(pFont.Get());
  p->SetImageSize(16, 16);
  p->SetFrameGrid(1, 1, 16, 16, 1);
  return p;
}

}  // namespace

ZymPtr<XImage> SolidImage(uint16_t w, uint16_t h, uint8_t r, uint8_t g, uint8_t b, uint8_t a) {
  ZymPtr<XImage> pImage(ZymCreate<XImage>());
  pImage->SetWidth(w);
  pImage->SetHeight(h);
  pImage->SetMipLevels(1);
  pImage->SetFormat(kImageFormat_A8R8G8B8);
  // Size, mip levels and format have to be set before this call, as the loop below fills the data
  // array it leaves behind.
  EXPECT_EQ(ZYM_OK, pImage->Initialize());
  uint8_t* p = pImage->GetData().Edit(pImage->GetData().GetCount());
  const uint8_t rgba[4] = {r, g, b, a};
  // Four bytes for each pixel: 16 x 16 gives 1024 bytes and 256 copies. The i + 4 bound stops
  // before a trailing partial pixel, and an empty array is left alone.
  for (uint32_t i = 0; i + 4 <= pImage->GetData().GetCount(); i += 4) std::memcpy(p + i, rgba, 4);
  return pImage;
}

// An energy of 1 lasts a second, so a rate of 8 keeps about 8 particles alive and a limit of 16 is
// not reached. The resource name must be one from the bundle SetUp loads.
ZymPtr<XBasicEmitter> BasicDefinition(float rate, uint32_t maxParticles, float lifeSpan) {
  ZymPtr<XBasicEmitter> p(ZymCreate<XBasicEmitter>());
  p->SetName(XString("Test sparks"));
  p->SetGraphicalResource(XString("Sparks"));
  p->SetRate(rate);
  p->SetMaxParticles(maxParticles);
  p->SetLifeSpan(lifeSpan);
  p->SetInitialEnergy(1.0f);
  p->SetInitialSize(1.0f);
  p->SetInitialAlpha(1.0f);
  p->SetFinalSpeedFactor(1.0f);
  return p;
}

// The gap argument takes the place of a rate, which is left at its default.
ZymPtr<XMissileTrailEmitter> TrailDefinition(float gap, uint32_t maxParticles) {
  ZymPtr<XMissileTrailEmitter> p(ZymCreate<XMissileTrailEmitter>());
  p->SetName(XString("Test trail"));
  p->SetGraphicalResource(XString("Sparks"));
  p->SetMaxParticles(maxParticles);
  p->SetLifeSpan(-1.0f);
  p->SetInitialEnergy(10.0f);
  p->SetInitialSize(1.0f);
  p->SetInitialAlpha(1.0f);
  p->SetEmitterUsesWorldSpace(true);
  p->SetMaxParticleGap(gap);
  return p;
}

// At 8 births per second a limit of 16 takes about two seconds to fill. Initial and final alpha
// are both 1.
ZymPtr<XSnowEmitter> SnowDefinition(uint32_t maxParticles) {
  ZymPtr<XSnowEmitter> p(ZymCreate<XSnowEmitter>());
  p->SetName(XString("Test snow"));
  p->SetGraphicalResource(XString("Sparks"));
  p->SetMaxParticles(maxParticles);
  p->SetLifeSpan(-1.0f);
  p->SetRate(8.0f);
  p->SetInitialEnergy(100.0f);
  p->SetInitialSize(1.0f);
  p->SetInitialAlpha(1.0f);
  p->SetFinalAlpha(1.0f);
  p->SetFadeOutEnergy(1.0f);
  p->SetFinalSizeFactor(1.0f);
  p->SetMaxEmitterRadius(100.0f);
  p->SetMinEmitterRadius(10.0f);
  p->SetHeightAboveCamera(20.0f);
  p->SetDisturbIntervalEnergy(1000.0f);
  return p;
}

BaseEmitterState* StateOf(XEmitterEntity* pEntity) { return GetEmitterState(pEntity->GetEmitter()); }

void ServiceFixture::SetUp() {
  // Static, so that the table stays valid after SetUp returns; the null pair ends it. The first
  // value is filled in again on each run from m_pMaxCustom, so a test wanting another limit must
  // set that member before this point.
  static ZymConfigVar s_settings[] = {{"GRM.MaxCustom", nullptr}, {"GRM.MaxBitmaps", "8"}, {nullptr, nullptr}};
  s_settings[0].m_pValue = m_pMaxCustom;
  g_pSettings = s_settings;
  ZymSetConfigVarsOverride(&Settings);
  Logged([&] { m_pGrm = ZymGetGrm(); });
  ASSERT_NE(nullptr, m_pGrm);
  m_pCullSort = ZymCreate<XCullSortAction>();
  ASSERT_EQ(ZYM_OK, m_pGrm->Initialise(m_pCullSort.Get()));

  ZymPtr<XBundleStringTables> pTables(ZymCreate<XBundleStringTables>());
  XString* pScenes = pTables->GetSceneNames().Edit(1);
  pScenes[0] = "kSceneFx";
  // Positions here are the callback indices given to Custom below: 0 for Sparks, 1 for Smoke, 2
  // for Glow.
  XString* pCallbacks = pTables->GetCallbackFunctions().Edit(3);
  pCallbacks[0] = "BuildParticleGraph";
  pCallbacks[1] = "Create4x4Particle";
  pCallbacks[2] = "Create1x1AdditiveParticle";
  XString* pData = pTables->GetCustomData().Edit(1);
  pData[0] = "SparkSheet";
  XString* pBundles = pTables->GetBundleNames().Edit(1);
  pBundles[0] = "bundles:/Particles.bdl";
  std::string tables = BundleBytes({{GUID_BundleStringTables, pTables.Get(), "Strings"}});
  ZRESULT r = ZYM_E_FAIL;
  Logged([&] {
    r = m_pGrm->LoadStringTables("BundleStrings.zym", reinterpret_cast<uint8_t*>(tables.data()),
                                 (uint32_t)tables.size());
  });
  ASSERT_EQ(ZYM_OK, r);
  ASSERT_EQ(ZYM_OK, m_pGrm->RegisterScene("kSceneFx", kFxScene));
  // The name must match its entry in the callback table, and registration has to come before
  // LoadBundle, which runs these functions.
  ASSERT_EQ(ZYM_OK, m_pGrm->RegisterCustomInitCallback("BuildParticleGraph", &BuildParticleGraph));
  ASSERT_EQ(ZYM_OK, m_pGrm->RegisterCustomInitCallback("Create4x4Particle", &ParticleService::Create4x4CustomResource));
  ASSERT_EQ(ZYM_OK, m_pGrm->RegisterCustomInitCallback("Create1x1AdditiveParticle",
                                                       &ParticleService::Create1x1AdditiveCustomResource));

  // The bitmap comes first: the particle resources' callbacks instance it
  // while the bundle loads.
  ZymPtr<XBitmapDescriptor> pSheet = Bitmap("SparkSheet");
  ZymPtr<XCustomDescriptor> pSparks = Custom("Sparks", 0, -1);
  ZymPtr<XCustomDescriptor> pSmoke = Custom("Smoke", 1, 0);
  ZymPtr<XCustomDescriptor> pGlow = Custom("Glow", 2, 0);
  std::string bundle = BundleBytes({{GUID_GraphicalResource, pSheet.Get(), "SparkSheet"},
                                    {GUID_GraphicalResource, pSparks.Get(), "Sparks"},
                                    {GUID_GraphicalResource, pSmoke.Get(), "Smoke"},
                                    {GUID_GraphicalResource, pGlow.Get(), "Glow"}});
  std::string log = Logged([&] {
    r = m_pGrm->LoadBundle("bundles:/Particles.bdl", reinterpret_cast<uint8_t*>(bundle.data()),
                           (uint32_t)bundle.size());
  });
  ASSERT_EQ(ZYM_OK, r) << log;

  m_pService = ZymCreate<ParticleService>();
  ASSERT_NE(nullptr, m_pService.Get());
  TaskBirthMessage birth(7);
  ASSERT_EQ(ZYM_OK, m_pService->HandleMessage(&birth));
}

void ServiceFixture::TearDown() {
  // Null when a test has ended the service itself, or when a failed assertion stopped SetUp early;
  // googletest runs TearDown in both cases.
  if (m_pService) {
    TaskDeathMessage death;
    EXPECT_EQ(ZYM_OK, m_pService->HandleMessage(&death));
  }
  m_pService = nullptr;
  EXPECT_EQ(nullptr, ParticleService::GetInstance());
  // Drops the manager so that the next test's SetUp starts with a fresh one and its own limits.
  Logged([] { ZymGetVezed()->FlushSingleton(CLSID_XGraphicalResourceManager); });
  // The override is removed before the table pointer is cleared, so Settings is not left installed
  // with a null table to return.
  ZymSetConfigVarsOverride(nullptr);
  g_pSettings = nullptr;
  // Released after the manager that was initialised with it.
  m_pCullSort = nullptr;
}

ZymPtr<XEmitterEntity> ServiceFixture::Create(const XContainer* pDefinition, XContainer* pSecondary,
                                              XContainer* pDeath) {
  ZymPtr<XEmitterEntity> p;
  // The log is dropped here, so a test that wants to read it calls CreateEmitter directly.
  Logged([&] { p = m_pService->CreateEmitter(pDefinition, pSecondary, pDeath, kFxScene); });
  return p;
}

}  // namespace pxtest
