/*
 * Builds the inputs of the animation tests from plain values: straight-line channels, clip
 * libraries and named groups. LineChannel's curves go into a TestClip, and FieldId gives the field
 * number a TestAttribute needs. MakeLibrary sets up the attribute table first and then adds the
 * clips, because a library without attributes refuses clips.
 */
#include "AnimTestSupport.h"

#include <cstring>
#include <gtest/gtest.h>

#include "XBase/ZymClassManager.h"
#include "XCtr/XContainerClass.h"
#include "XCtr/XFieldDescriptor.h"

void InitAllClasses() {
  static bool s_done = false;
  if (s_done) return;
  // Set before the call, so later calls return at once.
  s_done = true;
  ZymClassManager::InitAllClasses();
}

AnimChannel LineChannel(uint16_t attribute, float a, float b, float t1) {
  AnimChannel c;
  c.m_bContributes = 1;
  c.m_ePreInfinity = kInfinityConstant;
  c.m_ePostInfinity = kInfinityConstant;
  c.m_nAttributeIndex = attribute;
  // Both tangents have the line's slope: the Hermite segment is the line.
  for (int k = 0; k < 2; ++k) {
    AnimKey key;
    key.m_time = float16::FromFloat(k ? t1 : 0.0f);
    key.m_value = float16::FromFloat(k ? b : a);
    // The tangents are (t1, b - a): from 1 to 5 over 2 seconds that is (2, 4), slope 2, the slope
    // of the line.
    key.m_inTangentX = key.m_outTangentX = float16::FromFloat(t1);
    key.m_inTangentY = key.m_outTangentY = float16::FromFloat(b - a);
    c.m_keys.push_back(key);
  }
  return c;
}

ZymPtr<XAnimClipLibrary> MakeLibrary(const std::vector<TestAttribute>& attributes, std::vector<TestClip> clips) {
  ZymPtr<XAnimClipLibrary> p(ZymCreate<XAnimClipLibrary>());
  p->SetAttributeCount((unsigned int)attributes.size());
  for (size_t i = 0; i < attributes.size(); ++i) {
    AttributeMapEntry& e = p->GetAttributeMapEntry((unsigned int)i);
    e.m_nodePath = attributes[i].m_pPath;
    e.m_nField = attributes[i].m_nField;
    e.m_nSubEntry = attributes[i].m_nSubEntry;
    e.m_nFlags = attributes[i].m_nFlags;
  }
  for (TestClip& clip : clips) {
    AnimClipInfo info;
    info.m_name = clip.m_pName;
    info.m_fDuration = clip.m_fDuration;
    // AddClip points this at the new clip's channel list, which the given channels then replace.
    std::vector<AnimChannel>* pChannels = nullptr;
    p->AddClip(&info, &pChannels, 0);
    *pChannels = std::move(clip.m_channels);
  }
  return p;
}

uint8_t FieldId(XContainer* pContainer, const char* pName) {
  XContainerClass* pClass = pContainer->GetContainerClass();
  for (uint32_t i = 0; i < pClass->GetEnumFieldCount(); ++i)
    if (std::strcmp(pClass->GetEnumField(i)->GetName(), pName) == 0) return (uint8_t)i;
  // ADD_FAILURE marks the test as failed but does not stop it; the caller goes on with 0xFF.
  ADD_FAILURE() << "no field " << pName;
  return 0xFF;
}

ZymPtr<XGroup> MakeGroup(const char* pName, XGroup* pParent) {
  ZymPtr<XGroup> p(ZymCreate<XGroup>());
  p->SetName(pName);
  if (pParent) pParent->GetChildren().Append(p.Get());
  return p;
}
