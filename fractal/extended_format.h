// The number format the figure is computed in: the x87 extended format, a 64-bit significand
// with rounding to nearest, ties to even, in every step.
//
// A format is a struct of static functions: the type Real, the constant Pi(), Sin, Cos and
// SinCos (both of one angle, which the x87 unit computes in one instruction for the price of
// one), and RoundHalfEven, which rounds to the nearest 32-bit integer with halves to even.
// Its Scope is an RAII guard that the figure holds while it computes.
//
// HardwareExtended is the CPU's own x87 format (long double on x86 and x86-64 with GCC).
// SoftwareExtended computes the same format with Boost.Multiprecision on any CPU.
// ProgramFormat is the one the program uses.
#pragma once

#include <cstdint>
#include <limits>

#include <boost/math/constants/constants.hpp>
#include <boost/multiprecision/cpp_bin_float.hpp>

#ifdef __FAST_MATH__
#error "The figure needs every floating-point step rounded as written; do not build with fast-math."
#endif

#if defined(__i386__) || defined(__x86_64__)
#define PENTAGON_FRACTAL_HAS_HARDWARE_EXTENDED 1
#else
#define PENTAGON_FRACTAL_HAS_HARDWARE_EXTENDED 0
#endif

namespace fractal {

template <class Real>
struct SineCosine {
  Real sin;
  Real cos;
};

// Rounds to the nearest integer, halves to even, in any binary floating-point type: the
// fraction v - floor(v) is exact there, so comparing it with 1/2 decides without rounding.
template <class Real>
std::int32_t RoundHalfEvenByFloor(const Real& v) {
  using std::floor;
  const Real whole = floor(v);
  const Real fraction = v - whole;
  auto result = static_cast<std::int32_t>(whole);
  if (fraction > Real(0.5) || (fraction == Real(0.5) && result % 2 != 0)) ++result;
  return result;
}

struct SoftwareExtended {
  using Real = boost::multiprecision::cpp_bin_float_double_extended;

  // Nothing in the machine's state affects this format.
  struct Scope {};

  // Sine and cosine are evaluated with 32 guard bits and rounded once. At 64 bits Boost
  // reduces the angle by a 64-bit pi and loses about ten units in the last place at the
  // figure's largest angles (45 radians).
  using Guarded = boost::multiprecision::number<
      boost::multiprecision::cpp_bin_float<96, boost::multiprecision::digit_base_2, void,
                                           std::int16_t, -16382, 16383>,
      boost::multiprecision::et_off>;

  static Real Pi() { return boost::math::constants::pi<Real>(); }
  static Real Sin(const Real& a) { return Real(boost::multiprecision::sin(Guarded(a))); }
  static Real Cos(const Real& a) { return Real(boost::multiprecision::cos(Guarded(a))); }
  static SineCosine<Real> SinCos(const Real& a) { return {Sin(a), Cos(a)}; }
  static std::int32_t RoundHalfEven(const Real& v) { return RoundHalfEvenByFloor(v); }
};

#if PENTAGON_FRACTAL_HAS_HARDWARE_EXTENDED

// The x87 unit's own instructions. Their results depend on the x87 control word, so they are
// valid inside a Scope only.
struct HardwareExtended {
  using Real = long double;
  static_assert(std::numeric_limits<long double>::digits == 64,
                "long double must be the x87 extended format");

  // Sets the x87 precision control to a 64-bit significand and rounding to nearest (ties to
  // even), and restores the caller's control word on exit. Some C run-times on 32-bit Windows
  // start with 53-bit precision, which would round every step to double.
  class Scope {
   public:
    Scope() {
      asm volatile("fnstcw %0" : "=m"(saved_));
      const std::uint16_t extended_nearest = (saved_ & ~kPrecisionAndRounding) | kPrecision64;
      asm volatile("fldcw %0" : : "m"(extended_nearest) : "memory");
    }
    ~Scope() { asm volatile("fldcw %0" : : "m"(saved_) : "memory"); }
    Scope(const Scope&) = delete;
    Scope& operator=(const Scope&) = delete;

   private:
    // Bits 8-9: precision control (11 = 64 bits); bits 10-11: rounding control (00 = nearest).
    static constexpr std::uint16_t kPrecisionAndRounding = 0x0F00;
    static constexpr std::uint16_t kPrecision64 = 0x0300;
    std::uint16_t saved_;
  };

  // pi rounded to a 64-bit significand, the value of fldpi.
  static Real Pi() { return 0xc.90fdaa22168c235p-2L; }

  // fsin, fcos and fsincos reduce their argument with a 66-bit pi, which keeps them within a
  // few units in the last place at the figure's angles (|a| < 50; their limit is 2^63).
  static Real Sin(Real a) {
    asm("fsin" : "+t"(a));
    return a;
  }
  static Real Cos(Real a) {
    asm("fcos" : "+t"(a));
    return a;
  }
  // Gives the same values as fsin and fcos.
  static SineCosine<Real> SinCos(Real a) {
    SineCosine<Real> result;
    asm("fsincos" : "=t"(result.cos), "=u"(result.sin) : "0"(a));
    return result;
  }

  // fistp rounds by the control word, which the Scope sets to nearest, ties to even.
  static std::int32_t RoundHalfEven(Real v) {
    std::int32_t result;
    asm("fistpl %0" : "=m"(result) : "t"(v) : "st");
    return result;
  }
};

#endif

#if PENTAGON_FRACTAL_SOFT_EXTENDED || !PENTAGON_FRACTAL_HAS_HARDWARE_EXTENDED
using ProgramFormat = SoftwareExtended;
#else
using ProgramFormat = HardwareExtended;
#endif

}  // namespace fractal
