// Standard output, written in large blocks. A failed write ends the run
// as coreutils does: quietly for a reader that went away, else with
// "write error: REASON" and status 2.
//
//   Output out;
//   out.Append("20:00:00");
//   out.Append("\n");
//   out.Close();  // flushes, and reports a failed close
//
// A piece of a file converted by a thread of its own is written to memory
// instead, a memory at a time, and goes out later in the file's order.
#pragma once

#include <unistd.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>
#include <string>
#include <string_view>

namespace ambrelon_convert {

// Memory that output is held in, as it was written: unlike a string's,
// its room is not zeroed first, and a piece's output is written straight
// into it.
struct OutputMemory {
  std::unique_ptr<char[]> bytes;
  std::size_t size = 0, capacity = 0;

  std::string_view View() const { return {bytes.get(), size}; }
  // Empty, with room for at least room bytes.
  void Hold(std::size_t room) {
    if (capacity < room) {
      bytes.reset(new char[room]);
      capacity = room;
    }
    size = 0;
  }
};

// Where output held in memory goes when the memory is full: the memory,
// its size what was written, is handed on, and replaced by an empty one
// with room for at least room bytes.
class OutputSpill {
 public:
  virtual void Spill(OutputMemory& memory, std::size_t room) = 0;

 protected:
  ~OutputSpill() = default;
};

class Output {
 public:
  // With discard, what is written goes nowhere: for a run that only
  // looks at its input. fd is where it goes otherwise.
  explicit Output(bool discard = false, int fd = STDOUT_FILENO);
  // Written to memory, handed to spill each time it is full.
  Output(OutputMemory& memory, OutputSpill& spill) : spill_(&spill) { HoldIn(memory); }
  // After a Flush: what follows is held in this memory instead. The
  // memory before is not touched again, as another thread may own it.
  void HoldIn(OutputMemory& memory) {
    memory_ = &memory;
    memory.size = 0;
    buffer_ = memory.bytes.get();
    capacity_ = memory.capacity;
    size_ = 0;
  }
  // In memory, bytes held beside it (a message's) count against its room.
  void Charge(std::size_t bytes) {
    capacity_ = capacity_ >= size_ + bytes ? capacity_ - bytes : std::min(size_, capacity_);
  }

  void Append(std::string_view text);

  // Room for size bytes to be written in place, then handed back with
  // Commit(end of what was written). size at most 256 KiB.
  char* Reserve(std::size_t size) {
    if (size_ + size > capacity_) MakeRoom(size);
    return buffer_ + size_;
  }
  void Commit(const char* end) { size_ = std::size_t(end - buffer_); }
  // The same after text, written first: room for size bytes right after
  // it, to be handed back with Commit. Text up to kInPlace bytes is
  // copied into the room, longer text appended.
  static constexpr std::size_t kInPlace = std::size_t(1) << 14;
  char* ReserveAfter(std::string_view text, std::size_t size) {
    if (text.size() > kInPlace) {
      Append(text);
      text = {};
    }
    char* const out = Reserve(text.size() + size);
    // An empty view may have no data at all, which memcpy must not see.
    if (!text.empty()) std::memcpy(out, text.data(), text.size());
    return out + text.size();
  }
  // What was written in place up to out taken, then text appended,
  // however long; where writing in place goes on, with no room reserved.
  char* AppendAt(char* out, std::string_view text) {
    Commit(out);
    Append(text);
    return Reserve(0);
  }

  // Writes what is pending; in memory, makes it the memory's size.
  void Flush();
  void Close();

  // In memory, the bytes written so far: where a message about what
  // comes next stands in a piece's output.
  std::size_t Written() const { return size_; }

 private:
  static constexpr std::size_t kSize = std::size_t(1) << 18;
  // Flushes, or in memory spills it for one with room for size bytes.
  void MakeRoom(std::size_t size);

  std::unique_ptr<char[]> own_;  // the buffer, unless in memory
  char* buffer_ = nullptr;
  std::size_t size_ = 0, capacity_ = 0;
  bool discard_ = false;
  int fd_ = STDOUT_FILENO;
  OutputMemory* memory_ = nullptr;
  OutputSpill* spill_ = nullptr;
};

// The writes of a loop, through a pointer of its own into the output's
// buffer: Room(size) gives where at most size bytes may go, Advance(end)
// takes what went there, and Commit() hands it all to the output, as
// must be done before anything else writes to it.
//
//   OutputRun run(out);
//   char* at = run.Room(8);
//   run.Advance(std::copy_n("20:00:00", 8, at));
//   run.Commit();
class OutputRun {
 public:
  explicit OutputRun(Output& output) : output_(output) {}
  OutputRun(const OutputRun&) = delete;
  OutputRun& operator=(const OutputRun&) = delete;
  ~OutputRun() { Commit(); }

  // size at most 256 KiB, the output's buffer.
  char* Room(std::size_t size) {
    // Compared as addresses, which takes one instruction fewer than the
    // room left, as this runs once a line.
    if (std::uintptr_t(out_) + size > std::uintptr_t(limit_)) Renew(size);
    return out_;
  }
  // The end of the room the last Room gave.
  char* Limit() const { return limit_; }
  void Advance(char* end) { out_ = end; }
  void Commit() {
    if (out_ != nullptr) output_.Commit(out_);
    out_ = limit_ = nullptr;
  }

 private:
  static constexpr std::size_t kRoom = std::size_t(1) << 16;
  [[gnu::noinline]] void Renew(std::size_t size) {
    Commit();
    const std::size_t room = size > kRoom ? size : kRoom;
    out_ = output_.Reserve(room);
    limit_ = out_ + room;
  }

  Output& output_;
  char* out_ = nullptr;
  char* limit_ = nullptr;
};

// Writes all of text to fd; false with errno set when a write fails.
bool WriteAll(int fd, std::string_view text);

}  // namespace ambrelon_convert
