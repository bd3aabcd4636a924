#pragma once

#include <SimpleIni.h>

#include <filesystem>
#include <string>

#include "runtime/Assets.h"

namespace rt {

// Loads the text of an INI file that comes with the assets into ini, read the one way all of them
// are: UTF-8, one value a key, each on its line. Throws AssetError naming the file when it cannot.
inline void loadAssetIni(CSimpleIniA& ini, const std::string& text, const std::filesystem::path& file) {
  ini.SetUnicode(true);
  ini.SetMultiKey(false);
  ini.SetMultiLine(false);
  if (ini.LoadData(text) < 0) throw AssetError("cannot read " + file.string());
}

}  // namespace rt
