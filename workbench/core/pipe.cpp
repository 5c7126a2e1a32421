#include "core/pipe.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>

#include "core/batch.h"
#include "core/conventions.h"
#include "core/decndef.h"
#include "core/misc.h"
#include "core/readtrees.h"
#include "core/screen.h"
#include "core/showtrees.h"
#include "core/state.h"

namespace arbora {

PrologLink prolog;

const char* const RESTART_NOTICE =
    "You just exited prolog. \n\x1b\n\t\t It has now been restarted,\n\x1b\n\t\t but the "
    "contents of its database are,\n\x1b\n\t\t of course, lost.";
const char* const STALLED_NOTICE =
    "The Prolog interpreter did not read its input for %d seconds:\nit was stopped and "
    "started again (its database is lost).";
const char* const NOT_RESTARTED_NOTICE =
    "The Prolog interpreter ended before it was ready,\nso it is not started again.\n"
    "See the setting ARBORA_PROLOG (arbora --help).";

namespace {

constexpr std::size_t CHUNK = 8191;  // the most one read takes

// ---- Descriptors ------------------------------------------------------------

void close_fd(int& fd) {
  if (fd >= 0) ::close(fd);
  fd = -1;
}

// Writes all of `text` to the goal pipe (non-blocking), waiting for room at
// most `limit_ms` in all; false on an error (a closed pipe included) or when
// the time is up (errno ETIMEDOUT).
bool write_all(int fd, std::string_view text, int limit_ms) {
  int left_ms = limit_ms;
  while (!text.empty()) {
    ssize_t n = ::write(fd, text.data(), text.size());
    if (n < 0 && errno == EINTR) continue;
    if (n < 0 && errno == EAGAIN) {
      if (left_ms <= 0) {
        errno = ETIMEDOUT;
        return false;
      }
      struct pollfd p = {fd, POLLOUT, 0};
      const int step = std::min(left_ms, 100);
      ::poll(&p, 1, step);
      left_ms -= step;
      continue;
    }
    if (n <= 0) return false;
    text.remove_prefix(static_cast<std::size_t>(n));
  }
  return true;
}

// ---- Children -----------------------------------------------------------------

// The self-pipe of SIGCHLD: the handler writes one byte, the event loop
// watches the read end. Made once per process.
int sigchld_pipe[2] = {-1, -1};

extern "C" void on_sigchld(int) {
  const int saved = errno;
  const char byte = 0;
  [[maybe_unused]] ssize_t n = ::write(sigchld_pipe[1], &byte, 1);
  errno = saved;
}

void ensure_sigchld_pipe() {
  if (sigchld_pipe[0] >= 0) return;
  if (::pipe2(sigchld_pipe, O_CLOEXEC | O_NONBLOCK) != 0) {
    std::perror("pipe");
    return;
  }
  struct sigaction action {};
  action.sa_handler = on_sigchld;
  sigemptyset(&action.sa_mask);
  action.sa_flags = SA_RESTART | SA_NOCLDSTOP;
  ::sigaction(SIGCHLD, &action, nullptr);
  // A goal written to an interpreter that has just ended must not end the
  // workbench: the failed write is enough.
  ::signal(SIGPIPE, SIG_IGN);
}

// Interpreters let go of (stop_prolog) that have not been reaped yet.
std::vector<int> abandoned;

// The argument vector as execvp wants it, made before forking.
struct ArgVector {
  explicit ArgVector(const std::vector<std::string>& args) {
    for (const std::string& a : args) pointers.push_back(const_cast<char*>(a.c_str()));
    pointers.push_back(nullptr);
  }
  std::vector<char*> pointers;
};

// In a forked child: only async-signal-safe calls from here to exec.
void child_write(int fd, const char* text) {
  [[maybe_unused]] ssize_t n = ::write(fd, text, std::strlen(text));
}

void child_report(int fd, const char* name, int error) {
  child_write(fd, name);
  child_write(fd, ": ");
  const char* why = strerrordesc_np(error);
  child_write(fd, why ? why : "error");
  child_write(fd, "\n");
}

// Closes every descriptor from 3 up and gives every signal its default
// action and no mask, as a fresh program expects.
void child_reset() {
  ::close_range(3, ~0U, 0);
  struct sigaction action {};
  action.sa_handler = SIG_DFL;
  sigemptyset(&action.sa_mask);
  for (int sig = 1; sig < 65; ++sig) ::sigaction(sig, &action, nullptr);
  sigset_t none;
  sigemptyset(&none);
  ::sigprocmask(SIG_SETMASK, &none, nullptr);
}

bool make_pipes(int (&ends)[4]) {
  int a[2], b[2];
  if (::pipe2(a, O_CLOEXEC) != 0) return false;
  if (::pipe2(b, O_CLOEXEC) != 0) {
    ::close(a[0]);
    ::close(a[1]);
    return false;
  }
  ends[0] = a[0];
  ends[1] = a[1];
  ends[2] = b[0];
  ends[3] = b[1];
  return true;
}

// How a child is started: whether its standard error goes into the output
// pipe too, the folder it runs in (none: the workbench's), and what it says,
// on which descriptor, before it ends with `failure_status` when its program
// cannot be run.
struct ChildSetup {
  bool error_to_output = false;
  std::string dir;
  std::string not_found;  // the message when the program is not found
  int not_found_fd = 1;
  int failure_status = 255;
};

// Makes the two pipes and forks a child that runs `argv` with the goal pipe
// as its standard input and the output pipe as its standard output. Returns
// its process id, the parent's ends in ends[1] (write) and ends[2] (read) and
// the child's closed; -1 after "pipe" or "fork failed" and the system error
// on standard error.
pid_t spawn(const std::vector<std::string>& argv, const ChildSetup& setup, int (&ends)[4]) {
  if (!make_pipes(ends)) {
    std::fprintf(stderr, "pipe: %s\n", std::strerror(errno));
    return -1;
  }
  ArgVector args(argv);
  const pid_t pid = ::fork();
  if (pid < 0) {
    const int e = errno;
    for (int& fd : ends) close_fd(fd);
    std::fprintf(stderr, "fork failed: %s\n", std::strerror(e));
    return -1;
  }
  if (pid == 0) {
    ::dup2(ends[0], 0);
    ::dup2(ends[3], 1);
    if (setup.error_to_output) ::dup2(ends[3], 2);
    child_reset();
    if (!setup.dir.empty() && ::chdir(setup.dir.c_str()) != 0)
      child_report(2, setup.dir.c_str(), errno);
    ::execvp(args.pointers[0], args.pointers.data());
    const int e = errno;
    if (e == ENOENT)
      child_write(setup.not_found_fd, setup.not_found.c_str());
    else
      child_report(2, args.pointers[0], e);
    child_report(2, "execvp", e);
    ::_exit(setup.failure_status);
  }
  close_fd(ends[0]);
  close_fd(ends[3]);
  return pid;
}

// ---- The dialogue -------------------------------------------------------------

// The length of the longest end of `text` that is the start (not the whole)
// of `marker`.
std::size_t partial_marker(std::string_view text, std::string_view marker) {
  for (std::size_t k = std::min(text.size(), marker.size() - 1); k > 0; --k)
    if (text.substr(text.size() - k) == marker.substr(0, k)) return k;
  return 0;
}

// Offset of "begin message" in `text`, or npos; sets READING_COMMAND when
// found.
std::size_t find_and_start_command(std::string_view text) {
  std::size_t p = text.find(BEGIN_MESSAGE);
  if (p != std::string_view::npos) prolog.READING_COMMAND = 1;
  return p;
}

// Offset of "end message" in `text`, or npos.
std::size_t find_end_command(std::string_view text) {
  return text.find(END_MESSAGE);
}

void show_query(bool clear_value) {
  screen().show_query(prolog.query.label, prolog.query.active, clear_value);
}

// The index of the tree whose root is above `node`, or -1.
int tree_of(const Node* node) {
  while (node->parent) node = node->parent;
  for (int i = 0; i < state.amount; ++i)
    if (state.forest[static_cast<std::size_t>(i)].root == node) return i;
  return -1;
}

// Why `message` cannot become a semantic tag, or "".
std::string refused_tag(const std::string& message) {
  if (message.size() > MAXSEM - 1)
    return format(
        "The answer of %zu characters cannot be a semantic tag;\nat most %d are allowed, so "
        "this tag stays as it is.",
        message.size(), MAXSEM - 1);
  if (!readable_label(message, START_SEM_TAG))
    return std::string("The answer cannot be a semantic tag, so this tag stays as it is:\n") +
           UNREADABLE_SEM_TAG;
  return "";
}

void filter_answer(Node* node, const std::string& message, TreeWindow* window) {
  std::string why = refused_tag(message);
  if (!why.empty()) {
    prompt_at_node(node, why, prolog.BATCH_TREE_GUI, false);
    return;
  }
  // The checked flag of the node's tree decides the counts, whatever tree
  // a window drew meanwhile.
  int tree = prolog.BATCH ? batch_current_tree() : -1;
  if (tree < 0) tree = tree_of(node);
  if (tree < 0) return;
  state.TREE_CHECKED = state.forest[static_cast<std::size_t>(tree)].checked;
  new_label(node, message.empty() ? nullptr : message.c_str(), window);
}

// The interpreter is gone: its output is no longer watched (what was held
// back of it is shown), the link's pipe ends are closed and the query field
// is inactive.
void close_link() {
  if (!prolog.READING_COMMAND) text_window_insert(prolog.held);
  prolog.held.clear();
  if (prolog.prolog_io[2] >= 0) screen().unwatch_input(prolog.prolog_io[2]);
  close_fd(prolog.prolog_io[1]);
  close_fd(prolog.prolog_io[2]);
  prolog.query = QueryField{QUERY_LABEL, false};  // nothing is pending any more
  show_query(false);
}

void reap_children() {
  char bytes[64];
  while (::read(sigchld_pipe[0], bytes, sizeof bytes) > 0) {
  }
  std::erase_if(abandoned, [](int pid) { return ::waitpid(pid, nullptr, WNOHANG) != 0; });
  if (prolog.pid <= 0) return;
  int status = 0;
  int r = ::waitpid(prolog.pid, &status, WNOHANG);
  if (r == prolog.pid) sigchldcatcher(r, status);
}

bool serving = false;  // link_input is running

}  // namespace

// ---- The interpreter --------------------------------------------------------

bool forkandpipe(const std::vector<std::string>& argv) {
  if (argv.empty()) error("pipe called with no argument");
  ensure_sigchld_pipe();
  ChildSetup setup;
  setup.not_found = argv[0] + ": command not found.\n";
  int ends[4];
  const pid_t pid = spawn(argv, setup, ends);
  if (pid < 0) return false;
  prolog.prolog_io[1] = ends[1];
  prolog.prolog_io[2] = ends[2];
  ::fcntl(ends[2], F_SETFL, ::fcntl(ends[2], F_GETFL) | O_NONBLOCK);
  ::fcntl(ends[1], F_SETFL, ::fcntl(ends[1], F_GETFL) | O_NONBLOCK);  // see write_all
  prolog.pid = pid;
  prolog.prompted = false;
  // A new interpreter starts a new dialogue.
  prolog.READING_COMMAND = 0;
  prolog.command_buffer.clear();
  prolog.held.clear();
  screen().watch_input(prolog.prolog_io[2]);
  screen().watch_input(sigchld_pipe[0]);
  prologinit();
  return true;
}

void prologinit() {
  write_goal(START_GOALS);
}

bool prolog_running() {
  return prolog.prolog_io[1] >= 0;
}

bool write_goal(std::string_view text) {
  if (!prolog_running()) return false;
  if (write_all(prolog.prolog_io[1], text, prolog.write_limit_ms)) return true;
  if (errno != ETIMEDOUT) return false;
  // An interpreter that takes no input would keep the workbench waiting: it is
  // stopped, the requests that wait for it are dropped, and a new one starts.
  const int pid = prolog.pid;
  if (pid > 0) ::kill(pid, SIGKILL);
  stop_prolog();
  abandon_requests();
  Notice notice;
  notice.at_query_field = true;
  notice.text = format(STALLED_NOTICE, (prolog.write_limit_ms + 999) / 1000);
  screen().ask(notice);
  forkandpipe(prolog.child);
  errno = ETIMEDOUT;
  return false;
}

bool send_goal(const std::string& goal) {
  if (!prolog_running()) return false;
  if (!write_goal(goal) && errno == ETIMEDOUT) return false;  // a new interpreter waits
  prolog.query.label = PENDING_LABEL;
  show_query(false);
  return true;
}

void prolog_busy_notice(TreeWindow* window, const Node* node, const char* text) {
  if (node) check_active_GUI(window);
  Notice notice;
  notice.window = window;
  notice.node = node;
  notice.text = text;
  notice.buttons = {"I Know", "Please try to fix that"};
  notice.beep = false;
  if (screen().ask(notice) == 1 && prolog.query.label != QUERY_LABEL) write_goal("true.\n");
}

void commando(const std::string& value) {
  send_goal(value + "\n");
}

void halt_prolog() {
  write_goal("halt.\n");
  stop_prolog();
}

void stop_prolog() {
  close_link();
  if (prolog.pid > 0) {
    if (::waitpid(prolog.pid, nullptr, WNOHANG) == 0) abandoned.push_back(prolog.pid);
    prolog.pid = -1;
  }
}

// ---- The event loop's callbacks ----------------------------------------------

void link_input(int fd) {
  if (serving) return;
  serving = true;
  if (fd == sigchld_pipe[0])
    reap_children();
  else if (fd >= 0 && fd == prolog.prolog_io[2])
    read_it(fd);
  serving = false;
}

void read_it(int fd) {
  // Only what is waiting now is read, so that an interpreter that prints
  // without end never keeps the event loop from its other work.
  int waiting = 0;
  if (::ioctl(fd, FIONREAD, &waiting) != 0) waiting = 0;
  std::string chunk;
  char buffer[CHUNK];
  if (waiting <= 0) {
    // Readable with nothing waiting: the end of the output, unless text came
    // after the count.
    ssize_t n;
    while ((n = ::read(fd, buffer, sizeof buffer)) < 0 && errno == EINTR) {
    }
    if (n == 0) close_link();
    if (n <= 0) return;
    chunk.assign(buffer, static_cast<std::size_t>(n));
  }
  while (waiting > 0) {
    ssize_t n = ::read(fd, buffer, std::min<std::size_t>(CHUNK, static_cast<std::size_t>(waiting)));
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) break;
    chunk.append(buffer, static_cast<std::size_t>(n));
    waiting -= static_cast<int>(n);
  }
  if (chunk.empty()) return;

