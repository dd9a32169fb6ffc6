// Float80 outside the normal range, as IEEE 754 has it: gradual underflow to subnormals,
// overflow to infinity, NaN for invalid operations and signed zeros; the conversions at the
// limits of double and int32_t; sine and cosine of the special values. The expected results
// are worked out by hand; where the build has an x87 unit, random operands from the edges of
// the range are also checked against it, bit for bit.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <ostream>
#include <random>
#include <string>
#include <vector>

#include "fractal/extended_format.h"

#if PENTAGON_FRACTAL_HAS_SOFTWARE_EXTENDED

#include "tests/fractal/float80_test_support.h"

namespace {

using fractal::Float80;
using fractal_test::Apply;
using fractal_test::Normal;
using fractal_test::Operation;
using fractal_test::SameEncoding;

// Compares fields bit for bit with SameEncoding, because == would take the two zeros as equal and
// a NaN as unequal to itself. Arithmetic cases sit in one table, and Apply runs each on Float80
// and, where the build has the x87 unit, on long double against the same expected encoding.
// Conversions and Float80SinCos have tables inside their own tests. The last test has no expected
// values of its own: EdgeOperand draws operands and the x87 unit supplies the answers, so it needs
// a HardwareExtended::Scope alive throughout.
constexpr std::uint64_t kOne = Float80::kLeadingBit;
constexpr std::uint64_t kOnes = ~std::uint64_t{0};

// Exponent field 0 has the same scale as field 1, so the value is significand * 2^-16445.
// Subnormal(1) is the smallest positive value, and the significand must stay below kOne, the first
// one that belongs to a normal number.
Float80 Subnormal(std::uint64_t significand, bool negative = false) {
  return Float80::FromFields(negative, 0, significand);
}

const Float80 kZero = Float80();
const Float80 kNegativeZero = -Float80();
const Float80 kInfinity = Float80::Infinity(false);
const Float80 kNegativeInfinity = Float80::Infinity(true);
const Float80 kDefaultNaN = Float80::DefaultNaN();
// All 64 significand bits are ones at the top exponent. The significand is odd, so a tie just
// above this value rounds up, past the range.
const Float80 kMax = Normal(kOnes, 16383);
const Float80 kMinNormal = Float80::FromFields(false, 1, kOne);
const Float80 kTwo = Normal(kOne, 1);
const Float80 kQuietNaN = Float80::FromFields(false, 0x7FFF, kOne | Float80::kQuietBit | 0x1234);
// The quiet bit is clear, and the payload 0x1234 keeps the encoding apart from infinity, which has
// the same exponent field. The negative sign lets the tests see that quieting changes one bit and
// keeps sign and payload.
const Float80 kSignalingNaN = Float80::FromFields(true, 0x7FFF, kOne | 0x1234);
const Float80 kSignalingNaNQuieted =
    Float80::FromFields(true, 0x7FFF, kOne | Float80::kQuietBit | 0x1234);

// One operation with its operands and the exact encoding it must give. The name becomes part of
// the test's name, so it must be unique and hold only letters, digits and underscores.
struct Case {
  const char* name;
  Operation operation;
  Float80 a;
  Float80 b;
  Float80 expected;

