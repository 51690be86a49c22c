"""Serves the browser build: python3 serve.py DIR PORT ADDRESS (used by scripts/web serve)."""
import functools
import http.server
import sys


class Handler(http.server.SimpleHTTPRequestHandler):
    extensions_map = {
        **http.server.SimpleHTTPRequestHandler.extensions_map,
        ".wasm": "application/wasm",
        ".js": "text/javascript",
        ".data": "application/octet-stream",
    }

    def end_headers(self):
        # A rebuilt game is picked up on the next reload.
        self.send_header("Cache-Control", "no-cache")
        super().end_headers()


def main():
    folder, port, address = sys.argv[1], int(sys.argv[2]), sys.argv[3]
    handler = functools.partial(Handler, directory=folder)
    with http.server.ThreadingHTTPServer((address, port), handler) as server:
        shown = f"[{address}]" if ":" in address else address
        if address in ("0.0.0.0", "::"):
            print(f"web: serving {folder} on every interface, port {port}: open http://<this machine's address>:{port}/", flush=True)
        print(f"web: serving {folder} at http://{shown}:{server.server_address[1]}/", flush=True)
        try:
            server.serve_forever()
        except KeyboardInterrupt:
            pass


if __name__ == "__main__":
    main()
