// A table of strings kept as one array of 16-bit characters: entry i of
// StringOffset says where string i starts in StringData and entry i of
// StringLength how many characters it has. The data resource manager keeps
// one as a string-table resource.
#pragma once

#include <cstdint>

#include "XCtr/XContainer.h"
#include "XCtr/ZymArray.h"

ZYM_DECLARE_CLASS(XStringTable);

class XStringTable : public XContainer {
  ZYM_CONTAINER(XStringTable);

 public:
  explicit XStringTable(uint32_t id = c_class.GetId()) : XContainer(id) {}

  ZymMF<uint16_t>& GetStringData() { return m_StringData; }
  const ZymMF<uint16_t>& GetStringData() const { return m_StringData; }
  ZymMF<uint32_t>& GetStringOffset() { return m_StringOffset; }
  const ZymMF<uint32_t>& GetStringOffset() const { return m_StringOffset; }
  ZymMF<uint16_t>& GetStringLength() { return m_StringLength; }
  const ZymMF<uint16_t>& GetStringLength() const { return m_StringLength; }

 private:
  ZymMF<uint16_t> m_StringData;
  ZymMF<uint32_t> m_StringOffset;
  ZymMF<uint16_t> m_StringLength;
};
