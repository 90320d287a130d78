/*
 * Starts the engine once per program and gives each test its own resource manager, string tables,
 * scenes and task manager, with an optional renderer on top. Test resources are built as live
 * object graphs, written to bytes by the binary archive writer, and handed to the resource manager
 * as bundles. The string tables loaded in SetUp fix the scene and callback indices that the Load
 * methods store in their descriptors, so SetUp has to come first. Teardown undoes the steps and
 * flushes the manager singletons, so the next test starts with new ones.
 */
#include "VisualsTestSupport.h"

#include <SDL2/SDL.h>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <unistd.h>

#include "XApp/TaskManager.h"
#include "XBase/IXObjectOutputStream.h"
#include "XBase/Vezed.h"
#include "XBase/XBinaryObjectOut.h"
#include "XBase/XIPhoneStorage.h"
#include "XBase/XMemoryStream.h"
#include "XBase/XMultiStorage.h"
#include "XBase/ZymClassManager.h"
#include "XBase/ZymConfig.h"
#include "XBase/ZymDefaultStorage.h"
#include "XBase/ZymEngine.h"
#include "XRender/XIPhoneRenderManager.h"
#include "XS/XCamera.h"
#include "XS/XGraphSet.h"
#include "XS/XGroup.h"
#include "XS/XShape.h"
#include "XS/XTransform.h"
#include "XSAnim/XAnimClipLibrary.h"
#include "XSAnim/XPaperClip.h"
#include "XSAnim/XPaperClipLibrary.h"
#include "XSAnim/XPaperNode.h"
#include "XSAnim/XSAnimUnit.h"
#include "XXml/XXmlObjectOut.h"
#include "Xrm/XBundleStringTables.h"
#include "Xrm/XCustomDescriptor.h"
#include "Xrm/XMeshDescriptor.h"
#include "Xrm/XrmUnit.h"
#include "engine/XBase/LogTestSupport.h"
#include "platform/PlatformGLContext.h"
#include "shell/PlobsVAZMain.h"

