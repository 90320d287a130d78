// The sampling state of one texture unit: addressing on S and T, the
// magnification, minification and mip filters, the maximum anisotropy,
// which texture-coordinate set of the geometry the unit samples with,
// whether texturing is on, and an optional texture-coordinate generator.
// The subclasses add what is sampled (XTextureMap, XScreenCopy).
//
// ApiHandle holds the back end's texture handle and is never archived.
// Archive versions: records before version 2 carry three fields that are
// gone (FourCC, MaxMipMapLevel, Matrix; read and dropped) and no
// TextureGen, which stays null; from version 2 TextureGen is read.
//
// On OpenGL, repeat and clamp addressing map to GL_REPEAT and
// GL_CLAMP_TO_EDGE; the filters none and nearest to GL_NEAREST, linear and
// anisotropic to GL_LINEAR; the mip filter is not applied.
#pragma once

#include <cstdint>

#include "XCtr/XContainer.h"
#include "XCtr/XFieldDescriptor.h"
#include "XCtr/ZymArray.h"
#include "XS/XTextureGen.h"

enum AddressMode : uint32_t {
  kAddressModeInvalid,
  kAddressModeRepeat,
  kAddressModeMirror,
  kAddressModeClamp,
  kAddressModeBorder,
};

enum FilterMode : uint32_t {
  kFilterModeNone,
  kFilterModeNearest,
  kFilterModeLinear,
  kFilterModeAnisotropic,
  // The number of filter modes, not a mode.
  kFilterMode_Count,
};

ZYM_DECLARE_SUBTYPE(AddressMode);
ZYM_DECLARE_SUBTYPE(FilterMode);

ZYM_DECLARE_CLASS(XTextureStage);

// The sub-type of fields that reference a XTextureStage.
ZYM_DECLARE_SUBTYPE(XTextureStage);

class XTextureStage : public XContainer {
  ZYM_CONTAINER(XTextureStage);

 public:
  explicit XTextureStage(uint32_t id = c_class.GetId()) : XContainer(id) {}
  ~XTextureStage() override;

  uint32_t GetApiHandle() const { return m_nApiHandle; }
  void SetApiHandle(uint32_t handle) { m_nApiHandle = handle; }
  float GetMaxAnisotropy() const { return m_fMaxAnisotropy; }
  void SetMaxAnisotropy(float value) { m_fMaxAnisotropy = value; }
  bool GetEnable() const { return m_bEnable; }
  void SetEnable(bool enable) { m_bEnable = enable; }
  uint8_t GetTexCoordIndex() const { return m_nTexCoordIndex; }
  void SetTexCoordIndex(uint8_t index) { m_nTexCoordIndex = index; }
  AddressMode GetAddressModeS() const { return m_eAddressModeS; }
  void SetAddressModeS(AddressMode mode) { m_eAddressModeS = mode; }
  AddressMode GetAddressModeT() const { return m_eAddressModeT; }
  void SetAddressModeT(AddressMode mode) { m_eAddressModeT = mode; }
  FilterMode GetMagFilter() const { return m_eMagFilter; }
  void SetMagFilter(FilterMode mode) { m_eMagFilter = mode; }
  FilterMode GetMinFilter() const { return m_eMinFilter; }
  void SetMinFilter(FilterMode mode) { m_eMinFilter = mode; }
  FilterMode GetMipFilter() const { return m_eMipFilter; }
  void SetMipFilter(FilterMode mode) { m_eMipFilter = mode; }
  XTextureGen* GetTextureGen() const { return m_pTextureGen; }
  // Adds a reference to the new generator, then releases the old one.
  void SetTextureGen(XTextureGen* pGen) { ZymSet(m_pTextureGen, pGen); }

 private:
  uint32_t m_nApiHandle = 0;
  float m_fMaxAnisotropy = 1.0f;
  bool m_bEnable = false;
  uint8_t m_nTexCoordIndex = 0;
  AddressMode m_eAddressModeS = kAddressModeRepeat;
  AddressMode m_eAddressModeT = kAddressModeRepeat;
  FilterMode m_eMagFilter = kFilterModeLinear;
  FilterMode m_eMinFilter = kFilterModeLinear;
  FilterMode m_eMipFilter = kFilterModeNone;
  XTextureGen* m_pTextureGen = nullptr;
};
