// The locale named in WM_LOCALE_NAME: the one the environment asks for, as POSIX resolves
// LC_CTYPE from LC_ALL, LC_CTYPE and LANG.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <optional>
#include <string>

#include "platform/posix/environment_locale.h"

namespace {

// Keeps two states apart that the cases need: nullopt removes the variable, while an empty string
// leaves it set but empty. An existing value is overwritten.
void Set(const char* name, const std::optional<std::string>& value) {
  if (value) {
    setenv(name, value->c_str(), 1);
  } else {
    unsetenv(name);
  }
}

TEST(EnvironmentLocale, TakesTheFirstSetOfLcAllLcCtypeAndLang) {
  const struct {
    std::optional<std::string> lc_all;
    std::optional<std::string> lc_ctype;
    std::optional<std::string> lang;
    std::string locale;
  } cases[] = {
      {"de_DE.UTF-8", "fr_FR.UTF-8", "en_GB.UTF-8", "de_DE.UTF-8"},
      {std::nullopt, "fr_FR.UTF-8", "en_GB.UTF-8", "fr_FR.UTF-8"},
      {"", "", "en_GB.UTF-8", "en_GB.UTF-8"},
      {std::nullopt, std::nullopt, std::nullopt, "C"},
      {"", "", "", "C"},
  };
  // The environment belongs to the whole process and lasts from case to case, so each pass sets or
  // removes all three variables; otherwise a value from the case before could decide the result.
  for (const auto& c : cases) {
    Set("LC_ALL", c.lc_all);
    Set("LC_CTYPE", c.lc_ctype);
    Set("LANG", c.lang);
    EXPECT_EQ(platform::posix::EnvironmentLocale(), c.locale)
        << c.lc_all.value_or("(unset)") << " " << c.lc_ctype.value_or("(unset)") << " "
        << c.lang.value_or("(unset)");
  }
}

}  // namespace
