// The game's built bundles, read back through the engine's own readers as
// the game reads them, from the installed archive: the string tables hold every scene and callback the
// game registers, every bundle loads, and the resources the game asks for
// are there with the kind, clips (at least as long as the game waits on)
// and nodes it looks up, as seen through instances of them. Every resource
// a description lists is in its bundle with its clips and nodes, and the
// bundle maker makes the same bytes every time.
#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <ft2build.h>
#include <functional>
#include <gtest/gtest.h>
#include <iterator>
#include <set>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>
#include FT_FREETYPE_H
#include FT_ADVANCES_H

#include "BundleSource.h"
#include "FontCharacters.h"
#include "SvgPicture.h"
#include "TestDataPaths.h"
#include "XBase/IXSerializable.h"
#include "XBase/XMultiStorage.h"
#include "XBase/ZymDefaultStorage.h"
#include "XBase/ZymLoadObject.h"
#include "XS/XAlphaTest.h"
#include "XS/XCoord3fSet.h"
#include "XS/XGeoSet.h"
#include "XS/XGroup.h"
#include "XS/XImage.h"
#include "XS/XInteriorNode.h"
#include "XS/XMultiTexFont.h"
#include "XS/XMultiTexFontPage.h"
#include "XS/XOglTextureMap.h"
#include "XS/XShape.h"
#include "XS/XSimpleShader.h"
#include "XS/XTexCoord2fSet.h"
#include "XS/XTransform.h"
#include "XSAnim/XPaperClip.h"
#include "XSAnim/XPaperClipLibrary.h"
#include "XSAnim/XPaperNode.h"
#include "XSPx/XParticleEmitter.h"
#include "XSPx/XSPxUnit.h"
#include "XZip/XZipMount.h"
#include "XZip/XZipUnit.h"
#include "Xrm/XBitmapDescriptor.h"
#include "Xrm/XBundleStringTables.h"
#include "Xrm/XCustomDescriptor.h"
#include "Xrm/XDataBank.h"
#include "Xrm/XMeshDescriptor.h"
#include "Xrm/XMeshInstance.h"
#include "Xrm/XResourceDetails.h"
#include "Xrm/XSpriteSetDescriptor.h"
#include "Xrm/XSpriteSetInstance.h"
#include "Xrm/XTextDescriptor.h"
#include "engine/Xrm/GrmTestFixture.h"

namespace fs = std::filesystem;

