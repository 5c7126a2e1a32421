// ModelNgrams: the word n-gram tables of a model folder, installed as the parser's
// GlobalNgram (TheNgramModule.h).
//
// The manifest key `grammar1.word-ngrams` names a file of the folder in ARPA text form
// (docs/model-folder.md); LoadModel installs it.  A folder without the key has no word
// n-grams, and the n-gram operations then leave the forest scores alone.
#pragma once

#include <string>

#include "ModelFolder.h"

namespace vartok::model {

inline constexpr const char* kWordNgramsKey = "grammar1.word-ngrams";

// Installs the tables the manifest names (nothing when it names none); false with a
// message naming the file when it cannot be read or is not in ARPA form.
bool InstallModelNgrams(const std::string& dir, const Manifest& manifest, std::string* error);

}  // namespace vartok::model
