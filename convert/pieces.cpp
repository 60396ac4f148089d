#include "pieces.h"

#include <sched.h>

#include <algorithm>
#include <charconv>
#include <cstdlib>
#include <cstring>
#include <string_view>

namespace ambrelon_convert {

namespace {

constexpr std::size_t kWindow = std::size_t(1) << 16;

// Up to size bytes at offset; the count, or -1 with errno set.
ssize_t ReadAt(int fd, char* buffer, std::size_t size, off_t offset) {
  for (;;) {
    const ssize_t got = pread(fd, buffer, size, offset);
    if (got >= 0 || errno != EINTR) return got;
  }
}

}  // namespace

PieceSizes PieceSizesOfRun() {
  PieceSizes sizes;
  const char* const knob = std::getenv("AMBRELON_CONVERT_PIECE_SIZE");
  if (knob == nullptr) return sizes;
  const std::string_view text(knob);
  off_t piece = 0;
  const auto [end, error] = std::from_chars(text.begin(), text.end(), piece);
  if (error == std::errc() && end == text.end() && piece > 0) {
    sizes.piece = piece;
    // Memories as small as the pieces, so that output is handed on in
    // parts often.
    sizes.memory = std::size_t(std::min(piece, off_t(sizes.memory)));
  }
  return sizes;
}

unsigned AvailableProcessors() {
  cpu_set_t set;
  if (sched_getaffinity(0, sizeof set, &set) == 0) return unsigned(std::max(1, CPU_COUNT(&set)));
  const long online = sysconf(_SC_NPROCESSORS_ONLN);
  return online > 0 ? unsigned(online) : 1;
}

RecordBounds::RecordBounds(int fd, RecordSyntax syntax) : fd_(fd), syntax_(syntax), window_(new char[kWindow]) {}

off_t RecordBounds::MarkAt(off_t offset) {
  const ssize_t got = ReadAt(fd_, window_.get(), detail::kByteOrderMark.size(), offset);
  return got == ssize_t(detail::kByteOrderMark.size()) &&
                 std::string_view(window_.get(), std::size_t(got)) == detail::kByteOrderMark
             ? off_t(got)
             : 0;
}

int RecordBounds::HasQuote(off_t begin, off_t end) {
  for (off_t at = begin; at < end;) {
    const ssize_t got = ReadAt(fd_, window_.get(), std::size_t(std::min(off_t(kWindow), end - at)), at);
    if (got < 0) return -1;
    if (got == 0) return 0;
    if (std::memchr(window_.get(), '"', std::size_t(got)) != nullptr) return 1;
    at += got;
  }
  return 0;
}

off_t RecordBounds::Next(off_t from, off_t target, off_t size) {
  if (target >= size) return size;
  // The scan starts at a record's start, or where the record's quote
  // state is plain: outside CSV anywhere; in CSV, where no quote comes
  // between the record boundary and there, two bytes back, which tell
  // whether a field starts.
  off_t start = target - 1;
  if (syntax_.csv) {
    start = std::max(from, target - 2);
    const int quote = HasQuote(from, target);
    if (quote < 0) return -1;
    if (quote > 0) start = from;
  }
  RecordScanner scanner(syntax_);
  char* const window = window_.get();
  for (off_t at = start; at < size;) {
    const ssize_t got = ReadAt(fd_, window, std::size_t(std::min(off_t(kWindow), size - at)), at);
    if (got < 0) return -1;
    if (got == 0) break;
    const char* p = window;
    const char* const end = p + got;
    while (const char* const newline = scanner.FindEnd(p, end)) {
      const off_t past = at + (newline - window) + 1;
      if (past >= target) return past;
      scanner.Reset();
      p = newline + 1;
    }
    at += got;
  }
  return size;
}

namespace detail {

OutputMemory PieceQueue::Memory(Piece& piece, std::size_t room) {
  std::unique_lock lock(mutex);
  bool short_of_memory = false;
  for (;;) {
    // The piece being written waits only for the writer, which takes its
    // output as it comes; the others for the pieces before them, and
    // for the piece being written to have what it is short of. Short of
    // memory, a piece waits for one given back while one may come.
    changed.wait(lock, [&] {
      if (stop) return true;
      if (short_of_memory && spare_.empty() && (piece.front ? piece.memories > 0 : in_use_ > 0)) return false;
      return piece.front ? piece.batches.size() < 2 : in_use_ < memories_ && !front_short_;
    });
    if (stop) throw Abandoned();
    OutputMemory memory;
    if (!spare_.empty()) {
      memory = std::move(spare_.back());
      spare_.pop_back();
    }
    ++in_use_;
    ++piece.memories;
    lock.unlock();
    try {
      memory.Hold(std::max(sizes_.memory, room));
      lock.lock();
      if (piece.front) front_short_ = false;
      return memory;
    } catch (const std::bad_alloc&) {
      lock.lock();
      --in_use_;
      --piece.memories;
      // Short of memory, the run holds no more than it has, and waits for
      // a memory the writer gives back, where one is coming.
      if (spare_.empty() && (in_use_ == 0 || (piece.front && piece.memories == 0))) throw;
      memories_ = std::min(memories_, in_use_);
      if (piece.front) front_short_ = true;
      short_of_memory = true;
    }
  }
}

void PieceQueue::Return(Piece& piece, OutputMemory memory) {
  std::lock_guard lock(mutex);
  --in_use_;
  --piece.memories;
  // Kept for the next piece, unless the run holds enough already.
  if (spare_.size() < spare_.capacity()) spare_.push_back(std::move(memory));
  changed.notify_all();
}

void PieceQueue::Hand(Piece& piece, Batch batch, bool done) {
  std::lock_guard lock(mutex);
  piece.batches.push_back(std::move(batch));
  piece.done = done;
  changed.notify_all();
}

void WriteBatch(const Batch& batch, const std::string& name, std::size_t line_before, Output& output,
                Diagnostics& diagnostics) {
  const std::string_view bytes = batch.output.View();
  std::size_t written = 0;
  for (const HeldMessage& message : batch.held) {
    output.Append(bytes.substr(written, message.after - written));
    written = message.after;
    diagnostics.Say(message, name, line_before);
  }
  output.Append(bytes.substr(written));
}

}  // namespace detail

}  // namespace ambrelon_convert
