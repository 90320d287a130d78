// The API resource manager on a live OpenGL context: texture names tied to
// texture stages through the "OpenGLHandle" dynamic field, deleted when the
// stage lets go and all at once by FreeAllResources; display lists alike.
#include <GL/gl.h>
#include <gtest/gtest.h>

#include "OglTestSupport.h"
#include "XBase/IXDxFieldManager.h"
#include "XBase/Vezed.h"
#include "XBase/XDxFieldManager.h"
#include "XBase/ZymPtr.h"
#include "XS/XGeometry.h"
#include "XS/XTextureMap.h"
#include "XS/XTextureStage.h"
#include "XSOGLES/XOglApiResourceManager.h"

namespace {

// Runs each test against the one shared manager. Since that manager outlives a single test, SetUp
// insists that it holds no entries and TearDown empties it again.
class XOglApiResourceManagerTest : public ogltest::GLTest {
 protected:
  void SetUp() override {
    ogltest::GLTest::SetUp();
    m_pManager = ZymGetSingleton<XOglApiResourceManager>();
    ASSERT_NE(m_pManager, nullptr);
    ASSERT_TRUE(m_pManager->GetResources().empty());
  }
  void TearDown() override {
    // Must come before the base TearDown, which closes the context that the deletions need. The
    // pointer is still null if SetUp stopped early.
    if (m_pManager) m_pManager->FreeAllResources();
    ogltest::GLTest::TearDown();
  }

  // A new texture name with storage, registered for the stage and stored in
  // its ApiHandle as the draw code does.
  GLuint NewTexture(XTextureStage* pStage) {
    GLuint name = 0;
    glGenTextures(1, &name);
    // A generated name becomes a texture only once it is bound; without this, glIsTexture below
    // would answer false.
    glBindTexture(GL_TEXTURE_2D, name);
    const unsigned char pixel[4] = {1, 2, 3, 4};
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, pixel);
    EXPECT_TRUE(glIsTexture(name));
    EXPECT_EQ(m_pManager->RegisterTexture(pStage, name), ZYM_OK);
    // Set after registering: replacing an earlier entry may clear the stage's handle, and the
    // stage has to end up with the new name.
    pStage->SetApiHandle(name);
    return name;
  }

  XOglApiResourceManager* m_pManager = nullptr;
};

TEST_F(XOglApiResourceManagerTest, IsASingletonWithTheOpenGLHandleField) {
  IUnknown* pFirst = ZymInternalCreateInstance(CLSID_XOglApiResourceManager);
  IUnknown* pSecond = ZymInternalCreateInstance(CLSID_XOglApiResourceManager);
  EXPECT_EQ(pFirst, pSecond);
  EXPECT_EQ(pFirst, m_pManager->GetUnknown());
  IXOglApiResourceManager* pInterface = nullptr;
  ASSERT_EQ(pFirst->QueryInterface(IID_IXOglApiResourceManager, reinterpret_cast<void**>(&pInterface)), ZYM_OK);
  // Gives back the reference that QueryInterface took. The singleton itself stays alive, so the
  // pointer still serves for the class check.
  pInterface->Release();
  EXPECT_EQ(pInterface->GetClass(), &XOglApiResourceManager::c_class);
  EXPECT_EQ(XOglApiResourceManager::c_class.GetCategory(), kCategory_Singleton);
  // The field is the dynamic-field manager's reference field of that name.
  IXDxFieldManager* pFields = ZymGetSingleton<XDxFieldManager>();
  IXDxFieldDescriptor* pField = pFields->FindDescriptorByName("OpenGLHandle");
  ASSERT_NE(pField, nullptr);
  EXPECT_EQ(static_cast<IXDxFieldDescriptor*>(m_pManager->GetHandleField()), pField);
}

