// A bundle and its string tables written by the engine's archive writer,
// packed with the system's zip tool and mounted as "bundles:/" through the
// engine's storages: the manager loads both from the archive, resources are
// found by name, and their instances hang under the scene's bin node.
#include <cstdlib>
#include <filesystem>
#include <gtest/gtest.h>
#include <string>
#include <vector>

#include "GrmTestFixture.h"
#include "XBase/XIPhoneStorage.h"
#include "XBase/XMultiStorage.h"
#include "XBase/ZymClassManager.h"
#include "XBase/ZymDefaultStorage.h"
#include "XS/XGroup.h"
#include "XZip/XZipManager.h"
#include "XZip/XZipUnit.h"
#include "Xrm/XBundleStringTables.h"
#include "Xrm/XNullDescriptor.h"
#include "Xrm/XNullInstance.h"

namespace {

using GrmTest::Logged;

const ZymConfigVar kZipBundleSettings[] = {{"GRM.MaxNulls", "6"}, {nullptr, nullptr}};

bool HaveZip() { return std::system("command -v zip >/dev/null 2>&1") == 0; }

std::string Quote(const std::string& text) {
  std::string quoted = "'";
  for (char c : text) quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return quoted + "'";
}

void StartZipUnit() {
  static bool s_bStarted = false;
  if (s_bStarted) return;
  s_bStarted = true;
  XZipStartup();
  ASSERT_EQ(ZYM_OK, ZymClassManager::InitClasses());
}

class ZipBundleTest : public GrmTest::ManagerFixture {
 protected:
  void TearDown() override {
    GrmTest::ManagerFixture::TearDown();
    ZymSetDefaultStorage(nullptr);
    if (!m_dir.empty()) std::filesystem::remove_all(m_dir);
  }
  std::string m_dir;
};

TEST_F(ZipBundleTest, BundleAndStringTablesLoadFromAMountedZipAndInstancesHangInTheirScenes) {
  if (!HaveZip()) GTEST_SKIP() << "zip is not installed";
  StartZipUnit();
  m_dir = XrmTest::TempFolder();

  // The files, as the engine writes them.
  {
    ZymPtr<XBundleStringTables> pTables(ZymCreate<XBundleStringTables>());
    XString* pScenes = pTables->GetSceneNames().Edit(2);
    pScenes[0] = "kSceneCourse";
    pScenes[1] = "kSceneHud";
    XString* pBundles = pTables->GetBundleNames().Edit(1);
    pBundles[0] = "bundles:/Course.bdl";
    XrmTest::WriteFile(m_dir + "BundleStrings.zym",
                       XrmTest::BundleBytes({{GUID_BundleStringTables, pTables.Get(), "Strings"}}));
    std::vector<ZymPtr<XNullDescriptor>> descriptors;
    std::vector<XrmTest::Item> items;
    for (const char* pName : {"Tee_Marker", "Flag.Pin", "Hole 1 Cup"}) {
      descriptors.push_back(ZymCreate<XNullDescriptor>());
      descriptors.back()->SetResourceId(pName);
      items.push_back({GUID_GraphicalResource, descriptors.back().Get(), pName});
    }
    XrmTest::WriteFile(m_dir + "Course.bdl", XrmTest::BundleBytes(items));
  }
  std::string zipPath = m_dir + "bundles.zip";
  ASSERT_EQ(0,
            std::system(
                ("cd " + Quote(m_dir) + " && zip -q -9 " + Quote(zipPath) + " BundleStrings.zym Course.bdl").c_str()));
  // Only the archive is left to read from.
  std::filesystem::remove(m_dir + "BundleStrings.zym");
  std::filesystem::remove(m_dir + "Course.bdl");

  // "bundles:/" mapped to the archive on a search-path storage over the
  // host's files.
  ZymPtr<IXStorage> pArchive;
  {
    IXStorage* p = nullptr;
    ASSERT_EQ(ZYM_OK, ZymGetSingleton<XZipManager>()->OpenArchive(zipPath.c_str(), &p));
    pArchive.Attach(p);
  }
  ZymPtr<XMultiStorage> pMulti(ZymCreate<XMultiStorage>());
  ZymPtr<IXStorage> pHost(ZymCreate<XIPhoneStorage>());
  ASSERT_EQ(ZYM_OK, pMulti->AddStorage(pHost));
  ASSERT_EQ(ZYM_OK, pMulti->InsertMappedPath("bundles", "", pArchive));
  ZymSetDefaultStorage(pMulti);

  XGraphicalResourceManager* p = MakeInitialised(kZipBundleSettings);
  ZRESULT r = ZYM_E_FAIL;
  std::string log = Logged([&] { r = p->LoadStringTables("bundles:/BundleStrings.zym"); });
  ASSERT_EQ(ZYM_OK, r) << log;
  ASSERT_EQ(ZYM_OK, p->RegisterScene("kSceneCourse", 9));
  ASSERT_EQ(ZYM_OK, p->RegisterScene("kSceneHud", 30));
  log = Logged([&] { r = p->LoadBundle("bundles:/Course.bdl"); });
  ASSERT_EQ(ZYM_OK, r) << log;
  // A name the archive does not hold fails cleanly.
  Logged([&] { EXPECT_EQ(ZYM_E_FAIL, p->LoadBundle("bundles:/Missing.bdl")); });

  // Found by name. The three names part at their first letter, so each
  // rests one node below the root and only its exact spelling finds it.
  for (const char* pName : {"Tee_Marker", "Flag.Pin", "Hole 1 Cup"}) {
    IXBaseResourceDescriptor* pDescriptor = p->GetResourceDescriptor(pName);
    ASSERT_NE(nullptr, pDescriptor) << pName;
    EXPECT_STREQ("Null", pDescriptor->GetTypeName());
    EXPECT_TRUE(pDescriptor->IsLoaded());
    // Position 0 of the scene names, registered as scene 9.
    EXPECT_EQ(9, pDescriptor->GetSceneIndex());
  }
  Logged([&] { EXPECT_EQ(nullptr, p->GetResourceDescriptor("FLAG PIN")); });

  struct Case {
    const char* pName;
    unsigned char requested;
    unsigned char scene;
  };
  const Case cases[] = {{"Tee_Marker", 255, 9}, {"Flag.Pin", 30, 30}, {"Hole 1 Cup", 255, 9}, {"Flag.Pin", 0, 0}};
  std::vector<ZymPtr<IXResourceInstance>> made;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.pName);
    made.emplace_back();
    ASSERT_EQ(ZYM_OK, p->CreateInstance(c.pName, made.back(), c.requested, false));
    EXPECT_EQ(c.scene, made.back()->GetSceneIndex());
    // Scene root (bins 2s and 2s + 1) -> "Scene Bin s" -> the instance.
    XBinSelector* pRoot = static_cast<XBinSelector*>(p->GetSceneRoot(c.scene));
    EXPECT_EQ(2 * c.scene, pRoot->GetOpaqueBin());
    EXPECT_EQ(2 * c.scene + 1, pRoot->GetTransparentBin());
    ASSERT_EQ(1u, pRoot->GetChildren().GetCount());
    XNode* pBin = pRoot->GetChildren()[0];
    EXPECT_EQ("Scene Bin " + std::to_string(c.scene), std::string(pBin->GetName().c_str()));
    ASSERT_EQ(p->GetSceneNode(c.scene), pBin);
    const ZymMF<XNode*>& children = p->GetSceneNode(c.scene)->GetChildren();
    ASSERT_NE(0u, children.GetCount());
    XGroup* pGroup = static_cast<XNullInstance*>(made.back().Get())->GetRoot();
    EXPECT_EQ(pGroup, children[children.GetCount() - 1]);
    EXPECT_EQ("Instance-" + std::string(c.pName), std::string(pGroup->GetName().c_str()));
  }
  EXPECT_EQ(2u, p->GetSceneNode(9)->GetChildren().GetCount());
  EXPECT_EQ(1u, p->GetSceneNode(30)->GetChildren().GetCount());
  EXPECT_EQ(1u, p->GetSceneNode(0)->GetChildren().GetCount());
  EXPECT_EQ(2, p->GetFreeInstances(kResourceDescriptorType_Null));

  // Released, they leave their scenes; the bundle unloads by its name.
  made.clear();
  for (unsigned char s : {0, 9, 30}) EXPECT_EQ(0u, p->GetSceneNode(s)->GetChildren().GetCount());
  Logged([&] { EXPECT_EQ(ZYM_OK, p->UnloadBundle("bundles:/Course.bdl")); });
  Logged([&] { EXPECT_EQ(nullptr, p->GetResourceDescriptor("Tee_Marker")); });
}

}  // namespace
