// A team's or profile's flag picture: the picture's bytes as the cosmetics
// store keeps a flag (a copy of a stock flag has type 2) and a mark for a
// flag that has been uploaded.
#pragma once

#include "XCtr/XContainer.h"
#include "XCtr/XFieldDescriptor.h"
#include "XCtr/ZymArray.h"

ZYM_DECLARE_CLASS(FlagData);
ZYM_DECLARE_SUBTYPE(FlagData);

class FlagData : public XContainer {
  ZYM_CONTAINER(FlagData);

 public:
  explicit FlagData(uint32_t id = c_class.GetId()) : XContainer(id) {}

  unsigned char GetType() const { return m_nType; }
  void SetType(unsigned char value) { m_nType = value; }
  unsigned char GetUploaded() const { return m_nUploaded; }
  void SetUploaded(unsigned char value) { m_nUploaded = value; }

  // The array fields: read directly, edited copy-on-write (ZymMF).
  // The flag picture, byte for byte.
  ZymMF<unsigned char> m_Data;

 private:
  unsigned char m_nType = 0;
  // Non-zero once the flag has been uploaded.
  unsigned char m_nUploaded = 0;
};
