// The library for Python: whole columns converted in C++ with the GIL
// released, the elements read before and the results built after.
//
//   import ambrelon._ambrelon as core
//   core.convert(["8:00 pm", None], {"format": "3M", "zone": "keep"}, ())
#include <pybind11/pybind11.h>
#include <pybind11/stl.h>

#include <datetime.h>

#include <ambrelon/answer.h>
#include <ambrelon/convert.h>
#include <ambrelon/date.h>
#include <ambrelon/form.h>
#include <ambrelon/version.h>

#include "arrow_columns.h"
#include "numpy_arrays.h"
#include "option_text.h"
#include "settings.h"
#include "text_memo.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <tuple>
#include <unordered_map>
#include <vector>

namespace py = pybind11;

namespace {

using namespace ambrelon;
using namespace ambrelon_python;

using faces::Errors;
enum class Kind : std::uint8_t { kText, kMissing, kOther };

// A str as UTF-8 for a message: lone surrogates, which UTF-8 cannot hold,
// shown escaped.
std::string MessageText(py::handle text) {
  const auto utf8 =
      py::reinterpret_steal<py::bytes>(PyUnicode_AsEncodedString(text.ptr(), "utf-8", "backslashreplace"));
  if (!utf8) throw py::error_already_set();
  return utf8;
}

// An object's repr, cut after 80 characters (not bytes, so that no
// character is cut in two) for a message.
std::string ReprOf(py::handle object) {
  py::str shown = py::repr(object);
  if (py::len(shown) <= 80) return MessageText(shown);
  shown = shown[py::slice(0, 80, 1)];
  return MessageText(shown) + "...";
}

// An option's text as UTF-8. A str with a lone surrogate is no text: the
// option cannot take it, as any other value it does not know.
std::string OptionText(const std::string& name, py::handle text) {
  Py_ssize_t length = 0;
  const char* utf8 = PyUnicode_AsUTF8AndSize(text.ptr(), &length);
  if (utf8 != nullptr) return std::string(utf8, std::size_t(length));
  if (!PyErr_ExceptionMatches(PyExc_UnicodeEncodeError)) throw py::error_already_set();
  PyErr_Clear();
  throw py::value_error(name + " must be valid text, not " + ReprOf(text) + " (a lone surrogate)");
}

// An option's value as the shared layer reads it: a str as it is, a bool
// as true or false, an int in decimal; None leaves the default.
std::string WordOf(const std::string& name, py::handle value) {
  if (py::isinstance<py::str>(value)) return OptionText(name, value);
  const std::string type = MessageText(py::type::handle_of(value).attr("__name__"));
  // A format is an answer or a pattern, both texts: 3 may mean "3" or not.
  if (name == "format") throw py::type_error("format must be a str, not " + type);
  if (py::isinstance<py::bool_>(value)) return value.cast<bool>() ? "true" : "false";
  if (py::isinstance<py::int_>(value)) return OptionText(name, py::str(value));
  throw py::type_error(name + " must be a str, an int or a bool, not " + type);
}

// The options of a call, read and checked by the shared layer for a
// function of this use: a dict of the Python face's keywords, or for a
// database function a tuple of its name (for messages), its format (or
// None) and its option text, read as every database face reads them. The
// separator's text is kept here, since ReadOptions only views it.
struct Options {
  Options(py::handle given, faces::Use use) {
    std::string error;
    if (PyTuple_Check(given.ptr())) {
      const auto sql = py::reinterpret_borrow<py::tuple>(given);
      face = faces::Face::kSql;
      if (!sql[1].is_none()) error = faces::SetOption(settings, "format", OptionText("the format", sql[1]), face);
      if (error.empty()) error = faces::ReadOptionText(OptionText("the options", sql[2]), use, settings);
      if (error.empty()) error = faces::Finish(settings, use, face);
      if (!error.empty()) throw py::value_error(OptionText("a function's name", sql[0]) + ": " + error);
    } else {
      for (auto [key, value] : py::reinterpret_borrow<py::dict>(given)) {
        if (value.is_none()) continue;
        const std::string name = OptionText("an option's name", py::str(key));
        error = faces::SetOption(settings, name, WordOf(name, value), face);
        if (!error.empty()) throw py::value_error(error);
      }
      error = faces::Finish(settings, use, face);
      if (!error.empty()) throw py::value_error(error);
    }
    read = settings.Read();
  }
  Options(const Options&) = delete;

  faces::Face face = faces::Face::kPython;
  faces::Settings settings;
  ReadOptions read;
};

// Columns go through in blocks of at most this many elements, or of texts
// that together reach about this many bytes: the buffers stay small and
// warm whatever the column's length, and between two blocks signals are
// handled, so Ctrl-C stops a call within milliseconds, however long its
// texts, at no cost to each element.
constexpr std::size_t kBlock = 1024;
constexpr std::size_t kBlockBytes = std::size_t(4) << 20;

// Runs the handlers of signals that came since the last call, with the GIL
// held. One that raises, as Ctrl-C's raises KeyboardInterrupt, ends the
// call: what was made so far is dropped, never returned.
void HandleSignals() {
  if (PyErr_CheckSignals() != 0) throw py::error_already_set();
}

// A list's elements in a new list, copied a block at a time. A signal's
// handler is Python code that may change the list, or let another thread
// change it, between two blocks: a list whose length changed is refused,
// as Python refuses one that changes size while it is iterated. The copy
// is hidden from the garbage collector, which must not find its empty
// slots, until the results that take its slots are done.
py::object CopyOf(PyObject* list) {
  const Py_ssize_t size = PyList_GET_SIZE(list);
  auto copy = py::reinterpret_steal<py::object>(PyList_New(size));
  if (!copy) throw py::error_already_set();
  if (size > 0) PyObject_GC_UnTrack(copy.ptr());
  for (Py_ssize_t first = 0; first < size; first += Py_ssize_t(kBlock)) {
    HandleSignals();
    if (PyList_GET_SIZE(list) != size) throw std::runtime_error("the list changed size while it was read");
    const Py_ssize_t end = std::min(size, first + Py_ssize_t(kBlock));
    for (Py_ssize_t i = first; i < end; ++i) {
      PyObject* element = PyList_GET_ITEM(list, i);
      Py_INCREF(element);
      PyList_SET_ITEM(copy.ptr(), i, element);
    }
  }
  return copy;
}

// The elements of any other iterable in a new list.
py::object ListOf(py::handle values) {
  auto iterator = py::reinterpret_steal<py::object>(PyObject_GetIter(values.ptr()));
  if (!iterator) {
    if (!PyErr_ExceptionMatches(PyExc_TypeError)) throw py::error_already_set();
    PyErr_Clear();
    throw py::type_error("values must be a sequence");
  }
  py::list list;
  for (std::size_t taken = 1;; ++taken) {
    PyObject* element = PyIter_Next(iterator.ptr());
    if (element == nullptr) break;
    const int appended = PyList_Append(list.ptr(), element);
    Py_DECREF(element);
    if (appended != 0) throw py::error_already_set();
    if (taken % kBlock == 0) HandleSignals();
  }
  if (PyErr_Occurred()) throw py::error_already_set();
  return list;
}

// What a call gives back: a list for a list, a tuple for a tuple, else a
// NumPy object array.
enum class Container : std::uint8_t { kList, kTuple, kArray };

Container ContainerLike(py::handle values) {
  if (PyList_Check(values.ptr())) return Container::kList;
  return PyTuple_Check(values.ptr()) ? Container::kTuple : Container::kArray;
}

// The items of a sequence, held for the call: a one-dimensional object
// array is read in place, a tuple as it is, a list through a copy (so that
// another thread that changes the list changes nothing here), any other
// one-dimensional array through an object array that NumPy fills a part
// at a time as blocks reach it, and anything else through a list, each
// taken with signals handled between blocks. The copy of a list and the
// object array are the call's own: its results may take their slots, each
// once its element is read.
struct Items {
  explicit Items(py::handle values) {
    if (IsNumpyArray(values) && values.attr("ndim").cast<int>() == 1) {
      const py::object array = py::reinterpret_borrow<py::object>(values);
      if (array.attr("dtype").attr("kind").cast<std::string>() == "O" &&
          array.attr("strides")[py::int_(0)].cast<py::ssize_t>() == py::ssize_t(sizeof(PyObject*))) {
        Hold(array, NumpyBuffer::kRead);
        return;
      }
      // A new object array's slots hold None until filled.
      Hold(NewNumpyArray(py::len(array), "O"), NumpyBuffer::kWrite);
      copy = Container::kArray;
      source_ = array;
      made_ = 0;
      return;
    }
    if (PyTuple_Check(values.ptr())) {
      holder = py::reinterpret_borrow<py::object>(values);
    } else if (PyList_Check(values.ptr())) {
      holder = CopyOf(values.ptr());
      copy = Container::kList;
    } else {
      holder = ListOf(values);
    }
    size = std::size_t(PySequence_Fast_GET_SIZE(holder.ptr()));
    items = PySequence_Fast_ITEMS(holder.ptr());
    made_ = size;
  }
  // Makes the items before end readable.
  void Reach(std::size_t end) {
    constexpr std::size_t kPart = 16 * kBlock;  // long enough that NumPy's call costs little
    while (made_ < end) {
      const std::size_t part_end = std::min(size, made_ + kPart);
      const py::slice part(py::ssize_t(made_), py::ssize_t(part_end), 1);
      holder[part] = source_[part];
      made_ = part_end;
    }
  }

