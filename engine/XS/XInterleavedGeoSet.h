// A geo-set whose vertex components are interleaved in one byte array:
// vertex v's record starts at byte v * Stride, and each component sits at its
// offset within the record, in the declared format, encoded as the vertex-
// data set of the same name encodes one element (kColor4ub as four bytes,
// kColor4444 as one little-endian 16-bit word with alpha in the top four
// bits, and so on). A format's Invalid value means the records have no such
// component. The inherited vertex-set references may still name separate
// sets (a mesh's colour replacement sets ColorSet). The primitive
// arrangement, kTexCoordMulti, kTexCoord2b and InternalVertexFormat are
// stored and returned but interpreted nowhere in this engine.
// This header also holds the format enumerations of the fields.
#pragma once

#include <cstdint>

#include "XCtr/XFieldDescriptor.h"
#include "XCtr/ZymArray.h"
#include "XMath/XVector4.h"
#include "XS/XGeoSet.h"

// The encoding of the position in each vertex record (as the coordinate set
// of the same name encodes one element).
enum CoordFormatEnum : uint32_t {
  kCoordInvalid = 0,
  kCoord3f = 1,
  kCoord3s = 2,
  kCoord3s_4fScale = 3,
  kCoord3s_1uScale = 4,
};
ZYM_DECLARE_SUBTYPE(CoordFormatEnum);

// The encoding of the normal.
enum NormalFormatEnum : uint32_t {
  kNormalInvalid = 0,
  kNormal3f = 1,
  kNormal3s = 2,
  kNormal3s_1uScale = 3,
  kNormal3b = 4,
  kNormal4f = 5,
  kNormal4b = 6,
};
ZYM_DECLARE_SUBTYPE(NormalFormatEnum);

// The encoding of the colour.
enum ColorFormatEnum : uint32_t {
  kColorInvalid = 0,
  kColor4ub = 1,
  kColor4f = 2,
  kColor4444 = 3,
  kConstColor = 4,
};
ZYM_DECLARE_SUBTYPE(ColorFormatEnum);

// The encoding of the texture coordinates.
enum TexCoordFormatEnum : uint32_t {
  kTexCoordInvalid = 0,
  kTexCoordMulti = 1,
  kTexCoord2f = 2,
  kTexCoord3f = 3,
  kTexCoord2s = 4,
  kTexCoord4s = 5,
  kTexCoord2b = 6,
};
ZYM_DECLARE_SUBTYPE(TexCoordFormatEnum);

// The encoding of the skin weights.
enum WeightFormatEnum : uint32_t {
  kWeightInvalid = 0,
  kWeight = 1,
  kPaletteWeight = 2,
};
ZYM_DECLARE_SUBTYPE(WeightFormatEnum);

// How the vertices form primitives.
enum InterleavedGeomEnum : uint32_t {
  kIntGeoType_Normal = 0,
  kIntGeoType_Stripped = 1,
  kIntGeoType_Rectangles = 2,
};
ZYM_DECLARE_SUBTYPE(InterleavedGeomEnum);

ZYM_DECLARE_CLASS(XInterleavedGeoSet);

class XInterleavedGeoSet : public XGeoSet {
  ZYM_CONTAINER(XInterleavedGeoSet);

 public:
  explicit XInterleavedGeoSet(uint32_t id = c_class.GetId()) : XGeoSet(id) {}

