#!/usr/bin/env bash
# Builds the browser version into build-web/site/ (gridfire.js, gridfire.wasm, gridfire.data and our
# index.html). Bullet and Dear ImGui come from Debian's source packages and are compiled once into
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

cflags=(-O2 -DNDEBUG)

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
  -DCMAKE_CXX_FLAGS_RELEASE="-O2 -DNDEBUG" -DCMAKE_C_FLAGS_RELEASE="-O2 -DNDEBUG" -DGRIDFIRE_TESTS=OFF -DGRIDFIRE_BENCH=OFF \
  -DGRIDFIRE_WERROR=OFF -DGRIDFIRE_WEB_THIRD_PARTY="$third" >/dev/null
cmake --build "$root/game" -j "$jobs" --target gridfire

site=$root/site
mkdir -p "$site"
cp "$root"/game/bin/gridfire.js "$root"/game/bin/gridfire.wasm "$root"/game/bin/gridfire.data web/index.html "$site/"
echo "The page is in $site" >&2
