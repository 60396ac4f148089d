// A regular file converted on several threads: cut into pieces at record
// boundaries (in CSV, outside quotes), each piece converted by a thread
// into memory, and the pieces written in the file's order, messages and
// all, so that output and messages are those of one thread, byte for
// byte. Where a CSV record ends depends on every quote before it, so the
// bounds are found in two passes: threads scan stretches of about a
// piece, each from every state a scan can be in at its start (the scans
// meet within a few fields in most files, and the rest is not read);
// then the stretches are folded in order, a moment each, into pieces
// that start records. Memory stays bounded whatever the input: a
// piece's output is held in memories of a fixed size, handed to the
// writing thread as each fills, and a thread waits while the run holds as
// many as it may; a record of any length streams through as on one
// thread.
//
// Any change to the file's size or modification time during the run ends
// it before the output read after the change is written; what went out
// is then what one thread writes of the file as it was, up to there.
//
//   ThreadedFile file{fd, {start, size, 1, true}, syntax, "log.csv", state};
//   const PiecesEnd end = ConvertInPieces(file, settings, converter, reader, 2, output, diagnostics);
#pragma once

#include <sys/stat.h>
#include <sys/types.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <condition_variable>
#include <cstddef>
#include <deque>
#include <memory>
#include <mutex>
#include <new>
#include <string>
#include <system_error>
#include <thread>
#include <vector>

#include "diagnostics.h"
#include "options.h"
#include "output.h"
#include "record_reader.h"
#include "records.h"

namespace ambrelon_convert {

// The bytes of input a piece aims at, and the room of each memory its
// output is held in, enough for most pieces' output: handing on a piece
// in parts costs the writer a wake-up each. Small, so that the first
// pieces, whose output lands in memory not yet used, cost little on a
// file of a few MiB.
struct PieceSizes {
  off_t piece = off_t(1) << 20;
  std::size_t memory = (std::size_t(1) << 20) / 4 * 5 + (std::size_t(1) << 16);
};

// The sizes a run takes: PieceSizes, unless AMBRELON_CONVERT_PIECE_SIZE
// gives the bytes a piece aims at, a testing knob that changes the work's
// division and nothing it writes.
PieceSizes PieceSizesOfRun();

// The processors this process may run on, at least 1.
unsigned AvailableProcessors();

// What tells that a file changed.
struct FileState {
  off_t size = 0;
  timespec modified{};
  static FileState Of(const struct stat& info) { return {info.st_size, info.st_mtim}; }
  bool operator==(const FileState& other) const {
    return size == other.size && modified.tv_sec == other.modified.tv_sec &&
           modified.tv_nsec == other.modified.tv_nsec;
  }
};

// The states a scan of CSV can be in at a byte, as far as where records
// end goes. After a closing quote a scan is as at a field's start: a
// quote there reopens the field (a doubled quote), and any other byte is
// what it is at a field's start. Outside CSV the scan is always at a
// field's start.
enum class QuoteState : unsigned char { kFieldStart, kInField, kInQuotes };
inline constexpr std::size_t kQuoteStates = 3;

// What a scan of a stretch of a file finds, begun in each QuoteState: the
// first record end in it, and the state at its end. Where the scans from
// every state meet, the rest of the stretch reads alike whatever came
// before it; the first record end past there is then a record start
// known from the stretch alone.
struct StretchBounds {
  off_t cut = -1;  // that record start, where the scan stopped (the rest is then not read); or -1
  std::array<off_t, kQuoteStates> first_end{-1, -1, -1};  // past the LF; -1 where none ends a record
  std::array<QuoteState, kQuoteStates> last{};
  int error = 0;  // the errno of a failed read
};

// Finds record boundaries in a regular file, a window at a time.
class RecordBounds {
 public:
  RecordBounds(int fd, RecordSyntax syntax);

  // Where the record that holds offset target - 1 ends, as an offset past
  // its LF, in [from, size], from being where a record starts past any
  // byte-order mark; size when no LF ends it. -1 with errno set when a
  // read fails.
  off_t Next(off_t from, off_t target, off_t size);

  // The length of the UTF-8 byte-order mark at offset, 0 if none.
  off_t MarkAt(off_t offset);

  // The bounds of [begin, end), read from each state at once; with
  // to_end, every byte is read, and no cut is taken. A file shorter than
  // end ends the stretch.
  StretchBounds Scan(off_t begin, off_t end, bool to_end);

