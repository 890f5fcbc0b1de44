#!/usr/bin/env bash
# Installs a build into a temporary prefix, then configures, builds and tests
# every example against that prefix alone: each example is first copied out of
# the source tree, so it can reach the engine only through find_package.
#   scripts/examples.sh [BUILD_DIR]     (default: build)
set -euo pipefail
cd "$(dirname "$0")/.."
build=$(realpath "${1:-build}")
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cmake --install "$build" --prefix "$work/prefix" >/dev/null
launcher=()
if command -v ccache >/dev/null; then launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache); fi
failed=()
for dir in examples/*/; do
  name=$(basename "$dir")
  cp -r "$dir" "$work/$name"
  echo "== example $name" >&2
  if cmake -S "$work/$name" -B "$work/$name/build" -G Ninja -DCMAKE_BUILD_TYPE=Release "${launcher[@]}" \
       -DCMAKE_PREFIX_PATH="$work/prefix" >"$work/$name.log" 2>&1 &&
     cmake --build "$work/$name/build" -j "$(nproc)" >>"$work/$name.log" 2>&1 &&
     ctest --test-dir "$work/$name/build" --output-on-failure >>"$work/$name.log" 2>&1; then
    :
  else
    cat "$work/$name.log" >&2
    failed+=("$name")
  fi
done
# The pkg-config file, for builds without CMake: the first example, by hand.
echo "== example run_script through pkg-config" >&2
export PKG_CONFIG_PATH="$work/prefix/lib/pkgconfig"
if ! { c++ -std=c++20 examples/run_script/main.cpp -o "$work/run_script_pc" $(pkg-config --cflags --libs vexlang) &&
       "$work/run_script_pc" | cmp - examples/run_script/expected.txt; }; then
  failed+=("run_script (pkg-config)")
fi
if [ ${#failed[@]} -gt 0 ]; then
  echo "examples failed: ${failed[*]}" >&2
  exit 1
fi
echo "every example built and passed against the installed package" >&2
