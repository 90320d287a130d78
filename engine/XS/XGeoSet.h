// Geometry built from separate vertex-data sets (positions, normals,
// colours, texture coordinates, skin weights) and a number of primitives;
// the derived classes say how the vertices form points, lines, triangles,
// strips, fans or quads. The sets are parallel (element i of each belongs to
// vertex i); a missing set means the vertices have no such component. The
// geo-set holds a reference to each set it names, and sets may be shared.
// Bits 1 and 2 of Flags (mask 0x6) hold the transparency class that the
// transparency action writes; the other bits are stored unchanged.
#pragma once

#include <cstdint>

#include "XCtr/ZymArray.h"
#include "XS/XColorSet.h"
#include "XS/XCoordSet.h"
#include "XS/XGeometry.h"
#include "XS/XNormalSet.h"
#include "XS/XTexCoordSet.h"
#include "XS/XWeightSet.h"

ZYM_DECLARE_CLASS(XGeoSet);

class XGeoSet : public XGeometry {
  ZYM_CONTAINER(XGeoSet);

 public:
  explicit XGeoSet(uint32_t id = c_class.GetId()) : XGeometry(id) {}
  ~XGeoSet() override;

  // The bits of Flags that hold the transparency class.
  static constexpr uint32_t kTransparencyMask = 0x6;

  // The transparency class in bits 1 and 2 of Flags.
  TransparencyModeEnum GetTransparencyMode() const override {
    return (TransparencyModeEnum)((m_nFlags & kTransparencyMask) >> 1);
  }

  uint32_t GetFlags() const { return m_nFlags; }
  XGeoSet* SetFlags(uint32_t flags) {
    m_nFlags = flags;
    return this;
  }
  // The number of primitives; for strip and fan classes the number of
  // strips or fans.
  uint32_t GetPrimitiveCount() const { return m_nPrimitiveCount; }
  XGeoSet* SetPrimitiveCount(uint32_t count) {
    m_nPrimitiveCount = count;
    return this;
  }
  XCoordSet* GetCoordSet() const { return m_pCoordSet; }
  XGeoSet* SetCoordSet(XCoordSet* p) {
    ZymSet(m_pCoordSet, p);
    return this;
  }
  XNormalSet* GetNormalSet() const { return m_pNormalSet; }
  XGeoSet* SetNormalSet(XNormalSet* p) {
    ZymSet(m_pNormalSet, p);
    return this;
  }
  XColorSet* GetColorSet() const { return m_pColorSet; }
  XGeoSet* SetColorSet(XColorSet* p) {
    ZymSet(m_pColorSet, p);
    return this;
  }
  XTexCoordSet* GetTexCoordSet() const { return m_pTexCoordSet; }
  XGeoSet* SetTexCoordSet(XTexCoordSet* p) {
    ZymSet(m_pTexCoordSet, p);
    return this;
  }
  XWeightSet* GetWeightSet() const { return m_pWeightSet; }
  XGeoSet* SetWeightSet(XWeightSet* p) {
    ZymSet(m_pWeightSet, p);
    return this;
  }

 protected:
  // For the strip and fan classes, whose primitives take consecutive runs
  // of vertices (or indices), run i right after run i - 1: the sum of the
  // first `end` lengths, and run i's first element and length (false when
  // there is no run i). Sums are 64-bit, so no list of lengths overflows
  // them.
  static uint64_t SumLengths(const ZymMF<uint16_t>& lengths, uint32_t end);
  static bool GetLengthRange(const ZymMF<uint16_t>& lengths, uint32_t i, uint64_t* pFirst, uint32_t* pCount);

 private:
  uint32_t m_nFlags = 0;
  uint32_t m_nPrimitiveCount = 0;
  XCoordSet* m_pCoordSet = nullptr;
  XNormalSet* m_pNormalSet = nullptr;
  XColorSet* m_pColorSet = nullptr;
  XTexCoordSet* m_pTexCoordSet = nullptr;
  XWeightSet* m_pWeightSet = nullptr;
};
