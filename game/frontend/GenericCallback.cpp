/*
 * Lets two callbacks take one place in the queue; either may be null and is then skipped.
 */
#include "frontend/GenericCallback.h"

#include <utility>

namespace GenericCallback {

TwinCallback::TwinCallback(ZymPtr<FrontEndCallback> pFirst, ZymPtr<FrontEndCallback> pSecond)
    : m_pFirst(std::move(pFirst)), m_pSecond(std::move(pSecond)) {}

TwinCallback::~TwinCallback() {
  m_pSecond = nullptr;
  m_pFirst = nullptr;
}

void TwinCallback::queueUp(const char* pIdentifier, uint32_t index) {
  FrontEndCallback::queueUp(pIdentifier, index);
  // Stamp rather than queueUp, so that each part runs only through the twin's execute.
  if (m_pFirst) m_pFirst->Stamp(pIdentifier, index);
  if (m_pSecond) m_pSecond->Stamp(pIdentifier, index);
}

void TwinCallback::execute() {
  if (m_pFirst) m_pFirst->execute();
  if (m_pSecond) m_pSecond->execute();
}

}  // namespace GenericCallback
