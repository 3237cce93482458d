#!/usr/bin/env bash
# Builds the plug-in for WebAssembly with Debian's emscripten and writes
#   build/wasm/package   the npm package: package.json, index.mjs, index.d.ts, datamatrix_pmp.wasm
#   build/wasm/site      the web page of web/ with the package beside it (static files)
# DMX_WASM_DIR chooses the output folder (default build/wasm).
set -euo pipefail
cd "$(dirname "$0")/.."
out=${DMX_WASM_DIR:-build/wasm}
version=$(sed -n 's/^project([A-Za-z]* VERSION \([0-9.]*\).*/\1/p' CMakeLists.txt)
# emcc's JavaScript tools need Debian's node modules (acorn), which a Node.js from elsewhere
# does not look for.
export NODE_PATH=${NODE_PATH:+$NODE_PATH:}/usr/share/nodejs

package=$out/package
objects=$out/objects
mkdir -p "$package" "$objects"

# The plug-in's sources as src/CMakeLists.txt builds them, pmphost's records of a request
# (pmp_records in host/CMakeLists.txt) and its SVG, PBM and PDF writers with what they use, the
# bindings' shared code and the shim.
host=(abi/ParameterList.cpp abi/RequestRecords.cpp base/NumberParsing.cpp base/Utf8.cpp system/ByteSink.cpp
      system/PlatformPosix.cpp image/DarkRectangles.cpp image/MonoBitmap.cpp output/DocumentDate.cpp
      output/ImageColours.cpp output/ImageWriter.cpp output/PageLayout.cpp output/PageWriter.cpp
      output/PbmWriter.cpp output/PdfWriter.cpp output/SvgWriter.cpp)
# Not the two files src/CMakeLists.txt adds only where GCC's C++ runtime is linked in (its exception
# state kept without thread-local storage) and for MinGW: emscripten has a runtime of its own.
platform_only=(src/plugin/ExceptionRuntime.cpp src/plugin/AllocationFreeOnce.cpp)
mapfile -t sources < <(find src -name '*.cpp' | sort | grep -vxF -f <(printf '%s\n' "${platform_only[@]}")
                       printf 'host/%s\n' "${host[@]}"; ls bindings/common/*.cpp wasm/shim.cpp)
# WebAssembly SIMD (every current browser, Node.js 16.4 and later) halves the time of a long message.
flags=(-std=c++20 -O3 -msimd128 -fwasm-exceptions -Wall -Wextra -Wpedantic -Werror -Iinclude
       -include wasm/libcxx-compat.h)
# The plug-in's sources see src/; pmphost's, the bindings' and the shim see only the ground of src/,
# through a folder of links to its folders as src/CMakeLists.txt makes one for pmphost.
ground=$out/ground
mkdir -p "$ground"
for folder in $(sed -n 's/^set(DMX_GROUND_FOLDERS \(.*\))$/\1/p' src/CMakeLists.txt); do
    ln -sfn "$PWD/src/$folder" "$ground/$folder"
done
includes_of() {
    case $1 in
        src/*) echo -Isrc ;;
        *) echo "-I$ground -Ihost -Ibindings/common" ;;
    esac
}
# Objects of other flags are compiled again; otherwise a source or any header newer than its object.
if [ "$(cat "$objects/flags" 2>/dev/null)" != "${flags[*]}" ]; then
    rm -f "$objects"/*.o
    echo "${flags[*]}" >"$objects/flags"
fi
pids=()
for source in "${sources[@]}"; do
    object=$objects/${source//\//_}.o
    if [ ! -e "$object" ] || [ "$source" -nt "$object" ] || [ -n "$(find src include host bindings wasm -name '*.h*' -newer "$object" | head -1)" ]; then
        # shellcheck disable=SC2046 # the include options are words of their own
        em++ "${flags[@]}" $(includes_of "$source") -c "$source" -o "$object" &
        pids+=($!)
        # At most four compilers at a time.
        if [ ${#pids[@]} -ge 4 ]; then
            wait "${pids[0]}"
            pids=("${pids[@]:1}")
        fi
    fi
done
for pid in "${pids[@]}"; do
    wait "$pid"
done

sed "s/@DMX_VERSION@/$version/" wasm/api.mjs >"$objects/api.mjs"
em++ "${flags[@]}" "$objects"/*.o -o "$package/index.mjs" \
    -sMODULARIZE -sEXPORT_ES6 -sEXPORT_NAME=createDataMatrixModule -sENVIRONMENT=web \
    -sALLOW_MEMORY_GROWTH -sFILESYSTEM=0 -sEXPORTED_RUNTIME_METHODS=UTF8ToString \
    -sEXPORTED_FUNCTIONS=_malloc,_free,_dmw_encode,_dmw_png,_dmw_svg,_dmw_result_name,_dmw_result_meaning,_dmw_size_count,_dmw_size \
    --extern-post-js "$objects/api.mjs"
mv "$package/index.wasm" "$package/datamatrix_pmp.wasm"
# emcc names the .wasm after its output and exports its factory, which the API wraps.
sed -i -e "s/index\.wasm/datamatrix_pmp.wasm/g" -e "s/^export default createDataMatrixModule;//" "$package/index.mjs"
cp wasm/index.d.ts "$package/index.d.ts"
sed "s/@DMX_VERSION@/$version/" wasm/package.json.in >"$package/package.json"
echo "The npm package is in $package"

# The web page: its files and the package beside them.
site=$out/site
rm -rf "$site"
mkdir -p "$site"
cp web/index.html web/app.mjs web/style.css "$site/"
cp -r "$package" "$site/datamatrix-pmp"
echo "The web page is in $site"