  std::string_view text = chunk;
  const bool prompt = text.size() >= PROLOG_PROMPT.size() &&
                      text.substr(text.size() - PROLOG_PROMPT.size()) == PROLOG_PROMPT;
  if (!prompt) {
    process_output(text);
    return;
  }
  process_output(text.substr(0, text.size() - PROLOG_PROMPT.size()));
  // What was held back as a possible marker is plain text after all.
  std::string rest = std::move(prolog.held);
  prolog.held.clear();
  if (prolog.READING_COMMAND)
    add_to_command(rest);
  else
    text_window_insert(rest);
  prolog.prompted = true;
  prolog.query = QueryField{QUERY_LABEL, true};
  show_query(true);
  if (prolog.READING_COMMAND) {
    command_not_finished();
  } else if (prolog.BATCH && prolog.FILTER_NODE) {
    filter_all_nodes(nullptr, prolog.BATCH_TREE_GUI);
  } else if (prolog.BATCH && prolog.EVAL_NODE) {
    evaluate_all_nodes(nullptr, prolog.BATCH_TREE_GUI);
  } else if (!prolog.BATCH) {
    prolog.FILTER_NODE = nullptr;  // its goal gave no message
  }
}

void process_output(std::string_view text) {
  std::string data = std::move(prolog.held);
  prolog.held.clear();
  data.append(text);
  std::string_view rest = data;
  while (!rest.empty()) {
    if (prolog.READING_COMMAND) {
      std::size_t p = find_end_command(rest);
      if (p == std::string_view::npos) {
        std::size_t k = partial_marker(rest, END_MESSAGE);
        add_to_command(rest.substr(0, rest.size() - k));
        prolog.held = rest.substr(rest.size() - k);
        return;
      }
      finish_command(rest.substr(0, p));
      rest.remove_prefix(p + END_MESSAGE.size());
    } else {
      std::size_t p = find_and_start_command(rest);
      if (p == std::string_view::npos) {
        std::size_t k = partial_marker(rest, BEGIN_MESSAGE);
        text_window_insert(rest.substr(0, rest.size() - k));
        prolog.held = rest.substr(rest.size() - k);
        return;
      }
      text_window_insert(rest.substr(0, p));
      rest.remove_prefix(p + BEGIN_MESSAGE.size());
    }
  }
}

