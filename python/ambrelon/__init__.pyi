import datetime
from typing import Any, Literal, Optional, Protocol, Sequence, TypeVar, Union, overload

import numpy as np
import numpy.typing as npt
import pandas as pd

__version__: str

Errors = Literal["coerce", "raise", "ignore"]
ReadingWord = Literal["safe", "program", "SAFE", "PROGRAM"]
ZoneWord = Optional[Literal["refuse", "keep", "drop", "utc", "REFUSE", "KEEP", "DROP", "UTC"]]
DateWord = Optional[Literal["refuse", "keep", "drop", "iso", "REFUSE", "KEEP", "DROP", "ISO"]]
DateOrderWord = Optional[Literal["dmy", "mdy", "ymd", "DMY", "MDY", "YMD"]]
Compact = Union[bool, Literal[0, 1]]
Fraction = Optional[Literal[0, 1, 2, 3, 4, 5, 6, 7, 8, 9]]
Many = TypeVar("Many", list, tuple, np.ndarray, pd.Series, pd.Index, pd.Categorical)

class ArrowStreamExportable(Protocol):
    """A column with the Arrow PyCapsule interface's stream: pyarrow's
    chunked arrays, Polars Series, DuckDB results."""
    def __arrow_c_stream__(self, requested_schema: object = None) -> object: ...

class ArrowArrayExportable(Protocol):
    """A column with the Arrow PyCapsule interface's array: pyarrow arrays."""
    def __arrow_c_array__(self, requested_schema: object = None) -> tuple[object, object]: ...

# An Arrow column gives back the kind it came as.
ArrowColumn = TypeVar("ArrowColumn", bound=Union[ArrowStreamExportable, ArrowArrayExportable])
TimeValue = Union[datetime.time, datetime.timedelta, datetime.datetime, np.timedelta64, np.datetime64, None]

