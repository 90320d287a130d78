/*
 * Keeps one device's two callback lists and applies the same device-kind test to per-control
 * registering and unregistering. AcceptType turns "any device" into the device's own kind before
 * an entry is stored or compared, so both calls see the same value. Only the all-updates callbacks
 * are called here; the per-control list is handed out through GetPerControl.
 */
#include "XInput/XDeviceCallbacks.h"

#include "XBase/XLogContext.h"
#include "XBase/XTextStream.h"

bool XDeviceCallbacks::AcceptType(uint32_t type, uint32_t* pStored) const {
  // On refusal *pStored is left untouched, so callers must test the result before using it.
  if (type != (uint32_t)m_Type && type != kControllerType_Any) return false;
  *pStored = m_Type;
  return true;
}

ZRESULT XDeviceCallbacks::Register(XInputDeviceCallback pCallback, const XControlDetails& details) {
  CallbackData data;
  data.m_pCallback = pCallback;
  data.m_Details = details;
  // Overwrites the type in the copy: on a keyboard, details that say "any device" are stored as
  // keyboard.
  if (!AcceptType(details.m_uControllerType, &data.m_Details.m_uControllerType)) {
    g_Global_LogContext.Error().PrintF("Failed to register %s callback - wrong device specified.\n", m_pDeviceName);
    return ZYM_E_FAIL;
  }
  // Duplicates are kept, so each Register needs its own Unregister.
  m_PerControl.push_back(data);
  return ZYM_OK;
}

ZRESULT XDeviceCallbacks::Unregister(XInputDeviceCallback pCallback, const XControlDetails& details) {
  uint32_t type = 0;
  if (!AcceptType(details.m_uControllerType, &type)) {
    g_Global_LogContext.Error().PrintF("Failed to unregister %s callback - wrong device specified.\n", m_pDeviceName);
    return ZYM_E_FAIL;
  }
  for (CallbackData* p = m_PerControl.begin(); p != m_PerControl.end(); ++p) {
    const XControlDetails& d = p->m_Details;
    if (p->m_pCallback == pCallback && d.m_uControllerType == type && d.m_uControlType == details.m_uControlType &&
        d.m_uDeviceIndex == details.m_uDeviceIndex && d.m_uControlIndex == details.m_uControlIndex &&
        d.m_uExtra == details.m_uExtra) {
      // Returns at once because erasing moves the later entries and p can no longer drive the
      // loop.
      m_PerControl.erase(p);
      return ZYM_OK;
    }
  }
  g_Global_LogContext.Error() << "Failed to unregister callback - callback not found.\n";
  return ZYM_E_FAIL;
}

ZRESULT XDeviceCallbacks::RegisterAllUpdates(XInputDeviceCallback pCallback) {
  m_AllUpdates.push_back(pCallback);
  return ZYM_OK;
}

ZRESULT XDeviceCallbacks::UnregisterAllUpdates(XInputDeviceCallback pCallback) {
  for (XInputDeviceCallback* p = m_AllUpdates.begin(); p != m_AllUpdates.end(); ++p) {
    if (*p == pCallback) {
      m_AllUpdates.erase(p);
      return ZYM_OK;
    }
  }
  g_Global_LogContext.Error() << "Failed to unregister callback - callback not found.\n";
  return ZYM_E_FAIL;
}

// The size is read again on every round, so a callback registered during the loop is also called
// for this event.
void XDeviceCallbacks::CallAllUpdates(IXInputDevice* pDevice, const XControlDetails& details) const {
  // By index: a callback may register or unregister callbacks.
  for (uint32_t i = 0; i < m_AllUpdates.size(); ++i) m_AllUpdates[i](pDevice, details);
}