void add_to_command(std::string_view text) {
  prolog.command_buffer.append(text);
}

void finish_command(std::string_view text) {
  add_to_command(text);
  std::string message = std::move(prolog.command_buffer);
  prolog.command_buffer.clear();
  prolog.READING_COMMAND = 0;
  show_message(message);
}

void show_message(const std::string& message) {
  if (Node* node = prolog.FILTER_NODE) {
    if (!prolog.BATCH) {
      prolog.FILTER_NODE = nullptr;
      filter_answer(node, message, prolog.BATCH_TREE_GUI);
    } else {
      filter_answer(node, message, nullptr);
    }
  } else if (prolog.EVAL_NODE) {
    batch_prompt_at_node(prolog.EVAL_NODE, message, prolog.BATCH_TREE_GUI);
  } else {
    prompt(nullptr, message, true);
  }
}

void text_window_insert(std::string_view text) {
  if (!text.empty()) screen().append_output(std::string(text));
}

void command_not_finished() {
  prompt(nullptr, NO_END_MESSAGE, true);
  abandon_requests();
}

void abandon_requests() {
  if (prolog.BATCH && (prolog.FILTER_NODE || prolog.EVAL_NODE)) stop_batch(prolog.BATCH_TREE_GUI);
  prolog.BATCH = 0;
  prolog.FILTER_NODE = nullptr;
  prolog.EVAL_NODE = nullptr;
  prolog.READING_COMMAND = 0;
  prolog.command_buffer.clear();
}

