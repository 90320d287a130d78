// XOglDrawAction: the OpenGL draw action. The render manager applies it to
// the display list of each frame: projection and matrix entries set the
// projection and the current transform, and each shape loads the transform
// (only when it changed), applies its shader's render attributes and
// texture stages through the render-state manager, then draws its geometry.
// Its class is registered as a subclass of XDrawAction's, so its dispatch
// table starts from XDrawAction's handlers; it adds the handlers of
// geometry (ZymOglDrawGeometry.h), sprite sets (ZymOglDrawSprites.h),
// render attributes (ZymOglDrawAttributes.h), texture stages and images
// (ZymOglDrawTextures.h) and the shaders, groups, skinned shapes, screen
// text and screen copies below.
//
// Per frame it counts polygons and draw calls, and hands out scratch memory
// from a temporary buffer (bump allocation in 16-byte granules) that is
// allocated once, at the first Start.
//
// Four debugging views can be switched on: a translucent sphere over every
// shape's bounds (collected while the list is drawn, drawn after it),
// textures replaced by one flat colour per mip level (fake mips), shaders
// replaced by one flat colour per shader, and indexed triangle sets drawn
// in one flat colour per draw call. The last three bind their handlers
// into this action's dispatch table while they are on, so the normal
// handlers carry no debugging tests.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "XBase/ZymPtr.h"
#include "XCtr/XActionClass.h"
#include "XMath/XMatrix4.h"
#include "XS/XOglTextureMap.h"
#include "XS/XShape.h"
#include "XS/XSimpleShader.h"
#include "XSOGLES/IXDrawActionImpl.h"
#include "XSOGLES/IXOglApiResourceManager.h"
#include "XSOGLES/IXOglDrawAction.h"
#include "XSOGLES/IXRenderContext.h"
#include "XSOGLES/ZymOglDrawGeometry.h"

class XShader;
struct XBoundSphere;

ZYM_DECLARE_CLASS(XOglDrawAction);

// A handler run once after the current shape has been drawn, with the
// action and the shape's shader (set by the multi-texture shader).
typedef void (*ZymOglShapeCleanup)(XActionBase* pAction, XShader* pShader);

class XOglDrawAction : public IXDrawActionImpl<IXOglDrawAction, IXOglRenderContext, &IID_IXOglRenderContext> {
  ZYM_CLASS_EX(XOglDrawAction, XActionClass);

 public:
  // The default capacity of the temporary buffer in bytes.
  static constexpr uint32_t kDefaultTemporaryCapacity = 0x20000;
  // The flat colours of the shader and draw-call views.
  static constexpr uint32_t kReplacementCount = 125;
  // Fake-mip textures are kept per power-of-two size class, log2 of width
  // and height each below this.
  static constexpr uint32_t kFakeMipSizeClasses = 10;
  // The fake-mip colours, RGBA, one per mip level; deeper levels take the
  // last one.
  static constexpr uint32_t kFakeMipColourCount = 11;
  static const uint8_t s_FakeMipColours[kFakeMipColourCount][4];

  // One key of the replacement views: the shader or draw call, its colour
  // index and whether it was drawn in this frame.
  struct ShaderListEntry {
    const void* m_pKey;
    uint32_t m_nIndex;
    bool m_bUsedThisFrame;
    ShaderListEntry* m_pNext;
  };

  // Creates the state manager (bound to this action) and installs the
  // hooks through which the attribute, texture, geometry and sprite
  // handlers reach the action.
  XOglDrawAction();
  ~XOglDrawAction() override;

  // The draw action that runs a handler of this class's table.
  static XOglDrawAction* From(XActionBase* pAction) { return static_cast<XOglDrawAction*>(pAction); }

  // Start, the container's handler, Finish; the handler's result, or
  // Start's when negative. Then the bounds view draws its spheres (when it
  // is on) and the stored bounds are emptied.
  int32_t Apply(XContainer* pContainer) override;
  // Prepares a frame: texture units of the state manager, the API resource
  // manager, zeroed statistics, the temporary buffer, every unit's default
  // texture stage, and no replacement key marked as drawn. Returns 0.
  int32_t Start(XContainer* pContainer) override;
  // Drops the replacement keys not drawn in this frame and keeps the
  // frame's draw-call count. Returns 0.
  int32_t Finish(XContainer* pContainer) override;
  // The capacity the temporary buffer is allocated with at the first Start
  // (a later change has no effect). Returns 0.
  ZRESULT SetStreamBufferCapacity(unsigned int capacity) override;

