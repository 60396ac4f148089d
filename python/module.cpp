// The library for Python: whole columns converted in C++ with the GIL
// released, the elements read before and the results built after.
//
//   import ambrelon._ambrelon as core
//   core.convert(["8:00 pm", None], "3M", "safe", ":", "refuse", False, 0, "coerce", ())
#include <pybind11/numpy.h>
#include <pybind11/pybind11.h>
#include <pybind11/stl.h>

#include <ambrelon/answer.h>
#include <ambrelon/convert.h>
#include <ambrelon/form.h>
#include <ambrelon/version.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <string>
#include <string_view>
#include <vector>

namespace py = pybind11;

namespace {

using namespace ambrelon;

enum class Errors { kCoerce, kRaise, kIgnore };
enum class Kind : std::uint8_t { kText, kMissing, kOther };

Errors ErrorsFrom(const std::string& word) {
  if (word == "coerce") return Errors::kCoerce;
  if (word == "raise") return Errors::kRaise;
  if (word == "ignore") return Errors::kIgnore;
  throw py::value_error("errors must be \"coerce\", \"raise\" or \"ignore\", not \"" + word + "\"");
}

// The options as the Python functions take them; the separator's text is
// kept here, since ReadOptions only views it.
struct Options {
  Options(const std::string& reading, std::string separator_text, const std::string& zone, bool compact)
      : separator(std::move(separator_text)) {
    if (reading == "safe") {
      read.reading = Reading::kSafe;
    } else if (reading == "program") {
      read.reading = Reading::kProgram;
    } else {
      throw py::value_error("reading must be \"safe\" or \"program\", not \"" + reading + "\"");
    }
    if (separator.empty()) throw py::value_error("the separator cannot be empty");
    read.separator = separator;
    if (zone == "refuse") {
      read.zones = ZonePolicy::kRefuse;
    } else if (zone == "keep") {
      read.zones = ZonePolicy::kKeep;
    } else if (zone == "drop") {
      read.zones = ZonePolicy::kDrop;
    } else {
      throw py::value_error("zone must be None, \"keep\" or \"drop\", not \"" + zone + "\"");
    }
    read.compact = compact;
  }
  Options(const Options&) = delete;

