// The number format the figure is computed in: the x87 extended format, a 64-bit significand
// with rounding to nearest, ties to even, in every step.
//
// A format is a struct of static functions: the type Real, the constant Pi(), Sin, Cos and
// SinCos (both of one angle, which the x87 unit computes in one instruction for the price of
// one), RoundHalfEven, which rounds to the nearest 32-bit integer with halves to even, and
// RoundSumHalfEven(a, b), which gives RoundHalfEven(Real(a) + Real(b)) for two doubles, the
// figure's end points, by whatever shorter way to the same integer the format has. Its Scope
// is an RAII guard that the figure holds while it computes. FigureFormat names what the
// figure uses of a format.
//
// HardwareExtended is the CPU's own x87 format (long double on x86 and x86-64 with GCC).
// SoftwareExtended computes the same format in software (Float80), on any CPU with a 128-bit
// integer type. ProgramFormat is the one the program uses: the hardware format where
// long double is the x87 format, otherwise, or when the build asks for it, the software one.
#pragma once

#include <concepts>
#include <cstdint>
#include <limits>

#include "fractal/sine_cosine.h"

#ifdef __FAST_MATH__
#error "The figure needs every floating-point step rounded as written; do not build with fast-math."
#endif

#if (defined(__i386__) || defined(__x86_64__)) && __LDBL_MANT_DIG__ == 64
#define PENTAGON_FRACTAL_HAS_HARDWARE_EXTENDED 1
#else
#define PENTAGON_FRACTAL_HAS_HARDWARE_EXTENDED 0
#endif

#ifdef __SIZEOF_INT128__
#define PENTAGON_FRACTAL_HAS_SOFTWARE_EXTENDED 1
#include "fractal/float80.h"
#include "fractal/float80_sincos.h"
#else
#define PENTAGON_FRACTAL_HAS_SOFTWARE_EXTENDED 0
#endif

namespace fractal {

template <class Format>
concept FigureFormat = requires(typename Format::Real v, double a, double b) {
  typename Format::Scope;
  { Format::Pi() } -> std::same_as<typename Format::Real>;
  { Format::Cos(v) } -> std::same_as<typename Format::Real>;
  { Format::SinCos(v) } -> std::same_as<SineCosine<typename Format::Real>>;
  { Format::RoundSumHalfEven(a, b) } -> std::same_as<std::int32_t>;
};

#if PENTAGON_FRACTAL_HAS_SOFTWARE_EXTENDED

struct SoftwareExtended {
  using Real = Float80;

  // Nothing in the machine's state affects this format.
  struct Scope {};

  static Real Pi() { return Float80Pi(); }
  static Real Sin(Real a) { return Float80SinCos(a).sin; }
  static Real Cos(Real a) { return Float80SinCos(a).cos; }
  static SineCosine<Real> SinCos(Real a) { return Float80SinCos(a); }
  static std::int32_t RoundHalfEven(Real v) { return v.RoundHalfEven(); }
  // Mostly in double (float80_arithmetic.h).
  static std::int32_t RoundSumHalfEven(double a, double b) {
    return fractal::RoundSumHalfEven(a, b);
  }
};

#endif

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
  // There is no shorter way: the sum and its rounding are an fadd and an fistp.
  static std::int32_t RoundSumHalfEven(double a, double b) {
    return RoundHalfEven(Real(a) + Real(b));
  }
};

#endif

#if PENTAGON_FRACTAL_SOFT_EXTENDED || !PENTAGON_FRACTAL_HAS_HARDWARE_EXTENDED
#if !PENTAGON_FRACTAL_HAS_SOFTWARE_EXTENDED
#error \
    "Neither the x87 format nor the software format (which needs a 128-bit integer) is available."
#endif
using ProgramFormat = SoftwareExtended;
#else
using ProgramFormat = HardwareExtended;
#endif

}  // namespace fractal
