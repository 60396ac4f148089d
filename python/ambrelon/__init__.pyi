import datetime
from typing import Any, Literal, Optional, Sequence, TypeVar, Union

import numpy as np
import numpy.typing as npt
import pandas as pd

__version__: str

Errors = Literal["coerce", "raise", "ignore"]
Reading = str  # "safe" or "program", in any case
ZonePolicy = Optional[str]  # "refuse", "keep" or "drop", in any case
Values = TypeVar("Values", list, tuple, np.ndarray, pd.Series)

def convert(
    value: Any,
    format: str = "3M",
    *,
    reading: Reading = "safe",
    separator: str = ":",
    zone: ZonePolicy = None,
    compact: bool = False,
    fraction: Optional[int] = None,
    errors: Errors = "coerce",
) -> Any: ...
def convert_many(
    values: Values,
    format: str = "3M",
    *,
    reading: Reading = "safe",
    separator: str = ":",
    zone: ZonePolicy = None,
    compact: bool = False,
    fraction: Optional[int] = None,
    errors: Errors = "coerce",
) -> Values: ...
def parse_time(
    value: Any,
    *,
    reading: Reading = "safe",
    separator: str = ":",
    zone: ZonePolicy = None,
    compact: bool = False,
    errors: Errors = "coerce",
) -> Optional[datetime.time]: ...
def to_timedelta(
    values: Union[Sequence[Any], np.ndarray, pd.Series],
    *,
    reading: Reading = "safe",
    separator: str = ":",
    zone: ZonePolicy = None,
    compact: bool = False,
    errors: Literal["coerce", "raise"] = "coerce",
) -> npt.NDArray[np.timedelta64]: ...
def profile(
    values: Union[Sequence[Any], np.ndarray, pd.Series],
    *,
    reading: Reading = "safe",
    separator: str = ":",
    zone: ZonePolicy = None,
    compact: bool = False,
) -> pd.DataFrame: ...