namespace {

using GrmTest::Logged;

// The particle and zip classes, started with the engine (before the test
// environment initialises it).
const bool s_bParticlesStarted = [] {
  XSPxStartup();
  XZipStartup();
  return true;
}();

// Where the game finds the bundles: the installed folder, which only the
// installed archive holds.
const std::string kInstalledBundles = fs::path(ZYM_BUNDLE_ARCHIVE).parent_path().string() + "/Bundles";

// Stands in for a registered function.
int s_marker = 0;

std::string ReadWhole(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// The bundles the road to a hole loads, and the string tables.
const char* const kBundles[] = {"Startup", "StartupTemp", "Temp",       "SuperBundle", "England",
                                "FunFair", "Graveyard",   "PirateCave", "PlobAddons"};

const ZymConfigVar kSettings[] = {{"GRM.MaxMeshes", "8"},  {"GRM.MaxSpriteSets", "8"}, {"GRM.MaxText", "4"},
                                  {"GRM.MaxBitmaps", "4"}, {"GRM.MaxNulls", "4"},      {"GRM.MaxCustom", "4"},
                                  {nullptr, nullptr}};

// The callbacks the game registers by name at start-up.
const std::vector<std::string> kGameCallbacks = {"ConvertMesh",
                                                 "Create1x1Particle",
                                                 "Create1x1AdditiveParticle",
                                                 "Create2x2Particle",
                                                 "Create2x2AdditiveParticle",
                                                 "Create4x4Particle",
                                                 "Create4x4AdditiveParticle",
                                                 "LandscapeCreate",
                                                 "LandscapeInstance",
                                                 "CustomDrawCreate",
                                                 "CustomDrawInstance"};

struct Clip {
  const char* name;
  float seconds;  // the least length the game can live with
};

struct Expected {
  const char* bundle;
  const char* name;
  ResourceDescriptorTypeEnum type;
  std::vector<Clip> clips;
  std::vector<const char*> nodes;
  bool paper = false;
};

// The creature's clips: every one the creature looks up, the swing clips
// long enough to reach the strike at 0.5 s.
std::vector<Clip> CreatureClips() {
  std::vector<Clip> clips;
  for (const char* p : {"WalkD6",
                        "WalkD5",
                        "WalkD4",
                        "WalkD3",
                        "WalkD2",
                        "WalkD1",
                        "Walk",
                        "WalkU1",
                        "WalkU2",
                        "WalkU3",
                        "WalkU4",
                        "WalkU5",
                        "WalkU6",
                        "LookBackDown",
                        "LookBackMid",
                        "LookBackUp",
                        "LookFwdDown",
                        "LookFwdUp",
                        "Juggle",
                        "Moustache",
                        "EatDirt",
                        "Dance",
                        "Daft",
                        "Bored",
                        "Sleep",
                        "Sneeze",
                        "ScratchHead",
                        "LookPlayer",
                        "InflateHead",
                        "CleanBrows",
                        "EyeThrob",
                        "Attention",
                        "Quizzical",
                        "Wave",
                        "Taunt",
                        "SoreHead",
                        "SadShakeHead",
                        "Doh",
                        "Breathe",
                        "LowHealth",
                        "Cough",
                        "LookAround",
                        "Cheer",
                        "ClubIdle1",
                        "ClubIdle2",
                        "ClubIdle3",
                        "ClubIdle4",
                        "WalkShallow",
                        "JumpStart",
                        "Jump",
                        "Backflip",
                        "Fall1",
                        "Fall2",
                        "Fall3",
                        "Fall4",
                        "RecoverFront",
                        "RecoverBack",
                        "Blastflight",
                        "Skid",
                        "Win",
                        "KamikazeStart",
                        "KamikazeFly",
                        "Drown",
                        "Sink",
                        "FireJetpack",
                        "TurnJetpack",
                        "FireSurrender",
                        "SwingNinjarope",
                        "FireDrill",
                        "FireParachuteStart",
                        "FireParachuteLoop",
                        "FireParachuteEnd",
                        "Base",
                        "Turn",
                        "Recover",
                        "Die",
                        "Win2",
                        "Win3",
                        "Win4",
                        "Win5",
                        "Win6",
                        "Win7",
                        "Win8"})
    clips.push_back({p, 0.05f});
  for (const char* p : {"AimClub", "AimPutter", "Overdrive", "Fluff"}) clips.push_back({p, 0.6f});
  return clips;
}

// The HUD's sheets: the texels its frame tables are laid out on and the
// frames it gives them (the grids of the placeholder pictures hold them).
struct HudSheet {
  const char* name;
  uint32_t width, height, frames;
};
const HudSheet kHudSheets[] = {
    {"RuvaHud1", 256, 512, 24},    {"RuvaScoreText", 256, 512, 7},  {"HUD3D", 512, 512, 14},
    {"Dot", 32, 256, 32},          {"WeaponIcons3HD", 128, 128, 1}, {"TeamPanel", 512, 64, 1},
    {"FEgfx", 512, 512, 32},       {"FEgfx_light", 512, 512, 32},   {"FEgfx_dark", 512, 512, 32},
    {"FEgfx_earth", 512, 512, 32}, {"FEgfx_water", 512, 512, 32},   {"FEgfx_air", 512, 512, 32},
    {"FEgfx_fire", 512, 512, 32},  {"WPHighlightA", 64, 64, 1},     {"WPHighlightB", 64, 64, 1},
    {"WPHighlightC", 64, 64, 1},   {"FE_menus", 512, 512, 21},
};

std::vector<Expected> ExpectedResources() {
  const auto mesh = kResourceDescriptorType_Mesh;
  const auto sprites = kResourceDescriptorType_SpriteSet;
  std::vector<Expected> e = {
      {"Startup", "white", sprites, {}, {}},
      {"Startup", "Font", kResourceDescriptorType_Text, {}, {}},
      {"Startup", "Wipes", mesh, {{"In", 0.05f}, {"Out", 0.05f}, {"OutL", 0.05f}}, {}},
      {"StartupTemp", "Zv4Logo", sprites, {}, {}},
      {"Temp", "Null", kResourceDescriptorType_Null, {}, {}},
      {"SuperBundle", "NewLandscape", kResourceDescriptorType_Custom, {}, {}},
      {"SuperBundle", "CustomDraw", kResourceDescriptorType_Custom, {}, {}},
      {"SuperBundle", "TVNoise", sprites, {}, {}},
      {"SuperBundle",
       "flimzo",
       mesh,
       CreatureClips(),
       {"Hat1", "tail2", "tail2_ol", "tail3", "tail3_ol", "DataLocator"},
       true},
      {"SuperBundle",
       "ClubHeld",
       mesh,
       {{"AimClub", 0.6f},
        {"AimPutter", 0.6f},
        {"Overdrive", 0.6f},
        {"Fluff", 0.6f},
        {"ClubIdle1", 0.05f},
        {"ClubIdle2", 0.05f},
        {"ClubIdle3", 0.05f},
        {"ClubIdle4", 0.05f}},
       {"Hand1"}},
      {"SuperBundle", "Landmine", mesh, {{"Wanim", 0.05f}}, {}},
      {"SuperBundle", "RuvaBall", mesh, {}, {}},
      {"SuperBundle", "RuvaParachute", mesh, {{"Start", 0.05f}, {"Loop", 0.05f}, {"End", 0.05f}}, {}},
      {"SuperBundle", "PlobBallPlaceholder", mesh, {}, {}},
      {"SuperBundle", "BallFlightArrow", mesh, {}, {}},
      {"SuperBundle", "SwingArrow", mesh, {}, {}},
      {"SuperBundle", "AfterTouch", sprites, {}, {}},
      {"SuperBundle", "Girder", sprites, {}, {}},
      {"SuperBundle", "LevelBorder", sprites, {}, {}},
      {"SuperBundle", "BubbleZUB2", mesh, {{"Base", 0.05f}}, {}},
      {"SuperBundle", "ThoughtsZUB2", mesh, {{"Base", 0.05f}, {"Think", 0.05f}}, {}},
      {"SuperBundle",
       "EventTexts",
       mesh,
       {{"InR", 0.05f}, {"OutL", 0.05f}, {"DropInDropOut", 0.05f}, {"InLOutR2", 0.05f}, {"InROutL2", 0.05f}},
       {}},
      {"SuperBundle", "Gloom", mesh, {{"In", 0.05f}, {"Out", 0.05f}}, {}},
      {"SuperBundle", "EventPlaceHolder1", kResourceDescriptorType_Bitmap, {}, {}},
      {"SuperBundle", "EventPlaceHolder2", kResourceDescriptorType_Bitmap, {}, {}},
      {"SuperBundle", "EventPlaceHolder3", kResourceDescriptorType_Bitmap, {}, {}},
      {"SuperBundle", "Borders", mesh, {{"Base", 0.05f}, {"In", 0.05f}, {"Out", 0.05f}}, {}},
      {"SuperBundle", "Fireworks", mesh, {{"Fireworks", 0.05f}}, {}},
      {"SuperBundle", "Replay", mesh, {{"Start", 0.05f}, {"Loop", 0.05f}, {"End", 0.05f}}, {}},
      {"SuperBundle", "Dots", mesh, {{"Default", 0.05f}}, {}},
      {"SuperBundle", "pointerHand", sprites, {}, {}},
      {"SuperBundle", "CameraLocator", mesh, {{"LeftToRight", 1.0f}, {"RightToLeft", 1.0f}}, {"locator1"}},
  };
  for (const HudSheet& sheet : kHudSheets) e.push_back({"SuperBundle", sheet.name, sprites, {}, {}});
  // The cosmetics store's pictures.
  for (const char* name :
       {"Skins00", "TempHatHolder", "Plob1SkinPlaceholder", "Plob2SkinPlaceholder", "Plob3SkinPlaceholder",
        "Plob4SkinPlaceholder", "Plob5SkinPlaceholder", "FrontendPlobSkin", "PlobClubSkinPlaceholder", "AvatarBox",
        "CutOutEngland", "ScorchEngland", "CutOutFunFair", "ScorchFunFair", "CutOutGraveyard", "ScorchGraveyard",
        "CutOutPirate", "ScorchPirate", "Scorch"})
    e.push_back({"PlobAddons", name, kResourceDescriptorType_Bitmap, {}, {}});
  for (const char* theme : {"England", "FunFair", "Graveyard", "PirateCave"})
    e.push_back({theme,
                 "EnglandFlag",
                 mesh,
                 {{"Flag01", 0.05f}, {"Flag02", 0.05f}, {"Flag03", 0.05f}, {"Flag04", 0.05f}, {"Flag05", 0.05f}},
                 {}});
  // The golf menus: the front end's shared pictures, the golf screens' own,
  // and the lobby backdrop with every clip the foyer and the single-player
  // menu play.
  for (const char* name : {"PreviewFrame", "CustomisationPlaceHolder1"})
    e.push_back({"FrontEnd", name, kResourceDescriptorType_Bitmap, {}, {}});
  for (const char* name : {"IconPlaceHolder", "InfoPlaceHolder"})
    e.push_back({"RuvaFrontendScreens", name, kResourceDescriptorType_Bitmap, {}, {}});
  e.push_back({"SuperBundle",
               "Lobby",
               mesh,
               {{"SingleplayerFocus", 0.05f},
                {"MultiplayerFocus", 0.05f},
                {"ClubsFocus", 0.05f},
                {"LeaderboardFocus", 0.05f},
                {"OnlineFocus", 0.05f},
                {"SingleplayerActivate", 0.05f},
                {"MultiplayerActivate", 0.05f},
                {"SingleplayerDeactivate", 0.05f},
                {"SingleplayerIdle", 0.05f}},
               {}});
  return e;
}

class BuiltBundles : public GrmTest::ManagerFixture {
 protected:
  void SetUp() override {
    GrmTest::ManagerFixture::SetUp();
    // Files open as in the game: the host's files, then the installed
    // bundles' archive in place of its folder.
    m_pPrevious = ZymGetDefaultStorage();
    ZymPtr<XMultiStorage> search(ZymCreate<XMultiStorage>());
    ASSERT_EQ(ZYM_OK, search->AddStorage(m_pPrevious));
    IXStorage* pMount = nullptr;
    Logged([&] { ASSERT_EQ(ZYM_OK, XZipMount::Mount(ZYM_BUNDLE_ARCHIVE, &pMount)); });
    ZymPtr<IXStorage> mount;
    mount.Attach(pMount);
    ASSERT_NE(nullptr, mount.Get());
    ASSERT_EQ(ZYM_OK, search->AddStorage(mount));
    ZymSetDefaultStorage(search);
    ASSERT_FALSE(fs::exists(kInstalledBundles)) << "loose bundles are installed";
    m_pManager = MakeInitialised(kSettings);
    const std::string strings = kInstalledBundles + "/BundleStrings.zym";
    ZRESULT r = ZYM_E_FAIL;
    Logged([&] { r = m_pManager->LoadStringTables(strings.c_str()); });
    ASSERT_EQ(ZYM_OK, r) << strings;
    // Scenes registered as the game registers them: by name, numbered in
    // the order of the tables.
    const ZymMF<XString>& scenes = m_pManager->GetRegistry().GetStringTables()->GetSceneNames();
    for (uint32_t i = 0; i < scenes.GetCount(); ++i) m_pManager->RegisterScene(scenes[i], (unsigned char)i);
  }
  void TearDown() override {
    m_instances.clear();
    for (const std::string& b : m_loaded) Logged([&] { m_pManager->UnloadBundle(XString(b.c_str())); });
    GrmTest::ManagerFixture::TearDown();
    if (m_pPrevious) ZymSetDefaultStorage(m_pPrevious);
  }
  ZRESULT Load(const std::string& bundle) {
    const std::string path = kInstalledBundles + "/" + bundle + ".bdl";
    ZRESULT r = ZYM_E_FAIL;
    const std::string log = Logged([&] { r = m_pManager->LoadBundle(XString(path.c_str())); });
    if (r >= 0) m_loaded.push_back(path);
    m_log += log;
    return r;
  }
  void Unload(const std::string& bundle) {
    const std::string path = kInstalledBundles + "/" + bundle + ".bdl";
    Logged([&] { EXPECT_EQ(ZYM_OK, m_pManager->UnloadBundle(XString(path.c_str()))); });
    m_loaded.erase(std::remove(m_loaded.begin(), m_loaded.end(), path), m_loaded.end());
  }
  // An instance of the resource in its own scene, held by the fixture.
  IXResourceInstance* Instance(const char* pName) {
    ZymPtr<IXResourceInstance> p;
    ZRESULT r = ZYM_E_FAIL;
    Logged([&] { r = m_pManager->CreateInstance(pName, p, 255, false); });
    if (r < 0 || !p) return nullptr;
    m_instances.push_back(p);
    return p.Get();
  }

  ZymPtr<IXStorage> m_pPrevious;
  XGraphicalResourceManager* m_pManager = nullptr;
  std::vector<std::string> m_loaded;
  std::vector<ZymPtr<IXResourceInstance>> m_instances;
  std::string m_log;
};

TEST_F(BuiltBundles, StringTablesHoldEveryCallbackTheGameRegisters) {
  const XBundleStringTables* pTables = m_pManager->GetRegistry().GetStringTables();
  ASSERT_NE(nullptr, pTables);
  EXPECT_GE(pTables->GetSceneNames().GetCount(), 41u);
  EXPECT_STREQ("kSceneBackground", pTables->GetSceneNames()[0].c_str());
  for (const std::string& name : kGameCallbacks) {
    ZRESULT r = ZYM_E_FAIL;
    const std::string log = Logged([&] { r = m_pManager->RegisterCallback(XString(name.c_str()), &s_marker); });
    EXPECT_EQ(ZYM_OK, r) << name << "\n" << log;
  }
}

TEST_F(BuiltBundles, EveryBundleLoadsWithoutComplaint) {
  for (const char* pBundle : kBundles) {
    m_log.clear();
    EXPECT_EQ(ZYM_OK, Load(pBundle)) << pBundle;
    EXPECT_EQ(std::string::npos, m_log.find("rror")) << pBundle << "\n" << m_log;
    EXPECT_EQ(std::string::npos, m_log.find("Failed")) << pBundle << "\n" << m_log;
  }
}

// Each theme bundle is loaded alone, as the game loads one theme at a
// time (they share the flag's name).
TEST_F(BuiltBundles, ResourcesTheGameAsksForHaveTheirKindClipsAndNodes) {
  std::string current;
  for (const Expected& e : ExpectedResources()) {
    SCOPED_TRACE(std::string(e.bundle) + ":" + e.name);
    m_instances.clear();
    if (current != e.bundle) {
      if (!current.empty()) Unload(current);
      ASSERT_EQ(ZYM_OK, Load(e.bundle));
      current = e.bundle;
    }
    IXBaseResourceDescriptor* pDescriptor = m_pManager->GetResourceDescriptor(e.name);
    ASSERT_NE(nullptr, pDescriptor);
    EXPECT_STREQ(e.name, pDescriptor->GetName());
    EXPECT_EQ(e.type, pDescriptor->GetType());
    IXResourceInstance* pInstance = Instance(e.name);
    ASSERT_NE(nullptr, pInstance);
    if (e.type != kResourceDescriptorType_Mesh) continue;
    XMeshInstance* pMesh = static_cast<XMeshInstance*>(pInstance);
    EXPECT_EQ(e.paper, pMesh->IsPaperMode());
    for (const Clip& c : e.clips) {
      unsigned index = 0;
      ASSERT_EQ(ZYM_OK, pMesh->GetAnimIndex(c.name, index)) << c.name;
      EXPECT_STREQ(c.name, pMesh->GetAnimName(index));
      EXPECT_GE(pMesh->QueryAnimLength(index), c.seconds) << c.name;
    }
    for (const char* pNode : e.nodes) {
      if (e.paper)
        EXPECT_LE(0, pMesh->GetPaperNodeID(pNode)) << pNode;
      else
        EXPECT_NE(nullptr, pMesh->FindNode(pNode)) << pNode;
    }
    // Names the game does not use are not found.
    unsigned index = 0;
    EXPECT_NE(ZYM_OK, pMesh->GetAnimIndex("NoSuchClip", index));
  }
}

// The resource name trie tells names apart only by letters, digits and
// one separator, and not by letter case: every resource of the bundles the
// game holds loaded together is found under its own name, none shadowed by
// another's. Theme bundles and the controller pictures' language bundles
// are loaded one at a time and may share names among themselves.
TEST_F(BuiltBundles, NoResourceShadowsAnotherOfTheBundlesLoadedTogether) {
  const std::vector<std::string> together = {
      "Startup", "StartupTemp",         "Temp",     "SuperBundle",      "PlobAddons", "FrontEnd", "Medals",
      "Warzone", "RuvaFrontendScreens", "Location", "RuvaCreditsBundle"};
  const std::vector<std::string> alone = {"England", "FunFair",       "Graveyard",     "PirateCave",   "Hell",
                                          "Space",   "ControllerEng", "ControllerFra", "ControllerJap"};
  std::vector<std::pair<std::string, std::string>> names;  // (bundle, resource)
  auto described = [&](const std::string& bundle) {
    BundleSource source;
    std::string error;
    const std::string text = ReadWhole(fs::path(ZYM_BUNDLE_DESCRIPTION_DIR) / (bundle + ".txt"));
    ASSERT_TRUE(source.Parse(text, &error)) << bundle << ": " << error;
    for (const BundleSource::Resource& r : source.GetResources()) names.push_back({bundle, r.name});
  };
  for (const std::string& b : together) {
    ASSERT_EQ(ZYM_OK, Load(b)) << b;
    described(b);
  }
  const size_t common = names.size();
  for (const std::string& b : alone) {
    SCOPED_TRACE(b);
    ASSERT_EQ(ZYM_OK, Load(b));
    described(b);
    for (const auto& [bundle, name] : names) {
      IXBaseResourceDescriptor* p = m_pManager->GetResourceDescriptor(name.c_str());
      ASSERT_NE(nullptr, p) << bundle << ": " << name;
      EXPECT_STREQ(name.c_str(), p->GetName()) << bundle << ": " << name;
    }
    names.resize(common);
    Unload(b);
  }
}

// Keyed clips come through the bundle maker's writer and the engine's
// reader and play: the progress bar's "Go" posed at a part of its length
// fills that part of the bar from its left edge, and the rewards page's
// "Default" posed at slot n + 0.5 stands the highlight beside that slot's
// name.
TEST_F(BuiltBundles, KeyedClipsMoveTheirNodesAsKeyed) {
  ASSERT_EQ(ZYM_OK, Load("FrontEnd"));
  IXResourceInstance* pInstance = Instance("PercentageBar");
  ASSERT_NE(nullptr, pInstance);
  XMeshInstance* pBar = static_cast<XMeshInstance*>(pInstance);
  XGroup* pFill = dynamic_cast<XGroup*>(pBar->FindNode("Fill"));
  ASSERT_NE(nullptr, pFill);
  XTransform* pFillMove = dynamic_cast<XTransform*>(pFill->GetCore());
  ASSERT_NE(nullptr, pFillMove);
  EXPECT_FLOAT_EQ(1.0f, pBar->QueryAnimLength("Go"));
  for (const float part : {0.0f, 0.25f, 0.5f, 1.0f}) {
    SCOPED_TRACE(part);
    ASSERT_EQ(ZYM_OK, pBar->SetAnimTimeWeight("Go", part, 1.0f));
    ASSERT_EQ(ZYM_OK, m_pManager->Update(0.016f));
    // The fill, a square of half size 1 about its node, spans from -1 to
    // 2 * part - 1.
    EXPECT_NEAR(part, pFillMove->GetScale().x, 1e-3f);
    EXPECT_NEAR(part - 1.0f, pFillMove->GetTranslate().x, 1e-3f);
    EXPECT_FLOAT_EQ(1.0f, pFillMove->GetScale().y);
  }

  pInstance = Instance("pvp_rewards_screen");
  ASSERT_NE(nullptr, pInstance);
  XMeshInstance* pPage = static_cast<XMeshInstance*>(pInstance);
  XGroup* pHighlight = dynamic_cast<XGroup*>(pPage->FindNode("highlight"));
  ASSERT_NE(nullptr, pHighlight);
  XTransform* pHighlightMove = dynamic_cast<XTransform*>(pHighlight->GetCore());
  ASSERT_NE(nullptr, pHighlightMove);
  for (const int slot : {0, 3, 6, 9}) {
    SCOPED_TRACE(slot);
    char name[16];
    std::snprintf(name, sizeof name, "name%02d", slot + 1);
    XGroup* pName = dynamic_cast<XGroup*>(pPage->FindNode(name));
    ASSERT_NE(nullptr, pName);
    const XVector3 at = static_cast<XTransform*>(pName->GetCore())->GetTranslate();
    ASSERT_EQ(ZYM_OK, pPage->SetAnimTimeWeight("Default", float(slot) + 0.5f, 1.0f));
    ASSERT_EQ(ZYM_OK, m_pManager->Update(0.016f));
    EXPECT_NEAR(at.x - 0.3f, pHighlightMove->GetTranslate().x, 1e-2f);
    EXPECT_NEAR(at.y, pHighlightMove->GetTranslate().y, 1e-2f);
  }

  // The maps' locator grows its node over "On"; a button's mark stands
  // full size at the end of "Highlighted" and gone at the end of the
  // others; a map's "Base" holds its parts shut and each weight clip opens
  // the parts up to its own.
  struct Pose {
    const char* mesh;
    const char* node;
    const char* clip;
    float time, scale;
  };
  const Pose poses[] = {{"AnimatedLocator", "AS_Locator01", "On", 0.25f, 0.5f},
                        {"AnimatedLocator", "AS_Locator01", "On", 0.5f, 1.0f},
                        {"AdventureButtons", "Mark", "Highlighted", 0.5f, 1.0f},
                        {"AdventureButtons", "Mark", "Active", 0.5f, 0.0f},
                        {"AdventureCompletedButtons", "Mark", "Highlighted", 0.125f, 0.5f},
                        {"AdventureCompletedButtons", "Mark", "Inactive", 0.5f, 0.0f},
                        {"AdventureScreenAnimated", "Part2", "Base", 1.0f, 0.0f},
                        {"AdventureScreenAnimated", "Part3", "Four", 1.0f, 1.0f},
                        {"AdventureWarzoneScreenAnimated", "Part5", "Five", 1.0f, 1.0f},
                        {"AdventureWarzoneScreenAnimated", "Part4", "Base", 0.5f, 0.0f}};
  for (const Pose& p : poses) {
    SCOPED_TRACE(std::string(p.mesh) + " " + p.clip);
    XMeshInstance* pMesh = static_cast<XMeshInstance*>(Instance(p.mesh));
    ASSERT_NE(nullptr, pMesh);
    XGroup* pNode = dynamic_cast<XGroup*>(pMesh->FindNode(p.node));
    ASSERT_NE(nullptr, pNode);
    ASSERT_EQ(ZYM_OK, pMesh->SetAnimTimeWeight(p.clip, p.time, 1.0f));
    ASSERT_EQ(ZYM_OK, m_pManager->Update(0.016f));
    const XVector3 scale = static_cast<XTransform*>(pNode->GetCore())->GetScale();
    EXPECT_NEAR(p.scale, scale.x, 1e-3f);
    EXPECT_NEAR(p.scale, scale.y, 1e-3f);
    m_instances.pop_back();
  }
}

// Placeholders whose clips the game plays to show something happen move
// as their clips say: the loading wipe's panel is on the screen at the end
// of every closing clip and off it (beyond the widest window, from the
// side the variant names) at the end of every opening clip; the event
// banner's strip flies in and stays, flies out, and drops in and out.
TEST_F(BuiltBundles, TheWipeAndTheEventBannerMoveOverTheirClips) {
  ASSERT_EQ(ZYM_OK, Load("Startup"));
  ASSERT_EQ(ZYM_OK, Load("SuperBundle"));
  struct Pose {
    const char* mesh;
    const char* node;
    const char* clip;
    float time, x, y;
  };
  const Pose poses[] = {{"Wipes", "Panel", "In01", 0.0f, -960.0f, 0.0f},
                        {"Wipes", "Panel", "In01", 0.25f, -480.0f, 0.0f},
                        {"Wipes", "Panel", "In01", 0.5f, 0.0f, 0.0f},
                        {"Wipes", "Panel", "Out01", 0.5f, 960.0f, 0.0f},
                        {"Wipes", "Panel", "In02", 0.5f, 0.0f, 0.0f},
                        {"Wipes", "Panel", "Out02", 0.5f, -960.0f, 0.0f},
                        {"Wipes", "Panel", "In03", 0.0f, 0.0f, 960.0f},
                        {"Wipes", "Panel", "Out03", 0.5f, 0.0f, -960.0f},
                        {"Wipes", "Panel", "In04", 0.5f, 0.0f, 0.0f},
                        {"Wipes", "Panel", "Out04", 0.5f, 0.0f, 960.0f},
                        {"Wipes", "Panel", "In", 0.5f, 0.0f, 0.0f},
                        {"Wipes", "Panel", "Out", 0.5f, 960.0f, 0.0f},
                        {"Wipes", "Panel", "OutL", 0.5f, -960.0f, 0.0f},
                        {"EventTexts", "Banner", "InR", 0.0f, 60.0f, 0.0f},
                        {"EventTexts", "Banner", "InR", 1.5f, 0.0f, 0.0f},
                        {"EventTexts", "Banner", "OutL", 0.5f, -60.0f, 0.0f},
                        {"EventTexts", "Banner", "DropInDropOut", 0.0f, 0.0f, 40.0f},
                        {"EventTexts", "Banner", "DropInDropOut", 1.0f, 0.0f, 0.0f},
                        {"EventTexts", "Banner", "DropInDropOut", 2.0f, 0.0f, -40.0f},
                        {"EventTexts", "Banner", "InLOutR2", 1.0f, 0.0f, 0.0f},
                        {"EventTexts", "Banner", "InLOutR2", 2.0f, 60.0f, 0.0f},
                        {"EventTexts", "Banner", "InROutL2", 0.0f, 60.0f, 0.0f},
                        {"EventTexts", "Banner", "InROutL2", 2.0f, -60.0f, 0.0f}};
  for (const Pose& p : poses) {
    SCOPED_TRACE(std::string(p.mesh) + " " + p.clip + " at " + std::to_string(p.time));
    XMeshInstance* pMesh = static_cast<XMeshInstance*>(Instance(p.mesh));
    ASSERT_NE(nullptr, pMesh);
    XGroup* pNode = dynamic_cast<XGroup*>(pMesh->FindNode(p.node));
    ASSERT_NE(nullptr, pNode);
    ASSERT_EQ(ZYM_OK, pMesh->SetAnimTimeWeight(p.clip, p.time, 1.0f));
    ASSERT_EQ(ZYM_OK, m_pManager->Update(0.016f));
    const XVector3 at = static_cast<XTransform*>(pNode->GetCore())->GetTranslate();
    EXPECT_NEAR(p.x, at.x, 1e-1f);
    EXPECT_NEAR(p.y, at.y, 1e-1f);
    m_instances.pop_back();
  }
  // A clip played after another puts the node where it says both ways: the
  // panel a wipe sent off to the right comes down from the top over the
  // screen, and the banner flown out to the left drops in at the middle.
  const Pose sequences[][2] = {
      {{"Wipes", "Panel", "Out01", 0.5f, 960.0f, 0.0f}, {"Wipes", "Panel", "In03", 0.5f, 0.0f, 0.0f}},
      {{"EventTexts", "Banner", "OutL", 0.5f, -60.0f, 0.0f},
       {"EventTexts", "Banner", "DropInDropOut", 1.0f, 0.0f, 0.0f}}};
  for (const auto& sequence : sequences) {
    XMeshInstance* pMesh = static_cast<XMeshInstance*>(Instance(sequence[0].mesh));
    ASSERT_NE(nullptr, pMesh);
    XGroup* pNode = dynamic_cast<XGroup*>(pMesh->FindNode(sequence[0].node));
    ASSERT_NE(nullptr, pNode);
    for (const Pose& p : sequence) {
      SCOPED_TRACE(std::string(p.mesh) + " then " + p.clip);
      ASSERT_EQ(ZYM_OK, pMesh->SetAnimTimeWeight(p.clip, p.time, 1.0f));
      ASSERT_EQ(ZYM_OK, m_pManager->Update(0.016f));
      ASSERT_EQ(ZYM_OK, pMesh->SetAnimTimeWeight(p.clip, p.time, 0.0f));
      const XVector3 at = static_cast<XTransform*>(pNode->GetCore())->GetTranslate();
      EXPECT_NEAR(p.x, at.x, 1e-1f);
      EXPECT_NEAR(p.y, at.y, 1e-1f);
    }
    m_instances.pop_back();
  }
}

// The pictures of the texture maps under a node, by name (below).
void TextureNames(XNode* pNode, std::vector<std::string>& names);

// The squares the bundles draw leave out their clear texels (an alpha test
// passing only texels with some cover), so that the clear parts of a
// picture neither show nor hide what is drawn behind them later: the flag
// round its pole, the creature's cells, a body that shows nothing. The
// event banner's body and strip show nothing until the game puts an
// event's picture into the strip: its pictures start wholly clear, on the
// node that flies them.
TEST_F(BuiltBundles, ClearTexelsAreLeftOutAndTheBannerStartsClear) {
  ASSERT_EQ(ZYM_OK, Load("SuperBundle"));
  ASSERT_EQ(ZYM_OK, Load("England"));
  for (const char* pName : {"EnglandFlag", "flimzo", "EventTexts", "Coin"}) {
    SCOPED_TRACE(pName);
    XMeshInstance* pMesh = static_cast<XMeshInstance*>(Instance(pName));
    ASSERT_NE(nullptr, pMesh);
    std::vector<XSimpleShader*> shaders;
    std::function<void(XNode*)> walk = [&](XNode* pNode) {
      if (XShape* pShape = dynamic_cast<XShape*>(pNode))
        if (XSimpleShader* pShader = dynamic_cast<XSimpleShader*>(pShape->GetShader())) shaders.push_back(pShader);
      if (XInteriorNode* pInterior = dynamic_cast<XInteriorNode*>(pNode))
        for (uint32_t i = 0; i < pInterior->GetChildren().GetCount(); ++i) walk(pInterior->GetChildren()[i]);
    };
    walk(pMesh->GetRoot());
    if (pMesh->IsPaperMode()) shaders.push_back(pMesh->GetPaperAnimShader());
    ASSERT_FALSE(shaders.empty());
    for (XSimpleShader* pShader : shaders) {
      ASSERT_NE(nullptr, pShader);
      const XAlphaTest* pTest = nullptr;
      for (uint32_t i = 0; i < pShader->GetAttributes().GetCount(); ++i)
        if (const XAlphaTest* p = dynamic_cast<const XAlphaTest*>(pShader->GetAttributes()[i])) pTest = p;
      ASSERT_NE(nullptr, pTest);
      EXPECT_TRUE(pTest->GetEnable());
      EXPECT_EQ(kCompareFunctionGreater, pTest->GetCompareFunction());
      EXPECT_EQ(0.0f, pTest->GetRefValue());
    }
    m_instances.pop_back();
  }
  XMeshInstance* pBanner = static_cast<XMeshInstance*>(Instance("EventTexts"));
  ASSERT_NE(nullptr, pBanner);
  XGroup* pStrip = dynamic_cast<XGroup*>(pBanner->FindNode("Banner"));
  ASSERT_NE(nullptr, pStrip);
  std::vector<std::string> onStrip;
  TextureNames(pStrip, onStrip);
  for (const char* pTexture : {"maya:Fairway_file17", "maya:Fairway_file18", "maya:file19"})
    EXPECT_NE(onStrip.end(), std::find(onStrip.begin(), onStrip.end(), pTexture)) << pTexture;
  std::function<void(XNode*)> clear = [&](XNode* pNode) {
    if (XShape* pShape = dynamic_cast<XShape*>(pNode)) {
      XSimpleShader* pShader = dynamic_cast<XSimpleShader*>(pShape->GetShader());
      for (uint32_t i = 0; pShader && i < pShader->GetTextureStages().GetCount(); ++i)
        if (XOglTextureMap* pMap = dynamic_cast<XOglTextureMap*>(pShader->GetTextureStages()[i]))
          if (XImage* pImage = pMap->GetTexture()) {
            const uint8_t* p = pImage->GetData().GetData();
            for (uint32_t t = 0; t < uint32_t(pImage->GetWidth()) * pImage->GetHeight(); ++t)
              ASSERT_EQ(0, p[t * 4 + 3]) << pImage->GetName().c_str() << " texel " << t;
          }
    }
    if (XInteriorNode* pInterior = dynamic_cast<XInteriorNode*>(pNode))
      for (uint32_t i = 0; i < pInterior->GetChildren().GetCount(); ++i) clear(pInterior->GetChildren()[i]);
  };
  clear(pBanner->GetRoot());
}

// The text fonts measure text as the game lays labels out by them: every
// character by its own glyph, as wide as the face's advance (the border
// either side) over the line, widths adding up along a text; every
// character of the English text table has a glyph of its own, reached alike
// through the 8-bit and the Unicode map, and one the fonts lack measures as
// '?'. Their pages are square, 256 texels a side.
TEST_F(BuiltBundles, TheFontsMeasureEachCharacterByItsAdvance) {
  ASSERT_EQ(ZYM_OK, Load("Startup"));
  ASSERT_EQ(ZYM_OK, Load("SuperBundle"));
  FontCharacters table;
  std::string error;
  ASSERT_TRUE(table.Add(ReadWhole(std::string(ZYM_LANGUAGE_DATA_DIR) + "/AllTextEng.txt"), &error)) << error;
  struct Font {
    const char* name;
    uint32_t border;
  };
  for (const Font& f : {Font{"Font", 0}, Font{"BlackBorder", 2}}) {
    SCOPED_TRACE(f.name);
    IXBaseResourceDescriptor* pDescriptor = m_pManager->GetResourceDescriptor(f.name);
    ASSERT_NE(nullptr, pDescriptor);
    ASSERT_EQ(kResourceDescriptorType_Text, pDescriptor->GetType());
    const XTextDescriptor* pText = static_cast<XTextDescriptor*>(pDescriptor);
    const XMultiTexFont* pFont = pText->GetTextFont();
    ASSERT_NE(nullptr, pFont);
    for (uint32_t p = 0; p < pFont->GetFontPages().GetCount(); ++p) {
      const XTextureStage* pStage = pFont->GetFontPages()[p]->GetTexture();
      const XOglTextureMap* pMap = dynamic_cast<const XOglTextureMap*>(pStage);
      ASSERT_TRUE(pMap && pMap->GetTexture());
      EXPECT_EQ(256, pMap->GetTexture()->GetWidth());
      EXPECT_EQ(256, pMap->GetTexture()->GetHeight());
    }
    // The line: the face's ascent and descent at 32 pixels, the border
    // above and below (the clear row under each cell is given up on load).
    FT_Library library = nullptr;
    FT_Face face = nullptr;
    ASSERT_EQ(0, FT_Init_FreeType(&library));
    ASSERT_EQ(0, FT_New_Face(library, (std::string(ZYM_FACE_DIR) + "/DejaVuSans-Bold.ttf").c_str(), 0, &face));
    ASSERT_EQ(0, FT_Set_Pixel_Sizes(face, 0, 32));
    const float line = (float)((face->size->metrics.ascender + 63) / 64 + (-face->size->metrics.descender + 63) / 64 +
                               2 * (long)f.border);
    for (const char c : std::string("HiW?a1 ")) {
      SCOPED_TRACE(c);
      FT_Fixed units = 0;
      ASSERT_EQ(0, FT_Get_Advance(face, FT_Get_Char_Index(face, (FT_ULong)c), FT_LOAD_NO_SCALE, &units));
      const float advance = (float)units * 32.0f / (float)face->units_per_EM + 2.0f * (float)f.border;
      EXPECT_NEAR(advance / line, pText->GetUTF8Width(std::string(1, c).c_str()), 1.01f / line);
    }
    FT_Done_Face(face);
    FT_Done_FreeType(library);
    float sum = 0.0f;
    for (const char c : std::string("Single Player")) sum += pText->GetUTF8Width(std::string(1, c).c_str());
    EXPECT_NEAR(sum, pText->GetUTF8Width("Single Player"), 1e-4f);
    EXPECT_GT(pText->GetUTF8Width("W"), 2.0f * pText->GetUTF8Width("i"));
    EXPECT_FLOAT_EQ(0.0f, pText->GetUTF8Width(""));
    // U+4E00, which the face lacks.
    EXPECT_FLOAT_EQ(pText->GetUTF8Width("?"), pText->GetUTF8Width("\xE4\xB8\x80"));
    EXPECT_EQ(pFont->GetCharacterMap()[0], XTextDescriptor::GlyphCode(pFont, pText, 0x4E00));
    std::vector<uint16_t> seen;
    for (const uint16_t c : table.Get()) {
      SCOPED_TRACE(c);
      EXPECT_NE(0, pText->UnicodeToIndex(c));
      const uint16_t glyph = XTextDescriptor::MappedGlyphCode(pFont, pText, c);
      EXPECT_EQ(glyph, XTextDescriptor::GlyphCode(pFont, pText, c));
      EXPECT_EQ(seen.end(), std::find(seen.begin(), seen.end(), glyph));
      seen.push_back(glyph);
    }
  }
}

// The HUD's sheets load with the sizes its frame tables are laid out on,
// a frame for each frame the HUD gives them, and instances the HUD can
// draw from.
TEST_F(BuiltBundles, HudSheetsHaveTheirSizesAndFrames) {
  ASSERT_EQ(ZYM_OK, Load("SuperBundle"));
  for (const HudSheet& sheet : kHudSheets) {
    SCOPED_TRACE(sheet.name);
    IXBaseResourceDescriptor* pDescriptor = m_pManager->GetResourceDescriptor(sheet.name);
    ASSERT_NE(nullptr, pDescriptor);
    ASSERT_EQ(kResourceDescriptorType_SpriteSet, pDescriptor->GetType());
    const XSpriteSetDescriptor* pSheet = static_cast<XSpriteSetDescriptor*>(pDescriptor);
    EXPECT_EQ(sheet.width, (uint32_t)pSheet->GetFramesAcross() * pSheet->GetFrameWidth());
    EXPECT_EQ(sheet.height, (uint32_t)pSheet->GetFramesUp() * pSheet->GetFrameHeight());
    EXPECT_EQ(sheet.frames, pSheet->GetNumFrames());
    XSpriteSetInstance* pInstance = static_cast<XSpriteSetInstance*>(Instance(sheet.name));
    ASSERT_NE(nullptr, pInstance);
    EXPECT_EQ(sheet.frames, pInstance->GetFont()->GetFrameCount());
    m_instances.clear();
  }
}

// The creature's tail follows the ground only when its data locator sits
// at x = 1 in the pose shown; the figure's first clip puts it there.
TEST_F(BuiltBundles, CreatureDataLocatorTurnsTheTailOn) {
  ASSERT_EQ(ZYM_OK, Load("SuperBundle"));
  XMeshInstance* pMesh = static_cast<XMeshInstance*>(Instance("flimzo"));
  ASSERT_NE(nullptr, pMesh);
  const int node = pMesh->GetPaperNodeID("DataLocator");
  ASSERT_LE(0, node);
  XMatrix43 m;
  ASSERT_EQ(ZYM_OK, pMesh->GetPaperNodeMatrix((unsigned)node, m));
  EXPECT_EQ(1.0f, m.m41);
}

// The framed boxes' sheet shows its frames' rims and fills where the boxes
// cut them, clear where a highlight's middle lets the box show through
// (texels counted from the texture's top, its last row). The fills are
// #1E2850 at three quarters' cover, whose red comes back a step lower
// through cairo's premultiplied pixels.
TEST_F(BuiltBundles, FramedBoxSheetHoldsItsRegions) {
  ASSERT_EQ(ZYM_OK, Load("SuperBundle"));
  IXBaseResourceDescriptor* pDescriptor = m_pManager->GetResourceDescriptor("FE_menus");
  ASSERT_NE(nullptr, pDescriptor);
  ASSERT_EQ(kResourceDescriptorType_SpriteSet, pDescriptor->GetType());
  XShape* pShape = static_cast<XSpriteSetDescriptor*>(pDescriptor)->GetShape();
  ASSERT_NE(nullptr, pShape);
  XSimpleShader* pShader = dynamic_cast<XSimpleShader*>(pShape->GetShader());
  ASSERT_TRUE(pShader && pShader->GetTextureStages().GetCount() == 1);
  XOglTextureMap* pMap = dynamic_cast<XOglTextureMap*>(pShader->GetTextureStages()[0]);
  ASSERT_TRUE(pMap && pMap->GetTexture());
  XImage* pImage = pMap->GetTexture();
  ASSERT_EQ(512, pImage->GetWidth());
  ASSERT_EQ(512, pImage->GetHeight());
  ASSERT_GE(pImage->GetData().GetCount(), 512u * 512u * 4u);
  EXPECT_EQ(kTransparencyModeTransparent, pImage->GetTransparencyMode());
  struct Texel {
    const char* what;
    uint32_t x, y;
    uint32_t rgba;
  };
  const Texel texels[] = {
      {"dark background", 0, 0, 0x080810FF},
      {"ball", 224, 194, 0xF4F4FAFF},
      {"window box frame border", 14, 320, 0xC8D2E6FF},
      {"window box frame fill", 61, 339, 0x1D2850C0},
      {"grid cell frame fill", 69, 68, 0x1D2850C0},
      {"menu item frame border", 13, 230, 0xC8D2E6FF},
      {"menu item highlight border", 98, 230, 0xFFD040FF},
      {"window highlight border", 100, 5, 0xFFD040FF},
      {"window highlight middle", 167, 68, 0x00000000},
      {"mirrored panel middle", 246, 437, 0x1D2850C0},
      {"scroll bar track border", 244, 40, 0xC8D2E6FF},
      {"unused", 400, 50, 0x00000000},
  };
  const uint8_t* p = pImage->GetData().GetData();
  for (const Texel& t : texels) {
    const uint8_t* q = p + ((511 - t.y) * 512 + t.x) * 4;
    const uint32_t rgba = (uint32_t)q[0] << 24 | (uint32_t)q[1] << 16 | (uint32_t)q[2] << 8 | q[3];
    EXPECT_EQ(t.rgba, rgba) << t.what;
  }
}

// The picture of a shader's first texture map; null when it has none.
XImage* ShaderPicture(XShader* pShader) {
  XSimpleShader* pSimple = dynamic_cast<XSimpleShader*>(pShader);
  if (!pSimple || pSimple->GetTextureStages().GetCount() == 0) return nullptr;
  XOglTextureMap* pMap = dynamic_cast<XOglTextureMap*>(pSimple->GetTextureStages()[0]);
  return pMap ? pMap->GetTexture() : nullptr;
}

// The picture of the first shape under the node that has one.
XImage* FirstPicture(XNode* pNode) {
  if (XShape* pShape = dynamic_cast<XShape*>(pNode))
    if (XImage* pImage = ShaderPicture(pShape->GetShader())) return pImage;
  if (XInteriorNode* pInterior = dynamic_cast<XInteriorNode*>(pNode))
    for (uint32_t i = 0; i < pInterior->GetChildren().GetCount(); ++i)
      if (XImage* pImage = FirstPicture(pInterior->GetChildren()[i])) return pImage;
  return nullptr;
}

// The most texels of a picture too small for sixteen colours: 16 x 16.
constexpr size_t kTinyPictureTexels = 256;

// The group of that name under the node; null when there is none.
XGroup* NamedGroupUnder(XNode* pNode, const std::string& name) {
  XGroup* pGroup = dynamic_cast<XGroup*>(pNode);
  if (pGroup && name == pGroup->GetName().c_str()) return pGroup;
  if (XInteriorNode* pInterior = dynamic_cast<XInteriorNode*>(pNode))
    for (uint32_t i = 0; i < pInterior->GetChildren().GetCount(); ++i)
      if (XGroup* pFound = NamedGroupUnder(pInterior->GetChildren()[i], name)) return pFound;
  return nullptr;
}

// A mesh's band lies on its node as the description gives it: a shape over
// the node's whole width from the band's top down its height, whose picture
// (named after the mesh and the node) is the SVG file drawn at the band's
// size in the node's colour, repeated across every tile (wrapping in u,
// held at its edges in v).
void ExpectBand(XMeshDescriptor* pMesh, const BundleSource::Resource& r, const BundleSource::Band& band) {
  SCOPED_TRACE(band.node);
  const auto node =
      std::find_if(r.nodes.begin(), r.nodes.end(), [&](const BundleSource::Node& n) { return n.name == band.node; });
  ASSERT_NE(r.nodes.end(), node);
  XGroup* pGroup = NamedGroupUnder(pMesh->GetRootNode(), band.node);
  ASSERT_NE(nullptr, pGroup);
  XShape* pShape = nullptr;
  XOglTextureMap* pMap = nullptr;
  for (uint32_t i = 0; i < pGroup->GetChildren().GetCount(); ++i) {
    XShape* pChild = dynamic_cast<XShape*>(pGroup->GetChildren()[i]);
    XSimpleShader* pShader = pChild ? dynamic_cast<XSimpleShader*>(pChild->GetShader()) : nullptr;
    if (!pShader || pShader->GetTextureStages().GetCount() == 0) continue;
    XOglTextureMap* pStage = dynamic_cast<XOglTextureMap*>(pShader->GetTextureStages()[0]);
    if (pStage && pStage->GetTexture() &&
        r.name + "." + band.node + ".band" == pStage->GetTexture()->GetName().c_str()) {
      pShape = pChild;
      pMap = pStage;
    }
  }
  ASSERT_NE(nullptr, pShape);
  const float repeats = 2.0f * node->size / band.tile;
  EXPECT_EQ(repeats != 1.0f ? kAddressModeRepeat : kAddressModeClamp, pMap->GetAddressModeS());
  EXPECT_EQ(kAddressModeClamp, pMap->GetAddressModeT());
  XImage* pImage = pMap->GetTexture();
  ASSERT_EQ(band.width, pImage->GetWidth());
  ASSERT_EQ(band.height, pImage->GetHeight());
  std::vector<uint8_t> drawn;
  std::string error;
  const uint32_t colour = node->colour != 0 ? node->colour : r.colour;
  ASSERT_TRUE(SvgPicture::Render(ReadWhole(std::string(ZYM_PICTURE_DIR) + "/" + band.picture), band.width, band.height,
                                 &drawn, &error, colour >> 8))
      << error;
  const size_t row = (size_t)band.width * 4;
  ASSERT_GE(pImage->GetData().GetCount(), row * band.height);
  for (uint32_t y = 0; y < band.height; ++y)
    ASSERT_EQ(
        0, std::memcmp(pImage->GetData().GetData() + (size_t)(band.height - 1 - y) * row, drawn.data() + y * row, row))
        << "row " << y;
  XGeoSet* pGeometry = dynamic_cast<XGeoSet*>(pShape->GetGeometry());
  ASSERT_NE(nullptr, pGeometry);
  XCoord3fSet* pCoords = dynamic_cast<XCoord3fSet*>(pGeometry->GetCoordSet());
  XTexCoord2fSet* pUVs = dynamic_cast<XTexCoord2fSet*>(pGeometry->GetTexCoordSet());
  ASSERT_TRUE(pCoords && pUVs);
  ASSERT_EQ(6u, pCoords->GetCoord().GetCount());
  ASSERT_EQ(6u, pUVs->GetTexCoord().GetCount());
  for (uint32_t i = 0; i < 6; ++i) {
    const XCoord3f& at = pCoords->GetCoord()[i];
    const XCoord2f& uv = pUVs->GetTexCoord()[i];
    EXPECT_EQ(node->size, std::fabs(at.x)) << i;
    EXPECT_TRUE(at.y == band.top || at.y == band.top - band.tall) << i << ": " << at.y;
    EXPECT_EQ(at.x > 0.0f ? repeats : 0.0f, uv.x) << i;
    EXPECT_EQ(at.y == band.top ? 1.0f : 0.0f, uv.y) << i;
  }
}

// Every resource that names a picture holds what librsvg draws of its SVG
// file at the resource's image size in the resource's colour, row for row
// (the texture's rows from the bottom up), and that is a picture rather than a box of one colour:
// many colours, some of it clear and some of it solid (a tiny texture or
// particle: a few colours, clear only where it lets things through). A
// mesh's bands hold theirs on their nodes.
TEST_F(BuiltBundles, PicturesAreDrawnFromTheirSvgFiles) {
  size_t pictured = 0, banded = 0;
  std::vector<std::string> bundles;
  for (const auto& entry : fs::directory_iterator(ZYM_BUNDLE_DESCRIPTION_DIR))
    if (entry.path().extension() == ".txt" && entry.path().stem() != "BundleStrings")
      bundles.push_back(entry.path().stem().string());
  std::sort(bundles.begin(), bundles.end());
  for (const std::string& bundle : bundles) {
    const char* pBundle = bundle.c_str();
    SCOPED_TRACE(pBundle);
    BundleSource source;
    std::string error;
    ASSERT_TRUE(source.Parse(ReadWhole(std::string(ZYM_BUNDLE_DESCRIPTION_DIR) + "/" + pBundle + ".txt"), &error))
        << error;
    if (std::none_of(source.GetResources().begin(), source.GetResources().end(),
                     [](const BundleSource::Resource& r) { return !r.picture.empty() || !r.bands.empty(); }))
      continue;
    ASSERT_EQ(ZYM_OK, Load(pBundle));
    for (const BundleSource::Resource& r : source.GetResources()) {
      if (!r.bands.empty()) {
        SCOPED_TRACE(r.name);
        IXBaseResourceDescriptor* pDescriptor = m_pManager->GetResourceDescriptor(r.name.c_str());
        ASSERT_TRUE(pDescriptor && pDescriptor->GetType() == kResourceDescriptorType_Mesh);
        for (const BundleSource::Band& band : r.bands) {
          ++banded;
          ExpectBand(static_cast<XMeshDescriptor*>(pDescriptor), r, band);
        }
      }
      if (r.picture.empty()) continue;
      SCOPED_TRACE(r.name);
      ++pictured;
      IXBaseResourceDescriptor* pDescriptor = m_pManager->GetResourceDescriptor(r.name.c_str());
      ASSERT_NE(nullptr, pDescriptor);
      XImage* pImage = nullptr;
      switch (pDescriptor->GetType()) {
        case kResourceDescriptorType_SpriteSet:
          pImage = ShaderPicture(static_cast<XSpriteSetDescriptor*>(pDescriptor)->GetShape()->GetShader());
          break;
        case kResourceDescriptorType_Bitmap:
          pImage = ShaderPicture(static_cast<XBitmapDescriptor*>(pDescriptor)->GetSpriteShader());
          break;
        case kResourceDescriptorType_Mesh: {
          XMeshDescriptor* pMesh = static_cast<XMeshDescriptor*>(pDescriptor);
          pImage = pMesh->GetPaperClipLibrary() ? ShaderPicture(pMesh->GetPaperClipLibrary()->GetShader())
                                                : FirstPicture(pMesh->GetRootNode());
          break;
        }
        default:
          break;
      }
      ASSERT_NE(nullptr, pImage);
      ASSERT_EQ(r.width, pImage->GetWidth());
      ASSERT_EQ(r.height, pImage->GetHeight());
      std::vector<uint8_t> drawn;
      ASSERT_TRUE(SvgPicture::Render(ReadWhole(std::string(ZYM_PICTURE_DIR) + "/" + r.picture), r.width, r.height,
                                     &drawn, &error, r.colour >> 8))
          << error;
      const size_t row = (size_t)r.width * 4;
      ASSERT_GE(pImage->GetData().GetCount(), row * r.height);
      const uint8_t* p = pImage->GetData().GetData();
      for (uint32_t y = 0; y < r.height; ++y)
        ASSERT_EQ(0, std::memcmp(p + (size_t)(r.height - 1 - y) * row, drawn.data() + y * row, row)) << "row " << y;
      std::set<uint32_t> colours;
      size_t clear = 0, solid = 0;
      for (size_t i = 0; i < row * r.height; i += 4) {
        colours.insert((uint32_t)p[i] << 24 | (uint32_t)p[i + 1] << 16 | (uint32_t)p[i + 2] << 8 | p[i + 3]);
        clear += p[i + 3] == 0 ? 1 : 0;
        solid += p[i + 3] >= 0x80 ? 1 : 0;
      }
      EXPECT_GT(solid, 0u);
      const size_t texels = (size_t)r.width * r.height;
      if (texels > kTinyPictureTexels) {
        EXPECT_GE(colours.size(), 16u);
        EXPECT_GT(clear, 0u);
        EXPECT_EQ(kTransparencyModeTransparent, pImage->GetTransparencyMode());
      } else {
        // A tiny texture or particle cannot hold sixteen colours, and a
        // texture that covers what it lies on (water, lava, rope) has no
        // clear texel; it still shows more than one colour, and is drawn
        // blended exactly when some texel lets what lies under it through.
        EXPECT_GE(colours.size(), texels >= 16 ? 4u : 2u);
        bool bAnyNotSolid = false;
        for (size_t i = 3; i < drawn.size(); i += 4) bAnyNotSolid = bAnyNotSolid || drawn[i] != 0xFF;
        EXPECT_EQ(bAnyNotSolid || (r.colour & 0xFFu) != 0xFFu ? kTransparencyModeTransparent : kTransparencyModeOpaque,
                  pImage->GetTransparencyMode());
      }
    }
    Unload(pBundle);
  }
  // The creature, its skins, the balls and the flags at least; the sky and
  // the hills of the four golf courses' backdrops.
  EXPECT_GE(pictured, 12u);
  EXPECT_GE(banded, 12u);
}

// A backdrop's layer is one even colour under its band, the colour of the
// band's plain foot: wherever nothing stands in front of the layer (past
// a level's ends) it reads as the hills going on, not as a darker slab
// framed below them. Every texel of each banded layer's own picture is
// the layer's colour.
TEST_F(BuiltBundles, ABandedLayerIsOneEvenColourUnderItsBand) {
  size_t layers = 0;
  for (const char* pBundle : {"England", "FunFair", "Graveyard", "PirateCave"}) {
    SCOPED_TRACE(pBundle);
    BundleSource source;
    std::string error;
    ASSERT_TRUE(source.Parse(ReadWhole(std::string(ZYM_BUNDLE_DESCRIPTION_DIR) + "/" + pBundle + ".txt"), &error))
        << error;
    ASSERT_EQ(ZYM_OK, Load(pBundle));
    for (const BundleSource::Resource& r : source.GetResources())
      for (const BundleSource::Band& band : r.bands) {
        const auto node = std::find_if(r.nodes.begin(), r.nodes.end(),
                                       [&](const BundleSource::Node& n) { return n.name == band.node; });
        if (node == r.nodes.end() || node->colour == 0) continue;
        SCOPED_TRACE(r.name + "." + node->name);
        IXBaseResourceDescriptor* pDescriptor = m_pManager->GetResourceDescriptor(r.name.c_str());
        ASSERT_TRUE(pDescriptor && pDescriptor->GetType() == kResourceDescriptorType_Mesh);
        XGroup* pGroup = NamedGroupUnder(static_cast<XMeshDescriptor*>(pDescriptor)->GetRootNode(), node->name);
        ASSERT_NE(nullptr, pGroup);
        XImage* pLayer = nullptr;
        for (uint32_t i = 0; i < pGroup->GetChildren().GetCount(); ++i)
          if (XShape* pShape = dynamic_cast<XShape*>(pGroup->GetChildren()[i]))
            if (XImage* pImage = ShaderPicture(pShape->GetShader()))
              if (r.name + "." + node->name == pImage->GetName().c_str()) pLayer = pImage;
        ASSERT_NE(nullptr, pLayer);
        ++layers;
        const size_t texels = (size_t)pLayer->GetWidth() * pLayer->GetHeight();
        ASSERT_GE(pLayer->GetData().GetCount(), texels * 4);
        const uint8_t* p = pLayer->GetData().GetData();
        for (size_t i = 0; i < texels; ++i) {
          const uint32_t texel =
              (uint32_t)p[4 * i] << 24 | (uint32_t)p[4 * i + 1] << 16 | (uint32_t)p[4 * i + 2] << 8 | p[4 * i + 3];
          ASSERT_EQ(node->colour, texel) << "texel " << i;
        }
      }
    Unload(pBundle);
  }
  // The sky and the two hill layers of each golf course.
  EXPECT_GE(layers, 12u);
}

// The balloon bunches a hole stands on the ground are drawn before the
// golfers and the ball (a scene drawn earlier): a bunch is as big as a
// golfer and would hide the golfer standing at it and the ball flying past.
TEST_F(BuiltBundles, BalloonsAreDrawnBehindTheGolfersAndTheBall) {
  ASSERT_EQ(ZYM_OK, Load("SuperBundle"));
  const ZymMF<XString>& names = m_pManager->GetRegistry().GetStringTables()->GetSceneNames();
  int plobs = -1;
  for (uint32_t i = 0; i < names.GetCount(); ++i)
    if (std::string(names[i].c_str()) == "kScenePlobs") plobs = int(i);
  ASSERT_GE(plobs, 0);
  IXBaseResourceDescriptor* pBall = m_pManager->GetResourceDescriptor("RuvaBall");
  ASSERT_NE(nullptr, pBall);
  for (const char* pName : {"OneBalloon", "ThreeBalloons", "SixBalloons", "EightBalloons"}) {
    SCOPED_TRACE(pName);
    IXBaseResourceDescriptor* pDescriptor = m_pManager->GetResourceDescriptor(pName);
    ASSERT_NE(nullptr, pDescriptor);
    EXPECT_LT(int(pDescriptor->GetSceneIndex()), plobs);
    EXPECT_LT(pDescriptor->GetSceneIndex(), pBall->GetSceneIndex());
  }
}

// The leaves the wind blows over each course are drawn as leaves: a sprite
// some ten world units across (several dozen pixels on screen) needs a
// picture of many texels, or it shows as a blurred square. Each course's
// four wind sprite sets hold a leaf lying corner to corner: clear at the two
// corners off its axis, solid at its middle.
TEST_F(BuiltBundles, WindSpritesAreLeavesOfManyTexels) {
  const char* const kCourses[][2] = {
      {"England", "EngWind"}, {"FunFair", "FunfWind"}, {"Graveyard", "GraveWind"}, {"PirateCave", "PirateWind"}};
  for (const auto& course : kCourses) {
    SCOPED_TRACE(course[0]);
    ASSERT_EQ(ZYM_OK, Load(course[0]));
    for (int i = 1; i <= 4; ++i) {
      const std::string name = std::string(course[1]) + "00" + std::to_string(i);
      SCOPED_TRACE(name);
      IXBaseResourceDescriptor* pDescriptor = m_pManager->GetResourceDescriptor(name.c_str());
      ASSERT_TRUE(pDescriptor && pDescriptor->GetType() == kResourceDescriptorType_SpriteSet);
      XImage* pImage = ShaderPicture(static_cast<XSpriteSetDescriptor*>(pDescriptor)->GetShape()->GetShader());
      ASSERT_NE(nullptr, pImage);
      const uint32_t w = pImage->GetWidth(), h = pImage->GetHeight();
      ASSERT_GE(w, 16u);
      ASSERT_GE(h, 16u);
      ASSERT_GE(pImage->GetData().GetCount(), (size_t)w * h * 4);
      // Rows are stored bottom first: (x, y) from the picture's top left.
      const uint8_t* p = pImage->GetData().GetData();
      auto alpha = [&](uint32_t x, uint32_t y) { return p[((size_t)(h - 1 - y) * w + x) * 4 + 3]; };
      EXPECT_EQ(0, alpha(0, 0));
      EXPECT_EQ(0, alpha(w - 1, h - 1));
      EXPECT_GE(alpha(w / 2, h / 2), 0x80);
      size_t clear = 0;
      for (uint32_t y = 0; y < h; ++y)
        for (uint32_t x = 0; x < w; ++x) clear += alpha(x, y) == 0 ? 1 : 0;
      EXPECT_GE(clear * 4, (size_t)w * h);
    }
    Unload(course[0]);
  }
}

// The pictured creature gives each node its own cell of the picture's grid
// and draws them last to first (the cap over the body, the body over the
// tail, each tail piece over its outline); its poses show the body's moods
// and move body and cap together, while the data locator keeps its place
// in every frame of every clip, so that the tail still follows the ground.
TEST_F(BuiltBundles, CreaturePiecesTakeTheirCellsAndPoses) {
  ASSERT_EQ(ZYM_OK, Load("SuperBundle"));
  IXBaseResourceDescriptor* pDescriptor = m_pManager->GetResourceDescriptor("flimzo");
  ASSERT_TRUE(pDescriptor && pDescriptor->GetType() == kResourceDescriptorType_Mesh);
  const XPaperClipLibrary* pLibrary = static_cast<XMeshDescriptor*>(pDescriptor)->GetPaperClipLibrary();
  ASSERT_NE(nullptr, pLibrary);
  // The cells as the description gives them (texels from the picture's
  // top), as texture coordinates whose v runs up from the bottom row; the
  // cap's is the strip the dressing pastes a hat's 64 x 32 picture into,
  // its last row on row 192 of 256 and its first column 192.
  BundleSource source;
  std::string error;
  ASSERT_TRUE(source.Parse(ReadWhole(std::string(ZYM_BUNDLE_DESCRIPTION_DIR) + "/SuperBundle.txt"), &error)) << error;
  const auto figure = std::find_if(source.GetResources().begin(), source.GetResources().end(),
                                   [](const BundleSource::Resource& r) { return r.name == "flimzo"; });
  ASSERT_NE(source.GetResources().end(), figure);
  const ZymMF<XCoord4f>& cells = pLibrary->GetFrameUVs();
  ASSERT_EQ(figure->cells.size(), cells.GetCount());
  for (uint32_t i = 0; i < cells.GetCount(); ++i) {
    const BundleSource::Cell& c = figure->cells[i];
    EXPECT_FLOAT_EQ((float)c.x / 256.0f, cells[i].x) << i;
    EXPECT_FLOAT_EQ((float)(256 - c.y - c.height) / 256.0f, cells[i].y) << i;
    EXPECT_FLOAT_EQ((float)c.width / 256.0f, cells[i].z) << i;
    EXPECT_FLOAT_EQ((float)c.height / 256.0f, cells[i].w) << i;
  }
  EXPECT_FLOAT_EQ(192.0f / 256.0f, cells[0].x);
  EXPECT_FLOAT_EQ(161.0f / 256.0f, cells[0].y);
  EXPECT_FLOAT_EQ(64.0f / 256.0f, cells[0].z);
  EXPECT_FLOAT_EQ(32.0f / 256.0f, cells[0].w);
  const ZymMF<XPaperNode*>& nodes = pLibrary->GetPaperNodes();
  const uint32_t count = nodes.GetCount();
  auto node = [&](const char* pName) {
    for (uint32_t n = 0; n < count; ++n)
      if (nodes[n]->GetName() == XString(pName)) return n;
    ADD_FAILURE() << "no node " << pName;
    return 0u;
  };
  auto clip = [&](const char* pName) -> const XPaperClip* {
    for (uint32_t c = 0; c < pLibrary->GetPaperClips().GetCount(); ++c)
      if (pLibrary->GetPaperClips()[c]->GetName() == XString(pName)) return pLibrary->GetPaperClips()[c];
    ADD_FAILURE() << "no clip " << pName;
    return nullptr;
  };
  const uint32_t hat = node("Hat1"), body = node("Body"), tail = node("tail2"), outline = node("tail2_ol");
  const uint32_t locator = node("DataLocator");
  const XPaperClip* pBase = clip("Base");
  const XPaperClip* pSleep = clip("Sleep");
  const XPaperClip* pWalk = clip("Walk");
  ASSERT_TRUE(pBase && pSleep && pWalk);
  // The drawing order: position k draws node count - 1 - k.
  std::vector<uint32_t> drawnAt(count);
  for (uint32_t k = 0; k < count; ++k) drawnAt[pBase->GetNodeOrder()[k]] = k;
  EXPECT_GT(drawnAt[hat], drawnAt[body]);
  EXPECT_GT(drawnAt[body], drawnAt[tail]);
  EXPECT_GT(drawnAt[tail], drawnAt[outline]);
  for (uint32_t n = 0; n < count; ++n) EXPECT_EQ((int32_t)n, pBase->GetNodeElements(count, n, 0).textureFrame);
  EXPECT_EQ(7, pSleep->GetNodeElements(count, body, 0).textureFrame);
  // A step lifts the body and the cap alike and turns them about the feet.
  float highest = 0.0f;
  for (uint32_t f = 0; f < pWalk->GetNumFrames(); ++f) {
    const PaperNodeElements b = pWalk->GetNodeElements(count, body, f), h = pWalk->GetNodeElements(count, hat, f);
    EXPECT_NEAR(b.a, h.a, 1e-6f);
    EXPECT_NEAR(b.c, h.c, 1e-6f);
    EXPECT_NEAR(b.a * b.a + b.c * b.c, 1.0f, 0.02f);
    highest = std::max(highest, b.y - 2.5f);
  }
  EXPECT_GT(highest, 0.2f);
  for (uint32_t c = 0; c < pLibrary->GetPaperClips().GetCount(); ++c) {
    const XPaperClip* pClip = pLibrary->GetPaperClips()[c];
    for (uint32_t f = 0; f < pClip->GetNumFrames(); ++f)
      ASSERT_EQ(1.0f, pClip->GetNodeElements(count, locator, f).x) << pClip->GetName().c_str() << " frame " << f;
  }
}

// Every resource of every description, with its clips and nodes, is in the
// built bundle of the same name.
// The names of the pictures of every texture map under the node.
void TextureNames(XNode* pNode, std::vector<std::string>& names) {
  if (XShape* pShape = dynamic_cast<XShape*>(pNode)) {
    XSimpleShader* pShader = dynamic_cast<XSimpleShader*>(pShape->GetShader());
    for (uint32_t i = 0; pShader && i < pShader->GetTextureStages().GetCount(); ++i)
      if (XOglTextureMap* pMap = dynamic_cast<XOglTextureMap*>(pShader->GetTextureStages()[i]))
        if (pMap->GetTexture()) names.push_back(pMap->GetTexture()->GetName().c_str());
  }
  if (XInteriorNode* pInterior = dynamic_cast<XInteriorNode*>(pNode))
    for (uint32_t i = 0; i < pInterior->GetChildren().GetCount(); ++i) TextureNames(pInterior->GetChildren()[i], names);
}

TEST_F(BuiltBundles, EveryDescribedResourceIsBuilt) {
  for (const char* pBundle : kBundles) {
    SCOPED_TRACE(pBundle);
    BundleSource source;
    std::string error;
    const std::string text = ReadWhole(fs::path(ZYM_BUNDLE_DESCRIPTION_DIR) / (std::string(pBundle) + ".txt"));
    ASSERT_TRUE(source.Parse(text, &error)) << error;
    ASSERT_EQ(ZYM_OK, Load(pBundle));
    for (const BundleSource::Resource& r : source.GetResources()) {
      SCOPED_TRACE(r.name);
      IXBaseResourceDescriptor* pDescriptor = m_pManager->GetResourceDescriptor(r.name.c_str());
      ASSERT_NE(nullptr, pDescriptor);
      if (r.kind != BundleSource::Kind::Mesh && r.kind != BundleSource::Kind::Paper) continue;
      XMeshInstance* pMesh = static_cast<XMeshInstance*>(Instance(r.name.c_str()));
      ASSERT_NE(nullptr, pMesh);
      EXPECT_EQ(r.clips.size(), pMesh->GetNumAnims());
      for (const BundleSource::Clip& c : r.clips) {
        unsigned index = 0;
        ASSERT_EQ(ZYM_OK, pMesh->GetAnimIndex(c.name.c_str(), index)) << c.name;
        EXPECT_GE(pMesh->QueryAnimLength(index), c.seconds) << c.name;
      }
      // Each named texture is the picture of a texture map in the graph.
      std::vector<std::string> textures;
      TextureNames(pMesh->GetRoot(), textures);
      for (const BundleSource::Texture& t : r.textures)
        EXPECT_NE(textures.end(), std::find(textures.begin(), textures.end(), t.name)) << t.name;
      for (const BundleSource::Node& n : r.nodes) {
        if (r.kind == BundleSource::Kind::Paper)
          EXPECT_LE(0, pMesh->GetPaperNodeID(n.name.c_str())) << n.name;
        else
          EXPECT_NE(nullptr, pMesh->FindNode(n.name.c_str())) << n.name;
      }
      m_instances.clear();
    }
    Unload(pBundle);
  }
}

// The particle effects a hole starts: each listed, each emitter file it
// names defined in the particle data under its name, each definition
// drawing a particle resource of the main bundle whose sheet is there too.
// The game cuts the list and the effect files into lines at carriage
// returns only: a file whose lines end in a line feed alone is one line to
// it, and a list read so gives no effect at all.
TEST_F(BuiltBundles, ParticleEffectsFindTheirEmittersAndResources) {
  ASSERT_TRUE(s_bParticlesStarted);
  const fs::path folder = fs::path(ZYM_INSTALLED_COMMON_DIR) / "Particles";
  const std::string list = ReadWhole(folder / "ParticleList.txt");
  IXSerializable* pRoot = nullptr;
  ASSERT_EQ(ZYM_OK, ZymLoadObject((folder / "ParticleData.zym").c_str(), &pRoot));
  ZymPtr<IXSerializable> pHeld(pRoot);
  pRoot->Release();
  ASSERT_TRUE(pRoot->GetClass()->IsA(&XDataBank::c_class));
  ZymMF<XContainerResourceDetails*>& entries = static_cast<XDataBank*>(pRoot)->GetContainerResources();
  ASSERT_EQ(ZYM_OK, Load("SuperBundle"));
  const auto lineFeedsEndLines = [](const std::string& text) {
    for (size_t at = text.find('\n'); at != std::string::npos; at = text.find('\n', at + 1))
      if (at == 0 || text[at - 1] != '\r') return false;
    return true;
  };
  EXPECT_TRUE(lineFeedsEndLines(list));
  for (const char* pEffect : {"PlobBlastedTrail", "mag_attract", "Teleport", "Supertrail", "Explosion", "Idol"}) {
    SCOPED_TRACE(pEffect);
    const std::string file = std::string(pEffect) + ".txt";
    EXPECT_NE(std::string::npos, list.find("\r\n" + file + "\r\n"));
    const std::string effect = ReadWhole(folder / file);
    EXPECT_TRUE(lineFeedsEndLines(effect));
    const size_t at = effect.find("File = ");
    ASSERT_NE(std::string::npos, at);
    const size_t end = effect.find(".xml", at);
    ASSERT_NE(std::string::npos, end);
    const std::string emitter = effect.substr(at + 7, end - at - 7);
    const XParticleEmitter* pFound = nullptr;
    for (uint32_t i = 0; i < entries.GetCount(); ++i) {
      XContainer* pValue = entries[i] ? entries[i]->GetValue() : nullptr;
      if (pValue && pValue->GetClass()->IsA(&XParticleEmitter::c_class) &&
          static_cast<XParticleEmitter*>(pValue)->GetName() == XString(emitter.c_str()))
        pFound = static_cast<XParticleEmitter*>(pValue);
    }
    ASSERT_NE(nullptr, pFound) << emitter;
    EXPECT_EQ(ZYM_OK, pFound->ValidateDefinition());
    IXBaseResourceDescriptor* pResource = m_pManager->GetResourceDescriptor(pFound->GetGraphicalResource().c_str());
    ASSERT_NE(nullptr, pResource) << pFound->GetGraphicalResource().c_str();
    ASSERT_EQ(kResourceDescriptorType_Custom, pResource->GetType());
    const char* pSheet = static_cast<const char*>(static_cast<XCustomDescriptor*>(pResource)->GetCustomData());
    ASSERT_NE(nullptr, pSheet);
    IXBaseResourceDescriptor* pBitmap = m_pManager->GetResourceDescriptor(pSheet);
    ASSERT_NE(nullptr, pBitmap) << pSheet;
    EXPECT_EQ(kResourceDescriptorType_Bitmap, pBitmap->GetType());
  }
}

// A scratch path of this run's own: other runs of the test (from other
// build trees) may share the temporary folder.
std::string Scratch(const std::string& name) { return testing::TempDir() + name + "." + std::to_string(getpid()); }

// Runs the bundle maker; its exit status (-1 when it did not end normally)
// and what it wrote to standard error.
int RunBundleMaker(const std::string& arguments, std::string* pErrors) {
  const std::string errors = Scratch("bundlemaker.err");
  const std::string command = std::string(ZYM_BUNDLEMAKER_TOOL) + " " + arguments + " >/dev/null 2>'" + errors + "'";
  const int status = std::system(command.c_str());
  *pErrors = ReadWhole(errors);
  std::remove(errors.c_str());
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

TEST(BundleMaker, MakesTheSameBytesEveryTime) {
  const std::string strings = std::string(ZYM_BUNDLE_DESCRIPTION_DIR) + "/BundleStrings.txt";
  const std::string out = Scratch("again");
  std::string errors;
  for (const char* pBundle : kBundles) {
    const std::string description = std::string(ZYM_BUNDLE_DESCRIPTION_DIR) + "/" + pBundle + ".txt";
    ASSERT_EQ(0,
              RunBundleMaker("bundle '" + strings + "' '" + description + "' '" + out + "' --faces '" + ZYM_FACE_DIR +
                                 "' --characters '" + ZYM_FONT_CHARACTERS + "' --pictures '" + ZYM_PICTURE_DIR + "'",
                             &errors))
        << errors;
    EXPECT_EQ(ReadWhole(std::string(ZYM_BUNDLE_DIR) + "/" + pBundle + ".bdl"), ReadWhole(out)) << pBundle;
  }
  ASSERT_EQ(0, RunBundleMaker("strings '" + strings + "' '" + out + "'", &errors)) << errors;
  EXPECT_EQ(ReadWhole(std::string(ZYM_BUNDLE_DIR) + "/BundleStrings.zym"), ReadWhole(out));
  const std::string emitters = std::string(ZYM_PARTICLE_DESCRIPTION_DIR) + "/Emitters.txt";
  ASSERT_EQ(0, RunBundleMaker("particles '" + strings + "' '" + emitters + "' '" + out + "'", &errors)) << errors;
  EXPECT_EQ(ReadWhole(fs::path(ZYM_INSTALLED_COMMON_DIR) / "Particles" / "ParticleData.zym"), ReadWhole(out));
  std::remove(out.c_str());
}

TEST(BundleMaker, RefusesWhatItCannotMakeAndWritesNothing) {
  const std::string folder = Scratch("bundlemaker_refusals") + "/";
  fs::create_directories(folder);
  const std::string strings = folder + "strings.txt";
  std::ofstream(strings) << "Scene = kSceneA\nScene = kSceneB\nCallback = Make\n";
  struct Case {
    const char* what;
    const char* description;
    const char* reason;
  };
  const Case cases[] = {
      {"unknown scene", "[Mesh Ball]\nScene = kSceneC\n", "scene kSceneC is not in the string tables"},
      {"unknown callback", "[Custom Land]\nInit = Build\n", "callback Build is not in the string tables"},
      {"unknown data", "[Custom Land]\nData = 7\n", "custom data 7 is not in the string tables"},
      {"bad description", "[Mesh Ball]\nClip = Roll\n", "line 2"},
      {"paper without nodes", "[Paper Body]\nClip = Walk 1\n", "1 to 64 nodes"},
      {"paper node too far", "[Paper Body]\nNode = Far 300 0 1\n", "further than 255"},
      {"emitter in a bundle", "[Emitter Smoke]\nResource = Puff\n", "belongs in the particle data"},
      {"face in no folder", "[Text Font]\nImage = 256 256\nFace = NoSuchFace.ttf\nPixels = 20\n",
       "the face NoSuchFace.ttf is in none of the face folders"},
      {"line taller than a page", "[Text Font]\nImage = 64 64\nFace = DejaVuSans.ttf\nPixels = 60\n",
       "does not fit a page"},
      {"picture in no folder", "[Mesh Ball]\nPicture = NoSuchPicture.svg\n",
       "the picture NoSuchPicture.svg is in none of the picture folders"},
      {"picture librsvg cannot read", "[SpriteSet Sheet]\nImage = 16 16\nPicture = Broken.svg\n",
       "the picture Broken.svg: librsvg cannot read the document"},
      {"picture too long", "[Bitmap Card]\nPicture = Long.svg\n", "the picture Long.svg: an SVG document of 1 byte"},
  };
  // Pictures the cases name, in a picture folder of their own.
  std::ofstream(folder + "Broken.svg") << "<svg xmlns='http://www.w3.org/2000/svg'><rect";
  std::ofstream(folder + "Long.svg") << "<svg xmlns='http://www.w3.org/2000/svg'/>"
                                     << std::string(SvgPicture::kMaxDocumentBytes, ' ');
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const std::string description = folder + "bundle.txt";
    const std::string out = folder + "out.bdl";
    std::remove(out.c_str());
    std::ofstream(description) << c.description;
    std::string errors;
    EXPECT_EQ(1, RunBundleMaker("bundle '" + strings + "' '" + description + "' '" + out + "' --faces '" +
                                    ZYM_FACE_DIR + "' --pictures '" + folder + "'",
                                &errors));
    EXPECT_NE(std::string::npos, errors.find(c.reason)) << errors;
    EXPECT_FALSE(fs::exists(out));
  }
  // The particle data holds emitters only, each naming what it draws.
  const Case particleCases[] = {
      {"mesh in the particle data", "[Mesh Ball]\n", "the particle data holds emitters"},
      {"emitter drawing nothing", "[Emitter Smoke]\nRate = 5\n", "the particle data holds emitters"},
  };
  for (const Case& c : particleCases) {
    SCOPED_TRACE(c.what);
    const std::string description = folder + "emitters.txt";
    const std::string out = folder + "out.zym";
    std::remove(out.c_str());
    std::ofstream(description) << c.description;
    std::string errors;
    EXPECT_EQ(1, RunBundleMaker("particles '" + strings + "' '" + description + "' '" + out + "'", &errors));
    EXPECT_NE(std::string::npos, errors.find(c.reason)) << errors;
    EXPECT_FALSE(fs::exists(out));
  }
  std::string errors;
  EXPECT_EQ(2, RunBundleMaker("bundle '" + strings + "'", &errors));
  EXPECT_NE(std::string::npos, errors.find("usage"));
  const std::string description = folder + "bundle.txt", out = folder + "out.bdl";
  std::ofstream(description) << "[Mesh Ball]\n";
  for (const char* pOptions : {" --faces", " --fonts x", " --characters a --characters b"}) {
    EXPECT_EQ(2, RunBundleMaker("bundle '" + strings + "' '" + description + "' '" + out + "'" + pOptions, &errors));
    EXPECT_NE(std::string::npos, errors.find("usage")) << pOptions;
  }
  // A characters file that is no 16-bit text.
  std::ofstream(folder + "characters.txt") << "ab\xF0\x9F\x98\x80";
  EXPECT_EQ(1, RunBundleMaker("bundle '" + strings + "' '" + description + "' '" + out + "' --characters '" + folder +
                                  "characters.txt'",
                              &errors));
  EXPECT_NE(std::string::npos, errors.find("byte 2")) << errors;
  EXPECT_FALSE(fs::exists(out));
  fs::remove_all(folder);
}

// The characters mode gathers every character of its texts into one file,
// the same as the build's from the same texts, and leaves a file that
// already says so untouched; a text that is no 16-bit UTF-8 writes
// nothing.
TEST(BundleMaker, GathersTheCharactersOfTheTextsOnce) {
  const std::string folder = Scratch("bundlemaker_characters") + "/";
  fs::create_directories(folder);
  std::ofstream(folder + "a.txt") << "Key\tCaf\xC3\xA9\n";
  std::ofstream(folder + "b.txt") << "\xE2\x82\xAC and \xC3\xA9";
  const std::string out = folder + "characters.txt";
  std::string errors;
  ASSERT_EQ(0, RunBundleMaker("characters '" + out + "' '" + folder + "a.txt' '" + folder + "b.txt'", &errors))
      << errors;
  FontCharacters latin1;
  EXPECT_EQ(latin1.ToText() + "\xE2\x82\xAC", ReadWhole(out));
  fs::last_write_time(out, fs::file_time_type::clock::now() - std::chrono::hours(1));
  const fs::file_time_type before = fs::last_write_time(out);
  ASSERT_EQ(0, RunBundleMaker("characters '" + out + "' '" + folder + "b.txt' '" + folder + "a.txt'", &errors))
      << errors;
  EXPECT_EQ(before, fs::last_write_time(out));
  std::ofstream(folder + "c.txt") << "\xC3";
  std::remove(out.c_str());
  EXPECT_EQ(1, RunBundleMaker("characters '" + out + "' '" + folder + "a.txt' '" + folder + "c.txt'", &errors));
  EXPECT_NE(std::string::npos, errors.find("c.txt: byte 0: a character cut short")) << errors;
  EXPECT_FALSE(fs::exists(out));
  // The build's own file holds the English table's characters.
  FontCharacters english;
  ASSERT_TRUE(english.Add(ReadWhole(std::string(ZYM_LANGUAGE_DATA_DIR) + "/AllTextEng.txt"), &errors)) << errors;
  FontCharacters built;
  ASSERT_TRUE(built.Add(ReadWhole(ZYM_FONT_CHARACTERS), &errors)) << errors;
  const std::vector<uint16_t> codes = built.Get();
  for (const uint16_t c : english.Get()) EXPECT_TRUE(std::binary_search(codes.begin(), codes.end(), c)) << c;
  fs::remove_all(folder);
}

}  // namespace
