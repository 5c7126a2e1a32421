// Readable descriptions of syntactic tags, shown under the tag in the
// syntactic information window.
//
// Two fixed tables for a treebank tag set of part-of-speech tags and phrase
// labels: one for leaves (word-level tags), one for nodes with daughters
// (phrase labels), since a tag such as NP or PP means something else at each
// level. Tags are compared whole and case-sensitively.
#pragma once

namespace arbora {

struct Node;

// The description of `tag`: from the word-level table when `first_dtr` is null
// (the node is a leaf), otherwise from the phrase-level table; "Unknown
// label?!" for a tag in neither. The text is static.
const char* transl(const char* tag, const Node* first_dtr);

}  // namespace arbora
