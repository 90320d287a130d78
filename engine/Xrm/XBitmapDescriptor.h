// The bitmap resource: a named 2D picture from a bundle, a texture font
// whose texture holds a grid of equally sized frames. Bitmap instances are
// not graphs of their own: per scene in which the resource is instanced the
// descriptor keeps one scene slot (a hidden-while-unused group with an
// identity transform, holding a shape that draws one sprite set with the
// shared sprite shader), and every live instance owns one sprite of that
// set, marked in the slot's flag list. Slots are made on first use and last
// until UnLoad. The depth and blending attributes of the sprite shader are
// switched between attributes shared by every bitmap descriptor.
#pragma once

#include <vector>

#include "XBase/XString.h"
#include "XBase/ZymPtr.h"
#include "XBase/ZymRefArray.h"
#include "XS/XAttribute.h"
#include "XS/XGroup.h"
#include "XS/XImage.h"
#include "XS/XInitTransparencyAction.h"
#include "XS/XShape.h"
#include "XS/XTexFont.h"
#include "XS/XUpdateTransparencyAction.h"
#include "Xrm/FlagList.h"
#include "Xrm/XBaseResourceDescriptor.h"
#include "Xrm/XBitmapInstance.h"
#include "Xrm/XInstancePool.h"

ZYM_DECLARE_CLASS(XBitmapDescriptor);

class XBitmapDescriptor : public XBaseResourceDescriptor {
  ZYM_CLASS(XBitmapDescriptor);

 public:
  static constexpr uint16_t kFlag_DepthWrite = 0x0001;
  static constexpr uint16_t kFlag_DepthCheck = 0x0002;
  static constexpr uint16_t kFlag_Billboard = 0x0004;
  static constexpr uint16_t kFlag_Additive = 0x0010;
  // The frame size follows from the frame counts (else the counts from the
  // size).
  static constexpr uint16_t kFlag_SizeFromCounts = 0x0020;
  static constexpr uint16_t kFlag_RenderHint = 0x0400;
  static constexpr uint16_t kFlag_PlaneAligned = 0x0800;
  // Radius of the static bounds of every slot: the bitmap never leaves the
  // view volume.
  static constexpr float kBoundRadius = 5.0e10f;

  // Live descriptors; the first creates the shared attributes and actions,
  // the last releases them.
  static uint32_t c_uDescriptorCount;
  static ZymPtr<XAttribute> c_pDepthTestLess;
  static ZymPtr<XAttribute> c_pDepthTestAll;
  static ZymPtr<XAttribute> c_pBlendModeAA;
  static ZymPtr<XAttribute> c_pBlendModeAdd;
  static ZymPtr<XAttribute> c_pZWriteDisable;
  static ZymPtr<XAttribute> c_pZWriteEnable;
  static ZymPtr<XUpdateTransparencyAction> c_pUpdateTransAction;
  static ZymPtr<XInitTransparencyAction> c_pTransparencyInit;
  static XInstancePool<XBitmapInstance> c_pool;

  XBitmapDescriptor();
  ~XBitmapDescriptor() override;

  // After the base fields: "SpriteShader" (an XTexFont), "ImageWidth",
  // "ImageHeight" (u16), "SceneIndex" (u8), "Flags", "FramesAcross",
  // "FramesUp", "FrameWidth", "FrameHeight", "NumFrames" (u16). Reading
  // fails with 0x80004005 when the shader is missing or no texture font.
  ZRESULT Write(IXObjectOutputStream* pStream) override;
  ZRESULT Read(IXObjectInputStream* pStream) override;

  ResourceDescriptorTypeEnum GetType() override { return kResourceDescriptorType_Bitmap; }
  const char* GetTypeName() override { return "Bitmap"; }
  // 0x80004005 when loaded; otherwise maps the scene and marks it loaded.
  ZRESULT Load() override;
  // 0x80004005 with a message when the descriptor has not loaded.
  ZRESULT PostLoad() override;
  // Takes every scene slot's group out of its scene and drops the slots and
  // the sprite shader; the descriptor must be loaded.
  ZRESULT UnLoad() override;
  // Takes over the scene, image name, frame grid and flags of the
  // descriptor already known under the name, readies the slot of that
  // scene with an empty sprite set, derives the frame grid from the image
  // size and applies the flags to the sprite shader. 0x80004005 (nothing
  // changed) without a sprite shader or with a scene out of range.
  ZRESULT Initialize(IXBaseResourceDescriptor* pExisting) override;
  // Scene 255 is the descriptor's own; a scene out of range is refused with
  // a message, as is a request with the pool used up.
  ZRESULT CreateInstance(ZymPtr<IXResourceInstance>& out, uint8_t scene, bool bRealtime) override;
  ZRESULT DeleteInstance(IXResourceInstance* pInstance) override;
  int GetFirstInstance() override;
  IXResourceInstance* GetNextInstance(int& index) override;

