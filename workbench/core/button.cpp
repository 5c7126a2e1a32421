/*
 * Carries out button presses on a tree window: the handlers check what they need, then change the
 * global state or the window through the tree, label and screen helpers. A search runs from
 * search_node: cannot_replace vets the replacement text, init_adresses turns the window's fields
 * into keys, and is_in_tree yields hits one by one for the prompts and replace to handle. Code
 * that changes labels first sets state.TREE_CHECKED to the flag of the tree concerned, so that the
 * global agrees with the tree being edited. Answers are button indices, so the order of the button
 * texts is part of the logic.
 */
#include "core/button.h"

#include <sys/stat.h>

#include <cerrno>
#include <ctime>
#include <cstdio>

#include "core/conventions.h"
#include "core/decndef.h"
#include "core/events.h"
#include "core/misc.h"
#include "core/readtrees.h"
#include "core/screen.h"
#include "core/showtrees.h"
#include "core/state.h"
#include "core/store.h"
#include "core/views.h"
#include "core/writetrees.h"

namespace arbora {

bool qt() {
  if (state.MODIFIED == 0) return true;
  Notice notice;
  notice.text = "There are unsaved edits,\nare you sure you want to quit?";
  notice.buttons = {"No, cancel that", "Yes"};
  // The answer is the index of the chosen button, so 1 is "Yes"; any other value keeps the
  // workbench running.
  return screen().ask(notice) == 1;
}

void next(TreeWindow* window) {
  // With an empty corpus amount - 1 is -1, so a current of 0 fails the test and nothing is shown.
  if (window->current < state.amount - 1) show_nr(window->current + 1, window);
}

void previous(TreeWindow* window) {
  if (window->current > 0) show_nr(window->current - 1, window);
}

void current_proc(TreeWindow* window, int v) {
  // The slider counts from 1 and the forest from 0: in a corpus of 3 trees v = 3 shows tree 2,
  // while 0 and 4 do nothing.
  if (v >= 1 && v <= state.amount) show_nr(v - 1, window);
}

void checked(TreeWindow* window, bool value) {
  CorpusTree& tree = current_tree(window);
  // The walk below shifts counts for the nodes of the tree, so running it without a change of the
  // flag would shift them twice.
  if (tree.checked == value) return;
  tree.checked = value;
  // The walk gets no argument that tells its direction; both flags hold the new value before it
  // starts.
  state.TREE_CHECKED = value;
  do_with(tree.root, adjust_checked_amount);
}

std::string backup_name(const std::string& corpus) {
  return corpus + ".bak";
}

namespace {

// True when a is strictly after b. Seconds decide and nanoseconds break a tie: (5, 200) is later
// than (5, 100). Equal times are not later, so save accepts a file whose time is exactly the
// recorded one.
bool later(const struct timespec& a, const struct timespec& b) {
  return a.tv_sec > b.tv_sec || (a.tv_sec == b.tv_sec && a.tv_nsec > b.tv_nsec);
}

// Copies the file `from` to `to`, replacing `to` only once the copy is complete.
void copy_whole(const std::string& from, const std::string& to) {
  std::FILE* in = std::fopen(from.c_str(), "rb");
  // An unreadable source ends here, before a SafeFile exists for the target, so an earlier backup
  // is left alone.
  if (!in) return;
  SafeFile out(to);
  if (out.open()) {
    char buffer[1 << 16];
    std::size_t n;
    while ((n = std::fread(buffer, 1, sizeof buffer, in)) > 0) std::fwrite(buffer, 1, n, out.stream());
    // fread returns 0 both at the end of the file and on an error, so ferror is what tells a full
    // read from a broken one.
    if (!std::ferror(in)) out.commit();
  }
  std::fclose(in);
}

// Tells the user something that needs no decision, so the answer is dropped. Buttons and beep keep
// the defaults of Notice: a single "Ok", with a beep.
void notice_at(TreeWindow* window, const std::string& text) {
  Notice notice;
  notice.window = window;
  notice.text = text;
  screen().ask(notice);
}

}  // namespace

// The order of the steps matters: the time check comes first so that a refusal leaves the disk
// untouched, the previous backup included, and the backup is copied before write_corpus_file
// replaces the content it is meant to keep.
bool save(TreeWindow* window) {
  const std::string& name = state.CORPUS;
  struct stat st;
  // When stat fails, for instance because the corpus file does not exist yet, there is nothing to
  // compare or back up and the write is tried at once.
  if (stat(name.c_str(), &st) == 0) {
    if (later(st.st_mtim, state.CORPUS_MOD_TIME)) {
      notice_at(window, format("Refuse to save to %s:\nFile on disk is newer.", name.c_str()));
      return false;
    }
    // The backup is a copy made with file-system calls (the name never passes
    // through a shell) through SafeFile, so that it is whole even when the save
    // is killed halfway; a failing copy is not reported.
    copy_whole(name, backup_name(name));
  }
  if (!write_corpus_file(name, WriteFormat::VERU).ok) {
    notice_at(window, format("Cannot write to:\n%s", name.c_str()));
    return false;
  }
  screen().show_foot(window, format("%s saved", name.c_str()));
  // Reached only after a successful write. After a refusal or a failure the edits must still count
  // as unsaved, or qt would let the user leave without asking.
  saved_state_reset();
  return true;
}

// Slider 0 is the vertical distance minus an offset for the font scale, and slider 3 the thickness
// plus 1. At the default scale, whose offset is 33, a distance of 43 gives 10 and a thickness of 3
// gives 4. set_sizes applies the inverse, so the two have to change together.
SizeSliders size_sliders(const TreeWindow* window) {
  auto scale = static_cast<std::size_t>(window->font_scale);
  return {window->vertical_distance - VERTICAL_OFFSETS[scale], window->sister_distance,
          window->label_distance, window->line_thickness + 1};
}

void set_sizes(TreeWindow* window, const SizeSliders& sliders) {
  auto scale = static_cast<std::size_t>(window->font_scale);
  SizeSet set{sliders[0] + VERTICAL_OFFSETS[scale], sliders[1], sliders[2], sliders[3] - 1};
  // The set is stored twice: under its scale, so that it comes back when the window returns to
  // that scale, and in the current fields, which size_sliders reads. The repaint comes last so
  // that it finds the new values.
  window->sizes[scale] = set;
  window->vertical_distance = set.vertical_distance;
  window->sister_distance = set.sister_distance;
  window->label_distance = set.label_distance;
  window->line_thickness = set.line_thickness;
  screen().repaint(window);
}

// Computes values without touching the window, which keeps its sizes until the result is passed to
// set_sizes.
SizeSliders reset_sizes(const TreeWindow* window) {
  auto scale = static_cast<std::size_t>(window->font_scale);
  const SizeSet& set = INITIAL_SIZES[scale];
  return {set.vertical_distance - VERTICAL_OFFSETS[scale], set.sister_distance, set.label_distance,
          set.line_thickness + 1};
}

// ---- The annotation selectors ----------------------------------------------

void select_tag(TreeWindow* window, FrameKind which) {
  Selector& s = selector_of(window, which);
  // Hidden before the checks, so that the frame also closes when there is no node to label.
  screen().hide_frame(window, which);
  if (!s.node || s.tree < 0 || s.tree >= state.amount) return;
  // Null stands for removing the tag. It stays null when the selected index lies outside the rows,
  // and "(unlabeled)" is turned back into null so that this text never becomes a tag itself.
  const std::string* chosen = nullptr;
  if (s.selected >= 0 && s.selected < static_cast<int>(s.rows.size()))
    chosen = &s.rows[static_cast<std::size_t>(s.selected)];
  if (chosen && *chosen == "(unlabeled)") chosen = nullptr;
  if (window->current != s.tree) show_nr(s.tree, window);
  // Has to be the flag of the tree that holds s.node, since a changed tag shifts counts that are
  // kept separately for checked trees.
  state.TREE_CHECKED = state.forest[static_cast<std::size_t>(s.tree)].checked;
  new_label(s.node, chosen ? chosen->c_str() : nullptr, window);
}

void where(TreeWindow* window, FrameKind which) {
  const Selector& s = selector_of(window, which);
  if (!s.node) return;
  SearchFields& f = window->search;
  // One of the two node keys is filled and the other cleared, so that a key left from an earlier
  // search cannot narrow this one.
  if (which == FrameKind::LEXICAL_SELECTOR) {
    f.lexical = s.node->lex_item ? s.node->lex_item : "";
    f.syntactic.clear();
  } else {
    f.syntactic = s.node->syn_tag ? s.node->syn_tag : "";
    f.lexical.clear();
  }
  f.semantic.clear();
  // The semantic key was cleared above, so an empty list leaves it empty. An invalid selection
  // falls back to the first row: with 3 rows, both -1 and 3 give row 0.
  if (!s.rows.empty()) {
    const int row =
        s.selected >= 0 && s.selected < static_cast<int>(s.rows.size()) ? s.selected : 0;
    f.semantic = s.rows[static_cast<std::size_t>(row)];
  }
  screen().show_frame(window, FrameKind::SEARCH_BOX,
                      which == FrameKind::LEXICAL_SELECTOR ? FramePlace::AT_LEXICAL_WHERE
                                                           : FramePlace::AT_CATEGORY_WHERE);
}

// ---- Search and replace ------------------------------------------------------

void search_win(TreeWindow* window) {
  screen().show_frame(window, FrameKind::SEARCH_BOX, FramePlace::AT_SEARCH_BUTTON);
}

namespace {

// Positions in SearchKeys::text and key, and so in the array handed to is_in_tree; the order
// cannot be changed here alone.
enum KeyIndex { SYN_KEY = 0, SEM_KEY = 1, LEX_KEY = 2 };

// Shared by the three questions at a hit. The notice is tied to the node and does not beep; `keys`
// maps typed characters to the same indices as the buttons.
int ask_at(Node* node, TreeWindow* window, const char* text, std::vector<std::string> buttons,
           std::vector<std::pair<char, int>> keys = {}) {
  check_active_GUI(window);
  Notice notice;
  notice.window = window;
  notice.node = node;
  notice.text = text;
  notice.buttons = std::move(buttons);
  notice.beep = false;
  notice.keys = std::move(keys);
  return screen().ask(notice);
}

}  // namespace

std::string reserved_in_syntactic_tag(char c, const char* name) {
  return format(
      "You cannot use '%c' in a syntactic tag; it is\n\x1b\n \t\t\t\tdefined as %s in "
      "conventions.h",
      c, name);
}

// Non-empty fields are copied into keys.text and pointed to by keys.key; for complete labels each
// pointer is then swapped for the table's own string, because that search matches by identity.
// Lookups go on after a miss, so that one press reports every unknown label. As keys.key may point
// into keys.text, a copied SearchKeys would still refer to the strings of its source.
bool init_adresses(SearchKeys& keys, TreeWindow* window) {
  const SearchFields& f = window->search;
  const bool k = f.complete;
  keys = SearchKeys{};
  keys.text[SYN_KEY] = f.syntactic;
  keys.text[SEM_KEY] = f.semantic;
  keys.text[LEX_KEY] = f.lexical;
  int errors = 0;
  int fields = 0;
  for (int i = 0; i < 3; ++i)
    if (!keys.text[i].empty()) {
      keys.key[i] = keys.text[i].c_str();
      ++fields;
    }

  if (keys.key[SYN_KEY] && k) {
    const char* text = keys.key[SYN_KEY];
    LabelEntry* entry = nullptr;
    // With a word among the keys the terminal entry is preferred without a question. Otherwise the
    // nonterminal is tried first, and when the label exists as both, the user chooses, since the
    // two kinds have separate entries.
    if (keys.key[LEX_KEY]) {
      entry = search(text, TERM, false);
      if (!entry) entry = search(text, NONTERM, false);
    } else {
      entry = search(text, NONTERM, false);
      if (entry && search(text, TERM, false))
        entry = term_or_nonterm(text, window);
      else if (!entry)
        entry = search(text, TERM, false);
    }
    if (!entry) {
      prompt(window, format("Syntactic label \"%s\" does not occur in this corpus", text), true);
      ++errors;
    } else {
      keys.key[SYN_KEY] = entry->label;
    }
  }
  if (keys.key[SEM_KEY] && k) {
    const char* text = keys.key[SEM_KEY];
    if (LabelEntry* entry = search(text, SEM, false)) {
      keys.key[SEM_KEY] = entry->label;
    } else {
      // The number of misses so far picks the wording: for unknown Q, zz and qq the messages begin
      // with "Syntactic label", "Neither does" and "Nor".
      prompt(window,
             errors ? format("Neither does \"%s\"", text)
                    : format("Semantic label \"%s\" does not occur in this corpus", text),
             true);
      ++errors;
    }
  }
  if (keys.key[LEX_KEY] && k) {
    const char* text = keys.key[LEX_KEY];
    if (LexEntry* entry = searchlex(text, false)) {
      keys.key[LEX_KEY] = entry->word;
    } else {
      std::string message = errors == 0
                                ? format("Lexical item \"%s\" does not occur in this corpus", text)
                            : errors == 1 ? format("Neither does \"%s\"", text)
                                          : format("Nor \"%s\"", text);
      prompt(window, message, true);
      ++errors;
    }
  }
  // With false as last argument the notice beeps; the misses above pass true and stay silent.
  if (fields == 0 && errors == 0) prompt(window, "You need to specify at least one field!", false);
  return errors == 0 && fields > 0;
}

// The search key is checked before the replacement text, and the first failure is the one
// reported. An empty text is accepted for semantics, where it removes the tag or the matched part,
// but refused for syntax.
bool cannot_replace(TreeWindow* window, const std::string& with, int kind) {
  const SearchFields& f = window->search;
  std::string refusal;
  if (kind == 0) {
    if (f.semantic.empty())
      refusal = "No semantic tag to replace!";
    else if (with.find(START_LEX_TAG) != std::string::npos)
      refusal = format(
          "You cannot use '%c' in a semantic tag; it is\n\x1b\n \t\t\t\tdefined as "
          "START_LEX_TAG in conventions.h",
          START_LEX_TAG);
  } else if (f.syntactic.empty()) {
    refusal = "No syntactic  tag to replace!";
  } else if (with.empty()) {
    refusal = "Illegal empty replace field";
  } else if (with.find(START_SEM_TAG) != std::string::npos) {
    refusal = reserved_in_syntactic_tag(START_SEM_TAG, "START_SEM_TAG");
  } else if (with.find(START_LEX_TAG) != std::string::npos) {
    refusal = reserved_in_syntactic_tag(START_LEX_TAG, "START_LEX_TAG");
  }
  if (refusal.empty()) return false;
  prompt(window, refusal, false);
  return true;
}

int search_prompt(Node* node, TreeWindow* window) {
  return ask_at(node, window, "Found", {"Again", "Ok", "Go back"});
}

int replace_prompt(Node* node, TreeWindow* window) {
  return ask_at(node, window, "Replace?", {"Yes", "No", "Cancel"}, {{'n', 1}, {'N', 1}});
}

int again_prompt(Node* node, TreeWindow* window) {
  return ask_at(node, window, "Search again?", {"Yes", "No", "Go back"});
}

namespace {

// Replaces the chosen label of a hit in tree `tree`. A result longer than a
// tag may be is refused with a notice (false), so that a replacement never
// ends the workbench with the edits of the session; so is one that the saved
// corpus could not give back.
bool replace(Node* hit, int tree, const SearchKeys& keys, TreeWindow* window) {
  const SearchFields& f = window->search;
  const bool syntax = f.replace == 1;
  const char* with = f.with.empty() ? nullptr : f.with.c_str();
  std::string result;
  // A complete search replaces the whole tag. Otherwise every occurrence of the key inside the tag
  // is replaced: key "x" and text "y" turn "and(x,y)" into "and(y,y)". A null `with` deletes the
  // occurrences.
  if (f.complete)
    result = with ? with : "";
  else
    result = sub_string_replace(syntax ? hit->syn_tag : hit->sem_tag,
                                keys.key[syntax ? SYN_KEY : SEM_KEY], with);
  // The limits come to 127 characters for syntax and 1023 for semantics; a result of exactly that
  // length is accepted.
  const std::size_t limit = syntax ? MAXSYN - 1 : MAXSEM - 1;
  if (result.size() > limit) {
    prompt_at_node(hit,
                   format("Replacing gives a %s tag of %zu characters;\nat most %zu are "
                          "allowed, so this tag stays as it is.",
                          syntax ? "syntactic" : "semantic", result.size(), limit),
                   window, false);
    return false;
  }
  if (!readable_label(result, syntax ? 0 : START_SEM_TAG)) {
    prompt_at_node(hit, syntax ? UNREADABLE_SYN_TAG : UNREADABLE_SEM_TAG, window, false);
    return false;
  }
  // Set at each hit, because one search can pass through checked and unchecked trees.
  state.TREE_CHECKED = state.forest[static_cast<std::size_t>(tree)].checked;
  // A semantic result that became empty is passed as null, which removes the tag; cannot_replace
  // has already refused an empty text for syntax.
  if (syntax)
    change_cat(hit, result.c_str(), window);
  else
    new_label(hit, result.empty() ? nullptr : result.c_str(), window);
  return true;
}

}  // namespace

void search_node(TreeWindow* window, SearchAction action) {
  const SearchFields& f = window->search;
  if (action != SEARCH && cannot_replace(window, f.with, f.replace)) return;
  SearchKeys keys;
  if (!init_adresses(keys, window)) return;

  // Taken before the first show_nr, which changes window->current; "Go back" needs the old value.
  const int starting = window->current;
  for (int t = f.start_here ? window->current : 0; t >= 0 && t < state.amount; ++t) {
    Node* root = state.forest[static_cast<std::size_t>(t)].root;
    Node* position = nullptr;
    while (root) {
      // is_in_tree gets the address of a fresh copy of the last hit and resumes after that node.
      // This also ends a replacement that contains its own key, such as N by NN: the changed node
      // is not visited again.
      Node* start = position;
      Node* hit = is_in_tree(keys.key, root, &start, f.complete);
      if (!hit) break;
      position = hit;
      if (window->current != t) show_nr(t, window);
      check_active_GUI(window);
      screen().make_visible(window, hit->x, get_node_y(hit, window));

      if (action == SEARCH) {
        const int answer = search_prompt(hit, window);
        if (answer == 0) continue;
        if (answer == 2) show_nr(starting, window);
        return;
      }
      // Without the prompt a hit counts as answered "Yes" (0). "No" (1) skips just the change:
      // REPLACE still asks whether to go on, and REPLACE_ALL moves to the next hit.
      const int answer = f.prompt ? replace_prompt(hit, window) : 0;
      if (answer == 2) return;
      // A refused replacement ends the whole search, also for REPLACE_ALL; changes made at earlier
      // hits stay.
      if (answer == 0 && !replace(hit, t, keys, window)) return;
      if (action == REPLACE) {
        const int again = again_prompt(hit, window);
        if (again == 0) continue;
        if (again == 2) show_nr(starting, window);
        return;
      }
    }
  }
  // The end of the corpus means that no further hit exists, so "Not found" also follows successful
  // hits. REPLACE_ALL without prompting ends silently, even when nothing matched.
  if (action == REPLACE_ALL && !f.prompt) return;
  prompt(window, "Not found", true);
}

}  // namespace arbora
