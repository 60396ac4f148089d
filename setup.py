"""The extension module built by the project's CMake, for pip (see pyproject.toml)."""

import pathlib
import re
import shutil
import subprocess
import sys

from setuptools import Extension, setup
from setuptools.command.build_ext import build_ext

ROOT = pathlib.Path(__file__).resolve().parent
VERSION = re.search(r"project\(Ambrelon VERSION ([0-9.]+)", (ROOT / "CMakeLists.txt").read_text()).group(1)


class CMakeBuild(build_ext):
    """Builds the _ambrelon target for the interpreter that runs pip."""

    def build_extension(self, ext):
        build = pathlib.Path(self.build_temp).resolve() / "cmake"
        subprocess.check_call(["cmake", "-S", str(ROOT), "-B", str(build), "-DCMAKE_BUILD_TYPE=Release",
                               "-DAMBRELON_BUILD_TESTS=OFF", f"-DPython_EXECUTABLE={sys.executable}"])
        subprocess.check_call(["cmake", "--build", str(build), "--target", "_ambrelon", "--parallel"])
        built = next((build / "python" / "ambrelon").glob("_ambrelon*.so"))
        target = pathlib.Path(self.get_ext_fullpath(ext.name))
        target.parent.mkdir(parents=True, exist_ok=True)
        shutil.copyfile(built, target)


setup(
    version=VERSION,
    packages=["ambrelon"],
    package_dir={"ambrelon": "python/ambrelon"},
    package_data={"ambrelon": ["py.typed", "*.pyi"]},
    ext_modules=[Extension("ambrelon._ambrelon", sources=[])],
    cmdclass={"build_ext": CMakeBuild},
)
