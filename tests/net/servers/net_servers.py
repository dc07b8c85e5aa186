#!/usr/bin/env python3
"""The peers of the network tests, all on 127.0.0.1 and alive for a bounded time.

- http: python's own http.server over the fixture folder.
- script: scripted answers by path, a proxy (requests in absolute form are answered the same
  way) and a record of every request's bytes, read back under /_requests/TAG.
- hold: a listening socket that never accepts: connects to it complete and then stay silent.
- closed: a bound socket that does not listen: connects to it are refused.
- ftp: Debian's pyftpdlib, anonymous and read-only over the fixture folder's ftp/ folder.
- ftpplain, zft102, zft101, zft99: scripted ftp peers (greetings, listings, PASV answers that
  name another host, the zft server side); what they received is read back under /_ftp/TAG.

The ports go into the state file as "name port" lines, written once everything listens.
"""
import argparse
import functools
import hashlib
import logging
import re
import struct
import http.server
import os
import select
import socket
import socketserver
import threading
import time

records = {}
records_lock = threading.Lock()
script_port = 0


def record(tag, data):
    with records_lock:
        records.setdefault(tag, []).append(data)


def body_of(size):
    pattern = b"0123456789abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ\n"
    return (pattern * (size // len(pattern) + 1))[:size]


def answer(status, body=b"", ctype="text/html", extra=""):
    head = "HTTP/1.1 %s\r\nContent-Type: %s\r\nContent-Length: %d\r\n%s\r\n" % (
        status, ctype, len(body), extra)
    return head.encode() + body


def chunked(chunks, last="0"):
    out = b"HTTP/1.1 200 OK\r\nContent-Type: text/plain\r\nTransfer-Encoding: chunked\r\n\r\n"
    for c in chunks:
        out += b"%x\r\n" % len(c) + c + b"\r\n"
    return out + last.encode() + b"\r\n\r\n"


def links_page(tag, port, which):
    base = "http://127.0.0.1:%d/t/%s/" % (port, tag)
    if which == "links.html":
        return ("<html><body>\n"
                '<a href="x.html">double</a>\n'
                "<A HREF='y.html'>single</A>\n"
                "<a href=z.html>zed here</a>\n"
                '<img src="p.png">\n'
                "</body></html>\n").encode()
    if which == "links2.html":
        return '<a href="x.html">again</a> <a href="w.html">new</a>\n'.encode()
    return ("<html><body>\n"
            '<a href="a.html#part">fragment</a>\n'
            '<a href="#top">top</a>\n'
            '<a href="javascript:go()">script</a>\n'
            '<a href="../up.html">up</a>\n'
            '<a href="https://127.0.0.1/secure.html">secure</a>\n'
            '<a href="mailto:someone">mail</a>\n'
            '<a href="ftp://127.0.0.1/f.txt">ftp</a>\n'
            '<a href="tab\there.html">tab</a>\n'
            '<a href="line\r\nend.html">line end</a>\n'
            '<a href="%sabs.html">same host</a>\n'
            '<a href="http://127.0.0.2/foreign.html">foreign</a>\n'
            "</body></html>\n" % base).encode()


REDIRECTS = {
    "r301-dir": "dir/x.html",
    "r301-up": "../x.html",
    "r301-up2": "../../x.html",
    "r301-https": "https://127.0.0.1/x.html",
    "r301-loop": "r301-loop",
}


def scripted(tag, rest, method, request, port):
    """The bytes to send for one request, or a special action name."""
    leaf = rest.rsplit("/", 1)[-1]
    if rest.startswith("echo"):
        return answer("200 OK", request, "text/plain")
    if leaf == "line-crlf":
        return b"HTTP/1.1 200 OK\r\n"
    if leaf == "line-nolf":
        return b"HTTP/1.1 200 OK"
    if leaf == "silent":
        return "silent"
    if leaf in REDIRECTS:
        return answer("301 Moved Permanently", b"", extra="Location: %s\r\n" % REDIRECTS[leaf])
    if leaf == "r301-noloc":
        return answer("302 Found")
    if leaf == "r301-abs":
        return answer("301 Moved Permanently", b"",
                      extra="Location: http://127.0.0.1:%d/t/%s/x.html\r\n" % (port, tag))
    if leaf.endswith("x.html") or leaf == "page.html":
        return answer("200 OK", b"<p>x</p>")
    if leaf == "plain.txt":
        return answer("200 OK", b"one\ntwo\n", "text/plain")
    if leaf == "chunk5":
        return chunked([b"hello"])
    if leaf == "chunk-ext":
        return chunked([b"hello"]).replace(b"5\r\nhello", b"5;name=value\r\nhello")
    if leaf == "chunk-cut":  # the connection ends inside the second chunk
        return (b"HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\n"
                b"5\r\nhello\r\n9\r\nabc")
    if leaf == "links-cut":  # a page of links whose second chunk never ends
        return (b"HTTP/1.1 200 OK\r\nContent-Type: text/html\r\nTransfer-Encoding: chunked\r\n\r\n"
                b"17\r\n<a href=\"x.html\">x</a>\n\r\n40\r\n<a href=\"y.html\">")
    if leaf == "chunk-declared-huge":  # 59 bytes that declare a chunk of 256 MiB
        return b"HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\n10000000\r\nab"
    if leaf == "length-short":
        return b"HTTP/1.1 200 OK\r\nContent-Type: text/plain\r\nContent-Length: 100\r\n\r\nonly ten.\n"
    # Whole answers after which the connection stays open, as a proxy may keep it.
    if leaf == "open-length":
        return ("open", answer("200 OK", b"complete by length\n", "text/plain"))
    if leaf == "open-empty":
        return ("open", answer("200 OK", b"", "text/plain"))
    if leaf == "open-chunked":
        return ("open", chunked([b"complete ", b"by last chunk\n"]))
    if leaf == "chunk-broken":
        return (b"HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\n"
                b"a\r\nhello")
    if leaf.startswith("chunk-bad-"):
        size = {"word": "xyz", "neg": "-5", "huge": "ffffffff", "big": "30000"}[leaf[10:]]
        return (b"HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\n"
                + size.encode() + b"\r\nhello\r\n0\r\n\r\n")
    if leaf == "big-nosize":
        return b"HTTP/1.1 200 OK\r\nContent-Type: text/plain\r\n\r\n" + body_of(60000)
    if leaf == "huge-nosize":
        return b"HTTP/1.1 200 OK\r\nContent-Type: text/plain\r\n\r\n" + body_of(150000)
    if leaf == "huge-chunked":
        body = body_of(150000)
        return chunked([body[i:i + 10000] for i in range(0, len(body), 10000)])
    if leaf == "size-2000001":
        return b"HTTP/1.1 200 OK\r\nContent-Type: text/plain\r\nContent-Length: 2000001\r\n\r\n"
    if leaf == "lt-first":
        return b"  <html><body>first</body></html>\r\nsecond line\r\n"
    if leaf == "bad-header":
        return b"HTTP/1.1 200 OK\r\nno colon here\r\n\r\n"
    if leaf in ("links.html", "links2.html", "links3.html"):
        return answer("200 OK", links_page(tag, port, leaf))
    if leaf == "archive.tgz":
        return "archive"
    return answer("404 Not Found", b"no such page\n")


class ScriptHandler(socketserver.BaseRequestHandler):
    def handle(self):
        sock = self.request
        sock.settimeout(30)
        data = b""
        try:
            while b"\r\n\r\n" not in data and len(data) < 65536:
                part = sock.recv(65536)
                if not part:
                    break
                data += part
        except OSError:
            return
        line = data.split(b"\r\n", 1)[0].decode("latin-1")
        words = line.split(" ")
        if len(words) < 2:
            return
        method, target = words[0], words[1]
        if target.startswith("http://"):  # as the proxy
            slash = target.find("/", 7)
            target = target[slash:] if slash >= 0 else "/"
        if target.startswith("/_ftp/"):
            tag = target[len("/_ftp/"):]
            with records_lock:
                body = b"\x01".join(ftp_records.get(tag, {}).values())
            sock.sendall(answer("200 OK", body, "application/octet-stream"))
            return
        if target.startswith("/_requests/"):
            tag = target[len("/_requests/"):]
            with records_lock:
                body = b"\x01".join(records.get(tag, []))
            sock.sendall(answer("200 OK", body, "application/octet-stream"))
            return
        if target == "/":
            record("root", data)
            body = b"\x89PNG" if method == "GET" else b""
            head = b"HTTP/1.1 200 OK\r\nContent-Type: image/png\r\nContent-Length: 4\r\n\r\n"
            sock.sendall(head + body)
            return
        parts = target.split("/", 3)
        if len(parts) < 4 or parts[1] != "t":
            sock.sendall(answer("404 Not Found", b"no such page\n"))
            return
        tag, rest = parts[2], parts[3]
        record(tag, data)
        reply = scripted(tag, rest, method, data, script_port)
        if isinstance(reply, tuple):
            try:
                sock.sendall(reply[1])
            except OSError:
                return
            reply = "silent"
        if reply == "silent":
            end = time.time() + 60
            while time.time() < end:
                ready, _, _ = select.select([sock], [], [], 0.5)
                if ready:
                    try:
                        if not sock.recv(4096):
                            return
                    except OSError:
                        return
            return
        if reply == "archive":
            with open(os.path.join(ROOT, "archives", "plain.tgz"), "rb") as f:
                content = f.read()
            reply = chunked([content[i:i + 700] for i in range(0, len(content), 700)])
        try:
            sock.sendall(reply)
        except OSError:
            pass


class ScriptServer(socketserver.ThreadingMixIn, socketserver.TCPServer):
    daemon_threads = True
    allow_reuse_address = True
    request_queue_size = 64


class QuietFiles(http.server.SimpleHTTPRequestHandler):
    def log_message(self, *args):
        pass


ROOT = "."

# ---- scripted ftp peers

FTP_GREETINGS = {
    "ftpplain": ["220-scripted ftp peer", "220-second line of the greeting", "220 ready"],
    "zft102": ["220-scripted zft peer", "220 ready. zft 102"],
    "zft101": ["220 ready. zft 101"],
    "zft99": ["220 ready. zft 99"],
}

LISTING = [
    "drwxr-xr-x   2 owner group     4096 Dec 19 05:52 two words",
    "-rw-r--r--   1 owner group       31 Dec 18 10:15 first file.txt",
    "-rw-r--r--   1 owner group        0 Dec 18 10:15 empty.txt",
    "-rw-r--r--b  1 owner group      100 20261218101500 compact.bin",
    "-rw-r--r--t  1 owner group      200 20261218101501 notes.txt",
    "bad line",
]

ftp_records = {}  # tag -> {connection number: every byte the client sent}
ftp_connections = [0]


def zft_content(leaf):
    return b"".join(b"zft line %02d of %s\n" % (i, leaf.encode()) for i in range(1, 41))


class FtpScriptHandler(socketserver.BaseRequestHandler):
    kind = "ftpplain"

    def setup(self):
        self.request.settimeout(30)
        self.buf = b""
        self.transcript = b""
        self.tag = None
        self.listener = None
        with records_lock:
            ftp_connections[0] += 1
            self.number = ftp_connections[0]

    def more(self):
        data = self.request.recv(65536)
        if not data:
            raise EOFError
        self.buf += data
        self.transcript += data
        self.save()

    def save(self):
        if self.tag:
            with records_lock:
                ftp_records.setdefault(self.tag, {})[self.number] = self.transcript

    def line(self):
        while b"\n" not in self.buf:
            self.more()
        line, self.buf = self.buf.split(b"\n", 1)
        return line.rstrip(b"\r").decode("latin-1")

    def command(self):
        while True:
            line = self.line()
            if line:
                return line

    def send(self, data):
        self.request.sendall(data)

    def reply(self, text):
        self.send((text + "\r\n").encode())

    def accept_data(self):
        self.listener.settimeout(30)
        conn, _ = self.listener.accept()
        self.listener.close()
        self.listener = None
        return conn

    def handle(self):
        try:
            self.send("".join(l + "\r\n" for l in FTP_GREETINGS[self.kind]).encode())
            while self.serve_one():
                pass
        except (EOFError, OSError):
            pass

    def serve_one(self):
        word, _, arg = self.command().partition(" ")
        found = re.search(r"t/([^/ ]+)/", arg)
        if found and not self.tag:
            self.tag = found.group(1)
            self.save()
        leaf = arg.rsplit("/", 1)[-1]
        if word == "USER":
            self.reply("331 send the password")
        elif word == "PASS":
            self.reply("230-welcome")
            self.reply("230 logged in")
        elif word == "TYPE":
            self.reply("200 type set")
        elif word == "PASV":
            self.listener = socket.socket()
            self.listener.bind(("127.0.0.1", 0))
            self.listener.listen(1)
            port = self.listener.getsockname()[1]
            # Another host than this one: the client must connect here all the same.
            self.reply("227 Entering Passive Mode (10,0,0,5,%d,%d)" % (port // 256, port % 256))
        elif word == "LIST":
            # Servers that already hold the passive data connection open with 125, not 150.
            if "open125" in arg:
                self.reply("125 Data connection already open. Transfer starting.")
            else:
                self.reply("150 listing follows")
            conn = self.accept_data()
            conn.sendall("".join(l + "\r\n" for l in LISTING).encode())
            conn.close()
            self.reply("226 listing done")
            return "expire" not in arg
        elif word == "RETR":
            self.reply("150 sending")
            conn = self.accept_data()
            conn.sendall(zft_content(leaf))
            conn.close()
            self.reply("226 transfer done")
        elif word == "SLST":
            self.reply("150 listing follows")
            self.send("".join(l + "\r\n" for l in LISTING).encode())
            self.reply("226 listing done")
            return "expire" not in arg
        elif word in ("SGET", "SOPEN"):
            self.zft_download(word, leaf)
        else:
            self.reply("500 unknown command")
        return True

    def zft_download(self, word, leaf):
        version = int(self.kind[3:])
        content = zft_content(leaf)
        digest = hashlib.md5(content).digest()
        sent_sum = bytes(16) if "mismatch" in leaf else digest
        if "skip" in leaf:
            self.send(b"SKIP 5\r\n#####")
        self.reply("200 file follows")
        if "meta513" in leaf:
            self.send(struct.pack("<I", 513) + bytes(513))
            return
        if "metashort" in leaf:
            self.send(struct.pack("<I", 8) + struct.pack(">Q", len(content)))
            return
        if version >= 102:
            # Four meta bytes more than this version needs: the client skips them.
            meta = struct.pack(">QQQ", len(content), 1700000000, 0) + b"more"
        else:
            meta = struct.pack(">Q", len(content)) + sent_sum
        self.send(struct.pack("<I", len(meta)) + meta)
        if version < 102:
            self.send(content)
        elif word == "SGET":
            self.send(content + sent_sum + b"226 transfer done\r\n")
        else:
            position = 0
            while True:
                name, _, count = self.command().partition(" ")
                if name == "SREAD":
                    n = int(count)
                    self.send(content[position:position + n])
                    position += n
                elif name == "SSUM":
                    self.send(sent_sum)
                elif name == "SCLOSE":
                    self.reply("226 closed")
                    break
                else:
                    self.reply("500 unexpected in a download")
        self.command()  # the client's verdict, kept in the transcript


def ftp_script_server(kind):
    handler = type("FtpScript_" + kind, (FtpScriptHandler,), {"kind": kind})
    return ScriptServer(("127.0.0.1", 0), handler)


def real_ftp_server(root):
    from pyftpdlib.authorizers import DummyAuthorizer
    from pyftpdlib.handlers import FTPHandler
    from pyftpdlib.servers import ThreadedFTPServer

    logging.getLogger("pyftpdlib").setLevel(logging.WARNING)

    class Handler(FTPHandler):
        pass

    authorizer = DummyAuthorizer()
    authorizer.add_anonymous(root, perm="elr")
    Handler.authorizer = authorizer
    Handler.passive_ports = None
    return ThreadedFTPServer(("127.0.0.1", 0), Handler)


def main():
    global script_port, ROOT
    parser = argparse.ArgumentParser()
    parser.add_argument("--state", required=True)
    parser.add_argument("--root", required=True)
    parser.add_argument("--lifetime", type=int, default=900)
    args = parser.parse_args()
    ROOT = args.root

    files = http.server.ThreadingHTTPServer(
        ("127.0.0.1", 0), functools.partial(QuietFiles, directory=args.root))
    files.daemon_threads = True
    script = ScriptServer(("127.0.0.1", 0), ScriptHandler)
    script_port = script.server_address[1]
    hold = socket.socket()
    hold.bind(("127.0.0.1", 0))
    hold.listen(1024)
    closed = socket.socket()
    closed.bind(("127.0.0.1", 0))

    ftp_scripts = {kind: ftp_script_server(kind) for kind in FTP_GREETINGS}
    real_ftp = real_ftp_server(os.path.join(args.root, "ftp"))

    for server in [files, script] + list(ftp_scripts.values()):
        threading.Thread(target=server.serve_forever, daemon=True).start()
    threading.Thread(target=real_ftp.serve_forever, kwargs={"handle_exit": False},
                     daemon=True).start()

    tmp = args.state + ".tmp"
    with open(tmp, "w") as f:
        f.write("pid %d\nhttp %d\nscript %d\nhold %d\nclosed %d\n" % (
            os.getpid(), files.server_address[1], script_port, hold.getsockname()[1],
            closed.getsockname()[1]))
        f.write("ftp %d\n" % real_ftp.address[1])
        for kind, server in ftp_scripts.items():
            f.write("%s %d\n" % (kind, server.server_address[1]))
    os.replace(tmp, args.state)

    # Bounded life: ends after the lifetime or once the state file is gone.
    end = time.time() + args.lifetime
    while time.time() < end and os.path.exists(args.state):
        time.sleep(0.5)
    os._exit(0)


if __name__ == "__main__":
    main()
