// NumPy arrays through Python's buffer protocol and NumPy's Python API
// alone: the module uses no NumPy C API, so one build of it serves NumPy 1
// and NumPy 2 alike.
//
//   py::object times = NewNumpyArray(3, "int64");
//   NumpyBuffer buffer(times, NumpyBuffer::kWrite);
//   buffer.data<std::int64_t>()[0] = 0;
#pragma once

#include <pybind11/pybind11.h>

#include <cstddef>

namespace ambrelon_python {

namespace py = pybind11;

// One of NumPy's names, looked up once and kept for the process.
inline py::handle NumpyName(const char* name) {
  return py::object(py::module_::import("numpy").attr(name)).release();
}

inline bool IsNumpyArray(py::handle value) {
  static const py::handle ndarray = NumpyName("ndarray");
  return PyObject_IsInstance(value.ptr(), ndarray.ptr()) == 1;
}

// numpy.empty(size, dtype): an object array's slots hold None.
inline py::object NewNumpyArray(std::size_t size, const char* dtype) {
  static const py::handle empty = NumpyName("empty");
  return empty(py::ssize_t(size), py::arg("dtype") = dtype);
}

// numpy.ascontiguousarray(values, dtype): values as a dense array, copied
// only where they are not one already.
inline py::object DenseNumpyArray(py::handle values, const char* dtype) {
  static const py::handle dense = NumpyName("ascontiguousarray");
  return dense(values, py::arg("dtype") = dtype);
}

// A one-dimensional array's memory, held (and the array kept from resizing)
// while this lives.
class NumpyBuffer {
 public:
  enum Access : int { kRead = PyBUF_STRIDES | PyBUF_FORMAT, kWrite = PyBUF_STRIDES | PyBUF_FORMAT | PyBUF_WRITABLE };

  NumpyBuffer(py::handle array, Access access) {
    if (PyObject_GetBuffer(array.ptr(), &view_, access) != 0) throw py::error_already_set();
    if (view_.ndim != 1) {
      PyBuffer_Release(&view_);
      throw py::value_error("a one-dimensional array is needed");
    }
  }
  ~NumpyBuffer() { PyBuffer_Release(&view_); }
  NumpyBuffer(const NumpyBuffer&) = delete;
  NumpyBuffer& operator=(const NumpyBuffer&) = delete;

  std::size_t size() const { return std::size_t(view_.shape[0]); }
  // Whether the elements lie next to each other, each of sizeof(T).
  template <class T>
  bool Dense() const {
    return view_.itemsize == py::ssize_t(sizeof(T)) && view_.strides[0] == view_.itemsize;
  }
  // Precondition: Dense<T>().
  template <class T>
  T* data() const {
    return static_cast<T*>(view_.buf);
  }

 private:
  Py_buffer view_;
};

}  // namespace ambrelon_python
