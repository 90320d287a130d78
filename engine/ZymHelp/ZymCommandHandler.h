// What the option machinery hands each option to: the application's
// HandleCommand, which handles its own options and passes the rest on to
// the engine's (ZymConfigOptions::HandleCommand).
#pragma once

namespace ZymHelp {

class ZymCommandHandler {
 public:
  // One option: the name (with its slash) and the value, empty when the
  // argument had no colon.
  virtual void OnCommand(const char* pName, const char* pValue) = 0;

 protected:
  ~ZymCommandHandler() = default;
};

}  // namespace ZymHelp