TEST_F(XOglApiResourceManagerTest, RegisteredNameIsFoundThroughTheStage) {
  ZymPtr<XTextureStage> stage(ZymCreate<XTextureStage>());
  ZymPtr<XTextureMap> map(ZymCreate<XTextureMap>());
  // A stage with no entry and a null container both answer 0, the value that stands for no handle.
  EXPECT_EQ(m_pManager->GetApiHandleForContainer(stage), 0u);
  EXPECT_EQ(m_pManager->GetApiHandleForContainer(nullptr), 0u);
  GLuint a = NewTexture(stage);
  GLuint b = NewTexture(map);
  EXPECT_EQ(m_pManager->GetApiHandleForContainer(stage), a);
  EXPECT_EQ(m_pManager->GetApiHandleForContainer(map), b);
  ASSERT_EQ(m_pManager->GetResources().size(), 2u);
  // Entries are kept in the order of registration, so the front one belongs to the stage and not
  // to the map.
  const XOglApiResource& first = m_pManager->GetResources().front();
  EXPECT_EQ(first.m_eKind, XOglApiResource::kKindTexture);
  EXPECT_EQ(first.m_nHandle, a);
  EXPECT_EQ(first.m_pContainer, static_cast<XContainer*>(stage.Get()));
  EXPECT_EQ(first.m_pManager, m_pManager);
  // The stage's field holds the one reference.
  EXPECT_EQ(first.GetRefCount(), 1u);
}

TEST_F(XOglApiResourceManagerTest, DestroyedStageDeletesItsTextureAndEntry) {
  ZymPtr<XTextureStage> keep(ZymCreate<XTextureStage>());
  ZymPtr<XTextureStage> stage(ZymCreate<XTextureStage>());
  GLuint kept = NewTexture(keep);
  GLuint name = NewTexture(stage);
  // Drops the only reference, which destroys the stage. Its field lets go of the entry, and that
  // deletes the texture while the context is still current; the other stage must keep its own.
  stage = nullptr;
  EXPECT_FALSE(glIsTexture(name));
  EXPECT_TRUE(glIsTexture(kept));
  ASSERT_EQ(m_pManager->GetResources().size(), 1u);
  EXPECT_EQ(m_pManager->GetResources().front().m_nHandle, kept);
  EXPECT_EQ(keep->GetApiHandle(), kept);
}

TEST_F(XOglApiResourceManagerTest, FreeAllResourcesDeletesEveryNameAndClearsTheHandles) {
  // The third is a texture map held as a stage, so the derived class is covered too.
  ZymPtr<XTextureStage> stages[3] = {ZymCreate<XTextureStage>(), ZymCreate<XTextureStage>(), ZymCreate<XTextureMap>()};
  GLuint names[3];
  for (int i = 0; i < 3; ++i) names[i] = NewTexture(stages[i]);
  ASSERT_EQ(m_pManager->GetResources().size(), 3u);
  EXPECT_EQ(m_pManager->FreeAllResources(), ZYM_OK);
  EXPECT_TRUE(m_pManager->GetResources().empty());
  for (int i = 0; i < 3; ++i) {
    SCOPED_TRACE(i);
    EXPECT_FALSE(glIsTexture(names[i]));
    // Both records of a name must go: the stage's own ApiHandle, which would otherwise name a
    // deleted texture, and the manager's entry.
    EXPECT_EQ(stages[i]->GetApiHandle(), 0u);
    EXPECT_EQ(m_pManager->GetApiHandleForContainer(stages[i]), 0u);
  }
  // Nothing is left for the stages to release.
  stages[0] = nullptr;
  EXPECT_TRUE(m_pManager->GetResources().empty());
  // Freeing with no entries left is a success, not a failure.
  EXPECT_EQ(m_pManager->FreeAllResources(), ZYM_OK);
}

// A stage has at most one entry. The second registration drops the first, which deletes the first
// texture, so two calls leave one resource and one live name.
TEST_F(XOglApiResourceManagerTest, RegisteringAgainReplacesTheStagesEntry) {
  ZymPtr<XTextureStage> stage(ZymCreate<XTextureStage>());
  GLuint first = NewTexture(stage);
  GLuint second = NewTexture(stage);
  EXPECT_FALSE(glIsTexture(first));
  EXPECT_TRUE(glIsTexture(second));
  ASSERT_EQ(m_pManager->GetResources().size(), 1u);
  EXPECT_EQ(m_pManager->GetApiHandleForContainer(stage), second);
  EXPECT_EQ(stage->GetApiHandle(), second);
}

