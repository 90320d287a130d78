// The particle-set resource: a named texture image laid out as a grid of
// animation frames, built at Load into a shape whose geometry is a particle
// set and whose shader is a texture font with one character cell per frame
// (frame 0 the top-left cell, rows from the top). The shape is held in a
// group named after the resource. Each instance draws a particle set and a
// font of its own under its own transform. The depth and blending
// attributes of the shape's shader are switched between attributes shared
// by every particle-set descriptor.
#pragma once

#include "XBase/XString.h"
#include "XBase/ZymPtr.h"
#include "XS/XAlphaTest.h"
#include "XS/XBlendModeGL.h"
#include "XS/XCullFace.h"
#include "XS/XDepthTest.h"
#include "XS/XGroup.h"
#include "XS/XInitTransparencyAction.h"
#include "XS/XLightingEnable.h"
#include "XS/XShape.h"
#include "XS/XTexFont.h"
#include "XS/XUpdateTransparencyAction.h"
#include "XS/XVerifyAction.h"
#include "XS/XZBufferWriteEnable.h"
#include "Xrm/XBaseResourceDescriptor.h"
#include "Xrm/XInstancePool.h"
#include "Xrm/XParticleSetInstance.h"

ZYM_DECLARE_CLASS(XParticleSetDescriptor);

class XParticleSetDescriptor : public XBaseResourceDescriptor {
  ZYM_CLASS(XParticleSetDescriptor);

 public:
  static constexpr uint16_t kFlag_DepthWrite = 0x0001;
  static constexpr uint16_t kFlag_DepthCheck = 0x0002;
  static constexpr uint16_t kFlag_Additive = 0x0010;
  // The frame width and height hold the number of columns and rows; Load
  // turns them into pixel sizes and clears the bit.
  static constexpr uint16_t kFlag_GridSize = 0x0020;
  // The frame count is kept in 8 bits.
  static constexpr uint32_t kMaxFrames = 255;

  // Live descriptors; the first creates the shared attributes and actions,
  // the last releases them. Each shared attribute is marked constant and
  // changed.
  static uint32_t c_uDescriptorCount;
  static ZymPtr<XDepthTest> c_pDepthTestLess;
  static ZymPtr<XDepthTest> c_pDepthTestAll;
  static ZymPtr<XLightingEnable> c_pLightingDisable;
  static ZymPtr<XAlphaTest> c_pAlphaTest;
  static ZymPtr<XBlendModeGL> c_pBlendModeAA;
  static ZymPtr<XBlendModeGL> c_pBlendModeAdd;
  static ZymPtr<XCullFace> c_pCullFaceNoCulling;
  static ZymPtr<XZBufferWriteEnable> c_pZWriteDisable;
  static ZymPtr<XZBufferWriteEnable> c_pZWriteEnable;
  static ZymPtr<XUpdateTransparencyAction> c_pUpdateTransAction;
  static ZymPtr<XInitTransparencyAction> c_pTransparencyInit;
  static ZymPtr<XVerifyAction> c_pVerifyAction;
  static XInstancePool<XParticleSetInstance> c_pool;

  XParticleSetDescriptor();
  ~XParticleSetDescriptor() override;

  // After the base fields: "ParticleSetGroup" (an XGroup or nothing),
  // "SceneIndex" (u8), "ImageName" (string), "FrameWidth", "FrameHeight"
  // and "Flags" (u16). Read refuses a zero frame width or height, and a
  // column-and-row grid of more than kMaxFrames frames, with 0x80004005.
  ZRESULT Write(IXObjectOutputStream* pStream) override;
  ZRESULT Read(IXObjectInputStream* pStream) override;

  ResourceDescriptorTypeEnum GetType() override { return kResourceDescriptorType_ParticleSet; }
  const char* GetTypeName() override { return "ParticleSet"; }
  // Builds the font, shape and group from the cached image (the descriptor
  // must not be loaded). 0x80004005, with a message and nothing changed,
  // when the image cannot be had or its frame grid is empty or holds more
  // than kMaxFrames frames. With the resource manager present, the stored
  // scene position becomes the registered scene number.
  ZRESULT Load() override;
  // 0x80004005 with a message when the descriptor has not loaded.
  ZRESULT PostLoad() override;
  // Drops the shape and the group; the descriptor must be loaded.
  ZRESULT UnLoad() override;
  // Takes over the scene, image name, frame sizes, frame count and flags of
  // the descriptor already known under the name, and the group's one child
  // as the shape. 0x80004005, leaving the descriptor unloaded, when the
  // group is missing or does not hold exactly one shape drawn with a
  // texture font.
  ZRESULT Initialize(IXBaseResourceDescriptor* pExisting) override;
  ZRESULT CreateInstance(ZymPtr<IXResourceInstance>& out, uint8_t scene, bool bRealtime) override;
  ZRESULT DeleteInstance(IXResourceInstance* pInstance) override;
  int GetFirstInstance() override;
  IXResourceInstance* GetNextInstance(int& index) override;

  // Put one shared attribute into the shape's shader (an XSimpleShader) and
  // set or clear the flag; the shape must exist.
  virtual ZRESULT SetDepthWrite(bool bOn);
  virtual ZRESULT SetDepthCheck(bool bOn);
  virtual ZRESULT SetAdditive(bool bOn);
  virtual bool GetDepthWrite() const { return (m_Flags & kFlag_DepthWrite) != 0; }
  virtual bool GetDepthCheck() const { return (m_Flags & kFlag_DepthCheck) != 0; }
  virtual bool GetAdditive() const { return (m_Flags & kFlag_Additive) != 0; }

  // The settings Load works from.
  const char* GetImageName() const { return m_ImageName.c_str(); }
  void SetImageName(const char* pName) { m_ImageName = pName; }
  uint16_t GetFrameWidth() const { return m_FrameWidth; }
  void SetFrameWidth(uint16_t width) { m_FrameWidth = width; }
  uint16_t GetFrameHeight() const { return m_FrameHeight; }
  void SetFrameHeight(uint16_t height) { m_FrameHeight = height; }
  uint16_t GetFlags() const { return m_Flags; }
  void SetFlags(uint16_t flags) { m_Flags = flags; }
  // The position in the bundle string tables' scene names before Load.
  void SetStoredSceneIndex(uint8_t scene) { SetSceneIndex(scene); }

  // Columns times rows, set by Load.
  uint8_t GetFrameCount() const { return m_FrameCount; }
  XShape* GetShape() const { return m_pShape.Get(); }
  XGroup* GetGroup() const { return m_pGroup.Get(); }
  void SetGroup(XGroup* pGroup) { m_pGroup = pGroup; }
  // The shape's shader as a texture font, or null.
  XTexFont* GetFont() const;

  static ZRESULT SetMaxInstances(unsigned short count);
  static unsigned short GetMaxInstances() { return c_pool.GetSize(); }
  static unsigned short GetNumAllocatedInstances() { return c_pool.GetNumAllocated(); }
  // Adds one to pCounters[resource index] for every instance in use whose
  // resource index is below count.
  static void UpdateUsageArray(uint32_t* pCounters, uint32_t count);

 private:
  ZRESULT Switch(uint16_t flag, bool bOn, XAttribute* pOn, XAttribute* pOff);

  XString m_ImageName;
  uint16_t m_FrameWidth = 0;
  uint16_t m_FrameHeight = 0;
  uint8_t m_FrameCount = 0;
  ZymPtr<XShape> m_pShape;
  ZymPtr<XGroup> m_pGroup;
  uint16_t m_Flags = 0;
};
