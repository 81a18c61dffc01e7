// The file log (Tmilflog.dat) from outside, checked as every name log is (name_log_check.h).
#include <cstddef>
#include <cstdint>

#include "name_log_check.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  talemill::fuzz::CheckNameLog(data, size, talemill::LoggedFileName);
  return 0;
}
