// The extended formats this build has, for the typed tests that run on each of them.
#pragma once

#include <gtest/gtest.h>

#include "fractal/extended_format.h"

namespace fractal_test {

#if PENTAGON_FRACTAL_HAS_HARDWARE_EXTENDED && PENTAGON_FRACTAL_HAS_SOFTWARE_EXTENDED
using ExtendedFormats = testing::Types<fractal::HardwareExtended, fractal::SoftwareExtended>;
#elif PENTAGON_FRACTAL_HAS_HARDWARE_EXTENDED
using ExtendedFormats = testing::Types<fractal::HardwareExtended>;
#else
using ExtendedFormats = testing::Types<fractal::SoftwareExtended>;
#endif

}  // namespace fractal_test