  // GoogleTest finds this by argument-dependent lookup and prints the name instead of the raw
  // bytes of the struct.
  friend void PrintTo(const Case& c, std::ostream* out) { *out << c.name; }
};

using enum Operation;

// Some numbers behind the table: the last unit of kMax is 2^16320, so adding 2^16319 is a tie and
// carries to infinity, while Normal(kOnes, 16318) is just under that half and leaves kMax. Near
// zero the unit is 2^-16445: Subnormal(3) halved is 1.5 units, a tie that goes to the even 2.
// kMinNormal times Normal(kOnes, -1) is 2^63 - 1/2 units, a tie between the odd 2^63 - 1 and the
// even 2^63, so it rounds back up to kMinNormal.
const Case kOperationCases[] = {
    // Overflow to infinity.
    {"LargestTimesTwo", kMultiply, kMax, kTwo, kInfinity},
    {"NegativeLargestTimesTwo", kMultiply, -kMax, kTwo, kNegativeInfinity},
    {"LargestPlusLargest", kAdd, kMax, kMax, kInfinity},
    {"LargestPlusHalfAUnitTiesUpToInfinity", kAdd, kMax, Normal(kOne, 16383 - 64), kInfinity},
    {"LargestPlusLessThanHalfAUnit", kAdd, kMax, Normal(kOnes, 16383 - 65), kMax},
    {"LargestByOneHalf", kDivide, kMax, Normal(kOne, -1), kInfinity},
    // Gradual underflow.
    {"SmallestNormalHalved", kDivide, kMinNormal, kTwo, Subnormal(kOne >> 1)},
    {"SmallestNormalTimesTwoToTheMinus63", kMultiply, kMinNormal, Normal(kOne, -63), Subnormal(1)},
    {"SmallestSubnormalHalvedTiesToZero", kDivide, Subnormal(1), kTwo, kZero},
    {"ThreeSmallestHalvedTiesToEven", kDivide, Subnormal(3), kTwo, Subnormal(2)},
    {"ThreeQuartersOfTheSmallestRoundUp", kMultiply, Subnormal(1), Normal(0xC000000000000000, -1),
     Subnormal(1)},
    {"SmallestNormalMinusSmallestSubnormal", kSubtract, kMinNormal, Subnormal(1),
     Subnormal(kOne - 1)},
    {"SubnormalsSumToTheSmallestNormal", kAdd, Subnormal(kOne - 1), Subnormal(1), kMinNormal},
    {"TieRoundsUpToTheSmallestNormal", kMultiply, kMinNormal, Normal(kOnes, -1), kMinNormal},
    {"SubnormalOperandIsNormalized", kMultiply, Subnormal(kOne >> 1), Normal(kOne, 2),
     Normal(kOne, -16381)},
    {"ReciprocalOfTheLargestIsSubnormal", kDivide, Normal(kOne, 0), kMax, Subnormal(kOne >> 2)},
    {"ProductOfSubnormalsUnderflowsToZero", kMultiply, Subnormal(1), Subnormal(1), kZero},
    {"NegativeProductUnderflowsToNegativeZero", kMultiply, Subnormal(1, true), Subnormal(1),
     kNegativeZero},
    {"SubnormalMinusItselfIsPositiveZero", kSubtract, Subnormal(5), Subnormal(5), kZero},
    // Invalid operations give the default NaN.
    {"InfinityMinusInfinity", kSubtract, kInfinity, kInfinity, kDefaultNaN},
    {"InfinityPlusNegativeInfinity", kAdd, kInfinity, kNegativeInfinity, kDefaultNaN},
    {"ZeroTimesInfinity", kMultiply, kZero, kInfinity, kDefaultNaN},
    {"InfinityTimesNegativeZero", kMultiply, kInfinity, kNegativeZero, kDefaultNaN},
    {"ZeroByZero", kDivide, kZero, kNegativeZero, kDefaultNaN},
    {"InfinityByInfinity", kDivide, kNegativeInfinity, kInfinity, kDefaultNaN},
    // Infinities and division by zero.
    {"OneByZero", kDivide, Normal(kOne, 0), kZero, kInfinity},
    {"MinusOneByZero", kDivide, Normal(kOne, 0, true), kZero, kNegativeInfinity},
    {"OneByNegativeZero", kDivide, Normal(kOne, 0), kNegativeZero, kNegativeInfinity},
    {"FiniteByInfinity", kDivide, Normal(kOne | 5, 3, true), kInfinity, kNegativeZero},
    {"InfinityByFinite", kDivide, kInfinity, Normal(kOne, 2), kInfinity},
    {"InfinityTimesNegative", kMultiply, kInfinity, Normal(kOne, 1, true), kNegativeInfinity},
    {"InfinityPlusFinite", kAdd, kInfinity, kMax, kInfinity},
    {"FiniteMinusInfinity", kSubtract, Normal(kOne, 9), kInfinity, kNegativeInfinity},
    // NaN operands come back quiet.
    {"QuietNaNPlusOne", kAdd, kQuietNaN, Normal(kOne, 0), kQuietNaN},
    {"OneTimesSignalingNaN", kMultiply, Normal(kOne, 0), kSignalingNaN, kSignalingNaNQuieted},
    {"NaNByZero", kDivide, kQuietNaN, kZero, kQuietNaN},
    {"InfinityMinusNaN", kSubtract, kInfinity, kQuietNaN, kQuietNaN},
    // Signed zeros, rounding to nearest.
    {"NegativeZeroPlusNegativeZero", kAdd, kNegativeZero, kNegativeZero, kNegativeZero},
    {"NegativeZeroPlusZero", kAdd, kNegativeZero, kZero, kZero},
    {"ZeroMinusZero", kSubtract, kZero, kZero, kZero},
    {"NegativeZeroMinusZero", kSubtract, kNegativeZero, kZero, kNegativeZero},
    {"FinitePlusNegativeZero", kAdd, Normal(kOne | 7, 4), kNegativeZero, Normal(kOne | 7, 4)},
    {"NegativeZeroTimesFinite", kMultiply, kNegativeZero, Normal(kOne, 2), kNegativeZero},
    {"NegativeZeroByNegative", kDivide, kNegativeZero, Normal(kOne, 2, true), kZero},
};

class SpecialValueTest : public testing::TestWithParam<Case> {};

TEST_P(SpecialValueTest, GivesTheIeeeResult) {
  const Case& c = GetParam();
  EXPECT_TRUE(SameEncoding(Apply(c.operation, c.a, c.b), c.expected));
#if PENTAGON_FRACTAL_HAS_HARDWARE_EXTENDED
  // Must be alive before the long double arithmetic: the x87 unit rounds by its control word, and
  // the expected encodings need 64-bit precision and rounding to nearest.
  const fractal::HardwareExtended::Scope scope;
  const long double x87 =
      Apply(c.operation, fractal_test::ToLongDouble(c.a), fractal_test::ToLongDouble(c.b));
  // Compared with the table, not with the Float80 result, so a failure here alone points at the
  // expected value or the x87 setup rather than at Float80.
  EXPECT_TRUE(SameEncoding(fractal_test::FromLongDouble(x87), c.expected)) << "the x87 unit";
#endif
}

INSTANTIATE_TEST_SUITE_P(Float80, SpecialValueTest, testing::ValuesIn(kOperationCases),
                         [](const testing::TestParamInfo<Case>& param) {
                           return std::string(param.param.name);
                         });

// A value with n significant bits gets exponent n - 1 and is shifted up to the leading bit: 12345
// is 0x3039, 14 bits long, so it becomes 0xC0E4000000000000 with exponent 13. INT32_MIN is there
// because its magnitude, 2^31, does not fit an int32_t.
TEST(Float80ConversionTest, FromInt32IsExact) {
  const struct {
    std::int32_t value;
    Float80 expected;
  } kCases[] = {
      {0, kZero},
      {1, Normal(kOne, 0)},
      {-1, Normal(kOne, 0, true)},
      {5, Normal(0xA000000000000000, 2)},
      {INT32_MAX, Normal(0xFFFFFFFE00000000, 30)},
      {INT32_MIN, Normal(kOne, 31, true)},
      {-12345, Normal(0xC0E4000000000000, 13, true)},
  };
  for (const auto& c : kCases) EXPECT_TRUE(SameEncoding(Float80(c.value), c.expected)) << c.value;
}

// Subnormal doubles become normal here, since Float80's exponent reaches much lower: 3 * 2^-1074
// is 1.5 * 2^-1073. A double has 52 fraction bits against 63, so significands and NaN payloads
// move up by 11, and a signaling NaN comes out quiet.
TEST(Float80ConversionTest, FromDoubleIsExactAtTheEdges) {
  const struct {
    double value;
    Float80 expected;
  } kCases[] = {
      {std::numeric_limits<double>::denorm_min(), Normal(kOne, -1074)},
      {-3 * std::numeric_limits<double>::denorm_min(), Normal(0xC000000000000000, -1073, true)},
      {std::numeric_limits<double>::min(), Normal(kOne, -1022)},
      {std::numeric_limits<double>::max(), Normal(kOnes << 11, 1023)},
      {-0.0, kNegativeZero},
      {-std::numeric_limits<double>::infinity(), kNegativeInfinity},
      {std::bit_cast<double>(std::uint64_t{0x7FF0000000000123}),  // signaling, payload 0x123
       Float80::FromFields(false, 0x7FFF, kOne | Float80::kQuietBit | (0x123ull << 11))},
  };
  for (const auto& c : kCases) EXPECT_TRUE(SameEncoding(Float80(c.value), c.expected)) << c.value;
}

// The conversion has to round once, at the last bit the result can hold. Normal(kOne | 1, -1075)
// shows why: rounded to 53 bits first, it would become exactly 2^-1075, a tie that then goes to 0
// instead of the smallest subnormal. At the top, kOne >> 53 is half of the last bit kept, and the
// largest double is odd, so that tie overflows to infinity.
TEST(Float80ConversionTest, ToDoubleRoundsIntoTheSubnormalsAndOverflows) {
  const double kMinSubnormal = std::numeric_limits<double>::denorm_min();
  const struct {
    Float80 value;
    double expected;
  } kCases[] = {
      {Normal(kOne, 1024), std::numeric_limits<double>::infinity()},
      {Normal(kOnes, 1023, true), -std::numeric_limits<double>::infinity()},  // rounds up
      {Normal(kOnes << 11, 1023), std::numeric_limits<double>::max()},
      {Normal((kOnes << 11) | (kOne >> 53), 1023), std::numeric_limits<double>::infinity()},
      {Normal(kOne, -1074), kMinSubnormal},
      {Normal(kOne, -1075), 0.0},                                  // a tie, to even
      {Normal(kOne | 1, -1075), kMinSubnormal},                    // just above the tie
      {Normal(0xC000000000000000, -1074), 2 * kMinSubnormal},      // 1.5 units, a tie, to even
      {Normal(kOnes, -1023), std::numeric_limits<double>::min()},  // up to the smallest normal
      {Subnormal(1, true), -0.0},
      {kNegativeInfinity, -std::numeric_limits<double>::infinity()},
  };
  for (const auto& c : kCases) {
    const double converted = static_cast<double>(c.value);
    // The bits are compared because -0.0 == 0.0 would hide a lost sign.
    EXPECT_EQ(std::bit_cast<std::uint64_t>(converted), std::bit_cast<std::uint64_t>(c.expected))
        << converted << " for " << c.expected;
  }
  // Kept out of the table because only being a NaN is required here, not particular payload bits.
  EXPECT_TRUE(std::isnan(static_cast<double>(kQuietNaN)));
}

// The range applies to the rounded integer, not to the operand: -2147483648.5 lies below INT32_MIN
// but ties to the even -2^31 and fits, while 2147483647.5 ties to 2^31 and does not.
TEST(Float80ConversionTest, RoundHalfEvenGivesIndefiniteOutsideTheInt32Range) {
  // The x87 unit stores this integer when the result does not fit. It equals INT32_MIN, so the
  // result alone cannot tell a true -2^31 from an invalid operand.
  constexpr std::int32_t kIndefinite = INT32_MIN;
  const struct {
    Float80 value;
    std::int32_t expected;
  } kCases[] = {
      {kQuietNaN, kIndefinite},
      {kInfinity, kIndefinite},
      {kNegativeInfinity, kIndefinite},
      {kMax, kIndefinite},
      {Normal(kOne, 31), kIndefinite},                      // 2^31
      {Normal(kOne, 31, true), INT32_MIN},                  // -2^31 is in the range
      {Normal(kOnes << 32, 30), kIndefinite},               // 2147483647.5 ties to 2^31
      {Normal(0xFFFFFFFE80000000, 30), INT32_MAX},          // 2147483647.25
      {Normal(0x8000000080000000, 31, true), INT32_MIN},    // -2147483648.5 ties to even
      {Normal(0x80000000C0000000, 31, true), kIndefinite},  // -2147483648.75
      {Subnormal(1), 0},
      {kNegativeZero, 0},
      {Normal(kOne | 1, -1), 1},  // one half and a bit
  };
  for (const auto& c : kCases) {
    EXPECT_EQ(c.value.RoundHalfEven(), c.expected) << std::hex << c.value.Significand();
  }
}

// A tiny angle is its own sine: near 2^-40 the next term, x^3/6, is about 2^-122.6, far below half
// a unit, 2^-104. The cosine differs from 1 by about 2^-81, less than the 2^-65 needed to round
// away from 1. A NaN angle must come back in both results, quiet, with sign and payload kept.
TEST(Float80SpecialSinCosTest, FollowsIeeeAtZerosSubnormalsInfinitiesAndNaN) {
  const struct {
    Float80 angle;
    Float80 sin;
    Float80 cos;
  } kCases[] = {
      {kZero, kZero, Normal(kOne, 0)},
      {kNegativeZero, kNegativeZero, Normal(kOne, 0)},
      {Subnormal(12345, true), Subnormal(12345, true), Normal(kOne, 0)},
      {Normal(kOne | 99, -40), Normal(kOne | 99, -40), Normal(kOne, 0)},
      {kInfinity, kDefaultNaN, kDefaultNaN},
      {kNegativeInfinity, kDefaultNaN, kDefaultNaN},
      {kSignalingNaN, kSignalingNaNQuieted, kSignalingNaNQuieted},
  };
  for (const auto& c : kCases) {
    const fractal::SineCosine<Float80> both = fractal::Float80SinCos(c.angle);
    EXPECT_TRUE(SameEncoding(both.sin, c.sin)) << std::hex << c.angle.Significand();
    EXPECT_TRUE(SameEncoding(both.cos, c.cos)) << std::hex << c.angle.Significand();
  }
}

#if PENTAGON_FRACTAL_HAS_HARDWARE_EXTENDED

// Operands from the edges of the range: zeros, subnormals, the smallest and largest normals
// and their neighbours, infinities, NaN, and normals of any exponent.
Float80 EdgeOperand(std::mt19937_64& random) {
  const bool negative = (random() & 1) != 0;
  switch (random() % 8) {
    case 0:
      // One time in three a zero. Otherwise the shift of 1 to 63 clears the leading bit, as field
      // 0 requires, and varies the length of the subnormal.
      return Float80::FromFields(negative, 0,
                                 random() % 3 == 0 ? 0 : random() >> (1 + random() % 63));
    case 1:
      // Fields 1 to 70 span more than the 64 bits of a significand, so differences and quotients
      // can fall anywhere among the subnormals.
      return Float80::FromFields(negative, static_cast<std::int32_t>(1 + random() % 70),
                                 fractal_test::RandomSignificand(random));
    case 2:
      return Float80::FromFields(negative, static_cast<std::int32_t>(0x7FFE - random() % 70),
                                 fractal_test::RandomSignificand(random));
    case 3:
      // Half infinities, half NaNs. The quiet bit is random, so both kinds of NaN turn up; kOne
      // stays set because the x87 unit treats this exponent without it as an invalid encoding.
      return random() % 2 == 0 ? Float80::Infinity(negative)
                               : Float80::FromFields(negative, 0x7FFF, kOne | (random() >> 1));
    default:
      // Cases 4 to 7 land here, so half of the operands are normals with a field from 1 to 0x7FFE.
      return Float80::FromFields(negative, static_cast<std::int32_t>(1 + random() % 0x7FFE),
                                 fractal_test::RandomSignificand(random));
  }
}

// With one NaN operand the sign and payload must still match exactly; only the case of two NaNs is
// relaxed, and even then both results have to be NaNs.
testing::AssertionResult SameAsX87(Float80 result, long double x87, bool both_nan_operands) {
  const Float80 expected = fractal_test::FromLongDouble(x87);
  // With two NaN operands the x87 unit keeps the larger significand, IEEE 754 either one.
  if (both_nan_operands && result.IsNaN() && expected.IsNaN()) return testing::AssertionSuccess();
  return SameEncoding(result, expected);
}

TEST(Float80SpecialValueTest, EdgeOperandsGiveWhatTheX87UnitGives) {
  const fractal::HardwareExtended::Scope scope;
  // The fixed seed gives the same operands on every run, so the index i in a message leads back to
  // the failing pair.
  std::mt19937_64 random(7);
  int failures = 0;
  // Stops once ten failures are counted. One pair makes up to six checks and can pass ten midway,
  // so each report also tests the count.
  for (int i = 0; i < FLOAT80_RANDOM_OPERANDS / 10 && failures < 10; ++i) {
    const Float80 a = EdgeOperand(random);
    const Float80 b = EdgeOperand(random);
    const long double x = fractal_test::ToLongDouble(a);
    const long double y = fractal_test::ToLongDouble(b);
    for (const Operation operation : {kAdd, kSubtract, kMultiply, kDivide}) {
      const testing::AssertionResult same =
          SameAsX87(Apply(operation, a, b), Apply(operation, x, y), a.IsNaN() && b.IsNaN());
      if (!same && ++failures <= 10) ADD_FAILURE() << same.message() << " at " << i;
    }
    const double converted = static_cast<double>(a);
    const double x87_converted = static_cast<double>(x);
    // NaNs are left out, so their payload after narrowing is not compared. Bits are used so that a
    // zero of the wrong sign counts as a failure.
    if (!a.IsNaN() &&
        std::bit_cast<std::uint64_t>(converted) != std::bit_cast<std::uint64_t>(x87_converted)) {
      if (++failures <= 10) ADD_FAILURE() << "to double: " << converted << " " << x87_converted;
    }
    // NaNs, infinities and values out of range take part here too, since both sides should give
    // the indefinite integer for them.
    if (a.RoundHalfEven() != fractal::HardwareExtended::RoundHalfEven(x) && ++failures <= 10) {
      ADD_FAILURE() << "rounded: " << a.RoundHalfEven() << " at " << i;
    }
  }
}

#endif

}  // namespace

#endif
