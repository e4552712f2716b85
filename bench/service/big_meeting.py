#!/usr/bin/python3
"""Big meetings against a running-from-scratch service: parse, re-parse all and delete of an N-line meeting of
one account while a second account keeps writing. Prints the time of each step and the worst and median write
latency of the second account meanwhile, with the count of its non-2xx answers.

usage: big_meeting.py SERVICE_BIN LINES [--db URL]   (default: a fresh SQLite file in a temporary folder)
The second account first parses a meeting of the same size, so that the database holds other evidence too.
"""
import hashlib
import http.client
import json
import os
import re
import statistics
import subprocess
import sys
import tempfile
import threading
import time


def start(binary, db, env=None):
    proc = subprocess.Popen([binary, "--listen", "127.0.0.1:0", "--db", db, "--dev-codes"],
                            stdout=subprocess.PIPE, stderr=subprocess.DEVNULL, text=True, env=env)
    for line in proc.stdout:
        m = re.search(r"http://127\.0\.0\.1:(\d+)", line)
        if m:
            threading.Thread(target=lambda: [None for _ in proc.stdout], daemon=True).start()
            return proc, int(m.group(1))
    raise SystemExit("the service did not start")


class Client:
    def __init__(self, port, token=None):
        self.port, self.token = port, token
        self.conn = http.client.HTTPConnection("127.0.0.1", port, timeout=3600)

    def call(self, method, path, body=None):
        headers = {"Content-Type": "application/json"}
        if self.token:
            headers["Authorization"] = "Bearer " + self.token
        data = None if body is None else json.dumps(body, ensure_ascii=False).encode()
        self.conn.request(method, path, body=data, headers=headers)
        r = self.conn.getresponse()
        text = r.read()
        return r.status, (json.loads(text) if text else None)


def sign_up(port, email):
    c = Client(port)
    _, sent = c.call("POST", "/api/auth/email-code", {"email": email, "purpose": "register"})
    status, auth = c.call("POST", "/api/auth/register",
                          {"email": email, "code": sent["dev_code"], "password": "bench12345", "nickname": None})
    assert status == 200, auth
    return Client(port, auth["token"])


def meeting_text(lines):
    return "\n".join(f"张伟：请王强{i}明天修复问题{i}。" for i in range(lines))


def ballast(client, text):
    sha = hashlib.sha256(text.encode()).hexdigest()
    _, meeting = client.call("POST", "/api/meetings", {
        "title": "另一个会议", "meeting_date": "2026-01-05", "source_kind": "text", "raw_sha256": sha,
        "raw_chars": len(text), "segment_count": 1})
    status, _ = client.call("POST", f"/api/meetings/{meeting['id']}/parse", {"text": text, "base_date": "2026-01-05"})
    assert status == 200, status


def main():
    binary, lines = sys.argv[1], int(sys.argv[2])
    tmp = tempfile.mkdtemp(prefix="tessaly-big-")
    db = sys.argv[4] if len(sys.argv) > 4 and sys.argv[3] == "--db" else f"sqlite:{tmp}/big.sqlite3"
    proc, port = start(binary, db)
    try:
        owner = sign_up(port, f"owner{os.getpid()}@example.org")
        other = sign_up(port, f"other{os.getpid()}@example.org")
        text = meeting_text(lines)
        ballast(other, text)
        sha = hashlib.sha256(text.encode()).hexdigest()
        _, meeting = owner.call("POST", "/api/meetings", {
            "title": "大会议", "meeting_date": "2026-01-05", "source_kind": "text", "raw_sha256": sha,
            "raw_chars": len(text), "segment_count": 1})
        mid = meeting["id"]
        print(f"text: {lines} lines, {len(text)} code points, {len(text.encode())} bytes")

        latencies, failures, stop = [], [], threading.Event()

        def write_loop():
            n = 0
            while not stop.is_set():
                n += 1
                t0 = time.monotonic()
                status, _ = other.call("POST", "/api/tasks", {"title": f"另一个账号的待办 {n}", "due_granularity": "day"})
                latencies.append(time.monotonic() - t0)
                if status // 100 != 2:
                    failures.append(status)
                time.sleep(0.01)

        writer = threading.Thread(target=write_loop)
        writer.start()
        steps = [("parse", "POST", f"/api/meetings/{mid}/parse", {"text": text, "base_date": "2026-01-05"}),
                 ("reparse-all", "POST", f"/api/meetings/{mid}/reparse-all",
                  {"text": text, "base_date": "2026-01-05", "confirm": True}),
                 ("delete", "DELETE", f"/api/meetings/{mid}", None)]
        for name, method, path, body in steps:
            t0 = time.monotonic()
            status, answer = owner.call(method, path, body)
            print(f"{name}: {time.monotonic() - t0:.2f} s, status {status} {json.dumps(answer, ensure_ascii=False)[:120] if answer else ''}")
        stop.set()
        writer.join()
        print(f"other account: {len(latencies)} writes, worst {max(latencies) * 1000:.0f} ms, "
              f"median {statistics.median(latencies) * 1000:.1f} ms, non-2xx {len(failures)} {sorted(set(failures))}")
    finally:
        proc.terminate()
        proc.wait()


if __name__ == "__main__":
    main()
