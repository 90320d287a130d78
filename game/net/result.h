// net::result: the result codes of the network layer's tasks and their
// names. 0 is success; every negative code is a failure.
#pragma once

#include <cstdint>

namespace net {

enum eResult : int32_t {
  kResult_Success = 0,
  kResult_Failed = -1000000,
  kResult_InvalidHandle = -999999,
  kResult_OutOfMemory = -999998,
  kResult_NotFound = -999997,
  kResult_Duplicate = -999996,
  kResult_Pending = -999995,
  kResult_NullPointer = -999994,
  kResult_InvalidAction = -999993,
  kResult_ServerNotFound = -999991,
  kResult_WlanSwitch = -999987,
  kResult_Account_Duplicate = -999986,
  kResult_Account_Illegal = -999985,
  kResult_Account_Vulgar = -999984,
  kResult_Account_Denied = -999983,
  kResult_Account_Expired = -999982,
  kResult_Account_Locked = -999981,
  kResult_Account_Elsewhere = -999980,
};

namespace result {
// The code's name ("kResult_Success", ...), or "<unknown>".
const char* GetName(int32_t code);
}  // namespace result

}  // namespace net
