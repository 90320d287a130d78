// An animated mesh's key-frame animation: the table of animated attributes
// and the named clips, each with one curve per attribute it animates. Key
// values are float16 in memory and 32-bit floats in archives. Read from an
// archive a library is final and read-only; built in memory it is sorted
// and finalised by Optimize before it is written.
#pragma once

#include <memory>
#include <vector>

#include "XBase/ZymObject.h"
#include "XSAnim/IXAnimClipLibrary.h"

ZYM_DECLARE_CLASS(XAnimClipLibrary);

class XAnimClipLibrary : public IXAnimClipLibrary, public ZymObjectBase {
  ZYM_CLASS(XAnimClipLibrary);

 public:
  // Counts are 16-bit.
  static constexpr uint32_t kMaxCount = 0xFFFF;

  ZRESULT Write(IXObjectOutputStream* pStream) override;
  // Reads either layout into a new, empty library. Every count, attribute
  // index, infinity type, clip duration and key is checked: a record that is
  // short or inconsistent fails with a negative status.
  ZRESULT Read(IXObjectInputStream* pStream) override;
  const AnimLibraryInfo& GetLibraryInfo() override { return m_info; }
  const AnimClipInfo& GetClipInfo(unsigned int index) override;
  ZRESULT ReadCulled(IXObjectInputStream* pStream) override;
  void SetAttributeCount(unsigned int count) override;
  void SetClipCount(unsigned int count) override;
  void SetLibraryName(const XString& name) override { m_info.m_name = name; }
  AttributeMapEntry& GetAttributeMapEntry(unsigned int index) override;
  void AddClip(const AnimClipInfo* pInfo, std::vector<AnimChannel>** ppChannels) override;
  void AddClip(const AnimClipInfo* pInfo, std::vector<AnimChannel>** ppChannels, unsigned int count) override;
  void SortAttributes() override;
  void SortAnimations() override;
  void Optimize() override;

  // The channels of clip index (below the clip table's size).
  std::vector<AnimChannel>& GetClipChannels(unsigned int index);

 private:
  ZRESULT ReadOlderLayout(IXObjectInputStream* pStream);

  AnimLibraryInfo m_info;
  std::vector<AttributeMapEntry> m_attributes;
  std::vector<AnimClipInfo> m_clips;
  // Clip i's channels at index i.
  std::vector<std::unique_ptr<std::vector<AnimChannel>>> m_channels;
};
