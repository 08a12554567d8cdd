#!/usr/bin/env python3
"""Records CIM-XML traffic for the fuzz targets' seed corpora.

A loopback HTTP proxy: clients connect to --listen, every byte goes on to
--server, and each complete request and response is written to --out as
req-NNNN and rsp-NNNN (NNNN counts exchanges in order). Plain HTTP only.

Example (wbemcli through the proxy to a server on 5988):
  fuzz/capture.py --listen 15989 --server 5988 --out /tmp/cap &
  wbemcli ei http://user:pass@127.0.0.1:15989/root/zar:ZAR_StorageSystem
"""
import argparse
import itertools
import os
import socket
import threading

counter = itertools.count()


def message_end(buf):
    """Length of the first complete HTTP message in buf, or None."""
    head_end = buf.find(b"\r\n\r\n")
    if head_end < 0:
        return None
    body = head_end + 4
    head = buf[:head_end].decode("latin-1").lower()
    if "transfer-encoding: chunked" in head:
        pos = body
        while True:
            nl = buf.find(b"\r\n", pos)
            if nl < 0:
                return None
            size = int(buf[pos:nl].split(b";")[0].strip() or b"0", 16)
            pos = nl + 2
            if size == 0:
                end = buf.find(b"\r\n\r\n", pos - 2)
                return None if end < 0 else end + 4
            pos += size + 2
            if pos > len(buf):
                return None
    length = 0
    for line in head.split("\r\n")[1:]:
        if line.startswith("content-length:"):
            length = int(line.split(":", 1)[1])
    return body + length if len(buf) >= body + length else None


def pump(src, dst, out, kind, numbers):
    """Copies src to dst, writing each complete message to out."""
    buf = b""
    while True:
        data = src.recv(65536)
        if not data:
            break
        dst.sendall(data)
        buf += data
        while True:
            end = message_end(buf)
            if end is None:
                break
            n = next(counter) if kind == "req" else numbers.pop(0)
            if kind == "req":
                numbers.append(n)
            with open(os.path.join(out, "%s-%04d" % (kind, n)), "wb") as f:
                f.write(buf[:end])
            buf = buf[end:]
    try:
        dst.shutdown(socket.SHUT_WR)
    except OSError:
        pass


def handle(client, server_port, out):
    server = socket.create_connection(("127.0.0.1", server_port))
    numbers = []
    up = threading.Thread(target=pump, args=(client, server, out, "req", numbers))
    up.start()
    pump(server, client, out, "rsp", numbers)
    up.join()
    client.close()
    server.close()


def main():
    p = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    p.add_argument("--listen", type=int, required=True, help="port to listen on (loopback)")
    p.add_argument("--server", type=int, required=True, help="port of the CIM server (loopback)")
    p.add_argument("--out", required=True, help="folder for req-NNNN and rsp-NNNN files")
    a = p.parse_args()
    os.makedirs(a.out, exist_ok=True)
    ls = socket.socket()
    ls.setsockopt(socket.SOL_SOCKET, socket.SO_REUSEADDR, 1)
    ls.bind(("127.0.0.1", a.listen))
    ls.listen(16)
    while True:
        c, _ = ls.accept()
        threading.Thread(target=handle, args=(c, a.server, a.out), daemon=True).start()


if __name__ == "__main__":
    main()
