"""Serves the browser build: python3 serve.py DIR PORT ADDRESS (used by scripts/web serve)."""
import functools
import http.server
import socket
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


def LocalAddress():
    """This machine's address on its network (a UDP socket's chosen source; nothing is sent)."""
    try:
        with socket.socket(socket.AF_INET, socket.SOCK_DGRAM) as probe:
            probe.connect(("192.0.2.1", 9))
            return probe.getsockname()[0]
    except OSError:
        return "<this machine's address>"


def main():
    folder, port, address = sys.argv[1], int(sys.argv[2]), sys.argv[3]
    handler = functools.partial(Handler, directory=folder)
    with http.server.ThreadingHTTPServer((address, port), handler) as server:
        port = server.server_address[1]
        if address in ("0.0.0.0", "::"):
            print(f"web: serving {folder} on every interface at http://{LocalAddress()}:{port}/ "
                  f"(and http://127.0.0.1:{port}/ here)", flush=True)
        else:
            shown = f"[{address}]" if ":" in address else address
            print(f"web: serving {folder} at http://{shown}:{port}/", flush=True)
        try:
            server.serve_forever()
        except KeyboardInterrupt:
            pass


if __name__ == "__main__":
    main()
