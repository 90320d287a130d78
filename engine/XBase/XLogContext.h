// Log contexts: four text streams (message, detail, warning, error) for the
// engine's own lines, the application's lines and each engine unit's lines.
#pragma once

#include "XBase/ZymBase.h"

class XEventLogStream;
class XTextStream;

struct XLogContext {
  XEventLogStream* m_pMessage = nullptr;
  XEventLogStream* m_pDetail = nullptr;
  XEventLogStream* m_pWarning = nullptr;
  XEventLogStream* m_pError = nullptr;

  // The text faces of the four streams; while logging is down they write
  // nowhere.
  XTextStream& Message();
  XTextStream& Detail();
  XTextStream& Warning();
  XTextStream& Error();
};

// The system context for engine lines and the application context.
extern XLogContext g_Global_LogContext;
extern XLogContext g_GlobalApp_LogContext;
