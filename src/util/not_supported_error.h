#pragma once
// The error for an operation a type declares but refuses by design (writing through a read-only
// view). Callers that must tell it apart from bad arguments catch it by type.

#include <stdexcept>

namespace fieldops {

class NotSupportedError : public std::logic_error {
 public:
  using std::logic_error::logic_error;
};

}  // namespace fieldops
