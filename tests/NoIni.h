#pragma once
// An INI store that holds nothing: for tests of widgets that never save.

#include <string_view>

#include "runtime/Platform.h"

namespace teselas::testing {

class NoIni : public rt::IniStore, public rt::IniFile {
 public:
  rt::IniFile& open(std::string_view) override { return *this; }
  bool hasKey(std::string_view, std::string_view) override { return false; }
  double readNumber(std::string_view, std::string_view, double fallback) override { return fallback; }
  void writeNumber(std::string_view, std::string_view, double) override {}
};

}  // namespace teselas::testing
