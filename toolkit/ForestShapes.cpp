/*
 * Groups the node records of the bound grammar into numbered shapes, so that two records with
 * equal fragments below them share one number. ShapeTable::Build first finds the rule of each
 * record, then numbers shapes children first, and last fills the per-rule indexes: sites and links
 * by side, the local shape of each record and the root weights. Links searches what Build has
 * sorted, and Of hands out the entry of one rule. ActiveShapes is the entry point that picks or
 * rebuilds a cached table for the grammar now bound.
 */
#include "ForestShapes.h"

#include <algorithm>
#include <array>
#include <unordered_map>

#include "CodesFile.h"
#include "Probab.h"
#include "chart/Chart.h"
#include "chart/GrammarBinding.h"

namespace vartok {

// An unknown kind or rule yields the empty entry, so a caller can loop over its vectors without a
// test of its own.
const RuleShapes& ShapeTable::Of(int kind, int rule) const {
  if (kind < 1 || kind > 4 || rule < 0 || rule >= static_cast<int>(rules_[kind].size())) {
    return empty_;
  }
  return rules_[kind][rule];
}

// Binary search for the first link of the child rule, then a walk to the end of the equal run. The
// result is a half-open range, with both pointers equal when nothing matches. It points into the
// vector, so a later Build invalidates it.
std::pair<const ChildLink*, const ChildLink*> RuleShapes::Links(int side, int kind,
                                                                int rule) const {
  const std::vector<ChildLink>& v = links[side];
  int64_t key = ChildKey(kind, rule);
  auto lo = std::lower_bound(v.begin(), v.end(), key,
                             [](const ChildLink& l, int64_t k) { return l.child < k; });
  auto hi = lo;
  while (hi != v.end() && hi->child == key) ++hi;
  return {v.data() + (lo - v.begin()), v.data() + (hi - v.begin())};
}

void ShapeTable::Build() {
  const BoundGrammar* g = ActiveBinding();
  info_.clear();
  for (auto& r : rules_) r.clear();
  if (!g) return;
  const NodeRecord* records = g->Records();
  const ChildPlace* places = g->Places();
  const int64_t count = grammar.CodesSize;
  // The rule of every record.
  std::vector<int32_t> rule_of(count, -1);
  std::vector<int8_t> kind_of(count, 0);
  for (int kind = 1; kind <= 4; ++kind) {
    int size = 0;
    R_AppsPlace* slots = grammar.SlotsOf(kind, &size);
    rules_[kind].resize(size);
    for (int r = 0; r < size; ++r) {
      // Place is a byte offset, turned here into a record index. The records of a rule lie in one
      // run, roots first.
      int64_t first = slots[r].Place / kNodeRecordBytes;
      int64_t n = slots[r].RootsNum + slots[r].OthersNum;
      for (int64_t k = first; k < first + n && k < count; ++k) {
        rule_of[k] = r;
        kind_of[k] = static_cast<int8_t>(kind);
      }
    }
  }
  // Shapes bottom-up: a record's shape needs its children's; children have larger own
  // codes, so records are taken in decreasing own code (a stack would do as well).
  std::vector<int32_t> shape_of(count, -3);
  // Children enter the key by shape number, so comparing one level is enough to compare whole
  // fragments. This holds only because the children are numbered before their parent.
  struct Key {
    int32_t kind, rule, open, left, right;
    bool operator==(const Key&) const = default;
  };
  struct KeyHash {
    std::size_t operator()(const Key& k) const {
      uint64_t h = static_cast<uint32_t>(k.rule) * 0x9E3779B97F4A7C15ull;
      h ^= (static_cast<uint64_t>(static_cast<uint32_t>(k.left)) << 32 |
            static_cast<uint32_t>(k.right)) *
           0xC2B2AE3D27D4EB4Full;
      h ^= static_cast<uint64_t>(k.kind * 8 + k.open) * 0x165667B19E3779F9ull;
      return static_cast<std::size_t>(h ^ (h >> 29));
    }
  };
  std::unordered_map<Key, int32_t, KeyHash> ids;
  std::vector<int64_t> stack;
  auto child_shape = [&](int64_t k, int side) -> int32_t {
    // -1: a site or no child node (a word); -2: a child record that is not in the file.
    int open = records[k].open;
    bool site = open == 3 || open == side;
    if (site) return -1;
    if (kind_of[k] == kTermRule || (side == 2 && kind_of[k] != 2)) return -1;
    int32_t off = side == 1 ? places[k].left : places[k].right;
    if (off < 0) return -2;
    return shape_of[off / kNodeRecordBytes];
  };
  for (int64_t start = 0; start < count; ++start) {
    if (shape_of[start] != -3) continue;
    stack.push_back(start);
    // Depth first without recursion: a record stays on the stack until its children have shapes,
    // and is then looked at again and numbered.
    while (!stack.empty()) {
      int64_t k = stack.back();
      bool ready = true;
      for (int side = 1; side <= 2; ++side) {
        int open = records[k].open;
        if (open == 3 || open == side || kind_of[k] == kTermRule) continue;
        if (side == 2 && kind_of[k] != 2) continue;
        int32_t off = side == 1 ? places[k].left : places[k].right;
        if (off < 0) continue;
        int64_t c = off / kNodeRecordBytes;
        if (shape_of[c] == -3) {
          stack.push_back(c);
          ready = false;
        }
      }
      if (!ready) continue;
      stack.pop_back();
      // A record can be on the stack twice, for instance when it is both the left and the right
      // child of one node; the second copy is dropped here.
      if (shape_of[k] != -3) continue;
      Key key{kind_of[k], rule_of[k], records[k].open, child_shape(k, 1), child_shape(k, 2)};
      // The number offered is the current length of info_, and a new shape is appended below, so a
      // shape's number is also its index there.
      auto [at, is_new] = ids.try_emplace(key, static_cast<int32_t>(info_.size()));
      if (is_new) {
        ShapeInfo info{key.kind, key.rule, 0, static_cast<int8_t>(key.open), key.left, key.right};
        // A record that no rule claims still gets a shape, but enters no rule's list.
        if (key.rule >= 0 && key.kind >= 1) {
          RuleShapes& rs = rules_[key.kind][key.rule];
          info.local = static_cast<int32_t>(rs.shapes.size());
          rs.shapes.push_back(at->second);
          rs.root_weight.push_back(ZERO_PROB);
          rs.root_max.push_back(ZERO_PROB);
        }
        info_.push_back(info);
      }
      shape_of[k] = at->second;
    }
  }
  // Per rule: the shapes by what stands on each side.
  for (int kind = 1; kind <= 4; ++kind) {
    for (RuleShapes& rs : rules_[kind]) {
      rs.site_mask.assign(rs.shapes.size(), 0);
      for (int h = 0; h < static_cast<int>(rs.shapes.size()); ++h) {
        const ShapeInfo& info = info_[rs.shapes[h]];
        int sides = kind == 2 ? 2 : (kind == 1 ? 1 : 0);
        // With kind 2 and open 1, side 0 is a site and sets mask bit 1, while side 1 gets a link
        // to its child's shape. A side whose child is absent or missing (below negative) gets
        // neither.
        for (int side = 0; side < sides; ++side) {
          bool site = info.open == 3 || info.open == side + 1;
          int below = side == 0 ? info.left : info.right;
          if (site) {
            rs.sites[side].push_back(h);
            rs.site_mask[h] |= static_cast<uint8_t>(1 << side);
          } else if (below >= 0) {
            const ShapeInfo& ci = info_[below];
            rs.links[side].push_back({ChildKey(ci.kind, ci.rule), h, ci.local});
          }
        }
      }
      for (auto& v : rs.links) {
        // Links relies on this order. The stable sort also keeps the links of one child rule in
        // ascending order of the parent's local shape.
        std::stable_sort(v.begin(), v.end(),
                         [](const ChildLink& a, const ChildLink& b) { return a.child < b.child; });
      }
    }
  }
  // Per rule: the local shape of each record, and the root weights.
  for (int kind = 1; kind <= 4; ++kind) {
    int size = 0;
    R_AppsPlace* slots = grammar.SlotsOf(kind, &size);
    for (int r = 0; r < size; ++r) {
      RuleShapes& rs = rules_[kind][r];
      int64_t first = slots[r].Place / kNodeRecordBytes;
      int64_t n = slots[r].RootsNum + slots[r].OthersNum;
      rs.record_local.resize(n);
      for (int64_t k = 0; k < n; ++k) {
        // record_local counts from the rule's first record, not from the start of the file.
        int local = info_[shape_of[first + k]].local;
        rs.record_local[k] = local;
        if (k < slots[r].RootsNum) {
          double p = ProbOf(&records[first + k]);
          rs.root_weight[local] = SumProbs(rs.root_weight[local], p);
          int flag = 0;
          rs.root_max[local] = MaxProbs(rs.root_max[local], p, &flag);
        }
      }
    }
  }
}

// The reference stays good until its slot is given to another grammar. With use counts 5, 7 and 6
// and no match, the slot at 5 is rebuilt.
const ShapeTable& ActiveShapes() {
  // One table per grammar: a two-grammar model switches grammars twice a sentence, and
  // a table takes a pass over every node record to build.  Three slots (grammars 0..2),
  // the least recently used one rebuilt for a grammar bound anew.
  struct Slot {
    uint64_t id = 0;
    uint64_t used = 0;
    ShapeTable table;
  };
  static std::array<Slot, 3> slots;
  static uint64_t clock = 0;
  const BoundGrammar* g = ActiveBinding();
  uint64_t id = g ? g->id : 0;
  Slot* pick = &slots[0];
  for (Slot& s : slots) {
    // A slot with used 0 was never built. Without that test its initial id 0 would pass for the
    // table of "no grammar bound", which also has id 0.
    if (s.id == id && s.used) {
      pick = &s;
      break;
    }
    if (s.used < pick->used) pick = &s;
  }
  if (pick->id != id || !pick->used) {
    pick->table.Build();
    pick->id = id;
  }
  pick->used = ++clock;
  return pick->table;
}

}  // namespace vartok
