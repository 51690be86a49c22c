"""Makes the deployable site from the browser build's files (web/build.sh runs it):

    python3 site.py FILES SITE

FILES holds the page's files under their own names (index.html, page.js, moonbay.wasm, the
icons...). SITE is written afresh with nothing else in it:
- every file but index.html gets its content's hash in its name (moonbay.0123456789.wasm), so a
  host or a cache can never hand out one build's script with another build's module;
  index.html names them, and tells the page the others' names and sizes (window.moonbayFiles);
- manifest.webmanifest, the web app manifest, naming the hashed icons;
- sw.js, the service worker (web/sw.js) with this build's list of files and their SHA-256;
- beside every file a brotli (.br) and a gzip (.gz) copy at the highest level, for a host that
  serves precompressed files (web/serve.py does).
index.html, the manifest and sw.js keep fixed names: they are what a visit starts from.
Compressed copies of files whose content a previous site in SITE already had are reused.
"""
import concurrent.futures
import hashlib
import json
import os
import re
import shutil
import subprocess
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
FIXED = ("index.html", "manifest.webmanifest", "sw.js")
# The title's palette: the night sky behind the bay.
NIGHT = "#1d2350"
MANIFEST = {
    "id": "./",
    "name": "Moonbay",
    "short_name": "Moonbay",
    "description": "Find your way out of the house by the bay: an escape-room puzzle game.",
    "lang": "en",
    "start_url": "./",
    "scope": "./",
    "display": "standalone",
    "orientation": "portrait",
    "background_color": NIGHT,
    "theme_color": NIGHT,
}
ICONS = [
    ("icon-192.png", "192x192", "any"),
    ("icon-512.png", "512x512", "any"),
    ("icon-maskable-512.png", "512x512", "maskable"),
]


def Sha256(path):
    with open(path, "rb") as f:
        return hashlib.sha256(f.read()).hexdigest()


def HashedName(name, digest):
    stem, ext = os.path.splitext(name)
    return "%s.%s%s" % (stem, digest[:10], ext)


def Compress(path, previous):
    """path.br and path.gz, taken from the previous site when it had the same hashed name."""
    for suffix, command in ((".br", ["brotli", "-q", "11", "-c"]), (".gz", ["gzip", "-9", "-n", "-c"])):
        reused = previous and os.path.basename(path) not in FIXED
        old = reused and os.path.join(previous, os.path.basename(path) + suffix)
        if old and os.path.isfile(old):
            shutil.copyfile(old, path + suffix)
            continue
        with open(path + suffix, "wb") as out:
            subprocess.run(command + [path], stdout=out, check=True)


def main():
    if len(sys.argv) != 3:
        raise SystemExit("usage: site.py FILES SITE")
    files, site = sys.argv[1], sys.argv[2]
    names = sorted(n for n in os.listdir(files) if os.path.isfile(os.path.join(files, n)))
    for needed in ["index.html"] + [icon for icon, _, _ in ICONS]:
        if needed not in names:
            raise SystemExit("site: %s has no %s" % (files, needed))
    work = site + ".partial"
    shutil.rmtree(work, ignore_errors=True)
    os.makedirs(work)

    renamed = {}
    for name in names:
        if name in FIXED:
            continue
        renamed[name] = HashedName(name, Sha256(os.path.join(files, name)))
        shutil.copyfile(os.path.join(files, name), os.path.join(work, renamed[name]))

    manifest = dict(MANIFEST, icons=[{"src": renamed[icon], "sizes": sizes, "type": "image/png", "purpose": purpose}
                                     for icon, sizes, purpose in ICONS])
    with open(os.path.join(work, "manifest.webmanifest"), "w", encoding="utf-8") as f:
        json.dump(manifest, f, indent=1)
        f.write("\n")

    with open(os.path.join(files, "index.html"), encoding="utf-8") as f:
        page = f.read()
    if "window.moonbayFiles = {};" not in page:
        raise SystemExit("site: index.html has no 'window.moonbayFiles = {};' to fill in")
    # With each name the file's own size: a host that compresses it sends another Content-Length.
    listed = {n: {"name": renamed[n], "size": os.path.getsize(os.path.join(files, n))} for n in renamed}
    page = page.replace("window.moonbayFiles = {};", "window.moonbayFiles = %s;" % json.dumps(listed, sort_keys=True))
    missing = []

    def Named(match):
        target = match.group(2)
        if target in renamed:
            return match.group(1) + renamed[target] + '"'
        if not re.match(r"^(data:|https?:|#|manifest\.webmanifest$)", target):
            missing.append(target)
        return match.group(0)
    page = re.sub(r'((?:src|href)=")([^"]*)"', Named, page)
    if missing:
        raise SystemExit("site: index.html names files the build does not have: %s" % ", ".join(missing))
    with open(os.path.join(work, "index.html"), "w", encoding="utf-8") as f:
        f.write(page)

    # The worker precaches exactly this build: every file with the hash it must have.
    precached = sorted(n for n in os.listdir(work))
    listing = [[n, Sha256(os.path.join(work, n))] for n in precached]
    version = hashlib.sha256(json.dumps(listing).encode()).hexdigest()[:16]
    with open(os.path.join(HERE, "sw.js"), encoding="utf-8") as f:
        worker = f.read()
    build = '{"version": "%s", "files": [\n%s\n]}' % (version, ",\n".join("  " + json.dumps(entry) for entry in listing))
    with open(os.path.join(work, "sw.js"), "w", encoding="utf-8") as f:
        f.write("self.moonbayBuild = %s;\n%s" % (build, worker))

    previous = site if os.path.isdir(site) else None
    with concurrent.futures.ThreadPoolExecutor(max_workers=int(os.environ.get("MOONBAY_WEB_JOBS", "6"))) as pool:
        for done in [pool.submit(Compress, os.path.join(work, n), previous) for n in sorted(os.listdir(work))]:
            done.result()
    old = site + ".old"
    shutil.rmtree(old, ignore_errors=True)
    if previous:
        os.rename(site, old)
    os.rename(work, site)
    shutil.rmtree(old, ignore_errors=True)
    print("web: the site %s, version %s: %d files" % (site, version, len(precached) + 1), file=sys.stderr)


if __name__ == "__main__":
    main()
