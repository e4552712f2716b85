#!/usr/bin/python3
"""Memory of a long-running service: 120 re-parses of a 1.5 MB meeting text (the whole text as the range, four
clients at a time), reporting the service's RSS after the first one and after all of them.
Goal: RSS after 120 under 3 x the RSS after the first. (The service trims glibc's arenas after large requests;
compare allocators with LD_PRELOAD, see run_memory.sh.)

usage: memory.py SERVICE_BIN [NAME=VALUE ...]   (environment for the service, e.g. LD_PRELOAD=... or
                                                 MALLOC_ARENA_MAX=1, to compare allocators)
"""
import hashlib
import os
import sys
import threading
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from big_meeting import Client, sign_up, start  # noqa: E402

ROUNDS, CLIENTS = 120, 4


def rss_mb(pid):
    with open(f"/proc/{pid}/status") as f:
        for line in f:
            if line.startswith("VmRSS:"):
                return int(line.split()[1]) / 1024
    return 0.0


def meeting_text(target_bytes=1_500_000):
    lines, size, i = [], 0, 0
    while size < target_bytes:
        line = f"[00:{i // 60 % 60:02d}:{i % 60:02d}] 张伟：请王强{i}在周五前完成第{i}份季度报告，李娜负责审核。"
        lines.append(line)
        size += len(line.encode()) + 1
        i += 1
    return "\n".join(lines)


def main():
    binary = sys.argv[1]
    env = dict(os.environ)
    for pair in sys.argv[2:]:
        name, _, value = pair.partition("=")
        env[name] = value
    import tempfile
    tmp = tempfile.mkdtemp(prefix="tessaly-mem-")
    proc, port = start(binary, f"sqlite:{tmp}/mem.sqlite3", env=env)
    try:
        owner = sign_up(port, "memory@example.org")
        text = meeting_text()
        sha = hashlib.sha256(text.encode()).hexdigest()
        _, meeting = owner.call("POST", "/api/meetings", {
            "title": "内存", "meeting_date": "2026-01-05", "source_kind": "text", "raw_sha256": sha,
            "raw_chars": len(text), "segment_count": 1})
        body = {"text": text, "start_offset": 0, "end_offset": len(text), "base_date": "2026-01-05"}
        path = f"/api/meetings/{meeting['id']}/reparse"
        status, _ = owner.call("POST", path, body)
        assert status == 200, status
        first = rss_mb(proc.pid)
        done, failed = [1], []

        def client():
            c = Client(port, owner.token)
            while True:
                with lock:
                    if done[0] >= ROUNDS:
                        return
                    done[0] += 1
                s, _ = c.call("POST", path, body)
                if s != 200:
                    failed.append(s)

        lock = threading.Lock()
        threads = [threading.Thread(target=client) for _ in range(CLIENTS)]
        for t in threads:
            t.start()
        for t in threads:
            t.join()
        last = rss_mb(proc.pid)
        time.sleep(15)  # allocators that give memory back later (after a decay time) have done so by now
        idle = rss_mb(proc.pid)
        label = " ".join(sys.argv[2:]) or "default allocator"
        print(f"{label}: text {len(text.encode()) / 1e6:.2f} MB; RSS after 1 re-parse {first:.0f} MB, after {ROUNDS} "
              f"{last:.0f} MB ({last / first:.2f}x), 15 s later {idle:.0f} MB"
              f"{'; failed ' + str(failed) if failed else ''}")
    finally:
        proc.terminate()
        proc.wait()


if __name__ == "__main__":
    main()
