/*
 * Keeps a descriptor's name and reads its two flag bytes as booleans, any nonzero value being
 * true.
 */
#include "frontend/ScreenStack.h"

ScreenStack::ScreenStack(const char* pName) : m_strName(pName) {}

ScreenStack::~ScreenStack() = default;

const char* ScreenStack::GetName() const { return m_strName.c_str(); }

bool ScreenStack::GetForceTransition() const { return m_bForceTransition != 0; }

bool ScreenStack::GetKeepLand() const { return m_bKeepLand != 0; }
