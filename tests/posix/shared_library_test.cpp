// A library loaded at run time: its functions found by name into pointers of their declared
// type and called; a missing library or function reported, not crashed on.
#include "platform/posix/shared_library.h"

#include <gtest/gtest.h>

namespace {

using platform::posix::SharedLibrary;

TEST(SharedLibrary, FindsTypedFunctionsAndSaysWhatIsMissing) {
  const SharedLibrary libm("libm.so.6");
  ASSERT_TRUE(libm.IsOpen()) << libm.Failure();
  EXPECT_EQ(libm.Failure(), "");
  double (*hypotenuse)(double, double) = nullptr;
  ASSERT_TRUE(libm.Find("hypot", hypotenuse));
  EXPECT_EQ(hypotenuse(3.0, 4.0), 5.0);
  // A pointer set before: Find leaves none behind.
  int (*missing)() = +[] { return 1; };
  EXPECT_FALSE(libm.Find("no_such_function_in_libm", missing));
  EXPECT_EQ(missing, nullptr);

  const SharedLibrary absent("libpentagon-fractal-absent.so.0");
  EXPECT_FALSE(absent.IsOpen());
  EXPECT_TRUE(absent.Failure().starts_with("cannot load libpentagon-fractal-absent.so.0: "))
      << absent.Failure();
  double (*none)(double, double) = hypotenuse;
  EXPECT_FALSE(absent.Find("hypot", none));
  EXPECT_EQ(none, nullptr);
}

}  // namespace
