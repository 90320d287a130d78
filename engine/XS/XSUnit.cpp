#include "XS/XSUnit.h"

#include "XBase/ZymClassManager.h"
#include "XS/XAlphaTest.h"
#include "XS/XAttribute.h"
#include "XS/XBillboardSpriteSet.h"
#include "XS/XBinModifier.h"
#include "XS/XBinSelector.h"
#include "XS/XBlendModeGL.h"
#include "XS/XBloomShape.h"
#include "XS/XBlurEffect.h"
#include "XS/XBone.h"
#include "XS/XBoundAction.h"
#include "XS/XCalculateMipMapsAction.h"
#include "XS/XCamera.h"
#include "XS/XChildSelector.h"
#include "XS/XCloneAction.h"
#include "XS/XColor4444Set.h"
#include "XS/XColor4fSet.h"
#include "XS/XColor4ubSet.h"
#include "XS/XColorSet.h"
#include "XS/XCompareGraphsAction.h"
#include "XS/XConstColorSet.h"
#include "XS/XContainerSelector.h"
#include "XS/XCoord3fSet.h"
#include "XS/XCoord3psSet.h"
#include "XS/XCoord3sSet.h"
#include "XS/XCoord3sSet_1uScale.h"
#include "XS/XCoord3sSet_4fScale.h"
#include "XS/XCoord4fSet.h"
#include "XS/XCoord4psSet.h"
#include "XS/XCoord4sSet.h"
#include "XS/XCoordSet.h"
#include "XS/XCore.h"
#include "XS/XCullFace.h"
#include "XS/XCullSortAction.h"
#include "XS/XCustomizeTexturesAction.h"
#include "XS/XDepthSpriteSet.h"
#include "XS/XDepthTest.h"
#include "XS/XDetail.h"
#include "XS/XDetailSwitch.h"
#include "XS/XDisplayList.h"
#include "XS/XDrawMask.h"
#include "XS/XExportAttribute.h"
#include "XS/XExportAttributeBool.h"
#include "XS/XExportAttributeFloat.h"
#include "XS/XExportAttributeInt.h"
#include "XS/XExportAttributeString.h"
#include "XS/XExternalReference.h"
#include "XS/XFillMode.h"
#include "XS/XFocusBlurShape.h"
#include "XS/XGatherSceneAction.h"
#include "XS/XGenericTextureGen.h"
#include "XS/XGeoSet.h"
#include "XS/XGeometry.h"
#include "XS/XGraphFilter.h"
#include "XS/XGraphFilterContext.h"
#include "XS/XGraphSet.h"
#include "XS/XGroup.h"
#include "XS/XIgnoreVertexAlpha.h"
#include "XS/XImage.h"
#include "XS/XIndexArray.h"
#include "XS/XIndexSet.h"
#include "XS/XIndexSet8.h"
#include "XS/XIndexedGeoSet.h"
#include "XS/XIndexedLineSet.h"
#include "XS/XIndexedLineStripSet.h"
#include "XS/XIndexedPointSet.h"
#include "XS/XIndexedQuadSet.h"
#include "XS/XIndexedTriangleFanSet.h"
#include "XS/XIndexedTriangleSet.h"
#include "XS/XIndexedTriangleStripSet.h"
#include "XS/XInitTransparencyAction.h"
#include "XS/XInteriorNode.h"
#include "XS/XInterleavedGeoSet.h"
#include "XS/XJointTransform.h"
#include "XS/XLightingEnable.h"
#include "XS/XLineSet.h"
#include "XS/XLineStipple.h"
#include "XS/XLineStripSet.h"
#include "XS/XLineWidth.h"
#include "XS/XMaterial.h"
#include "XS/XMatrix.h"
#include "XS/XMatrixEntry.h"
#include "XS/XMultiIndexSet.h"
#include "XS/XMultiIndexSetAction.h"
#include "XS/XMultiPageSpriteSet.h"
#include "XS/XMultiShader.h"
#include "XS/XMultiTexCoordSet.h"
#include "XS/XMultiTexFont.h"
#include "XS/XMultiTexFontPage.h"
#include "XS/XMultiTexShader.h"
#include "XS/XMultiTextureStage.h"
#include "XS/XNgcSkinCoordSet.h"
#include "XS/XNode.h"
#include "XS/XNormal3bSet.h"
#include "XS/XNormal3fSet.h"
#include "XS/XNormal3sSet.h"
#include "XS/XNormal3sSet_1uScale.h"
#include "XS/XNormal4bSet.h"
#include "XS/XNormal4fSet.h"
#include "XS/XNormalSet.h"
#include "XS/XOglTextureMap.h"
#include "XS/XOptimizeAttributesAction.h"
#include "XS/XOptimizeTexturesAction.h"
#include "XS/XPS2SkinnedTriSet.h"
#include "XS/XPS2SkinnedTriStripSet.h"
#include "XS/XPalette.h"
#include "XS/XPaletteWeightSet.h"
#include "XS/XParameterChunk.h"
#include "XS/XParticleSet.h"
#include "XS/XPerPixelAlphaBlend.h"
#include "XS/XPivotTransform.h"
#include "XS/XPlaneAlignedSpriteSet.h"
#include "XS/XPlatformSelector.h"
#include "XS/XPointSet.h"
#include "XS/XPointSize.h"
#include "XS/XPointSpriteSet.h"
#include "XS/XPolygonOffset.h"
#include "XS/XProjectionMatrixEntry.h"
#include "XS/XProxy.h"
#include "XS/XQuadSet.h"
#include "XS/XQuatTransform.h"
#include "XS/XRenderCopy.h"
#include "XS/XRenderSetTarget.h"
#include "XS/XResourceManager.h"
#include "XS/XResourceRequestHandler.h"
#include "XS/XScene.h"
#include "XS/XSceneCamera.h"
#include "XS/XSceneFunc.h"
#include "XS/XScreenCopy.h"
#include "XS/XScreenText.h"
#include "XS/XSearchAction.h"
#include "XS/XSetShaderAttributeAction.h"
#include "XS/XShadeMode.h"
#include "XS/XShader.h"
#include "XS/XShape.h"
#include "XS/XSimpleShader.h"
#include "XS/XSkeleton.h"
#include "XS/XSkin.h"
#include "XS/XSkinShape.h"
#include "XS/XSpriteSet.h"
#include "XS/XStencilTest.h"
#include "XS/XStringTable.h"
#include "XS/XSwitch.h"
#include "XS/XTexCoord2fSet.h"
#include "XS/XTexCoord2sSet.h"
#include "XS/XTexCoord3fSet.h"
#include "XS/XTexCoord4sSet.h"
#include "XS/XTexCoordSet.h"
#include "XS/XTexFont.h"
#include "XS/XTextureGen.h"
#include "XS/XTextureMap.h"
#include "XS/XTextureMatrix.h"
#include "XS/XTexturePlacement2D.h"
#include "XS/XTexturePlacement2DParameters.h"
#include "XS/XTextureStage.h"
#include "XS/XTgaLoader.h"
#include "XS/XTransform.h"
#include "XS/XTraversalMask.h"
#include "XS/XTriangleFanSet.h"
#include "XS/XTriangleSet.h"
#include "XS/XTriangleStripSet.h"
#include "XS/XUnfilteredDisplayList.h"
#include "XS/XUpdateAction.h"
#include "XS/XUpdateTransparencyAction.h"
#include "XS/XVerifyAction.h"
#include "XS/XVertexDataSet.h"
#include "XS/XViewPlaneAlignTransform.h"
#include "XS/XWeightSet.h"
#include "XS/XZBufferWriteEnable.h"
#include "XS/XZymInfoNode.h"