  uint32_t GetPolyCount() override { return m_DrawState.m_nPolyCount; }
  uint32_t GetCollisionPolyCount() override { return m_nCollisionPolyCount; }
  bool GetForceLineDraw() override { return m_bForceLineDraw; }
  // Stores the switch and makes the fill mode be sent again.
  ZRESULT SetForceLineDraw(bool bOn) override;
  bool GetForceNoCull() override { return m_bForceNoCull; }
  // Stores the switch, switches GL_CULL_FACE off (true) or on (false) at
  // once and makes the cull mode be sent again.
  ZRESULT SetForceNoCull(bool bOn) override;
  // The debugging views' switches. The bounds switch is only stored; the
  // other three bind their view's handlers into this action's dispatch
  // table when switched on and remove them when switched off (a switch to
  // the value it has does nothing).
  bool GetDisplayBounds() override { return m_bDisplayBounds; }
  ZRESULT SetDisplayBounds(bool bOn) override;
  bool GetDisplayFakeMips() override { return m_bDisplayFakeMips; }
  ZRESULT SetDisplayFakeMips(bool bOn) override;
  bool GetDisplayShaders() override { return m_bDisplayShaders; }
  ZRESULT SetDisplayShaders(bool bOn) override;
  bool GetDisplayDrawCalls() override { return m_bDisplayDrawCalls; }
  ZRESULT SetDisplayDrawCalls(bool bOn) override;
  uint32_t GetNumDrawCalls() override { return m_nLastFrameDrawCalls; }
  ZRESULT SetCurrentViewport(uint32_t width, uint32_t height) override;

  static uint32_t GetViewportWidth() { return s_ViewportWidth; }
  static uint32_t GetViewportHeight() { return s_ViewportHeight; }

  // Scratch memory for this frame: base + bytes used, and size rounded up
  // to 16 bytes is added to the bytes used. The buffer must be allocated
  // and the new total must stay below the capacity (invariants).
  void* AllocTemporaryBuffer(uint32_t size);
  // The most bytes one more allocation may ask for now (0 before the
  // buffer is allocated).
  uint32_t GetTemporaryBufferSpace() const;
  void ReleaseTemporaryBuffers() { m_nTemporaryUsed = 0; }
  uint32_t GetTemporaryBufferUsed() const { return m_nTemporaryUsed; }
  uint32_t GetTemporaryBufferCapacity() const { return m_nTemporaryCapacity; }
  bool IsTemporaryBufferAllocated() const { return (m_uTemporaryFlags & kTemporaryAllocated) != 0; }

  // The vertex state and flags word the geometry, sprite and texture
  // handlers work on.
  ZymOglDrawState& GetDrawState() { return m_DrawState; }
  IXOglApiResourceManager* GetApiResourceManager() const { return m_pApiResources.Get(); }

  // A handler to run after the current shape, or null.
  void SetPendingCleanup(ZymOglShapeCleanup pfn) { m_pfnPendingCleanup = pfn; }
  ZymOglShapeCleanup GetPendingCleanup() const { return m_pfnPendingCleanup; }

  // The value the group handler adds its cores' addresses to while a group
  // is drawn (keys of the draw-call view).
  uintptr_t GetKeyOffset() const { return m_uKeyOffset; }
  void SetKeyOffset(uintptr_t offset) { m_uKeyOffset = offset; }

  // The bounds view's record of one drawn shape: the current transform with
  // its translation moved to the sphere's centre and scaled by the radius.
  void StoreBounds(const XBoundSphere* pBounds);
  const std::vector<XMatrix4>& GetStoredBounds() const { return m_StoredBounds; }
  // Builds the bounds sphere: a unit sphere of 182 vertices and 360
  // triangles in white at alpha 0.1, blended additively, depth-tested
  // without depth writes and without face culling.
  void MakeSphere();
  // The bounds sphere, null until the first MakeSphere.
  XShape* GetBoundsSphere() const { return m_pBoundsSphere.Get(); }
  // Draws the sphere once per stored bounds matrix, in order, with the
  // bounds view off meanwhile (building the sphere first if needed).
  void RenderBounds();

  // The colour index of a key: 1 when the key was known (it is marked as
  // drawn in this frame), 0 when it was added with the next counter value
  // (the counter runs from 0 to 124 and wraps).
  int FindReplacementShaderIndex(const void* pKey, unsigned int& index);
  // The flat shader of a colour index (below kReplacementCount, an
  // invariant), made on first use: one enabled texture map of a 1 x 1
  // image in that colour. The caller receives one reference.
  XSimpleShader* GetReplacementShader(unsigned int index);
  // The keys known now.
  uint32_t GetReplacementKeyCount() const;

  // The fake-mip texture of a size class (log2 of width and of height), or
  // null when none was made.
  XOglTextureMap* GetFakeMipTexture(uint32_t widthClass, uint32_t heightClass) const;
  // The fake-mip texture that stands in for the map, made on first use of
  // its size class: a clone of the map with a clone of its image in
  // A8R8G8B8, each mip level filled with that level's fake-mip colour. The
  // map's texture must be below 1024 pixels in width and height
  // (invariant).
  XOglTextureMap* GetFakeMipTextureFor(XOglTextureMap* pMap);

  // The shader attribute list as the state manager takes it (a scratch list
  // kept between frames).
  ZRESULT SetShaderStates(XContainer* const* ppAttributes, uint32_t count);

 private:
  static constexpr uint32_t kTemporaryEnabled = 0x1;
  static constexpr uint32_t kTemporaryAllocated = 0x2;

