#!/bin/bash
# run-fuzz.sh SECONDS [BUILD_DIR] [TARGET...]: builds fuzz targets with clang
# (libFuzzer, AddressSanitizer, UndefinedBehaviorSanitizer) and runs each in
# turn for SECONDS. The targets are the compiler's file readers:
#   lexer    task texts through the lexer, the parser and the generator (default)
#   entries  <project>.VAR and <project>.CST through the variable and constant lists
#   cards    <project>.CFG through the card list
#   data     <task>.DAT through the writing of a task image
#   ladder   ladder files (.Lad, .La_) and drawings through the loader and the
#            generator of task text
# A target links the core library of BUILD_DIR (default: build/), which must
# have been built; the sources of what it reads are built into it, so that its
# coverage guides the search. Exit status 0 when nothing was found.
set -euo pipefail
seconds=${1:?usage: run-fuzz.sh SECONDS [BUILD_DIR] [TARGET...]}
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

targets=("${@:3}")
[ ${#targets[@]} -gt 0 ] || targets=(lexer)

lexer_sources=("$src"/compiler/front/{Token,WordCache,ProjectSymbols,Lexer}.cpp
               "$src"/compiler/base/{WordList,Heap,DebugIni,OutputSet}.cpp
               "$src"/compiler/parse/*.cpp
               "$src"/compiler/driver/TaskBlocks.cpp
               "$src"/compiler/gen/*.cpp)
model_sources=("$src"/model/codec/{Real48,PString}.cpp
               "$src"/model/project/{ListSupport,VarList,ConstList,Card,CardDefaults,CardList}.cpp)

# Builds one target; its objects are kept between runs and rebuilt when their
# source or any compiler header is newer.
build_target() {
    local target=$1 sources=()
    case $target in
        lexer)   sources=("${lexer_sources[@]}") ;;
        entries|cards) sources=("${model_sources[@]}") ;;
        data)    sources=("${lexer_sources[@]}" "$src"/compiler/driver/{Outputs,TaskImage,FlashPlacement,ProjectImage,ProjectMap}.cpp) ;;
        ladder)  sources=("$src"/ladder/{LadderModel,LadderFile,GeneTable,GeneEquation,GeneStatements,PresetInput}.cpp) ;;
        *) echo "run-fuzz.sh: no target $target" >&2; exit 2 ;;
    esac
    sources+=("$src/tests/fuzz/${target}_fuzz.cpp")
    local objects=() s o
    for s in "${sources[@]}"; do
        o=$out/objects/$(echo "${s#$src/}" | tr / _).o
        if [ ! -f "$o" ] || [ "$s" -nt "$o" ] || [ -n "$(find "$src/compiler" "$src/model" "$src/ladder" "$src/tests/fuzz" -name '*.h' -newer "$o" -print -quit)" ]; then
            clang++ "${flags[@]}" -c "$s" -o "$o"
        fi
        objects+=("$o")
    done
    clang++ "${flags[@]}" "${objects[@]}" -o "$out/${target}_fuzz" -L"$build/bin" -lquilder-core -lquilder-base \
        -Wl,-rpath,"$build/bin" $qt_libs -lz
}

# Runs that start together (CTest runs the targets' entries side by side)
# share the objects: one builds at a time.
exec 9>"$out/build.lock"
flock 9
for target in "${targets[@]}"; do build_target "$target"; done
flock -u 9

cd "$out"
for target in "${targets[@]}"; do
    # The lexer's corpus keeps its old name; every other target has its own.
    corpus=corpus
    [ "$target" = lexer ] || corpus=corpus-$target
    seeds=()
    [ "$target" = lexer ] && seeds=("$src/tests/fuzz/seeds")
    [ -d "$src/tests/fuzz/seeds-$target" ] && seeds=("$src/tests/fuzz/seeds-$target")
    mkdir -p "$corpus"
    max_len=4096
    [ "$target" = data ] && max_len=70000   # beyond the largest image a page holds
    QT_QPA_PLATFORM=offscreen ./"${target}_fuzz" -max_total_time="$seconds" -max_len=$max_len -timeout=10 \
        -rss_limit_mb=4096 -print_final_stats=1 "$corpus" "${seeds[@]}"
done
