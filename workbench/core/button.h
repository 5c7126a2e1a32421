// What the buttons of the main window and of a tree window decide: quitting
// with a guard against unsaved edits, stepping between trees, checking a tree,
// saving the corpus in place, and the "Tree Size Controls" values. The window
// layer calls these from its buttons and shows what they report through the
// screen interface.
#pragma once

#include <array>
#include <string>

namespace arbora {

struct TreeWindow;

// The guard of "Quit": true when the workbench may end, that is when there are
// no unsaved edits or the annotator confirms ("Yes").
bool qt();

// "Next", "Previous" and the "Tree #" slider (value v, 1-based): make the
// neighbouring tree, or tree v - 1, the window's tree (show_nr). An index
// outside the corpus changes nothing.
void next(TreeWindow* window);
void previous(TreeWindow* window);
void current_proc(TreeWindow* window, int v);

// "Check:": sets the checked flag of the window's tree and moves all its
// counts into or out of the checked statistics. Not an edit: MODIFIED stays.
void checked(TreeWindow* window, bool value);

// "Save": writes the corpus over state.CORPUS, unless the file on disk is
// newer than the last read or save ("Refuse to save to %s:\nFile on disk is
// newer."); the old file is first copied to CORPUS.bak. On success the
// footer says "%s saved", undo information is dropped, MODIFIED becomes 0 and
// CORPUS_MOD_TIME the current time. The file is replaced only once the whole
// corpus is written (write_corpus_file); a file that cannot be written gives
// "Cannot write to:\n%s" and leaves the corpus file as it was. Returns true on
// success.
bool save(TreeWindow* window);

// The backup name of a corpus file.
std::string backup_name(const std::string& corpus);

// After a successful save: the undo information of every node is given back,
// MODIFIED becomes 0 and CORPUS_MOD_TIME the current time.
void saved_state_reset();

// The four sliders of "Tree Size Controls": the free gap between levels, the
// sister distance, the minimum label distance and the line thickness + 1.
using SizeSliders = std::array<int, 4>;

// Slider values for the window's current sizes (opening the frame).
SizeSliders size_sliders(const TreeWindow* window);
// "Apply": stores the sliders as the current scale's set and current sizes.
void set_sizes(TreeWindow* window, const SizeSliders& sliders);
// "Reset": the slider values of the current scale's initial sizes.
SizeSliders reset_sizes(const TreeWindow* window);

}  // namespace arbora