  py::object holder;
  std::size_t size;
  PyObject** items;
  std::optional<Container> copy;  // what holder is, where it is a copy

 private:
  void Hold(py::object array, NumpyBuffer::Access access) {
    buffer_.emplace(array, access);
    size = buffer_->size();
    items = buffer_->data<PyObject*>();
    holder = std::move(array);
    made_ = size;
  }

  std::optional<NumpyBuffer> buffer_;  // an object array's slots, held while they are read
  py::object source_;                  // the array whose elements are made objects in holder
  std::size_t made_;                   // how many of them are
};

// A str with lone surrogates stands for no UTF-8 text: a lone byte that
// the reading refuses as not UTF-8.
constexpr std::string_view kNotUtf8 = "\xff";

// One element as a text, read while the GIL is held: a str is a text;
// None, NaN and the given missing values are missing; anything else is no
// text. The view stays valid while the element lives.
Kind ReadElement(PyObject* item, py::handle missing, std::string_view& text) {
  // Most texts are ASCII, held in the object itself.
  if (PyUnicode_CheckExact(item) && PyUnicode_IS_COMPACT_ASCII(item)) {
    text = std::string_view(static_cast<const char*>(PyUnicode_DATA(item)), std::size_t(PyUnicode_GET_LENGTH(item)));
    return Kind::kText;
  }
  text = {};
  if (PyUnicode_Check(item)) {
    Py_ssize_t length = 0;
    const char* utf8 = PyUnicode_AsUTF8AndSize(item, &length);
    if (utf8 == nullptr) {
      PyErr_Clear();  // lone surrogates: text, but no UTF-8, so no time
      text = kNotUtf8;
    } else {
      text = std::string_view(utf8, std::size_t(length));
    }
    return Kind::kText;
  }
  if (item == Py_None || (PyFloat_Check(item) && std::isnan(PyFloat_AS_DOUBLE(item)))) return Kind::kMissing;
  for (py::handle value : missing) {
    if (item == value.ptr()) return Kind::kMissing;
  }
  return Kind::kOther;
}

// A block of elements, each with a reference of its own and read as a text
// while the GIL is held: another thread may replace an array's elements
// while this one reads their texts without it. One serves a whole call,
// its buffers made once.
class Block {
 public:
  Block() = default;
  ~Block() { Release(); }
  Block(const Block&) = delete;
  Block& operator=(const Block&) = delete;

  // The elements from first on, in place of the last block's. Each element
  // read is handed to also_read, for a caller's own pass over it.
  template <class AlsoRead>
  void Read(Items& items, std::size_t first, py::handle missing, AlsoRead also_read) {
    Release();
    const std::size_t most = std::min(kBlock, items.size - first);
    items.Reach(first + most);
    // Counted in a local, which the compiler keeps in a register: nothing
    // here throws before count_ is set.
    std::size_t count = 0;
    std::size_t long_bytes = 0;
    while (count < most) {
      PyObject* element = items.items[first + count];
      Py_INCREF(element);
      elements_[count] = element;
      kinds_[count] = ReadElement(element, missing, texts_[count]);
      also_read(count, kinds_[count], texts_[count]);
      const std::size_t bytes = texts_[count++].size();
      // Texts of up to 4 KiB fill no more than kBlockBytes however many
      // come: only longer ones are counted, off the path of the rest.
      if (bytes > kBlockBytes / kBlock && (long_bytes += bytes) >= kBlockBytes) break;
    }
    count_ = count;
  }
  void Read(Items& items, std::size_t first, py::handle missing) {
    Read(items, first, missing, [](std::size_t, Kind, std::string_view) {});
  }

  std::size_t size() const { return count_; }
  PyObject* element(std::size_t i) const { return elements_[i]; }
  Kind kind(std::size_t i) const { return kinds_[i]; }
  std::string_view text(std::size_t i) const { return texts_[i]; }

 private:
  void Release() {
    for (std::size_t i = 0; i < count_; ++i) Py_DECREF(elements_[i]);
    count_ = 0;
  }

