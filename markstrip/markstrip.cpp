#include "markstrip.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <utility>

namespace mstrip {

namespace {

constexpr std::size_t kBufferSize = 1 << 16;

// Characters that end a command name.
bool ends_command(int c) {
  switch (c) {
    case ' ':
    case '\n':
    case '(':
    case ')':
    case '{':
    case '#':
    case '$':
    case '%':
      return true;
    default:
      return false;
  }
}

// Characters that the filter copies unchanged when they stand outside a command.
constexpr std::array<bool, 256> kCopied = [] {
  std::array<bool, 256> copied{};
  copied.fill(true);
  for (unsigned char c : std::string_view("\\$%{}_^&#")) copied[c] = false;
  return copied;
}();

// Characters that end the file name of an include.
bool ends_include_name(int c) {
  return c == ' ' || c == '\n' || c == '}';
}

// An include names its file as written, or without the ".tex" that is then added.
std::optional<Source> open_include(const std::string& name) {
  if (std::optional<Source> file = Source::open(name)) return file;
  return Source::open(name + ".tex");
}

}  // namespace

// ---------------------------------------------------------------------------
// Messages

std::string cannot_open_message(std::string_view name) {
  return "markstrip: Cannot open " + std::string(name) + "\n";
}

std::string unknown_flag_message(char flag) {
  return std::string("unknown flag -") + flag + "\n";
}

std::string include_cycle_message(std::string_view name) {
  return "markstrip: include cycle: " + std::string(name) +
         " is already being read, not following it\n";
}

std::string include_depth_message(std::string_view name, int max_depth) {
  return "markstrip: includes nested deeper than " + std::to_string(max_depth) +
         ", not following " + std::string(name) + "\n";
}

std::string read_error_message(std::string_view name, int error) {
  return "markstrip: error reading " + std::string(name) + ": " + std::strerror(error) + "\n";
}

// ---------------------------------------------------------------------------
// Source

Source::Source(std::string_view text, std::string name)
    : name_(std::move(name)), data_(text.data()), end_(text.size()) {}

Source::Source(int fd, bool owned, std::string name)
    : fd_(fd), owned_(owned), name_(std::move(name)), buffer_(kBufferSize) {
  data_ = buffer_.data();
  struct stat st;
  if (::fstat(fd_, &st) == 0) {
    has_identity_ = true;
    device_ = st.st_dev;
    inode_ = st.st_ino;
  }
}

Source::Source(Source&& other) noexcept
    : fd_(std::exchange(other.fd_, -1)),
      owned_(std::exchange(other.owned_, false)),
      name_(std::move(other.name_)),
      buffer_(std::move(other.buffer_)),
      data_(other.data_),
      pos_(other.pos_),
      end_(other.end_),
      error_(other.error_),
      has_identity_(other.has_identity_),
      device_(other.device_),
      inode_(other.inode_) {
  other.data_ = nullptr;
  other.pos_ = other.end_ = 0;
}

Source::~Source() {
  if (owned_ && fd_ >= 0) ::close(fd_);
}

Source Source::standard_input() {
  return Source(STDIN_FILENO, false, "standard input");
}

std::optional<Source> Source::open(const std::string& path) {
  // A name with a NUL byte would open a shorter name than the one asked for.
  if (path.empty() || path.find('\0') != std::string::npos) return std::nullopt;
  int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return std::nullopt;
  // A directory opens, but has no text: treat it as a file that is not there, so that
  // the ".tex" name is tried for an include.
  struct stat st;
  if (::fstat(fd, &st) != 0 || S_ISDIR(st.st_mode)) {
    ::close(fd);
    return std::nullopt;
  }
  return Source(fd, true, path);
}

int Source::refill() {
  if (fd_ < 0 || error_ != 0) return kEnd;
  for (;;) {
    ssize_t n = ::read(fd_, buffer_.data(), buffer_.size());
    if (n > 0) {
      data_ = buffer_.data();
      end_ = static_cast<std::size_t>(n);
      pos_ = 1;
      return static_cast<unsigned char>(data_[0]);
    }
    if (n == 0) return kEnd;
    if (errno == EINTR) continue;
    error_ = errno;
    return kEnd;
  }
}

// ---------------------------------------------------------------------------
// Sink

Sink::Sink(int fd) : fd_(fd), buffer_(kBufferSize) {}

Sink::Sink(std::string& text) : text_(&text), buffer_(kBufferSize) {}

void Sink::drain() {
  if (text_ != nullptr) {
    text_->append(buffer_.data(), len_);
    len_ = 0;
    return;
  }
  std::size_t done = 0;
  while (done < len_) {
    ssize_t n = ::write(fd_, buffer_.data() + done, len_ - done);
    if (n < 0) {
      if (errno == EINTR) continue;
      len_ = 0;
      throw WriteError(std::string("markstrip: error writing output: ") + std::strerror(errno) +
                       "\n");
    }
    done += static_cast<std::size_t>(n);
  }
  len_ = 0;
}

void Sink::write(std::string_view text) {
  while (!text.empty()) {
    if (len_ == buffer_.size()) drain();
    std::size_t n = std::min(text.size(), buffer_.size() - len_);
    std::memcpy(buffer_.data() + len_, text.data(), n);
    len_ += n;
    text.remove_prefix(n);
  }
}

void Sink::flush() {
  if (len_ > 0) drain();
}

// ---------------------------------------------------------------------------
// Run

Run::Run(Sink& out, std::string* messages, int max_include_depth)
    : out_(out), messages_(messages), max_include_depth_(max_include_depth) {}

void Run::message(std::string_view text) {
  if (messages_ != nullptr) {
    messages_->append(text);
    return;
  }
  out_.flush();
  std::fwrite(text.data(), 1, text.size(), stderr);
  std::fflush(stderr);
}

void Run::markstrip(Source& stream, bool ignore_includes) {
  for (;;) {
    // Runs of characters that are copied unchanged go over in one piece.
    std::string_view ahead = stream.buffered();
    std::size_t plain = 0;
    while (plain < ahead.size() && kCopied[static_cast<unsigned char>(ahead[plain])]) ++plain;
    if (plain > 0) {
      out_.write(ahead.substr(0, plain));
      stream.skip(plain);
    }
    int c = stream.get();
    if (c == Source::kEnd) break;
    switch (c) {
      case '\\':
        out_.put(' ');
        command(stream, ignore_includes);
        break;
      case '$':
        dollar(stream, false);
        break;
      case '%':
        percent(stream);
        break;
      case '{':
      case '}':
      case '_':
      case '^':
      case '&':
      case '#':
        out_.put(' ');
        break;
      default:
        out_.put(static_cast<char>(c));
        break;
    }
  }
}

// After a backslash: drops the command name.  A name starting with "i" is kept while
// it may still be "input" or "include".
void Run::command(Source& in, bool ignore_includes) {
  int c = in.get();
  if (c == 'i') {
    static constexpr std::string_view kInput = "input";
    static constexpr std::string_view kInclude = "include";
    std::string word(1, 'i');
    for (c = in.get(); c != Source::kEnd && !ends_command(c); c = in.get()) {
      if (word.size() <= kInclude.size()) word.push_back(static_cast<char>(c));
    }
    if (word == kInput || word == kInclude) {
      include(in, ignore_includes);
      return;
    }
  } else {
    while (c != Source::kEnd && !ends_command(c)) c = in.get();
  }
  end_command(in, c);
}

// The character that ended a command; a dollar or percent counts as escaped.
void Run::end_command(Source& in, int c) {
  switch (c) {
    case ' ':
    case '\n':
    case '(':
    case ')':
    case '%':
      out_.put(static_cast<char>(c));
      break;
    case '$':
      dollar(in, true);
      break;
    default:  // "{", "#" or the end of input
      break;
  }
}

// After a dollar sign: drops the formula that it opens.
void Run::dollar(Source& in, bool after_backslash) {
  out_.put(' ');
  if (after_backslash) return;
  int c = in.get();
  if (c == '$') {
    do c = in.get();
    while (c != Source::kEnd && c != '$');
    if (c != Source::kEnd) c = in.get();
    if (c != '$') {
      message(kUnmatchedDollars);
      // The character after a lone closing dollar is text, not part of the formula.
      if (c != Source::kEnd) in.unget();
    }
    return;
  }
  while (c != Source::kEnd && c != '$') c = in.get();
  // A formula still open at the end of the input has swallowed all the rest of it.
  if (c == Source::kEnd) message(kUnmatchedDollars);
}

// After a percent sign: drops the rest of the line, keeps the line break.
void Run::percent(Source& in) {
  int c = in.get();
  while (c != Source::kEnd && c != '\n') c = in.get();
  if (c == '\n') out_.put('\n');
}

// After "\input" or "\include" and the character that ended the word: reads the file
// name and filters that file in place.
void Run::include(Source& in, bool ignore_includes) {
  std::string name;
  while (name.size() < kMaxIncludeName) {
    int c = in.get();
    if (c == Source::kEnd) break;
    if (ends_include_name(c)) {
      in.unget();  // filtered as text: a blank or newline stays, "}" becomes a blank
      break;
    }
    name.push_back(static_cast<char>(c));
  }
  if (ignore_includes) return;
  if (depth_ >= max_include_depth_) {
    message(include_depth_message(name, max_include_depth_));
    return;
  }
  std::optional<Source> file = open_include(name);
  if (!file) {
    message(cannot_open_message(name));
    return;
  }
  if (is_open(*file)) {
    message(include_cycle_message(name));
    return;
  }
  ++depth_;
  filter_open(*file, ignore_includes);
  --depth_;
}

bool Run::is_open(const Source& s) const {
  if (!s.has_identity()) return false;
  return std::any_of(open_files_.begin(), open_files_.end(), [&](const Identity& id) {
    return id.device == s.device() && id.inode == s.inode();
  });
}

// Filters a stream while it counts as open for the cycle check.
void Run::filter_open(Source& stream, bool ignore_includes) {
  if (stream.has_identity()) open_files_.push_back({stream.device(), stream.inode()});
  markstrip(stream, ignore_includes);
  if (stream.has_identity()) open_files_.pop_back();
  if (stream.failed()) message(read_error_message(stream.name(), stream.error()));
}

void Run::markstrip_file(const std::string& path, bool ignore_includes) {
  std::optional<Source> file = Source::open(path);
  if (!file) {
    message(cannot_open_message(path));
    return;
  }
  filter_open(*file, ignore_includes);
}

void Run::markstrip_standard_input(bool ignore_includes) {
  Source in = Source::standard_input();
  filter_open(in, ignore_includes);
}

std::string strip_text(std::string_view text, bool ignore_includes, std::string* messages) {
  std::string result;
  Sink out(result);
  std::string ignored;
  Run run(out, messages != nullptr ? messages : &ignored);
  Source in(text);
  run.markstrip(in, ignore_includes);
  out.flush();
  return result;
}

}  // namespace mstrip
