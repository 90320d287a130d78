// The base of the instance classes: scene, pool and resource indices, the
// 14-bit reference count whose last release hands the instance back to its
// pool, position, orientation and scale, and the parent and children
// through which matrices are handed down. Instances are made by the pools
// only (not a registered class); the object lives from pool sizing until
// the pool is resized or emptied.
#pragma once

#include <vector>

#include "XBase/ZymPtr.h"
#include "XS/XTransform.h"
#include "Xrm/IXBaseResourceDescriptor.h"
#include "Xrm/IXResourceInstance.h"

class XResourceInstance : public IXResourceInstance {
 public:
  XResourceInstance();
  // Releases the descriptor and frees the children array.
  virtual ~XResourceInstance();
  XResourceInstance(const XResourceInstance&) = delete;
  XResourceInstance& operator=(const XResourceInstance&) = delete;

  // Answers no interface: out null, 0x80004002.
  ZRESULT QueryInterface(const _GUID& iid, void** ppv) override;
  uint32_t AddRef() override;
  // Releasing a free instance aborts. At 0 OnFinalRelease runs; the object
  // is not deleted.
  uint32_t Release() override;

  ZRESULT SetParent(IXResourceInstance* pParent) override;
  IXResourceInstance* GetParent() override { return m_pParent; }
  bool GetAttached() override { return m_pParent != nullptr; }
  bool GetRealtime() override { return m_bRealtime != 0; }
  // Stores the scene and the realtime flag and returns 0x80004001; derived
  // classes call it and then build the instance.
  ZRESULT Create(IXBaseResourceDescriptor* pDescriptor, uint8_t scene, bool bRealtime) override;
  ZRESULT SetInstanceIndex(uint16_t index) override;
  uint16_t GetInstanceIndex() override { return m_nInstanceIndex; }
  uint8_t GetSceneIndex() override { return m_nSceneIndex; }
  IXBaseResourceDescriptor* GetDescriptor() override { return m_pDescriptor.Get(); }
  // The descriptor's section; the instance must have a descriptor.
  uint8_t GetSectionID() override;
  void FreeDescriptor() override { m_pDescriptor = nullptr; }
  ZRESULT StreamCreateStack(XTextStream& stream) override;
  ZRESULT SetAccumulationFlags(uint8_t flags) override;
  ZRESULT SetPosition(const XVector3& v, bool bForce) override;
  ZRESULT SetOrientation(const XVector3& v, bool bForce) override;
  ZRESULT SetScale(const XVector3& v, bool bForce) override;
  ZRESULT SetVisibility(bool bVisible) override;
  // The child must have no parent; the node name is not used here.
  ZRESULT AppendChild(IXResourceInstance* pChild, const char* pNodeName) override;
  // The child must be one of the children; the others keep their order.
  ZRESULT RemoveChild(IXResourceInstance* pChild) override;
  const XVector3& GetPosition() override { return m_position; }
  const XVector3& GetOrientation() override { return m_orientation; }
  const XVector3& GetScale() override { return m_scale; }
  bool GetVisibility() override { return m_bVisible != 0; }
  IXResourceInstance* GetChild(unsigned index) override;
  unsigned GetNumChildren() override { return (unsigned)m_children.size(); }
  ZRESULT GetAccumulatedMatrix(XMatrix43& out) override;
  ZRESULT SetCumulativeMatrix(const XMatrix43& m) override;

  // Detaches the instance from its parent and its children and resets
  // position, orientation and scale; derived classes then take the
  // instance out of its scene and hand it back through the descriptor.
  virtual ZRESULT OnFinalRelease();

  bool IsUsed() const { return m_nRefCount != 0; }
  uint16_t GetResourceIndex() const { return m_nResourceIndex; }
  uint8_t GetAccumulationFlags() const { return m_nAccumulationFlags; }
  uint16_t GetRefCount() const { return m_nRefCount; }

 protected:
  // Push a value into the instance's own drawing data.
  virtual ZRESULT InternalSetPosition(const XVector3& v) = 0;
  virtual ZRESULT InternalSetOrientation(const XVector3& v) = 0;
  virtual ZRESULT InternalSetMatrix(const XMatrix43& m) = 0;
  virtual ZRESULT InternalSetScale(const XVector3& v) = 0;
  virtual ZRESULT InternalSetVisibility(bool bVisible) = 0;
  // The order in which the orientation's angles are applied.
  virtual RotateOrder GetRotateOrder() { return kRotateOrderXYZ; }

  void SetDescriptor(IXBaseResourceDescriptor* pDescriptor) { m_pDescriptor = pDescriptor; }
  // For derived classes that push their own matrices: store a vector
  // without applying it, and reach the handed-down matrix and children.
  void StorePosition(const XVector3& v) { m_position = v; }
  void StoreOrientation(const XVector3& v) { m_orientation = v; }
  void StoreScale(const XVector3& v) { m_scale = v; }
  void StoreSceneIndex(uint8_t scene) { m_nSceneIndex = scene; }
  void StoreVisibility(bool bVisible) { m_bVisible = bVisible ? 1 : 0; }
  const XMatrix43& GetCumulativeMatrix() const { return m_cumulative; }
  std::vector<IXResourceInstance*>& Children() { return m_children; }
  void SetResourceIndex(uint16_t index) { m_nResourceIndex = index; }

  // The rotation of the orientation, pre-scaled by the scale, with the
  // position as translation.
  void ComputeLocalMatrix(XMatrix43& out);
  // The local matrix, times the cumulative matrix while attached.
  void ComputeWorldMatrix(XMatrix43& out);
  // What the children get: the world matrix with accumulation flags 7,
  // else only the parts the flags name.
  void ComputeChildMatrix(XMatrix43& out);

 private:
  // Stores v in the vector unless equal (bit for bit) and not forced, then
  // pushes it or the matrices down.
  ZRESULT ApplyVector(XVector3& stored, const XVector3& v, bool bForce,
                      ZRESULT (XResourceInstance::*pSet)(const XVector3&));

  uint8_t m_nSceneIndex = 0;
  uint16_t m_nResourceIndex = 0xFFFF;
  uint16_t m_nInstanceIndex = 0xFFFF;
  uint16_t m_nRefCount : 14;
  uint16_t m_bRealtime : 1;
  uint16_t m_bVisible : 1;
  XVector3 m_position = {0.0f, 0.0f, 0.0f};
  XVector3 m_orientation = {0.0f, 0.0f, 0.0f};
  XVector3 m_scale = {1.0f, 1.0f, 1.0f};
  IXResourceInstance* m_pParent = nullptr;
  uint8_t m_nAccumulationFlags = 7;
  XMatrix43 m_cumulative = XMatrix43::Identity;
  std::vector<IXResourceInstance*> m_children;
  ZymPtr<IXBaseResourceDescriptor> m_pDescriptor;
};