  ZymPtr<IXOglApiResourceManager> m_pApiResources;
  ZymOglDrawState m_DrawState;
  ZymOglShapeCleanup m_pfnPendingCleanup = nullptr;
  uint32_t m_uTemporaryFlags = kTemporaryEnabled;
  std::vector<uint8_t> m_TemporaryBuffer;
  uint32_t m_nTemporaryCapacity = kDefaultTemporaryCapacity;
  uint32_t m_nTemporaryUsed = 0;
  uint32_t m_nCollisionPolyCount = 0;
  ZymPtr<XOglTextureMap> m_FakeMips[kFakeMipSizeClasses][kFakeMipSizeClasses];
  ZymPtr<XShape> m_pBoundsSphere;
  std::vector<XMatrix4> m_StoredBounds;
  ZymPtr<XSimpleShader> m_ReplacementShaders[kReplacementCount];
  // kReplacementCount colours of 4 bytes, built on first use.
  std::unique_ptr<uint8_t[]> m_pReplacementColours;
  uint32_t m_nReplacementKeyCounter = 0;
  ShaderListEntry* m_pKeyList = nullptr;
  uintptr_t m_uKeyOffset = 0;
  bool m_bForceLineDraw = false;
  bool m_bForceNoCull = false;
  uint32_t m_nLastFrameDrawCalls = 0;
  bool m_bDisplayBounds = false;
  bool m_bDisplayFakeMips = false;
  bool m_bDisplayShaders = false;
  bool m_bDisplayDrawCalls = false;
  std::vector<XAttribute*> m_ShaderAttributes;

  // Binds a view's handler to a container class of this action's table, or
  // removes that binding.
  void SwitchViewBinding(ZymClass* pContainerClass, ZymActionMethod pMethod, bool bOn);

  static uint32_t s_ViewportWidth;
  static uint32_t s_ViewportHeight;
};

// The handlers of this class's table.
// A shape: loads the current transform when it changed, draws the shader
// and the geometry (ZymDrawShape), runs a pending clean-up handler, and
// records the shape's bounds while the bounds view is on.
int32_t ZymOglDrawShape(XActionBase* pAction, XContainer* pContainer);
// A skinned shape: its Bones are the bone palette while it is drawn as a
// shape (the bounds view is off meanwhile).
int32_t ZymOglDrawSkinShape(XActionBase* pAction, XContainer* pContainer);
// A group: the standard group walk, with its core's address added to the
// key offset meanwhile.
int32_t ZymOglDrawGroup(XActionBase* pAction, XContainer* pContainer);
// A display list: its entries in order, up to the first failure, with the
// cover grid (XOglCoverGrid) told where the list starts, which entry is
// reached and where it ends.
int32_t ZymOglDrawDisplayList(XActionBase* pAction, XContainer* pContainer);
// A simple shader: its attributes through the state manager, one texture
// unit, its first texture stage (or the default stage) on unit 0. 0.
int32_t ZymOglDrawSimpleShader(XActionBase* pAction, XContainer* pContainer);
// A two-layer shader: its attributes, then with at least two texture units
// Layer1 on unit 0 and Layer2 on unit 1, both textured, the multi-texture
// flag set until the shape is drawn. Both layers must be set (invariant).
// 0.
int32_t ZymOglDrawMultiTexShader(XActionBase* pAction, XContainer* pContainer);
// Clears the multi-texture and multi-texture-coordinate flags.
void ZymOglCleanupMultiTexShader(XActionBase* pAction, XShader* pShader);
// A multi-page font: the current font, its attributes, and the texture of
// the page being drawn on unit 0 (the default stage when the page or its
// texture is missing). 0.
int32_t ZymOglDrawMultiTexFont(XActionBase* pAction, XContainer* pContainer);
// Screen text: sets up a pixel projection (origin at the top left) around
// nothing; its four arrays must have one count and the current font must
// be a texture font (invariants). 0.
int32_t ZymOglDrawScreenText(XActionBase* pAction, XContainer* pContainer);
// A screen copy: copies the frame buffer (512 wide, 256 high for viewports
// up to 480 wide, else 512) into the one screen-copy texture, wants 2D
// texturing on the active unit, and clears colour and depth over the
// viewport. 0.
int32_t ZymOglDrawScreenCopy(XActionBase* pAction, XContainer* pContainer);
// The screen-copy texture's name, 0 until the first copy.
uint32_t ZymOglGetScreenCopyTexture();

// The handlers bound only while a debugging view is on.
// Fake mips: the map is drawn as the fake-mip texture of its size class
// (a map without an image, or with an empty one, is drawn as it is).
int32_t ZymOglDrawOglTextureMap_FakeMipMaps(XActionBase* pAction, XContainer* pContainer);
// Replacement shaders: the flat shader of the shader's key (its address)
// is drawn instead of the shader. 0.
int32_t ZymOglDrawReplacementShader(XActionBase* pAction, XContainer* pContainer);
// Draw calls: the flat shader of the set's key (its address plus the key
// offset of the enclosing groups), then the set; the set's result.
int32_t ZymOglDrawIndexedTriangleSet_ShowDrawCalls(XActionBase* pAction, XContainer* pContainer);
