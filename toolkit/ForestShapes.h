// ForestShapes: the node records of the active grammar grouped by the shape of the
// fragment below them, so that the derivation forest can be computed once per shape.
//
// The inside probability and the MPD of a node record over an item depend only on the
// fragment of its subtree below the node (the node's rule, which children are
// substitution sites, and recursively the fragments below the children that are not),
// except that a root record carries its subtree's probability on top.  Deep grammars have
// many records per rule (tens of thousands at depth 3) but far fewer distinct lower
// fragments, so DERFOREST computes per shape: a shape's inside is the sum over the
// child items of the children's shape insides (a substitution site takes the sum of the
// child item's root records, which is sum over its shapes of W(shape) x inside), and a
// root record's inside is P(subtree) x its shape's inside.  W(shape) is the sum of the
// probabilities of the root records with that shape, M(shape) their maximum.
//
// Outside probabilities aggregate the same way: the outside mass of a shape is the sum
// over its records of (root: P(subtree)) x the record's outside, every record of a shape
// has the same child shapes and sibling insides, so the mass passes down shape by shape,
// and an item's inside x outside is the sum over its shapes of inside x outside mass.
//
// The table is built for the active grammar on first use (walking every record's child
// places once) and kept while that grammar stays bound.
#pragma once

#include <cstdint>
#include <vector>

namespace vartok {

struct ShapeInfo {
  int32_t kind;   // rule kind of the node's rule
  int32_t rule;   // rule number
  int32_t local;  // index among the rule's shapes
  int8_t open;    // open-children code
  int32_t left;   // shape of the left child node, -1 site or none, -2 a child record missing
  int32_t right;
};

// A shape whose child node on one side is not a substitution site: the child's rule (as
// ChildKey) and the child's shape there.
struct ChildLink {
  int64_t child;        // ChildKey(kind, rule) of the child's rule
  int32_t shape;        // local index of the parent's shape
  int32_t child_local;  // local index of the child's shape in the child's rule
};
inline int64_t ChildKey(int kind, int rule) {
  return static_cast<int64_t>(kind) << 32 | static_cast<uint32_t>(rule);
}

struct RuleShapes {
  std::vector<int32_t> shapes;        // global shape ids, by local index
  std::vector<double> root_weight;    // log10 W: sum of P(s) of the root records (zero value: none)
  std::vector<double> root_max;       // log10 M: the largest P(s) of those
  std::vector<int32_t> record_local;  // per node record of the rule (roots, then others)
  // By side (0 left, 1 right): the shapes with a substitution site there, and the links
  // of the others sorted by child rule (Links gives those of one child rule).
  std::vector<int32_t> sites[2];
  std::vector<uint8_t> site_mask;  // per shape: 1 the left side is a site, 2 the right
  std::vector<ChildLink> links[2];
  std::pair<const ChildLink*, const ChildLink*> Links(int side, int kind, int rule) const;
};

class ShapeTable {
 public:
  const ShapeInfo& Info(int shape) const { return info_[shape]; }
  // The shapes of rule `rule` of `kind` (empty for a rule without records).
  const RuleShapes& Of(int kind, int rule) const;
  std::size_t size() const { return info_.size(); }

  void Build();  // from the active grammar

 private:
  std::vector<ShapeInfo> info_;
  std::vector<RuleShapes> rules_[5];  // by kind 1..4
  RuleShapes empty_;
};

// The table of the active grammar (built on first use after the grammar was bound;
// the tables of the last three grammars used are kept).
const ShapeTable& ActiveShapes();

}  // namespace vartok
