#!/bin/bash
# run-fuzz.sh SECONDS [BUILD_DIR]: builds the lexer, parser and driver fuzz target with
# clang (libFuzzer, AddressSanitizer, UndefinedBehaviorSanitizer) and runs it
# for SECONDS. The target links the core library of BUILD_DIR (default: build/),
# which must have been built. Exit status 0 when nothing was found.
set -euo pipefail
seconds=${1:?usage: run-fuzz.sh SECONDS [BUILD_DIR]}
src=$(cd "$(dirname "$0")/../.." && pwd)
build=$(cd "${2:-$src/build}" && pwd)
out=$build/fuzz
mkdir -p "$out/corpus" "$out/objects"
core=$build/bin/libquilder-core.so
[ -f "$core" ] || { echo "run-fuzz.sh: $core is missing; build first" >&2; exit 2; }
command -v clang++ >/dev/null || { echo "run-fuzz.sh: clang++ is missing" >&2; exit 2; }

qt_include=$(pkg-config --variable=includedir Qt6Core 2>/dev/null || echo /usr/include/x86_64-linux-gnu/qt6)
qt_libs=$(pkg-config --libs Qt6Widgets Qt6Core 2>/dev/null || echo "-lQt6Widgets -lQt6Gui -lQt6Core")
flags=(-std=c++20 -g -O1 -fPIC -fsanitize=fuzzer,address,undefined -fno-sanitize-recover=undefined
       -I"$src" -isystem "$qt_include" -isystem "$qt_include/QtCore" -isystem "$qt_include/QtGui"
       -isystem "$qt_include/QtWidgets" -DQT_NO_DEBUG
       -DQUILDER_COMPILER_FRONT -DQUILDER_COMPILER_GEN -DQUILDER_COMPILER_PARSE -DQUILDER_COMPILER_DRIVER)

sources=("$src"/compiler/front/{Token,Keywords,ProjectSymbols,Lexer}.cpp
         "$src"/compiler/base/{WordList,Heap,DebugIni}.cpp
         "$src"/compiler/parse/*.cpp
         "$src"/compiler/driver/TaskBlocks.cpp
         "$src"/compiler/gen/*.cpp
         "$src"/tests/fuzz/lexer_fuzz.cpp)
objects=()
for s in "${sources[@]}"; do
    o=$out/objects/$(echo "${s#$src/}" | tr / _).o
    if [ ! -f "$o" ] || [ "$s" -nt "$o" ] || [ -n "$(find "$src/compiler" -name '*.h' -newer "$o" -print -quit)" ]; then
        clang++ "${flags[@]}" -c "$s" -o "$o"
    fi
    objects+=("$o")
done
clang++ "${flags[@]}" "${objects[@]}" -o "$out/lexer_fuzz" -L"$build/bin" -lquilder-core \
    -Wl,-rpath,"$build/bin" $qt_libs

cd "$out"
exec ./lexer_fuzz -max_total_time="$seconds" -max_len=4096 -timeout=10 -rss_limit_mb=4096 \
    -print_final_stats=1 corpus "$src/tests/fuzz/seeds"
