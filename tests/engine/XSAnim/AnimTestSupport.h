// Helpers of the animation tests: clip libraries made of straight-line
// curves whose values the tests compute on their own, scene-graph nodes,
// and field lookup by name.
#pragma once

#include <cstdint>
#include <vector>

#include "XBase/ZymPtr.h"
#include "XCtr/XContainer.h"
#include "XS/XGroup.h"
#include "XSAnim/XAnimClipLibrary.h"

// A curve rising in a straight line from value a at time 0 to value b at
// time t1, holding its end values outside. Every number must be exact in
// float16 (small integers and halves are).
AnimChannel LineChannel(uint16_t attribute, float a, float b, float t1);

// The value of that line at local time t (the tests' own computation).
inline float LineValue(float a, float b, float t1, float t) {
  if (t <= 0.0f) return a;
  if (t >= t1) return b;
  return a + (b - a) * (t / t1);
}

struct TestAttribute {
  const char* m_pPath;
  uint8_t m_nField;
  uint8_t m_nSubEntry;
  uint16_t m_nFlags;
};

struct TestClip {
  const char* m_pName;
  float m_fDuration;
  std::vector<AnimChannel> m_channels;
};

// Initialises every registered class (the scene-graph classes the tests
// build graphs from are otherwise initialised on first use only).
void InitAllClasses();

ZymPtr<XAnimClipLibrary> MakeLibrary(const std::vector<TestAttribute>& attributes, std::vector<TestClip> clips);

// The field id (index among the fields of the class and its bases) of the
// named field of the container's class; aborts the test when missing.
uint8_t FieldId(XContainer* pContainer, const char* pName);

ZymPtr<XGroup> MakeGroup(const char* pName, XGroup* pParent = nullptr);
