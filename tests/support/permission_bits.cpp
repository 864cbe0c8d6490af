/*
 * Makes permission bits count for root by dropping two capabilities from the calling thread's
 * effective set, and puts them back on destruction. Setup stops at the first failing step and
 * keeps the reason.
 */
#include "support/permission_bits.h"

#include <linux/securebits.h>
#include <sys/prctl.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace testing_support {
namespace {

bool Capabilities(__user_cap_data_struct* data, bool set) {
  __user_cap_header_struct header{_LINUX_CAPABILITY_VERSION_3, 0};
  return syscall(set ? SYS_capset : SYS_capget, &header, data) == 0;
}

// Must run straight after the failed call, before another one changes errno.
std::string Failed(const char* what) { return std::string(what) + ": " + std::strerror(errno); }

}  // namespace

PermissionBitsHold::PermissionBitsHold() {
  if (geteuid() != 0) return;
  if (!Capabilities(saved_, false)) {
    failure_ = Failed("capget");
    return;
  }
  oldSecureBits_ = prctl(PR_GET_SECUREBITS);
  // Without this bit access() gives a real uid 0 its permitted capabilities.
  if (oldSecureBits_ < 0 || prctl(PR_SET_SECUREBITS, oldSecureBits_ | SECBIT_NO_SETUID_FIXUP) != 0) {
    failure_ = Failed("prctl(PR_SET_SECUREBITS)");
    return;
  }
  __user_cap_data_struct reduced[_LINUX_CAPABILITY_U32S_3];
  std::memcpy(reduced, saved_, sizeof reduced);
  // Just the effective set is reduced; the permitted set keeps both, which lets the destructor
  // raise them again.
  reduced[0].effective &= ~(CAP_TO_MASK(CAP_DAC_OVERRIDE) | CAP_TO_MASK(CAP_DAC_READ_SEARCH));
  if (!Capabilities(reduced, true)) {
    failure_ = Failed("capset");
    prctl(PR_SET_SECUREBITS, oldSecureBits_);
    return;
  }
  dropped_ = true;
}

PermissionBitsHold::~PermissionBitsHold() {
  // Still false for other users and after a failed setup, when there is nothing to restore.
  if (!dropped_) return;
  Capabilities(saved_, true);
  prctl(PR_SET_SECUREBITS, oldSecureBits_);
}

}  // namespace testing_support
