// The introduction of one course hole as the hole's text file gives it in an
// "IntroCam" block: up to ten info texts, each with the image shown beside
// it (entry i of the two lists belongs together). The course catalogue keeps
// one per hole slot.
#pragma once

#include <cstdint>

#include "XBase/XString.h"

struct IntroCamInfo {
  static constexpr uint32_t kMaxInfoTexts = 10;

  // Number of info texts in use, never above kMaxInfoTexts.
  uint32_t m_nNumInfoText = 0;
  XString m_InfoText[kMaxInfoTexts];
  XString m_TGA[kMaxInfoTexts];
};
