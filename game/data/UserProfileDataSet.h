// Every profile; element 0 is the current one. The profile save blob
// writes the set as the root object of its archive.
#pragma once

#include "XCtr/XContainer.h"
#include "XCtr/XFieldDescriptor.h"
#include "XCtr/ZymArray.h"
#include "data/UserProfileData.h"

ZYM_DECLARE_CLASS(UserProfileDataSet);
ZYM_DECLARE_SUBTYPE(UserProfileDataSet);

class UserProfileDataSet : public XContainer {
  ZYM_CONTAINER(UserProfileDataSet);

 public:
  explicit UserProfileDataSet(uint32_t id = c_class.GetId()) : XContainer(id) {}

  // The array fields: read directly, edited copy-on-write (ZymMF).
  ZymMF<UserProfileData*> m_UserProfileList;
};
