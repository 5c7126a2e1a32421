/*
 * Resolves the manifest's word n-gram entry against the model folder and loads it; no entry counts
 * as success.
 */
#include "ModelNgrams.h"

#include <filesystem>

#include "TheNgramModule.h"

namespace vartok::model {

bool InstallModelNgrams(const std::string& dir, const Manifest& manifest, std::string* error) {
  std::string file = manifest.Get(kWordNgramsKey);
  if (file.empty()) return true;
  return LoadNgramFile((std::filesystem::path(dir) / file).string(), error);
}

}  // namespace vartok::model
