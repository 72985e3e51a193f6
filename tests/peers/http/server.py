#!/usr/bin/env python3
"""Loopback HTTP and HTTPS server for the HTTP request and remote log tests.

Usage: server.py CERT_DIR
Makes a test CA and a server certificate (for 127.0.0.1 and localhost) in
CERT_DIR with openssl, listens on two free loopback ports and prints
"ready HTTP_PORT HTTPS_PORT" once both accept connections.

Endpoints (GET unless noted):
  /bytes?size=N        N bytes of a fixed pattern, with Content-Length
  /chunked?size=N      the same bytes, chunked
  /nul                 "abc\\0def\\0ghi"
  /gzip, /deflate      a text (repeated ?times=N, default 1), encoded when the
                       request accepts that coding
  /echo (GET or POST)  method, header lines and body as received
  /redirect            302 to /bytes?size=10
  /redirect-loop       302 to itself
  /stall?size=N&after=M  announces N bytes, sends M of them, then sends nothing
  /cut?size=N&after=M  announces N bytes, sends M of them, then closes
  /cookie              two Set-Cookie headers
  /withhold            never answers: holds the connection until the client
                       closes it (or a minute passes)
  /status?code=C       status C with a short body
  /log (POST)          records the body; GET /log/records lists them, one a line
  /reject (POST)       resets the connection before reading the body
"""
import gzip
import http.server
import os
import socket
import ssl
import struct
import subprocess
import sys
import threading
import urllib.parse
import zlib

PATTERN = bytes((i * 7 + 3) % 251 for i in range(1 << 16))
TEXT = b"The quick brown fox jumps over the lazy dog. " * 200

records = []
records_lock = threading.Lock()


