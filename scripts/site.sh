#!/usr/bin/env bash
# Builds the static site: the whole game inside the page (WebAssembly, in a worker), saves kept
# in the browser, playable offline once loaded and installable to a phone's home screen.
#
#   ./scripts/site.sh [--no-setup] [DIR]   # default build/site; then python3 -m http.server -d DIR
#
# --no-setup (the test suite's): installs nothing, and exits 77 (skipped) where emscripten or the
# page's npm packages are missing.
# Sets up what it needs (scripts/setup.sh), builds the wasm preset, and writes DIR afresh:
# index.html, the page's modules and libraries, wasm/, the web manifest with its icons, and a
# service worker whose cache is named after a hash of every file. Ends by printing the size of
# a first load as a static host would send it (gzip).
set -euo pipefail
cd "$(dirname "$0")/.."
root=$(pwd)
setup=1
if [ "${1:-}" = --no-setup ]; then
  setup=0
  shift
fi
out=${1:-build/site}
case "$out" in /*) ;; *) out="$root/$out" ;; esac

if [ $setup -eq 1 ]; then
  bash scripts/setup.sh
elif ! command -v em++ >/dev/null 2>&1 || ! command -v rsvg-convert >/dev/null 2>&1 ||
     [ ! -f web/node_modules/.package-lock.json ]; then
  echo "site: skipped: emscripten, rsvg-convert or the page's npm packages are missing (scripts/setup.sh installs them)"
  exit 77
fi
jobs=${FIELDOPS_JOBS:-$(nproc)}
export NODE_PATH=/usr/share/nodejs
cmake --preset wasm >/dev/null
cmake --build --preset wasm -j "$jobs"
wasm_dir=build/wasm/src/web
for f in fieldops.js fieldops.wasm site_npm_files.txt site_icons/icons.svg; do
  [ -f "$wasm_dir/$f" ] || { echo "site: the wasm build made no $wasm_dir/$f (npm ci in web/ first)" >&2; exit 1; }
done
# The npm files the page loads (cmake/page_npm_files.cmake): a site without one would look
# different offline, so every one is required here.
mapfile -t npm_files < "$wasm_dir/site_npm_files.txt"
for f in "${npm_files[@]}"; do
  [ -f "web/$f" ] || { echo "site: web/$f is missing (npm ci in web/)" >&2; exit 1; }
done

# Only a folder this script made (or an empty one) is replaced.
if [ -e "$out" ] && [ ! -f "$out/.fieldops-site" ] && [ -n "$(ls -A "$out" 2>/dev/null)" ]; then
  echo "site: $out exists and is not a site this script built; name another folder" >&2
  exit 1
fi
rm -rf "$out"
mkdir -p "$out/js" "$out/wasm" "$out/icons"
touch "$out/.fieldops-site"
# The page's own files, chosen as `fieldops serve` chooses the ones it builds in.
(cd web && find . -type f \( -name '*.html' -o -name '*.css' -o -name '*.js' -o -name '*.svg' -o -name '*.json' \) \
   ! -path './node_modules/*' ! -path './tests/*' ! -path './report/*' ! -path './site/*' \
   ! -name package.json ! -name package-lock.json ! -name index.html -print0 |
   xargs -0 cp --parents -t "$out")
cp web/site/offline.js "$out/js/"
cp web/site/manifest.webmanifest "$out/"
cp "$wasm_dir/site_icons/icons.svg" "$out/"
# The npm files, each with its package's licence beside it.
(cd web && cp --parents -t "$out" "${npm_files[@]}")
for f in "${npm_files[@]}"; do
  package=$(echo "$f" | sed -E 's#^(node_modules/(@[^/]+/)?[^/]+)/.*#\1#')
  [ ! -f "web/$package/LICENSE" ] || cp "web/$package/LICENSE" "$out/$package/LICENSE"
done
cp "$wasm_dir/fieldops.js" "$wasm_dir/fieldops.wasm" "$out/wasm/"
for size in 192 512; do
  rsvg-convert -w "$size" -h "$size" web/icon.svg -o "$out/icons/icon-$size.png"
done

# The page as `fieldops serve` serves it, with addresses relative to the site (so it may live
# in any folder of a host), the in-page game as its transport, the manifest and the service
# worker's registration.
python3 - "$out" <<'PY'
import sys, pathlib
out = pathlib.Path(sys.argv[1])
page = pathlib.Path('web/index.html').read_text()
page = page.replace('"/', '"./')
page = page.replace('<html lang="en">', '<html lang="en" data-transport="worker">', 1)
head = ('<link rel="manifest" href="./manifest.webmanifest">\n'
        '<meta name="theme-color" content="#2f3b2a">\n'
        '<link rel="apple-touch-icon" href="./icons/icon-192.png">\n'
        '<script type="module" src="./js/offline.js"></script>\n')
page = page.replace('</head>', head + '</head>', 1)
(out / 'index.html').write_text(page)
PY

# Every file the page's stylesheets and start page name is in the site (a font or picture that
# is not would be missing offline, and from the service worker's list).
python3 - "$out" <<'PY'
import sys, pathlib, re
from urllib.parse import urljoin, urlparse
out = pathlib.Path(sys.argv[1]).resolve()
missing = []
def need(base, ref):
    if re.match(r'^(data:|[a-z]+://|#)', ref):
        return
    path = urlparse(urljoin('http://site/' + base, ref)).path.lstrip('/')
    if not (out / path).is_file():
        missing.append(f'{base} names {ref}, which the site lacks')
for css in out.rglob('*.css'):
    base = css.relative_to(out).as_posix()
    for ref in re.findall(r'url\(\s*["\']?([^"\')]+)', css.read_text()):
        need(base, ref)
for ref in re.findall(r'(?:href|src)="([^"]+)"', (out / 'index.html').read_text()):
    need('index.html', ref)
for ref in re.findall(r'"src":\s*"([^"]+)"', (out / 'manifest.webmanifest').read_text()):
    need('manifest.webmanifest', ref)
if missing:
    sys.exit('site: ' + '\nsite: '.join(missing))
PY

# The service worker: its version is a hash of every other file, so any change makes a new one.
python3 - "$out" <<'PY'
import sys, pathlib, hashlib, json
out = pathlib.Path(sys.argv[1])
files = sorted(p.relative_to(out).as_posix() for p in out.rglob('*') if p.is_file() and p.name != '.fieldops-site')
digest = hashlib.sha256()
for name in files:
    digest.update(name.encode() + b'\0' + (out / name).read_bytes())
listed = ['./'] + ['./' + name for name in files]
worker = pathlib.Path('web/site/service_worker.js').read_text()
worker = worker.replace('__FIELDOPS_SITE_VERSION__', digest.hexdigest()[:16])
worker = worker.replace('__FIELDOPS_SITE_FILES__', json.dumps(listed))
(out / 'service_worker.js').write_text(worker)
PY

# A first load: every file once, as a static host sends it compressed.
python3 - "$out" <<'PY'
import sys, pathlib, gzip
out = pathlib.Path(sys.argv[1])
raw = packed = 0
for p in out.rglob('*'):
    if p.is_file() and p.name != '.fieldops-site':
        data = p.read_bytes()
        raw += len(data)
        packed += len(data) if p.suffix == '.png' else len(gzip.compress(data, 9))
wasm = (out / 'wasm' / 'fieldops.wasm').stat().st_size
print(f"site: {out}: first load {packed / 1e6:.2f} MB compressed (gzip -9), {raw / 1e6:.2f} MB as files; "
      f"the wasm {wasm / 1e6:.2f} MB")
PY
echo "site: serve it with any static server, e.g. python3 -m http.server -d $out"
