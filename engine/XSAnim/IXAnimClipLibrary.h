// The interface of an animation clip library: its record, its clips and
// attributes, building it in memory, and its archive form.
#pragma once

#include <vector>

#include "XBase/IXSerializable.h"
#include "XSAnim/AnimChannel.h"
#include "XSAnim/AnimClipLibraryTypes.h"

ZYM_DECLARE_GUID(IID_IXAnimClipLibrary);

class IXAnimClipLibrary : public IXSerializable {
 public:
  virtual const AnimLibraryInfo& GetLibraryInfo() = 0;
  // The index must be below the clip table's size.
  virtual const AnimClipInfo& GetClipInfo(unsigned int index) = 0;
  // Reads the layout that stores only the channels each clip uses.
  virtual ZRESULT ReadCulled(IXObjectInputStream* pStream) = 0;
  // Only while the library has no clips.
  virtual void SetAttributeCount(unsigned int count) = 0;
  virtual void SetClipCount(unsigned int count) = 0;
  virtual void SetLibraryName(const XString& name) = 0;
  // The index must be below the attribute count.
  virtual AttributeMapEntry& GetAttributeMapEntry(unsigned int index) = 0;
  // Appends a clip with one new channel per attribute, in attribute order.
  virtual void AddClip(const AnimClipInfo* pInfo, std::vector<AnimChannel>** ppChannels) = 0;
  // Appends a clip with the given number of new channels.
  virtual void AddClip(const AnimClipInfo* pInfo, std::vector<AnimChannel>** ppChannels, unsigned int count) = 0;
  virtual void SortAttributes() = 0;
  virtual void SortAnimations() = 0;
  virtual void Optimize() = 0;

 protected:
  ~IXAnimClipLibrary() = default;
};