  std::size_t count_ = 0;
  PyObject* elements_[kBlock];
  Kind kinds_[kBlock];
  std::string_view texts_[kBlock];
};

// The results of a call, in the items' own copy where it is of the kind
// asked for, so that no second column is made, or else in a new one.
// Each slot takes its result once: a new one's slots start null, which
// NumPy reads as None. A list or a tuple is hidden from the garbage
// collector until every slot is set, since a signal's handler may run
// Python code that finds objects through it.
class Results {
 public:
  Results(Container kind, const Items& items) {
    if (items.copy == kind) {
      made_ = items.holder;
      slots_ = items.items;
      hidden_ = kind == Container::kList && items.size > 0;  // as CopyOf left it
      return;
    }
    const auto size = py::ssize_t(items.size);
    if (kind == Container::kArray) {
      made_ = NewNumpyArray(items.size, "O");
      buffer_.emplace(made_, NumpyBuffer::kWrite);
      slots_ = buffer_->data<PyObject*>();
      return;
    }
    made_ = py::reinterpret_steal<py::object>(kind == Container::kList ? PyList_New(size) : PyTuple_New(size));
    if (!made_) throw py::error_already_set();
    slots_ = PySequence_Fast_ITEMS(made_.ptr());
    hidden_ = size > 0;  // the empty tuple is shared, and never tracked
    if (hidden_) PyObject_GC_UnTrack(made_.ptr());
  }
  Results(const Results&) = delete;
  Results& operator=(const Results&) = delete;

  // Takes the reference to value, in place of the element the slot may
  // still hold.
  void Set(std::size_t i, PyObject* value) {
    Py_XDECREF(slots_[i]);
    slots_[i] = value;
  }

  // Once every slot is set.
  py::object Done() {
    if (hidden_) PyObject_GC_Track(made_.ptr());
    hidden_ = false;
    return std::move(made_);
  }

 private:
  py::object made_;
  std::optional<NumpyBuffer> buffer_;  // a new object array's slots
  PyObject** slots_;
  bool hidden_ = false;
};

// ReadTime, but a text longer than any face reads is too long.
TimeReading ReadWithin(std::string_view text, const ReadOptions& read) {
  if (text.size() <= faces::kLongestText) return ReadTime(text, read);
  TimeReading too_long;
  too_long.why = Unreadable::kTooLong;
  return too_long;
}

// A label as pandas shows it: a NumPy scalar as the Python value it holds
// (20, not np.int64(20)).
py::object LabelOf(py::object label) {
  static const py::handle generic = NumpyName("generic");
  return PyObject_IsInstance(label.ptr(), generic.ptr()) == 1 ? label.attr("item")() : label;
}

// Where an element stands, as pandas says it: " at position 3, index
// label 'b'" (the label where the caller gives an index), nothing for a
// value converted alone.
struct Where {
  bool alone = false;
  py::object labels = py::none();

  std::string Of(std::size_t position) const {
    if (alone) return {};
    std::string where = " at position " + std::to_string(position);
    if (!labels.is_none()) where += ", index label " + ReprOf(LabelOf(labels[py::int_(position)]));
    return where;
  }
};

// The element is shown as its text, or by its repr where it has lone
// surrogates, which no UTF-8 text can show.
[[noreturn]] void RaiseUnreadable(PyObject* item, std::string_view text, const Where& where, std::size_t position,
                                  const ReadOptions& read, Unreadable why) {
  const std::string shown = text.data() == kNotUtf8.data() ? ReprOf(item) : faces::Quoted(text);
  throw py::value_error("unreadable time " + shown + where.Of(position) + " (" +
                        faces::Reason(text, read, why, faces::Face::kPython) + ")");
}

[[noreturn]] void RaiseNoText(PyObject* item, const Where& where, std::size_t position) {
  throw py::type_error("the element" + where.Of(position) + " is " + std::string(Describe(Unreadable::kNotText)) +
                       ": " + ReprOf(item));
}

// Converted strs remembered by their texts, in the memo every face shares,
// as pandas' to_datetime(cache=True) remembers dates. Its references are
// borrowed: it lives no longer than the array that holds them. A quarter
// as many slots as the column has texts, from 2^8 to 2^17 (4 MiB).
class TextCache {
 public:
  explicit TextCache(std::size_t texts) : memo_(std::clamp(int(std::bit_width(texts / 4)), 8, 17)) {}

  void Prefetch(const faces::TextKey& key) noexcept { memo_.Prefetch(key); }
  PyObject* Find(const faces::TextKey& key) noexcept {
    PyObject* const* known = Memo::Find(memo_.SlotFor(key), key);
    return known != nullptr ? *known : nullptr;
  }
  void Offer(const faces::TextKey& key, PyObject* made) noexcept {
    if (PyObject** const place = Memo::Claim(memo_.SlotFor(key), key)) *place = made;
  }

