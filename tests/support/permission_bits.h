#pragma once

#include <linux/capability.h>

#include <string>

namespace testing_support {

// Root opens, lists and enters everything, whatever a file's permission bits
// say, so a test of an unreadable file or folder proves nothing as root. For
// as long as it lives, this takes that override away from the calling thread
// (the capabilities CAP_DAC_OVERRIDE and CAP_DAC_READ_SEARCH, and the way
// access() hands root its capabilities back), so the bits decide as they do
// for any user. For any other user it does nothing.
class PermissionBitsHold {
 public:
  PermissionBitsHold();
  ~PermissionBitsHold();
  PermissionBitsHold(const PermissionBitsHold&) = delete;
  PermissionBitsHold& operator=(const PermissionBitsHold&) = delete;

  // Empty when the bits hold; otherwise why they cannot be made to.
  const std::string& failure() const { return failure_; }

 private:
  bool dropped_ = false;
  int oldSecureBits_ = 0;
  __user_cap_data_struct saved_[_LINUX_CAPABILITY_U32S_3] = {};
  std::string failure_;
};

}  // namespace testing_support
