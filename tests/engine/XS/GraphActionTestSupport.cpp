/*
 * Starts the shared test engine for the action and scene tests by handing sgcore::StartEngine one
 * list of class descriptors. The list spans the actions, the scene and its camera and proxy,
 * shaders and fonts, render attributes, images and textures, and the geometry and vertex-data
 * sets. A test fixture calls the function before it creates objects through the New, Named or
 * CreateByClass helpers. Nothing is stored here, so all state that a start leaves behind is kept
 * by the engine and by sgcore.
 */
#include "GraphActionTestSupport.h"

#include "SceneCoreTestSupport.h"
#include "XCtr/XAction.h"
#include "XS/XAlphaTest.h"
#include "XS/XBlendModeGL.h"
#include "XS/XColor4fSet.h"
#include "XS/XColor4ubSet.h"
#include "XS/XCoord3fSet.h"
#include "XS/XDepthTest.h"
#include "XS/XImage.h"
#include "XS/XIndexedGeoSet.h"
#include "XS/XIndexedTriangleSet.h"
#include "XS/XInterleavedGeoSet.h"
#include "XS/XMaterial.h"
#include "XS/XMultiTexFont.h"
#include "XS/XMultiTexFontPage.h"
#include "XS/XMultiTexShader.h"
#include "XS/XPalette.h"
#include "XS/XPerPixelAlphaBlend.h"
#include "XS/XProxy.h"
#include "XS/XScene.h"
#include "XS/XSceneCamera.h"
#include "XS/XSearchAction.h"
#include "XS/XSetShaderAttributeAction.h"
#include "XS/XSimpleShader.h"
#include "XS/XTexFont.h"
#include "XS/XTextureMap.h"
#include "XS/XTextureStage.h"
#include "XS/XTriangleSet.h"
#include "XS/XUpdateAction.h"
#include "XS/XUpdateTransparencyAction.h"
#include "XS/XVerifyAction.h"

namespace gatest {

// A class that a new test needs is added to this list, together with its header above. XGroup is
// not named here; graphbuild::Start also leaves it out and still creates groups afterwards, so
// such node classes come with sgcore::StartEngine itself.
void StartActionEngine() {
  sgcore::StartEngine({&XAction::c_class,
                       &XSearchAction::c_class,
                       &XUpdateAction::c_class,
                       &XVerifyAction::c_class,
                       &XUpdateTransparencyAction::c_class,
                       &XSetShaderAttributeAction::c_class,
                       &XScene::c_class,
                       &XProxy::c_class,
                       &XSceneCamera::c_class,
                       &XShader::c_class,
                       &XSimpleShader::c_class,
                       &XTexFont::c_class,
                       &XMultiTexShader::c_class,
                       &XMultiTexFont::c_class,
                       &XMultiTexFontPage::c_class,
                       &XAttribute::c_class,
                       &XBlendModeGL::c_class,
                       &XMaterial::c_class,
                       &XAlphaTest::c_class,
                       &XDepthTest::c_class,
                       &XPerPixelAlphaBlend::c_class,
                       &XImage::c_class,
                       &XPalette::c_class,
                       &XTextureStage::c_class,
                       &XTextureMap::c_class,
                       &XGeoSet::c_class,
                       &XTriangleSet::c_class,
                       &XIndexedGeoSet::c_class,
                       &XIndexedTriangleSet::c_class,
                       &XInterleavedGeoSet::c_class,
                       &XVertexDataSet::c_class,
                       &XCoordSet::c_class,
                       &XCoord3fSet::c_class,
                       &XColorSet::c_class,
                       &XColor4ubSet::c_class,
                       &XColor4fSet::c_class});
}

}  // namespace gatest