  CoordFormatEnum GetCoordFormat() const { return m_eCoordFormat; }
  XInterleavedGeoSet* SetCoordFormat(CoordFormatEnum value) {
    m_eCoordFormat = value;
    return this;
  }
  NormalFormatEnum GetNormalFormat() const { return m_eNormalFormat; }
  XInterleavedGeoSet* SetNormalFormat(NormalFormatEnum value) {
    m_eNormalFormat = value;
    return this;
  }
  ColorFormatEnum GetColorFormat() const { return m_eColorFormat; }
  XInterleavedGeoSet* SetColorFormat(ColorFormatEnum value) {
    m_eColorFormat = value;
    return this;
  }
  TexCoordFormatEnum GetTexCoordFormat() const { return m_eTexCoordFormat; }
  XInterleavedGeoSet* SetTexCoordFormat(TexCoordFormatEnum value) {
    m_eTexCoordFormat = value;
    return this;
  }
  WeightFormatEnum GetWeightFormat() const { return m_eWeightFormat; }
  XInterleavedGeoSet* SetWeightFormat(WeightFormatEnum value) {
    m_eWeightFormat = value;
    return this;
  }
  InterleavedGeomEnum GetType() const { return m_eType; }
  XInterleavedGeoSet* SetType(InterleavedGeomEnum value) {
    m_eType = value;
    return this;
  }
  // The number of vertex records in VertexData.
  uint32_t GetNumVertices() const { return m_nNumVertices; }
  XInterleavedGeoSet* SetNumVertices(uint32_t value) {
    m_nNumVertices = value;
    return this;
  }
  ZymMF<uint8_t>& GetVertexData() { return m_VertexData; }
  const ZymMF<uint8_t>& GetVertexData() const { return m_VertexData; }
  // A code for the vertex layout that the renderer may keep; stored and
  // returned unchanged.
  uint32_t GetInternalVertexFormat() const { return m_nInternalVertexFormat; }
  XInterleavedGeoSet* SetInternalVertexFormat(uint32_t value) {
    m_nInternalVertexFormat = value;
    return this;
  }
  // The scale of kCoord3s_4fScale positions (as in XCoord3sSet_4fScale).
  const XCoord4f& GetCoordScale() const { return m_CoordScale; }
  XInterleavedGeoSet* SetCoordScale(const XCoord4f& scale) {
    m_CoordScale = scale;
    return this;
  }
  // Bytes per vertex record.
  uint8_t GetStride() const { return m_nStride; }
  XInterleavedGeoSet* SetStride(uint8_t value) {
    m_nStride = value;
    return this;
  }
  // Byte offsets of the components within a record.
  uint8_t GetTexCoordOffset() const { return m_nTexCoordOffset; }
  XInterleavedGeoSet* SetTexCoordOffset(uint8_t value) {
    m_nTexCoordOffset = value;
    return this;
  }
  uint8_t GetColorOffset() const { return m_nColorOffset; }
  XInterleavedGeoSet* SetColorOffset(uint8_t value) {
    m_nColorOffset = value;
    return this;
  }
  uint8_t GetNormalOffset() const { return m_nNormalOffset; }
  XInterleavedGeoSet* SetNormalOffset(uint8_t value) {
    m_nNormalOffset = value;
    return this;
  }
  uint8_t GetCoordOffset() const { return m_nCoordOffset; }
  XInterleavedGeoSet* SetCoordOffset(uint8_t value) {
    m_nCoordOffset = value;
    return this;
  }

  // Whether VertexData holds NumVertices records of Stride bytes; a reader
  // of the records checks this first.
  bool HasCompleteVertexData() const { return (uint64_t)m_nNumVertices * m_nStride <= m_VertexData.GetCount(); }

 private:
  CoordFormatEnum m_eCoordFormat = kCoordInvalid;
  NormalFormatEnum m_eNormalFormat = kNormalInvalid;
  ColorFormatEnum m_eColorFormat = kColorInvalid;
  TexCoordFormatEnum m_eTexCoordFormat = kTexCoordInvalid;
  WeightFormatEnum m_eWeightFormat = kWeightInvalid;
  InterleavedGeomEnum m_eType = kIntGeoType_Normal;
  uint32_t m_nNumVertices = 0;
  ZymMF<uint8_t> m_VertexData;
  uint32_t m_nInternalVertexFormat = 0;
  XCoord4f m_CoordScale = {0.0f, 0.0f, 0.0f, 0.0f};
  uint8_t m_nStride = 0;
  uint8_t m_nTexCoordOffset = 0;
  uint8_t m_nColorOffset = 0;
  uint8_t m_nNormalOffset = 0;
  uint8_t m_nCoordOffset = 0;
};
