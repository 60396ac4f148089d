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

StretchBounds RecordBounds::Scan(off_t begin, off_t end, bool to_end) {
  StretchBounds bounds;
  // A scan from each state, in step: at each quote, and at the last byte
  // before it, which alone tells where a scan outside quotes stands.
  // Outside CSV there is one scan, at a field's start.
  std::array<QuoteState, kQuoteStates> states{QuoteState::kFieldStart, QuoteState::kInField, QuoteState::kInQuotes};
  if (!syntax_.csv) states.fill(QuoteState::kFieldStart);
  const auto outside = [](QuoteState state) { return state != QuoteState::kInQuotes; };
  // Once the scans meet outside quotes, the next LF ends a record
  // whatever came before the stretch.
  const auto met_outside = [&] {
    return !to_end && states[0] == states[1] && states[1] == states[2] && outside(states[0]);
  };
  char* const window = window_.get();
  for (off_t at = begin; at < end;) {
    const ssize_t got = ReadAt(fd_, window, std::size_t(std::min(off_t(kWindow), end - at)), at);
    if (got < 0) {
      bounds.error = errno;
      return bounds;
    }
    if (got == 0) break;
    const char* p = window;
    const char* const stop = window + got;
    while (p < stop) {
      const char* const quote =
          syntax_.csv ? static_cast<const char*>(std::memchr(p, '"', std::size_t(stop - p))) : nullptr;
      const char* const next = quote != nullptr ? quote : stop;
      if (next > p) {
        // Up to next, outside quotes, each LF ends a record.
        bool wanted = met_outside();
        for (std::size_t s = 0; s < kQuoteStates; ++s) wanted |= outside(states[s]) && bounds.first_end[s] < 0;
        const void* const newline = wanted ? std::memchr(p, '\n', std::size_t(next - p)) : nullptr;
        if (newline != nullptr) {
          const off_t past = at + (static_cast<const char*>(newline) - window) + 1;
          if (met_outside()) {
            bounds.cut = past;
            return bounds;
          }
          for (std::size_t s = 0; s < kQuoteStates; ++s) {
            if (outside(states[s]) && bounds.first_end[s] < 0) bounds.first_end[s] = past;
          }
        }
        const QuoteState after = next[-1] == syntax_.delimiter || next[-1] == '\n' ? QuoteState::kFieldStart
                                                                                   : QuoteState::kInField;
        for (QuoteState& state : states) {
          if (outside(state)) state = after;
        }
      }
      if (quote == nullptr) break;
      // A quote opens a field at its start, is a byte like any within an
      // unquoted field, and closes (or, doubled, stands for one) inside
      // quotes.
      for (QuoteState& state : states) {
        if (state != QuoteState::kInField) {
          state = state == QuoteState::kFieldStart ? QuoteState::kInQuotes : QuoteState::kFieldStart;
        }
      }
      p = quote + 1;
    }
    at += got;
  }
  bounds.last = states;
  return bounds;
}

off_t RecordBounds::Next(off_t from, off_t target, off_t size) {
  if (target >= size) return size;
  // The state at the byte before target, then the first record end from
  // there on, a window at a time.
  const off_t before = target - 1;
  StretchBounds bounds = Scan(from, before, true);
  QuoteState state = bounds.last[0];
  for (off_t at = before; bounds.error == 0 && at < size; at += off_t(kWindow)) {
    bounds = Scan(at, std::min(size, at + off_t(kWindow)), true);
    const std::size_t s = std::size_t(state);
    if (bounds.error == 0 && bounds.first_end[s] >= 0) return bounds.first_end[s];
    state = bounds.last[s];
  }
  if (bounds.error == 0) return size;
  errno = bounds.error;
  return -1;
}

namespace detail {

off_t Cuts::Fold(const Stretch& stretch, RecordBounds& bounds, int& error) {
  const StretchBounds& found = stretch.bounds;
  if (found.error != 0) {
    error = found.error;
    return -1;
  }
  if (found.cut >= 0) {
    known_ = false;
    cut_ = found.cut;
    return found.cut;
  }
  const std::array<QuoteState, kQuoteStates>& last = found.last;
  if (!known_) {
    known_ = true;
    // Scans that met end alike, wherever the stretch began.
    if (last[0] == last[1] && last[1] == last[2]) {
      state_ = last[0];
      return -1;
    }
    // The state at the stretch's begin, read on from the last cut.
    const StretchBounds lead = bounds.Scan(cut_, stretch.begin, true);
    if (lead.error != 0) {
      error = lead.error;
      return -1;
    }
    state_ = lead.last[0];
  }
  const std::size_t s = std::size_t(state_);
  state_ = last[s];
  return found.first_end[s];
}

bool PieceQueue::ScanStretch(std::unique_lock<std::mutex>& lock, RecordBounds& bounds) {
  if (scanning == stretches.size()) return false;
  Stretch& stretch = stretches[scanning++];
  lock.unlock();
  const StretchBounds found = bounds.Scan(stretch.begin, stretch.end, false);
  lock.lock();
  stretch.bounds = found;
  stretch.done = true;
  changed.notify_all();
  return true;
}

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