 private:
  int fd_;
  RecordSyntax syntax_;
  std::unique_ptr<char[]> window_;
};

// The file a threaded run reads: span, from where the descriptor stood
// (opens_input: no header was taken first), and its state at the start.
struct ThreadedFile {
  int fd;
  ReadSpan span;
  RecordSyntax syntax;
  std::string name;
  FileState state;
};

// How a threaded run ended: error is 0, the errno of the first failed
// read (ENOMEM: out of memory) or kChanged, after the output before it;
// end is the offset past the last record whose output went out.
inline constexpr int kChanged = -1;
struct PiecesEnd {
  int error;
  off_t end;
};

namespace detail {

// Thrown to a thread whose piece is given up: the run ended before it.
struct Abandoned {};

// Output of a piece, a memory at a time, with the messages among it.
struct Batch {
  OutputMemory output;
  std::vector<HeldMessage> held;  // their lines counted from the piece's first
};

struct Piece {
  off_t begin, end;
  bool opens_input = false;
  bool front = false;    // the one being written
  bool written = false;  // some of its output went out
  bool done = false;
  int error = 0;
  std::size_t lines = 0;  // LFs in it, once done
  std::size_t memories = 0;  // of its output, not yet given back
  std::deque<Batch> batches;  // handed on, not yet written
  Diagnostics::Counts counts;
};

// A stretch of the file whose bounds a thread finds, to be cut in order.
struct Stretch {
  off_t begin, end;
  bool done = false;
  StretchBounds bounds;
};

// Folds the bounds of the stretches, in the file's order, into record
// starts: where a stretch's scans met, its cut; else the first record end
// of the scan from the state the stretch begins in, which the stretch
// before gives. After a cut the state is read on from there, up to the
// next stretch, only where that stretch needs it.
class Cuts {
 public:
  explicit Cuts(off_t start) : cut_(start) {}

  // The record start stretch gives, or -1 where it gives none; -1 with
  // error set when a read fails.
  off_t Fold(const Stretch& stretch, RecordBounds& bounds, int& error);

 private:
  bool known_ = true;  // the state at the next stretch's begin
  QuoteState state_ = QuoteState::kFieldStart;
  off_t cut_;  // the last, where the state is not known
};

// What the threads share, under its mutex.
class PieceQueue {
 public:
  explicit PieceQueue(PieceSizes sizes) : sizes_(sizes) {}

  // Before any piece: the memories the run may hold, but for the piece
  // being written.
  void Allow(std::size_t memories) {
    std::lock_guard lock(mutex);
    memories_ = memories;
    spare_.reserve(memories);
  }

  std::mutex mutex;
  std::condition_variable changed;
  std::deque<std::unique_ptr<Piece>> pieces;  // in the file's order, none yet written
  std::size_t taken = 0;                      // of pieces, those a thread has taken
  unsigned alive = 0;                         // threads that take pieces
  bool stop = false;
  // Stretches ahead of the pieces cut, each scanned by the first thread
  // free of other work, in the file's order; none yet folded.
  std::deque<Stretch> stretches;
  std::size_t scanning = 0;  // of stretches, those a thread has taken

  // Scans the first stretch no thread has taken, if there is one, with
  // the lock held before and after, not during the scan.
  bool ScanStretch(std::unique_lock<std::mutex>& lock, RecordBounds& bounds);

  // A memory for piece's output, with room for at least room bytes: once
  // the run holds no more than it may, or, for the piece being written,
  // once two of its own wait. Throws Abandoned when the run has stopped.
  OutputMemory Memory(Piece& piece, std::size_t room);
  // A memory of piece's back from the writer.
  void Return(Piece& piece, OutputMemory memory);
  // Output of piece, for the writer; done with its last.
  void Hand(Piece& piece, Batch batch, bool done);

 private:
  const PieceSizes sizes_;
  std::size_t memories_ = 0;  // held at most, but by the piece being written
  std::size_t in_use_ = 0;
  bool front_short_ = false;  // the piece being written waits for a memory given back
  std::vector<OutputMemory> spare_;
};

// Where a thread's output goes as each memory fills: to its piece.
class ToPiece final : public OutputSpill {
 public:
  ToPiece(PieceQueue& queue, std::vector<HeldMessage>& held) : queue_(queue), held_(held) {}
  void Start(Piece& piece) { piece_ = &piece; }
  void Spill(OutputMemory& memory, std::size_t room) override {
    queue_.Hand(*piece_, Batch{std::move(memory), std::move(held_)}, false);
    held_.clear();
    memory = queue_.Memory(*piece_, room);
  }

