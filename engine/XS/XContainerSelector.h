// A container that stands for one of several containers: the graph
// actions dispatch the entry of Choices whose index is CurrentChoice. An
// index outside Choices, or a null entry there, is an invariant violation
// of whoever sets them.
#pragma once

#include "XCtr/XContainer.h"
#include "XCtr/ZymArray.h"

ZYM_DECLARE_CLASS(XContainerSelector);

class XContainerSelector : public XContainer {
  ZYM_CONTAINER(XContainerSelector);

 public:
  explicit XContainerSelector(uint32_t id = c_class.GetId()) : XContainer(id) {}

  uint32_t GetCurrentChoice() const { return m_nCurrentChoice; }
  void SetCurrentChoice(uint32_t index) { m_nCurrentChoice = index; }
  ZymMF<XContainer*>& GetChoices() { return m_Choices; }
  const ZymMF<XContainer*>& GetChoices() const { return m_Choices; }

 private:
  uint32_t m_nCurrentChoice = 0;
  ZymMF<XContainer*> m_Choices;
};
