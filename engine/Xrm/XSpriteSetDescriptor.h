// The sprite-set resource: a named texture font with a frame table, held
// as a shape (font shader, sprite-set geometry) in a group read from a
// bundle. Its instances each draw a free-standing sprite set with a private
// copy of the font. The depth and blending attributes of the shape's shader
// are switched between attributes shared by every sprite-set descriptor.
#pragma once

#include "XBase/XString.h"
#include "XBase/ZymPtr.h"
#include "XS/XAttribute.h"
#include "XS/XGroup.h"
#include "XS/XShape.h"
#include "Xrm/XBaseResourceDescriptor.h"
#include "Xrm/XInstancePool.h"
#include "Xrm/XSpriteSetInstance.h"

ZYM_DECLARE_CLASS(XSpriteSetDescriptor);

class XSpriteSetDescriptor : public XBaseResourceDescriptor {
  ZYM_CLASS(XSpriteSetDescriptor);

 public:
  static constexpr uint16_t kFlag_DepthWrite = 0x0001;
  static constexpr uint16_t kFlag_DepthCheck = 0x0002;
  static constexpr uint16_t kFlag_Additive = 0x0010;
  static constexpr uint16_t kFlag_Repeat = 0x0080;

  // Live descriptors; the first creates the shared attributes, the last
  // releases them.
  static uint32_t c_uDescriptorCount;
  static ZymPtr<XAttribute> c_pDepthTestLess;
  static ZymPtr<XAttribute> c_pDepthTestAll;
  static ZymPtr<XAttribute> c_pBlendModeAA;
  static ZymPtr<XAttribute> c_pBlendModeAdd;
  static ZymPtr<XAttribute> c_pZWriteDisable;
  static ZymPtr<XAttribute> c_pZWriteEnable;
  static XInstancePool<XSpriteSetInstance> c_pool;

  XSpriteSetDescriptor();
  ~XSpriteSetDescriptor() override;

  // After the base fields: "SpriteSetGroup", "SpriteSetShape" (an XShape or
  // nothing), "SceneIndex" (u8), "Flags", "FramesAcross", "FramesUp",
  // "FrameWidth", "FrameHeight", "NumFrames" (u16).
  ZRESULT Write(IXObjectOutputStream* pStream) override;
  ZRESULT Read(IXObjectInputStream* pStream) override;

  ResourceDescriptorTypeEnum GetType() override { return kResourceDescriptorType_SpriteSet; }
  const char* GetTypeName() override { return "SpriteSet"; }
  // 0x80004005 when loaded; otherwise maps the scene and marks it loaded.
  ZRESULT Load() override;
  // 0x80004005 with a message when the descriptor has not loaded.
  ZRESULT PostLoad() override;
  // Drops the shape and the group; the descriptor must be loaded.
  ZRESULT UnLoad() override;
  // Takes over the scene, debug name and frame sizes of the descriptor
  // already known under the name, takes the group's one child as the shape
  // and applies the flags to it. 0x80004005 when the group is missing or
  // does not hold exactly one shape, or the repeat flag finds no texture
  // stage (none, or a null one first; logged).
  ZRESULT Initialize(IXBaseResourceDescriptor* pExisting) override;
  ZRESULT CreateInstance(ZymPtr<IXResourceInstance>& out, uint8_t scene, bool bRealtime) override;
  ZRESULT DeleteInstance(IXResourceInstance* pInstance) override;
  int GetFirstInstance() override;
  IXResourceInstance* GetNextInstance(int& index) override;

  // Replace the attribute on the shape's shader (an XSimpleShader) and set
  // or clear the flag.
  ZRESULT SetDepthWrite(bool bOn);
  ZRESULT SetDepthCheck(bool bOn);
  ZRESULT SetAdditive(bool bOn);
  bool GetDepthWrite() const { return (m_Flags & kFlag_DepthWrite) != 0; }
  bool GetDepthCheck() const { return (m_Flags & kFlag_DepthCheck) != 0; }
  bool GetAdditive() const { return (m_Flags & kFlag_Additive) != 0; }

  XShape* GetShape() const { return m_pSpriteSetShape.Get(); }
  XGroup* GetGroup() const { return m_pSpriteSetGroup.Get(); }
  void SetGroup(XGroup* pGroup) { m_pSpriteSetGroup = pGroup; }
  void SetShape(XShape* pShape) { m_pSpriteSetShape = pShape; }
  uint16_t GetFlags() const { return m_Flags; }
  void SetFlags(uint16_t flags) { m_Flags = flags; }
  void SetFrameGrid(uint16_t across, uint16_t up, uint16_t width, uint16_t height, uint16_t frames);
  uint16_t GetFramesAcross() const { return m_FramesAcross; }
  uint16_t GetFramesUp() const { return m_FramesUp; }
  uint16_t GetFrameWidth() const { return m_FrameWidth; }
  uint16_t GetFrameHeight() const { return m_FrameHeight; }
  uint16_t GetNumFrames() const { return m_NumFrames; }
  const char* GetDebugName() const { return m_DebugName.c_str(); }
  void SetDebugName(const char* pName) { m_DebugName = pName; }
  // The position in the bundle string tables' scene names before Load.
  void SetStoredSceneIndex(uint8_t scene) { SetSceneIndex(scene); }

  static ZRESULT SetMaxInstances(unsigned short count);
  static unsigned short GetMaxInstances() { return c_pool.GetSize(); }
  static unsigned short GetNumAllocatedInstances() { return c_pool.GetNumAllocated(); }

 private:
  ZRESULT Switch(uint16_t flag, bool bOn, XAttribute* pOn, XAttribute* pOff);

  XString m_DebugName;
  uint16_t m_FramesAcross = 0;
  uint16_t m_FramesUp = 0;
  uint16_t m_FrameWidth = 0;
  uint16_t m_FrameHeight = 0;
  uint16_t m_NumFrames = 0;
  ZymPtr<XShape> m_pSpriteSetShape;
  ZymPtr<XGroup> m_pSpriteSetGroup;
  uint16_t m_Flags = 0;
};
