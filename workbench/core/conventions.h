// Reserved characters of the corpus format and of every tag the annotator types.
#pragma once

namespace arbora {

// Introduces the semantic tag after a syntactic tag ("NP|man(x)"). It may not
// occur in a syntactic tag.
inline constexpr char START_SEM_TAG = '|';

// Introduces the lexical item ("N/man"). It may occur neither in a syntactic
// nor in a semantic tag.
inline constexpr char START_LEX_TAG = '/';

}  // namespace arbora
