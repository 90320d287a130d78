// A node that visits its children only on matching platforms: Platform is a
// bit set whose bits 0x1 to 0x8 name the platforms of the enumeration and
// whose bit 0x10, named by no item, stands for this system. The default
// 0x1F includes it, so a new selector is visited; kPlatformAll (15) is not.
#pragma once

#include "XCtr/XFieldDescriptor.h"
#include "XS/XInteriorNode.h"

ZYM_DECLARE_CLASS(XPlatformSelector);

// Each item is the or of the bits PC 1, PS2 2, Xbox 4 and VAZ 8.
enum PlatformEnum : uint32_t {
  kPlatformNone = 0,
  kPlatformPC = 1,
  kPlatformPS2 = 2,
  kPlatformPC_PS2 = 3,
  kPlatformXbox = 4,
  kPlatformPC_Xbox = 5,
  kPlatformPS2_Xbox = 6,
  kPlatformPC_PS2_Xbox = 7,
  kPlatformVAZ = 8,
  kPlatformPC_VAZ = 9,
  kPlatformVAZ_PS2 = 10,
  kPlatformVAZ_PC_PS2 = 11,
  kPlatformVAZ_Xbox = 12,
  kPlatformVAZ_PC_Xbox = 13,
  kPlatformVAZ_PS2_Xbox = 14,
  kPlatformAll = 15,
};
ZYM_DECLARE_SUBTYPE(PlatformEnum);

class XPlatformSelector : public XInteriorNode {
  ZYM_CONTAINER(XPlatformSelector);

 public:
  // The bit of this system's platform.
  static constexpr uint32_t kThisPlatform = 0x10;

  explicit XPlatformSelector(uint32_t id = c_class.GetId()) : XInteriorNode(id) {}

  PlatformEnum GetPlatform() const { return m_ePlatform; }
  void SetPlatform(PlatformEnum platform) { m_ePlatform = platform; }

 private:
  PlatformEnum m_ePlatform = static_cast<PlatformEnum>(0x1F);
};
