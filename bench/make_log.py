#!/usr/bin/env python3
"""Writes a large log for load benchmarks: one line per event with a timestamp, a level, a thread
and a message of varying length, and a planted word on every 1,000th line, so that a search for
it has a known hit count. The same arguments give the same file.

Usage: bench/make_log.py OUTPUT [LINES] [WORD]
  LINES defaults to 13,860,000 (about 1 GB), WORD to "zebraquartz".
Prints the lines, bytes and lines that hold the word (what grep -c WORD OUTPUT gives)."""
import random
import sys

LEVELS = ["INFO ", "INFO ", "INFO ", "DEBUG", "DEBUG", "WARN ", "ERROR"]
VERBS = ["served", "queued", "retried", "cached", "dropped", "forwarded", "parsed", "stored"]
NOUNS = ["request", "session", "upload", "query", "message", "job", "batch", "lookup"]
HOSTS = ["10.0.0.%d" % i for i in range(1, 40)]
PATHS = ["/api/v1/items", "/api/v1/users", "/static/app.js", "/index.html", "/health",
         "/api/v2/search?q=term", "/login", "/metrics"]


def main():
    if len(sys.argv) < 2:
        sys.stderr.write(__doc__)
        return 2
    out = sys.argv[1]
    lines = int(sys.argv[2]) if len(sys.argv) > 2 else 13860000
    word = sys.argv[3] if len(sys.argv) > 3 else "zebraquartz"
    rng = random.Random(58)
    seconds = 1700000000
    total = 0
    hits = 0
    with open(out, "w", encoding="ascii", newline="\n") as f:
        batch = []
        for n in range(1, lines + 1):
            if rng.random() < 0.3:
                seconds += 1
            ms = rng.randrange(1000)
            hh = (seconds // 3600) % 24
            mm = (seconds // 60) % 60
            ss = seconds % 60
            day = 1 + (seconds // 86400) % 28
            text = "%s %d %s in %d ms" % (rng.choice(NOUNS), rng.randrange(1000000),
                                           rng.choice(VERBS), rng.randrange(2000))
            if rng.random() < 0.15:
                text += " from " + rng.choice(HOSTS)
            if rng.random() < 0.1:
                text += " " + rng.choice(PATHS)
            if rng.random() < 0.05:
                text += " retry=%d backoff=%dms" % (rng.randrange(5), rng.randrange(10000))
            if n % 1000 == 0:
                text += " " + word
                hits += 1
            line = "2024-03-%02d %02d:%02d:%02d.%03d %s [w%02d] %s\n" % (
                day, hh, mm, ss, ms, rng.choice(LEVELS), rng.randrange(16), text)
            total += len(line)
            batch.append(line)
            if len(batch) >= 10000:
                f.write("".join(batch))
                batch = []
        f.write("".join(batch))
    print("%s: %d lines, %d bytes, %d lines with %s" % (out, lines, total, hits, word))
    return 0


if __name__ == "__main__":
    sys.exit(main())