ZYM_DEFINE_GUID(GUID_XS, 0xEDE0E1A0, 0xBA5A, 0x4DE2, 0xAC80, 0x0A2D641F7EBA);

constinit XUnitContext g_XS_LogContext;
XUnit g_XSUnit("XS", &GUID_XS, &g_XS_LogContext, true);
bool g_bXSInit = false;

// Hands the unit's classes to the class manager, each put at the head of
// its list; the class manager initialises them later, each after its base.
void XSStartup() {
  ZymClassManager::RegisterClass(XOglTextureMap_GetRegistrationClass());
  ZymClassManager::RegisterClass(XTextureMap_GetRegistrationClass());
  ZymClassManager::RegisterClass(XMultiTextureStage_GetRegistrationClass());
  ZymClassManager::RegisterClass(XGenericTextureGen_GetRegistrationClass());
  ZymClassManager::RegisterClass(XTexturePlacement2DParameters_GetRegistrationClass());
  ZymClassManager::RegisterClass(XTexturePlacement2D_GetRegistrationClass());
  ZymClassManager::RegisterClass(XTextureMatrix_GetRegistrationClass());
  ZymClassManager::RegisterClass(XTextureGen_GetRegistrationClass());
  ZymClassManager::RegisterClass(XTextureStage_GetRegistrationClass());
  ZymClassManager::RegisterClass(XPalette_GetRegistrationClass());
  ZymClassManager::RegisterClass(XImage_GetRegistrationClass());
  ZymClassManager::RegisterClass(XBlendModeGL_GetRegistrationClass());
  ZymClassManager::RegisterClass(XPolygonOffset_GetRegistrationClass());
  ZymClassManager::RegisterClass(XLightingEnable_GetRegistrationClass());
  ZymClassManager::RegisterClass(XLineStipple_GetRegistrationClass());
  ZymClassManager::RegisterClass(XLineWidth_GetRegistrationClass());
  ZymClassManager::RegisterClass(XPointSize_GetRegistrationClass());
  ZymClassManager::RegisterClass(XFillMode_GetRegistrationClass());
  ZymClassManager::RegisterClass(XCullFace_GetRegistrationClass());
  ZymClassManager::RegisterClass(XShadeMode_GetRegistrationClass());
  ZymClassManager::RegisterClass(XDepthTest_GetRegistrationClass());
  ZymClassManager::RegisterClass(XZBufferWriteEnable_GetRegistrationClass());
  ZymClassManager::RegisterClass(XStencilTest_GetRegistrationClass());
  ZymClassManager::RegisterClass(XDrawMask_GetRegistrationClass());
  ZymClassManager::RegisterClass(XIgnoreVertexAlpha_GetRegistrationClass());
  ZymClassManager::RegisterClass(XPerPixelAlphaBlend_GetRegistrationClass());
  ZymClassManager::RegisterClass(XAlphaTest_GetRegistrationClass());
  ZymClassManager::RegisterClass(XMaterial_GetRegistrationClass());
  ZymClassManager::RegisterClass(XAttribute_GetRegistrationClass());
  ZymClassManager::RegisterClass(XStringTable_GetRegistrationClass());
  ZymClassManager::RegisterClass(XMultiTexFont_GetRegistrationClass());
  ZymClassManager::RegisterClass(XMultiTexFontPage_GetRegistrationClass());
  ZymClassManager::RegisterClass(XTexFont_GetRegistrationClass());
  ZymClassManager::RegisterClass(XMultiTexShader_GetRegistrationClass());
  ZymClassManager::RegisterClass(XMultiShader_GetRegistrationClass());
  ZymClassManager::RegisterClass(XSimpleShader_GetRegistrationClass());
  ZymClassManager::RegisterClass(XShader_GetRegistrationClass());
  ZymClassManager::RegisterClass(XShape_GetRegistrationClass());
  ZymClassManager::RegisterClass(XParameterChunk_GetRegistrationClass());
  ZymClassManager::RegisterClass(XCore_GetRegistrationClass());
  ZymClassManager::RegisterClass(XGroup_GetRegistrationClass());
  ZymClassManager::RegisterClass(XInteriorNode_GetRegistrationClass());
  ZymClassManager::RegisterClass(XNode_GetRegistrationClass());
  ZymClassManager::RegisterClass(XExternalReference_GetRegistrationClass());
  ZymClassManager::RegisterClass(XContainerSelector_GetRegistrationClass());
  ZymClassManager::RegisterClass(XMultiPageSpriteSet_GetRegistrationClass());
  ZymClassManager::RegisterClass(XPlaneAlignedSpriteSet_GetRegistrationClass());
  ZymClassManager::RegisterClass(XBillboardSpriteSet_GetRegistrationClass());
  ZymClassManager::RegisterClass(XDepthSpriteSet_GetRegistrationClass());
  ZymClassManager::RegisterClass(XSpriteSet_GetRegistrationClass());
  ZymClassManager::RegisterClass(XSceneCamera_GetRegistrationClass());
  ZymClassManager::RegisterClass(XRenderSetTarget_GetRegistrationClass());
  ZymClassManager::RegisterClass(XRenderCopy_GetRegistrationClass());
  ZymClassManager::RegisterClass(XProxy_GetRegistrationClass());
  ZymClassManager::RegisterClass(XSkeleton_GetRegistrationClass());
  ZymClassManager::RegisterClass(XBone_GetRegistrationClass());
  ZymClassManager::RegisterClass(XSkinShape_GetRegistrationClass());
  ZymClassManager::RegisterClass(XSkin_GetRegistrationClass());
  ZymClassManager::RegisterClass(XPlatformSelector_GetRegistrationClass());
  ZymClassManager::RegisterClass(XBinModifier_GetRegistrationClass());
  ZymClassManager::RegisterClass(XBinSelector_GetRegistrationClass());
  ZymClassManager::RegisterClass(XProjectionMatrixEntry_GetRegistrationClass());
  ZymClassManager::RegisterClass(XMatrixEntry_GetRegistrationClass());
  ZymClassManager::RegisterClass(XUnfilteredDisplayList_GetRegistrationClass());
  ZymClassManager::RegisterClass(XDisplayList_GetRegistrationClass());
  ZymClassManager::RegisterClass(XDetailSwitch_GetRegistrationClass());
  ZymClassManager::RegisterClass(XDetail_GetRegistrationClass());
  ZymClassManager::RegisterClass(XTraversalMask_GetRegistrationClass());
  ZymClassManager::RegisterClass(XViewPlaneAlignTransform_GetRegistrationClass());
  ZymClassManager::RegisterClass(XJointTransform_GetRegistrationClass());
  ZymClassManager::RegisterClass(XPivotTransform_GetRegistrationClass());
  ZymClassManager::RegisterClass(XTransform_GetRegistrationClass());
  ZymClassManager::RegisterClass(XQuatTransform_GetRegistrationClass());
  ZymClassManager::RegisterClass(XMatrix_GetRegistrationClass());
  ZymClassManager::RegisterClass(XChildSelector_GetRegistrationClass());
  ZymClassManager::RegisterClass(XSwitch_GetRegistrationClass());
  ZymClassManager::RegisterClass(XMultiIndexSet_GetRegistrationClass());
  ZymClassManager::RegisterClass(XIndexSet8_GetRegistrationClass());
  ZymClassManager::RegisterClass(XIndexSet_GetRegistrationClass());
  ZymClassManager::RegisterClass(XIndexArray_GetRegistrationClass());
  ZymClassManager::RegisterClass(XPaletteWeightSet_GetRegistrationClass());
  ZymClassManager::RegisterClass(XWeightSet_GetRegistrationClass());
  ZymClassManager::RegisterClass(XTexCoord4sSet_GetRegistrationClass());
  ZymClassManager::RegisterClass(XTexCoord2sSet_GetRegistrationClass());
  ZymClassManager::RegisterClass(XTexCoord3fSet_GetRegistrationClass());
  ZymClassManager::RegisterClass(XTexCoord2fSet_GetRegistrationClass());
  ZymClassManager::RegisterClass(XMultiTexCoordSet_GetRegistrationClass());
  ZymClassManager::RegisterClass(XConstColorSet_GetRegistrationClass());
  ZymClassManager::RegisterClass(XColor4444Set_GetRegistrationClass());
  ZymClassManager::RegisterClass(XColor4ubSet_GetRegistrationClass());
  ZymClassManager::RegisterClass(XColor4fSet_GetRegistrationClass());
  ZymClassManager::RegisterClass(XNormal4bSet_GetRegistrationClass());
  ZymClassManager::RegisterClass(XNormal4fSet_GetRegistrationClass());
  ZymClassManager::RegisterClass(XNormal3bSet_GetRegistrationClass());
  ZymClassManager::RegisterClass(XNormal3fSet_GetRegistrationClass());
  ZymClassManager::RegisterClass(XNormal3sSet_1uScale_GetRegistrationClass());
  ZymClassManager::RegisterClass(XNormal3sSet_GetRegistrationClass());
  ZymClassManager::RegisterClass(XCoord4fSet_GetRegistrationClass());
  ZymClassManager::RegisterClass(XNgcSkinCoordSet_GetRegistrationClass());
  ZymClassManager::RegisterClass(XCoord3sSet_1uScale_GetRegistrationClass());
  ZymClassManager::RegisterClass(XCoord3sSet_4fScale_GetRegistrationClass());
  ZymClassManager::RegisterClass(XCoord3sSet_GetRegistrationClass());
  ZymClassManager::RegisterClass(XCoord3fSet_GetRegistrationClass());
  ZymClassManager::RegisterClass(XTexCoordSet_GetRegistrationClass());
  ZymClassManager::RegisterClass(XColorSet_GetRegistrationClass());
  ZymClassManager::RegisterClass(XNormalSet_GetRegistrationClass());
  ZymClassManager::RegisterClass(XCoordSet_GetRegistrationClass());
  ZymClassManager::RegisterClass(XVertexDataSet_GetRegistrationClass());
  ZymClassManager::RegisterClass(XIndexedTriangleFanSet_GetRegistrationClass());
  ZymClassManager::RegisterClass(XIndexedTriangleStripSet_GetRegistrationClass());
  ZymClassManager::RegisterClass(XIndexedLineStripSet_GetRegistrationClass());
  ZymClassManager::RegisterClass(XIndexedQuadSet_GetRegistrationClass());
  ZymClassManager::RegisterClass(XIndexedTriangleSet_GetRegistrationClass());
  ZymClassManager::RegisterClass(XIndexedLineSet_GetRegistrationClass());
  ZymClassManager::RegisterClass(XIndexedPointSet_GetRegistrationClass());
  ZymClassManager::RegisterClass(XIndexedGeoSet_GetRegistrationClass());
  ZymClassManager::RegisterClass(XTriangleFanSet_GetRegistrationClass());
  ZymClassManager::RegisterClass(XTriangleStripSet_GetRegistrationClass());
  ZymClassManager::RegisterClass(XLineStripSet_GetRegistrationClass());
  ZymClassManager::RegisterClass(XQuadSet_GetRegistrationClass());
  ZymClassManager::RegisterClass(XPS2SkinnedTriStripSet_GetRegistrationClass());
  ZymClassManager::RegisterClass(XPS2SkinnedTriSet_GetRegistrationClass());
  ZymClassManager::RegisterClass(XTriangleSet_GetRegistrationClass());
  ZymClassManager::RegisterClass(XLineSet_GetRegistrationClass());
  ZymClassManager::RegisterClass(XPointSpriteSet_GetRegistrationClass());
  ZymClassManager::RegisterClass(XPointSet_GetRegistrationClass());
  ZymClassManager::RegisterClass(XGeoSet_GetRegistrationClass());
  ZymClassManager::RegisterClass(XScreenText_GetRegistrationClass());
  ZymClassManager::RegisterClass(XParticleSet_GetRegistrationClass());
  ZymClassManager::RegisterClass(XGeometry_GetRegistrationClass());
  ZymClassManager::RegisterClass(XUpdateTransparencyAction_GetRegistrationClass());
  ZymClassManager::RegisterClass(XTgaLoader_GetRegistrationClass());
  ZymClassManager::RegisterClass(XSetShaderAttributeAction_GetRegistrationClass());
  ZymClassManager::RegisterClass(XSearchAction_GetRegistrationClass());
  ZymClassManager::RegisterClass(XScene_GetRegistrationClass());
  ZymClassManager::RegisterClass(XResourceRequestHandler_GetRegistrationClass());
  ZymClassManager::RegisterClass(XResourceManager_GetRegistrationClass());
  ZymClassManager::RegisterClass(XOptimizeTexturesAction_GetRegistrationClass());
  ZymClassManager::RegisterClass(XOptimizeAttributesAction_GetRegistrationClass());
  ZymClassManager::RegisterClass(XMultiIndexSetAction_GetRegistrationClass());
  ZymClassManager::RegisterClass(XInitTransparencyAction_GetRegistrationClass());
  ZymClassManager::RegisterClass(XGraphSet_GetRegistrationClass());
  ZymClassManager::RegisterClass(XGraphFilter_GetRegistrationClass());
  ZymClassManager::RegisterClass(XGraphFilterContext_GetRegistrationClass());
  ZymClassManager::RegisterClass(XCullSortAction_GetRegistrationClass());
  ZymClassManager::RegisterClass(XCloneAction_GetRegistrationClass());
  ZymClassManager::RegisterClass(XBoundAction_GetRegistrationClass());
  ZymClassManager::RegisterClass(XCamera_GetRegistrationClass());
  ZymClassManager::RegisterClass(XInterleavedGeoSet_GetRegistrationClass());
  ZymClassManager::RegisterClass(XScreenCopy_GetRegistrationClass());
  ZymClassManager::RegisterClass(XCoord4psSet_GetRegistrationClass());
  ZymClassManager::RegisterClass(XCoord4sSet_GetRegistrationClass());
  ZymClassManager::RegisterClass(XCoord3psSet_GetRegistrationClass());
  ZymClassManager::RegisterClass(XBlurEffect_GetRegistrationClass());
  ZymClassManager::RegisterClass(XBloomShape_GetRegistrationClass());
  ZymClassManager::RegisterClass(XFocusBlurShape_GetRegistrationClass());
  ZymClassManager::RegisterClass(XExportAttributeInt_GetRegistrationClass());
  ZymClassManager::RegisterClass(XExportAttribute_GetRegistrationClass());
  ZymClassManager::RegisterClass(XZymInfoNode_GetRegistrationClass());
  ZymClassManager::RegisterClass(XExportAttributeString_GetRegistrationClass());
  ZymClassManager::RegisterClass(XExportAttributeFloat_GetRegistrationClass());
  ZymClassManager::RegisterClass(XExportAttributeBool_GetRegistrationClass());
  ZymClassManager::RegisterClass(XSceneFunc_GetRegistrationClass());
  ZymClassManager::RegisterClass(XCompareGraphsAction_GetRegistrationClass());
  ZymClassManager::RegisterClass(XVerifyAction_GetRegistrationClass());
  ZymClassManager::RegisterClass(XUpdateAction_GetRegistrationClass());
  ZymClassManager::RegisterClass(XGatherSceneAction_GetRegistrationClass());
  ZymClassManager::RegisterClass(XCustomizeTexturesAction_GetRegistrationClass());
  ZymClassManager::RegisterClass(XCalculateMipMapsAction_GetRegistrationClass());
}