std::string killed_notice(int signal) {
  return format("The Prolog interpreter was killed by signal %d (%s),\nso it is not started "
                "again. Edits are kept; save them.",
                signal, strsignal(signal));
}

std::string exit_notice(int status) {
  return format("\nProlog terminated with status %d\n", status) +
         "\nI just wish you wouldn't do that...";
}

int sigchldcatcher(int pid, int status) {
  if (WIFSTOPPED(status)) return NOTIFY_IGNORED;
  const bool ours = pid == prolog.pid;
  if (ours) prolog.pid = -1;
  if (WIFSIGNALED(status) && ours) {
    // Not started again; but what it printed is shown, the requests that
    // waited for its answer are dropped (a batch run stops) and the notice
    // says what happened.
    if (prolog.prolog_io[2] >= 0) read_it(prolog.prolog_io[2]);
    close_link();
    abandon_requests();
    Notice notice;
    notice.at_query_field = true;
    notice.text = killed_notice(WTERMSIG(status));
    screen().ask(notice);
  }
  if (!WIFEXITED(status)) return NOTIFY_IGNORED;
  // Its last words (why it ended, say) are still in the pipe.
  if (prolog.prolog_io[2] >= 0) read_it(prolog.prolog_io[2]);
  close_link();
  const bool ready = prolog.prompted;
  Notice notice;
  notice.at_query_field = true;
  notice.beep = false;
  notice.text = exit_notice(WEXITSTATUS(status));
  screen().ask(notice);
  notice.beep = true;
  if (ready) {
    forkandpipe(prolog.child);
    notice.text = RESTART_NOTICE;
  } else {
    notice.text = NOT_RESTARTED_NOTICE;
  }
  screen().ask(notice);
  return NOTIFY_DONE;
}

