// The link to the Prolog interpreter, a child process that runs beside the
// workbench for as long as it runs, and the synchronous run of auxiliary
// programs (the checker of the Info-format export).
//
// The dialogue. Goals are written to the interpreter's standard input, each
// in one piece; everything it prints goes to the main frame's output window,
// except text framed by "begin message" and "end message": such a message is
// delivered to its recipient (show_message). "?- " at the end of what the
// interpreter has printed so far is its prompt: the answer to the last goal
// is complete, and the query field is idle again. Markers and the prompt are
// found also when a read cuts them in two (the cut part waits for the rest).
//
// The recipients of the next message are recorded by the commands that send
// goals: FILTER_NODE (the node whose semantic tag the message replaces),
// EVAL_NODE (the node at which it is shown during a batch evaluation), BATCH
// (nonzero while a batch run is active; see batch.h) and BATCH_TREE_GUI (the
// tree window of the node being filtered or evaluated). When the prompt comes
// back during a batch run that filters or evaluates, the link calls the
// run's next step (filter_all_nodes or evaluate_all_nodes with no root,
// batch.h): interpreter-driven runs are continued from the input callback.
// A filter outside a batch that got no message by its prompt is dropped, so
// that the answer to a later goal never lands on its node. Closing a tree
// window cancels every request that points at it (forget_link_window).
//
// The event loop. The core never waits for the interpreter: the window layer
// watches the descriptors the link asks for (Screen::watch_input) and calls
// link_input(fd) when one is readable; link_input reads only what is
// waiting. The end of a child is noticed through a self-pipe that the
// SIGCHLD handler writes one byte to (nothing else happens in the handler);
// link_input then reaps the child and, after a normal exit, restarts the
// interpreter (sigchldcatcher).
//
// The query field's label doubles as the link's busy indicator: QUERY_LABEL
// when idle, PENDING_LABEL from the moment a goal is written until the
// prompt arrives; the field is inactive until the interpreter's first prompt
// and while no interpreter runs.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace arbora {

struct Node;
struct TreeWindow;

inline constexpr const char* QUERY_LABEL = "query:  ?-";
inline constexpr const char* PENDING_LABEL = "pending...";
inline constexpr std::string_view BEGIN_MESSAGE = "begin message";
inline constexpr std::string_view END_MESSAGE = "end message";
inline constexpr std::string_view PROLOG_PROMPT = "?- ";
// The goals written to every interpreter started (prologinit).
inline constexpr const char* START_GOALS = "interactive(no),system(my_checker).\n";

// The query field of the main frame, as the link wants it shown.
struct QueryField {
  std::string label = QUERY_LABEL;
  bool active = false;
};

struct PrologLink {
  // The interpreter: its argument vector (program first, found on the search
  // path), its process and the four ends of its two pipes: the goal pipe's
  // read end (its standard input), the goal pipe's write end (goals go here),
  // the output pipe's read end (answers come from here), the output pipe's
  // write end (its standard output). -1 where closed.
  std::vector<std::string> child{"cat"};
  int prolog_io[4] = {-1, -1, -1, -1};
  int pid = -1;
  bool prompted = false;  // this interpreter has given a prompt

  // The dialogue: inside a message (1) or not (0); the message so far; the
  // end of the output read last that may be the start of a marker or of the
  // prompt, held back until more output shows what it is.
  int READING_COMMAND = 0;
  std::string command_buffer;
  std::string held;

  // The recipients of the next message.
  Node* FILTER_NODE = nullptr;
  Node* EVAL_NODE = nullptr;
  int BATCH = 0;
  TreeWindow* BATCH_TREE_GUI = nullptr;

  // How long a goal may wait for room in the goal pipe (an interpreter that
  // reads no input) before the interpreter is stopped and started again.
  int write_limit_ms = 10000;

  // While 1, expand_expr stores each expansion in its node (subtrees.h).
  int SWAP_FLAG = 0;

  QueryField query;
};

extern PrologLink prolog;

// ---- The interpreter --------------------------------------------------------

// Starts the interpreter with `argv` (an empty vector is a fatal error, "pipe
// called with no argument"), watches its output and the end of children,
// and writes the start goals. False when it could not be forked ("fork
// failed" and the system error on standard error). A program that cannot be
// run makes the child print "NAME: command not found." (or the system error)
// and end with status 255.
bool forkandpipe(const std::vector<std::string>& argv);

// Writes the start goals.
void prologinit();

// True while an interpreter runs (its goal pipe is open).
bool prolog_running();

// Writes `goal` to the interpreter in one piece and marks the query field
// pending; false (writing nothing) when no interpreter runs.
bool send_goal(const std::string& goal);

// Writes `text` to the interpreter, leaving the query field as it is. An
// interpreter that leaves no room for it in the goal pipe for write_limit_ms
// is killed and started again, with the notice STALLED_NOTICE; false with
// errno ETIMEDOUT then (send_goal then leaves the query field idle).
bool write_goal(std::string_view text);
extern const char* const STALLED_NOTICE;

// The query field's notify procedure: sends the typed text and a newline (no
// full stop is added).
void commando(const std::string& value);

// The notice of a command that needs the interpreter when none runs.
inline constexpr const char* PROLOG_NOT_RUNNING = "The Prolog interpreter is not running.";

