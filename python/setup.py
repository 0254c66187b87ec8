"""Builds the extension with the project's CMake build (the library and the module in one
folder), so `pip install --no-build-isolation ./python` works offline with the system's
setuptools and pybind11."""

import os
import shutil
import subprocess
import sys
from pathlib import Path

from setuptools import Extension, setup
from setuptools.command.build_ext import build_ext

ROOT = Path(__file__).resolve().parent.parent


class CMakeBuild(build_ext):
    def build_extension(self, ext):
        build = Path(self.build_temp).resolve() / "cmake"
        subprocess.check_call([
            "cmake", "-S", str(ROOT), "-B", str(build), "-DCMAKE_BUILD_TYPE=Release",
            "-DORV_PYTHON=ON", "-DORV_TESTS=OFF", "-DORV_BENCH=OFF",
            f"-DPython_EXECUTABLE={sys.executable}"])
        subprocess.check_call(["cmake", "--build", str(build), "-t", "orvchem_python",
                               "-j", str(os.cpu_count() or 1)])
        built = next((build / "python" / "orvchem").glob("_orvchem*.so"))
        target = Path(self.get_ext_fullpath(ext.name))
        target.parent.mkdir(parents=True, exist_ok=True)
        shutil.copyfile(built, target)


setup(
    packages=["orvchem"],
    package_data={"orvchem": ["*.pyi", "py.typed"]},
    ext_modules=[Extension("orvchem._orvchem", sources=[])],
    cmdclass={"build_ext": CMakeBuild},
)
