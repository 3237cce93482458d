"""Builds the plug-in and the module's native half with the project's CMake, offline.

    pip install --no-build-isolation --no-index ./python

CMake configures the repository one folder up (the plug-in, the bindings' shared code and
python/CMakeLists.txt) in setuptools' build folder; the module and the plug-in library it loads
are copied into the package. CMAKE_BUILD_PARALLEL_LEVEL sets the build's jobs (default 4).
"""

import os
import re
import shutil
import subprocess
import sys

from setuptools import Extension, setup
from setuptools.command.build_ext import build_ext

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.dirname(HERE)


def project_version():
    with open(os.path.join(ROOT, "CMakeLists.txt"), encoding="utf-8") as lists:
        found = re.search(r"project\(\s*\w+\s+VERSION\s+([0-9.]+)", lists.read())
    if not found:
        raise RuntimeError("no project version in CMakeLists.txt")
    return found.group(1)


class CMakeExtension(Extension):
    def __init__(self, name):
        super().__init__(name, sources=[])


class CMakeBuild(build_ext):
    def build_extension(self, ext):
        target = os.path.abspath(self.get_ext_fullpath(ext.name))
        build = os.path.join(os.path.abspath(self.build_temp), "cmake")
        configure = [
            "cmake", "-S", ROOT, "-B", build,
            "-DCMAKE_BUILD_TYPE=Release",
            "-DDMX_BUILD_TESTS=OFF", "-DDMX_BUILD_BENCH=OFF", "-DDMX_BUILD_HOST=OFF",
            "-DDMX_BUILD_PYTHON=ON",
            "-DPython_EXECUTABLE=" + sys.executable,
        ]
        if shutil.which("ninja"):
            configure += ["-G", "Ninja"]
        subprocess.check_call(configure)
        jobs = os.environ.get("CMAKE_BUILD_PARALLEL_LEVEL", "4")
        subprocess.check_call(["cmake", "--build", build, "--target", "_native", "datamatrix_pmp", "-j", jobs])
        with open(os.path.join(build, "python", "built-files.txt"), encoding="utf-8") as listing:
            module, plugin = listing.read().split()
        os.makedirs(os.path.dirname(target), exist_ok=True)
        shutil.copyfile(module, target)
        shutil.copyfile(plugin, os.path.join(os.path.dirname(target), os.path.basename(plugin)))


setup(
    version=project_version(),
    ext_modules=[CMakeExtension("datamatrix_pmp._native")],
    cmdclass={"build_ext": CMakeBuild},
)
