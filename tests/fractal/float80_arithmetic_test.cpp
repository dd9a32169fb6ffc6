// Float80's four operations against Boost's exact results rounded once and, where the
// build has one, the x87 unit: a table of hard cases (ties, carries out of the significand,
// cancellation), generated ties and quotients whose remainder lies next to half the divisor,
// and random operands. Everything stays in the normal range, which Boost covers.
#include <gtest/gtest.h>

#include <cstdint>
#include <ostream>
#include <random>
#include <string>

#include "fractal/extended_format.h"

#if PENTAGON_FRACTAL_HAS_SOFTWARE_EXTENDED

#include "tests/fractal/boost_reference.h"
#include "tests/fractal/float80_test_support.h"

namespace {

using fractal::Float80;
using fractal_test::Apply;
using fractal_test::BoostExact;
using fractal_test::Normal;
using fractal_test::Operation;
using fractal_test::SameEncoding;

const char* TestName(Operation operation) {
  switch (operation) {
    case Operation::kAdd:
      return "Add";
    case Operation::kSubtract:
      return "Subtract";
    case Operation::kMultiply:
      return "Multiply";
    default:
      return "Divide";
  }
}

// The exact result (a quotient to 448 bits) rounded once. An exact zero is +0, as IEEE 754
// has it for x - x when rounding to nearest.
Float80 BoostResult(Operation operation, Float80 a, Float80 b) {
  const BoostExact result =
      Apply(operation, fractal_test::ToBoost<BoostExact>(a), fractal_test::ToBoost<BoostExact>(b));
  if (result == 0) return Float80();
  return fractal_test::RoundToFloat80(result);
}

// Float80's result equals Boost's and the x87 unit's.
testing::AssertionResult MatchesReferences(Operation operation, Float80 a, Float80 b) {
  const Float80 result = Apply(operation, a, b);
  testing::AssertionResult boost = SameEncoding(result, BoostResult(operation, a, b));
  if (!boost) return boost << " (Boost)";
#if PENTAGON_FRACTAL_HAS_HARDWARE_EXTENDED
  const fractal::HardwareExtended::Scope scope;
  const long double x87 =
      Apply(operation, fractal_test::ToLongDouble(a), fractal_test::ToLongDouble(b));
  testing::AssertionResult hardware = SameEncoding(result, fractal_test::FromLongDouble(x87));
  if (!hardware) return hardware << " (x87)";
#endif
  return testing::AssertionSuccess();
}

constexpr std::uint64_t kOne = Float80::kLeadingBit;  // the significand of 1.0
constexpr std::uint64_t kOnes = ~std::uint64_t{0};    // 2 - 2^-63 at exponent 0

struct HardCase {
  const char* name;
  Operation operation;
  Float80 a;
  Float80 b;