  std::string separator;
  ReadOptions read;
};

TimeFormat FormatFrom(const std::string& answer, int fraction) {
  const std::optional<TimeFormat> format = FormatFromAnswer(answer);
  if (!format) {
    throw py::value_error("format \"" + answer + "\" writes no field; use 1, 2, 3, 5, 6 or 7, with M for 24-hour");
  }
  if (fraction < 0 || fraction > 9) throw py::value_error("fraction must be 0 to 9");
  TimeFormat with_fraction = *format;
  with_fraction.fraction = fraction;
  return with_fraction;
}

// The elements of a sequence as texts, read while the GIL is held: a str
// is a text; None, NaN and the given missing values are missing; anything
// else is no text. The views stay valid while the sequence lives.
struct Elements {
  py::object fast;  // holds the items
  std::vector<std::string_view> texts;
  std::vector<Kind> kinds;
  PyObject** items = nullptr;
};

Elements ReadElements(py::handle values, py::tuple missing) {
  Elements elements;
  PyObject* fast = PySequence_Fast(values.ptr(), "values must be a sequence");
  if (fast == nullptr) throw py::error_already_set();
  elements.fast = py::reinterpret_steal<py::object>(fast);
  const Py_ssize_t size = PySequence_Fast_GET_SIZE(fast);
  elements.items = PySequence_Fast_ITEMS(fast);
  elements.texts.resize(std::size_t(size));
  elements.kinds.resize(std::size_t(size), Kind::kOther);
  for (Py_ssize_t i = 0; i < size; ++i) {
    PyObject* item = elements.items[i];
    if (PyUnicode_Check(item)) {
      Py_ssize_t length = 0;
      const char* utf8 = PyUnicode_AsUTF8AndSize(item, &length);
      if (utf8 == nullptr) {
        PyErr_Clear();  // lone surrogates: a text, but no time
        elements.kinds[std::size_t(i)] = Kind::kText;
        continue;
      }
      elements.texts[std::size_t(i)] = std::string_view(utf8, std::size_t(length));
      elements.kinds[std::size_t(i)] = Kind::kText;
    } else if (item == Py_None || (PyFloat_Check(item) && std::isnan(PyFloat_AS_DOUBLE(item)))) {
      elements.kinds[std::size_t(i)] = Kind::kMissing;
    } else {
      for (py::handle value : missing) {
        if (item == value.ptr()) elements.kinds[std::size_t(i)] = Kind::kMissing;
      }
    }
  }
  return elements;
}

std::string Reason(Unreadable why) {
  switch (why) {
    case Unreadable::kZone:
      return " (it has a zone: see zone=)";
    case Unreadable::kCompact:
      return " (compact digits: see compact=)";
    case Unreadable::kHourOver12WithAm:
      return " (an hour over 12 with am)";
    case Unreadable::kHourOver12WithPm:
      return " (an hour over 12 with pm)";
    case Unreadable::kNotATime:
      break;
  }
  return {};
}

[[noreturn]] void RaiseUnreadable(PyObject* item, std::size_t index, Unreadable why) {
  throw py::value_error("unreadable time " + std::string(py::str(py::repr(item))) + " at index " +
                        std::to_string(index) + Reason(why));
}

[[noreturn]] void RaiseNoText(PyObject* item, std::size_t index) {
  throw py::type_error("element " + std::to_string(index) + " is no text: " + std::string(py::str(py::repr(item))));
}

// Every element converted: a list of str, None, or under "ignore" the
// element itself where it is no time.
py::list Convert(py::handle values, const std::string& answer, const std::string& reading,
                 const std::string& separator, const std::string& zone, bool compact, int fraction,
                 const std::string& errors_word, py::tuple missing) {
  const Errors errors = ErrorsFrom(errors_word);
  const TimeFormat format = FormatFrom(answer, fraction);
  const Options options(reading, separator, zone, compact);
  const Elements elements = ReadElements(values, missing);
  const std::size_t size = elements.kinds.size();

  struct Result {
    ConvertStatus status;
    Unreadable why;
    std::uint8_t size;
  };
  std::vector<Result> results(size);
  std::vector<char> texts(size * TimeText::kCapacity);
  {
    py::gil_scoped_release unlocked;
    for (std::size_t i = 0; i < size; ++i) {
      if (elements.kinds[i] != Kind::kText) continue;
      char* const out = texts.data() + i * TimeText::kCapacity;
      const ConvertToResult r = ConvertTimeTo(out, TimeText::kCapacity, elements.texts[i], format, options.read);
      results[i] = {r.status, r.why, std::uint8_t(r.out - out)};
    }
  }

  py::list converted(size);
  for (std::size_t i = 0; i < size; ++i) {
    PyObject* item = elements.items[i];
    PyObject* value = Py_None;
    if (elements.kinds[i] == Kind::kOther) {
      if (errors == Errors::kRaise) RaiseNoText(item, i);
      if (errors == Errors::kIgnore) value = item;
    } else if (elements.kinds[i] == Kind::kText && results[i].status == ConvertStatus::kConverted) {
      // Rendered times are ASCII.
      PyObject* text = PyUnicode_New(results[i].size, 127);
      if (text == nullptr) throw py::error_already_set();
      std::copy_n(texts.data() + i * TimeText::kCapacity, results[i].size,
                  static_cast<char*>(PyUnicode_DATA(text)));
      PyList_SET_ITEM(converted.ptr(), Py_ssize_t(i), text);
      continue;
    } else if (elements.kinds[i] == Kind::kText && results[i].status == ConvertStatus::kUnreadable) {
      if (errors == Errors::kRaise) RaiseUnreadable(item, i, results[i].why);
      if (errors == Errors::kIgnore) value = item;
    }
    Py_INCREF(value);
    PyList_SET_ITEM(converted.ptr(), Py_ssize_t(i), value);
  }
  return converted;
}

// Nanoseconds since midnight for each element, or the smallest int64
// (NumPy's NaT) where there is no time.
py::array_t<std::int64_t> SinceMidnight(py::handle values, const std::string& reading,
                                         const std::string& separator, const std::string& zone, bool compact,
                                         const std::string& errors_word, py::tuple missing) {
  const Errors errors = ErrorsFrom(errors_word);
  const Options options(reading, separator, zone, compact);
  const Elements elements = ReadElements(values, missing);
  const std::size_t size = elements.kinds.size();
  py::array_t<std::int64_t> nanoseconds(static_cast<py::ssize_t>(size));
  std::int64_t* const out = nanoseconds.mutable_data();
  std::vector<TimeReading> readings(size);
  {
    py::gil_scoped_release unlocked;
    for (std::size_t i = 0; i < size; ++i) {
      out[i] = std::numeric_limits<std::int64_t>::min();
      if (elements.kinds[i] != Kind::kText) continue;
      readings[i] = ReadTime(elements.texts[i], options.read);
      if (readings[i].time) out[i] = readings[i].time->ToDuration().count();
    }
  }
  if (errors == Errors::kRaise) {
    for (std::size_t i = 0; i < size; ++i) {
      if (elements.kinds[i] == Kind::kOther) RaiseNoText(elements.items[i], i);
      if (elements.kinds[i] == Kind::kText && !readings[i].time && !readings[i].blank) {
        RaiseUnreadable(elements.items[i], i, readings[i].why);
      }
    }
  }
  return nanoseconds;
}

// One text read: None, or (hour, minute, second, nanosecond, zone) where
// zone is None or (offset in minutes, name: "Z", an abbreviation, or "").
py::object ReadOne(py::handle value, const std::string& reading, const std::string& separator,
                   const std::string& zone, bool compact, const std::string& errors_word, py::tuple missing) {
  const Errors errors = ErrorsFrom(errors_word);
  const Options options(reading, separator, zone, compact);
  const Elements elements = ReadElements(py::make_tuple(value), missing);
  if (elements.kinds[0] == Kind::kMissing) return py::none();
  if (elements.kinds[0] == Kind::kOther) {
    if (errors == Errors::kRaise) RaiseNoText(value.ptr(), 0);
    return errors == Errors::kIgnore ? py::reinterpret_borrow<py::object>(value) : py::none();
  }
  const TimeReading read = ReadTime(elements.texts[0], options.read);
  if (!read.time) {
    if (read.blank) return py::none();
    if (errors == Errors::kRaise) RaiseUnreadable(value.ptr(), 0, read.why);
    return errors == Errors::kIgnore ? py::reinterpret_borrow<py::object>(value) : py::none();
  }
  const TimeOfDay& t = *read.time;
  py::object zone_tuple = py::none();
  if (const std::optional<Zone> z = t.zone()) {
    const std::string name = z->IsUtcZ() ? "Z" : std::string(z->Abbreviation());
    zone_tuple = py::make_tuple(int(z->Offset().count()), name);
  }
  return py::make_tuple(t.hour(), t.minute(), t.second(), t.nanosecond(), zone_tuple);
}

py::list Forms(py::handle values, const std::string& reading, const std::string& separator, const std::string& zone,
               bool compact, py::tuple missing) {
  const Options options(reading, separator, zone, compact);
  const Elements elements = ReadElements(values, missing);
  py::list forms(elements.kinds.size());
  for (std::size_t i = 0; i < elements.kinds.size(); ++i) {
    const Kind kind = elements.kinds[i];
    const std::string form = kind == Kind::kMissing ? "missing"
                             : kind == Kind::kOther ? "not text"
                                                    : TimeForm(elements.texts[i], options.read);
    forms[i] = py::str(form);
  }
  return forms;
}

}  // namespace

PYBIND11_MODULE(_ambrelon, m) {
  m.doc() = "The Ambrelon library's conversions, for the ambrelon package.";
  m.attr("version") = kVersion;
  m.def("convert", &Convert, py::arg("values"), py::arg("format"), py::arg("reading"), py::arg("separator"),
        py::arg("zone"), py::arg("compact"), py::arg("fraction"), py::arg("errors"), py::arg("missing"));
  m.def("since_midnight", &SinceMidnight, py::arg("values"), py::arg("reading"), py::arg("separator"),
        py::arg("zone"), py::arg("compact"), py::arg("errors"), py::arg("missing"));
  m.def("read_one", &ReadOne, py::arg("value"), py::arg("reading"), py::arg("separator"), py::arg("zone"),
        py::arg("compact"), py::arg("errors"), py::arg("missing"));
  m.def("forms", &Forms, py::arg("values"), py::arg("reading"), py::arg("separator"), py::arg("zone"),
        py::arg("compact"), py::arg("missing"));
}
