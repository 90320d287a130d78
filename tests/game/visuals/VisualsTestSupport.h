// Shared by the entity-visuals tests: the engine and the game's units
// started once for the program, a graphical resource manager made for each
// test with its scenes and the bundle string tables (the custom-draw hooks
// among the callbacks), bundles of mesh, custom and sprite-set resources
// built in memory, and a game task manager.
#pragma once

#include <cstdint>
#include <functional>
#include <gtest/gtest.h>
#include <string>
#include <utility>
#include <vector>

#include "XBase/IXSerializable.h"
#include "XBase/ZymConfig.h"
#include "XBase/ZymPtr.h"
#include "XMath/XVector3.h"
#include "XRender/IXRenderManager.h"
#include "XS/XBlendModeGL.h"
#include "XS/XCullSortAction.h"
#include "XS/XGroup.h"
#include "XS/XImage.h"
#include "XS/XOglTextureMap.h"
#include "XS/XShape.h"
#include "XS/XSpriteSet.h"
#include "XS/XTexFont.h"
#include "Xrm/XGraphicalResourceManager.h"
#include "Xrm/XSpriteSetDescriptor.h"
#include "tasks/TaskMan.h"

namespace vistest {

// A sprite-set resource of the name, stored in the scene, over a picture of
// the size with one frame; opaque white (so that a drawn sprite shows its
// own colour) unless blank, which leaves the picture's texels zero.
inline ZymPtr<XSpriteSetDescriptor> SpriteSheet(const std::string& name, uint32_t scene, uint16_t width = 8,
                                                uint16_t height = 8, bool bBlank = false) {
  ZymPtr<XImage> pImage(ZymCreate<XImage>());
  pImage->SetName(XString(name.c_str()));
  pImage->SetFormat(kImageFormat_A8R8G8B8);
  pImage->SetWidth(width);
  pImage->SetHeight(height);
  EXPECT_EQ(ZYM_OK, pImage->Initialize());
  if (!bBlank) {
    uint8_t* p = pImage->GetData().Edit(pImage->GetData().GetCount());
    for (uint32_t i = 0; i < pImage->GetData().GetCount(); ++i) p[i] = 255;
    pImage->SetTransparencyMode(kTransparencyModeOpaque);
  }

  ZymPtr<XOglTextureMap> pStage(ZymCreate<XOglTextureMap>());
  pStage->SetEnable(true);
  pStage->SetTexture(pImage.Get());
  ZymPtr<XTexFont> pFont(ZymCreate<XTexFont>());
  pFont->GetCharCoords().Edit(1)[0] = {0.0f, 0.0f};
  pFont->GetCharSizes().Edit(1)[0] = {1.0f, 1.0f};
  pFont->GetTextureStages().Append(pStage.Get());
  ZymPtr<XBlendModeGL> pBlend(ZymCreate<XBlendModeGL>());
  if (!bBlank) {
    pBlend->SetSourceFactor(kBlendFactorSrcAlpha);
    pBlend->SetDestFactor(kBlendFactorOneMinusSrcAlpha);
  }
  pFont->GetAttributes().Append(pBlend.Get());

  ZymPtr<XSpriteSet> pGeometry(ZymCreate<XSpriteSet>());
  ZymPtr<XShape> pShape(ZymCreate<XShape>());
  pShape->SetShader(pFont.Get());
  pShape->SetGeometry(pGeometry.Get());
  ZymPtr<XGroup> pGroup(ZymCreate<XGroup>());
  pGroup->GetChildren().Append(pShape.Get());
  ZymPtr<XSpriteSetDescriptor> pSheet(ZymCreate<XSpriteSetDescriptor>());
  pSheet->SetResourceId(name.c_str());
  pSheet->SetSectionId(1);
  pSheet->SetStoredSceneIndex(scene);
  pSheet->SetGroup(pGroup.Get());
  pSheet->SetShape(pShape.Get());
  return pSheet;
}

// Starts the units and initialises the engine, once per program.
void StartEngine();

// Runs f with standard output (where the engine log goes) captured; the
// captured text.
std::string Logged(const std::function<void()>& f);

// The object written by the engine's binary archive writer.
std::string Archive(IXSerializable* pRoot);
// The object written by the engine's XML archive writer.
std::string XmlArchive(IXSerializable* pRoot);

// A folder of its own for the test under the test temporary folder, mapped
// as "common:" (the mapping stays until the next call).
std::string MapCommonFolder();
// Writes the bytes to the file (its folders made as needed).
void WriteFile(const std::string& path, const std::string& bytes);

// The scenes the bundle string tables name, registered under their index.
constexpr unsigned char kSceneCount = 40;

// One clip of a test mesh: its name and length in seconds.
struct Clip {
  std::string name;
  float length;
};

// A named node of a test mesh: a group under a transform at the place,
// scaled so.
struct MeshNode {
  std::string name;
  XVector3 at;
  XVector3 scale{1.0f, 1.0f, 1.0f};
};

// A graphical resource manager for each test (at most 8 meshes, 8 custom,
// MaxSpriteSets() sprite-set and 20 text instances), initialised with a
// cull-sort action, the
// bundle string tables loaded (scene names "Scene0" to "Scene39", the
// callbacks "CustomDrawCreate", "CustomDrawInstance" and a particle graph
// builder, one bundle name)
// and the scenes registered. A game task manager exists during the test.
class VisualsFixture : public testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;
  // The size of the sprite-set instance pool.
  virtual unsigned MaxSpriteSets() const { return 8; }