  friend void PrintTo(const HardCase& c, std::ostream* out) { *out << c.name; }
};

const HardCase kHardCases[] = {
    {"HalfUnitTieStaysEven", Operation::kAdd, Normal(kOne, 0), Normal(kOne, -64)},
    {"HalfUnitTieRoundsUpToEven", Operation::kAdd, Normal(kOne | 1, 0), Normal(kOne, -64)},
    {"JustAboveHalf", Operation::kAdd, Normal(kOne, 0), Normal(kOne | 1, -64)},
    {"JustBelowHalf", Operation::kAdd, Normal(kOne, 0), Normal(kOnes, -65)},
    {"TieCarriesOutOfTheSignificand", Operation::kAdd, Normal(kOnes, 0), Normal(kOne, -64)},
    {"SumCarriesOutOfTheSignificand", Operation::kAdd, Normal(kOnes, 0), Normal(kOnes, 0)},
    {"FarBelowIsLost", Operation::kAdd, Normal(kOne, 0), Normal(kOnes, -200)},
    {"TieBelowAPowerOfTwo", Operation::kSubtract, Normal(kOne, 0), Normal(kOne, -65)},
    {"ThreeQuartersBelowAPowerOfTwo", Operation::kSubtract, Normal(kOne, 0),
     Normal(0xC000000000000000, -65)},
    {"FarBelowAPowerOfTwo", Operation::kSubtract, Normal(kOne, 0), Normal(kOnes, -200)},
    {"CancellationToTheLastBit", Operation::kSubtract, Normal(kOne | 1, 0), Normal(kOne, 0)},
    {"CancellationAcrossAPowerOfTwo", Operation::kSubtract, Normal(kOne, 1), Normal(kOnes, 0)},
    {"CancellationByOneShift", Operation::kSubtract, Normal(kOne, 0), Normal(kOnes, -1)},
    {"CancellationToZero", Operation::kSubtract, Normal(kOnes, 5), Normal(kOnes, 5)},
    {"OppositeSignsCancel", Operation::kAdd, Normal(kOnes, 5, true), Normal(kOnes, 5)},
    {"NegativeSumRoundsAwayFromZero", Operation::kAdd, Normal(kOne | 1, 0, true),
     Normal(kOne, -64, true)},
    {"SquareTieStaysEven", Operation::kMultiply, Normal(kOne | (kOne >> 32), 0),
     Normal(kOne | (kOne >> 32), 0)},
    {"LargestSignificandSquared", Operation::kMultiply, Normal(kOnes, 0), Normal(kOnes, 0)},
    {"ProductJustBelowACarry", Operation::kMultiply, Normal(kOnes, 0), Normal(kOne | 1, 0)},
    {"ProductRoundsUpToAPowerOfTwo", Operation::kMultiply, Normal(kOnes, 0), Normal(kOne | 2, 0)},
    {"ProductOfSigns", Operation::kMultiply, Normal(kOnes, 3, true), Normal(kOne | 5, -9)},
    {"OneThird", Operation::kDivide, Normal(kOne, 0), Normal(0xC000000000000000, 1)},
    {"QuotientOfOne", Operation::kDivide, Normal(kOnes, 7), Normal(kOnes, 7)},
    {"LargestBySmallestAboveOne", Operation::kDivide, Normal(kOnes, 0), Normal(kOne | 1, 0)},
    {"SmallestByLargest", Operation::kDivide, Normal(kOne, 0), Normal(kOnes, 0)},
    {"QuotientOfSigns", Operation::kDivide, Normal(kOne | 12345, 2), Normal(kOnes - 6, -1, true)},
};

class HardCaseTest : public testing::TestWithParam<HardCase> {};

TEST_P(HardCaseTest, MatchesTheCorrectlyRoundedResult) {
  const HardCase& c = GetParam();
  EXPECT_TRUE(MatchesReferences(c.operation, c.a, c.b));
}

INSTANTIATE_TEST_SUITE_P(Float80, HardCaseTest, testing::ValuesIn(kHardCases),
                         [](const testing::TestParamInfo<HardCase>& param) {
                           return std::string(param.param.name);
                         });

// The hand-derived results of a few of the hard cases, independent of any reference.
TEST(Float80ArithmeticTest, RoundsTiesToEvenAndCarriesIntoTheExponent) {
  EXPECT_TRUE(SameEncoding(Normal(kOne, 0) + Normal(kOne, -64), Normal(kOne, 0)));
  EXPECT_TRUE(SameEncoding(Normal(kOne | 1, 0) + Normal(kOne, -64), Normal(kOne | 2, 0)));
  EXPECT_TRUE(SameEncoding(Normal(kOnes, 0) + Normal(kOne, -64), Normal(kOne, 1)));
  EXPECT_TRUE(SameEncoding(Normal(kOne, 0) - Normal(kOne, -65), Normal(kOne, 0)));
  EXPECT_TRUE(SameEncoding(Normal(kOne, 1) - Normal(kOnes, 0), Normal(kOne, -63)));
  EXPECT_TRUE(SameEncoding(Normal(kOnes, 5) - Normal(kOnes, 5), Float80()));
  // (1 + 2^-32)^2 = 1 + 2^-31 + 2^-64: a tie between two even neighbours' midpoint.
  const Float80 near_one = Normal(kOne | (kOne >> 32), 0);
  EXPECT_TRUE(SameEncoding(near_one * near_one, Normal(kOne | (kOne >> 31), 0)));
}

struct RandomCase {
  Operation operation;
  Float80 a;
  Float80 b;
};

// Operands of one operation: the exponent differences that addition aligns and cancels
// over, and a wide range for products and quotients.
RandomCase RandomOperands(Operation operation, std::mt19937_64& random) {
  const bool additive = operation == Operation::kAdd || operation == Operation::kSubtract;
  const auto exponent_a = static_cast<std::int32_t>(random() % 2001) - 1000;
  const std::int32_t spread = additive ? (random() % 8 == 0 ? 300 : 70) : 2000;
  const auto exponent_b =
      additive ? exponent_a + static_cast<std::int32_t>(random() % (2 * spread + 1)) - spread
               : static_cast<std::int32_t>(random() % 2001) - 1000;
  return {operation,
          Normal(fractal_test::RandomSignificand(random), exponent_a, (random() & 1) != 0),
          Normal(fractal_test::RandomSignificand(random), exponent_b, (random() & 1) != 0)};
}

// Exact ties: in a sum, the smaller operand's bits below the larger one's last place are
// 100...0; in a product, a 33-bit and a 32-bit odd significand make a 65-bit odd product.
RandomCase RandomTie(Operation operation, std::mt19937_64& random) {
  if (operation == Operation::kMultiply) {
    const std::uint64_t a = (random() >> 31) | (std::uint64_t{1} << 32) | 1;
    const std::uint64_t b = (random() >> 32) | (std::uint64_t{1} << 31) | 1;
    return {operation, Normal(a << 31, 0), Normal(b << 32, 0)};
  }
  const auto shift = static_cast<std::int32_t>(random() % 63) + 1;
  const std::uint64_t low_bits = std::uint64_t{1} << (shift - 1);
  const std::uint64_t b = ((fractal_test::RandomSignificand(random) >> shift) << shift) | low_bits;
  return {operation, Normal(fractal_test::RandomSignificand(random), 0), Normal(b | kOne, -shift)};
}

// A quotient whose remainder is (divisor +- 1) / 2 or (divisor +- 3) / 2: with an odd
// divisor d and remainder r the dividend q d + r has 64 zero low bits when
// q = -r / d (mod 2^64); such a q with its leading bit set gives a 64-bit dividend.
bool RandomNearHalfQuotient(std::mt19937_64& random, RandomCase& result) {
  const std::uint64_t divisor = random() | kOne | 1;
  std::uint64_t inverse = divisor;  // Newton's iteration for 1/d modulo 2^64
  for (int i = 0; i < 6; ++i) inverse *= 2 - divisor * inverse;
  const std::uint64_t below_half = divisor / 2;  // (d - 1) / 2
  const std::uint64_t remainders[] = {below_half - 1, below_half, below_half + 1, below_half + 2};
  const std::uint64_t remainder = remainders[random() % 4];
  const std::uint64_t quotient = (0 - remainder) * inverse;
  if ((quotient & kOne) == 0) return false;
  using U128 = fractal::float80_detail::U128;
  const U128 dividend = static_cast<U128>(quotient) * divisor + remainder;
  const auto a = static_cast<std::uint64_t>(dividend >> 64);
  if ((a & kOne) == 0) return false;
  result = {Operation::kDivide, Normal(a, 0), Normal(divisor, 0)};
  return true;
}

#ifndef FLOAT80_RANDOM_OPERANDS
#error "The build sets FLOAT80_RANDOM_OPERANDS, the number of random operands per operation."
#endif
constexpr int kRandomOperands = FLOAT80_RANDOM_OPERANDS;

class RandomOperandsTest : public testing::TestWithParam<Operation> {};

TEST_P(RandomOperandsTest, MatchTheCorrectlyRoundedResult) {
  std::mt19937_64 random(20261222 + static_cast<int>(GetParam()));
  int failures = 0;
  for (int i = 0; i < kRandomOperands && failures < 10; ++i) {
    const RandomCase c =
        i % 16 == 0 ? RandomTie(GetParam(), random) : RandomOperands(GetParam(), random);
    const testing::AssertionResult matches = MatchesReferences(c.operation, c.a, c.b);
    if (!matches) {
      ++failures;
      ADD_FAILURE() << matches.message() << " for operand pair " << i;
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Float80, RandomOperandsTest,
                         testing::Values(Operation::kAdd, Operation::kSubtract,
                                         Operation::kMultiply, Operation::kDivide),
                         [](const testing::TestParamInfo<Operation>& param) {
                           return std::string(TestName(param.param));
                         });

TEST(Float80ArithmeticTest, QuotientsWithRemaindersNextToHalfTheDivisorRoundCorrectly) {
  std::mt19937_64 random(12);
  int checked = 0;
  int failures = 0;
  while (checked < kRandomOperands / 20 && failures < 10) {
    RandomCase c{};
    if (!RandomNearHalfQuotient(random, c)) continue;
    ++checked;
    const testing::AssertionResult matches = MatchesReferences(c.operation, c.a, c.b);
    if (!matches) {
      ++failures;
      ADD_FAILURE() << matches.message() << " for " << std::hex << c.a.Significand() << " / "
                    << c.b.Significand();
    }
  }
}

}  // namespace

#endif