 private:
  PieceQueue& queue_;
  std::vector<HeldMessage>& held_;
  Piece* piece_ = nullptr;
};

// A thread's work: one converter for all the pieces it takes, whose memo
// they share, its messages handed on with each piece's output.
template <class Converter>
void TakePieces(PieceQueue& queue, const ThreadedFile& file, const Settings& settings, const Converter& first) {
  Piece* piece = nullptr;
  try {
    RecordReader reader;
    std::vector<HeldMessage> held;
    ToPiece spill(queue, held);
    OutputMemory memory;
    Output out(memory, spill);
    Diagnostics said(out, held);
    Converter converter(settings, out, said);
    RecordBounds bounds(file.fd, file.syntax);
    for (;;) {
      {
        std::unique_lock lock(queue.mutex);
        queue.changed.wait(lock, [&] {
          return queue.stop || queue.taken < queue.pieces.size() || queue.scanning < queue.stretches.size();
        });
        if (queue.stop) break;
        // The writer scans while it waits, and a thread when it has no piece.
        if (queue.taken == queue.pieces.size()) {
          queue.ScanStretch(lock, bounds);
          continue;
        }
        piece = queue.pieces[queue.taken++].get();
      }
      spill.Start(*piece);
      memory = queue.Memory(*piece, 0);
      out.HoldIn(memory);
      // Its lines are numbered from 1: the pieces before it may not be
      // read yet, and its messages' lines are counted on when it is
      // written.
      converter.StartPiece(file.name, first);
      piece->error = reader.Read(file.fd, file.syntax, converter, {piece->begin, piece->end, 1, piece->opens_input});
      piece->lines = reader.NextLine() - 1;
      out.Flush();
      piece->counts = said.TakeCounts();
      queue.Hand(*piece, Batch{std::move(memory), std::move(held)}, true);
      held.clear();
      piece = nullptr;
    }
  } catch (const std::bad_alloc&) {
    // The piece it held is done, short of memory; its thread takes no more.
    std::lock_guard lock(queue.mutex);
    if (piece != nullptr) {
      piece->error = ENOMEM;
      piece->done = true;
    }
  } catch (const Abandoned&) {
  }
  std::lock_guard lock(queue.mutex);
  --queue.alive;
  queue.changed.notify_all();
}

// Writes a batch as one thread writes it: each message after the output
// before it.
void WriteBatch(const Batch& batch, const std::string& name, std::size_t line_before, Output& output,
                Diagnostics& diagnostics);

}  // namespace detail

// Converts file.span, starting a record, with up to threads threads, no
// more than it has pieces; first is the converter that took what came
// before (a header), whose choices each piece's converter takes on, and
// which converts here, with reader, what no thread can.
template <class Converter>
PiecesEnd ConvertInPieces(const ThreadedFile& file, const Settings& settings, Converter& first, RecordReader& reader,
                          unsigned threads, Output& output, Diagnostics& diagnostics,
                          PieceSizes sizes = PieceSizesOfRun()) {
  const ReadSpan span = file.span;
  int error = 0;
  off_t written_to = span.begin;  // past the last piece whose output went out
  std::size_t line_before = span.first_line - 1;  // the line before the next piece written
  const off_t pieces_at_most = (span.end - span.begin + sizes.piece - 1) / sizes.piece;
  const std::size_t workers = std::size_t(std::min(off_t(threads), pieces_at_most));
  detail::PieceQueue queue(sizes);
  std::vector<std::thread> started;

  // What no thread can take is converted here, as on one thread.
  const auto convert_here = [&](off_t begin, off_t end, bool opens_input) {
    error = reader.Read(file.fd, file.syntax, first, {begin, end, line_before + 1, opens_input});
    line_before = reader.NextLine() - 1;
    if (error == 0) written_to = end;
  };

  try {
    RecordBounds bounds(file.fd, file.syntax);
    started.reserve(workers);
    for (std::size_t i = 0; i < workers; ++i) {
      {
        std::lock_guard lock(queue.mutex);
        ++queue.alive;
      }
      try {
        started.emplace_back([&] { detail::TakePieces(queue, file, settings, first); });
      } catch (const std::system_error&) {
        // The threads there are do the work.
        std::lock_guard lock(queue.mutex);
        --queue.alive;
        break;
      }
    }
    // Three memories a thread: each may have a piece done while the one
    // before it is written, and fill another.
    queue.Allow(3 * started.size());
    // A byte-order mark is no part of the first record's quotes.
    const off_t mark = span.opens_input ? bounds.MarkAt(span.begin) : 0;
    detail::Cuts cuts(span.begin + mark);
    off_t at = span.begin;                // where the next piece begins
    off_t stretched = span.begin + mark;  // where the next stretch begins
    // Stretches that give no cut, as within a long record, grow to the
    // pieces' usual size, so that small pieces do not make a long record
    // a million scans.
    off_t stretch_size = sizes.piece;
    const off_t longest_stretch = std::max(sizes.piece, PieceSizes().piece);
    const std::size_t most_held = 2 * std::max<std::size_t>(started.size(), 1);
    std::unique_lock lock(queue.mutex);
    // Whether a piece can be cut now, from the first stretch's bounds; or
    // a stretch is to be scanned that the pieces wait for.
    const auto cuttable = [&] {
      return at < span.end && queue.pieces.size() < most_held &&
             (queue.stretches.empty() || queue.stretches.front().done);
    };
    const auto scannable = [&] {
      return at < span.end && queue.pieces.size() < most_held && queue.scanning < queue.stretches.size();
    };
    for (;;) {
      // Stretches are scanned ahead of the pieces, and pieces cut from them
      // ahead of the threads, as far as they may be held.
      for (;;) {
        while (stretched < span.end && queue.stretches.size() < 2 * most_held) {
          const off_t end = std::min(span.end, stretched + stretch_size);
          queue.stretches.push_back({stretched, end, false, {}});
          stretched = end;
          queue.changed.notify_all();
        }
        if (!cuttable()) {
          // The pieces wait for a scan no thread has taken: it is done here.
          if (scannable() && queue.ScanStretch(lock, bounds)) continue;
          break;
        }
        off_t end = span.end;
        if (!queue.stretches.empty()) {
          const detail::Stretch stretch = queue.stretches.front();
          queue.stretches.pop_front();
          --queue.scanning;
          lock.unlock();
          int failed = 0;
          end = cuts.Fold(stretch, bounds, failed);
          lock.lock();
          if (failed != 0) {
            // Where no boundary could be read, the rest is one piece, whose
            // own read meets the failure and reports it.
            end = span.end;
            stretched = span.end;
            queue.stretches.resize(queue.scanning);
          }
          stretch_size = end < 0 ? std::min(2 * stretch_size, longest_stretch) : sizes.piece;
          if (end < 0) continue;
        }
        auto piece = std::make_unique<detail::Piece>();
        piece->begin = at;
        piece->end = end;
        piece->opens_input = span.opens_input && at == span.begin;
        at = end;
        queue.pieces.push_back(std::move(piece));
        queue.changed.notify_all();
      }
      if (queue.pieces.empty()) {
        if (at >= span.end) break;
        // Waiting for a scan a thread has taken.
        queue.changed.wait(lock, [&] { return cuttable() || scannable(); });
        continue;
      }
      detail::Piece& piece = *queue.pieces.front();
      if (!piece.front) {
        piece.front = true;
        queue.changed.notify_all();
      }
      queue.changed.wait(lock, [&] {
        return piece.done || !piece.batches.empty() || queue.alive == 0 || cuttable() || scannable();
      });
      if (!piece.done && piece.batches.empty()) {
        if (queue.alive != 0) continue;  // to cut pieces
        // No thread is left to take it, or none was given: the rest is
        // read here.
        lock.unlock();
        convert_here(piece.begin, span.end, piece.opens_input);
        break;
      }
      std::deque<detail::Batch> batches;
      batches.swap(piece.batches);
      const bool done = piece.done;
      lock.unlock();
      if (done && piece.error == ENOMEM && !piece.written) {
        // Its thread ran out of memory before any of it went out.
        for (detail::Batch& batch : batches) queue.Return(piece, std::move(batch.output));
        convert_here(piece.begin, piece.end, piece.opens_input);
      } else {
        for (detail::Batch& batch : batches) {
          // Output read before a change is not written.
          struct stat info;
          if (error == 0 && fstat(file.fd, &info) != 0) error = errno;
          if (error == 0 && FileState::Of(info) != file.state) error = kChanged;
          if (error == 0) {
            detail::WriteBatch(batch, file.name, line_before, output, diagnostics);
            piece.written = true;
          }
          queue.Return(piece, std::move(batch.output));
        }
        if (done && error == 0) {
          diagnostics.Count(piece.counts);
          line_before += piece.lines;
          error = piece.error;
          if (error == 0) written_to = piece.end;
        }
      }
      if (error != 0) break;
      lock.lock();
      if (done) {
        queue.pieces.pop_front();
        --queue.taken;
      }
    }
  } catch (const std::bad_alloc&) {
    error = ENOMEM;
  }
  {
    std::lock_guard lock(queue.mutex);
    queue.stop = true;
    queue.changed.notify_all();
  }
  for (std::thread& thread : started) thread.join();
  return {error, written_to};
}

}  // namespace ambrelon_convert