TEST_F(XOglApiResourceManagerTest, UnregisteringForgetsTheEntryWithoutDeletingTheName) {
  ZymPtr<XTextureStage> stage(ZymCreate<XTextureStage>());
  ZymPtr<XTextureStage> other(ZymCreate<XTextureStage>());
  // Fails because the stage has no entry yet.
  EXPECT_EQ(m_pManager->UnregisterTexture(stage, 0), ZYM_E_FAIL);
  GLuint name = NewTexture(stage);
  NewTexture(other);
  // The entry is found by the stage and the name passed is not compared with it: 12345 was never
  // registered, yet the call succeeds and clears the stage's handle.
  EXPECT_EQ(m_pManager->UnregisterTexture(stage, 12345), ZYM_OK);
  EXPECT_TRUE(glIsTexture(name));
  EXPECT_EQ(stage->GetApiHandle(), 0u);
  EXPECT_EQ(m_pManager->GetApiHandleForContainer(stage), 0u);
  ASSERT_EQ(m_pManager->GetResources().size(), 1u);
  EXPECT_EQ(m_pManager->GetResources().front().m_pContainer, static_cast<XContainer*>(other.Get()));
  // Even the right name fails now, since the entry is already gone.
  EXPECT_EQ(m_pManager->UnregisterTexture(stage, name), ZYM_E_FAIL);
  // The stage can go without touching the forgotten name.
  stage = nullptr;
  EXPECT_TRUE(glIsTexture(name));
  // After unregistering, the name belongs to the caller, so the test has to delete it itself.
  glDeleteTextures(1, &name);
}

TEST_F(XOglApiResourceManagerTest, DisplayListsAreDeletedWithTheirGeometry) {
  ZymPtr<XGeometry> geometry(ZymCreate<XGeometry>());
  GLuint list = glGenLists(1);
  glNewList(list, GL_COMPILE);
  glEndList();
  ASSERT_TRUE(glIsList(list));
  ASSERT_EQ(m_pManager->RegisterDisplayList(geometry, list), ZYM_OK);
  // Slot 0 of the renderer data plays the part that ApiHandle plays for a stage: FreeAllResources
  // must set it back to 0.
  geometry->SetRendererData(0, list);
  EXPECT_EQ(m_pManager->GetApiHandleForContainer(geometry), list);
  EXPECT_EQ(m_pManager->GetResources().front().m_eKind, XOglApiResource::kKindDisplayList);
  m_pManager->FreeAllResources();
  EXPECT_FALSE(glIsList(list));
  EXPECT_EQ(geometry->GetRendererData(0), 0u);

  // Second round, with a new list on the same geometry: unregistering leaves the list alive, and
  // after registering it again the geometry's destruction deletes it.
  list = glGenLists(1);
  glNewList(list, GL_COMPILE);
  glEndList();
  m_pManager->RegisterDisplayList(geometry, list);
  EXPECT_EQ(m_pManager->UnregisterDisplayList(geometry, list), ZYM_OK);
  EXPECT_TRUE(glIsList(list));
  m_pManager->RegisterDisplayList(geometry, list);
  geometry = nullptr;
  EXPECT_FALSE(glIsList(list));
  EXPECT_TRUE(m_pManager->GetResources().empty());
}

// A plain test without the fixture, so it starts the engine itself and opens no window; the calls
// are expected to stop at their null check. EXPECT_DEATH runs each call in a child process, so the
// manager in this process is unchanged, and the text given must appear in the child's error
// output. Here that is the name of the null parameter, which shows that the right check stopped
// it.
TEST(XOglApiResourceManagerDeathTest, NullOwnersAreInvariantViolations) {
  ogltest::StartEngine();
  XOglApiResourceManager* pManager = ZymGetSingleton<XOglApiResourceManager>();
  EXPECT_DEATH(pManager->RegisterTexture(nullptr, 1), "pStage");
  EXPECT_DEATH(pManager->UnregisterTexture(nullptr, 1), "pStage");
  EXPECT_DEATH(pManager->RegisterDisplayList(nullptr, 1), "pGeometry");
  EXPECT_DEATH(pManager->UnregisterDisplayList(nullptr, 1), "pGeometry");
}

}  // namespace