// The notice of a command that needs the interpreter while it is busy: `text`
// in the window (at `node` when given), with "I Know" and "Please try to fix
// that", no beep; the latter writes "true.\n" when the query field is still
// not idle.
void prolog_busy_notice(TreeWindow* window, const Node* node, const char* text);

// "Quit": writes "halt.\n" and lets the interpreter go (stop_prolog).
void halt_prolog();

// Stops watching the interpreter and closes the link's ends of its pipes
// (the interpreter then reads the end of its input); it is not restarted.
void stop_prolog();

// ---- The event loop's callbacks ----------------------------------------------

// A watched descriptor is readable: reads the interpreter's output, or reaps
// the children whose end the self-pipe reports. Never blocks; a call made
// while another runs (from a notice's own event loop) returns at once.
void link_input(int fd);

// Reads what is waiting on the output pipe `fd` (never more) and splits it
// (process_output); when it ends with the prompt, the answer is complete:
// the query field is idle again, an unclosed message is an error
// (command_not_finished), and a batch run that filters or evaluates takes its
// next step. The end of the output (an interpreter killed by a signal) stops
// the watching.
void read_it(int fd);

// Splits output into window text and messages, across calls.
void process_output(std::string_view text);

// Appends to the message being collected.
void add_to_command(std::string_view text);

// Appends the message's last part and delivers it (show_message); the
// dialogue is then outside a message again.
void finish_command(std::string_view text);

// Delivers a message, first rule that applies:
//  1. FILTER_NODE outside a batch: the message becomes its semantic tag (the
//     window BATCH_TREE_GUI is repainted) and the target is cleared;
//  2. FILTER_NODE in a batch: the same without a repaint; the target stays
//     (the run moves it on);
//  3. EVAL_NODE: a notice at the node in BATCH_TREE_GUI;
//  4. otherwise a notice over the output window, "Ok", no beep.
// A message that cannot be a semantic tag (longer than MAXSEM - 1
// characters, or one the saved corpus could not give back) leaves the tag as
// it is and says why in a notice at the node.
void show_message(const std::string& message);

// Appends to the output window.
void text_window_insert(std::string_view text);

// The notice of a prompt inside an unfinished message.
inline constexpr const char* NO_END_MESSAGE =
    "Error:\n\"begin message\" encountered in prolog output,\nwithout matching \"end message\"";

// A prompt arrived inside a message: the notice above, then abandon_requests.
void command_not_finished();

// Drops every request that waits for the interpreter: a batch run that
// filters or evaluates stops; BATCH, FILTER_NODE and EVAL_NODE are cleared and
// the collected text is discarded.
void abandon_requests();

// What sigchldcatcher returns: the end was handled, or ignored.
enum NotifyValue : int { NOTIFY_DONE = 0, NOTIFY_IGNORED = 1 };

// The interpreter `pid` changed state (`status` as waitpid gives it). A stop
// is ignored. An end by a signal is not restarted (NOTIFY_IGNORED), but the
// link shows its last output, stops watching, drops the waiting requests
// (abandon_requests) and says so (killed_notice). A normal exit: the query field
// becomes inactive, the pipes are closed, the notice of the exit status is
// shown, the interpreter is started again and the notice of the restart
// follows. An interpreter that ended before its first prompt (one that cannot
// be run) is not started again, and a notice says so instead.
int sigchldcatcher(int pid, int status);

// The notices of an interpreter's end.
std::string exit_notice(int status);
std::string killed_notice(int signal);
extern const char* const RESTART_NOTICE;
extern const char* const NOT_RESTARTED_NOTICE;

// ---- Auxiliary programs -----------------------------------------------------

// The most output of an auxiliary program that is collected.
inline constexpr std::size_t OUTPUT_MAX = 8190;

// Runs `argv` (found on the search path) in `dir` (when not empty; a folder
// that cannot be entered is reported in the output and the program runs
// where the workbench runs) with `input` on its standard input, collects its
// standard output and standard error into `output` (read_output's rules) and
// waits for it (and only it) to end. The output is read while the program
// runs, so a program that writes much before it reads everything never
// blocks the run. False, with `output` empty, when the program could not be
// forked or was ended by a signal; its exit status does not matter. `input`
// and `output` may be the same string.
bool fork_n_wait(const std::string& input, std::string& output,
                 const std::vector<std::string>& argv, const std::string& dir);

// Collects an auxiliary program's output: its text is read in chunks of at
// most 8191 bytes; a chunk is appended when the whole stays within OUTPUT_MAX
// characters, otherwise it is dropped with "Output of program greater then
// OUTPUT_MAX!" on standard error.
class OutputCollector {
 public:
  explicit OutputCollector(std::string& output) : output_(output) { output_.clear(); }
  void add(std::string_view text);
  void finish();  // the last, partial chunk

 private:
  void chunk_done();
  std::string& output_;
  std::string chunk_;
};

// Reads what is waiting on the non-blocking `fd` into the collector; false
// at the end of the output.
bool read_output(OutputCollector& collector, int fd);

// ---- State ------------------------------------------------------------------

// A tree window is closing: every request that points at it is cancelled
// (a batch run in it ends; its filter and evaluation targets are dropped).
void forget_link_window(TreeWindow* window);

// Stops the interpreter (stop_prolog) and puts the link back to its start
// state (for tests).
void reset_prolog_link();

}  // namespace arbora
