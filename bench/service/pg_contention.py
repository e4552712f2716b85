#!/usr/bin/python3
"""PostgreSQL under contention: task creates from 50 connections of one account for 10 s, 50 parallel edits of
one task and 10 parallel parses of one meeting, against a service on a fresh database of the given server.
Prints every load's answers by status; the goal is no 503 at all.

usage: pg_contention.py SERVICE_BIN ADMIN_URL   (ADMIN_URL: postgresql://user@host:port/postgres; psql needed)
"""
import collections
import os
import random
import subprocess
import sys
import threading
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from big_meeting import Client, sign_up, start  # noqa: E402

MINUTES = ("张三：大家好，今天讨论新版本的上线计划。\n李四：我负责在 2026-12-25 前完成接口文档。\n"
           "张三：王五需要在 2026-12-28 之前提交测试报告。\n王五：好的。另外请赵六整理会议纪要，明天发给大家。\n")


def parallel(n, fn):
    counts = collections.Counter()
    lock = threading.Lock()

    def run(i):
        for status in fn(i):
            with lock:
                counts[status] += 1

    threads = [threading.Thread(target=run, args=(i,)) for i in range(n)]
    for t in threads:
        t.start()
    for t in threads:
        t.join()
    return dict(sorted(counts.items()))


def main():
    binary, admin = sys.argv[1], sys.argv[2]
    name = f"tessaly_bench_{os.getpid()}_{random.randrange(1 << 30)}"
    subprocess.run(["psql", admin, "-qc", f"CREATE DATABASE {name}"], check=True)
    env = dict(os.environ, TESSALY_CODE_KEY="bench-code-key-0123456789abcdef0123456789")
    proc, port = start(binary, admin.rsplit("/", 1)[0] + "/" + name, env=env)
    try:
        owner = sign_up(port, "pg-bench@example.org")

        def creator(i):
            c, end, out = Client(port, owner.token), time.monotonic() + 10, []
            n = 0
            while time.monotonic() < end:
                n += 1
                s, _ = c.call("POST", "/api/tasks", {"title": f"并行 {i}-{n}"})
                out.append(s)
            return out

        print("task creates, 50 connections for 10 s:", parallel(50, creator))

        import hashlib
        sha = hashlib.sha256(MINUTES.encode()).hexdigest()
        meeting = {"title": "周会", "meeting_date": "2026-12-20", "source_kind": "text", "raw_sha256": sha,
                   "raw_chars": len(MINUTES), "segment_count": 1}
        _, m = owner.call("POST", "/api/meetings", meeting)
        owner.call("POST", f"/api/meetings/{m['id']}/parse", {"text": MINUTES, "base_date": "2026-12-20"})
        _, tasks = owner.call("GET", f"/api/meetings/{m['id']}/tasks")
        task = tasks["items"][0]["id"]
        print("edits of one task, 50 at once:", parallel(50, lambda i: [
            Client(port, owner.token).call("PATCH", f"/api/tasks/{task}", {"title": f"修改 {i}"})[0]]))

        _, m2 = owner.call("POST", "/api/meetings", meeting)
        print("parses of one meeting, 10 at once:", parallel(10, lambda i: [
            Client(port, owner.token).call("POST", f"/api/meetings/{m2['id']}/parse",
                                           {"text": MINUTES, "base_date": "2026-12-20"})[0]]))
    finally:
        proc.terminate()
        proc.wait()
        subprocess.run(["psql", admin, "-qc", f"DROP DATABASE {name} WITH (FORCE)"], check=False)


if __name__ == "__main__":
    main()
