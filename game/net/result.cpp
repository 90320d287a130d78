/*
 * Maps a result code to the spelling of its enumerator with one switch, keeping no state.
 */
#include "net/result.h"

namespace net {
namespace result {

// The switch runs over a plain int32_t, so the compiler cannot point out a missing case: a code
// added to eResult needs a case here too, or it prints as unknown. The strings are literals, so
// the caller may keep the pointer and must not free it.
const char* GetName(int32_t code) {
  switch (code) {
    case kResult_Success:
      return "kResult_Success";
    case kResult_Failed:
      return "kResult_Failed";
    case kResult_InvalidHandle:
      return "kResult_InvalidHandle";
    case kResult_OutOfMemory:
      return "kResult_OutOfMemory";
    case kResult_NotFound:
      return "kResult_NotFound";
    case kResult_Duplicate:
      return "kResult_Duplicate";
    case kResult_Pending:
      return "kResult_Pending";
    case kResult_NullPointer:
      return "kResult_NullPointer";
    case kResult_InvalidAction:
      return "kResult_InvalidAction";
    case kResult_ServerNotFound:
      return "kResult_ServerNotFound";
    case kResult_WlanSwitch:
      return "kResult_WlanSwitch";
    case kResult_Account_Duplicate:
      return "kResult_Account_Duplicate";
    case kResult_Account_Illegal:
      return "kResult_Account_Illegal";
    case kResult_Account_Vulgar:
      return "kResult_Account_Vulgar";
    case kResult_Account_Denied:
      return "kResult_Account_Denied";
    case kResult_Account_Expired:
      return "kResult_Account_Expired";
    case kResult_Account_Locked:
      return "kResult_Account_Locked";
    case kResult_Account_Elsewhere:
      return "kResult_Account_Elsewhere";
    // Also the answer for gaps in the numbering, such as -999992.
    default:
      return "<unknown>";
  }
}

}  // namespace result
}  // namespace net