 private:
  using Memo = faces::TextMemo<PyObject*>;
  Memo memo_;
};

// Every element converted: str, None, or under "ignore" the element itself
// where it is no time, in a list for a list, a tuple for a tuple, else an
// object array.
py::object Convert(py::handle values, py::dict given, py::tuple missing, const Where& where) {
  const Options options(given, faces::Use::kText);
  const Errors errors = options.settings.errors;
  Items items(values);
  const TimeConverter converter = options.settings.format.Converter(options.read);
  Results converted(ContainerLike(values), items);
  // Its texts are held by the results, which outlive it.
  TextCache cache(items.size);

  // Each block: elements read and remembered ones found, the rest
  // converted without the GIL, then their results made Python's.
  struct Result {
    ConvertStatus status;
    Unreadable why;
    std::uint8_t size;
  };
  Block block;
  std::optional<faces::TextKey> keys[kBlock];
  PyObject* known[kBlock];
  Result results[kBlock];
  char rendered[kBlock][TimeText::kCapacity];
  for (std::size_t first = 0; first < items.size;) {
    HandleSignals();
    // Slots, then the texts they hold, asked for a pass ahead of their use.
    block.Read(items, first, missing, [&](std::size_t i, Kind kind, std::string_view text) {
      keys[i] = kind == Kind::kText && faces::TextKey::Fits(text) ? std::optional(faces::TextKey::Of(text))
                                                                  : std::nullopt;
      if (keys[i]) cache.Prefetch(*keys[i]);
    });
    const std::size_t count = block.size();
    for (std::size_t i = 0; i < count; ++i) {
      known[i] = keys[i] ? cache.Find(*keys[i]) : nullptr;
      if (known[i] != nullptr) __builtin_prefetch(known[i], 1);
    }
    for (std::size_t i = 0; i < count; ++i) {
      if (known[i] == nullptr) continue;
      Py_INCREF(known[i]);
      converted.Set(first + i, known[i]);
    }
    {
      py::gil_scoped_release unlocked;
      for (std::size_t i = 0; i < count; ++i) {
        if (block.kind(i) != Kind::kText || known[i] != nullptr) continue;
        if (block.text(i).size() > faces::kLongestText) {
          results[i] = {ConvertStatus::kUnreadable, Unreadable::kTooLong, 0};
          continue;
        }
        const ConvertToResult r = converter.ConvertTo(rendered[i], TimeText::kCapacity, block.text(i));
        results[i] = {r.status, r.why, std::uint8_t(r.out - rendered[i])};
      }
    }
    for (std::size_t i = 0; i < count; ++i) {
      if (known[i] != nullptr) continue;
      PyObject* item = block.element(i);
      PyObject* value = Py_None;
      if (block.kind(i) == Kind::kOther) {
        if (errors == Errors::kRaise) RaiseNoText(item, where, first + i);
        if (errors == Errors::kIgnore) value = item;
      } else if (block.kind(i) == Kind::kText && results[i].status == ConvertStatus::kConverted) {
        const auto& key = keys[i];
        const std::string_view text(rendered[i], results[i].size);
        // A text already written as asked is given back as it is, and the
        // same text may have come before in this block.
        value = text == block.text(i) && PyUnicode_CheckExact(item) ? item : key ? cache.Find(*key) : nullptr;
        if (value == nullptr) {
          PyObject* made = PyUnicode_DecodeUTF8(text.data(), Py_ssize_t(text.size()), "strict");
          if (made == nullptr) throw py::error_already_set();
          if (key) cache.Offer(*key, made);
          converted.Set(first + i, made);
          continue;
        }
      } else if (block.kind(i) == Kind::kText && results[i].status == ConvertStatus::kUnreadable) {
        if (errors == Errors::kRaise) {
          RaiseUnreadable(item, block.text(i), where, first + i, options.read, results[i].why);
        }
        if (errors == Errors::kIgnore) value = item;
      }
      Py_INCREF(value);
      converted.Set(first + i, value);
    }
    first += count;
  }
  return converted.Done();
}

// Reads every element's text a block at a time, the texts by read_text
// without the GIL, then hands each element and its reading to use, with
// the GIL.
template <class Reading, class ReadText, class Use>
void ReadEachWith(Items& items, py::handle missing, ReadText read_text, Use use) {
  Block block;
  Reading readings[kBlock];
  for (std::size_t first = 0; first < items.size;) {
    HandleSignals();
    block.Read(items, first, missing);
    const std::size_t count = block.size();
    {
      py::gil_scoped_release unlocked;
      for (std::size_t i = 0; i < count; ++i) {
        readings[i] = block.kind(i) == Kind::kText ? read_text(block.text(i)) : Reading();
      }
    }
    for (std::size_t i = 0; i < count; ++i) use(first + i, block.element(i), block.kind(i), block.text(i), readings[i]);
    first += count;
  }
}

template <class Use>
void ReadEach(Items& items, py::handle missing, const ReadOptions& read, Use use) {
  ReadEachWith<TimeReading>(items, missing, [&read](std::string_view text) { return ReadWithin(text, read); }, use);
}

// Nanoseconds since midnight for each element, or the smallest int64
// (NumPy's NaT) where there is no time.
py::object SinceMidnight(py::handle values, py::dict given, py::tuple missing, const Where& where) {
  const Options options(given, faces::Use::kValue);
  const Errors errors = options.settings.errors;
  Items items(values);
  py::object nanoseconds = NewNumpyArray(items.size, "int64");
  const NumpyBuffer buffer(nanoseconds, NumpyBuffer::kWrite);
  std::int64_t* const out = buffer.data<std::int64_t>();
  ReadEach(items, missing, options.read,
           [&](std::size_t position, PyObject* item, Kind kind, std::string_view text, const TimeReading& read) {
             out[position] = read.time ? read.time->ToDuration().count() : std::numeric_limits<std::int64_t>::min();
             if (errors != Errors::kRaise) return;
             if (kind == Kind::kOther) RaiseNoText(item, where, position);
             if (kind == Kind::kText && !read.time && !read.blank) {
               RaiseUnreadable(item, text, where, position, options.read, read.why);
             }
           });
  return nanoseconds;
}

constexpr std::int64_t kNanosecondsPerDay = std::int64_t(86400) * 1'000'000'000;
constexpr std::int32_t kNoOffset = std::numeric_limits<std::int32_t>::min();

// The nanoseconds since 1970-01-01 00:00 of a date and its time of day,
// where datetime64[ns] holds them (years 1677 to 2262; its smallest value
// is NaT, no time).
std::optional<std::int64_t> NanosecondsSinceEpoch(const DateTime& value) {
  // The first day's midnight is past the range, its last nanoseconds not.
  const std::int64_t days = std::chrono::sys_days(value.date.ToYearMonthDay()).time_since_epoch().count();
  const __int128 since = __int128(days) * kNanosecondsPerDay + value.time.ToDuration().count();
  if (since <= std::numeric_limits<std::int64_t>::min() || since > std::numeric_limits<std::int64_t>::max()) {
    return std::nullopt;
  }
  return std::int64_t(since);
}

// ReadDateTime, but a text longer than any face reads is too long, and a
// zone with no fixed offset gives no instant.
DateTimeReading ReadDateTimeWithin(std::string_view text, const ReadOptions& read) {
  DateTimeReading reading;
  if (text.size() > faces::kLongestText) {
    reading.why = Unreadable::kTooLong;
    return reading;
  }
  reading = ReadDateTime(text, read);
  if (reading.value && reading.value->time.zone() && !reading.value->time.zone()->HasFixedOffset()) {
    reading = DateTimeReading();
    reading.why = Unreadable::kZoneWithoutOffset;
  }
  return reading;
}

// Each element's date and time: the nanoseconds since 1970-01-01 on the
// clock it was written by (NaT, the smallest int64, for none) and its
// offset from UTC in minutes (the smallest int32 for none), as two
// arrays. The instant of a zoned one subtracts its offset, and must fit
// too. A date-time past datetime64[ns]'s years is NaT, or under "raise"
// an error, as pandas' to_datetime gives it.
py::tuple ToTimestamps(py::handle values, py::dict given, py::tuple missing, const Where& where) {
  const Options options(given, faces::Use::kZoned);
  const bool raise = options.settings.errors == Errors::kRaise;
  Items items(values);
  py::object wall = NewNumpyArray(items.size, "int64");
  py::object offsets = NewNumpyArray(items.size, "int32");
  const NumpyBuffer wall_buffer(wall, NumpyBuffer::kWrite);
  const NumpyBuffer offset_buffer(offsets, NumpyBuffer::kWrite);
  std::int64_t* const out = wall_buffer.data<std::int64_t>();
  std::int32_t* const out_offset = offset_buffer.data<std::int32_t>();
  const ReadOptions& read_options = options.read;
  ReadEachWith<DateTimeReading>(
      items, missing, [&read_options](std::string_view text) { return ReadDateTimeWithin(text, read_options); },
      [&](std::size_t position, PyObject* item, Kind kind, std::string_view text, const DateTimeReading& read) {
        out[position] = std::numeric_limits<std::int64_t>::min();
        out_offset[position] = kNoOffset;
        if (kind == Kind::kOther && raise) RaiseNoText(item, where, position);
        if (kind != Kind::kText || read.blank) return;
        if (!read.value) {
          if (raise) RaiseUnreadable(item, text, where, position, options.read, read.why);
          return;
        }
        const std::optional<Zone> zone = read.value->time.zone();
        const std::int64_t offset = zone ? std::int64_t(zone->Offset().count()) * 60 * 1'000'000'000 : 0;
        const std::optional<std::int64_t> since = NanosecondsSinceEpoch(*read.value);
        std::int64_t instant = 0;
        if (!since || __builtin_sub_overflow(*since, offset, &instant) ||
            instant == std::numeric_limits<std::int64_t>::min()) {
          if (raise) {
            throw py::value_error("the date-time " + faces::Quoted(text) + where.Of(position) +
                                  " is out of range: datetime64[ns] holds 1677-09-21 to 2262-04-11");
          }
          return;
        }
        out[position] = *since;
        if (zone) out_offset[position] = std::int32_t(zone->Offset().count());
      });
  return py::make_tuple(wall, offsets);
}

// Nanoseconds from Python (int64) and, unless None, as many offsets in
// minutes (int32), held as dense arrays while they are read.
class TicksWithOffsets {
 public:
  TicksWithOffsets(py::handle ticks, py::handle offsets)
      : ticks_(DenseNumpyArray(ticks, "int64")), ticks_buffer_(ticks_, NumpyBuffer::kRead) {
    if (offsets.is_none()) return;
    offsets_ = DenseNumpyArray(offsets, "int32");
    offsets_buffer_.emplace(offsets_, NumpyBuffer::kRead);
    if (offsets_buffer_->size() != size()) throw py::value_error("as many offsets as values are needed");
  }