  // The scene slot of the scene, made on first use.
  uint32_t GetIndexFromScene(uint8_t scene);
  XShape* GetShape(uint8_t scene) { return m_Shapes[GetIndexFromScene(scene)]; }
  FlagList& GetFlagList(uint8_t scene) { return m_FlagLists[GetIndexFromScene(scene)]; }
  uint32_t GetNumSceneSlots() const { return (uint32_t)m_Scenes.size(); }
  uint8_t GetSlotScene(uint32_t slot) const { return m_Scenes[slot]; }
  XGroup* GetSlotGroup(uint32_t slot) const { return m_Groups[slot]; }
  XShape* GetSlotShape(uint32_t slot) const { return m_Shapes[slot]; }

  // The image of the sprite shader's first texture stage (an XTextureMap);
  // null without a stage.
  XImage* GetImage();
  // Puts another image (by name, through the image cache) into the
  // resource: a new texture map replaces stage 0 of the sprite shader, so
  // every instance shows it. 0x80004005 with a message when the descriptor
  // is not loaded, the image cannot be had or the shader has no texture map
  // to take after.
  ZRESULT LoadImage(const char* pName);

  // Replace the attribute on the sprite shader and set or clear the flag.
  ZRESULT SetAdditive(bool bOn);
  ZRESULT SetDepthCheck(bool bOn);
  ZRESULT SetDepthWrite(bool bOn);

  XTexFont* GetSpriteShader() const { return m_pSpriteShader.Get(); }
  void SetSpriteShader(XTexFont* pShader) { m_pSpriteShader = pShader; }
  uint16_t GetFlags() const { return m_Flags; }
  void SetFlags(uint16_t flags) { m_Flags = flags; }
  uint16_t GetFramesAcross() const { return m_FramesAcross; }
  uint16_t GetFramesUp() const { return m_FramesUp; }
  uint16_t GetFrameWidth() const { return m_FrameWidth; }
  uint16_t GetFrameHeight() const { return m_FrameHeight; }
  uint16_t GetImageWidth() const { return m_ImageWidth; }
  uint16_t GetImageHeight() const { return m_ImageHeight; }
  uint16_t GetNumFrames() const { return m_NumFrames; }
  void SetFrameGrid(uint16_t across, uint16_t up, uint16_t width, uint16_t height, uint16_t frames);
  void SetImageSize(uint16_t width, uint16_t height);
  const char* GetImageName() const { return m_ImageName.c_str(); }
  void SetImageName(const char* pName) { m_ImageName = pName; }
  // The position in the bundle string tables' scene names before Load.
  void SetStoredSceneIndex(uint8_t scene) { SetSceneIndex(scene); }

  // Rebuilds the pool; 0x80004005 (pool unchanged) while instances are out.
  static ZRESULT SetMaxInstances(unsigned short count);
  static unsigned short GetMaxInstances() { return c_pool.GetSize(); }
  static unsigned short GetNumAllocatedInstances() { return c_pool.GetNumAllocated(); }
  // Adds 1 to the counter of each used instance's resource index (indices
  // at or above count are skipped); returns the pool size.
  static unsigned short UpdateUsageArray(uint32_t* pCounters, uint32_t count);

 private:
  ZRESULT Switch(uint16_t flag, bool bOn, XAttribute* pOn, XAttribute* pOff);

  XString m_ImageName;
  uint16_t m_FramesAcross = 0;
  uint16_t m_FramesUp = 0;
  uint16_t m_FrameWidth = 0;
  uint16_t m_FrameHeight = 0;
  uint16_t m_ImageWidth = 0;
  uint16_t m_ImageHeight = 0;
  uint16_t m_NumFrames = 0;
  uint16_t m_Flags = 0;
  // The scene slots: parallel, position k for the k-th scene instanced.
  ZymRefArray<XShape> m_Shapes;
  ZymRefArray<XGroup> m_Groups;
  ZymPtr<XTexFont> m_pSpriteShader;
  std::vector<FlagList> m_FlagLists;
  std::vector<uint8_t> m_Scenes;
};
