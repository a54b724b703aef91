#!/usr/bin/env bash
# Builds the browser version into build-web/site/, a static folder for any host: index.html, the
# app's manifest and worker (sw.js), gridfire.js, .wasm and .data and the icons under names with
# their digests, and .gz / .br copies (brotli where Debian's is installed). Bullet and Dear ImGui come from Debian's source packages and are compiled once into
# build-web/third_party/; later runs reuse them. Sourced or run: `./scripts/web.sh`.
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/deps.sh
gridfire_install_deps
gridfire_install_web_deps

export NODE_PATH=/usr/share/nodejs
jobs=${GRIDFIRE_JOBS:-$(nproc)}
root=$PWD/build-web
third=$root/third_party
mkdir -p "$third"

# The Debian archive this machine's apt already uses (deb822 or one-line form).
debian_archive() {
  local uri
  uri=$(sed -n 's#^URIs:[[:space:]]*\([^[:space:]]*/debian\)/\?[[:space:]]*$#\1#p' /etc/apt/sources.list.d/*.sources 2>/dev/null | head -n 1)
  [ -n "$uri" ] || uri=$(awk '$1 == "deb" && $2 ~ /\/debian\/?$/ { print $2; exit }' /etc/apt/sources.list /etc/apt/sources.list.d/*.list 2>/dev/null)
  [ -n "$uri" ] || { echo "No Debian archive found in /etc/apt: cannot fetch source packages" >&2; exit 1; }
  echo "$uri"
}

# Source packages through a private source list, so the machine's apt set-up stays as it was.
fetch_source() {  # fetch_source PACKAGE -> prints the unpacked folder
  local pkg=$1 apt=$root/apt
  local dir
  dir=$(find "$third/src" -maxdepth 1 -type d -name "$pkg-[0-9]*" 2>/dev/null | head -n 1)
  if [ -n "$dir" ]; then echo "$dir"; return; fi
  mkdir -p "$apt/lists/partial" "$apt/cache/archives/partial" "$third/src"
  echo "deb-src $(debian_archive) $(. /etc/os-release && echo "$VERSION_CODENAME") main" > "$apt/sources.list"
  local opts=(-o "Dir::Etc::SourceList=$apt/sources.list" -o Dir::Etc::SourceParts=/dev/null
              -o "Dir::State::Lists=$apt/lists" -o "Dir::Cache=$apt/cache" -q)
  [ -s "$apt/lists/updated" ] || { apt-get "${opts[@]}" update >&2 && date > "$apt/lists/updated"; }
  (cd "$third/src" && apt-get "${opts[@]}" source "$pkg" >&2)
  find "$third/src" -maxdepth 1 -type d -name "$pkg-[0-9]*" | head -n 1
}

# Optimised for size: the page's download is what a phone waits for, and the browser's compiler
# does the rest. The third-party libraries are rebuilt when these flags change.
cflags=(-Os -DNDEBUG)
if [ "$(cat "$third/lib/flags" 2>/dev/null)" != "${cflags[*]}" ]; then rm -f "$third/lib/libBullet.a" "$third/lib/libimgui.a"; fi

# Bullet's core from its three unity files: one object each, a few minutes once.
if [ ! -f "$third/lib/libBullet.a" ]; then
  bullet=$(fetch_source bullet)
  mkdir -p "$third/lib" "$third/obj/bullet" "$third/include"
  echo "Compiling Bullet (once)" >&2
  for unit in btLinearMathAll btBulletCollisionAll btBulletDynamicsAll; do
    em++ "${cflags[@]}" -w -I"$bullet/src" -c "$bullet/src/$unit.cpp" -o "$third/obj/bullet/$unit.o" &
  done
  wait
  emar rcs "$third/lib/libBullet.a" "$third"/obj/bullet/*.o
  rm -rf "$third/include/bullet" && mkdir -p "$third/include/bullet"
  (cd "$bullet/src" && find . -name '*.h' -exec cp --parents {} "$third/include/bullet/" \;)
fi

# Dear ImGui with its GLFW and OpenGL ES 3 backends, as Debian's libimgui.a holds them.
if [ ! -f "$third/lib/libimgui.a" ]; then
  imgui=$(fetch_source imgui)
  mkdir -p "$third/lib" "$third/obj/imgui" "$third/include/imgui"
  echo "Compiling Dear ImGui (once)" >&2
  pids=()
  for src in imgui imgui_draw imgui_tables imgui_widgets imgui_demo backends/imgui_impl_glfw backends/imgui_impl_opengl3; do
    em++ "${cflags[@]}" -DIMGUI_IMPL_OPENGL_ES3 -sUSE_GLFW=3 -I"$imgui" -c "$imgui/$src.cpp" \
      -o "$third/obj/imgui/$(basename "$src").o" &
    pids+=($!)
    if [ ${#pids[@]} -ge "$jobs" ]; then wait "${pids[0]}"; pids=("${pids[@]:1}"); fi
  done
  wait
  emar rcs "$third/lib/libimgui.a" "$third"/obj/imgui/*.o
fi
echo "${cflags[*]}" > "$third/lib/flags"
# Headers laid out as Debian's libimgui-dev has them: <imgui.h>, <backends/imgui_impl_glfw.h>.
if [ ! -f "$third/include/imgui/backends/imgui_impl_opengl3.h" ]; then
  imgui=$(fetch_source imgui)
  mkdir -p "$third/include/imgui/backends"
  cp "$imgui"/*.h "$third/include/imgui/"
  cp "$imgui"/backends/imgui_impl_glfw.h "$imgui"/backends/imgui_impl_opengl3*.h "$third/include/imgui/backends/"
fi

# Header-only libraries through symlinks: the compiler must never see the host's /usr/include.
headers=$third/headers
mkdir -p "$headers/stb"
ln -sfn /usr/include/glm "$headers/glm"
ln -sfn /usr/include/flatbuffers "$headers/flatbuffers"
for h in /usr/include/stb/*.h; do ln -sfn "$h" "$headers/stb/$(basename "$h")"; done

# Warnings stay warnings here: the desktop build (gcc, -Werror) is the gate, and this compiler
# (clang 14) warns about other things, which must not keep the page from building.
emcmake cmake -S . -B "$root/game" -G Ninja -DCMAKE_BUILD_TYPE=Release \
  -DCMAKE_CXX_FLAGS_RELEASE="${cflags[*]}" -DCMAKE_C_FLAGS_RELEASE="${cflags[*]}" -DGRIDFIRE_TESTS=OFF -DGRIDFIRE_BENCH=OFF \
  -DGRIDFIRE_WERROR=OFF -DGRIDFIRE_WEB_THIRD_PARTY="$third" >/dev/null
cmake --build "$root/game" -j "$jobs" --target gridfire

# The app's icons: the desktop game draws them (gridfire --icon), under a virtual screen.
if [ ! -f build/CMakeCache.txt ]; then cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=Release >/dev/null; fi
cmake --build build -j "$jobs" --target gridfire
icons=$root/icons
mkdir -p "$icons/data"  # the game's data folder while it draws (it reads no profile)
draw_icon() {  # draw_icon KIND SIDE FILE
  if ! xvfb-run -a -s "-screen 0 1280x720x24" build/bin/gridfire --icon "$1" --size "$2x$2" --frames 10 \
       --data-dir "$icons/data" --screenshot "$3" >"$icons/draw.log" 2>&1; then
    cat "$icons/draw.log" >&2
    echo "gridfire --icon $1 could not draw $3" >&2
    exit 1
  fi
}
draw_icon any 192 "$icons/icon-192.png"
draw_icon any 512 "$icons/icon-512.png"
draw_icon maskable 512 "$icons/icon-maskable-512.png"

# The static folder: every file but the page, its manifest and the worker carries a digest of its
# bytes in its name, so a host may keep those for a year and a page never mixes two builds.
site=$root/site
rm -rf "$site"
mkdir -p "$site"
substitutions=()
precache=('./' manifest.webmanifest)
put_hashed() {  # put_hashed FILE NAME: FILE into the folder as NAME with its digest before the extension
  local digest hashed
  digest=$(sha256sum "$1" | cut -c1-16)
  hashed="${2%.*}.$digest.${2##*.}"
  cp "$1" "$site/$hashed"
  substitutions+=(-e "s|@$2@|$hashed|g")
  precache+=("$hashed")
}
for f in gridfire.js gridfire.wasm gridfire.data; do put_hashed "$root/game/bin/$f" "$f"; done
for f in icon-192.png icon-512.png icon-maskable-512.png; do put_hashed "$icons/$f" "$f"; done
sed "${substitutions[@]}" web/index.html > "$site/index.html"
sed "${substitutions[@]}" web/manifest.webmanifest > "$site/manifest.webmanifest"
# The page and the manifest name every other file by its digest; the worker's own code counts too.
version=$(cat "$site/index.html" "$site/manifest.webmanifest" web/sw.js | sha256sum | cut -c1-16)
list=$(printf '"%s",' "${precache[@]}")
sed -e "s|@version@|$version|" -e "s|@files@|[${list%,}]|" web/sw.js > "$site/sw.js"
if grep -l '@[a-z0-9.-]*@' "$site"/index.html "$site"/manifest.webmanifest "$site"/sw.js; then
  echo "A placeholder above was left unfilled" >&2
  exit 1
fi

# Compressed copies for hosts that serve them as they are (Content-Encoding gzip or br).
for f in "$site"/*.html "$site"/*.js "$site"/*.wasm "$site"/*.data "$site"/*.webmanifest; do
  gzip -9 -n -k -f "$f"
  if command -v brotli >/dev/null; then brotli -q 11 -k -f "$f"; fi
done
echo "The page is in $site ($version)" >&2