  std::size_t size() const { return ticks_buffer_.size(); }
  const std::int64_t* ticks() const { return ticks_buffer_.data<std::int64_t>(); }
  const std::int32_t* offsets() const { return offsets_buffer_ ? offsets_buffer_->data<std::int32_t>() : nullptr; }

 private:
  py::object ticks_;
  NumpyBuffer ticks_buffer_;
  py::object offsets_ = py::none();
  std::optional<NumpyBuffer> offsets_buffer_;
};

// A written text into an object array's slot, in place of what it held.
void PutText(PyObject*& slot, std::string_view text) {
  PyObject* made = PyUnicode_DecodeUTF8(text.data(), Py_ssize_t(text.size()), "strict");
  if (made == nullptr) throw py::error_already_set();
  Py_XDECREF(slot);
  slot = made;
}

// Nanoseconds since 1970-01-01 00:00 (NaT for none) written by a pattern
// with a date's directives, each with its offset from UTC in minutes where
// the pattern writes a zone: an object array of str and None. Each goes
// through the one writer as the ISO text of its date and time.
py::object FormatTimestamps(py::handle since, py::handle offsets, py::dict given) {
  const Options options(given, faces::Use::kText);
  const TicksWithOffsets given_values(since, offsets);
  const std::size_t size = given_values.size();
  const std::int64_t* const in = given_values.ticks();
  const std::int32_t* const zones = given_values.offsets();
  py::object written = NewNumpyArray(size, "O");
  const NumpyBuffer written_buffer(written, NumpyBuffer::kWrite);
  PyObject** const out = written_buffer.data<PyObject*>();
  const TimeConverter converter = options.settings.format.Converter(options.read);
  for (std::size_t i = 0; i < size; ++i) {
    if (i % kBlock == 0) HandleSignals();
    if (in[i] == std::numeric_limits<std::int64_t>::min()) continue;  // None already
    // Floor division: a time before 1970 is on the day before.
    const std::int64_t day = in[i] / kNanosecondsPerDay - (in[i] % kNanosecondsPerDay < 0 ? 1 : 0);
    const std::int64_t of_day = in[i] - day * kNanosecondsPerDay;
    const std::chrono::year_month_day date{std::chrono::sys_days(std::chrono::days(day))};
    char iso[64];
    int length = std::snprintf(iso, sizeof iso, "%04d-%02u-%02u %02d:%02d:%02d.%09d", int(date.year()),
                               unsigned(date.month()), unsigned(date.day()), int(of_day / 3'600'000'000'000),
                               int(of_day / 60'000'000'000 % 60), int(of_day / 1'000'000'000 % 60),
                               int(of_day % 1'000'000'000));
    if (zones != nullptr && zones[i] != kNoOffset) {
      const int minutes = std::abs(zones[i]);
      length += std::snprintf(iso + length, sizeof iso - std::size_t(length), "%c%02d:%02d", zones[i] < 0 ? '-' : '+',
                              minutes / 60, minutes % 60);
    }
    const Conversion converted = converter.Convert(std::string_view(iso, std::size_t(length)));
    if (!converted) continue;  // an offset past 18 hours, which no zone has
    PutText(out[i], converted.text.view());
  }
  return written;
}

// The tzinfo of a zone, made once for each zone a call meets.
class ZoneInfos {
 public:
  PyObject* Of(const Zone& zone) {
    const int minutes = int(zone.Offset().count());
    const std::string name = zone.IsUtcZ() ? std::string("Z") : std::string(zone.Abbreviation());
    for (const auto& [offset, known_name, info] : made_) {
      if (offset == minutes && known_name == name) return info.ptr();
    }
    py::object info;
    if (name == "Z") {
      info = py::reinterpret_borrow<py::object>(PyDateTime_TimeZone_UTC);
    } else {
      const py::object delta = py::reinterpret_steal<py::object>(PyDelta_FromDSU(0, minutes * 60, 0));
      if (!delta) throw py::error_already_set();
      info = py::reinterpret_steal<py::object>(name.empty() ? PyTimeZone_FromOffset(delta.ptr())
                                                            : PyTimeZone_FromOffsetAndName(
                                                                  delta.ptr(), py::str(name).ptr()));
      if (!info) throw py::error_already_set();
    }
    made_.emplace_back(minutes, name, info);
    return info.ptr();
  }

 private:
  std::vector<std::tuple<int, std::string, py::object>> made_;
};

// datetime.time objects without a zone, made once for each time a call
// meets most often: a column repeats its times, and a time is immutable.
class MadeTimes {
 public:
  MadeTimes() = default;
  MadeTimes(const MadeTimes&) = delete;
  MadeTimes& operator=(const MadeTimes&) = delete;
  ~MadeTimes() {
    for (const Slot& slot : slots_) Py_XDECREF(slot.time);
  }

  // A new reference to the time, or null with Python's error set.
  PyObject* Of(const TimeOfDay& time) {
    const std::uint64_t microseconds = std::uint64_t(time.ToDuration().count() / 1000);
    Slot& slot = slots_[detail::text::SlotOf(microseconds, kBits)];
    if (slot.time == nullptr || slot.microseconds != microseconds) {
      PyObject* made = PyDateTimeAPI->Time_FromTime(time.hour(), time.minute(), time.second(),
                                                    time.nanosecond() / 1000, Py_None, PyDateTimeAPI->TimeType);
      if (made == nullptr) return nullptr;
      Py_XDECREF(slot.time);
      slot = {microseconds, made};
    }
    Py_INCREF(slot.time);
    return slot.time;
  }

 private:
  static constexpr int kBits = 12;
  struct Slot {
    std::uint64_t microseconds = 0;
    PyObject* time = nullptr;
  };
  std::vector<Slot> slots_ = std::vector<Slot>(std::size_t(1) << kBits);
};

// Each element as a datetime.time (microseconds, cut), with its zone as a
// tzinfo where it is kept; None where there is no time, or under "ignore"
// the element itself. 24:00, the end of the day, has no datetime.time. The
// results come as Convert gives them.
py::object ToTime(py::handle values, py::dict given, py::tuple missing, const Where& where) {
  const Options options(given, faces::Use::kZoned);
  const Errors errors = options.settings.errors;
  Items items(values);
  Results times(ContainerLike(values), items);
  ZoneInfos zones;
  MadeTimes made_times;
  ReadEach(items, missing, options.read,
           [&](std::size_t position, PyObject* item, Kind kind, std::string_view text, const TimeReading& given) {
             const TimeReading read = faces::WithFixedOffset(given);
             PyObject* value = Py_None;
             const std::optional<TimeOfDay>& time = read.time;
             if (kind == Kind::kOther) {
               if (errors == Errors::kRaise) RaiseNoText(item, where, position);
               if (errors == Errors::kIgnore) value = item;
             } else if (kind == Kind::kText && time && !time->IsEndOfDay()) {
               PyObject* made = !time->zone() ? made_times.Of(*time)
                                              : PyDateTimeAPI->Time_FromTime(
                                                    time->hour(), time->minute(), time->second(),
                                                    time->nanosecond() / 1000, zones.Of(*time->zone()),
                                                    PyDateTimeAPI->TimeType);
               if (made == nullptr) throw py::error_already_set();
               times.Set(position, made);
               return;
             } else if (kind == Kind::kText && time) {
               if (errors == Errors::kRaise) {
                 throw py::value_error("the time " + faces::Quoted(text) + where.Of(position) +
                                       " is the end of the day, which datetime.time cannot hold: see to_timedelta");
               }
               if (errors == Errors::kIgnore) value = item;
             } else if (kind == Kind::kText && !read.blank) {
               if (errors == Errors::kRaise) RaiseUnreadable(item, text, where, position, options.read, read.why);
               if (errors == Errors::kIgnore) value = item;
             }
             Py_INCREF(value);
             times.Set(position, value);
           });
  return times.Done();
}

// Nanoseconds since midnight (NaT, the smallest int64, for none) written
// in a format, each with its offset from UTC in minutes where the format
// writes a zone: an object array of str and None, and where a value was
// not within a day.
py::tuple FormatSinceMidnight(py::handle since, py::handle offsets, py::dict given) {
  const Options options(given, faces::Use::kText);
  const TicksWithOffsets given_values(since, offsets);
  const std::size_t size = given_values.size();
  const std::int64_t* const in = given_values.ticks();
  const std::int32_t* const zones = given_values.offsets();
  py::object written = NewNumpyArray(size, "O");
  py::object outside = NewNumpyArray(size, "bool");
  const NumpyBuffer written_buffer(written, NumpyBuffer::kWrite);
  const NumpyBuffer outside_buffer(outside, NumpyBuffer::kWrite);
  PyObject** const out = written_buffer.data<PyObject*>();
  bool* const out_of_day = outside_buffer.data<bool>();
  const TimeConverter converter = options.settings.format.Converter(options.read);
  for (std::size_t i = 0; i < size; ++i) {
    if (i % kBlock == 0) HandleSignals();
    out_of_day[i] = false;
    if (in[i] == std::numeric_limits<std::int64_t>::min()) continue;  // None already
    std::optional<TimeOfDay> time = TimeOfDay::FromDuration(std::chrono::nanoseconds(in[i]));
    if (!time) {
      out_of_day[i] = true;
      continue;
    }
    if (zones != nullptr && zones[i] != kNoOffset) {
      *time = time->WithZone(Zone::FromOffset(std::chrono::minutes(zones[i])));
    }
    char text[TimeText::kCapacity];
    const std::size_t length = converter.pattern() ? FormatTimeTo(text, sizeof text, *time, *converter.pattern()).size
                                                   : FormatTimeTo(text, sizeof text, *time, converter.format()).size;
    PutText(out[i], std::string_view(text, length));
  }
  return py::make_tuple(written, outside);
}

// The form each element is written in, in an object array.
py::object Forms(py::handle values, py::dict given, py::tuple missing) {
  const Options options(given, faces::Use::kZoned);
  Items items(values);
  Results forms(Container::kArray, items);
  Block block;
  for (std::size_t first = 0; first < items.size;) {
    HandleSignals();
    block.Read(items, first, missing);
    for (std::size_t i = 0; i < block.size(); ++i) {
      const Kind kind = block.kind(i);
      const std::string form = kind == Kind::kMissing ? "missing"
                               : kind == Kind::kOther ? "unreadable: " + std::string(Describe(Unreadable::kNotText))
                                                      : DescribeForm(block.text(i), options.read);
      forms.Set(first + i, py::str(form).release().ptr());
    }
    first += block.size();
  }
  return forms.Done();
}


// Arrow columns: texts read where their producer holds them and results
// made as Arrow arrays, a block at a time without the GIL, with signals
// handled between blocks. No Python object is made for an element.

void DeleteStream(PyObject* capsule);

// A producer's column for a call: a stream in a capsule, as
// __arrow_c_stream__ gives it, or a schema and an array in two, as
// __arrow_c_array__ gives them, taken into a stream of one array.
class ArrowIn {
 public:
  explicit ArrowIn(py::handle given) {
    if (PyTuple_Check(given.ptr())) {
      if (PyTuple_GET_SIZE(given.ptr()) != 2) throw py::type_error("an Arrow array is a schema and an array");
      auto* schema = static_cast<ArrowSchema*>(PyCapsule_GetPointer(PyTuple_GET_ITEM(given.ptr(), 0), "arrow_schema"));
      if (schema == nullptr) throw py::error_already_set();
      auto* array = static_cast<ArrowArray*>(PyCapsule_GetPointer(PyTuple_GET_ITEM(given.ptr(), 1), "arrow_array"));
      if (array == nullptr) throw py::error_already_set();
      if (schema->release == nullptr || array->release == nullptr) {
        throw py::value_error("the Arrow array was already read");
      }
      StreamOfArray(&own_, *schema, *array);
      stream_ = &own_;
      return;
    }
    stream_ = static_cast<ArrowArrayStream*>(PyCapsule_GetPointer(given.ptr(), "arrow_array_stream"));
    if (stream_ == nullptr) throw py::error_already_set();
    if (stream_->release == nullptr) throw py::value_error("the Arrow stream was already read");
  }
  ~ArrowIn() {
    if (own_.release != nullptr) own_.release(&own_);
  }
  ArrowIn(const ArrowIn&) = delete;
  ArrowIn& operator=(const ArrowIn&) = delete;

  ArrowArrayStream& stream() { return *stream_; }

 private:
  ArrowArrayStream own_{};
  ArrowArrayStream* stream_;
};

void DeleteStream(PyObject* capsule) {
  auto* stream = static_cast<ArrowArrayStream*>(PyCapsule_GetPointer(capsule, "arrow_array_stream"));
  if (stream == nullptr) return;
  if (stream->release != nullptr) stream->release(stream);
  delete stream;
}

// The columns made, as a stream in a capsule that a consumer takes.
py::object StreamOut(std::vector<ResultColumn> columns, const std::string& format, const std::string& name) {
  auto stream = std::make_unique<ArrowArrayStream>();
  ExportStream(stream.get(), std::move(columns), format, name);
  PyObject* capsule = PyCapsule_New(stream.get(), "arrow_array_stream", DeleteStream);
  if (capsule == nullptr) {
    stream->release(stream.get());
    throw py::error_already_set();
  }
  stream.release();
  return py::reinterpret_steal<py::object>(capsule);
}

// The format of a text result: string where the texts came as string and
// every result fits its offsets, else large_string.
std::string TextFormat(const ArrowChunks& chunks, const std::vector<ResultColumn>& made) {
  const bool fits = std::all_of(made.begin(), made.end(), [](const ResultColumn& c) { return c.FitsString(); });
  return chunks.format() == "u" && fits ? "u" : "U";
}

// Where a text failed within a block, for a message made with the GIL.
struct Failure {
  std::size_t index;
  Unreadable why;
  bool end_of_day = false;
};

[[noreturn]] void RaiseArrow(std::string_view text, const Where& where, std::size_t position, const ReadOptions& read,
                             const Failure& failure) {
  if (failure.end_of_day) {
    throw py::value_error("the time " + faces::Quoted(text) + where.Of(position) +
                          " is the end of the day, which a time64 column cannot hold: see to_timedelta");
  }
  throw py::value_error("unreadable time " + faces::Quoted(text) + where.Of(position) + " (" +
                        faces::Reason(text, read, failure.why, faces::Face::kPython) + ")");
}

// The column in capsule, a block at a time without the GIL, into columns
// with room for text_bytes a result (none: values): a null stays null, and
// convert_text(text, made) appends the result of each other text, or
// returns why it fails, which ends the call. A stream of the results: of
// value_format, or for texts as TextFormat says.
template <class ConvertText>
py::object EachArrowText(py::handle capsule, const Where& where, const ReadOptions& read, std::size_t text_bytes,
                         const char* value_format, ConvertText convert_text) {
  ArrowIn in(capsule);
  ArrowChunks chunks(in.stream());
  const TextColumn::Layout layout = TextColumn::LayoutFor(chunks.format());
  std::vector<ResultColumn> made;
  std::size_t position = 0;  // of the array's first element in the column
  while (const ArrowArray* array = chunks.Next()) {
    const TextColumn texts(layout, *array);
    ResultColumn& column = made.emplace_back();
    column.Reserve(texts.size(), text_bytes * texts.size());
    for (std::size_t first = 0; first < texts.size();) {
      HandleSignals();
      const std::size_t end = texts.BlockEnd(first, kBlock, kBlockBytes);
      std::optional<Failure> failure;
      {
        py::gil_scoped_release unlocked;
        // A copy of the column's pointers, which the compiler keeps at hand
        // while results are written.
        const TextColumn block = texts;
        for (std::size_t i = first; i < end; ++i) {
          if (!block.IsValid(i)) {
            column.AppendNull(value_format == nullptr);
            continue;
          }
          if (std::optional<Failure> failed = convert_text(block.Text(i), column)) [[unlikely]] {
            failure = failed;
            failure->index = i;
            break;
          }
        }
      }
      if (failure) RaiseArrow(texts.Text(failure->index), where, position + failure->index, read, *failure);
      first = end;
    }
    position += texts.size();
  }
  const std::string format = value_format != nullptr ? value_format : TextFormat(chunks, made);
  return StreamOut(std::move(made), format, chunks.name());
}

// Every text converted, as Convert does: a stream of strings.
py::object ConvertArrow(py::handle capsule, py::handle given, const Where& where) {
  const Options options(given, faces::Use::kText);
  const Errors errors = options.settings.errors;
  const TimeConverter converter = options.settings.format.Converter(options.read);
  return EachArrowText(capsule, where, options.read, 16, nullptr,
                       [&](std::string_view text, ResultColumn& column) -> std::optional<Failure> {
                         char* const space = column.TextSpace(TimeText::kCapacity);
                         ConvertToResult r{ConvertStatus::kUnreadable, space, 0, Unreadable::kTooLong};
                         if (text.size() <= faces::kLongestText) {
                           r = converter.ConvertTo(space, TimeText::kCapacity, text);
                         }
                         if (r.status == ConvertStatus::kConverted) {
                           column.AppendWritten(std::size_t(r.out - space));
                         } else if (r.status == ConvertStatus::kUnreadable && errors == Errors::kRaise) {
                           return Failure{0, r.why};
                         } else if (r.status == ConvertStatus::kUnreadable && errors == Errors::kIgnore) {
                           column.AppendText(text);
                         } else {
                           column.AppendNull(true);
                         }
                         return std::nullopt;
                       });
}

// Nanoseconds since midnight of every text: a stream of durations ("tDn"),
// or of times of day ("ttn"), where 24:00 has no time.
py::object SinceMidnightArrow(py::handle capsule, py::handle given, const Where& where, bool time_of_day) {
  const Options options(given, faces::Use::kValue);
  const bool raise = options.settings.errors == Errors::kRaise;
  return EachArrowText(capsule, where, options.read, 0, time_of_day ? "ttn" : "tDn",
                       [&](std::string_view text, ResultColumn& column) -> std::optional<Failure> {
                         const TimeReading read = ReadWithin(text, options.read);
                         if (read.time && !(time_of_day && read.time->IsEndOfDay())) {
                           column.AppendValue(read.time->ToDuration().count());
                           return std::nullopt;
                         }
                         if (raise && read.time) return Failure{0, Unreadable::kNotATime, true};
                         if (raise && !read.blank) return Failure{0, read.why};
                         column.AppendNull(false);
                         return std::nullopt;
                       });
}

// Why each text is no time: a stream of strings, null where a text is a
// time, blank or missing.
py::object WhyArrow(py::handle capsule, py::handle given) {
  const Options options(given, faces::Use::kZoned);
  return EachArrowText(capsule, Where{}, options.read, 32, nullptr,
                       [&](std::string_view text, ResultColumn& column) -> std::optional<Failure> {
                         const TimeReading read = ReadWithin(text, options.read);
                         if (read.time || read.blank) {
                           column.AppendNull(true);
                         } else {
                           column.AppendText(faces::Reason(text, options.read, read.why, options.face));
                         }
                         return std::nullopt;
                       });
}

// The forms of a column's texts: (form, count, first position) for each,
// in the order each first came.
py::list FormsArrow(py::handle capsule, py::handle given) {
  const Options options(given, faces::Use::kZoned);
  ArrowIn in(capsule);
  ArrowChunks chunks(in.stream());
  struct Seen {
    std::size_t count;
    std::size_t first;
  };
  std::unordered_map<std::string, Seen> seen;
  std::vector<std::string> order;
  std::size_t position = 0;
  const TextColumn::Layout layout = TextColumn::LayoutFor(chunks.format());
  while (const ArrowArray* array = chunks.Next()) {
    const TextColumn texts(layout, *array);
    for (std::size_t first = 0; first < texts.size();) {
      HandleSignals();
      const std::size_t end = texts.BlockEnd(first, kBlock, kBlockBytes);
      py::gil_scoped_release unlocked;
      for (std::size_t i = first; i < end; ++i) {
        std::string form = texts.IsValid(i) ? DescribeForm(texts.Text(i), options.read) : "missing";
        const auto [at, is_new] = seen.try_emplace(std::move(form), Seen{0, position + i});
        if (is_new) order.push_back(at->first);
        ++at->second.count;
      }
      first = end;
    }
    position += texts.size();
  }
  py::list forms;
  for (const std::string& form : order) forms.append(py::make_tuple(form, seen[form].count, seen[form].first));
  return forms;
}

// Times, durations and timestamps written in a format: a stream of
// strings. A duration outside a day is null, or under "raise" an error.
py::object FormatArrow(py::handle capsule, py::handle given, const Where& where) {
  const Options options(given, faces::Use::kText);
  const bool raise = options.settings.errors == Errors::kRaise;
  const TimeConverter converter = options.settings.format.Converter(options.read);
  ArrowIn in(capsule);
  ArrowChunks chunks(in.stream());
  const TimeValueColumn::Unit unit = TimeValueColumn::UnitFor(chunks.format());
  std::vector<ResultColumn> made;
  std::size_t position = 0;
  while (const ArrowArray* array = chunks.Next()) {
    const TimeValueColumn values(unit, *array);
    ResultColumn& column = made.emplace_back();
    for (std::size_t first = 0; first < values.size();) {
      HandleSignals();
      const std::size_t end = std::min(values.size(), first + kBlock);
      std::optional<std::size_t> outside;
      {
        py::gil_scoped_release unlocked;
        for (std::size_t i = first; i < end; ++i) {
          const std::optional<std::int64_t> since = values.IsValid(i) ? values.SinceMidnight(i) : std::nullopt;
          const auto time = since ? TimeOfDay::FromDuration(std::chrono::nanoseconds(*since)) : std::nullopt;
          if (!time) {
            if (raise && values.IsValid(i)) {
              outside = i;
              break;
            }
            column.AppendNull(true);
            continue;
          }
          char text[TimeText::kCapacity];
          const std::size_t length = converter.pattern()
                                         ? FormatTimeTo(text, sizeof text, *time, *converter.pattern()).size
                                         : FormatTimeTo(text, sizeof text, *time, converter.format()).size;
          column.AppendText(std::string_view(text, length));
        }
      }
      if (outside) {
        throw py::value_error("the duration" + where.Of(position + *outside) + " is out of range: not within a day");
      }
      first = end;
    }
    position += values.size();
  }
  const bool fits = std::all_of(made.begin(), made.end(), [](const ResultColumn& c) { return c.FitsString(); });
  return StreamOut(std::move(made), fits ? "u" : "U", chunks.name());
}

}  // namespace

PYBIND11_MODULE(_ambrelon, m) {
  PyDateTime_IMPORT;
  if (PyDateTimeAPI == nullptr) throw py::error_already_set();
  m.doc() = "The Ambrelon library's conversions, for the ambrelon package.";
  m.attr("version") = kVersion;
  // Where elements stand: labels, the index of a Series, or None; alone
  // for a value converted by itself.
  const auto where = [](py::object labels, bool alone) { return Where{alone, std::move(labels)}; };
  m.def("convert", [where](py::handle values, py::dict options, py::tuple missing, py::object labels, bool alone) {
    return Convert(values, options, missing, where(labels, alone));
  }, py::arg("values"), py::arg("options"), py::arg("missing"), py::arg("labels") = py::none(), py::arg("alone") = false);
  m.def("since_midnight", [where](py::handle values, py::dict options, py::tuple missing, py::object labels) {
    return SinceMidnight(values, options, missing, where(labels, false));
  }, py::arg("values"), py::arg("options"), py::arg("missing"), py::arg("labels") = py::none());
  m.def("to_time", [where](py::handle values, py::dict options, py::tuple missing, py::object labels, bool alone) {
    return ToTime(values, options, missing, where(labels, alone));
  }, py::arg("values"), py::arg("options"), py::arg("missing"), py::arg("labels") = py::none(), py::arg("alone") = false);
  m.def("to_timestamps", [where](py::handle values, py::dict options, py::tuple missing, py::object labels) {
    return ToTimestamps(values, options, missing, where(labels, false));
  }, py::arg("values"), py::arg("options"), py::arg("missing"), py::arg("labels") = py::none());
  m.def("format_timestamps", &FormatTimestamps, py::arg("nanoseconds"), py::arg("offsets"), py::arg("options"));
  m.def("writes_date", [](py::dict given) {
    const Options options(given, faces::Use::kText);
    const TimePattern* pattern = options.settings.format.pattern();
    return pattern != nullptr && pattern->WritesDate();
  }, py::arg("options"));
  m.def("format_since_midnight", &FormatSinceMidnight, py::arg("nanoseconds"), py::arg("offsets"), py::arg("options"));
  m.def("forms", &Forms, py::arg("values"), py::arg("options"), py::arg("missing"));
  m.def("convert_arrow", [where](py::handle stream, py::handle options, py::object labels) {
    return ConvertArrow(stream, options, where(labels, false));
  }, py::arg("stream"), py::arg("options"), py::arg("labels") = py::none());
  m.def("since_midnight_arrow", [where](py::handle stream, py::handle options, py::object labels, bool time_of_day) {
    return SinceMidnightArrow(stream, options, where(labels, false), time_of_day);
  }, py::arg("stream"), py::arg("options"), py::arg("labels") = py::none(), py::arg("time_of_day") = false);
  m.def("forms_arrow", &FormsArrow, py::arg("stream"), py::arg("options"));
  m.def("why_arrow", &WhyArrow, py::arg("stream"), py::arg("options"));
  m.def("format_arrow", [where](py::handle stream, py::handle options, py::object labels) {
    return FormatArrow(stream, options, where(labels, false));
  }, py::arg("stream"), py::arg("options"), py::arg("labels") = py::none());
  py::register_exception<ArrowTypeError>(m, "ArrowTypeError", PyExc_TypeError);
  // The pieces of a message the package's own Python says, as these say them.
  m.def("where", [where](std::size_t position, py::object labels) { return where(labels, false).Of(position); },
        py::arg("position"), py::arg("labels") = py::none());
  m.def("shown", [](py::handle value) { return ReprOf(value); }, py::arg("value"));
}
