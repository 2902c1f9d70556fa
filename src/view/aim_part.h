#pragma once

namespace fieldops {

/// Where on a soldier to aim: the head or the middle of the body.
enum class AimPart { Body, Head };

}  // namespace fieldops