@overload
def convert(
    value: None,
    format: str = "3M",
    *,
    reading: ReadingWord = "safe",
    separator: str = ":",
    zone: ZoneWord = None,
    date: DateWord = None,
    date_order: DateOrderWord = None,
    year: Optional[int] = None,
    compact: Compact = False,
    fraction: Fraction = None,
    locale: Optional[str] = None,
    output_locale: Optional[str] = None,
    errors: Errors = "coerce",
) -> None: ...
@overload
def convert(
    value: str,
    format: str = "3M",
    *,
    reading: ReadingWord = "safe",
    separator: str = ":",
    zone: ZoneWord = None,
    date: DateWord = None,
    date_order: DateOrderWord = None,
    year: Optional[int] = None,
    compact: Compact = False,
    fraction: Fraction = None,
    locale: Optional[str] = None,
    output_locale: Optional[str] = None,
    errors: Literal["coerce", "raise"] = "coerce",
) -> Optional[str]: ...
@overload
def convert(
    value: object,
    format: str = "3M",
    *,
    reading: ReadingWord = "safe",
    separator: str = ":",
    zone: ZoneWord = None,
    date: DateWord = None,
    date_order: DateOrderWord = None,
    year: Optional[int] = None,
    compact: Compact = False,
    fraction: Fraction = None,
    locale: Optional[str] = None,
    output_locale: Optional[str] = None,
    errors: Errors = "coerce",
) -> Any: ...
@overload
def convert_many(
    values: list,
    format: str = "3M",
    *,
    reading: ReadingWord = "safe",
    separator: str = ":",
    zone: ZoneWord = None,
    date: DateWord = None,
    date_order: DateOrderWord = None,
    year: Optional[int] = None,
    compact: Compact = False,
    fraction: Fraction = None,
    locale: Optional[str] = None,
    output_locale: Optional[str] = None,
    errors: Errors = "coerce",
) -> list[Optional[str]]: ...
@overload
def convert_many(
    values: tuple,
    format: str = "3M",
    *,
    reading: ReadingWord = "safe",
    separator: str = ":",
    zone: ZoneWord = None,
    date: DateWord = None,
    date_order: DateOrderWord = None,
    year: Optional[int] = None,
    compact: Compact = False,
    fraction: Fraction = None,
    locale: Optional[str] = None,
    output_locale: Optional[str] = None,
    errors: Errors = "coerce",
) -> tuple[Optional[str], ...]: ...
@overload
def convert_many(
    values: np.ndarray,
    format: str = "3M",
    *,
    reading: ReadingWord = "safe",
    separator: str = ":",
    zone: ZoneWord = None,
    date: DateWord = None,
    date_order: DateOrderWord = None,
    year: Optional[int] = None,
    compact: Compact = False,
    fraction: Fraction = None,
    locale: Optional[str] = None,
    output_locale: Optional[str] = None,
    errors: Errors = "coerce",
) -> npt.NDArray[np.object_]: ...
@overload
def convert_many(
    values: Many,
    format: str = "3M",
    *,
    reading: ReadingWord = "safe",
    separator: str = ":",
    zone: ZoneWord = None,
    date: DateWord = None,
    date_order: DateOrderWord = None,
    year: Optional[int] = None,
    compact: Compact = False,
    fraction: Fraction = None,
    locale: Optional[str] = None,
    output_locale: Optional[str] = None,
    errors: Errors = "coerce",
) -> Many: ...
@overload
def convert_many(
    values: ArrowColumn,
    format: str = "3M",
    *,
    reading: ReadingWord = "safe",
    separator: str = ":",
    zone: ZoneWord = None,
    date: DateWord = None,
    date_order: DateOrderWord = None,
    year: Optional[int] = None,
    compact: Compact = False,
    fraction: Fraction = None,
    locale: Optional[str] = None,
    output_locale: Optional[str] = None,
    errors: Errors = "coerce",
) -> ArrowColumn: ...
@overload
def format_many(
    values: list, format: str = "3M", *, fraction: Fraction = None, output_locale: Optional[str] = None,
    errors: Errors = "coerce"
) -> list[Optional[str]]: ...
@overload
def format_many(
    values: tuple, format: str = "3M", *, fraction: Fraction = None, output_locale: Optional[str] = None,
    errors: Errors = "coerce"
) -> tuple[Optional[str], ...]: ...
@overload
def format_many(
    values: np.ndarray, format: str = "3M", *, fraction: Fraction = None, output_locale: Optional[str] = None,
    errors: Errors = "coerce"
) -> npt.NDArray[np.object_]: ...
@overload
def format_many(
    values: Many, format: str = "3M", *, fraction: Fraction = None, output_locale: Optional[str] = None,
    errors: Errors = "coerce"
) -> Many: ...
@overload
def format_many(
    values: ArrowColumn, format: str = "3M", *, fraction: Fraction = None, output_locale: Optional[str] = None,
    errors: Errors = "coerce"
) -> ArrowColumn: ...
@overload
def parse_time(
    value: object,
    *,
    reading: ReadingWord = "safe",
    separator: str = ":",
    zone: ZoneWord = None,
    date: DateWord = None,
    date_order: DateOrderWord = None,
    year: Optional[int] = None,
    compact: Compact = False,
    locale: Optional[str] = None,
    errors: Literal["coerce", "raise"] = "coerce",
) -> Optional[datetime.time]: ...
@overload
def parse_time(
    value: object,
    *,
    reading: ReadingWord = "safe",
    separator: str = ":",
    zone: ZoneWord = None,
    date: DateWord = None,
    date_order: DateOrderWord = None,
    year: Optional[int] = None,
    compact: Compact = False,
    locale: Optional[str] = None,
    errors: Literal["ignore"],
) -> Any: ...
@overload
def to_time(
    values: list,
    *,
    reading: ReadingWord = "safe",
    separator: str = ":",
    zone: ZoneWord = None,
    date: DateWord = None,
    date_order: DateOrderWord = None,
    year: Optional[int] = None,
    compact: Compact = False,
    locale: Optional[str] = None,
    errors: Errors = "coerce",
) -> list[Optional[datetime.time]]: ...
@overload
def to_time(
    values: tuple,
    *,
    reading: ReadingWord = "safe",
    separator: str = ":",
    zone: ZoneWord = None,
    date: DateWord = None,
    date_order: DateOrderWord = None,
    year: Optional[int] = None,
    compact: Compact = False,
    locale: Optional[str] = None,
    errors: Errors = "coerce",
) -> tuple[Optional[datetime.time], ...]: ...
@overload
def to_time(
    values: Many,
    *,
    reading: ReadingWord = "safe",
    separator: str = ":",
    zone: ZoneWord = None,
    date: DateWord = None,
    date_order: DateOrderWord = None,
    year: Optional[int] = None,
    compact: Compact = False,
    locale: Optional[str] = None,
    errors: Errors = "coerce",
) -> Many: ...
@overload
def to_time(
    values: ArrowColumn,
    *,
    reading: ReadingWord = "safe",
    separator: str = ":",
    zone: ZoneWord = None,
    date: DateWord = None,
    date_order: DateOrderWord = None,
    year: Optional[int] = None,
    compact: Compact = False,
    locale: Optional[str] = None,
    errors: Errors = "coerce",
) -> ArrowColumn: ...
@overload
def to_timedelta(
    values: pd.Series,
    *,
    reading: ReadingWord = "safe",
    separator: str = ":",
    zone: Optional[Literal["refuse", "drop", "REFUSE", "DROP"]] = None,
    date: DateWord = None,
    date_order: DateOrderWord = None,
    year: Optional[int] = None,
    compact: Compact = False,
    locale: Optional[str] = None,
    errors: Literal["coerce", "raise"] = "coerce",
) -> pd.Series: ...
@overload
def to_timedelta(
    values: ArrowColumn,
    *,
    reading: ReadingWord = "safe",
    separator: str = ":",
    zone: Optional[Literal["refuse", "drop", "REFUSE", "DROP"]] = None,
    date: DateWord = None,
    date_order: DateOrderWord = None,
    year: Optional[int] = None,
    compact: Compact = False,
    locale: Optional[str] = None,
    errors: Literal["coerce", "raise"] = "coerce",
) -> ArrowColumn: ...
@overload
def to_timedelta(
    values: Union[Sequence[Any], np.ndarray, pd.Index],
    *,
    reading: ReadingWord = "safe",
    separator: str = ":",
    zone: Optional[Literal["refuse", "drop", "REFUSE", "DROP"]] = None,
    date: DateWord = None,
    date_order: DateOrderWord = None,
    year: Optional[int] = None,
    compact: Compact = False,
    locale: Optional[str] = None,
    errors: Literal["coerce", "raise"] = "coerce",
) -> npt.NDArray[np.timedelta64]: ...
@overload
def profile(
    values: Union[Sequence[Any], np.ndarray, pd.Series, pd.Index],
    *,
    reading: ReadingWord = "safe",
    separator: str = ":",
    zone: ZoneWord = None,
    date: DateWord = None,
    date_order: DateOrderWord = None,
    year: Optional[int] = None,
    compact: Compact = False,
    locale: Optional[str] = None,
) -> pd.DataFrame: ...
@overload
def profile(
    values: Union[ArrowStreamExportable, ArrowArrayExportable],
    *,
    reading: ReadingWord = "safe",
    separator: str = ":",
    zone: ZoneWord = None,
    date: DateWord = None,
    date_order: DateOrderWord = None,
    year: Optional[int] = None,
    compact: Compact = False,
    locale: Optional[str] = None,
) -> Any: ...
@overload
def to_timestamp(
    values: pd.Series,
    *,
    date_order: DateOrderWord = None,
    year: Optional[int] = None,
    zone: Optional[Literal["refuse", "keep", "utc", "REFUSE", "KEEP", "UTC"]] = None,
    locale: Optional[str] = None,
    separator: str = ":",
    compact: Compact = False,
    errors: Literal["coerce", "raise"] = "coerce",
) -> pd.Series: ...
@overload
def to_timestamp(
    values: pd.Index,
    *,
    date_order: DateOrderWord = None,
    year: Optional[int] = None,
    zone: Optional[Literal["refuse", "keep", "utc", "REFUSE", "KEEP", "UTC"]] = None,
    locale: Optional[str] = None,
    separator: str = ":",
    compact: Compact = False,
    errors: Literal["coerce", "raise"] = "coerce",
) -> pd.Index: ...
@overload
def to_timestamp(
    values: Union[Sequence[Any], np.ndarray],
    *,
    date_order: DateOrderWord = None,
    year: Optional[int] = None,
    zone: Optional[Literal["refuse", "keep", "utc", "REFUSE", "KEEP", "UTC"]] = None,
    locale: Optional[str] = None,
    separator: str = ":",
    compact: Compact = False,
    errors: Literal["coerce", "raise"] = "coerce",
) -> Union[npt.NDArray[np.datetime64], pd.DatetimeIndex, npt.NDArray[np.object_]]: ...
