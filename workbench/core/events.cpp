/*
 * Handles mouse and key input on a tree window: hit testing, selection, copying a semantic tag
 * between nodes, information pages, scrolling, and the tag editor and selectors. events is the
 * entry for canvas input; it sees to the window's own layout, has nodefind turn a click into a
 * node, and dispatches by button. nodefind leaves the part that was hit in window->hit_kind, which
 * displayinf reads afterwards, so the two must run in that order. A pending copy lives in the
 * global COPY_TO, and while it is set left and right clicks go to copy_to or missed instead of
 * selecting or opening menus.
 */
#include "core/events.h"

#include <algorithm>
#include <vector>

#include "core/batch.h"
#include "core/button.h"
#include "core/cats.h"
#include "core/conventions.h"
#include "core/misc.h"
#include "core/pipe.h"
#include "core/readtrees.h"
#include "core/showtrees.h"
#include "core/state.h"
#include "core/store.h"

namespace arbora {

// Empty when no copy is pending. While set, it names the node to receive a tag, that node's tree
// and the window concerned.
std::optional<CopyRequest> COPY_TO;

// A request that belongs to another window is left alone.
void cancel_copy_to(TreeWindow* window) {
  if (COPY_TO && COPY_TO->window == window) COPY_TO.reset();
}

namespace {

constexpr const char* UNLABELED = "(unlabeled)";

const char* or_unlabeled(const char* label) {
  return label ? label : UNLABELED;
}

bool has_tree(const TreeWindow* window) {
  return window->current >= 0 && window->current < state.amount;
}

// The node positions of the window's tree are its own.
void lay_out_for(TreeWindow* window) {
  // Coordinates are stored in the nodes themselves, so hit testing needs the last layout to be
  // this window's; a repaint is asked for when another window owns it.
  if (layout_owner() == window) return;
  screen().repaint(window);
  check_active_GUI(window);
}

}  // namespace

// ---- Canvas events ----------------------------------------------------------

void events(TreeWindow* window, const CanvasEvent& event) {
  if (event.release || !has_tree(window)) return;
  // While a batch run is active the canvas is busy: only Control-C counts.
  if (prolog.BATCH) {
    if (event.type == CanvasEvent::KEY && event.key == KEY_CONTROL_C)
      stop_batch(prolog.BATCH_TREE_GUI);
    return;
  }
  lay_out_for(window);

  if (event.type == CanvasEvent::BUTTON) {
    if (event.button != LEFT_BUTTON && event.button != MIDDLE_BUTTON &&
        event.button != RIGHT_BUTTON)
      return;
    // Asked only for mouse buttons, so scrolling and paging still work while the tree is in a
    // syntax editor.
    if (tree_disabled(window)) return;
    Node* node = nodefind(window, event.at);
    switch (event.button) {
      case LEFT_BUTTON:
        if (node && COPY_TO)
          copy_to(node, window);
        else if (node)
          select_down(node, window);
        else if (COPY_TO)
          missed(window);
        break;
      case MIDDLE_BUTTON:
        if (node) displayinf(window, node, event);
        break;
      case RIGHT_BUTTON:
        if (node && COPY_TO) {
          copy_to(node, window);
        } else if (node && node->selected) {
          window->subtree_menu_node = node;
          screen().open_menu(window, WindowMenu::SUBTREES);
        } else if (node) {
          window->tag_menu_node = node;
          screen().open_menu(window, WindowMenu::SEMANTIC_TAG);
        } else if (COPY_TO) {
          missed(window);
        } else {
          screen().open_menu(window, WindowMenu::PREFERENCES);
        }
        break;
    }
    return;
  }

  switch (event.key) {
    case KEY_R8_UP:
    case KEY_R14_DOWN:
    case KEY_R10_LEFT:
    case KEY_R12_RIGHT:
      adjust_view(event.key, window);
      break;
    case '+':
    case KEY_R9_PAGE_UP:
      if (state.amount > 1) next(window);
      break;
    case '-':
    case KEY_R15_PAGE_DOWN:
      if (state.amount > 1) previous(window);
      break;
    default:
      break;
  }
}

// Shows a message as well as answering, so call it once per user action and not as a silent query.
bool tree_disabled(TreeWindow* window) {
  if (!has_tree(window) || !current_tree(window).in_editor) return false;
  prompt(window,
         "A syntax editor is active on this tree,\ntherefore this tree's interactivity is "
         "disabled.",
         true);
  return true;
}

// ---- Hit test ---------------------------------------------------------------

Node* nodefind(TreeWindow* window, Point at) {
  if (!has_tree(window)) return nullptr;
  lay_out_for(window);
  int kind = 0;
  Node* node = find(window->current, at.x, at.y, window->font->string_height("H"), &kind, window);
  // A miss leaves the previous hit_kind in place, so the field is meaningful only after a non-null
  // result.
  if (node) window->hit_kind = kind;
  return node;
}

// Each level takes v pixels, and the remainder picks the row within it. With v = 60, h = 12 and g
// = 4, d = 130 gives level 2 and offset 10, the label row; d = 140 gives offset 20, which is above
// 12 but within 2 * 12 + 4 = 28, the semantic row; d = 155 gives offset 35 and no node.
Node* find(int tree, int x, int y, int h, int* kind, TreeWindow* window) {
  const int v = window->vertical_distance;
  const int g = window->label_gap;
  const int d = y + h - TOP_BASELINE;
  const int level = d / v;
  const int offset = d % v;
  Node* root = state.forest[static_cast<std::size_t>(tree)].root;
  if (level < 0 || !root) return nullptr;

  if (offset <= h) {
    if (Node* node = searchpos(SEARCH_LABEL, x, 0, level, root, window)) {
      *kind = node->lex_item ? TERM : NONTERM;
      return node;
    }
    // A leaf's word shares the label row of the next level down, so a click there is also tested
    // against the leaves one level up.
    if (level > 0)
      if (Node* node = searchpos(SEARCH_LEXICAL, x, 0, level - 1, root, window)) {
        *kind = LEX;
        return node;
      }
    return nullptr;
  }
  if (offset <= 2 * h + g) {
    if (Node* node = searchpos(SEARCH_LABEL, x, 0, level, root, window)) {
      *kind = SEM;
      return node;
    }
  }
  return nullptr;
}

namespace {

// Texts are centred on node->x, so the right edge mirrors the left: with x = 100 and left = 80 the
// span is 80 to 120. For labels the smaller left edge is used, so the wider of the two tags sets
// the span.
bool spans(const Node* node, int x, int mode) {
  int left;
  if (mode == SEARCH_LEXICAL) {
    if (!node->lex_item) return false;
    left = node->lex_x;
  } else {
    left = node->sem_tag ? std::min(node->syn_x, node->sem_x) : node->syn_x;
  }
  return left <= x && x <= 2 * node->x - left;
}

}  // namespace

// Goes down from the given sister list and tests spans only on the level asked for. depth counts
// the levels passed, so the outer call starts at 0 with the root.
Node* searchpos(int mode, int x, int depth, int level, Node* node, const TreeWindow* window) {
  // The sisters as the layout places them: with punctuation hidden, a daughter
  // list ends before its first punctuation sister after the first.
  std::vector<Node*> sisters;
  for (Node* n = node; n; n = n->next_sister) {
    if (n != node && !window->punctuation_shown && punctuation(n->syn_tag)) break;
    sisters.push_back(n);
  }
  // Going from the right means that where two spans overlap, the right-hand sister wins.
  for (auto it = sisters.rbegin(); it != sisters.rend(); ++it) {
    Node* n = *it;
    if (depth == level) {
      if (spans(n, x, mode)) return n;
    } else if (n->first_dtr) {
      if (Node* found = searchpos(mode, x, depth + 1, level, n->first_dtr, window)) return found;
    }
  }
  return nullptr;
}

// ---- Selection --------------------------------------------------------------

int do_select(Node* node) {
  node->selected = true;
  return 1;
}

int do_unselect(Node* node) {
  node->selected = false;
  return 1;
}

// The state of the daughters is read from the first one alone. Under an unselected mother,
// repeated clicks on a node with daughters select it alone, then together with its daughters, then
// clear both; a leaf just switches on and off.
void select_down(Node* node, TreeWindow* window) {
  Node* mother = node->parent;
  const bool mother_selected = mother && mother->selected;
  Node* first = node->first_dtr;
  if (!node->selected) {
    if (mother_selected) {
      // The call starts from the mother's first daughter, not from the clicked node, so the click
      // acts on the sisters as a group.
      do_with(mother->first_dtr, do_select);
    } else {
      node->selected = true;
      if (first) do_with(first, do_unselect);
    }
  } else if (!mother_selected) {
    if (!first || first->selected) {
      node->selected = false;
      if (first) do_with(first, do_unselect);
    } else {
      do_with(first, do_select);
    }
  } else if (!first || !first->selected) {
    do_with(mother->first_dtr, do_unselect);
  } else {
    // The node itself stays selected as part of its mother's selection; only what lies below it is
    // given up.
    do_with(first, do_unselect);
  }
  screen().repaint(window);
}

// ---- Copying an annotation --------------------------------------------------

void copy_to(Node* source, TreeWindow* window) {
  if (!COPY_TO) return;
  Notice notice;
  notice.window = window;
  notice.text = std::string(or_unlabeled(source->sem_tag)) + "\nCopy this annotation?";
  notice.buttons = {"Yes", "No", "Cancel"};
  notice.beep = false;
  const int answer = screen().ask(notice);
  if (answer == 1 || !COPY_TO) return;  // "No": the request stays
  // COPY_TO was tested again after the question because other code can clear the global meanwhile;
  // working on a copy keeps the request usable if a call below clears it too.
  const CopyRequest request = *COPY_TO;
  if (answer == 0) {
    if (source == request.target) {
      prompt_at_node(source, "Interesting choice!", window, true);
    } else {
      // This must be the state of the tree that receives the tag, not of the tree clicked in, and
      // must be set before new_label.
      state.TREE_CHECKED = state.forest[static_cast<std::size_t>(request.tree)].checked;
      new_label(request.target, source->sem_tag, nullptr);
      show_nr(request.tree, request.window);
    }
  }
  screen().show_foot(request.window, "");
  COPY_TO.reset();
}

void missed(TreeWindow* window) {
  Notice notice;
  notice.window = window;
  notice.text = "You missed!";
  notice.buttons = {"Try again", "Cancel"};
  // Button 1 is Cancel here, whereas in copy_to it is No and keeps the request.
  if (screen().ask(notice) == 1 && COPY_TO) {
    screen().show_foot(COPY_TO->window, "");
    COPY_TO.reset();
  }
}

// ---- Information windows ----------------------------------------------------

int more_info(const std::string& text, TreeWindow* window, Point at, const Node* node) {
  Notice notice;
  notice.window = window;
  notice.at = at;
  notice.node = node;
  notice.text = text + "\n...";
  notice.buttons = {"More..", "Ok"};
  notice.beep = false;
  return screen().ask(notice) == 0 ? 1 : 0;
}

namespace {

// An information text under construction, shown a page at a time.
class InfoText {
 public:
  InfoText(TreeWindow* window, Point at, const Node* node)
      : window_(window), at_(at), node_(node) {}