  // Loads a bundle holding a mesh resource of the name whose clip library
  // has the clips, stored in the scene, its body holding the nodes. No
  // clips: a mesh without library.
  void LoadMesh(const char* pName, const std::vector<Clip>& clips, unsigned char scene = 3,
                const std::vector<MeshNode>& nodes = {});
  // Loads a bundle holding a paper mesh of the name, stored in the scene:
  // its paper library holds the nodes, each a triangle of three vertices
  // drawn in node order, and the clips, each of frames of 0.1 s (at least
  // one) that leave every node in its place.
  void LoadPaperMesh(const char* pName, const std::vector<std::string>& nodes, const std::vector<Clip>& clips,
                     unsigned char scene = 3);
  // Loads a bundle holding the custom resource "CustomDraw" whose hooks
  // are the bundle string tables' custom-draw callbacks (or, with
  // bNoInstanceHook, without its instance hook).
  void LoadCustomDraw(unsigned char scene = 3, bool bNoInstanceHook = false);
  // Loads a bundle holding the custom resource of the name that draws
  // particles: its graph a group holding one shape.
  void LoadParticleResource(const char* pName);
  // Loads a bundle of the serialisable graphical resource descriptors, each
  // under its own name.
  void LoadBundle(const char* pBundle, const std::vector<std::pair<std::string, IXSerializable*>>& items);

  // The resource manager's settings (pool sizes), null-terminated; null:
  // at most 8 meshes, 8 custom and 8 sprite-set instances. A fixture that
  // needs other pools sets its own before SetUp.
  const ZymConfigVar* m_pPoolSettings = nullptr;
  XGraphicalResourceManager* m_pGrm = nullptr;
  ZymPtr<XCullSortAction> m_pCullSort;
  ZymPtr<TaskMan> m_pTaskMan;
  uint32_t m_uSavedPhase = 0;
};

// A visuals fixture with a render manager drawing frames of kFrameWidth x
// kFrameHeight on the headless video driver (the test is skipped when
// there is none), its buffers not swapped, scenes 0 to kSceneCount - 1
// rendered, each through an orthographic camera over (-10, -10) to (10, 10)
// looking down -z from z = 10.
class RenderFixture : public VisualsFixture {
 protected:
  static constexpr uint32_t kFrameWidth = 64;
  static constexpr uint32_t kFrameHeight = 48;
  // The frame size a fixture draws (kFrameWidth x kFrameHeight unless it
  // needs another).
  virtual uint32_t FrameWidth() const { return kFrameWidth; }
  virtual uint32_t FrameHeight() const { return kFrameHeight; }

  void SetUp() override;
  void TearDown() override;

  IXRenderManager* m_pRender = nullptr;
};

}  // namespace vistest
