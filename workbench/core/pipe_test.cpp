// The Prolog link through a scripted interpreter (the interpreter's output
// written a chunk at a time into the link's own pipe), its restart with a real
// child ("cat"), and the synchronous run of auxiliary programs.
#include "core/pipe.h"

#include <gtest/gtest.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>

#include "core/batch.h"
#include "core/menucall.h"
#include "core/settings.h"
#include "core/state.h"
#include "core/store.h"
#include "core/testing/core_test.h"

namespace arbora {
namespace {

class PipeTest : public TreeWindowTest {
 protected:
  PipeTest() { read_text("((S|s (NP|np N|n/dog) V|v/runs))\n*((S|t V|w/walks))\n"); }
  ScriptedInterpreter interpreter_;
};

// Each case: a filter target or none, the chunks the interpreter prints, and
// what the workbench shows.
TEST_F(PipeTest, TheDialogueOnScriptedChunks) {
  struct Case {
    const char* name;
    bool filter;  // a filter target (node NP, outside a batch) is set first
    std::vector<std::string> chunks;
    std::string output;                // the output window
    std::vector<std::string> notices;  // the notices shown
    const char* np_tag;                // NP's semantic tag afterwards
    bool idle;                         // the query field is idle again
  };
  const std::string begin = "begin message", end = "end message";
  const std::vector<Case> cases = {
      {"three letters, then the prompt", false, {"abc?- "}, "abc", {}, "np", true},
      {"a framed answer for a filter target",
       true,
       {"x" + begin + "HELLO" + end + "y?- "},
       "xy",
       {},
       "HELLO",
       true},
      {"a message over three chunks",
       false,
       {"a" + begin + "one ", "two ", "three" + end + "b?- "},
       "ab",
       {"one two three"},
       "np",
       true},
      {"markers cut by the chunks",
       false,
       {"a begin me", "ssageHI end mes", "sage b?- "},
       "a  b",
       {"HI "},
       "np",
       true},
      {"begin without end", true, {"x" + begin + "lost?- "}, "x", {NO_END_MESSAGE}, "np", true},
      {"a message without recipient",
       false,
       {begin + "see\nthis" + end + "?- "},
       "",
       {"see\nthis"},
       "np",
       true},
      {"two messages and the text between them",
       false,
       {begin + "1" + end + " and " + begin + "2" + end},
       " and ",
       {"1", "2"},
       "np",
       false},
      {"a prompt that is not at the end", false, {"a?- z"}, "a?- z", {}, "np", false},
      {"the start of a marker waits for the rest",
       false,
       {"see the beg", "inning?- "},
       "see the beginning",
       {},
       "np",
       true},
      {"a filter whose goal gave no message",
       true,
       {"false.\n?- ", begin + "late" + end},
       "false.\n",
       {"late"},
       "np",
       true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Node* np = nth(0, 1);
    new_label(np, "np", nullptr);
    screen_ = ScriptedScreen();
    prolog.READING_COMMAND = 0;
    prolog.command_buffer.clear();
    prolog.held.clear();
    prolog.query = QueryField{PENDING_LABEL, true};
    if (c.filter) {
      prolog.FILTER_NODE = np;
      prolog.BATCH_TREE_GUI = &window_;
    }
    for (const std::string& chunk : c.chunks) interpreter_.say(chunk);
    EXPECT_EQ(screen_.output, c.output);
    EXPECT_EQ(screen_.texts(), c.notices);
    EXPECT_STREQ(np->sem_tag, c.np_tag);
    EXPECT_EQ(screen_.query_label == QUERY_LABEL && screen_.query_cleared == 1, c.idle);
    EXPECT_EQ(prolog.FILTER_NODE, nullptr);
  }
}

TEST_F(PipeTest, AFilteredTagRepaintsItsWindowAndCountsInItsTree) {
  Node* walks = nth(1, 1);  // in the checked tree, while the window shows tree 0
  filter_node(&window_, walks);
  EXPECT_EQ(interpreter_.goals(), "(w).\n");  // a new window's empty predicate
  EXPECT_EQ(screen_.query_label, PENDING_LABEL);
  interpreter_.say("begin messagewalk(x)end message?- ");
  EXPECT_STREQ(walks->sem_tag, "walk(x)");
  EXPECT_EQ(screen_.repaints, std::vector<TreeWindow*>{&window_});
  EXPECT_EQ(screen_.query_label, QUERY_LABEL);
  EXPECT_TRUE(screen_.query_active);
  // The fixture's recount at the end checks that the change counted as checked.
}

TEST_F(PipeTest, AnAnswerThatCannotBeATagIsRefused) {
  Node* np = nth(0, 1);
  for (const std::string& answer :
       {std::string(1024, 'a'), std::string("a/b"), std::string("f(a"), std::string("a\tb")}) {
    SCOPED_TRACE(answer.substr(0, 10));
    screen_ = ScriptedScreen();
    prolog.FILTER_NODE = np;
    prolog.BATCH_TREE_GUI = &window_;
    interpreter_.say("begin message" + answer + "end message?- ");
    EXPECT_STREQ(np->sem_tag, "np");
    ASSERT_EQ(screen_.notices.size(), 1u);
    EXPECT_EQ(screen_.notices[0].notice.node, np);
    EXPECT_EQ(prolog.FILTER_NODE, nullptr);
  }
  EXPECT_EQ(state.MODIFIED, 0);
}

// In a batch run the answer replaces the filtered tag without a repaint and
// the run keeps its target; an evaluated node shows its answer at the node.
TEST_F(PipeTest, TheRecipientsOfABatchRun) {
  Node* np = nth(0, 1);
  prolog.BATCH = 1;
  prolog.BATCH_TREE_GUI = &window_;
  prolog.FILTER_NODE = np;
  state.TREE_CHECKED = false;  // the run sets it for each tree
  interpreter_.say("begin messagenewend message");
  EXPECT_STREQ(np->sem_tag, "new");
  EXPECT_TRUE(screen_.repaints.empty());
  EXPECT_EQ(prolog.FILTER_NODE, np);

  prolog.FILTER_NODE = nullptr;
  prolog.EVAL_NODE = np;
  interpreter_.say("begin messageit holdsend message");
  ASSERT_EQ(screen_.notices.size(), 1u);
  EXPECT_EQ(screen_.notices[0].notice.text, "it holds");
  EXPECT_EQ(screen_.notices[0].notice.node, np);
  EXPECT_FALSE(screen_.notices[0].notice.beep);
  EXPECT_STREQ(np->sem_tag, "new");
}

TEST_F(PipeTest, ATypedGoalIsSentAsItIs) {
  commando("X is 1 + 2");  // no full stop is added
  EXPECT_EQ(interpreter_.goals(), "X is 1 + 2\n");
  EXPECT_EQ(screen_.query_label, PENDING_LABEL);
  interpreter_.say("X = 3");  // not the prompt yet
  EXPECT_EQ(screen_.query_label, PENDING_LABEL);
  interpreter_.say(".\n?- ");
  EXPECT_EQ(screen_.output, "X = 3.\n");
  EXPECT_EQ(screen_.query_label, QUERY_LABEL);
  EXPECT_EQ(screen_.query_cleared, 1);
}

TEST_F(PipeTest, ABatchRunStopsAtADialogueError) {
  prolog.BATCH = 1;
  prolog.FILTER_NODE = nth(0, 1);
  prolog.BATCH_TREE_GUI = &window_;
  interpreter_.say("begin message unfinished?- ");
  EXPECT_EQ(screen_.texts(), std::vector<std::string>{NO_END_MESSAGE});
  EXPECT_EQ(prolog.BATCH, 0);
  EXPECT_EQ(prolog.FILTER_NODE, nullptr);
  EXPECT_STREQ(nth(0, 1)->sem_tag, "np");
  EXPECT_EQ(screen_.footers.back(), std::make_pair(&window_, std::string()));
}

TEST_F(PipeTest, ClosingAWindowCancelsItsRequests) {
  TreeWindow* other = another_window();
  prolog.FILTER_NODE = nth(0, 1);
  prolog.BATCH_TREE_GUI = other;
  forget_link_window(&window_);  // another window: nothing changes
  EXPECT_EQ(prolog.FILTER_NODE, nth(0, 1));
  forget_link_window(other);
  EXPECT_EQ(prolog.FILTER_NODE, nullptr);
  EXPECT_EQ(prolog.BATCH_TREE_GUI, nullptr);
  // Its answer then has no recipient.
  interpreter_.say("begin messageHELLOend message?- ");
  EXPECT_EQ(screen_.texts(), std::vector<std::string>{"HELLO"});
  EXPECT_STREQ(nth(0, 1)->sem_tag, "np");
}

TEST_F(PipeTest, TheEndOfTheOutputStopsTheWatching) {
  screen_.watch_input(prolog.prolog_io[2]);
  interpreter_.say("last words, begin");  // "begin" might have begun a marker
  EXPECT_EQ(screen_.output, "last words, ");
  interpreter_.end_output();
  EXPECT_EQ(screen_.output, "last words, begin");
  EXPECT_TRUE(screen_.watched.empty());
  EXPECT_FALSE(prolog_running());
  EXPECT_FALSE(screen_.query_active);
  EXPECT_FALSE(send_goal("true.\n"));
}

// The interpreter's end and restart, with "cat" as the interpreter: it
// writes back what it reads, so the start goals come back as its output.
class RestartTest : public TreeWindowTest {};

TEST_F(RestartTest, ANormalExitRestartsTheInterpreter) {
  prolog.child = {"cat"};
  ASSERT_TRUE(forkandpipe(prolog.child));
  const int first = prolog.pid;
  ASSERT_TRUE(screen_.serve_until([&] { return screen_.output == START_GOALS; }));
  EXPECT_FALSE(screen_.query_active);  // no prompt yet
  prolog.prompted = true;              // as after the first prompt

  EXPECT_EQ(sigchldcatcher(prolog.pid, W_EXITCODE(0, 0)), NOTIFY_DONE);
  ASSERT_EQ(screen_.notices.size(), 2u);
  EXPECT_EQ(screen_.notices[0].notice.text,
            "\nProlog terminated with status 0\n\nI just wish you wouldn't do that...");
  EXPECT_FALSE(screen_.notices[0].notice.beep);
  EXPECT_TRUE(screen_.notices[0].notice.at_query_field);
  EXPECT_EQ(screen_.notices[1].notice.text,
            "You just exited prolog. \n\x1b\n\t\t It has now been restarted,\n\x1b\n\t\t but the "
            "contents of its database are,\n\x1b\n\t\t of course, lost.");
  EXPECT_TRUE(screen_.notices[1].notice.beep);
  // The new interpreter got the start goals.
  EXPECT_NE(prolog.pid, first);
  EXPECT_TRUE(prolog_running());
  ASSERT_TRUE(screen_.serve_until(
      [&] { return screen_.output == std::string(START_GOALS) + START_GOALS; }));
  ::waitpid(first, nullptr, 0);
}

TEST_F(RestartTest, TheEndOfAChildIsNoticedThroughTheEventLoop) {
  prolog.child = {"cat"};
  ASSERT_TRUE(forkandpipe(prolog.child));
  halt_prolog();  // cat reads the end of its input and ends
  EXPECT_FALSE(prolog_running());
  EXPECT_EQ(prolog.pid, -1);
  // A program that cannot be run ends before its first prompt: it is not
  // started again, and says why in the output window.
  prolog.child = {"arbora-no-such-interpreter"};
  ASSERT_TRUE(forkandpipe(prolog.child));
  ASSERT_TRUE(screen_.serve_until([&] { return screen_.notices.size() == 2; }));
  EXPECT_EQ(screen_.output, "arbora-no-such-interpreter: command not found.\n");
  EXPECT_EQ(screen_.notices[0].notice.text,
            "\nProlog terminated with status 255\n\nI just wish you wouldn't do that...");
  EXPECT_EQ(screen_.notices[1].notice.text, NOT_RESTARTED_NOTICE);
  EXPECT_FALSE(prolog_running());
  EXPECT_FALSE(screen_.query_active);
}

TEST_F(RestartTest, AStopOrAnEndBySignalIsIgnored) {
  EXPECT_EQ(sigchldcatcher(12345, W_STOPCODE(SIGSTOP)), NOTIFY_IGNORED);
  EXPECT_EQ(sigchldcatcher(12345, SIGKILL), NOTIFY_IGNORED);  // ended by the signal
  EXPECT_TRUE(screen_.notices.empty());
}

TEST_F(RestartTest, AnEmptyArgumentVectorIsFatal) {
  EXPECT_EQ(fatal_message([] { forkandpipe({}); }), "pipe called with no argument");
}

// ---- Interpreters under stress -----------------------------------------------------
//
// Small shell scripts stand in for the interpreter: one that prints without end, one
// that is killed by a signal while a filter waits for it, one that reads its goals and
// never answers, one that reads nothing at all. In each case the workbench goes on
// serving, an edit made meanwhile is kept, and the case is reported.
class StressTest : public TreeWindowTest {
 protected:
  StressTest() {
    read_text("((S|s (NP DET/the N/man) VP/walks))\n*((S|t N/she VP/sleeps))\n");
    window_.current = 0;
  }
  ~StressTest() override {
    if (prolog.pid > 0) ::kill(prolog.pid, SIGKILL);
    stop_prolog();
    prolog.child = {"cat"};
    prolog.write_limit_ms = 10000;
  }
  void start(const std::string& script) {
    prolog.child = {"sh", "-c", script};
    ASSERT_TRUE(forkandpipe(prolog.child));
  }
  // An edit while the interpreter is busy: a new tag on the man.
  void edit() {
    Node* man = nth(0, 3);
    state.TREE_CHECKED = state.forest[0].checked;
    new_label(man, "m", &window_);
    EXPECT_STREQ(man->sem_tag, "m");
  }
};

TEST_F(StressTest, AnInterpreterThatFloodsItsOutput) {
  start("printf '?- '; while :; do echo flood flood flood flood flood; done");
  int pipe_size = ::fcntl(prolog.prolog_io[2], F_GETPIPE_SZ);
  ASSERT_GT(pipe_size, 0);
  // Every turn of the event loop reads what is waiting, never more: the loop
  // comes back after at most one pipe's worth, however much is still coming.
  for (int turn = 0; turn < 50; ++turn) {
    std::size_t before = screen_.output.size();
    ASSERT_TRUE(screen_.serve_until([&] { return screen_.output.size() > before; }));
    EXPECT_LE(screen_.output.size() - before, static_cast<std::size_t>(pipe_size)) << turn;
  }
  EXPECT_NE(screen_.output.find("flood flood"), std::string::npos);
  edit();
  filter_node(&window_, nth(0, 1));  // the goal goes; the answer never comes
  EXPECT_EQ(screen_.query_label, PENDING_LABEL);
  // A batch run, which needs the interpreter idle, says it is busy.
  screen_.answers = {"I Know"};
  filter_all(&window_);
  EXPECT_EQ(screen_.texts(), std::vector<std::string>{PROLOG_BUSY});
  EXPECT_STREQ(nth(0, 3)->sem_tag, "m");
}

TEST_F(StressTest, AnInterpreterKilledByASignal) {
  // It gives the prompt, reads the start goals and the filter's goal, and is
  // killed. Dying on the start goals alone could come in the same turn of the
  // event loop as the prompt, before the filter is sent.
  start("printf '?- '; read start; read goal; kill -KILL $$");
  ASSERT_TRUE(screen_.serve_until([&] { return screen_.query_active; }));
  Node* np = nth(0, 1);
  filter_node(&window_, np);
  edit();
  ASSERT_TRUE(screen_.serve_until([&] { return !screen_.notices.empty(); }));
  EXPECT_EQ(screen_.texts(),
            std::vector<std::string>{"The Prolog interpreter was killed by signal 9 (Killed),\n"
                                     "so it is not started again. Edits are kept; save them."});
  EXPECT_FALSE(prolog_running());
  EXPECT_FALSE(screen_.query_active);
  EXPECT_EQ(screen_.query_label, QUERY_LABEL);
  EXPECT_EQ(prolog.FILTER_NODE, nullptr) << "the filter no longer waits";
  EXPECT_EQ(np->sem_tag, nullptr);
  EXPECT_STREQ(nth(0, 3)->sem_tag, "m");
  EXPECT_EQ(state.MODIFIED, 1);
  // Commands that need the interpreter now say that none runs.
  filter_node(&window_, np);
  EXPECT_EQ(screen_.texts().back(), PROLOG_NOT_RUNNING);
}

TEST_F(StressTest, AnInterpreterThatNeverAnswers) {
  start("printf '?- '; cat >/dev/null");
  ASSERT_TRUE(screen_.serve_until([&] { return screen_.query_active; }));
  filter_node(&window_, nth(0, 1));
  EXPECT_EQ(screen_.query_label, PENDING_LABEL);
  edit();
  // The event loop goes on with nothing to read; the request waits, and a
  // batch run is refused with the busy notice, whose second button sends
  // "true." to wake the interpreter.
  EXPECT_FALSE(screen_.serve_until([] { return false; }, 0.3));
  screen_.answers = {"Please try to fix that"};
  filter_all(&window_);
  EXPECT_EQ(screen_.texts(), std::vector<std::string>{PROLOG_BUSY});
  EXPECT_EQ(screen_.query_label, PENDING_LABEL);
  EXPECT_TRUE(prolog_running());
  EXPECT_STREQ(nth(0, 3)->sem_tag, "m");
}

TEST_F(StressTest, AnInterpreterThatReadsNoInput) {
  start("printf '?- '; exec sleep 600");
  ASSERT_TRUE(screen_.serve_until([&] { return screen_.query_active; }));
  const int stalled = prolog.pid;
  prolog.write_limit_ms = 300;
  edit();
  // A goal larger than the pipe cannot be written whole: after the time limit
  // the interpreter is stopped and another one started, which waits for a goal.
  EXPECT_FALSE(send_goal(std::string(1 << 20, 'a') + ".\n"));
  EXPECT_EQ(screen_.query_label, QUERY_LABEL);
  EXPECT_EQ(screen_.texts(),
            std::vector<std::string>{"The Prolog interpreter did not read its input for 1 "
                                     "seconds:\nit was stopped and started again (its database "
                                     "is lost)."});
  // The stalled interpreter is gone: killed by a signal, or already reaped by the
  // link's own child handler when the machine is busy.
  int status = 0;
  const pid_t reaped = ::waitpid(stalled, &status, 0);
  if (reaped == stalled)
    EXPECT_TRUE(WIFSIGNALED(status));
  else
    EXPECT_EQ(errno, ECHILD);
  EXPECT_NE(::kill(stalled, 0), 0);
  EXPECT_TRUE(prolog_running());
  EXPECT_NE(prolog.pid, stalled);
  EXPECT_STREQ(nth(0, 3)->sem_tag, "m");
}

// ---- Settings -------------------------------------------------------------------

TEST(SettingsTest, FromTheEnvironment) {
  struct Case {
    const char* prolog;  // ARBORA_PROLOG, or null for unset
    const char* checker;
    const char* folder;
    std::vector<std::string> argv;  // empty: the default
    std::string expected_checker, expected_folder;
  };
  const Case cases[] = {
      {"my-prolog  -x\tboot.pl ", "ck", "", {"my-prolog", "-x", "boot.pl"}, "ck", ""},
      {"   ", nullptr, nullptr, {}, DEFAULT_CHECKER, DEFAULT_CHECKER_DIR},
      {nullptr, "", "/tmp", {}, DEFAULT_CHECKER, "/tmp"},
  };
  ScratchDir dir;
  dir.file(BOOTSTRAP_FILE, "main.\n");
  const std::vector<std::string> fallback = find_program("swipl")
                                                ? bootstrap_command(dir.at(BOOTSTRAP_FILE))
                                                : std::vector<std::string>{"cat"};
  auto set = [](const char* name, const char* value) {
    if (value)
      ::setenv(name, value, 1);
    else
      ::unsetenv(name);
  };
  for (const Case& c : cases) {
    set("ARBORA_PROLOG", c.prolog);
    set("ARBORA_CHECKER", c.checker);
    set("ARBORA_CHECKER_DIR", c.folder);
    read_settings(dir.path());
    EXPECT_EQ(settings.prolog, c.argv.empty() ? fallback : c.argv);
    EXPECT_EQ(settings.checker, c.expected_checker);
    EXPECT_EQ(settings.checker_dir, c.expected_folder);
  }
  for (const char* name : {"ARBORA_PROLOG", "ARBORA_CHECKER", "ARBORA_CHECKER_DIR"})
    ::unsetenv(name);
  settings = Settings{};
}

TEST(SettingsTest, ProgramsAreFoundAsExecvpFindsThem) {
  ScratchDir dir;
  std::string tool = dir.file("tool", "#!/bin/sh\n");
  std::string plain = dir.file("plain", "not executable\n");
  ::chmod(tool.c_str(), 0755);
  EXPECT_EQ(find_program("sh").value_or("").substr(0, 1), "/");
  EXPECT_EQ(find_program(tool), tool);
  EXPECT_EQ(find_program("./tool", dir.path()), dir.path() + "/./tool");  // relative to the folder
  EXPECT_FALSE(find_program(plain));
  EXPECT_FALSE(find_program(dir.path()));  // a folder
  EXPECT_FALSE(find_program("arbora-no-such-program"));
  EXPECT_FALSE(find_program(""));
}

// ---- Auxiliary programs -----------------------------------------------------

TEST(OutputCollectorTest, ChunksThatWouldPassTheLimitAreDropped) {
  struct Case {
    std::vector<std::size_t> writes;  // sizes of the pieces added
    std::size_t kept;
  };
  // Chunks are 8191 bytes of the output: the first of an output of 8191 or
  // more is always too large; a later, shorter one fits again.
  const Case cases[] = {
      {{8190}, 8190},
      {{4000, 4190}, 8190},
      {{8191}, 0},
      {{8191, 100}, 100},
      {{5000, 5000}, 1809},  // the chunk of 8191 is dropped, the 1809 after it
                             // kept
      {{3 * 8191 + 5}, 5},
  };
  for (const Case& c : cases) {
    std::string out = "old";
    OutputCollector collector(out);
    for (std::size_t n : c.writes) collector.add(std::string(n, 'x'));
    collector.finish();
    EXPECT_EQ(out.size(), c.kept) << c.writes[0];
  }
}

TEST(ForkNWaitTest, RunsAProgramOnItsInputInItsFolder) {
  ScratchDir dir;
  std::string out;
  // Standard error is collected too; the folder is the program's.
  ASSERT_TRUE(fork_n_wait("a (b)\n", out, {"sh", "-c", "pwd; tr a-z A-Z; echo err >&2; exit 3"},
                          dir.path()));
  char real[4096];
  ASSERT_TRUE(::realpath(dir.path().c_str(), real));
  EXPECT_EQ(out, std::string(real) + "\nA (B)\nerr\n");

  // The input and the output may be one string.
  std::string text = "same\n";
  ASSERT_TRUE(fork_n_wait(text, text, {"cat"}, ""));
  EXPECT_EQ(text, "same\n");

  // A program that writes more than a pipe holds before it reads its input
  // (more than a pipe holds too) gets both done.
  std::string big(300000, 'q');
  ASSERT_TRUE(fork_n_wait(big, out, {"sh", "-c", "head -c 100000 /dev/zero; wc -c"}, ""));
  // Every full chunk of 8191 is dropped, the last 1708 bytes kept.
  EXPECT_EQ(out, std::string(100000 - 12 * 8191, '\0') + "300000\n");
}

TEST(ForkNWaitTest, FailuresOfTheProgram) {
  std::string out;
  EXPECT_FALSE(fork_n_wait("", out, {"sh", "-c", "echo partial; kill -9 $$"}, ""));
  EXPECT_EQ(out, "");
  EXPECT_TRUE(fork_n_wait("", out, {"arbora-no-such-checker"}, ""));
  EXPECT_EQ(out, "arbora-no-such-checker:file not found.\nexecvp: No such file or directory\n");
  EXPECT_TRUE(fork_n_wait("", out, {"pwd"}, "/arbora/no/such/folder"));
  EXPECT_EQ(out.substr(0, 40), "/arbora/no/such/folder: No such file or ");
}

}  // namespace
}  // namespace arbora