  std::string text;

  // Shows the text so far with "More.."; false when the annotator chose
  // "Ok", which ends the display. The text then starts empty.
  bool page() {
    if (!more_info(text, window_, at_, node_)) return false;
    text.clear();
    return true;
  }

  // Appends an item of a list wrapped at 60 characters of items per line
  // (separators not counted); the 7th wrap shows a page instead.
  bool item(const std::string& s) {
    // With 50 characters on the line a 12-character item would make 62, so it starts a new line
    // and the count restarts at 12.
    if (line_ + s.size() > 60) {
      if (++wraps_ == 7) {
        if (!page()) return false;
        wraps_ = 0;
      } else {
        text += '\n';
      }
      line_ = s.size();
    } else {
      line_ += s.size();
    }
    text += s;
    return true;
  }

 private:
  TreeWindow* window_;
  Point at_;
  const Node* node_;
  std::size_t line_ = 0;
  int wraps_ = 0;
};

// A whole of 0 gives 0.0 instead of a division by zero; 3 of 8 gives 37.5.
double percent(int part, int whole) {
  return whole ? 100.0 * part / whole : 0.0;
}

// Each builder leaves the final page in info.text; false when the display
// ended at an intermediate page.
bool create_syn_info(InfoText& info, const Node* node, int kind) {
  const LabelEntry* entry = search(node->syn_tag, kind, true);
  std::string& t = info.text;
  t = format("Syntactic Tag: %s\n(%s)", node->syn_tag, transl(node->syn_tag, node->first_dtr));
  t += format("\n\nNumber of occurrences: %u", static_cast<unsigned>(entry->count));
  t += format("\n\n%.1f%% is annotated", percent(entry->checked_count, entry->count));
  if (!entry->links || entry->links->checked_count == 0) {
    t += "No checked occurrences";
    return true;
  }
  t += "\n\nOccurs with the following semantic tags:\n";
  // Stops at the first link without checked occurrences, which counts on the list having its
  // checked links in front.
  for (const LabelLink* l = entry->links; l && l->checked_count != 0; l = l->next) {
    const char* sem = l->other->label;
    std::string item = sem ? format(" %s : %d", sem, l->checked_count)
                           : format("%s : %d", UNLABELED, l->checked_count);
    if (!info.item(item)) return false;
    if (l->next) info.text += ",    ";
  }
  return true;
}

bool create_sem_info(InfoText& info, const Node* node) {
  const LabelEntry* entry = search(node->sem_tag, SEM, true);
  std::string& t = info.text;
  if (entry->checked_count == 0) {
    t = "\n\nUnchecked semantic tag.";
    return true;
  }
  t = format("Semantic tag: %s", or_unlabeled(node->sem_tag));
  t += format("\n\nNumber of occurrences: %d", entry->checked_count);
  if (entry->links) {
    t += "\n\nOccurs with the following syntactic tags:\n";
    for (const LabelLink* l = entry->links; l && l->checked_count > 0; l = l->next) {
      if (!info.item(format("%s : %d", l->other->label, l->checked_count))) return false;
      if (l->next) info.text += ",   ";
    }
  }
  return true;
}

bool create_lex_info(InfoText& info, const Node* node) {
  const LexEntry* word = searchlex(node->lex_item, true);
  std::string& t = info.text;
  if (!word->lexlinks || word->lexlinks->checked_count == 0) {
    t = "No checked annotations";
    return true;
  }
  t = format("\nWord: %s\n\nNumber of occurrences: %d", word->word, word->count);
  t += format("\n\n%.1f%% is annotated", percent(word->checked_count, word->count));
  t += "\n\nOccurs with the following tags:";
  int lines = 0;
  for (const LexLink* l = word->lexlinks; l; l = l->next) {
    if (l->checked_count <= 0) continue;
    info.text += format("\nSyntactic %s, Semantic %s : %d", l->syn->label,
                        or_unlabeled(l->sem->label), l->checked_count);
    if (++lines == 7) {
      if (!info.page()) return false;
      lines = 0;
    }
  }
  return true;
}

// The parent contexts of the node's tag pair: those of its lexical link when
// its word was hit, else those of the link from its syntactic entry to its
// semantic entry.
const ParentEntry* parent_contexts(const Node* node, int hit_kind) {
  const LabelEntry* sem = search(node->sem_tag, SEM, true);
  if (hit_kind == LEX && node->lex_item) {
    LabelEntry* syn = search(node->syn_tag, TERM, true);
    const LexLink* l =
        search_lexlink(searchlex(node->lex_item, true), syn, const_cast<LabelEntry*>(sem));
    return l ? l->parents : nullptr;
  }
  LabelEntry* syn = search(node->syn_tag, node->lex_item ? TERM : NONTERM, true);
  const LabelLink* l = search_link(syn, const_cast<LabelEntry*>(sem));
  return l ? l->parents : nullptr;
}

bool create_parent_info(InfoText& info, const Node* node, int hit_kind) {
  const ParentEntry* p = parent_contexts(node, hit_kind);
  std::string& t = info.text;
  if (!p || p->checked_count == 0) {
    t = node->parent ? "Unchecked node" : "Root node";
    return true;
  }
  t = "This type of node occurs with the following (checked) parents:";
  int lines = 0;
  for (; p; p = p->next) {
    if (p->checked_count <= 0) continue;
    info.text += format("\n\nSyntactic: %s, Semantic: %s\nDaughter nr.: %d of %d, Amount: %d",
                        p->parent_syn->label, or_unlabeled(p->parent_sem->label), p->dtr_nr,
                        p->nr_of_dtrs, p->checked_count);
    // The sum runs 3, 6, 9, so a page falls after the third entry, and only if a checked one
    // directly follows, so that the last page is not left empty.
    lines += 3;
    if (lines > 6 && p->next && p->next->checked_count > 0) {
      if (!info.page()) return false;
      lines = 0;
    }
  }
  return true;
}

}  // namespace

// Control asks for the parents whatever part was hit; otherwise hit_kind picks the builder. A
// builder that returns false has already shown its pages, so no closing prompt follows.
void displayinf(TreeWindow* window, Node* node, const CanvasEvent& event) {
  InfoText info(window, event.at, node);
  bool shown;
  if (event.control) {
    shown = create_parent_info(info, node, window->hit_kind);
    if (shown && info.text.empty()) return;
  } else {
    switch (window->hit_kind) {
      case NONTERM:
      case TERM:
        shown = create_syn_info(info, node, window->hit_kind);
        break;
      case SEM:
        shown = create_sem_info(info, node);
        break;
      case LEX:
        shown = create_lex_info(info, node);
        break;
      default:
        return;
    }
  }
  if (shown) prompt_at_node(node, info.text, window, true);
}

// ---- Keys -------------------------------------------------------------------

void adjust_view(int key, TreeWindow* window) {
  // The view moves 16 pixels at a time and stops at the edges. For a drawing 500 wide in a view
  // 300 wide the limit is 200: from 190 a step right ends at 200, and the next one returns before
  // set_view. A drawing smaller than the view has a limit below 0, so at offset 0 it does not
  // move.
  View v = screen().view(window);
  int x = v.x;
  int y = v.y;
  switch (key) {
    case KEY_R10_LEFT:
      if (x <= 0) return;
      x = std::max(0, x - 16);
      break;
    case KEY_R8_UP:
      if (y <= 0) return;
      y = std::max(0, y - 16);
      break;
    case KEY_R12_RIGHT: {
      const int most = v.drawing_width - v.width;
      if (x >= most) return;
      x = std::min(most, x + 16);
      break;
    }
    case KEY_R14_DOWN: {
      const int most = v.drawing_height - v.height;
      if (y >= most) return;
      y = std::min(most, y + 16);
      break;
    }
    default:
      return;
  }
  screen().set_view(window, x, y);
}

// ---- The tag editor ---------------------------------------------------------

void set_tag(TreeWindow* window, const std::string& text) {
  TagEditor& editor = window->tag_editor;
  // Hidden before any check, so the editor closes on every path, refusals included.
  screen().hide_frame(window, FrameKind::TAG_EDITOR);
  Node* node = editor.node;
  if (!node || editor.tree < 0 || editor.tree >= state.amount) return;
  // A missing tag counts as empty text, so leaving the field blank on an untagged node changes
  // nothing.
  if (text == (node->sem_tag ? node->sem_tag : "")) return;
  if (text.find(START_LEX_TAG) != std::string::npos) {
    prompt_at_node(node,
                   format("You cannot use '%c' in a semantic tag; it is\n\x1b\n "
                          "\t\t\t\tdefined as START_LEX_TAG in conventions.h",
                          START_LEX_TAG),
                   window, false);
    return;
  }
  if (!readable_label(text, START_SEM_TAG)) {
    prompt_at_node(node, UNREADABLE_SEM_TAG, window, false);
    return;
  }
  // The node's tree decides the checked counts, whatever the window shows now.
  state.TREE_CHECKED = state.forest[static_cast<std::size_t>(editor.tree)].checked;
  new_label(node, text.c_str(), window);
}

// ---- The annotation selectors -----------------------------------------------

Selector& selector_of(TreeWindow* window, FrameKind selector) {
  return selector == FrameKind::LEXICAL_SELECTOR ? window->lexical_selector
                                                 : window->category_selector;
}

// A key equal to the remembered one is swallowed and forgotten, so of three calls in a row with
// the same arrow the first and third move the selection. Return is not remembered here, so it acts
// on repeated calls.
void selector_background(TreeWindow* window, FrameKind which, int key) {
  Selector& s = selector_of(window, which);
  if (key == s.remembered_key) {
    s.remembered_key = 0;
    return;
  }
  if (key != KEY_RETURN) s.remembered_key = key;
  // Signed, because rows - 1 below must be -1 for an empty list; the unsigned size would wrap to a
  // huge value.
  const int rows = static_cast<int>(s.rows.size());
  switch (key) {
    case KEY_RETURN:
      select_tag(window, which);
      break;
    case KEY_ESCAPE:
      screen().hide_frame(window, which);
      break;
    case KEY_R8_UP:
    case '8':
      if (s.selected > 0 && s.selected < rows) --s.selected;
      break;
    case KEY_R14_DOWN:
    case '2':
      if (s.selected >= 0 && s.selected < rows - 1) ++s.selected;
      break;
    default:
      break;
  }
}

}  // namespace arbora