// ---- Auxiliary programs -----------------------------------------------------

void OutputCollector::add(std::string_view text) {
  while (!text.empty()) {
    std::size_t take = std::min(text.size(), CHUNK - chunk_.size());
    chunk_.append(text.substr(0, take));
    text.remove_prefix(take);
    if (chunk_.size() == CHUNK) chunk_done();
  }
}

void OutputCollector::finish() {
  if (!chunk_.empty()) chunk_done();
}

void OutputCollector::chunk_done() {
  if (output_.size() + chunk_.size() <= OUTPUT_MAX)
    output_ += chunk_;
  else
    std::fputs("Output of program greater then OUTPUT_MAX!\n", stderr);
  chunk_.clear();
}

bool read_output(OutputCollector& collector, int fd) {
  char buffer[CHUNK];
  while (true) {
    ssize_t n = ::read(fd, buffer, sizeof buffer);
    if (n > 0)
      collector.add(std::string_view(buffer, static_cast<std::size_t>(n)));
    else if (n == 0 || (errno != EINTR && errno != EAGAIN))
      return false;
    else if (errno == EAGAIN)
      return true;
  }
}

bool fork_n_wait(const std::string& input_text, std::string& output,
                 const std::vector<std::string>& argv, const std::string& dir) {
  const std::string input = input_text;  // `output` may be the same string
  OutputCollector collector(output);
  if (argv.empty()) return false;
  // A program that stops reading its input early must not end the workbench.
  struct sigaction ignore {
  }, previous{};
  ignore.sa_handler = SIG_IGN;
  sigemptyset(&ignore.sa_mask);
  ::sigaction(SIGPIPE, &ignore, &previous);
  struct RestoreSigpipe {
    struct sigaction& action;
    ~RestoreSigpipe() { ::sigaction(SIGPIPE, &action, nullptr); }
  } restore{previous};
  ChildSetup setup;
  setup.error_to_output = true;
  setup.dir = dir;
  setup.not_found = argv[0] + ":file not found.\n";
  setup.not_found_fd = 2;
  setup.failure_status = 1;
  int ends[4];
  const pid_t pid = spawn(argv, setup, ends);
  if (pid < 0) return false;
  int to_child = ends[1], from_child = ends[2];
  ::fcntl(to_child, F_SETFL, ::fcntl(to_child, F_GETFL) | O_NONBLOCK);
  ::fcntl(from_child, F_SETFL, ::fcntl(from_child, F_GETFL) | O_NONBLOCK);
  std::string_view unsent = input;
  if (unsent.empty()) close_fd(to_child);
  // Write the input and read the output as each is ready, until the output ends.
  while (from_child >= 0) {
    pollfd fds[2] = {{from_child, POLLIN, 0}, {to_child, POLLOUT, 0}};
    if (::poll(fds, to_child >= 0 ? 2 : 1, -1) < 0) {
      if (errno == EINTR) continue;
      break;
    }
    if (to_child >= 0 && fds[1].revents) {
      ssize_t n = ::write(to_child, unsent.data(), unsent.size());
      if (n > 0) unsent.remove_prefix(static_cast<std::size_t>(n));
      if ((n < 0 && errno != EAGAIN && errno != EINTR) || unsent.empty()) close_fd(to_child);
    }
    if (fds[0].revents && !read_output(collector, from_child)) close_fd(from_child);
  }
  close_fd(to_child);
  close_fd(from_child);
  int status = 0;
  while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
  }
  if (WIFSIGNALED(status)) {
    output.clear();
    return false;
  }
  collector.finish();
  return true;
}

// ---- State ------------------------------------------------------------------

void forget_link_window(TreeWindow* window) {
  forget_batch_window(window);
  if (!window || prolog.BATCH_TREE_GUI != window) return;
  prolog.BATCH = 0;
  prolog.FILTER_NODE = nullptr;
  prolog.EVAL_NODE = nullptr;
  prolog.BATCH_TREE_GUI = nullptr;
}

void reset_prolog_link() {
  reset_batch();
  stop_prolog();
  prolog = PrologLink{};
}

}  // namespace arbora