namespace vistest {

namespace {

// Raised by StartEngine before the engine is initialised, so cleanup at program end also runs
// after a failed start, and a start is attempted once only.
bool l_bStarted = false;

// googletest calls this TearDown once after the tests have run. A run in which no test started the
// engine has nothing to clean up.
class VisualsEnvironment : public testing::Environment {
 public:
  void TearDown() override {
    if (!l_bStarted) return;
    StdoutCapture quiet;
    ZymCleanup();
  }
};
// Registered during static initialisation, before the tests run. googletest takes ownership of the
// environment, so it must not be deleted here.
testing::Environment* const l_pEnvironment = testing::AddGlobalTestEnvironment(new VisualsEnvironment);

// The sprite-set pool's size, set for each test by its fixture.
char l_maxSpriteSets[16] = "8";
// The sprite-set entry points at the buffer itself, so rewriting the buffer changes the setting
// without rebuilding the table. The null pair ends the list.
const ZymConfigVar l_settings[] = {{"GRM.MaxMeshes", "8"},
                                   {"GRM.MaxCustom", "8"},
                                   {"GRM.MaxSpriteSets", l_maxSpriteSets},
                                   {"GRM.MaxText", "20"},
                                   {nullptr, nullptr}};
// The settings of the fixture being set up.
const ZymConfigVar* l_pSettings = l_settings;
// Installed as the engine's config override. It ignores its argument and returns whichever table
// SetUp chose last.
const ZymConfigVar* Settings(int) { return l_pSettings; }

// The particle resources' graph: a group holding one shape.
int BuildParticleGraph(XCustomDescriptor* pDescriptor) {
  // Runs as the init callback of particle resources, reached through callback index 2 of the
  // string tables. A new group and shape are made on each call, so descriptors do not share a
  // graph.
  ZymPtr<XGroup> pGroup(ZymCreate<XGroup>());
  ZymPtr<XShape> pShape(ZymCreate<XShape>());
  pGroup->GetChildren().Append(pShape.Get());
  pDescriptor->SetCustomGraph(pGroup.Get());
  return ZYM_OK;
}

// Serialises the object through the writer class given into a memory stream and returns a copy of
// the bytes. Archive passes a null name, XmlArchive the name "Root".
std::string Written(IXSerializable* pRoot, const _GUID& writer, const char* pName) {
  ZymPtr<IXMemoryMappedStream> pMemory(ZymCreateMemoryStream(false));
  {
    // The inner block lets go of the writer before the stream is measured and read.
    ZymIfPtr<IXObjectOutputStream, &IID_IXObjectOutputStream> pWriter(ZymInternalCreateInstance(writer));
    pWriter->AttachStream(pMemory);
    ZRESULT r = ZYM_E_FAIL;
    Logged([&] { r = pWriter->WriteObject(pRoot, pName); });
    // An EXPECT, because googletest's fatal ASSERT macros can only be used in functions that
    // return void.
    EXPECT_EQ(ZYM_OK, r);
  }
  uint32_t size = 0;
  // Moving by zero from the current position reports that position, which after writing is the
  // number of bytes written.
  pMemory->Seek(0, kXSeekCur, &size);
  XMemoryMappedFileData map;
  pMemory->GetMapData(&map);
  // The explicit size keeps zero bytes inside binary archives, and the copy outlives the memory
  // stream.
  return std::string(static_cast<const char*>(map.m_pData), size);
}

}  // namespace

void StartEngine() {
  if (l_bStarted) return;
  l_bStarted = true;
  ZymStartup();
  StdoutCapture quiet;
  ASSERT_EQ(ZYM_OK, ZymInitialize(0));
  ZymClassManager::InitAllClasses();
}

// googletest allows one stdout capture at a time, so f must not call Logged, Archive or anything
// else that captures. A fatal assertion inside f would leave only f, which is why callers carry
// the result out and check it afterwards.
std::string Logged(const std::function<void()>& f) {
  testing::internal::CaptureStdout();
  f();
  return testing::internal::GetCapturedStdout();
}

std::string Archive(IXSerializable* pRoot) { return Written(pRoot, CLSID_XBinaryObjectOut, nullptr); }

std::string XmlArchive(IXSerializable* pRoot) { return Written(pRoot, CLSID_XXmlObjectOut, "Root"); }

std::string MapCommonFolder() {
  static int s_count = 0;
  // Null when no test is running; the folder name then ends in "none".
  const testing::TestInfo* pTest = testing::UnitTest::GetInstance()->current_test_info();
  // The process id keeps parallel runs apart and the counter keeps calls apart: the second call in
  // process 4711, from test Foo, gives "visuals_4711_2_Foo".
  std::string dir = testing::TempDir() + "visuals_" + std::to_string(getpid()) + "_" + std::to_string(++s_count) + "_" +
                    (pTest ? pTest->name() : "none");
  // A leftover folder from an earlier process with the same id is emptied first.
  std::filesystem::remove_all(dir);
  std::filesystem::create_directories(dir);
  // A search-path storage over the host files, made the default once, takes
  // the mapping.
  static ZymPtr<XMultiStorage> s_pStorage;
  if (!s_pStorage) {
    s_pStorage = ZymCreate<XMultiStorage>();
    ZymPtr<IXStorage> pRoot(ZymCreate<XIPhoneStorage>());
    EXPECT_EQ(ZYM_OK, s_pStorage->AddStorage(pRoot));
    ZymSetDefaultStorage(s_pStorage);
  }
  // The old mapping goes first so that "common" leads to the new folder alone. On the first call
  // there is none to remove, and the result is not checked.
  s_pStorage->RemoveMappedPath("common");
  EXPECT_EQ(ZYM_OK, s_pStorage->InsertMappedPath("common", dir.c_str(), nullptr));
  return dir;
}

void WriteFile(const std::string& path, const std::string& bytes) {
  std::filesystem::create_directories(std::filesystem::path(path).parent_path());
  std::ofstream out(path, std::ios::binary);
  out.write(bytes.data(), (std::streamsize)bytes.size());
  // A failed open also leaves the stream in a bad state, so this one check covers both opening and
  // writing.
  ASSERT_TRUE(out.good()) << path;
}

void VisualsFixture::SetUp() {
  StartEngine();
  std::snprintf(l_maxSpriteSets, sizeof(l_maxSpriteSets), "%u", MaxSpriteSets());
  // A fixture's own table replaces the default one entirely, so MaxSpriteSets() then counts only
  // if that table points to it.
  l_pSettings = m_pPoolSettings ? m_pPoolSettings : l_settings;
  // The override has to be in place before the manager is fetched below, so that the chosen pool
  // sizes apply to it.
  ZymSetConfigVarsOverride(&Settings);
  Logged([&] { m_pGrm = ZymGetGrm(); });
  ASSERT_NE(nullptr, m_pGrm);
  m_pCullSort = ZymCreate<XCullSortAction>();
  ASSERT_EQ(ZYM_OK, m_pGrm->Initialise(m_pCullSort.Get()));

  ZymPtr<XBundleStringTables> pTables(ZymCreate<XBundleStringTables>());
  XString* pScenes = pTables->GetSceneNames().Edit(kSceneCount);
  char name[16];
  for (unsigned i = 0; i < kSceneCount; ++i) {
    std::snprintf(name, sizeof(name), "Scene%u", i);
    pScenes[i] = name;
  }
  // The order is a contract: LoadCustomDraw stores indices 0 and 1, LoadParticleResource stores 2.
  // Moving an entry would bind those resources to the wrong callback.
  XString* pCallbacks = pTables->GetCallbackFunctions().Edit(3);
  pCallbacks[0] = "CustomDrawCreate";
  pCallbacks[1] = "CustomDrawInstance";
  pCallbacks[2] = "TestParticleGraph";
  pTables->GetBundleNames().Edit(1)[0] = "bundles:/Test.bdl";
  ZymPtr<XGraphSet> pTableSet(ZymCreate<XGraphSet>());
  pTableSet->AddItem(GUID_BundleStringTables, pTables.Get(), "Strings");
  std::string tables = Archive(pTableSet);
  ZRESULT r = ZYM_E_FAIL;
  Logged([&] {
    r = m_pGrm->LoadStringTables("BundleStrings.zym", reinterpret_cast<uint8_t*>(tables.data()),
                                 (uint32_t)tables.size());
  });
  ASSERT_EQ(ZYM_OK, r);
  // Each scene is registered under the index it has in the table, so a descriptor storing 3 means
  // "Scene3".
  for (unsigned i = 0; i < kSceneCount; ++i) {
    std::snprintf(name, sizeof(name), "Scene%u", i);
    ASSERT_EQ(ZYM_OK, m_pGrm->RegisterScene(XString(name), (unsigned char)i));
  }

  // The name must match entry 2 of the callback table exactly, as the name is what joins the index
  // to the function.
  ASSERT_EQ(ZYM_OK, m_pGrm->RegisterCustomInitCallback("TestParticleGraph", &BuildParticleGraph));

  // Kept so that TearDown can put the global phase back; otherwise this test's phase would leak
  // into the next.
  m_uSavedPhase = TaskManager::g_TaskManagerUpdateTypeShadow;
  TaskManager::g_TaskManagerUpdateTypeShadow = TaskManager::kPhaseTimedUpdate;
  m_pTaskMan = ZymCreate<TaskMan>();
  // The game reaches the task manager through its static instance pointer, so the object just made
  // must be that instance.
  ASSERT_EQ(TaskMan::c_pTheInstance, m_pTaskMan.Get());
  m_pTaskMan->Initialize();
}

// googletest also calls this after a SetUp that failed, so the task manager may be null. Tasks are
// killed while the resource manager still exists, and the cull-sort action is released only after
// the manager initialised with it has been flushed.
void VisualsFixture::TearDown() {
  if (m_pTaskMan) {
    m_pTaskMan->KillAll();
    m_pTaskMan = nullptr;
  }
  TaskManager::g_TaskManagerUpdateTypeShadow = m_uSavedPhase;
  Logged([] { ZymGetVezed()->FlushSingleton(CLSID_XGraphicalResourceManager); });
  ZymSetConfigVarsOverride(nullptr);
  m_pCullSort = nullptr;
}

// The manager receives serialised bytes, not the objects passed in, so changing a descriptor after
// this call does not affect the loaded resource. The captured log is shown only if loading fails.
void VisualsFixture::LoadBundle(const char* pBundle,
                                const std::vector<std::pair<std::string, IXSerializable*>>& items) {
  ZymPtr<XGraphSet> pBundleSet(ZymCreate<XGraphSet>());
  for (const auto& item : items) pBundleSet->AddItem(GUID_GraphicalResource, item.second, XString(item.first.c_str()));
  std::string bytes = Archive(pBundleSet);
  ZRESULT r = ZYM_E_FAIL;
  std::string log = Logged(
      [&] { r = m_pGrm->LoadBundle(pBundle, reinterpret_cast<uint8_t*>(bytes.data()), (uint32_t)bytes.size()); });
  ASSERT_EQ(ZYM_OK, r) << log;
}

// The bundle is named after the mesh: "Tree" is loaded as "bundles:/Tree.bdl". Nodes become direct
// children of the "Body" group, so their places are relative to it and not to each other.
void VisualsFixture::LoadMesh(const char* pName, const std::vector<Clip>& clips, unsigned char scene,
                              const std::vector<MeshNode>& nodes) {
  ZymPtr<XMeshDescriptor> pMesh(ZymCreate<XMeshDescriptor>());
  pMesh->SetResourceId(pName);
  pMesh->SetSectionId(1);
  ZymPtr<XGraphSet> pSet(ZymCreate<XGraphSet>());
  ZymPtr<XGroup> pBody(ZymCreate<XGroup>());
  pBody->SetName(XString("Body"));
  for (const MeshNode& n : nodes) {
    ZymPtr<XGroup> pNode(ZymCreate<XGroup>());
    pNode->SetName(XString(n.name.c_str()));
    ZymPtr<XTransform> pTransform(ZymCreate<XTransform>());
    pTransform->SetTranslate(n.at);
    pTransform->SetScale(n.scale);
    pNode->SetCore(pTransform.Get());
    pBody->GetChildren().Append(pNode.Get());
  }
  pSet->AddItem(GUID_GeometryGraph, pBody.Get(), XString("Geometry"));
  ZymPtr<XAnimClipLibrary> pClips;
  if (!clips.empty()) {
    pClips = ZymCreate<XAnimClipLibrary>();
    for (const Clip& clip : clips) {
      // A clip carries its name and length only; null and zero are passed for the rest.
      AnimClipInfo info{XString(clip.name.c_str()), clip.length};
      pClips->AddClip(&info, nullptr, 0);
    }
    pClips->Optimize();
    pSet->AddItem(GUID_AnimClipLibrary, pClips.Get(), XString("Clips"));
  }
  ASSERT_EQ(ZYM_OK, pMesh->SetGraphSet(pSet.Get()));
  pMesh->SetStoredSceneIndex(scene);
  std::string bundle = std::string("bundles:/") + pName + ".bdl";
  LoadBundle(bundle.c_str(), {{pName, pMesh.Get()}});
}

void VisualsFixture::LoadPaperMesh(const char* pName, const std::vector<std::string>& nodes,
                                   const std::vector<Clip>& clips, unsigned char scene) {
  constexpr float kFrameSeconds = 0.1f;
  ZymPtr<XPaperClipLibrary> pPaper(ZymCreate<XPaperClipLibrary>());
  pPaper->SetName(XString(pName));
  pPaper->SetAxis(kPaperAxis_Z);
  pPaper->SetStatus(kPaperLib_Complete);
  pPaper->SetFrameTimeLength(kFrameSeconds);
  *pPaper->GetFrameUVs().Edit(1) = {0.0f, 0.0f, 1.0f, 1.0f};
  const uint32_t count = (uint32_t)nodes.size();
  for (uint32_t n = 0; n < count; ++n) {
    ZymPtr<XPaperNode> pNode(ZymCreate<XPaperNode>());
    pNode->SetName(XString(nodes[n].c_str()));
    // Node n has its vertices at x = n and y = 0, 1, 2, so node 2 gets (2,0,0), (2,1,0) and
    // (2,2,0), and x tells the nodes apart.
    XCoord3f* pPositions = pNode->GetPositions().Edit(3);
    XCoord2f* pUVs = pNode->GetUVs().Edit(3);
    for (uint32_t i = 0; i < 3; ++i) {
      pPositions[i] = {(float)n, (float)i, 0.0f};
      pUVs[i] = {0.0f, 0.0f};
    }
    pPaper->GetPaperNodes().Append(pNode.Get());
  }
  for (const Clip& clip : clips) {
    ZymPtr<XPaperClip> pClip(ZymCreate<XPaperClip>());
    pClip->SetName(XString(clip.name.c_str()));
    // The division is cut down to whole frames: 0.25 s gives 2. A clip of 0.1 s or less, even of
    // zero length, still gets one frame.
    const uint32_t frames = clip.length > kFrameSeconds ? (uint32_t)(clip.length / kFrameSeconds) : 1;
    pClip->SetNumFrames(frames);
    uint32_t* pActive = pClip->GetActiveNodeElements().Edit(count);
    uint32_t* pOffsets = pClip->GetNodeOffsets().Edit(count);
    uint8_t* pOrder = pClip->GetNodeOrder().Edit(count);
    // The base block alone: the identity matrix (128 / 128), no offset,
    // texture frame 0; the frames after it change nothing.
    int16_t* pData = pClip->GetFrameData().Edit(8 * count);
    for (uint32_t n = 0; n < count; ++n) {
      pActive[n] = 0;
      pOffsets[n] = 0;
      // The order is stored in a byte, so a paper mesh can have at most 256 nodes before indices
      // repeat.
      pOrder[n] = (uint8_t)n;
      const int16_t base[8] = {128, 0, 0, 128, 0, 0, 0, 0};
      // Each node owns eight consecutive values, so node 2 starts at element 16.
      std::memcpy(pData + 8 * n, base, sizeof(base));
    }
    pPaper->GetPaperClips().Append(pClip.Get());
  }
  ZymPtr<XMeshDescriptor> pMesh(ZymCreate<XMeshDescriptor>());
  pMesh->SetResourceId(pName);
  pMesh->SetSectionId(1);
  ZymPtr<XGraphSet> pSet(ZymCreate<XGraphSet>());
  // The body stays empty here, since the nodes live in the paper library instead.
  ZymPtr<XGroup> pBody(ZymCreate<XGroup>());
  pBody->SetName(XString("Body"));
  pSet->AddItem(GUID_GeometryGraph, pBody.Get(), XString("Geometry"));
  pSet->AddItem(GUID_PaperClipLibrary, pPaper.Get(), XString("Paper"));
  ASSERT_EQ(ZYM_OK, pMesh->SetGraphSet(pSet.Get()));
  pMesh->SetStoredSceneIndex(scene);
  std::string bundle = std::string("bundles:/") + pName + ".bdl";
  LoadBundle(bundle.c_str(), {{pName, pMesh.Get()}});
}

void VisualsFixture::LoadParticleResource(const char* pName) {
  ZymPtr<XCustomDescriptor> pDescriptor(ZymCreate<XCustomDescriptor>());
  pDescriptor->SetResourceId(pName);
  pDescriptor->SetSectionId(1);
  pDescriptor->SetFlags(XCustomDescriptor::kFlag_OwnCopy);
  // The scene is fixed at 12, unlike the other loaders, which take it as a parameter.
  pDescriptor->SetStoredSceneIndex(12);
  // Index 2 is "TestParticleGraph", which leads to BuildParticleGraph; the -1 below means no
  // instance callback.
  pDescriptor->SetInitCallbackIndex(2);
  pDescriptor->SetInitInstCallbackIndex(-1);
  pDescriptor->SetCustomDataIndex(-1);
  std::string bundle = std::string("bundles:/") + pName + ".bdl";
  LoadBundle(bundle.c_str(), {{pName, pDescriptor.Get()}});
}

void VisualsFixture::LoadCustomDraw(unsigned char scene, bool bNoInstanceHook) {
  ZymPtr<XCustomDescriptor> pDescriptor(ZymCreate<XCustomDescriptor>());
  pDescriptor->SetResourceId("CustomDraw");
  pDescriptor->SetSectionId(1);
  pDescriptor->SetStoredSceneIndex(scene);
  pDescriptor->SetInitCallbackIndex(0);
  // Index 1 is "CustomDrawInstance"; -1 leaves the resource with its create callback alone.
  pDescriptor->SetInitInstCallbackIndex(bNoInstanceHook ? -1 : 1);
  pDescriptor->SetCustomDataIndex(-1);
  LoadBundle("bundles:/CustomDraw.bdl", {{"CustomDraw", pDescriptor.Get()}});
}

namespace {

// The state is 0 before the first try, then 1 for ready or -1 for failed. The outcome is
// remembered, so later tests skip at once instead of trying again.
bool StartVideo() {
  static int s_state = 0;
  if (s_state == 0) {
    // Set before SDL starts its video, which is when SDL reads it. The final 0 keeps a driver
    // already chosen in the environment.
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    PlatformGLContext::DrawSoftwareOnCallingThread();
    s_state = (SDL_InitSubSystem(SDL_INIT_VIDEO) == 0 && SDL_GL_LoadLibrary(nullptr) == 0) ? 1 : -1;
  }
  return s_state == 1;
}

}  // namespace

void RenderFixture::SetUp() {
  VisualsFixture::SetUp();
  // A fatal assertion in the base SetUp returns only from that function, so the failure has to be
  // checked for here.
  if (HasFatalFailure()) return;
  if (!StartVideo()) GTEST_SKIP() << "no headless video driver: " << SDL_GetError();
  XIPhoneRenderManager* p =
      ZymFromPrimaryInterface<XIPhoneRenderManager>(ZymInternalCreateInstance(CLSID_XIPhoneRenderManager));
  ASSERT_NE(nullptr, p);
  // This reference belongs to m_pRender and is given up by the Release in TearDown. The member is
  // set before Initialize, so a failed initialisation is still cleaned up.
  p->AddRef();
  m_pRender = p;
  XRender::DisplaySettings settings;
  settings.m_nWidth = FrameWidth();
  settings.m_nHeight = FrameHeight();
  m_pRender->SetDisplaySettings(&settings);
  ZRESULT r = ZYM_E_FAIL;
  Logged([&] { r = m_pRender->Initialize(); });
  ASSERT_EQ(ZYM_OK, r);
  m_pRender->SetSceneCount(kSceneCount);
  for (int scene = 0; scene < kSceneCount; ++scene) {
    ZymIfPtr<IXCamera, &IID_IXCamera> pCamera(ZymInternalCreateInstance(CLSID_XCamera));
    // The view is 20 units wide and high, so the default 64 x 48 frame has 3.2 pixels per unit
    // across but 2.4 down: x = 5 falls at column (5 + 10) * 3.2 = 48.
    const XFrustum frustum = {-10.0f, 10.0f, -10.0f, 10.0f, 1.0f, 100.0f, true};
    pCamera->SetFrustum(&frustum);
    pCamera->SetPosition(XVector3{0.0f, 0.0f, 10.0f});
    pCamera->SetLookAt(XVector3{0.0f, 0.0f, 0.0f});
    m_pRender->SetSceneCamera(scene, pCamera);
  }
  // Both ends are inclusive, hence the minus one.
  ASSERT_EQ(ZYM_OK, m_pGrm->SetSceneRenderRange(0, kSceneCount - 1));
  Logged([&] { m_pRender->SetSwapBuffers(false); });
}

void RenderFixture::TearDown() {
  // Null when the test was skipped or the base SetUp failed. The renderer is taken down before the
  // base class flushes the resource manager.
  if (m_pRender) {
    Logged([&] {
      m_pRender->Cleanup();
      m_pRender->Release();
      ZymGetVezed()->FlushSingleton(CLSID_XIPhoneRenderManager);
    });
    m_pRender = nullptr;
  }
  VisualsFixture::TearDown();
}

}  // namespace vistest
