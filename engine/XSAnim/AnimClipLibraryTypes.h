// The records of an animation clip library: a clip's name and duration, one
// animated attribute (which component of which node's field a curve drives,
// and how clips combine on it), and the library's own record.
#pragma once

#include <cstdint>

#include "XBase/XString.h"

// Attribute flags: the target of the attribute and its blending rules.
enum AttributeMapFlags : uint16_t {
  // The target is the node's Core (the node is an XGroup).
  kAttributeMapFlag_Core = 0x01,
  // The target is the ColorSet of the node's Geometry (the node is an XShape).
  kAttributeMapFlag_ColorSet = 0x02,
  // The target is the TextureGen of the first texture stage of the node's
  // Shader (the node is an XShape).
  kAttributeMapFlag_TextureGen = 0x04,
  // The accumulated value is divided by the accumulated weight.
  kAttributeMapFlag_Normalise = 0x08,
  // Clips combine by their maximum instead of their weighted sum.
  kAttributeMapFlag_Maximum = 0x10,
};

struct AnimClipInfo {
  XString m_name;
  // Seconds.
  float m_fDuration = 0.0f;
};

struct AttributeMapEntry {
  // A node name, or node names separated by '|'.
  XString m_nodePath;
  // Field number within the target container's class.
  uint8_t m_nField = 0;
  // Component of that field (0 to 31).
  uint8_t m_nSubEntry = 0;
  uint16_t m_nFlags = 0;

  // By node path (byte-wise), then field, then sub-entry; flags are not
  // compared.
  bool operator<(const AttributeMapEntry& other) const;
};

struct AnimLibraryInfo {
  XString m_name;
  uint16_t m_nClipCount = 0;
  uint16_t m_nAttributeCount = 0;
  bool m_bFinalised = false;
};
