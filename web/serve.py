"""Serves the site (build-web/site/) as a static host would:

    python3 serve.py DIR PORT ADDRESS [CERT KEY]     (scripts/web serve runs it)

- a file's precompressed copy (FILE.br, FILE.gz beside it) for a request that accepts it, brotli
  first, with Content-Encoding and Vary: Accept-Encoding;
- Cache-Control: immutable for a year for names that carry their content's hash, no-cache (always
  revalidated) for the fixed names: index.html, the manifest, the service worker;
- Last-Modified and a strong ETag per encoding, answered with 304 when unchanged;
- the MIME types of the page's files; 404 for anything outside DIR, a folder without index.html,
  or the precompressed copies asked for by name.

With CERT and KEY (PEM files) it serves https: the secure context a phone on the network needs
for the service worker and installing.
"""
import email.utils
import hashlib
import http.server
import os
import re
import socket
import ssl
import sys
import urllib.parse

# name.0123456789.ext: the content hash web/site.py puts in a file's name.
HASHED = re.compile(r"\.[0-9a-f]{10}\.[A-Za-z0-9]+$")
TYPES = {
    ".html": "text/html; charset=utf-8",
    ".js": "text/javascript; charset=utf-8",
    ".wasm": "application/wasm",
    ".data": "application/octet-stream",
    ".json": "application/json",
    ".webmanifest": "application/manifest+json",
    ".png": "image/png",
    ".svg": "image/svg+xml",
    ".ico": "image/x-icon",
    ".css": "text/css; charset=utf-8",
}
# The encodings a precompressed copy may have, in the order they are preferred.
ENCODINGS = (("br", ".br"), ("gzip", ".gz"))


def Accepted(header):
    """The codings an Accept-Encoding header accepts (a coding with q=0 is refused)."""
    accepted = set()
    for part in (header or "").split(","):
        fields = [f.strip() for f in part.split(";")]
        coding = fields[0].lower()
        quality = 1.0
        for field in fields[1:]:
            if field.startswith("q="):
                try:
                    quality = float(field[2:])
                except ValueError:
                    quality = 0.0
        if coding and quality > 0:
            accepted.add(coding)
    return accepted


class Handler(http.server.BaseHTTPRequestHandler):
    server_version = "moonbay-serve"
    # Connections kept open between requests, as a host keeps them (every answer has its length).
    protocol_version = "HTTP/1.1"
    root = "."

    def do_GET(self):
        self.Answer(body=True)

    def do_HEAD(self):
        self.Answer(body=False)

    def Answer(self, body):
        path = self.Resolve()
        if path is None:
            self.send_error(404)
            return
        name = os.path.basename(path)
        encoding, chosen = None, path
        accepted = Accepted(self.headers.get("Accept-Encoding"))
        for coding, suffix in ENCODINGS:
            if (coding in accepted or "*" in accepted) and os.path.isfile(path + suffix):
                encoding, chosen = coding, path + suffix
                break
        stat = os.stat(chosen)
        tag = '"%s"' % hashlib.sha1(("%s %d %d" % (encoding, stat.st_size, stat.st_mtime_ns)).encode()).hexdigest()[:20]
        modified = email.utils.formatdate(stat.st_mtime, usegmt=True)
        headers = [
            ("Content-Type", TYPES.get(os.path.splitext(name)[1], "application/octet-stream")),
            ("Cache-Control", "public, max-age=31536000, immutable" if HASHED.search(name) else "no-cache"),
            ("Vary", "Accept-Encoding"),
            ("ETag", tag),
            ("Last-Modified", modified),
        ]
        if self.Unchanged(tag, stat.st_mtime):
            self.send_response(304)
            for key, value in headers[1:]:
                self.send_header(key, value)
            self.end_headers()
            return
        self.send_response(200)
        for key, value in headers:
            self.send_header(key, value)
        if encoding:
            self.send_header("Content-Encoding", encoding)
        self.send_header("Content-Length", str(stat.st_size))
        self.end_headers()
        if body:
            with open(chosen, "rb") as f:
                while True:
                    chunk = f.read(1 << 16)
                    if not chunk:
                        break
                    self.wfile.write(chunk)

    def Unchanged(self, tag, mtime):
        matches = self.headers.get("If-None-Match")
        if matches is not None:
            return tag in [m.strip() for m in matches.split(",")] or matches.strip() == "*"
        since = self.headers.get("If-Modified-Since")
        if since:
            try:
                return int(mtime) <= email.utils.parsedate_to_datetime(since).timestamp()
            except (TypeError, ValueError):
                return False
        return False

    def Resolve(self):
        """The file a request names under the root, or None."""
        relative = urllib.parse.unquote(urllib.parse.urlsplit(self.path).path)
        if relative.endswith("/"):
            relative += "index.html"
        root = os.path.realpath(self.root)
        path = os.path.realpath(os.path.join(root, relative.lstrip("/")))
        if not path.startswith(root + os.sep) or not os.path.isfile(path):
            return None
        if path.endswith(tuple(suffix for _, suffix in ENCODINGS)):
            return None
        return path

    def log_message(self, format, *args):
        sys.stderr.write("%s %s\n" % (self.address_string(), format % args))


def LocalAddress():
    """This machine's address on its network (a UDP socket's chosen source; nothing is sent)."""
    try:
        with socket.socket(socket.AF_INET, socket.SOCK_DGRAM) as probe:
            probe.connect(("192.0.2.1", 9))
            return probe.getsockname()[0]
    except OSError:
        return "<this machine's address>"


def main():
    if len(sys.argv) not in (4, 6):
        raise SystemExit("usage: serve.py DIR PORT ADDRESS [CERT KEY]")
    folder, port, address = sys.argv[1], int(sys.argv[2]), sys.argv[3]
    handler = type("SiteHandler", (Handler,), {"root": folder})
    server_class = http.server.ThreadingHTTPServer
    if ":" in address:
        server_class = type("ServerV6", (server_class,), {"address_family": socket.AF_INET6})
    with server_class((address, port), handler) as server:
        scheme = "http"
        if len(sys.argv) == 6:
            context = ssl.SSLContext(ssl.PROTOCOL_TLS_SERVER)
            try:
                context.load_cert_chain(sys.argv[4], sys.argv[5])
            except (OSError, ssl.SSLError) as error:
                raise SystemExit("web: the certificate %s with the key %s does not load: %s"
                                 % (sys.argv[4], sys.argv[5], error))
            # The handshake runs in the request's own thread, so a slow client holds up no other.
            server.socket = context.wrap_socket(server.socket, server_side=True, do_handshake_on_connect=False)
            scheme = "https"
        port = server.server_address[1]
        if address in ("0.0.0.0", "::"):
            print(f"web: serving {folder} on every interface at {scheme}://{LocalAddress()}:{port}/ "
                  f"(and {scheme}://127.0.0.1:{port}/ here)", flush=True)
        else:
            shown = f"[{address}]" if ":" in address else address
            print(f"web: serving {folder} at {scheme}://{shown}:{port}/", flush=True)
        try:
            server.serve_forever()
        except KeyboardInterrupt:
            pass


if __name__ == "__main__":
    main()