def make_certificates(cert_dir):
    def run(*args):
        subprocess.run(["openssl", *args], cwd=cert_dir, check=True,
                       stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    run("req", "-x509", "-newkey", "ec", "-pkeyopt", "ec_paramgen_curve:prime256v1", "-nodes",
        "-keyout", "ca.key", "-out", "ca.pem", "-days", "2", "-subj", "/CN=Lumira Test CA",
        "-addext", "basicConstraints=critical,CA:TRUE",
        "-addext", "keyUsage=critical,keyCertSign,cRLSign")
    run("req", "-newkey", "ec", "-pkeyopt", "ec_paramgen_curve:prime256v1", "-nodes",
        "-keyout", "server.key", "-out", "server.csr", "-subj", "/CN=localhost")
    with open(os.path.join(cert_dir, "server.ext"), "w") as f:
        f.write("subjectAltName=IP:127.0.0.1,DNS:localhost\n"
                "basicConstraints=CA:FALSE\nextendedKeyUsage=serverAuth\n")
    run("x509", "-req", "-in", "server.csr", "-CA", "ca.pem", "-CAkey", "ca.key",
        "-CAcreateserial", "-out", "server.pem", "-days", "2", "-extfile", "server.ext")


class Handler(http.server.BaseHTTPRequestHandler):
    protocol_version = "HTTP/1.1"

    def log_message(self, *args):
        pass

    def query(self):
        return urllib.parse.parse_qs(urllib.parse.urlsplit(self.path).query)

    def read_body(self):
        length = int(self.headers.get("Content-Length") or 0)
        return self.rfile.read(length) if length else b""

    def send(self, code, body, headers=()):
        self.send_response(code)
        for name, value in headers:
            self.send_header(name, value)
        self.send_header("Content-Length", str(len(body)))
        self.end_headers()
        self.wfile.write(body)

    def send_pattern(self, size, chunked):
        self.send_response(200)
        self.send_header("Content-Type", "application/octet-stream")
        if chunked:
            self.send_header("Transfer-Encoding", "chunked")
        else:
            self.send_header("Content-Length", str(size))
        self.end_headers()
        block = PATTERN * 16  # 1 MiB
        left = size
        while left > 0:
            piece = block[:min(left, len(block))] if left < len(block) else block
            if chunked:
                self.wfile.write(b"%x\r\n" % len(piece) + piece + b"\r\n")
            else:
                self.wfile.write(piece)
            left -= len(piece)
        if chunked:
            self.wfile.write(b"0\r\n\r\n")

    def hold(self):
        """Keeps the connection, answering nothing, until the client gives up
        (or a minute passes)."""
        self.connection.settimeout(60)
        try:
            self.rfile.read(1)
        except OSError:
            pass
        self.close_connection = True

    def do_GET(self):
        self.route(b"")

    def do_POST(self):
        if urllib.parse.urlsplit(self.path).path == "/reject":
            # Drops the connection before reading the body: a client still
            # sending meets a reset.
            self.connection.setsockopt(socket.SOL_SOCKET, socket.SO_LINGER, struct.pack("ii", 1, 0))
            self.close_connection = True
            return
        self.route(self.read_body())

    def route(self, body):
        path = urllib.parse.urlsplit(self.path).path
        q = self.query()
        if path in ("/bytes", "/chunked"):
            self.send_pattern(int(q.get("size", ["0"])[0]), path == "/chunked")
        elif path == "/nul":
            self.send(200, b"abc\0def\0ghi")
        elif path in ("/gzip", "/deflate"):
            coding = path[1:]
            accepted = self.headers.get("Accept-Encoding") or ""
            text = TEXT * int(q.get("times", ["1"])[0])
            if coding in accepted:
                data = gzip.compress(text) if coding == "gzip" else zlib.compress(text)
                self.send(200, data, [("Content-Encoding", coding)])
            else:
                self.send(200, text)
        elif path == "/echo":
            lines = [self.command.encode()]
            lines += [("%s: %s" % (k, v)).encode() for k, v in self.headers.items()]
            self.send(200, b"\n".join(lines) + b"\n\n" + body)
        elif path == "/redirect":
            self.send(302, b"moved", [("Location", "/bytes?size=10")])
        elif path == "/redirect-loop":
            self.send(302, b"again", [("Location", "/redirect-loop")])
        elif path == "/cut":
            self.send_response(200)
            self.send_header("Content-Length", q.get("size", ["100"])[0])
            self.end_headers()
            self.wfile.write(PATTERN[:int(q.get("after", ["10"])[0])])
            self.wfile.flush()
            self.close_connection = True
        elif path == "/stall":
            self.send_response(200)
            self.send_header("Content-Length", q.get("size", ["100"])[0])
            self.end_headers()
            self.wfile.write(PATTERN[:int(q.get("after", ["10"])[0])])
            self.wfile.flush()
            self.hold()
        elif path == "/cookie":
            self.send(200, b"cookies", [("Set-Cookie", "session=abc123; Path=/"),
                                        ("Set-Cookie", "lang=en; Path=/")])
        elif path == "/withhold":
            self.hold()
        elif path == "/status":
            code = int(q.get("code", ["500"])[0])
            self.send(code, b"status %d" % code)
        elif path == "/log" and self.command == "POST":
            with records_lock:
                records.append(body)
            self.send(200, b"ok")
        elif path == "/log/records":
            with records_lock:
                listing = b"".join(r + b"\n" for r in records)
            self.send(200, listing)
        else:
            self.send(404, b"no such endpoint")


class Server(http.server.ThreadingHTTPServer):
    daemon_threads = True
    request_queue_size = 64

    def handle_error(self, request, client_address):
        pass  # clients that give up (stall tests) reset their connections


def main():
    cert_dir = sys.argv[1]
    make_certificates(cert_dir)
    plain = Server(("127.0.0.1", 0), Handler)
    secure = Server(("127.0.0.1", 0), Handler)
    context = ssl.SSLContext(ssl.PROTOCOL_TLS_SERVER)
    context.load_cert_chain(os.path.join(cert_dir, "server.pem"), os.path.join(cert_dir, "server.key"))
    secure.socket = context.wrap_socket(secure.socket, server_side=True)
    for server in (plain, secure):
        threading.Thread(target=server.serve_forever, daemon=True).start()
    print("ready %d %d" % (plain.server_address[1], secure.server_address[1]), flush=True)
    # Runs until the test closes our standard input or kills us.
    try:
        sys.stdin.read()
    except KeyboardInterrupt:
        pass


if __name__ == "__main__":
    main()
