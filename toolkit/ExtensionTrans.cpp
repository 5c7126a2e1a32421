/*
 * Edits RPtr trees in place: it finds coordinations and picks their head child, moves dangling
 * punctuation up a level, and removes bracket tags and Z words. Children form a linked list, while
 * child_count and the 1-based head position head1 are stored beside it, so code that adds or
 * removes a cell must bring both back in line. MarkCoordinate and MakeCoordinatedPart share the
 * child test in IsCoordination, set the mark in coord and then call Do_CoordinatedHeadChs, which
 * leaves an unmarked node as it is. The messages take their tree number from the shared settings.
 */
#include "ExtensionTrans.h"

#include <cstdio>
#include <cstdlib>

#include "CorpusSpecific.h"
#include "LexicalizeGen.h"
#include "UnknownWords.h"

namespace vartok::heads {

const char* const CO_ORD_ARRAY[1] = {"con"};
const char* const CO_ORD_ARRAYII[3] = {"ZCM", "CC", "FW"};
const char* const PUNCT_ARRAY[3] = {"ZCM", "ZCL", "ZSCL"};
const char* const BRACKET_ARRAY[4] = {"ZLP", "ZRP", "ZLRB", "ZRRB"};

namespace {

bool Contains(std::string_view text, std::string_view part) {
  return text.find(part) != std::string_view::npos;
}

RPtr NodeOf(PList cell) {
  return ElemAs<RNode>(cell);
}

// The word under a POS-tag node ("" for any other node).
std::string WordUnder(RPtr node) {
  return node->pos_tag && node->children ? NodeOf(node->children)->label : std::string();
}

// The counters start at zero here because CheckChildren adds to whatever they hold. "NP con"
// passes that check but fails here, having a single conjunct.
bool IsCoordination(std::string_view label, PList list, int count) {
  int conjuncts = 0, conjunctions = 0;
  return CheckChildren(label, list, conjuncts, conjunctions, count) && conjuncts > 1 &&
         conjunctions > 0;
}

// Takes the cell out of the node's children (the cell is released); the position it had.
int Unlink(RPtr parent, PList cell) {
  int position = 1;
  // Walking the links instead of the cells lets the first child be removed like any other, with no
  // special case for parent->children.
  for (PList* link = &parent->children; *link; link = &(*link)->next, ++position) {
    if (*link == cell) {
      *link = cell->next;
      // This frees the list cell alone; the node it pointed to is left as it is, so a pointer to
      // that node remains usable.
      std::free(cell);
      parent->child_count = static_cast<uint16_t>(parent->child_count - 1);
      return position;
    }
  }
  return 0;
}

}  // namespace

int InCO_ORDINATION_ARRAY(std::string_view text) {
  return InThisArray(CO_ORD_ARRAY, 1, text);
}

int InCO_ORDINATION_ARRAYII(std::string_view text) {
  return InThisArray(CO_ORD_ARRAYII, 3, text);
}

int InPUNCT_ARRAY(std::string_view text) {
  return InThisArray(PUNCT_ARRAY, 3, text);
}

int ZQUOTE_OR_PRN(std::string_view text) {
  return Contains(text, "PRN") || Contains(text, "ZQUOTE") ? 1 : 0;
}

// On a stray child the counters keep what was added so far, so they are meaningful only after a
// result of 1. An empty list also gives 1, which is why IsCoordination tests the counters as well.
int CheckChildren(std::string_view category, PList list, int& conjuncts, int& conjunctions,
                  int count) {
  int checked = 0;
  for (PList cell = list; cell && checked < count; cell = cell->next, ++checked) {
    const std::string& label = NodeOf(cell)->label;
    if (InCO_ORDINATION_ARRAY(label)) {
      ++conjunctions;
    } else if (label == category) {
      ++conjuncts;
    } else {
      return 0;
    }
  }
  return 1;
}

int Q_MarkCoordinateNPVP(RPtr node) {
  return node->child_count > 2 && IsCoordination(node->label, node->children, node->child_count)
             ? 1
             : 0;
}

int Q_CoordinateXPRec(std::string_view label, PList list, int count) {
  return count > 2 && IsCoordination(label, list, count) ? 1 : 0;
}

int Q_MarkCoordinateBASE() {
  return 0;
}

int MarkCoordinate(RPtr node) {
  if (Contains(node->name, "-Z") || !Q_MarkCoordinateNPVP(node)) return 0;
  // The mark has to be set first, since Do_CoordinatedHeadChs returns at once while coord is 0.
  node->coord = 1;
  return Do_CoordinatedHeadChs(node);
}

int Do_CoordinatedHeadChs(RPtr node) {
  if (node->coord <= 0) return node->head1;
  const std::string base = ExtractBaseName(node->label);
  std::string first_base;
  int candidate = 0, position = 0;
  for (PList cell = node->children; cell; cell = cell->next) {
    const std::string child_base = ExtractBaseName(NodeOf(cell)->label);
    ++position;
    // Later matches overwrite earlier ones, so the last one wins: under an NP with mark 1, the
    // children NP con NP con NP set the candidate to 1, 3 and finally 5.
    if (node->coord == 1) {
      if (child_base == base) candidate = position;
    } else if (position == 1) {
      first_base = child_base;
    } else if (child_base == first_base) {
      candidate = position;
    }
  }
  // Without a match the candidate is still 0, and the old head stands with no message.
  if (candidate > 0 && candidate != node->head1) {
    std::fprintf(stderr,
                 "Warning: (COORD) in tree %d  Head child number of %s-%d was %d and has become "
                 "%d\n",
                 settings.Tnumber, node->name.c_str(), node->coord, node->head1, candidate);
    node->head1 = static_cast<int16_t>(candidate);
  }
  return node->head1;
}

void MakeCoordinatedPart(RPtr node) {
  if (Contains(node->name, "-Z")) return;
  const int n = node->child_count;
  PList before = nullptr;  // the cell before the sublist
  int start = 1;
  // The sublist always runs to the end of the children, so moving the start right shortens it.
  // With six children the starts 1, 2 and 3 are tried, for lengths 6, 5 and 4.
  for (PList cell = node->children; cell && n - start + 1 >= 4;
       before = cell, cell = cell->next, ++start) {
    const int length = n - start + 1;
    if (!IsCoordination(node->label, cell, length)) continue;
    if (start == 1) return;
    RPtr part = FillRPtr(cell, length, node->name, node->nonterminal);
    // The part takes the node's old level and the node goes one higher, because it now stands
    // above an extra layer.
    part->level = node->level;
    ++node->level;
    // The tail cells now belong to the part, so the node's list is cut here and ends in one new
    // cell that holds the part.
    before->next = CrPList(part);
    node->child_count = static_cast<uint16_t>(n - length + 1);
    // A head inside the tail is renumbered from the part's first child, and the node's own head
    // becomes the part. With six children split at 2, head 4 becomes 3 in the part and 2 in the
    // node.
    if (node->head1 >= start) {
      part->head1 = static_cast<int16_t>(node->head1 - start + 1);
      node->head1 = static_cast<int16_t>(node->child_count);
    }
    part->coord = 1;
    Do_CoordinatedHeadChs(part);
    std::fprintf(stderr, "ADDED COORD: %s in tree number %d\n", part->name.c_str(),
                 settings.Tnumber);
    return;
  }
}

int COORDINATED_PHRASE(RPtr node) {
  return node->coord > 0 ? 1 : 0;
}

int CC_Base_COORDINATED(RPtr node) {
  return node->coord == 2 && node->head1 == node->child_count ? 1 : 0;
}

std::string COORD_EXTENSION(RPtr) {
  return {};
}

void WriteCoord(RPtr node) {
  if (node->coord == 1) PRS("-KO");
  if (node->coord == 2) PRS("-KOB");
}

int CheckChildrenII(PList list, int count) {
  std::string first;
  bool has_cc = false, ends_etc = false;
  int position = 0;
  for (PList cell = list; cell && position < count; cell = cell->next) {
    RPtr child = NodeOf(cell);
    if (!child->pos_tag) return 0;
    const std::string& tag = child->label;
    // The position is advanced inside this expression, so from here on it is the 1-based place of
    // the current child.
    const bool last = ++position == count || !cell->next;
    if (position == 1) {
      if (InCO_ORDINATION_ARRAYII(tag)) return 0;
      first = tag;
    } else if (!InCO_ORDINATION_ARRAYII(tag)) {
      if (tag != first) return 0;
    } else if (Contains(tag, "CC")) {
      has_cc = true;
      int after = 0;
      // Counts the children left after the "CC" within the first `count`. For NN CC NN NN the "CC"
      // is at 2 and two children follow, so the list is rejected.
      for (PList rest = cell->next; rest && position + after < count; rest = rest->next) ++after;
      if (after > 1) return 0;
    } else if (WordUnder(child) == "etc_") {
      if (!last) return 0;
      ends_etc = true;
    } else if (!Contains(tag, "ZCM")) {
      return 0;
    }
  }
  return has_cc || ends_etc ? 1 : 0;
}

void EXT_NP_OR_VP(std::string_view label, std::string& out) {
  out = label;
}

// Works in two passes, ends first and then starts, and each pass takes at most one mark from a
// child. A child must have more than one child of its own to give one up, so raising never leaves
// it empty.
void RaisePunctHigh(RPtr node) {
  if (!node || !node->children || node->pos_tag || ZQUOTE_OR_PRN(node->name)) return;
  auto dangling = [](RPtr child) { return !ZQUOTE_OR_PRN(child->name) && child->child_count > 1; };
  auto punctuation = [](RPtr p) { return InPUNCT_ARRAY(p->label) && !ZQUOTE_OR_PRN(p->label); };
  // Final punctuation goes right after its constituent.
  int position = 0;
  for (PList cell = node->children; cell; cell = cell->next) {
    RPtr child = NodeOf(cell);
    ++position;
    if (!dangling(child)) continue;
    PList last_before = PL_Before_Last_Of(child->children);
    PList last = last_before->next;
    RPtr p = NodeOf(last);
    if (!punctuation(p)) continue;
    last_before->next = nullptr;
    // When the raised mark was itself the head, the child before it becomes the head.
    if (child->head1 == child->child_count)
      child->head1 = static_cast<int16_t>(child->child_count - 1);
    child->child_count = static_cast<uint16_t>(child->child_count - 1);
    last->next = cell->next;
    cell->next = last;
    node->child_count = static_cast<uint16_t>(node->child_count + 1);
    // The mark lands at position + 1, so only a head standing after the constituent moves: raising
    // from child 1 turns head 2 into 3, raising from child 2 leaves it at 2.
    if (position < node->head1) ++node->head1;
    std::fprintf(stderr, "Warning: raising from %s final %s in tree num %d\n", child->name.c_str(),
                 p->label.c_str(), settings.Tnumber);
    cell = last;  // the raised node is no constituent to look into
    ++position;
  }
  // Initial punctuation goes right before its constituent.
  position = 0;
  for (PList* link = &node->children; *link; link = &(*link)->next) {
    PList cell = *link;
    RPtr child = NodeOf(cell);
    ++position;
    if (!dangling(child)) continue;
    PList first = child->children;
    RPtr p = NodeOf(first);
    if (!punctuation(p)) continue;
    child->children = first->next;
    child->child_count = static_cast<uint16_t>(child->child_count - 1);
    // A head at 1 keeps its number, which now means the child that followed the raised mark.
    if (child->head1 > 1) --child->head1;
    first->next = cell;
    *link = first;
    node->child_count = static_cast<uint16_t>(node->child_count + 1);
    // The constituent moves one place on; so does the head when it is the constituent or
    // stands after it.
    if (position <= node->head1) ++node->head1;
    std::fprintf(stderr, "Warning: raising from %s start %s in tree num %d\n", child->name.c_str(),
                 p->label.c_str(), settings.Tnumber);
    link = &first->next;  // go on with the constituent itself, now one place on
    ++position;
  }
}

// Brackets are gathered during the walk and removed afterwards, so no list changes while it is
// being traversed. A later tag with the same label overwrites the earlier entry.
void CorrectUnmatchedZL(RPtr tree) {
  if (settings._REMOVE_DANGLING_ZLR != 1 || !tree) return;
  struct Found {
    RPtr node = nullptr;
    RPtr parent = nullptr;
  } found[4];
  MapOnRootsTopDownWP(
      tree,
      [&](RPtr node, RPtr parent) {
        if (!node->pos_tag) return;
        if (ZQUOTE_OR_PRN(WordUnder(node))) return;
        for (int i = 0; i < 4; ++i) {
          if (node->label == BRACKET_ARRAY[i]) found[i] = {node, parent};
        }
      },
      0);
  auto remove = [&](const Found& f) {
    std::fprintf(stderr, "Warning: removing ZLP/ZRP/ZLRB/ZRRB from tree number %d       %s\n",
                 settings.Tnumber - 1, f.node->label.c_str());
    if (!f.parent) Fatal(stderr, "Err: null list in tree\n\n");
    PList cell = f.parent->children;
    while (cell && cell->elem != f.node) cell = cell->next;
    if (!cell) {
      Fatal(stderr, "Err: no list in tree under %s in tree number %d (%s)\n\n",
            f.parent->label.c_str(), settings.Tnumber, f.node->label.c_str());
    }
    int position = Unlink(f.parent, cell);
    // A head at or after the removed place goes back by one; a head at 1 whose own cell is removed
    // becomes 0.
    if (f.parent->head1 >= position) --f.parent->head1;
  };
  for (int pair = 0; pair < 4; pair += 2) {
    if (found[pair].node && found[pair + 1].node) {
      remove(found[pair]);
      remove(found[pair + 1]);
    }
  }
}

void RemoveZSymbols(RPtr node) {
  if (!node) return;
  int position = 0;
  for (PList cell = node->children; cell;) {
    // Unlink frees the cell, so its successor must be read beforehand.
    PList next = cell->next;
    RPtr child = NodeOf(cell);
    ++position;
    const std::string word = WordUnder(child);
    if (child->pos_tag && InZARRAYIII(word)) {
      std::fprintf(stderr, "REM: removing postag %s with word %s from tree number %d\n",
                   child->label.c_str(), word.c_str(), settings.Tnumber);
      child->in_sentence = 0;
      Unlink(node, cell);
      if (node->head1 > position) {
        --node->head1;
      } else if (node->head1 == position) {
        node->head1 = 0;
      }
      // The next child slides into the freed place, so the position steps back: after position 2
      // is removed, the old third child is counted as 2.
      --position;
    }
    cell = next;
  }
}

}  // namespace vartok::heads
