// A displayable name: the title of profiles, teams, schemes and landscape
// references and the element of the profile's quick-chat phrases. When
// "Translatable" is set, "Name" is a key of the localised text tables and
// is shown through the text lookup; otherwise it is shown as it is.
#pragma once

#include "XBase/XString.h"
#include "XCtr/XContainer.h"
#include "XCtr/XFieldDescriptor.h"

ZYM_DECLARE_CLASS(StringName);
ZYM_DECLARE_SUBTYPE(StringName);

class StringName : public XContainer {
  ZYM_CONTAINER(StringName);

 public:
  explicit StringName(uint32_t id = c_class.GetId()) : XContainer(id) {}

  const XString& GetName() const { return m_Name; }
  void SetName(const XString& value) { m_Name = value; }
  bool GetTranslatable() const { return m_bTranslatable; }
  void SetTranslatable(bool value) { m_bTranslatable = value; }

 private:
  // The text, or the text key when translatable.
  XString m_Name;
  bool m_bTranslatable = false;
};
